/*
 * Runs the pop-up grids from which a tool's variant, preset or shape is picked while the mouse is
 * held. An Open function calls its Run function, which builds one popup object on the stack; its
 * SetUp fills in the grid, then the shared base code opens the window, tracks the pointer and
 * disposes of the window. Cells are not drawn one by one: a normal picture sheet covers the grid,
 * and a second sheet is clipped to the highlighted cell. The item comes back as an index counted
 * row by row, or -1 when no window could be made. The path and panel popups instead write their
 * global as the highlight moves.
 */
#include "palettes/popups/ToolOptionPopups.h"

#include "foundation/ResetRegistry.h"
#include "foundation/QDStateSavers.h"
#include "foundation/ui/ScreenPlacement.h"
#include "foundation/ToolSelection.h"
#include "palettes/shapes/CornerPalette.h"
#include "palettes/shapes/PolygonPalette.h"
#include "paths/PolygonShape.h"
#include "palettes/popups/PopupDrawers.h"
#include "palettes/ToolPalette.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "foundation/files/ApplicationResourceFile.h"
#include "model/WindowTable.h"
#include "render/page/WindowPort.h"

ToolOptionPopupState gToolOptionPopups;

namespace {

// The longest pause between two looks at the mouse while a popup is open.
constexpr double kTrackWait = 0.011;

// The sheet's frame is moved to 0,0 whatever origin the picture was saved with, so both sheets
// register with each other. With a clip only that part of the sheet shows; the port's own clip is
// put back afterwards.
void draw_sheet(SInt16 id, const Rect* clip)
{
    PicHandle sheet = GetPicture(id);
    if (!sheet)
        return; // a missing sheet leaves the cells blank
    Rect frame;
    QDGetPictureBounds(sheet, &frame);
    OffsetRect(&frame, SInt16(-frame.left), SInt16(-frame.top));
    RgnHandle saved = NewRgn();
    GetClip(saved);
    if (clip)
        ClipRect(clip);
    DrawPicture(sheet, &frame);
    SetClip(saved);
    DisposeRgn(saved);
    ReleaseResource(Handle(sheet));
}

template <class Popup>
SInt32 run(Point where, SInt32 initial)
{
    Popup popup;
    return popup.Run(where, initial);
}

// For unsigned globals a -1 is kept as 0xFFFFFFFF, which a cast to SInt32 turns back into -1.
SInt32 stored(UInt32& result, SInt32 item)
{
    result = UInt32(item);
    return item;
}

SInt32 stored(SInt32& result, SInt32 item)
{
    result = item;
    return item;
}

} // namespace

// Repaints with the highlight last recorded by DrawItems, so a redraw by the system shows the same
// cell. The user data is the popup on the stack of run(), so the window must be gone before that
// object is.
OSStatus DrawPopupWindowPane(EventHandlerCallRef, EventRef, void* userData)
{
    auto* popup = static_cast<VKPopupWindow*>(userData);
    popup->Paint(popup->m_drawnHighlight);
    return noErr;
}

VKPopupWindow::~VKPopupWindow()
{
    if (m_window)
        DisposeWindow(m_window);
}

// Cells start one pixel in from the window's top left. The window has one extra pixel of width,
// and one of height only with extraRow: 5 by 1 cells of 29 by 25 give 146 by 25, while 4 by 4
// cells of 58 by 54 with the extra row give 233 by 217.
void VKPopupWindow::SetGrid(Point where, SInt32 cols, SInt32 rowCount, SInt32 width, SInt32 height, bool extraRow,
    SInt16 normalPicture, SInt16 highlightPicture, SInt32 highlightWidth, SInt32 highlightHeight)
{
    columns = cols;
    rows = rowCount;
    itemCount = cols * rowCount;
    cellWidth = width;
    cellHeight = height;
    firstCell = { 1, 1, SInt16(1 + height), SInt16(1 + width) };
    bounds = { where.v, where.h, SInt16(where.v + rowCount * height + (extraRow ? 1 : 0)),
        SInt16(where.h + cols * width + 1) };
    m_normalPicture = normalPicture;
    m_highlightPicture = highlightPicture;
    m_highlightWidth = highlightWidth;
    m_highlightHeight = highlightHeight;
}

// Needs the bounds from SetGrid and replaces them with the fitted ones. It leaves the new window's
// port current; Run restores the caller's.
WindowRef VKPopupWindow::CreatePopupWindow()
{
    Point mouse;
    GetGlobalMouse(&mouse);
    GDHandle screen = FindScreenAtPoint(mouse);
    // With no screen under the mouse, the one holding the grid's top left corner is used.
    if (!screen)
        screen = FindScreenAtPoint({ bounds.top, bounds.left });
    Rect fitted = bounds;
    FitRectOnScreen(&bounds, &fitted, screen);
    bounds = fitted;
    WindowRef window = nullptr;
    if (CreateNewWindow(kFloatingWindowClass, kWindowNoAttributes, &bounds, &window) != noErr || !window)
        return nullptr;
    m_window = window;
    const Rect pane { 0, 0, SInt16(bounds.bottom - bounds.top), SInt16(bounds.right - bounds.left) };
    if (CreateUserPaneControl(window, &pane, 0, &m_pane) == noErr && m_pane) {
        const EventTypeSpec draw { kEventClassControl, kEventControlDraw };
        (void)InstallControlEventHandler(m_pane, DrawPopupWindowPane, 1, &draw, this, nullptr); // drawn directly otherwise
    }
    ShowWindow(window);
    BringToFront(window);
    SetPort(GetWindowPort(window));
    return window;
}

// Takes window coordinates. With five columns of 29 by 25, the point h 60, v 10 gives offsets 59
// and 9, so column 2, row 0, item 2.
SInt32 VKPopupWindow::ItemAtPoint(Point pt) const
{
    if (!m_window || cellWidth == 0 || cellHeight == 0)
        return -1;
    Rect port;
    GetWindowPortBounds(m_window, &port);
    if (!PtInRect(pt, &port))
        return -1;
    const SInt32 dh = pt.h - firstCell.left, dv = pt.v - firstCell.top;
    // Checked before dividing, because division truncates towards zero: an offset of -1 would
    // otherwise count as column or row 0.
    if (dh < 0 || dv < 0)
        return -1;
    const SInt32 column = dh / cellWidth, row = dv / cellHeight;
    if (column >= columns || row >= rows)
        return -1;
    const SInt32 item = column + columns * row;
    return item < itemCount ? item : -1;
}

// The reverse of ItemAtPoint, but one pixel short on the right and bottom. Item 6 of a 4 by 4 grid
// of 58 by 54 cells is row 1, column 2: left 117, top 55, right 174, bottom 108.
Boolean VKPopupWindow::GetItemRect(SInt32 item, Rect* r) const
{
    if (item < 0 || item >= itemCount || rows == 0 || columns == 0 || !r)
        return false;
    const SInt32 row = item / columns, column = item - row * columns;
    r->left = SInt16(column * cellWidth + firstCell.left);
    r->top = SInt16(row * cellHeight + firstCell.top);
    r->right = SInt16(r->left + cellWidth - 1);
    r->bottom = SInt16(r->top + cellHeight - 1);
    return true;
}

void VKPopupWindow::DrawItems(SInt32 highlight)
{
    if (!m_window)
        return;
    // Recorded before the window is invalidated, since the pane's handler reads it when the redraw
    // comes.
    m_drawnHighlight = highlight;
    if (highlight >= 0)
        Highlighted(highlight);
    Paint(highlight);
    InvalidateWindowContent(m_window);
}

void VKPopupWindow::Paint(SInt32 highlight)
{
    if (!m_window)
        return;
    StSaveGWorld savedWorld;
    SetPort(GetWindowPort(m_window));
    StSaveColorsAndPen savedColours;
    // DrawPicture can tint its images with the port's colours; black on white keeps the sheets as
    // stored.
    ForeColor(blackColor);
    BackColor(whiteColor);
    StSaveResFile savedResFile;
    // GetPicture searches from the current resource file, so the application's file is made
    // current first; the saver restores the old one.
    if (gAppResFile != kResFileNotOpened)
        UseResFile(gAppResFile);
    draw_sheet(m_normalPicture, nullptr);
    if (highlight >= 0 && columns > 0) {
        // The highlighted cell is measured from 0,0 in steps of the highlight size, not from
        // firstCell. Item 6 of four columns at 58 by 54 clips to left 116, top 54.
        const SInt16 left = SInt16((highlight % columns) * m_highlightWidth);
        const SInt16 top = SInt16((highlight / columns) * m_highlightHeight);
        const Rect cell { top, left, SInt16(top + m_highlightHeight), SInt16(left + m_highlightWidth) };
        if (!EmptyRect(&cell))
            draw_sheet(m_highlightPicture, &cell);
    }
}

// Redraws only when the item changes. The result is the item at the last look at the mouse.
SInt32 VKPopupWindow::TrackItems()
{
    SInt32 drawn = -1, item = -1;
    TrackPopupMouse(m_window, kTrackWait, [&](Point mouse) {
        item = ItemAtPoint(mouse);
        // Off the cells the choice falls back to the item the popup opened with, so letting go
        // outside keeps the earlier choice.
        if (item == -1)
            item = initialItem;
        if (item != drawn) {
            drawn = item;
            DrawItems(item);
            if (gToolOptionPopups.observer)
                gToolOptionPopups.observer(*this);
        }
    });
    return item;
}

// SetUp must come before the window is made, which takes its size from the grid. The first drawing
// has no highlight; tracking adds it.
SInt32 VKPopupWindow::Run(Point where, SInt32 initial)
{
    StSaveGWorld saved;
    initialItem = initial;
    SetUp(where);
    if (!CreatePopupWindow())
        return -1;
    DrawItems(-1);
    const SInt32 item = TrackItems();
    DisposeWindow(m_window);
    // Cleared so that the destructor does not dispose of the window a second time; the pane went
    // with the window.
    m_window = nullptr;
    m_pane = nullptr;
    return item;
}

// The cell is 25 pixels high but its highlight 24, so the bottom pixel row stays as the normal
// sheet drew it.
void VKPathToolPopup::SetUp(Point where) { SetGrid(where, 5, 1, 29, 25, false, 522, 523, 29, 24); }
// Called from DrawItems before painting, so the variant changes while the mouse is still down.
// Moving off the cells highlights the initial item again and thereby writes the old variant back.
void VKPathToolPopup::Highlighted(SInt32 item) { gCurrentPathToolVariant = UInt32(item); }
void VKCustomShapePopup::SetUp(Point where) { SetGrid(where, 8, 8, 29, 24, false, 550, 551, 29, 24); }
void VKArcToolPopup::SetUp(Point where) { SetGrid(where, 4, 4, 58, 54, true, 544, 545, 58, 54); }
void VKStarToolPopup::SetUp(Point where) { SetGrid(where, 4, 4, 58, 54, true, 546, 547, 58, 54); }
void VKPolygonToolPopup::SetUp(Point where) { SetGrid(where, 4, 4, 58, 54, true, 554, 555, 58, 54); }
void VKRoundRectToolPopup::SetUp(Point where) { SetGrid(where, 4, 4, 58, 54, true, 556, 557, 58, 54); }
void VKOvalToolPopup::SetUp(Point where) { SetGrid(where, 5, 1, 58, 54, true, 558, 559, 58, 54); }
void VKPanelToolPopup::SetUp(Point where) { SetGrid(where, 8, 1, 29, 25, false, 540, 541, 29, 24); }
void VKPanelToolPopup::Highlighted(SInt32 item) { gCurrentShapeVariant = item; }
void VKFXToolPopup::SetUp(Point where) { SetGrid(where, 5, 1, 58, 54, true, 560, 561, 58, 54); }

SInt32 RunPathToolPopup(Point where) { return run<VKPathToolPopup>(where, SInt32(gCurrentPathToolVariant)); }
SInt32 RunPanelToolPopup(Point where) { return run<VKPanelToolPopup>(where, gCurrentShapeVariant); }
SInt32 RunCustomShapePopup(Point where) { return run<VKCustomShapePopup>(where, SInt32(gCurrentCustomShapeIndex)); }
SInt32 RunArcToolPopup(Point where) { return run<VKArcToolPopup>(where, SInt32(gArcToolChoice)); }
SInt32 RunStarToolPopup(Point where) { return run<VKStarToolPopup>(where, gStarPresetIndex[1]); }
SInt32 RunPolygonToolPopup(Point where) { return run<VKPolygonToolPopup>(where, gPolygonPresetIndex[1]); }
SInt32 RunRoundRectToolPopup(Point where) { return run<VKRoundRectToolPopup>(where, gRoundRectPresetIndex[1]); }
SInt32 RunOvalToolPopup(Point where) { return run<VKOvalToolPopup>(where, SInt32(gOvalChoice)); }
SInt32 RunFXToolPopup(Point where) { return run<VKFXToolPopup>(where, SInt32(gFXToolChoice)); }

// This popup opens on the same global that it updates.
SInt32 OpenCustomShapePopup(Point where) { return stored(gCurrentCustomShapeIndex, RunCustomShapePopup(where)); }
SInt32 OpenArcToolPopup(Point where) { return stored(gArcPopupResult, RunArcToolPopup(where)); }
// The star, polygon and round-rectangle popups open on element 1 of their index pair but store the
// result in element 0, leaving the starting item untouched here.
SInt32 OpenStarToolPopup(Point where) { return stored(gStarPresetIndex[0], RunStarToolPopup(where)); }
SInt32 OpenPolygonToolPopup(Point where) { return stored(gPolygonPresetIndex[0], RunPolygonToolPopup(where)); }
SInt32 OpenRoundRectToolPopup(Point where) { return stored(gRoundRectPresetIndex[0], RunRoundRectToolPopup(where)); }
SInt32 OpenOvalToolPopup(Point where) { return stored(gOvalPopupResult, RunOvalToolPopup(where)); }
SInt32 OpenFXToolPopup(Point where) { return stored(gFXPopupResult, RunFXToolPopup(where)); }

namespace lv {
// Replaces the whole record, so an observer set earlier is dropped too.
void reset_tool_option_popups() { gToolOptionPopups = ToolOptionPopupState {}; }
// The observer runs inside the tracking loop, after a newly highlighted item is drawn and while
// the popup's window is still open.
void set_tool_popup_observer(void (*observer)(VKPopupWindow&)) { gToolOptionPopups.observer = observer; }
}

// After the shell's reset, at the end of which the palettes' state was always cleared.
const lv::RegisterReset g_reset_tool_option_popups("tool option popups", 57, lv::reset_tool_option_popups);
