// The text editor in a running program, driven through the event loop as a user drives it:
// a headline made with a click of the text tool opens the editor, so does a double-click
// on a text with the selection tool, typed keys reach the editor's view and not the shell, Enter (or Command-Return) writes the text back, Escape
// does not, and the tool palette is in front of the document window once the editor has
// closed.
#include "../shell/PageClickFixture.h"

#include "cocoa/CocoaController.h"
#include "cocoa/text/ObjectTextBridge.h"
#include "cocoa/TextEditorWindow.h"
#include "cocoa/TypesettingPalette.h"
#include "cocoa/text/ZQTextStorage.h"
#include "cocoa/ZQTextView.h"
#include "model/ObjectAccess.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "platform/appkit/FontManager.h"
#include "palettes/ColorPaletteWindows.h"
#include "palettes/popups/ColorPopup.h"
#include "palettes/shapes/CornerPalette.h"
#include "palettes/popups/FillPreview.h"
#include "palettes/popups/FillTypeSegment.h"
#include "views/HIObjectList.h"
#include "foundation/InterfaceSounds.h"
#include "palettes/PaletteCursors.h"
#include "palettes/PaletteRedraw.h"
#include "paths/PolygonShape.h"
#include "palettes/popups/PopupWindows.h"
#include "palettes/shapes/ShapePopups.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "styles/StyledRegionPainting.h"
#include "palettes/ToolPalette.h"
#include "palettes/WindowContentClicks.h"
#include "palettes/popups/PopupPlacement.h"
#include "palettes/workshop/WorkshopControls.h"
#include "palettes/workshop/WorkshopDials.h"
#include "palettes/workshop/WorkshopLighting.h"
#include "palettes/workshop/WorkshopListServices.h"
#include "palettes/workshop/WorkshopPages.h"
#include "palettes/workshop/WorkshopPopupState.h"
#include "palettes/StyleLibraryContents.h"
#include "palettes/PatternListStorage.h"
#include "palettes/objects/ObjectPaletteMenu.h"
#include "palettes/objects/ObjectPaletteWindow.h"
#include "palettes/StyleLibraryResources.h"
#include "palettes/popups/StyleLibraryPopup.h"
#include "palettes/LibraryApply.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Navigation.h"
#include "platform/toolbox/WindowHost.h"
#include "render/RenderTypes.h"
#include "render/EnvelopeMirroring.h"
#include "render/EnvelopeTransforms.h"
#include "render/ArcBandOutline.h"
#include "render/ColorTableEntry.h"
#include "render/page/DocumentRendering.h"
#include "render/cache/DrawCacheOutlines.h"
#include "render/cache/GWorldTempFile.h"
#include "render/ImageListLookup.h"
#include "foundation/MessageAlert.h"
#include "render/ObjectPictures.h"
#include "render/ObjectRendering.h"
#include "render/OutlinePathsCG.h"
#include "render/page/OutputRenderState.h"
#include "render/page/PageBackground.h"
#include "render/page/PageGeometry.h"
#include "render/PictureRegions.h"
#include "render/RectInterpolation.h"
#include "render/RenderLevel.h"
#include "render/page/RenderScale.h"
#include "render/RenderedBounds.h"
#include "render/SelectionDuplication.h"
#include "render/SelectionServices.h"
#include "render/ShapeEdgeLines.h"
#include "render/QuartzPrimitives.h"
#include "render/StateBadges.h"
#include "render/ToolPredicates.h"
#include "render/cache/WindowBackBuffer.h"
#include "render/page/WindowPort.h"
#include "render/RectUtilities.h"
#include "render/DrawObjectMaskFields.h"
#include "render/OutlineLists.h"
#include "render/OutlinePointList.h"
#include "render/composite/BlendFills.h"
#include "render/cache/PictureWorlds.h"
#include "platform/quickdraw/Quickdraw.h"
#include "shell/events/ClipboardPromises.h"
#include "shell/menus/EditCommands.h"
#include "shell/menus/MenuBar.h"
#include "shell/menus/MenuCommands.h"
#include "shell/menus/MenuEnabling.h"
#include "shell/pageview/ScalingScroller.h"
#include "support/ImagePredicate.h"

#include <string_view>

namespace {

struct TextEditorSession : lv::test::PageClickTest {
    // A headline made with a click of the text tool; the click opens the editor on it with
    // its own text selected.
    ObjectRecHandle click_new_headline(Point at)
    {
        choose(kHeadlineTextTool);
        drag(at, {});
        ObjectRecHandle text = gTopObjectHandle;
        EXPECT_TRUE(lv::text_data(text));
        EXPECT_TRUE(IsCocoaTextEditorVisible());
        return text;
    }
    // Keys as the window system delivers them, then the event loop runs.
    void type(std::string_view characters)
    {
        for (char c : characters) {
            lv::input::key_down(0, UInt8(c));
            lv::input::key_up(0);
        }
        run();
    }
    void press(UInt16 code, char ch, std::initializer_list<UInt16> held = {})
    {
        for (UInt16 k : held)
            lv::input::key_down(k);
        lv::input::key_down(code, UInt8(ch));
        lv::input::key_up(code);
        for (UInt16 k : held)
            lv::input::key_up(k);
        run();
    }
    // The window the open editor lies in: the document window.
    WindowRef editor_window() const
    {
        EXPECT_TRUE(lv::cocoa_text_editor_host_window() == WindowOfBlock(m_doc)) << "the editor lies in the document window";
        return WindowOfBlock(m_doc);
    }
    static std::u16string editor_text()
    {
        ZQTextStorage* s = lv::cocoa_text_editor_text();
        return s ? s->string() : u"<closed>";
    }
    // Once the editor has closed the document window is back, and the tool palette is
    // shown in front of it.
    void expect_document_and_palette_back()
    {
        EXPECT_FALSE(IsCocoaTextEditorVisible());
        EXPECT_TRUE(IsWindowVisible(WindowOfBlock(m_doc)));
        ASSERT_TRUE(gToolPaletteWindow);
        EXPECT_TRUE(IsWindowVisible(gToolPaletteWindow));
        EXPECT_EQ(FrontWindow(), gToolPaletteWindow);
        EXPECT_EQ(FrontNonFloatingWindow(), WindowOfBlock(m_doc));
    }
};

// Start-up has started the text system's layer: the shared controller exists.
TEST_F(TextEditorSession, StartUpStartsTheCocoaLayer)
{
    EXPECT_TRUE(ZQController::sharedZQController());
    EXPECT_GT(gGuidesColor[3], 0.0f) << "the guides colour is read at start-up";
}

// Typed keys replace the selected text; Delete edits the text instead of deleting the
// selected object; Enter closes the editor writing the text back.
TEST_F(TextEditorSession, TypedKeysReachTheEditorAndEnterWritesThemBack)
{
    ObjectRecHandle text = click_new_headline({ 260, 100 });
    type("Hellox");
    EXPECT_EQ(editor_text(), u"Hellox");
    press(kVK_Delete, 8);
    EXPECT_EQ(editor_text(), u"Hello");
    EXPECT_TRUE(ObjectIsInList(text) && !(*text)->deleted()) << "the shell left the key to the editor";
    EXPECT_EQ(lv::object_text(text), u"Your Text") << "nothing is written back before the editor closes";
    press(kVK_ANSI_KeypadEnter, 3);
    EXPECT_EQ(lv::object_text(text), u"Hello");
    expect_document_and_palette_back();
    // With the editor closed, keys are the shell's again: Delete removes the selection.
    SelectAllObjects(false);
    (*text)->set_active(1);
    press(kVK_Delete, 8);
    EXPECT_TRUE((*text)->deleted());
}

// Return starts a new line; Command-Return ends editing as Enter does.
TEST_F(TextEditorSession, CommandReturnEndsEditingAndReturnStartsANewLine)
{
    ObjectRecHandle text = click_new_headline({ 260, 100 });
    type("One");
    press(kVK_Return, 13);
    type("Two");
    EXPECT_EQ(editor_text(), u"One\nTwo");
    press(kVK_Return, 13, { kVK_Command });
    EXPECT_EQ(lv::object_text(text), u"One\nTwo");
    expect_document_and_palette_back();
}

// A double-click with the selection tool on a text opens the editor on it; two clicks
// further apart than the double-click time only select it. The second press comes after a
// pause, as a user's does: the first click has ended before it arrives. Picking, opening
// and leaving with Escape, and a click on the empty page change nothing to save.
TEST_F(TextEditorSession, DoubleClickWithTheSelectionToolOpensTheEditor)
{
    ObjectRecHandle text = click_new_headline({ 260, 100 });
    press(kVK_ANSI_KeypadEnter, 3);
    ASSERT_FALSE(IsCocoaTextEditorVisible());
    SelectAllObjects(false);
    choose(kMoverTool);
    const Rect r = (*text)->rect;
    const Point inside { SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2) };
    struct Case {
        const char* what;
        double gap;
        bool opens;
    };
    const double dbl = GetDblTime() / 60.0;
    // The event loop waits as the program does, so that the pauses pass.
    auto run_waiting = [&] {
        for (int pass = 0; pass < 50 && lv::input::pending() > 0; ++pass)
            RunEventLoopPass(60);
        run();
    };
    gFileIsDirty = 0;
    const SInt32 changes = m_doc->wChangeCount;
    for (const Case& c : { Case { "slow clicks", dbl + 0.2, false }, Case { "a double-click", dbl / 3, true } }) {
        lv::input::pause(1);
        lv::input::mouse_down(global(inside));
        lv::input::mouse_up(global(inside));
        lv::input::pause(c.gap);
        lv::input::mouse_down(global(inside));
        lv::input::mouse_up(global(inside));
        run_waiting();
        EXPECT_TRUE((*text)->active()) << c.what << ": the first click selects the text";
        EXPECT_EQ(bool(IsCocoaTextEditorVisible()), c.opens) << c.what;
        EXPECT_EQ(gFileIsDirty, 0) << c.what << " left something to save";
    }
    EXPECT_EQ(editor_text(), u"Your Text");
    EXPECT_EQ(lv::cocoa_text_view()->curContainerTextObject(), text);
    press(kVK_Escape, 27);
    ASSERT_FALSE(IsCocoaTextEditorVisible());
    EXPECT_EQ(gFileIsDirty, 0) << "leaving with Escape";
    choose(kMoverTool); // the editor took the text tool
    drag({ 600, 500 }, {});
    EXPECT_FALSE((*text)->active());
    EXPECT_EQ(gFileIsDirty, 0) << "a click on the empty page";
    EXPECT_EQ(m_doc->wChangeCount, changes);
}

// Leaving one text for another with the selection tool: a click elsewhere ends editing
// (or the double-click's first click does, on the other text itself), and a double-click
// on the other text opens the editor on that text. The tool the opening lent the text
// tool for comes back when editing ends.
TEST_F(TextEditorSession, ADoubleClickOnAnotherTextAfterEditingOpensThatText)
{
    ObjectRecHandle first = click_new_headline({ 260, 100 });
    press(kVK_ANSI_KeypadEnter, 3);
    ObjectRecHandle second = click_new_headline({ 260, 300 });
    press(kVK_ANSI_KeypadEnter, 3);
    auto centre = [](ObjectRecHandle h) {
        const Rect r = (*h)->rect;
        return Point { SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2) };
    };
    const double gap = GetDblTime() / 60.0 / 3;
    auto click = [&](Point at) {
        lv::input::pause(1);
        lv::input::mouse_down(global(at));
        lv::input::mouse_up(global(at));
    };
    auto double_click = [&](Point at) {
        click(at);
        lv::input::pause(gap);
        lv::input::mouse_down(global(at));
        lv::input::mouse_up(global(at));
        for (int pass = 0; pass < 50 && lv::input::pending() > 0; ++pass)
            RunEventLoopPass(60);
        run();
    };
    struct Case {
        const char* what;
        bool clickElsewhere;
    };
    for (const Case& c : { Case { "a click on the empty page first", true }, Case { "straight on", false } }) {
        SelectAllObjects(false);
        choose(kMoverTool);
        double_click(centre(first));
        ASSERT_TRUE(IsCocoaTextEditorVisible()) << c.what;
        ASSERT_EQ(lv::cocoa_text_view()->curContainerTextObject(), first) << c.what;
        EXPECT_EQ(gCurrentTool, kBodyTextTool) << c.what << ": the text tool while editing";
        if (c.clickElsewhere) {
            click({ 600, 500 });
            run();
            EXPECT_FALSE(IsCocoaTextEditorVisible()) << c.what;
            EXPECT_EQ(gCurrentTool, kMoverTool) << c.what << ": the selection tool is back";
            EXPECT_EQ(gEffectiveTool, kMoverTool) << c.what;
        }
        double_click(centre(second));
        EXPECT_TRUE(IsCocoaTextEditorVisible()) << c.what;
        EXPECT_EQ(lv::cocoa_text_view()->curContainerTextObject(), second) << c.what;
        EXPECT_TRUE((*second)->active() && !(*first)->active()) << c.what;
        press(kVK_Escape, 27);
    }
}

// While the editor has the keyboard, the editing command keys act on its text (select
// all, copy, paste, cut, undo and redo); the other command keys reach the menus as they
// stand while the editor is open, where the Edit menu's Duplicate is off.
TEST_F(TextEditorSession, CommandKeysEditTheTextAndDuplicateIsOff)
{
    ObjectRecHandle text = click_new_headline({ 260, 100 });
    type("Hello");
    auto command = [&](UInt16 code, char ch, bool shift = false) {
        if (shift)
            press(code, ch, { kVK_Command, kVK_Shift });
        else
            press(code, ch, { kVK_Command });
    };
    command(kVK_ANSI_A, 'a');
    EXPECT_EQ(lv::cocoa_text_editor_selection().length, 5u);
    command(kVK_ANSI_C, 'c');
    press(kVK_RightArrow, 29);
    command(kVK_ANSI_V, 'v');
    EXPECT_EQ(editor_text(), u"HelloHello");
    command(kVK_ANSI_Z, 'z');
    EXPECT_EQ(editor_text(), u"Hello");
    command(kVK_ANSI_Z, 'z', true);
    EXPECT_EQ(editor_text(), u"HelloHello");
    command(kVK_ANSI_A, 'a');
    command(kVK_ANSI_X, 'x');
    EXPECT_EQ(editor_text(), u"");
    command(kVK_ANSI_Z, 'z');
    EXPECT_EQ(editor_text(), u"HelloHello");
    // A run of typing is undone as one edit.
    type("abc");
    command(kVK_ANSI_Z, 'z');
    EXPECT_EQ(editor_text(), u"HelloHello");
    const std::size_t count = objects().size();
    command(kVK_ANSI_D, 'd');
    EXPECT_EQ(objects().size(), count) << "Duplicate did not run on the document";
    EXPECT_TRUE(IsCocoaTextEditorVisible());
    EXPECT_TRUE(ObjectIsInList(text));
}

// The editor's undo steps are the user's: a run of typing is one "Typing" step, a run of
// Delete keys another, moving the caret starts a new run, and a paste is a step of its
// own; each undoes and redoes whole, and the Edit menu names it.
TEST_F(TextEditorSession, UndoStepsFollowTheRunsOfTyping)
{
    click_new_headline({ 260, 100 });
    type("Hello world");
    EXPECT_EQ(CocoaTextEditorUndoActionName(false), "Typing");
    for (int i = 0; i < 3; ++i)
        press(kVK_Delete, 8);
    EXPECT_EQ(editor_text(), u"Hello wo");
    press(kVK_LeftArrow, 28);
    type("X");
    EXPECT_EQ(editor_text(), u"Hello wXo");
    auto command = [&](char ch, bool shift = false) {
        if (shift)
            press(kVK_ANSI_Z, ch, { kVK_Command, kVK_Shift });
        else
            press(kVK_ANSI_Z, ch, { kVK_Command });
    };
    struct Step {
        bool redo;
        const char16_t* text;
        const char* nextUndo;
    };
    const Step steps[] = {
        { false, u"Hello wo", "Typing" },     // the X, typed after the caret moved
        { false, u"Hello world", "Typing" },  // the three Deletes together
        { false, u"Your Text", "" },          // the first run of typing, over the new text
        { true, u"Hello world", "Typing" },
        { true, u"Hello wo", "Typing" },
    };
    for (const Step& step : steps) {
        command('z', step.redo);
        EXPECT_EQ(editor_text(), step.text);
        EXPECT_EQ(CocoaTextEditorUndoActionName(false), step.nextUndo);
    }
    AdjustMenus();
    Str255 title {};
    GetMenuItemText(gMenuHandles[kEditMenuSlot], kEditUndoItem, title);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]).substr(0, 4) + "|"
            + std::string(reinterpret_cast<const char*>(title + 1), title[0]).substr(std::max(0, int(title[0]) - 6)),
        "Undo|Typing") << "the Edit menu names the step";
    press(kVK_Escape, 27);
}

// While the editor is open, the Edit menu, chosen in the menu bar or as a menu command,
// acts on the editor's text: never on the document's objects or the object clipboard.
// Undo and Redo are enabled by the editor's own edits.
TEST_F(TextEditorSession, TheEditMenuActsOnTheEditorsText)
{
    ObjectRecHandle text = click_new_headline({ 260, 100 });
    MenuRef edit = gMenuHandles[kEditMenuSlot];
    ASSERT_TRUE(edit);
    AdjustMenus();
    EXPECT_FALSE(IsMenuItemEnabled(edit, kEditUndoItem)) << "nothing edited in the editor yet";
    type("Hello");
    const std::vector<ObjectRecHandle> before = objects();
    AdjustMenus();
    EXPECT_TRUE(IsMenuItemEnabled(edit, kEditUndoItem));
    EXPECT_FALSE(IsMenuItemEnabled(edit, kEditRedoItem));
    EXPECT_FALSE(IsMenuItemEnabled(edit, kEditDuplicateItem));

    auto in_menu_bar = [&](MenuItemIndex item) {
        HICommand command {};
        command.attributes = kHICommandFromMenu;
        command.menu.menuRef = edit;
        command.menu.menuItemIndex = item;
        (void)GetMenuItemCommandID(edit, item, &command.commandID);
        EXPECT_EQ(ProcessHICommand(&command), noErr) << item;
    };
    auto as_command = [](SInt16 item) { HandleMenuCommand(SInt32(kEditMenuID) << 16 | item); };
    struct Step {
        SInt16 item;
        bool menuBar;
        const char16_t* text;
        UInt32 selected;
    };
    const Step steps[] = {
        { kEditSelectAllItem, true, u"Hello", 5 },
        { kEditCopyItem, true, u"Hello", 5 },
        { kEditSelectNoneItem, false, u"Hello", 0 },
        { kEditPasteItem, true, u"HelloHello", 0 },
        { kEditUndoItem, false, u"Hello", 0 },
        { kEditRedoItem, true, u"HelloHello", 0 },
        { kEditSelectAllItem, false, u"HelloHello", 10 },
        { kEditCutItem, false, u"", 0 },
        { kEditUndoItem, true, u"HelloHello", 10 },
        { kEditDuplicateItem, false, u"HelloHello", 10 },
        { kEditClearItem, true, u"", 0 },
    };
    for (const Step& step : steps) {
        if (step.menuBar)
            in_menu_bar(MenuItemIndex(step.item));
        else
            as_command(step.item);
        EXPECT_EQ(editor_text(), step.text) << "Edit item " << step.item;
        EXPECT_EQ(lv::cocoa_text_editor_selection().length, step.selected) << "Edit item " << step.item;
        EXPECT_TRUE(IsCocoaTextEditorVisible()) << "Edit item " << step.item;
    }
    EXPECT_EQ(objects(), before) << "no object was pasted, cut or duplicated";
    EXPECT_TRUE(lv::clipboard_objects().empty()) << "the object clipboard is untouched";
    AdjustMenus();
    EXPECT_TRUE(IsMenuItemEnabled(edit, kEditUndoItem));
    EXPECT_FALSE(IsMenuItemEnabled(edit, kEditRedoItem)) << "a new edit ends what could be redone";
    press(kVK_ANSI_KeypadEnter, 3);
    EXPECT_EQ(lv::object_text(text), u"");
}

// Command keys the editor does not use itself are the menus' keys while it is open:
// Control-Q (Command-Q) is the Quit item, and the quit it asks for ends the loop.
TEST_F(TextEditorSession, QuitKeyQuitsWhileEditing)
{
    click_new_headline({ 260, 100 });
    type("Last words");
    lv::nav::answer_next(lv::nav::Answer { kNavUserActionDontSaveChanges, {} });
    press(kVK_ANSI_Q, 'q', { kVK_Command });
    EXPECT_EQ(lv::last_menu_command(), SInt32(kApplicationMenuID) << 16 | CountMenuItems(gMenuHandles[kAppleMenuSlot]));
    EXPECT_FALSE(IsCocoaTextEditorVisible());
    for (int pass = 0; pass < 10 && !gQuitRequested; ++pass)
        RunEventLoopPass(0);
    EXPECT_EQ(gQuitRequested, 1);
}

// The editor shows the page behind the text, in the document window: the page and its
// objects where the page view shows them, dimmed except for the selection, with the text
// area framed.
TEST_F(TextEditorSession, TheEditorShowsThePageBehindTheText)
{
    // A rectangle beside the text, to be seen dimmed behind the editor.
    choose(kShapeTool);
    drag({ 100, 300 }, { { 200, 360 } });
    ObjectRecHandle text = click_new_headline({ 260, 100 });
    ASSERT_TRUE(gCocoaTextEditingWindowRef);
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(editor_window(), pixels, width, height));
    const lv::test::ImageView image { pixels.data(), width, height, width };
    lv::test::write_png(lv::test::test_output_dir() + "/editor-over-page.png", image);
    const Point offset = GetCocoaTextEditorPageOffset();
    auto at = [&](Point page) { return pixels[std::size_t(page.v + offset.v) * width + std::size_t(page.h + offset.h)]; };
    auto grey = [](UInt32 p) { return int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF); };
    // The page (white) is dimmed outside the selection; the margin colour is white too,
    // so a dimmed pixel is darker than both and tinted towards violet.
    const UInt32 page = at({ 20, 20 });
    EXPECT_LT(grey(page), 3 * 200) << std::hex << page;
    EXPECT_GT(page & 0xFF, (page >> 8) & 0xFF) << "dimmed, not grey";
    // The text view is white and opaque over its object, and covers its rectangle.
    const Rect r = (*text)->rect;
    const HIRect frame = lv::cocoa_text_view()->Frame();
    EXPECT_EQ(pixels[std::size_t(frame.origin.y + 2) * width + std::size_t(frame.origin.x + frame.size.width - 3)]
            & 0xFFFFFF,
        0xFFFFFFu);
    EXPECT_LE(frame.origin.x, r.left + offset.h);
    EXPECT_LE(frame.origin.y, r.top + offset.v);
    EXPECT_GE(frame.origin.x + frame.size.width, r.right + offset.h);
    EXPECT_GE(frame.origin.y + frame.size.height, r.bottom + offset.v);
}

// Scrolling the page while the editor is open moves the editor with its object.
TEST_F(TextEditorSession, TheEditorMovesWithTheScrolledPage)
{
    click_new_headline({ 260, 100 });
    ScalingScrollerData* data = ResolveScalingScrollerData(m_doc->wDocumentWindow.wScalingScrollerData);
    ASSERT_TRUE(data);
    const HIRect before = lv::cocoa_text_view()->Frame();
    const Point offset = GetCocoaTextEditorPageOffset();
    ScrollPageViewTo(data, CGPoint { data->wScrollOrigin.x + 40, data->wScrollOrigin.y + 25 });
    const Point moved = GetCocoaTextEditorPageOffset();
    ASSERT_NE(moved.h, offset.h);
    const HIRect after = lv::cocoa_text_view()->Frame();
    EXPECT_EQ(after.origin.x - before.origin.x, moved.h - offset.h);
    EXPECT_EQ(after.origin.y - before.origin.y, moved.v - offset.v);
    EXPECT_TRUE(IsCocoaTextEditorVisible());
}

// A text made near the page view's bottom or right edge: the page scrolls so that the
// editing box and the caret are in sight, at opening and as lines are typed; a text well
// inside the view scrolls nothing.
TEST_F(TextEditorSession, ThePageScrollsToKeepTheEditorInSight)
{
    ScalingScrollerData* data = ResolveScalingScrollerData(m_doc->wDocumentWindow.wScalingScrollerData);
    ASSERT_TRUE(data);
    const Rect area = data->pageViewBounds;
    struct Case {
        const char* what;
        SInt16 h, v; // where the text is made, in the window's content
        bool scrolls;
    };
    // Right of and below the tool palette, which floats over the window's top left.
    const SInt16 h = SInt16(area.left + 400), v = SInt16(area.top + 400);
    for (const Case& c : { Case { "well inside", h, v, false }, Case { "near the bottom edge", h, SInt16(area.bottom - 40), true },
             Case { "near the right edge", SInt16(area.right - 120), v, true } }) {
        ScrollPageViewTo(data, CGPoint { 3000 - 40, 3000 - 40 });
        const CGPoint before = data->wScrollOrigin;
        const Point offset = GetCocoaTextEditorPageOffset();
        click_new_headline({ SInt16(c.v - offset.v), SInt16(c.h - offset.h) });
        ASSERT_TRUE(IsCocoaTextEditorVisible()) << c.what;
        EXPECT_EQ(data->wScrollOrigin.x != before.x || data->wScrollOrigin.y != before.y, c.scrolls) << c.what;
        for (const char* line : { "One", "Two", "Three" }) {
            press(kVK_Return, 13);
            type(line);
            const HIRect frame = lv::cocoa_text_view()->Frame();
            EXPECT_GE(frame.origin.x, area.left) << c.what << " " << line;
            EXPECT_GE(frame.origin.y, area.top) << c.what << " " << line;
            EXPECT_LE(frame.origin.x + frame.size.width, area.right) << c.what << " " << line;
            EXPECT_LE(frame.origin.y + frame.size.height, area.bottom) << c.what << " " << line;
        }
        if (!c.scrolls) {
            EXPECT_TRUE(data->wScrollOrigin.x == before.x && data->wScrollOrigin.y == before.y) << c.what;
        }
        press(kVK_Escape, 27);
    }
}

// Opening the editor and leaving it with Escape, having changed nothing, leaves the
// document as it was: nothing to save.
TEST_F(TextEditorSession, LookingWithoutChangingLeavesNothingToSave)
{
    ObjectRecHandle text = click_new_headline({ 200, 100 });
    type("Hello");
    press(kVK_ANSI_KeypadEnter, 3);
    ASSERT_FALSE(IsCocoaTextEditorVisible());
    gFileIsDirty = 0;
    SelectAllObjects(false);
    (*text)->set_active(1);
    gTextEditorCommandPending = 1;
    run();
    ASSERT_TRUE(IsCocoaTextEditorVisible());
    press(kVK_Escape, 27);
    EXPECT_FALSE(IsCocoaTextEditorVisible());
    EXPECT_EQ(gFileIsDirty, 0);
}

// Free text is edited as the page shows it: the editor's glyphs lie where the page draws
// the object's glyphs, as large, in the object's rectangle at the page's zoom.
TEST_F(TextEditorSession, TheEditorShowsTheTextWhereAndAsLargeAsThePage)
{
    ObjectRecHandle text = click_new_headline({ 200, 100 });
    type("Hello");
    press(kVK_ANSI_KeypadEnter, 3);
    ASSERT_FALSE(IsCocoaTextEditorVisible());
    SelectAllObjects(false);
    InvalidateWindowContent(WindowOfBlock(m_doc));
    run();
    const Point offset = GetCocoaTextEditorPageOffset();
    Rect around = (*text)->totalImageRect;
    InsetRect(&around, -20, -20);
    OffsetRect(&around, offset.h, offset.v);
    // The bounds of the pixels darker than `limit` on every channel within the area.
    auto ink = [](WindowRef window, Rect area, int limit, const char* name) {
        std::vector<UInt32> pixels;
        int width = 0, height = 0;
        EXPECT_TRUE(lv::render_window_pixels(window, pixels, width, height));
        lv::test::write_png(lv::test::test_output_dir() + "/" + name + ".png",
            lv::test::ImageView { pixels.data(), width, height, width });
        Rect found { 32767, 32767, -32767, -32767 };
        for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, height); ++y)
            for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, width); ++x) {
                const UInt32 p = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
                if (int((p >> 16) & 0xFF) < limit && int((p >> 8) & 0xFF) < limit && int(p & 0xFF) < limit) {
                    found.left = std::min<SInt16>(found.left, SInt16(x));
                    found.top = std::min<SInt16>(found.top, SInt16(y));
                    found.right = std::max<SInt16>(found.right, SInt16(x + 1));
                    found.bottom = std::max<SInt16>(found.bottom, SInt16(y + 1));
                }
            }
        return found;
    };
    const Rect page = ink(WindowOfBlock(m_doc), around, 200, "page-text");
    ASSERT_LT(page.left, page.right) << "the page draws the text";

    (*text)->set_active(1);
    gTextEditorCommandPending = 1;
    run();
    ASSERT_TRUE(IsCocoaTextEditorVisible());
    const HIRect frame = lv::cocoa_text_view()->Frame();
    const Rect inView { SInt16(frame.origin.y + 2), SInt16(frame.origin.x + 2),
        SInt16(frame.origin.y + frame.size.height - 2), SInt16(frame.origin.x + frame.size.width - 2) };
    const Rect edited = ink(editor_window(), inView, 100, "editor-text");
    ASSERT_LT(edited.left, edited.right) << "the editor draws the text";
    // The page's drawing adds an outline and a shadow of a few pixels.
    constexpr int kTolerance = 8;
    EXPECT_NEAR(edited.left, page.left, kTolerance) << lv::test::str(edited) << " " << lv::test::str(page);
    EXPECT_NEAR(edited.right, page.right, kTolerance) << lv::test::str(edited) << " " << lv::test::str(page);
    EXPECT_NEAR(edited.top, page.top, kTolerance) << lv::test::str(edited) << " " << lv::test::str(page);
    EXPECT_NEAR(edited.bottom, page.bottom, kTolerance) << lv::test::str(edited) << " " << lv::test::str(page);
}

// Spacing or widening the letters from the typesetting palette while the editor is open
// keeps the edited text over its object as the page shows it: the wider text is drawn
// narrower to fit the object's box, never running past the editor's frame.
TEST_F(TextEditorSession, ThePalettesSpacingKeepsTheEditedTextWithinItsBox)
{
    click_new_headline({ 200, 100 });
    type("Hello World");
    ZQTextView* view = lv::cocoa_text_view();
    ASSERT_TRUE(view && view->fitsText());
    view->selectAll();
    const auto right_edge = [&] {
        NSLayoutManager& m = view->layoutManager();
        const NSRect used = m.usedRectForTextContainer(m.firstTextContainer());
        return view->viewPointForLayoutPoint({ used.origin.x + used.size.width, used.origin.y }).x;
    };
    const double scale = view->horizontalScale();
    const HIRect frame = view->Frame();
    ASSERT_LE(right_edge(), frame.size.width + 1);
    struct Case {
        lv::TypesettingControl control;
        float value;
    } const cases[] = { { lv::TypesettingControl::letterSpacing, 500 }, { lv::TypesettingControl::widthExpansion, 100 } };
    for (const Case& c : cases) {
        lv::typesetting_slider_moved(c.control, c.value);
        EXPECT_LT(view->horizontalScale(), scale * 0.9) << "the wider text is squeezed into the same box";
        EXPECT_LE(right_edge(), view->Frame().size.width + 1) << "the text runs past the editor's frame";
        lv::typesetting_reset_letter_spacing();
        lv::typesetting_reset_width_expansion();
        EXPECT_NEAR(view->horizontalScale(), scale, scale * 0.01) << "reset, the text is drawn as before";
    }
}

// Text held by a container panel is edited on the panel as the page draws it: the text
// view's background is the panel's rendering, not white.
TEST_F(TextEditorSession, ContainedTextIsEditedOnItsPanel)
{
    choose(kShapeTool);
    drag({ 100, 120 }, { { 340, 300 } });
    ObjectRecHandle panel = gTopObjectHandle;
    ASSERT_TRUE(panel && IsPanelKind(lv::kind_of(panel)));
    SelectAllObjects(false);
    (*panel)->set_active(1);
    gTextEditorCommandPending = 1;
    run();
    ASSERT_TRUE(IsCocoaTextEditorVisible());
    ASSERT_EQ(lv::cocoa_text_view()->curContainerPanelObject(), panel);
    SelectAllInCocoaTextEditor(false);
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(editor_window(), pixels, width, height));
    lv::test::write_png(lv::test::test_output_dir() + "/editor-on-panel.png",
        lv::test::ImageView { pixels.data(), width, height, width });
    const HIRect frame = lv::cocoa_text_view()->Frame();
    int blue = 0, lettered = 0, area = 0;
    for (int y = int(frame.origin.y) + 2; y < int(frame.origin.y + frame.size.height) - 2 && y < height; ++y)
        for (int x = int(frame.origin.x) + 2; x < int(frame.origin.x + frame.size.width) - 2 && x < width; ++x) {
            const UInt32 p = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            const int r = (p >> 16) & 0xFF, b = p & 0xFF;
            ++area;
            if (b > r + 60)
                ++blue;
            // The first line, at the left where the panel's fill is darkest, in light letters.
            if (y < frame.origin.y + 30 && x < frame.origin.x + frame.size.width / 4 && r > 110)
                ++lettered;
        }
    EXPECT_GT(blue, area / 2) << "the panel's fill shows behind the text";
    EXPECT_GT(lettered, 10) << "the text is drawn over it";
}

// A click of the body-text tool on a panel makes the panel the text's container and
// opens the editor on the panel, with no new frame, as often as the panel is clicked; a
// frame dragged afterwards is edited itself.
TEST_F(TextEditorSession, ABodyTextClickOnAPanelEditsThePanel)
{
    choose(kShapeTool);
    drag({ 100, 120 }, { { 340, 300 } });
    ObjectRecHandle panel = gTopObjectHandle;
    ASSERT_TRUE(panel && IsPanelKind(lv::kind_of(panel)));
    SelectAllObjects(false);
    const std::size_t count = live().size();
    choose(kBodyTextTool);
    drag({ 200, 220 }, {});
    ASSERT_TRUE(IsCocoaTextEditorVisible());
    EXPECT_EQ(lv::cocoa_text_view()->curContainerPanelObject(), panel);
    ObjectRecHandle text = lv::cocoa_text_view()->curContainerTextObject();
    ASSERT_TRUE(lv::text_data(text));
    EXPECT_EQ((*panel)->containerPartner, text);
    EXPECT_EQ(live().size(), count + 1) << "only the panel's text was made";
    type("Held");
    press(kVK_ANSI_KeypadEnter, 3);
    ASSERT_FALSE(IsCocoaTextEditorVisible());
    EXPECT_EQ(lv::object_text(text), u"Held");

    // The tool stays chosen: a second click on the panel edits the text it now holds.
    ASSERT_EQ(gCurrentTool, kBodyTextTool);
    drag({ 200, 220 }, {});
    ASSERT_TRUE(IsCocoaTextEditorVisible()) << "the second click opens the editor again";
    EXPECT_EQ(lv::cocoa_text_view()->curContainerTextObject(), text);
    EXPECT_EQ(editor_text(), u"Held");
    press(kVK_ANSI_KeypadEnter, 3);

    // A frame dragged away from the panel opens the editor on the new frame's text, not on
    // the panel edited before.
    drag({ 400, 120 }, { { 500, 300 } });
    ASSERT_TRUE(IsCocoaTextEditorVisible());
    ObjectRecHandle frame = lv::cocoa_text_view()->curContainerPanelObject();
    EXPECT_NE(frame, panel);
    EXPECT_TRUE(frame && IsPanelKind(lv::kind_of(frame)));
    EXPECT_NE(lv::cocoa_text_view()->curContainerTextObject(), text);
    EXPECT_EQ(lv::object_text(text), u"Held");
}

// New texts take the font the text tool offers: a headline the bold 24-point headline
// face, body text the 12-point system font, start-up having made the system font the
// font panel's. A font the user chose is kept for every new text.
TEST_F(TextEditorSession, NewTextsTakeTheToolsDefaultFont)
{
    ASSERT_TRUE(NSFontManager::sharedFontManager().selectedFont()) << "start-up chose a font for new text";
    const std::optional<NSFont> system = NSFont::systemFontOfSize(12);
    ASSERT_TRUE(system);
    EXPECT_EQ(NSFontManager::sharedFontManager().selectedFont()->fontName(), system->fontName());
    auto font_of = [](ObjectRecHandle text) {
        ZQTextStorage* s = lv::text_storage((*text)->nsTextStorage);
        EXPECT_TRUE(s && s->length() > 0);
        return s && s->length() ? s->attributesAtIndex(0).font : std::nullopt;
    };

    ObjectRecHandle headline = click_new_headline({ 260, 100 });
    press(kVK_ANSI_KeypadEnter, 3);
    const std::optional<NSFont> h = font_of(headline);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->pointSize, 24);
    EXPECT_NE(h->fontName().find("Bold"), std::string::npos) << h->fontName();

    choose(kBodyTextTool);
    drag({ 400, 100 }, { { 500, 300 } });
    ASSERT_TRUE(IsCocoaTextEditorVisible());
    ObjectRecHandle body = lv::cocoa_text_view()->curContainerTextObject();
    press(kVK_ANSI_KeypadEnter, 3);
    const std::optional<NSFont> b = font_of(body);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->pointSize, 12);
    EXPECT_EQ(b->fontName(), system->fontName());

    // A font chosen by the user stays the font of new text, headlines included.
    SelectAllObjects(false);
    NSFontManager::sharedFontManager().setSelectedFont(NSFont::named("Times-Roman", 30));
    ZQController::sharedZQController()->handleZQDocChangeFontIfAppropriate();
    ObjectRecHandle chosen = click_new_headline({ 600, 100 });
    press(kVK_ANSI_KeypadEnter, 3);
    const std::optional<NSFont> c = font_of(chosen);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->pointSize, 30);
    EXPECT_EQ(c->fontName(), NSFont::named("Times-Roman", 30)->fontName());
}

// Reopened from the menus' command, the editor shows the text again; Escape closes it
// without writing back.
TEST_F(TextEditorSession, EscapeClosesWithoutWritingBack)
{
    ObjectRecHandle text = click_new_headline({ 260, 100 });
    press(kVK_ANSI_KeypadEnter, 3);
    ASSERT_FALSE(IsCocoaTextEditorVisible());
    SelectAllObjects(false);
    (*text)->set_active(1);
    gTextEditorCommandPending = 1;
    run();
    ASSERT_TRUE(IsCocoaTextEditorVisible());
    EXPECT_EQ(editor_text(), u"Your Text");
    type("zz");
    EXPECT_EQ(editor_text(), u"zz");
    press(kVK_Escape, 27);
    EXPECT_EQ(lv::object_text(text), u"Your Text");
    EXPECT_TRUE(ObjectIsInList(text) && !(*text)->deleted());
    expect_document_and_palette_back();
}

// Any character reaches the editor, not only the one-byte codes of a key: letters beyond
// Latin-1, a CJK character and an input method's whole commit string, and a Latin-1
// letter is itself (not the Mac Roman character of the same byte). Enter writes them back.
TEST_F(TextEditorSession, AnyCharacterTypedReachesTheText)
{
    ObjectRecHandle text = click_new_headline({ 260, 100 });
    struct Case {
        std::u16string typed;
        std::u16string after;
    };
    for (const Case& c : {
             Case { u"\u20AC", u"\u20AC" },                       // euro: Mac Roman has it, Latin-1 not
             Case { u"\u011F", u"\u20AC\u011F" },                 // g with breve: neither has it
             Case { u"\u00E9", u"\u20AC\u011F\u00E9" },           // e acute, Latin-1 0xE9
             Case { u"\u6F22\u5B57", u"\u20AC\u011F\u00E9\u6F22\u5B57" }, // an input method's commit
             Case { std::u16string(40, u'\u3042'), u"\u20AC\u011F\u00E9\u6F22\u5B57" + std::u16string(40, u'\u3042') },
         }) {
        lv::input::type_text(c.typed);
        run();
        EXPECT_EQ(editor_text(), c.after);
    }
    press(kVK_ANSI_KeypadEnter, 3);
    EXPECT_EQ(lv::object_text(text), u"\u20AC\u011F\u00E9\u6F22\u5B57" + std::u16string(40, u'\u3042'));
}

}
