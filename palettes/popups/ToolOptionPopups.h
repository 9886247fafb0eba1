// The picture grids that a held tool palette button opens: a borderless window next to
// the button shows every option of the tool in a grid, the item under the mouse is
// highlighted, and the item under the mouse when the button is released is chosen. A
// popup lives only while the button is held.
#pragma once

#include "platform/toolbox/MacWindows.h"

class VKPopupWindow {
public:
    VKPopupWindow() = default;
    virtual ~VKPopupWindow();

    // Fills the grid and `bounds` for a popup whose top-left corner is the global `where`.
    virtual void SetUp(Point where) = 0;
    // Draws the grid with item `highlight` highlighted (-1: none).
    virtual void DrawItems(SInt32 highlight);
    // Follows the mouse while the button is down: the item under it at the release, or
    // initialItem outside the grid; -1 when the button was already up.
    virtual SInt32 TrackItems();
    // Opens at `where`, tracks and closes; the chosen item or -1.
    SInt32 Run(Point where, SInt32 initialItem);
    // The item at a point of the popup window, or -1.
    SInt32 ItemAtPoint(Point pt) const;
    Boolean GetItemRect(SInt32 item, Rect* r) const;
    WindowRef CreatePopupWindow();

    WindowRef window() const { return m_window; }

protected:
    // The grid of a subclass: columns x rows cells of cellWidth x cellHeight, the window
    // one pixel wider (and taller when `extraRow`), two picture sheets and the width and
    // height of the highlight cell.
    void SetGrid(Point where, SInt32 columns, SInt32 rows, SInt32 cellWidth, SInt32 cellHeight, bool extraRow,
        SInt16 normalPicture, SInt16 highlightPicture, SInt32 highlightWidth, SInt32 highlightHeight);
    // Called with each highlighted item (the path and panel popups follow it).
    virtual void Highlighted(SInt32) { }

    Rect bounds {};
    SInt32 itemCount = 0;
    SInt32 rows = 0;
    SInt32 columns = 0;
    Rect firstCell {};
    SInt32 initialItem = -1;
    SInt32 cellWidth = 0;
    SInt32 cellHeight = 0;

private:
    // Draws the sheets into the window's port.
    void Paint(SInt32 highlight);
    SInt16 m_normalPicture = 0;
    SInt16 m_highlightPicture = 0;
    SInt32 m_highlightWidth = 0;
    SInt32 m_highlightHeight = 0;
    SInt32 m_drawnHighlight = -1;
    WindowRef m_window = nullptr;
    ControlRef m_pane = nullptr;
    friend OSStatus DrawPopupWindowPane(EventHandlerCallRef, EventRef, void*);
};

class VKPathToolPopup : public VKPopupWindow {
public:
    void SetUp(Point where) override;
protected:
    void Highlighted(SInt32 item) override;
};
class VKCustomShapePopup : public VKPopupWindow {
public:
    void SetUp(Point where) override;
};
class VKArcToolPopup : public VKPopupWindow {
public:
    void SetUp(Point where) override;
};
class VKStarToolPopup : public VKPopupWindow {
public:
    void SetUp(Point where) override;
};
class VKPolygonToolPopup : public VKPopupWindow {
public:
    void SetUp(Point where) override;
};
class VKRoundRectToolPopup : public VKPopupWindow {
public:
    void SetUp(Point where) override;
};
class VKOvalToolPopup : public VKPopupWindow {
public:
    void SetUp(Point where) override;
};
class VKPanelToolPopup : public VKPopupWindow {
public:
    void SetUp(Point where) override;
protected:
    void Highlighted(SInt32 item) override;
};
class VKFXToolPopup : public VKPopupWindow {
public:
    void SetUp(Point where) override;
};

// The choices the popups start from and return into (the star, polygon and
// rounded-rectangle popups keep theirs beside their presets: gStarPresetIndex,
// gPolygonPresetIndex and gRoundRectPresetIndex, the popup's result first), and the
// observer tests set. One record with one reset (lv::reset_tool_option_popups); the
// program's names are references to its fields.
struct ToolOptionPopupState {
    UInt32 currentCustomShapeIndex = 0;
    UInt32 arcToolChoice = 0;
    UInt32 arcPopupResult = 0;
    UInt32 ovalPopupResult = 0; // the oval choice itself is gOvalChoice (ToolPalette.h)
    UInt32 fxToolChoice = 0;
    UInt32 fxPopupResult = 0;
    // Told of each popup as it opens (lv::set_tool_popup_observer).
    void (*observer)(VKPopupWindow&) = nullptr;
};
extern ToolOptionPopupState gToolOptionPopups;

inline UInt32& gCurrentCustomShapeIndex = gToolOptionPopups.currentCustomShapeIndex;
inline UInt32& gArcToolChoice = gToolOptionPopups.arcToolChoice;
inline UInt32& gArcPopupResult = gToolOptionPopups.arcPopupResult;
inline UInt32& gOvalPopupResult = gToolOptionPopups.ovalPopupResult;
inline UInt32& gFXToolChoice = gToolOptionPopups.fxToolChoice;
inline UInt32& gFXPopupResult = gToolOptionPopups.fxPopupResult;

// Each runs its popup at the global point; the item chosen or -1. The open operations
// also store it as the popup's result.
SInt32 RunPathToolPopup(Point where);
SInt32 RunPanelToolPopup(Point where);
SInt32 RunCustomShapePopup(Point where);
SInt32 RunArcToolPopup(Point where);
SInt32 RunStarToolPopup(Point where);
SInt32 RunPolygonToolPopup(Point where);
SInt32 RunRoundRectToolPopup(Point where);
SInt32 RunOvalToolPopup(Point where);
SInt32 RunFXToolPopup(Point where);
SInt32 OpenCustomShapePopup(Point where);
SInt32 OpenArcToolPopup(Point where);
SInt32 OpenStarToolPopup(Point where);
SInt32 OpenPolygonToolPopup(Point where);
SInt32 OpenRoundRectToolPopup(Point where);
SInt32 OpenOvalToolPopup(Point where);
SInt32 OpenFXToolPopup(Point where);

namespace lv {
void reset_tool_option_popups();
// Called with each popup's window once it is drawn, while it is open (tests look at it).
void set_tool_popup_observer(void (*observer)(VKPopupWindow& popup));
}
