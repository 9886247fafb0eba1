// The toolbar's opacity popup: a slider of 600 steps (six a per cent) that sets the
// opacity of every selected styled object, a sample drawn at the chosen opacity and a
// label with the percentage. One per run, hidden and shown afterwards. A drag is one
// step of undo and marks the document changed.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/quartz/CGGeometry.h"
#include "platform/toolbox/MacWindows.h"
#include "views/framework/TWindow.h"

class ToolBarOpacityPopup : public TWindow {
public:
    ToolBarOpacityPopup();
    ~ToolBarOpacityPopup() override;

    Boolean UpdateCommandStatus(const HICommand& command) override;
    Boolean HandleCommand(const HICommand& command) override;
    OSStatus HandleEvent(EventHandlerCallRef callRef, TCarbonEvent& event) override;
    // Opens the popup centred under the toolbar item's rectangle (global).
    virtual void ShowBelowRect(const HIRect& anchor);
};

// What the opacity popup keeps while the program runs: its window and controls, the
// slider's value and layout. One record with one reset (lv::reset_opacity_popup); the
// program's names are references to its fields.
struct OpacityPopupState {
    UInt16 sliderValue = 0;
    float alpha = 0;
    UInt32 lastToggle = 0;
    Rect layout[5] {};
    ToolBarOpacityPopup* window = nullptr;
    ControlRef slider = nullptr;
    ControlRef sample = nullptr;
    ControlRef label = nullptr;
    // Undo is prepared once for each drag.
    bool undoPrepared = false;
};
extern OpacityPopupState gOpacityPopup;

// 0-600; the creation tools save and restore it around a drag.
inline UInt16& gOpacitySliderValue = gOpacityPopup.sliderValue;
inline float& gOpacityAlpha = gOpacityPopup.alpha;
inline UInt32& gOpacityPopupLastToggle = gOpacityPopup.lastToggle;
// Item list 670: label, track (600 wide), slider frame, sample, window content.
inline Rect (&gOpacityPopupLayout)[5] = gOpacityPopup.layout;

WindowRef GetOpacityPopupWindow();
void ToggleOpacityPopup(const HIRect& anchor);
// The toolbar's opacity item toggles the popup under it.
void BindOpacityPopupToolbarItem();
// The value (600 at most) with its alpha and label.
void SetOpacitySliderValue(UInt16 value);
// The slider follows the current object's opacity; without force only while visible.
void RefreshOpacityPopup(Boolean force);
// The percentage a slider value gives: value / 6 within 0-100.
SInt16 OpacityPercentForValue(SInt32 value);
// The slider value for a pointer at x (window coordinates): the track's left is 0 and
// its right 600; a track without width gives the value unchanged.
UInt16 OpacityValueAtX(SInt32 x, UInt16 current);
// Gives every selected styled object the percentage (one step of undo per drag).
void ApplyOpacityToSelection(SInt16 percent);
// Follows a press on the slider until the release (window coordinates).
void TrackOpacitySlider(Point start);

namespace lv {
void reset_opacity_popup();
}
