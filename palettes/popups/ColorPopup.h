// The colour popup: the drawer beside the style workshop from which the user picks the
// fore or back colour of the current style part. Two tabs: the 256 colours of the
// document palette in a 16 x 16 grid (plain colours) and the document's named colours
// (colour-list colours, drawn with a tint); a well shows the choice, a readout names it
// or gives its red, green and blue values. Every choice lands in the current settings at
// once and the workshop applies them.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "views/framework/TWindow.h"

#include <string>

class ColorPopupWindow : public TWindow {
public:
    ColorPopupWindow();
    ~ColorPopupWindow() override;

    void Show() override;
    void Hide() override;
    Boolean UpdateCommandStatus(const HICommand& command) override;
    Boolean HandleCommand(const HICommand& command) override;
    OSStatus HandleEvent(EventHandlerCallRef callRef, TCarbonEvent& event) override;
};

// What the colour drawer keeps while the program runs: its window and controls, the swatch
// chosen, the tab shown and the tint. One record with one reset (lv::reset_color_popup, run
// with the style workshop window it slides out of); the program's names are references to
// its fields.
struct ColorPopupState {
    SInt16 index = 0;
    SInt32 tab = 0;
    UInt8 drawerMoving = 0;
    Rect gridRect {};
    Rect layout[5] {};
    SInt16 tintPercent = 100;
    ControlRef tintSlider = nullptr;
    HIViewRef listView = nullptr;
    ColorPopupWindow* window = nullptr;
    ControlRef tabs = nullptr;
    ControlRef gridPane = nullptr;
    ControlRef listPane = nullptr;
    ControlRef well = nullptr;
    ControlRef tintLabel = nullptr;
    ControlRef listBar = nullptr;
    float listScroll = 0;
};
extern ColorPopupState gColorPopup;

// The colour shown and chosen: a palette number (kind 0) or a colour-list index (kind 1).
inline SInt16& gColorPopupIndex = gColorPopup.index;
// 0 the palette grid, 1 the colour list.
inline SInt32& gColorPopupTab = gColorPopup.tab;
// 1 while the drawer opens or closes: clicks in the grid and list are ignored.
inline UInt8& gColorDrawerMoving = gColorPopup.drawerMoving;
// The grid's square in window content coordinates, and item list 640.
inline Rect& gColorGridRect = gColorPopup.gridRect;
inline Rect (&gColorPopupLayout)[5] = gColorPopup.layout;
inline SInt16& gColorTintPercent = gColorPopup.tintPercent;
inline ControlRef& gColorTintSlider = gColorPopup.tintSlider;
// The named colours' list view in the second tab.
inline HIViewRef& gColorListView = gColorPopup.listView;

WindowRef GetColorPopupWindow();
// Opens the popup on the current part's fore (true) or back colour.
void ShowColorPopup(Boolean fore);
void SyncColorPopupToCurrentColor();
void ShowColorPopupTab();
// Writes a chosen colour into the current part: a picture part turns plain, and a part
// that was off is switched on. Nothing when previous equals chosen unless forced.
void CommitColorChoice(SInt16 previous, SInt16 chosen, Boolean force, Boolean isFore);
// The grid cell (16 x 16, a 9-pixel pitch 2 pixels inside the grid) under a point of the
// window; -1 outside the grid. A point in the grid's rim is pinned to the nearest cell.
SInt16 ColorGridCellAt(Point p);
// The cell's 8 x 8 square in window coordinates.
Rect ColorGridCellRect(SInt16 index);
// One grid choice as a click makes it: stored, committed, previews redrawn.
void ChooseGridColor(SInt16 index);
// One named colour chosen from the list (clamped to the list).
void ChooseListColor(SInt16 index);
SInt16 TrackColorGrid(Point p, SInt16 current, Boolean doubleClick);
// The readout text: the colour-list name, or the RGB values in the preferences' format
// (0x40 per cent, 0x20 values 0-255, anything else HTML hexadecimal).
std::string ColorReadoutText(Boolean isListColour, SInt16 index, UInt16 format);

// ---- The colour list view ------------------------------------------------------------

constexpr float kColorListRowHeight = 16;
// The list row (clamped to the colour list) under a point in the view's coordinates with
// the list scrolled by `scroll` pixels; -1 for an empty list.
SInt16 ColorListRowAt(float y, float scroll);
void SetColorListScroll(float scroll);
float ColorListScroll();

namespace lv {
void reset_color_popup();
}
