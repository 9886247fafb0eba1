/*
 * Runs a modal editor for the 256-colour screen table, and draws and turns XOR outlines of
 * quadrilaterals while the mouse is dragged. The editor changes `gScreenColorTable` in place: cell
 * edits, Undo, Paste and the table popup all act on the live table, while a copy taken at opening
 * lets Cancel put it back. The event filter handles clicks in the grid and popup itself, and the
 * button commands come back through the ModalDialog loop; both work on the one `s_tab` state. The
 * outline routines pass a record holding the shapes last drawn and the shapes wanted now, so
 * FrameQuadsXOR has to come before RedrawQuadsXOR.
 */
#include "styles/ui/ColorTableEditor.h"

#include "foundation/ui/DialogAndControlUtilities.h"
#include "foundation/strings/MessageStrings.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "foundation/QDStateSavers.h"
#include "model/ObjectList.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/ColorPicker.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Menus.h"
#include "render/RenderServices.h"
#include "shell/window/DocumentWindowViews.h"
#include "styles/ui/DialogItemDrawing.h"
#include "styles/ui/FlipDialogs.h"
#include "styles/ColorPalettes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Item numbers as the dialog reports them in `hit`; kGrid and kTablePopup are drawn by
// draw_user_item and clicked through table_filter.
enum : DialogItemIndex {
    kOK = 1,
    kCancel = 2,
    kUndo = 3,
    kCopy = 4,
    kPaste = 5,
    kEdit = 6,
    kGrid = 8,
    kTablePopup = 9,
};

constexpr SInt16 kCellSize = 16;
constexpr SInt16 kPickerPrompt = 4;
constexpr double kDegreesPerRadian = 57.2957795;

// Shared by the dialog filter and the draw handler, so only one editor can run at a time.
// ShowColorTableEditor resets it on opening and again on closing, which means a copied colour does
// not outlast one run.
struct TableEditorState {
    DialogRef dialog = nullptr;
    Rect grid {};
    // Starts at 1 because cell 0 cannot be changed.
    SInt16 cell = 1;
    CTabHandle backup;
    // The last change, for Undo.
    SInt16 undoCell = -1;
    RGBColor undoColour {};
    RGBColor copied {};
    bool haveCopy = false;
    MenuRef tables = nullptr;
    SInt16 tableItem = 1;
    // The `when` of the last press that landed on a cell, compared with the next press to detect a
    // double click.
    UInt32 lastUpTicks = 0;
};
TableEditorState s_tab;

// `ctSize` holds the number of entries less one, so 255 there means 256 colours; without a table
// the count is 0.
SInt16 table_count() { return gScreenColorTable ? SInt16((*gScreenColorTable)->ctSize + 1) : 0; }

// Inverse of ColorTableCellAt: 16 cells to a row, inset 2 pixels from the grid's corner. Cell 18
// is row 1, column 2, so its top is 18 and its left 34 pixels from the grid's corner.
Rect cell_rect(SInt16 n)
{
    const SInt16 top = SInt16(s_tab.grid.top + 2 + n / 16 * kCellSize);
    const SInt16 left = SInt16(s_tab.grid.left + 2 + n % 16 * kCellSize);
    return Rect { top, left, SInt16(top + kCellSize), SInt16(left + kCellSize) };
}

// The selection frame: one pixel inside the cell, 17 wide, drawn twice to remove it.
void frame_selection(SInt16 n)
{
    Rect r = cell_rect(n);
    r.top = SInt16(r.top - 1);
    r.left = SInt16(r.left - 1);
    // Measured from the top already moved up: a cell from 100 to 116 gets a frame from 99 to 116.
    r.bottom = SInt16(r.top + 17);
    r.right = SInt16(r.left + 17);
    PenNormal();
    PenSize(2, 2);
    PenMode(patXor);
    FrameRect(&r);
    PenNormal();
}

// Erases the grid first, so the XOR selection frame lands on fresh cells and needs no earlier
// frame removed. This is why selection changes just ask for a redraw.
void draw_grid()
{
    const Rect& g = s_tab.grid;
    EraseRect(&g);
    const SInt16 n = table_count();
    for (SInt16 i = 0; i < n && i < 256; ++i) {
        const Rect r = cell_rect(i);
        RGBForeColor(&(*gScreenColorTable)->ctTable[i].rgb);
        PaintRect(&r);
    }
    // The loop leaves the last cell's colour as the foreground; the frame must not be drawn with
    // it.
    ForeColor(blackColor);
    frame_selection(s_tab.cell);
}

// One handler serves both panes; `data` carries the item number given at installation, cast to a
// pointer.
OSStatus draw_user_item(EventHandlerCallRef, EventRef, void* data)
{
    if (!s_tab.dialog)
        return noErr;
    if (reinterpret_cast<std::intptr_t>(data) == kGrid) {
        draw_grid();
    } else {
        Rect r {};
        GetDialogItemRectByNumber(s_tab.dialog, kTablePopup, &r);
        DrawPopupFace(r, s_tab.tables, MenuItemIndex(s_tab.tableItem));
    }
    return noErr;
}

void redraw_grid()
{
    ControlRef pane = nullptr;
    if (GetDialogItemAsControl(s_tab.dialog, kGrid, &pane) == noErr && pane)
        HIViewSetNeedsDisplay(pane, true);
}

// To be called after each change to the live table's colours: it marks the table as changed, gives
// the dialog window a palette that matches, and then has the grid redrawn.
void table_changed()
{
    CTabChanged(gScreenColorTable);
    SetWindowPaletteFromTable(gScreenColorTable, GetDialogWindow(s_tab.dialog));
    redraw_grid();
}

// Gives cell `n` a colour, keeping the old one for Undo; cells 0 and 255 are fixed. The
// colour is taken by value: Undo passes the colour this call replaces.
bool change_cell(SInt16 n, RGBColor colour)
{
    if (n <= 0 || n >= 255 || n >= table_count()) {
        (void)StopAlert(kFixedCellAlert, nullptr); // only OK: the answer changes nothing
        return false;
    }
    // The reference points into the live table, so the old colour has to be saved before the
    // assignment overwrites it.
    RGBColor& rgb = (*gScreenColorTable)->ctTable[n].rgb;
    s_tab.undoCell = n;
    s_tab.undoColour = rgb;
    rgb = colour;
    EnableDialogControl(s_tab.dialog, kUndo);
    table_changed();
    return true;
}

void edit_cell()
{
    if (s_tab.cell <= 0 || s_tab.cell >= 255) {
        (void)StopAlert(kFixedCellAlert, nullptr);
        return;
    }
    const RGBColor in = (*gScreenColorTable)->ctTable[s_tab.cell].rgb;
    RGBColor out = in;
    GetMessageString(kPickerPrompt);
    if (GetColor(Point { -1, -1 }, gMessageString, &in, &out))
        change_cell(s_tab.cell, out);
}

void undo()
{
    if (s_tab.undoCell < 0)
        return;
    // Undo swaps: a second Undo redoes.
    change_cell(s_tab.undoCell, s_tab.undoColour);
}

// Fixed cells 0 and 255 can be copied from, though change_cell refuses to paste into them.
void copy_cell()
{
    s_tab.copied = (*gScreenColorTable)->ctTable[s_tab.cell].rgb;
    s_tab.haveCopy = true;
    EnableDialogControl(s_tab.dialog, kPaste);
}

void paste_cell()
{
    if (s_tab.haveCopy)
        change_cell(s_tab.cell, s_tab.copied);
}

// Returning early for the cell already selected spares a redraw on every small mouse movement
// during a drag.
void select_cell(SInt16 n)
{
    if (n < 0 || n >= table_count() || n == s_tab.cell)
        return;
    s_tab.cell = n;
    redraw_grid();
}

// Copies the contents back into the existing handle rather than swapping handles, so
// `gScreenColorTable` stays valid for its other users and the backup can be restored again. It
// serves both Cancel and the popup's first item.
void restore_backup()
{
    if (!s_tab.backup)
        return;
    const Size size = GetHandleSize(Handle(s_tab.backup));
    SetHandleSize(Handle(gScreenColorTable), size);
    // Copy only if the resize worked; otherwise the block could be smaller than the backup and the
    // copy would run past its end.
    if (MemError() == noErr)
        std::memcpy(*Handle(gScreenColorTable), *Handle(s_tab.backup), size_t(size));
    CTabChanged(gScreenColorTable);
}

void track_table_popup()
{
    if (!s_tab.tables)
        return;
    Rect r {};
    GetDialogItemRectByNumber(s_tab.dialog, kTablePopup, &r);
    Point corner { r.top, r.left };
    LocalToGlobal(&corner);
    // The result packs the menu ID in the high word and the item in the low word; 0 means nothing
    // was chosen.
    const long chosen = PopUpMenuSelect(s_tab.tables, corner.v, corner.h, s_tab.tableItem);
    const auto item = SInt16(chosen & 0xFFFF);
    if (!chosen || item < 1)
        return;
    s_tab.tableItem = item;
    // Choosing the current item again is not ignored: "As Opened" picked twice discards the cell
    // edits made in between.
    if (item == 1) {
        restore_backup();
    } else {
        Str255 name;
        GetMenuItemText(s_tab.tables, MenuItemIndex(item), name);
        // Looked up by name because make_tables_menu skips unnamed resources, so an item's
        // position need not match a resource index.
        if (Handle h = GetNamedResource(FOUR_CHAR_CODE("clut"), name)) {
            ResID id = 0;
            ResType type = 0;
            Str255 ignored;
            GetResInfo(h, &id, &type, ignored);
            LoadColorTable(id, false, GetDialogWindow(s_tab.dialog));
        }
    }
    table_changed();
    Rect face {};
    GetDialogItemRectByNumber(s_tab.dialog, kTablePopup, &face);
    ControlRef pane = nullptr;
    if (GetDialogItemAsControl(s_tab.dialog, kTablePopup, &pane) == noErr && pane)
        HIViewSetNeedsDisplay(pane, true);
}

// Subtracts the content origin directly, so the result does not depend on which port is current.
Point local_point(Point global)
{
    Rect content {};
    GetWindowBounds(GetDialogWindow(s_tab.dialog), kWindowContentRgn, &content);
    return Point { SInt16(global.v - content.top), SInt16(global.h - content.left) };
}

// Returns true only when it has chosen an item for ModalDialog to report. Clicks it deals with
// itself are turned into null events and return false, so the dialog does not handle them a second
// time.
Boolean table_filter(DialogRef, EventRecord* event, DialogItemIndex* itemHit)
{
    if (event->what == keyDown || event->what == autoKey) {
        const char c = char(event->message & charCodeMask);
        if (c == '\r' || c == 3) {
            *itemHit = kOK;
            return true;
        }
        if (event->modifiers & cmdKey) {
            if (c == 'c' || c == 'C' || c == 'v' || c == 'V') {
                const DialogItemIndex button = (c == 'c' || c == 'C') ? kCopy : kPaste;
                // A disabled button's shortcut falls through to the dialog, so Command-V does
                // nothing here until a colour has been copied.
                if (IsDialogControlEnabled(s_tab.dialog, button)) {
                    FlashDialogButton(s_tab.dialog, button);
                    *itemHit = button;
                    return true;
                }
            }
        }
        return false;
    }
    if (event->what != mouseDown)
        return false;
    const Point local = local_point(event->where);
    Rect popup {};
    GetDialogItemRectByNumber(s_tab.dialog, kTablePopup, &popup);
    if (PtInRect(local, &popup)) {
        track_table_popup();
        event->what = nullEvent;
        return false;
    }
    const SInt16 cell = ColorTableCellAt(local);
    if (cell < 0)
        return false;
    // Must be worked out before select_cell, which would make the two cells equal on every press.
    // A double click needs the same cell twice within GetDblTime ticks.
    const bool twice = cell == s_tab.cell && event->when - s_tab.lastUpTicks <= GetDblTime();
    select_cell(cell);
    // Follow the mouse through the grid while the button is down.
    CGrafPtr port = GetWindowPort(GetDialogWindow(s_tab.dialog));
    // The count is only a ceiling, so that the loop ends even if no mouse-up is ever reported.
    for (int guard = 0; guard < 1000000; ++guard) {
        Point now = local;
        MouseTrackingResult result = kMouseTrackingMouseUp;
        if (TrackMouseLocation(port, &now, &result) != noErr)
            break;
        const SInt16 under = ColorTableCellAt(now);
        // Outside the grid the last cell stays selected.
        if (under >= 0)
            select_cell(under);
        if (result == kMouseTrackingMouseUp || result == kMouseTrackingUserCancelled)
            break;
    }
    s_tab.lastUpTicks = event->when;
    if (twice)
        edit_cell();
    event->what = nullEvent;
    return false;
}

// The first item must stay "As Opened", since track_table_popup treats item 1 as the backup. Named
// colour table resources follow; without a menu the popup simply does not open.
MenuRef make_tables_menu()
{
    Str255 title;
    lv::set_pstring(title, "Tables");
    MenuRef m = NewMenu(kColorTablesMenuID, title);
    if (!m)
        return nullptr;
    Str255 item;
    lv::set_pstring(item, "As Opened");
    AppendMenu(m, item);
    const SInt16 n = CountResources(FOUR_CHAR_CODE("clut"));
    for (SInt16 i = 1; i <= n; ++i) {
        Handle h = GetIndResource(FOUR_CHAR_CODE("clut"), i);
        if (!h)
            continue;
        ResID id = 0;
        ResType type = 0;
        Str255 name;
        GetResInfo(h, &id, &type, name);
        if (name[0])
            AppendMenu(m, name);
    }
    return m;
}

// The quadrilaterals framed one after another with the feedback pen.
void frame_set(const Point (*quads)[4], SInt16 count)
{
    // Bounded by the array size as well as `count`, so an oversized count cannot read past the
    // record.
    for (SInt16 i = 0; i < count && i < kMaxFeedbackQuads; ++i)
        FrameQuadrilateral(quads[i]);
}

// Grey XOR pen clipped to the document's content; restores pen and clip when it ends.
class FeedbackPen {
public:
    FeedbackPen()
    {
        GetPenState(&m_pen);
        // GetClip copies into a region that must already exist; this object owns it until the
        // destructor disposes of it.
        m_clip = NewRgn();
        GetClip(m_clip);
        Pattern grey;
        // Resets size, pattern and mode first, so the pattern and XOR mode have to be set after
        // it.
        PenNormal();
        PenPat(GetQDGlobalsGray(&grey));
        PenMode(patXor);
        if (!EmptyRect(&gDocumentContentRect))
            ClipRect(&gDocumentContentRect);
    }
    ~FeedbackPen()
    {
        SetPenState(&m_pen);
        SetClip(m_clip);
        DisposeRgn(m_clip);
    }
    FeedbackPen(const FeedbackPen&) = delete;
    FeedbackPen& operator=(const FeedbackPen&) = delete;

private:
    PenState m_pen {};
    RgnHandle m_clip = nullptr;
};

} // namespace

// Returns -1 outside the cells. With the 2-pixel inset taken off, a point 40 across and 20 down is
// row 1, column 2, so cell 18.
SInt16 ColorTableCellAt(Point where)
{
    const SInt32 h = where.h - (s_tab.grid.left + 2), v = where.v - (s_tab.grid.top + 2);
    // Negative offsets must be rejected before dividing, since -5 / 16 is 0 and would count as the
    // first cell. Without the right-hand limit, 256 across would wrap to the next row.
    if (h < 0 || v < 0 || h >= 16 * kCellSize || v >= 16 * kCellSize)
        return -1;
    const SInt16 n = SInt16(v / kCellSize * 16 + h / kCellSize);
    return n < table_count() ? n : -1;
}

Boolean ShowColorTableEditor()
{
    // The grid and the fixed last cell assume a full table of 256 entries.
    if (!gScreenColorTable || table_count() < 256)
        return false;
    (void)UpdateScreenDepth();
    StSaveGWorld saved;
    s_tab = TableEditorState {};
    // HandToHand replaces the handle it is given with a copy. If it fails, `backup` still names
    // the live table and must not be disposed of.
    Handle backup = Handle(gScreenColorTable);
    if (HandToHand(&backup) != noErr)
        return false;
    s_tab.backup = CTabHandle(backup);
    s_tab.dialog = GetNewDialog(kColorTableEditorID, nullptr, WindowRef(-1));
    if (!s_tab.dialog) {
        DisposeHandle(backup);
        return false;
    }
    WindowRef window = GetDialogWindow(s_tab.dialog);
    CGrafPtr port = GetWindowPort(window);
    ResetPortColors(port);
    SetPort(port);
    GetDialogItemRectByNumber(s_tab.dialog, kGrid, &s_tab.grid);
    for (DialogItemIndex item : { kGrid, kTablePopup }) {
        ControlRef pane = nullptr;
        if (GetDialogItemAsControl(s_tab.dialog, item, &pane) != noErr || !pane)
            continue;
        const EventTypeSpec draw { kEventClassControl, kEventControlDraw };
        InstallControlEventHandler(pane, draw_user_item, 1, &draw, reinterpret_cast<void*>(std::intptr_t(item)), nullptr);
    }
    s_tab.tables = make_tables_menu();
    SetWindowPaletteFromTable(gScreenColorTable, window);
    // Undo and Paste start disabled; change_cell and copy_cell enable them once there is something
    // to use.
    DisableDialogControl(s_tab.dialog, kUndo);
    SetDialogControlEnabled(s_tab.dialog, kPaste, false);
    ShowWindow(window);
    DrawDialog(s_tab.dialog);

    DialogItemIndex hit = 0;
    do {
        hit = 0;
        ModalDialog(table_filter, &hit);
        switch (hit) {
        case kUndo:
            undo();
            break;
        case kCopy:
            copy_cell();
            break;
        case kPaste:
            paste_cell();
            break;
        case kEdit:
            edit_cell();
            break;
        default:
            break;
        }
        // A script that runs dry answers no item: that closes as Cancel does.
    } while (hit != kOK && hit != kCancel && hit != kNoItem);

    const bool ok = hit == kOK;
    if (ok) {
        const Size size = GetHandleSize(Handle(gScreenColorTable));
        // Sizes are compared first, so memcmp never runs past the shorter block.
        const bool changed = size != GetHandleSize(backup)
            || std::memcmp(*Handle(gScreenColorTable), *backup, size_t(size)) != 0;
        // Another HandToHand copy: disposal belongs inside the branch, because after a failure
        // `edited` would still be the live table.
        Handle edited = Handle(gScreenColorTable);
        if (changed && HandToHand(&edited) == noErr) {
            // The edited colours enter the screen table as a document's would, so that the
            // styles' table slots follow them.
            MergeDocumentColorTable(CTabHandle(edited), gScreenColorTable, false);
            DisposeHandle(edited);
            InvalidateDocumentWindow(0);
        }
    } else {
        restore_backup();
    }
    // Only now, because restore_backup above still reads it.
    DisposeHandle(backup);
    if (s_tab.tables)
        DisposeMenu(s_tab.tables);
    DisposeDialog(s_tab.dialog);
    s_tab = TableEditorState {};
    return ok;
}

// Draws the first outlines and records them in `drawn`, which RedrawQuadsXOR needs in order to
// remove them.
void FrameQuadsXOR(QuadFeedbackRecord* record)
{
    FeedbackPen pen;
    frame_set(record->current, record->count);
    std::memcpy(record->drawn, record->current, sizeof record->drawn);
}

// XOR drawing the same shape twice restores the pixels, so the old outlines are framed again to
// erase them, then the new ones are drawn if wanted. The content rectangle must not change in
// between, or the clip would leave part of the old outline behind.
void RedrawQuadsXOR(Boolean drawNew, QuadFeedbackRecord* record)
{
    FeedbackPen pen;
    frame_set(record->drawn, record->count);
    if (drawNew)
        frame_set(record->current, record->count);
    std::memcpy(record->drawn, record->current, sizeof record->drawn);
}

namespace lv {

SInt32 angle_about(Point centre, Point p)
{
    // Screen v grows downwards, so angles grow clockwise: a point straight right of the centre
    // gives 0, one straight below gives 90.
    const double radians = std::atan2(double(p.v - centre.v), double(p.h - centre.h));
    return SInt32(radians * kDegreesPerRadian + 0.5);
}

} // namespace lv

// Follows the mouse until release and returns the turn in whole degrees, leaving the turned shapes
// in `current` and no outline on screen. Starting right of the centre and ending straight below it
// returns 90.
SInt32 TrackQuadsRotation(QuadFeedbackRecord* record, Point start, Point centre)
{
    Point original[kMaxFeedbackQuads][4];
    // Every step turns these untouched points by the whole angle so far; turning the previous
    // result again would pile up rounding errors.
    std::memcpy(original, record->current, sizeof original);
    const SInt32 first = lv::angle_about(centre, start);
    SInt32 last = first;
    CGrafPtr port;
    GetGWorld(&port, nullptr);
    FrameQuadsXOR(record);
    for (int guard = 0; guard < 1000000; ++guard) {
        Point now = start;
        MouseTrackingResult result = kMouseTrackingMouseUp;
        if (TrackMouseLocation(port, &now, &result) != noErr)
            break;
        // std::clamp needs its lower bound not above the upper, so an empty rectangle must skip
        // it.
        if (!EmptyRect(&gDocumentContentRect)) {
            now.h = std::clamp(now.h, gDocumentContentRect.left, gDocumentContentRect.right);
            now.v = std::clamp(now.v, gDocumentContentRect.top, gDocumentContentRect.bottom);
        }
        const SInt32 angle = lv::angle_about(centre, now);
        // Redraws only when the whole-degree angle changes, which avoids needless flicker.
        if (angle != last) {
            last = angle;
            for (SInt16 i = 0; i < record->count && i < kMaxFeedbackQuads; ++i)
                for (int k = 0; k < 4; ++k) {
                    record->current[i][k] = original[i][k];
                    RotatePointAboutCenter(&record->current[i][k], centre, angle - first);
                }
            RedrawQuadsXOR(true, record);
        }
        if (result == kMouseTrackingMouseUp || result == kMouseTrackingUserCancelled)
            break;
    }
    // Takes the last outlines off the screen without drawing new ones.
    RedrawQuadsXOR(false, record);
    return last - first;
}
