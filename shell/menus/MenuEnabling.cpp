/*
 * Switches menu items on and off, sets their check marks and rewrites their titles from shared
 * state: the front window, the current document, the object list, the tool and the undo record.
 * adjust_menus first deals with the cases where little may be chosen and returns early from them.
 * Otherwise it takes the selection's counts and mode once and passes them to the adjuster for each
 * menu. The menus themselves keep the results between calls, so an item that no branch touches
 * stays as the previous call left it. Within an adjuster later lines often override earlier ones,
 * and their order matters.
 */
#include "shell/menus/MenuEnabling.h"

#include "cocoa/CocoaServices.h"
#include "cocoa/editor/EditorDocumentWindows.h"
#include "foundation/ResetRegistry.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/Undo.h"
#include "platform/core/MacRoman.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/MacWindows.h"
#include "render/RenderServices.h"
#include "shell/menus/MenuBar.h"
#include "shell/menus/MenuCommands.h"
#include "model/PageViewState.h"
#include "model/WindowTable.h"
#include "tools/ToolServices.h"

#include <iterator>

UInt8 gShaperEditing;

namespace {

MenuRef menu(int slot) { return gMenuHandles[slot]; }

// With on false the listed items are disabled, not left alone, so one call with a condition
// settles both outcomes.
void enable(MenuRef m, std::initializer_list<MenuItemIndex> items, bool on = true)
{
    for (MenuItemIndex i : items)
        on ? EnableMenuItem(m, i) : DisableMenuItem(m, i);
}

// Both ends are included; a first above last touches nothing.
void enable_range(MenuRef m, MenuItemIndex first, MenuItemIndex last, bool on = true)
{
    for (MenuItemIndex i = first; i <= last; ++i)
        on ? EnableMenuItem(m, i) : DisableMenuItem(m, i);
}

// Reads string list 256, whose indexes count from 1. The zeroed buffer is an empty Pascal string
// until the call fills it.
std::string message(SInt16 index)
{
    Str255 text {};
    GetIndString(text, 256, index);
    return lv::pstring_to_std(text);
}

void set_text(MenuRef m, MenuItemIndex item, const std::string& macRoman)
{
    Str255 text {};
    lv::set_pstring(text, macRoman);
    SetMenuItemText(m, item, text);
}

bool document_is_current() { return gCurDocControlBlock != nullptr; }

bool tool_selects(std::initializer_list<SInt32> tools)
{
    for (SInt32 t : tools)
        if (gCurrentTool == t)
            return true;
    return false;
}

// May give null, so callers test the handle or first make sure that something is selected.
ObjectRecHandle first_selected()
{
    ObjectRecHandle h = 0;
    GetFirstSelectedObject(&h);
    return h;
}

// Null and kinds other than these four, pictures among them, give 0. The value 3 never comes from
// here; menu_selection_state sets it from the count alone.
SInt16 mode_of(ObjectRecHandle h)
{
    if (!h)
        return 0;
    unsigned kind = (**h).type();
    if (kind == kTextObject || kind == kPanelObject)
        return 1;
    if (kind == kCircleTextObject || kind == kCirclePanelObject)
        return 2;
    return 0;
}

// Walks the list from the top object, skipping unselected and deleted ones, and stops at the first
// that fails the test. An empty selection gives false, not true, so items that depend on this go
// off when nothing is selected.
bool every_selected(bool (*test)(ObjectRecHandle))
{
    bool any = false;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (**h).NextObjectRecH) {
        if (!(**h).active() || (**h).deleted())
            continue;
        any = true;
        if (!test(h))
            return false;
    }
    return any;
}

bool is_path_kind(ObjectRecHandle h) { return IsStyledObject(h) && HasCustomPath(h); }
bool is_plain_text(ObjectRecHandle h) { return IsTextObject(h); }

}

Boolean IsUndoAvailable()
{
    // An emptied record, and a fresh one whose operation field has never been set, hold
    // nothing whatever that field says.
    const UndoRecord* undo = CurrentUndoRecord();
    if (!undo || !undo->undoIsValid)
        return false;
    UInt16 op = undo->operation;
    // Codes 16, 17 and 18 are refused here and have a zero in the message table of
    // UpdateUndoMenuItem, which disables the item for a zero. A new operation code has to be
    // admitted in both places to show up in the menu.
    return (op <= kRedoSnapshot && op != 16 && op != 17 && op != 18) || op == kUndoPaste || op == kRedoPaste;
}

// Two or more selected objects give mode 3 whatever their kinds. With testGroup a single object
// inside a group gives 0: one grouped straight text yields mode 0 with the test and mode 1 without
// it.
MenuSelectionState lv::menu_selection_state(bool testGroup)
{
    MenuSelectionState s { CountSelectedObjects(), CountLiveObjects(), 0 };
    if (s.selectedCount > 1) {
        s.selectionMode = 3;
    } else if (s.selectedCount == 1) {
        ObjectRecHandle h = first_selected();
        s.selectionMode = testGroup && h && (**h).groupingLevel() != 0 ? 0 : mode_of(h);
    }
    return s;
}

namespace {

// The order of the cases matters: the window is tested before its kind is read, and the shaper
// case comes before the ordinary one, which would switch the document items on again.
void adjust_menus()
{
    WindowControlBlock* front = GetWindowControlBlock(FrontNonFloatingWindow());
    MenuRef apple = menu(kAppleMenuSlot), file = menu(kFileMenuSlot), edit = menu(kEditMenuSlot),
            object = menu(kObjectMenuSlot), view = menu(kViewMenuSlot);
    if (!front) {
        // No window of ours is open (only the menu bar's own): New, Open and the
        // application's items stay; nothing that acts on a document may be chosen.
        EnableMenuItem(apple, 1);
        enable_range(file, 8, 27, false);
        enable_range(edit, 1, 16, false);
        enable_range(object, 2, 33, false);
        enable_range(view, 4, 18, false);
        EnableMenuItem(view, 10); // the tool palette can be shown without a document
        DisableMenuItem(menu(kShapeOptionsMenuSlot), 1);
        return;
    }
    if (front->wWindowKind != kDocumentWindowKind) {
        // Puts back the plain title, since UpdateUndoMenuItem may have left an operation's name on
        // item 1.
        set_text(edit, 1, message(66));
        enable(edit, { 1, 4, 5, 6, 7 });
        // Without a current document control goes on to the shaper test and then to the
        // no-document case, which switches off only File items from 8 up.
        if (document_is_current()) {
            DisableMenuItem(apple, 1);
            enable_range(file, 1, 27, false);
            enable_range(object, 2, 33, false);
            enable_range(view, 4, 18, false);
            DisableMenuItem(menu(kShapeOptionsMenuSlot), 1);
            return;
        }
    }
    if (gShaperEditing) {
        DisableMenuItem(apple, 1);
        enable_range(file, 1, 27, false);
        enable_range(edit, 1, 4, false);
        enable_range(object, 2, 33, false);
        enable_range(view, 4, 18, false);
        MenuSelectionState s = lv::menu_selection_state(false);
        // The mode comes from the current object, not from the selection, so the selectionMode in
        // s goes unused here and the group test is not asked for.
        AdjustShapeOptionsMenu(s.selectedCount, s.liveCount, mode_of(gCurObjectHandle));
        return;
    }
    EnableMenuItem(apple, 1);
    if (!document_is_current()) {
        enable_range(file, 8, kFileBackgroundImageItem, false);
        return;
    }
    // The group test is on, so a single grouped object reaches the adjusters as mode 0: Edit items
    // 15 and 16 go off and the Shape Options adjuster returns early.
    MenuSelectionState s = lv::menu_selection_state(true);
    AdjustFileMenu(s.selectedCount, s.liveCount, s.selectionMode);
    AdjustEditMenu(s.selectedCount, s.liveCount, s.selectionMode);
    AdjustShapeOptionsMenu(s.selectedCount, s.liveCount, s.selectionMode);
    AdjustObjectMenu(s.selectedCount, s.liveCount, s.selectionMode);
    AdjustViewMenu(s.selectedCount, s.liveCount, s.selectionMode);
    AdjustTextEffectsMenu(s.selectedCount, s.liveCount, s.selectionMode);
    AdjustFontMenu(s.selectedCount);
}

const lv::InstallUpwardCall g_install_adjust_menus(lv::adjust_menus, adjust_menus);

}

void AdjustFileMenu(SInt32, SInt32, SInt16)
{
    MenuRef file = menu(kFileMenuSlot);
    enable_range(file, 1, 6);
    enable_range(file, 8, 10);
    // Revert needs a saved file to go back to, and changes since.
    bool hasFile = document_is_current() && gCurDocControlBlock->wDocumentWindow.wDocOverallFileFSRef.hidden[0] != 0;
    enable(file, { 11 }, hasFile && gFileIsDirty);
    enable_range(file, 13, kFileBackgroundImageItem);
    // The text editor's own documents, after the separator the menu bar adds: saving,
    // printing and the rest want an editor document open.
    for (SInt16 item = 30; item <= SInt16(CountMenuItems(file)); ++item) {
        MenuCommand command = 0;
        if (GetMenuItemCommandID(file, MenuItemIndex(item), &command) == noErr)
            enable(file, { MenuItemIndex(item) }, lv::editor::document_command_enabled(command));
    }
}

void AdjustEditMenu(SInt32 selectedCount, SInt32 liveCount, SInt16 selectionMode)
{
    MenuRef edit = menu(kEditMenuSlot);
    if (IsCocoaTextEditorVisible()) {
        // The editor's text commands; Undo and Redo follow the editor's own edits.
        enable(edit, { 4, 5, 6, 7, 9, 10, 18 });
        enable(edit, { 11, 13, 15, 16 }, false);
        UpdateUndoMenuItem(IsUndoAvailable());
        return;
    }
    enable(edit, { 4, 5, 6, 7, 11 });
    UpdateUndoMenuItem(IsUndoAvailable());
    if (selectionMode == 0) {
        enable(edit, { 15, 16 }, false);
    } else {
        enable(edit, { 15 }, selectedCount == 1);
        ObjectRecHandle h = first_selected();
        // Matters for several objects: with two selected and the first of them in a group, 15 is
        // off because of the count and 16 because of the group.
        enable(edit, { 16 }, h && (**h).groupingLevel() == 0);
    }
    // Select All and None act only for the selecting tools, and only on a page with objects.
    enable(edit, { 9, 10 }, (tool_selects({ 1, 9, 21, 30, 36, 37, 38, 39, 42 }) || IsPathEditingTool()) && liveCount > 0);
    EnableMenuItem(edit, 13);
}

// While the text editor is visible the argument is ignored and the editor is asked instead.
// Otherwise a true argument must come from IsUndoAvailable, because the undo record is then read
// without a null test.
void UpdateUndoMenuItem(Boolean available)
{
    MenuRef edit = menu(kEditMenuSlot);
    if (IsCocoaTextEditorVisible()) {
        // "Undo Typing", "Redo Paste": the editor's step by its name.
        const std::string undoName = CocoaTextEditorUndoActionName(false);
        const std::string redoName = CocoaTextEditorUndoActionName(true);
        set_text(edit, 1, undoName.empty() ? message(66) : message(66) + " " + undoName);
        set_text(edit, 2, redoName.empty() ? message(67) : message(67) + " " + redoName);
        enable(edit, { 1 }, CanUndoInCocoaTextEditor(false));
        enable(edit, { 2 }, CanUndoInCocoaTextEditor(true));
        return;
    }
    // The document's undo and redo take turns on item 1; Redo (item 2) is the text
    // editor's alone, and stays off here whatever the editor last left on it.
    set_text(edit, 2, message(67));
    DisableMenuItem(edit, 2);
    if (!available) {
        set_text(edit, 1, message(66));
        DisableMenuItem(edit, 1);
        return;
    }
    // The prefix says whether the operation is undone or redone: even codes undo and odd
    // ones redo, but for the document snapshot, which undoes as 19 and redoes as 20.
    static const SInt16 kOperationMessages[] = { 69, 69, 72, 72, 68, 68, 70, 70, 196, 196, 197, 197, 73, 73, 125, 125,
        0, 0, 0, 196, 196, 0, 74, 74 };
    UInt16 op = CurrentUndoRecord()->operation;
    // The size test has to come first, as it guards the table lookup. The table covers codes 0 to
    // 23; a code beyond it, or one with a zero entry, gets the plain disabled title.
    if (op >= std::size(kOperationMessages) || kOperationMessages[op] == 0) {
        set_text(edit, 1, message(66));
        DisableMenuItem(edit, 1);
        return;
    }
    // Code 4 gives messages 66 and 68, code 5 gives 67 and 68. The snapshot pair needs its own
    // test because 19 is odd yet undoes, and 20 is even yet redoes.
    const bool redo = op == kUndoSnapshot || op == kRedoSnapshot ? op == kRedoSnapshot : op % 2 != 0;
    set_text(edit, 1, message(redo ? 67 : 66) + " " + message(kOperationMessages[op]));
    EnableMenuItem(edit, 1);
}

void AdjustObjectMenu(SInt32 selectedCount, SInt32 liveCount, SInt16 selectionMode)
{
    MenuRef object = menu(kObjectMenuSlot);
    enable(object, { 1, 2, 3 });
    if (selectedCount > 0 && liveCount > 0) {
        if (liveCount > 1 && CountSelectedObjects() < liveCount)
            enable(object, { 5, 6, 7, 8, 18, 22 });
        // The same tools as group_or_ungroup accepts in ObjectMenu.cpp; if the lists drift apart,
        // Group and Ungroup can be enabled and do nothing.
        if (tool_selects({ 1, 9, 21, 30, 33, 34, 36, 37, 38, 39, 42 })) {
            enable(object, { 13, 15 });
            // Grouping needs two objects, the same minimum group_or_ungroup applies when the
            // command arrives.
            enable(object, { 10 }, selectedCount > 1);
            enable(object, { 11 }, AnySelectedGroupedObject());
        } else {
            enable(object, { 13, 15 }, false);
        }
    } else {
        enable(object, { 5, 6, 7, 8, 10, 11, 13, 14, 15, 16, 18, 19, 21, 22, 24 }, false);
    }
    // Item 18 opens a flip dialog for exactly one object, so a multiple selection turns it off.
    // Whatever is set on item 19 here is decided again below by the path test.
    if (selectionMode == 1 || selectionMode == 2)
        enable(object, { 18, 19 });
    else if (selectionMode == 3)
        DisableMenuItem(object, 18), EnableMenuItem(object, 19);
    // Items 16 and 14 depend on hidden and locked objects, not on the selection. These lines must
    // follow the branch above, which turns both off when nothing is selected.
    enable(object, { 16 }, CountHiddenObjects() > 0);
    enable(object, { 14 }, CountLockedObjects() > 0);
    enable(object, { 19 }, every_selected(is_path_kind));
    enable(object, { 21 }, every_selected([](ObjectRecHandle h) { return bool(IsStyledObject(h)); }));
    // HandleObjectMenuCommand repeats this condition before it converts the text.
    enable(object, { 24 }, selectedCount == 1 && CountSelectedTextObjects() == 1);
    enable(object, { 22 }, selectedCount > 0 && every_selected(is_path_kind));
    // The path commands stay enabled whatever is selected; path_combine_command and
    // join_selected_paths check the selection when one is chosen and return if it does not fit.
    enable_range(object, 26, 33);
}

void AdjustShapeOptionsMenu(SInt32, SInt32, SInt16 selectionMode)
{
    MenuRef options = menu(kShapeOptionsMenuSlot);
    // Cleared before the early returns, so no check mark outlives a change of tool or selection.
    for (MenuItemIndex i : { 1, 2, 3, 4, 5, 7, 8, 10, 11 })
        CheckMenuItem(options, i, false);
    constexpr SInt32 kShaperTool = 10;
    if (selectionMode == 0 || gCurrentTool != kShaperTool)
        return;
    EnableMenuItem(options, 1);
    if (selectionMode == 1)
        enable(options, { 2, 3, 7, 8 });
    else
        enable(options, { 2, 3, 7, 8, 10, 11 }, false);
    enable(options, { 4, 5 });
    if (selectionMode == 1) {
        CheckMenuItem(options, 2, gLinkTopAndBot);
        CheckMenuItem(options, 3, gMirrorTopAndBot);
    }
    CheckMenuItem(options, 4, gLinkLeftAndRight);
    CheckMenuItem(options, 5, gMirrorLeftAndRight);
    // Item 1 stands for none of the four link and mirror settings, so it is checked exactly when
    // all of them are off.
    CheckMenuItem(options, 1, !(gLinkTopAndBot || gMirrorTopAndBot || gLinkLeftAndRight || gMirrorLeftAndRight));
    // The curve items follow the active content's envelope: a second Bezier set and its
    // smooth joins only mean something while an edge is curved.
    const PanelObjectData* content = gCurDataHandle ? lv::styled_prefix(gCurObjectHandle) : nullptr;
    if (selectionMode != 1 || !content)
        return;
    const DistortionRec& shape = content->shape;
    CheckMenuItem(options, 7, shape.curveTop != 0);
    CheckMenuItem(options, 8, shape.curveBottom != 0);
    if (!shape.curveTop && !shape.curveBottom) {
        enable(options, { 10, 11 }, false);
        return;
    }
    // With only the bottom edge curved and a single Bezier set, item 7 is unchecked, 8 checked, 10
    // enabled but unchecked, and 11 disabled. Item 11 opens up only once the second set is in use.
    EnableMenuItem(options, 10);
    if (shape.doubleBeziers()) {
        CheckMenuItem(options, 10, true);
        EnableMenuItem(options, 11);
        CheckMenuItem(options, 11, shape.smoothCurveJoins() != 0);
    } else {
        DisableMenuItem(options, 11);
    }
}

void AdjustViewMenu(SInt32, SInt32, SInt16)
{
    MenuRef view = menu(kViewMenuSlot);
    enable(view, { 4, 5, 6, 7, 8, 10, 11, 12, 13, 15 });
    set_text(view, 12, message(gRulersVisible ? 25 : 26));
    enable(view, { 16, 17, 18 }, document_is_current() && gCurDocControlBlock->wDocumentWindow.wDocumentState.wGuidesAreVisible);
    MenuRef zoom = menu(kZoomMenuSlot);
    for (MenuItemIndex i = 1; i <= 18; ++i)
        CheckMenuItem(zoom, i, false);
    static const SInt32 kSteps[] = { 25, 50, 75, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600, 650, 700, 750,
        800 };
    // The table is in menu order, so 150 percent, at index 4, checks item 5. A zoom between the
    // steps, such as 110, leaves the whole menu unchecked.
    for (MenuItemIndex i = 0; i < 18; ++i)
        if (kSteps[i] == gZoomPercent)
            CheckMenuItem(zoom, i + 1, true);
    UpdateGuideMenuItems();
    set_text(view, 10, message(gToolPaletteWindow && IsWindowVisible(gToolPaletteWindow) ? 33 : 32));
}

void UpdateGuideMenuItems()
{
    if (!document_is_current())
        return;
    const auto& state = gCurDocControlBlock->wDocumentWindow.wDocumentState;
    MenuRef view = menu(kViewMenuSlot);
    CheckMenuItem(view, 15, state.wGuidesAreVisible);
    CheckMenuItem(view, 16, state.wSnapToGuides);
    set_text(view, 17, message(state.wGuidesAreLocked ? 34 : 35));
}

void AdjustTextEffectsMenu(SInt32, SInt32, SInt16)
{
    MenuRef effects = menu(kTextEffectsMenuSlot);
    EnableMenuItem(effects, kTypesettingPaletteItem);
    // Cleared first, so a mixed selection, or one that is not all plain text, shows no mark.
    for (MenuItemIndex i = 8, n = CountMenuItems(effects); i <= n; ++i)
        CheckMenuItem(effects, i, false);
    if (!every_selected(is_plain_text))
        return;
    // Not tested for null below: every_selected has just found at least one selected text.
    ObjectRecHandle h = first_selected();
    if (SelectedTextsAgreeOnCaps())
        CheckMenuItem(effects, (**h).smallCaps() ? 10 : (**h).allCaps() ? 9 : 8, true);
    if (SelectedTextsAgreeOnWackyResID()) {
        SInt16 effect = SInt16((**h).zqExtraInfo.staticWackyResID);
        // Effect items follow the resource IDs at a fixed distance: 1001 checks item 21, while 0
        // is sent to item 20. Moving items in this menu breaks the sum.
        CheckMenuItem(effects, MenuItemIndex(effect == 0 ? 20 : effect - 980), true);
    }
}

void AdjustFontMenu(SInt32)
{
    UncheckAllMenuItems(menu(kFontMenuSlot));
    UpdateFontMenuCheckMarks();
}

void CheckPopupMenuItem4() { CheckMenuItem(gPopupMenus[10], 4, true); }

// Writes item 10 of the View menu, the tool palette's. True gives message 32, which AdjustViewMenu
// shows while the palette is not visible, and false gives 33.
void SetUndoMenuItemText(Boolean flag) { set_text(menu(kViewMenuSlot), 10, message(flag ? 32 : 33)); }

void RefreshUndoMenuItem() { UpdateUndoMenuItem(IsUndoAvailable()); }

// Item 0 is the menu as a whole to the Menu Manager, so the items keep their own states and show
// them again once the menu is enabled. The Edit menu is left alone.
void SetDocumentMenusEnabled(Boolean enable)
{
    for (MenuRef m : { menu(kFileMenuSlot), menu(kObjectMenuSlot), menu(kViewMenuSlot), menu(kShapeMenuSlot) })
        enable ? EnableMenuItem(m, 0) : DisableMenuItem(m, 0);
    enable ? EnableMenuItem(menu(kAppleMenuSlot), 1) : DisableMenuItem(menu(kAppleMenuSlot), 1);
    if (enable)
        DrawMenuBar();
}

void RefreshMenusAfterFontChange()
{
    AdjustMenus();
    RebuildFontMenus();
    HiliteMenu(0);
    // Adjusted again because the marks set by the first call belong to the Font menu as it was
    // before the rebuild.
    AdjustMenus();
}

void lv::reset_menu_enabling()
{
    gShaperEditing = 0;
    // Only the pointer is dropped; the window is not disposed of here. Until it is set again, View
    // item 10 reads as message 32.
    gToolPaletteWindow = nullptr;
}
const lv::RegisterReset g_reset_menu_enabling("menu enabling", 340, lv::reset_menu_enabling);
