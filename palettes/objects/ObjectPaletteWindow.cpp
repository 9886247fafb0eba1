#include "palettes/objects/ObjectPaletteWindow.h"

#include "foundation/QDStateSavers.h"
#include "foundation/ResetRegistry.h"
#include "model/CurrentObject.h"
#include "model/CurrentDocument.h"
#include "model/ObjectList.h"
#include "model/ObjectRegions.h"
#include "model/Undo.h"
#include "views/HIObjectList.h"
#include "palettes/objects/ObjectPaletteList.h"
#include "palettes/PaletteCursors.h"
#include "palettes/PaletteRedraw.h"
#include "palettes/popups/PopupWindows.h"
#include "palettes/popups/PopupPlacement.h"
#include "palettes/WindowBarWidgets.h"
#include "palettes/workshop/WorkshopLayouts.h"
#include "platform/core/Time.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Sound.h"
#include "model/WindowTable.h"
#include "views/IconView.h"
#include "shell/window/MenuTables.h"
#include "views/lists/ObjectListView.h"
#include "views/SliderPopups.h"

#include <algorithm>
#include <cmath>

ObjectPaletteState gObjectPalette;

namespace {

constexpr SInt16 kFloatingGrowProc = 1059;
constexpr Rect kInitialContent = { 320, 320, 738, 754 };
constexpr Point kBuiltAt = { 142, 100 };
constexpr float kMinWidth = 214, kMinHeight = 124, kMaxWidth = 450;

// The mini dot keeps the window's top-right corner, where the list's scroll bar would
// begin: the bar starts below the dot.
void clear_scroll_bar_from_dot(WindowRef window)
{
    if (!gObjectListScrollBar)
        return;
    const HIRect dot = WindowBarMenuWidgetFrame(window, true);
    const SInt16 below = SInt16(std::ceil(dot.origin.y + dot.size.height) + 1);
    Rect bar {};
    GetControlBounds(gObjectListScrollBar, &bar);
    if (bar.top < below && bar.bottom > below) {
        bar.top = below;
        SetControlBounds(gObjectListScrollBar, &bar);
    }
}

void place_list_view(WindowRef window)
{
    ResizeObjectListView(window);
    clear_scroll_bar_from_dot(window);
    if (gObjectListData && gObjectListData->listView) {
        HIRect bounds {};
        HIViewGetBounds(gObjectListData->listView, &bounds);
        gObjectPalette.list.viewHeight = float(bounds.size.height);
    }
}

}

ObjectListWindow::ObjectListWindow()
    : TWindow(kFloatingWindowClass,
          kWindowCloseBoxAttribute | kWindowCollapseBoxAttribute | kWindowResizableAttribute
              | kWindowCompositingAttribute | kWindowStandardHandlerAttribute | kWindowLiveResizeAttribute,
          &kInitialContent, kFloatingGrowProc)
{
    WindowRef window = GetWindowRef();
    if (!window)
        return;
    gObjectPaletteWindowRef = window;
    SyncPaletteCursorWindows();
    SetTitle(CFSTR("Object Palette"));
    const HISize minimum { kMinWidth, kMinHeight };
    const HISize maximum { kMaxWidth, 32000 };
    (void)SetWindowResizeLimits(window, &minimum, &maximum); // without limits the palette still works
    BringToFront(window);
    SetWindowActivationScope(window, kWindowActivationScopeIndependent);
    InstallObjectPaletteDragHandlers(window);

    LoadWorkshopLayout(kObjectPaletteLayoutID, gObjectPaletteRects, kObjectPaletteRectCount, kLayoutAsStored);
    const Rect content = gObjectPaletteRects[4];
    if (content.right > content.left && content.bottom > content.top)
        SizeWindow(window, SInt16(content.right - content.left), SInt16(content.bottom - content.top), false);

    static const EventTypeSpec kEvents[] = {
        { kEventClassWindow, kEventWindowClose },
        { kEventClassWindow, kEventWindowDrawContent },
        { kEventClassWindow, kEventWindowBoundsChanged },
        { kEventClassWindow, kEventWindowGetMinimumSize },
    };
    (void)RegisterForEvents(UInt32(std::size(kEvents)), kEvents); // the base handling covers a window without them

    // The list fills a pane of its own, which the list view's layout keeps at the
    // window's size; the opacity button lies beside it and is moved onto a row when used.
    Rect paneBounds {};
    GetWindowPortBounds(window, &paneBounds);
    ControlRef pane = nullptr;
    if (CreateUserPaneControl(window, &paneBounds, 0, &pane) == noErr && pane) {
        CreateObjectListView(window, pane);
        BindObjectListClient();
    }
    HIViewRef contentView = nullptr;
    if (HIViewFindByID(HIViewGetRoot(window), kHIViewWindowContentID, &contentView) == noErr && contentView) {
        gObjectOpacityButton = CreateSliderPopupButton(&gObjectPaletteRects[3], FOUR_CHAR_CODE("CTNT"), contentView, true);
        BindObjectOpacityButton(gObjectOpacityButton);
        // The button only marks where the popup opens: the rows take every click.
        if (gObjectOpacityButton)
            HIViewSetVisible(gObjectOpacityButton, false);
    }
    gObjectPalette.list = {};
    gObjectPalette.list.view = GetObjectListView();
    gObjectPalette.list.document = gCurDocControlBlock;
    gObjectListView = &gObjectPalette.list;
    place_list_view(window);
    UpdateObjectListRowCount();
    // The list's layout takes the content's frontmost view for the list's pane: the dot
    // goes into the pane, at the same place, and stays in front of the list.
    if (HIViewRef dot = CreateWindowBarMiniMenuWidget(window, gPopupMenus[kObjectPopupMenuSlot]); dot && pane)
        HIViewAddSubview(pane, dot);
    MoveWindow(window, kBuiltAt.h, kBuiltAt.v, false);
}

ObjectListWindow::~ObjectListWindow()
{
    RemoveObjectPaletteDragHandlers(GetWindowRef());
    if (gObjectListView == &gObjectPalette.list)
        gObjectListView = nullptr;
    gObjectPaletteWindowRef = nullptr;
    SyncPaletteCursorWindows();
    gObjectOpacityButton = nullptr;
}

Boolean ObjectListWindow::UpdateCommandStatus(const HICommand& command)
{
    // The grow-box look is a command no window carries out; the palette shows it enabled.
    if (command.commandID == FOUR_CHAR_CODE("TGRO")) {
        EnableMenuCommand(nullptr, command.commandID);
        return true;
    }
    return false;
}

Boolean ObjectListWindow::HandleCommand(const HICommand& command)
{
    StSaveGWorld saved;
    SetPort(GetWindowPort(GetWindowRef()));
    switch (command.commandID) {
    case FOUR_CHAR_CODE("BEEP"): SysBeep(1); return true;
    case FOUR_CHAR_CODE("OBFC"): return true;
    default: return false;
    }
}

OSStatus ObjectListWindow::HandleEvent(EventHandlerCallRef callRef, TCarbonEvent& event)
{
    if (event.GetClass() == kEventClassWindow) {
        switch (event.GetKind()) {
        case kEventWindowClose:
            Hide();
            return noErr;
        case kEventWindowBoundsChanged:
            place_list_view(GetWindowRef());
            SendControlRedrawEvent(false);
            break;
        case kEventWindowGetMinimumSize: {
            const Point minimum { SInt16(kMinHeight), SInt16(kMinWidth) };
            (void)event.SetParameter(kEventParamDimensions, typeQDPoint, sizeof minimum, &minimum); // unanswered, the system's minimum stands
            return noErr;
        }
        default: break;
        }
    }
    return TWindow::HandleEvent(callRef, event);
}

namespace {
void note_rows_current();
}

void ObjectListWindow::ShowBelow(const HIRect& anchor)
{
    WindowRef window = GetWindowRef();
    Rect structure {};
    GetWindowBounds(window, kWindowStructureRgn, &structure);
    const double halfWidth = (structure.right - structure.left) * 0.5;
    const SInt16 dh = SInt16(std::trunc(anchor.origin.x + anchor.size.width * 0.5 - halfWidth));
    const SInt16 dv = SInt16(std::trunc(anchor.origin.y + anchor.size.height));
    WindowRef parent = gCurDocControlBlock ? WindowOfBlock(gCurDocControlBlock) : nullptr;
    (void)PlaceWindow(window, parent, kWindowAtParentTopLeftOffset, dh, dv); // without a document the palette stays where it was
    // Hung below its button it may land on the tool palette, which must stay reachable.
    MoveWindowClearOfToolPalette(window);
    SendControlRedrawEvent(false);
    note_rows_current();
    Show();
}

void BindObjectPaletteToolbarItem()
{
    ToolbarClientActions actions = GetToolbarClientActions();
    actions.toggleObjectList = [](const HIRect* item) {
        if (item)
            ToggleObjectPalette(*item);
    };
    SetToolbarClientActions(actions);
}

WindowRef CreateObjectPaletteWindow()
{
    if (!gObjectListWindow) {
        auto* created = new ObjectListWindow();
        if (created->GetWindowRef())
            gObjectListWindow = created;
        else
            delete created;
    }
    if (!gObjectListWindow)
        return nullptr;
    return gObjectListWindow->GetWindowRef();
}

Boolean ObjectPaletteVisible() { return gObjectPaletteWindowRef && IsWindowVisible(gObjectPaletteWindowRef); }

void ToggleObjectPalette(const HIRect& anchor)
{
    if (!CreateObjectPaletteWindow())
        return;
    if (ObjectPaletteVisible()) {
        gObjectListWindow->Hide();
    } else {
        HidePopupWindowsExcept(nullptr, nullptr, nullptr);
        BringToFront(gObjectPaletteWindowRef);
        gObjectListWindow->ShowBelow(anchor);
        (void)SetUserFocusWindow(gObjectPaletteWindowRef); // focus is a convenience; the palette is shown either way
    }
    gObjectPaletteToggleTime = TickCount();
}

void UpdateObjectListRowCount()
{
    // Row r shows the object numbered r: objects made, deleted or moved in the stack since
    // the last count are numbered again, or their rows would stay blank.
    AssignZOrderIndexes();
    gObjectCount = std::max<SInt32>(0, CountLiveDrawableObjects());
    const SInt32 rows = gObjectCount + 1;
    gObjectPalette.list.rowCount = UInt32(rows);
    if (HIViewRef view = GetObjectListView()) {
        (void)SetControlData(view, 0, FOUR_CHAR_CODE("SNDO"), sizeof rows, &rows); // the view keeps its rows when it refuses
        if (gObjectListData)
            gObjectPalette.list.scrollV = gObjectListData->originY;
    }
}

namespace {

ObjectListStamp current_stamp()
{
    ObjectListStamp stamp;
    stamp.document = gCurDocControlBlock;
    stamp.changes = gCurDocControlBlock ? gCurDocControlBlock->wChangeCount : 0;
    UInt64 hash = 1469598103934665603ull;
    auto mix = [&hash](UInt64 value) { hash = (hash ^ value) * 1099511628211ull; };
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH) {
        mix(h.ref());
        mix(UInt64(UInt32((*h)->zOrderIndex)));
        mix((*h)->word26);
    }
    stamp.objects = hash;
    return stamp;
}

// Shown, the rows are built from the document as it is. When the page has nothing left to
// draw, its caches are what the rows show, and a page drawing that follows changes nothing
// (the window may not even draw the page again: its kept image still holds).
void note_rows_current()
{
    if (!gCurDocControlBlock || IsWindowUpdatePending(WindowOfBlock(gCurDocControlBlock)))
        return;
    gObjectPalette.drawnStamp = current_stamp();
    gObjectPalette.stampValid = true;
}

}

void RefreshObjectListIfReady()
{
    if (!gObjectListData || !gObjectListData->listView)
        return;
    // Every page drawing calls here: a scroll or a redraw that changed nothing the rows
    // show leaves the list as it is.
    const ObjectListStamp stamp = current_stamp();
    if (gObjectPalette.stampValid && stamp == gObjectPalette.drawnStamp && !(gObjectListView && gObjectListView->needsRebuild))
        return;
    gObjectPalette.drawnStamp = stamp;
    gObjectPalette.stampValid = true;
    SendControlRedrawEvent(false);
}

void ApplyObjectRename(ObjectRecHandle object, std::u16string_view text)
{
    if (!object || !*object)
        return;
    // A new name is a change of the document, undone as one step.
    PrepareUndo(kUndoSnapshot, 0, 0, 0);
    if (text.empty()) {
        (*object)->set_objectHadUserEnteredName(0);
    } else {
        UniStr23& name = (*object)->objectName;
        const std::size_t length = std::min<std::size_t>(text.size(), kUniStr23Capacity);
        std::copy_n(text.data(), length, reinterpret_cast<char16_t*>(name.unicode));
        name.length = UInt16(length);
        (*object)->set_objectHadUserEnteredName(1);
    }
    BumpDocumentChangeCount();
    gFileIsDirty = 1;
    SendControlRedrawEvent(true);
}

OSStatus RenameObject(ObjectRecHandle object, WindowRef parent)
{
    if (!object || !*object)
        return noErr;
    HiliteMenu(0);
    const Rect sheetBounds { 0, 0, 150, 350 };
    WindowRef sheet = nullptr;
    OSStatus err = CreateNewWindow(kSheetWindowClass, kWindowCompositingAttribute | kWindowStandardHandlerAttribute,
        &sheetBounds, &sheet);
    if (err || !sheet)
        return err ? err : paramErr;
    const UniStr23& name = (*object)->objectName;
    CFStringRef current = CFStringCreateWithCharacters(nullptr, name.unicode,
        CFIndex(std::min<std::size_t>(name.length, kUniStr23Capacity)));
    const Rect fieldBounds { 20, 20, 80, 330 };
    ControlRef field = nullptr;
    err = CreateEditUnicodeTextControl(sheet, &fieldBounds, current, false, nullptr, &field);
    CFRelease(current);
    ControlRef ok = nullptr;
    EventHandlerRef handler = nullptr;
    if (!err) {
        const Rect okBounds { 100, 250, 120, 320 };
        err = CreatePushButtonControl(sheet, &okBounds, CFSTR("OK"), &ok);
    }
    if (!err) {
        SetWindowDefaultButton(sheet, ok);
        static const EventTypeSpec kHit { kEventClassControl, kEventControlHit };
        err = InstallControlEventHandler(ok,
            [](EventHandlerCallRef, EventRef, void* data) -> OSStatus {
                return QuitAppModalLoopForWindow(static_cast<WindowRef>(data));
            },
            1, &kHit, sheet, &handler);
    }
    if (!err) {
        (void)SetKeyboardFocus(sheet, field, kControlFocusNextPart); // a field without focus is still read at the end
        if (parent)
            err = ShowSheetWindow(sheet, parent);
        else
            ShowWindow(sheet);
    }
    WindowRef focus = GetUserFocusWindow();
    if (!err) {
        (void)SetUserFocusWindow(sheet); // typing reaches the field only with the sheet in focus
        (void)RunAppModalLoopForWindow(sheet); // the loop ends with the sheet's OK or when input runs out
        CFStringRef text = nullptr;
        if (GetControlData(field, 0, kControlEditTextCFStringTag, sizeof text, &text, nullptr) == noErr && text) {
            std::u16string entered(std::size_t(CFStringGetLength(text)), u'\0');
            CFStringGetCharacters(text, CFRangeMake(0, CFIndex(entered.size())), reinterpret_cast<UniChar*>(entered.data()));
            CFRelease(text);
            ApplyObjectRename(object, entered);
        }
        if (parent)
            (void)HideSheetWindow(sheet); // the sheet is disposed of next either way
    }
    if (handler)
        RemoveEventHandler(handler);
    DisposeWindow(sheet);
    if (focus)
        (void)SetUserFocusWindow(focus); // the focus goes back where it was, as far as it can
    if (parent)
        SetPort(GetWindowPort(parent));
    return err;
}

namespace lv {

void reset_object_palette_window()
{
    // The window goes first, its controls with it; then the drag's timer.
    delete gObjectListWindow;
    if (gObjectListView == &gObjectPalette.list)
        gObjectListView = nullptr;
    reset_object_palette_list();
    gObjectPalette = ObjectPaletteState {};
    // Cursor adjustment forgets the window.
    SyncPaletteCursorWindows();
}

}

// After the shell's reset, at the end of which the palettes' state was always cleared.
const lv::RegisterReset g_reset_object_palette("object palette", 52, lv::reset_object_palette_window);
