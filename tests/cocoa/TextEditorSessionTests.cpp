// The text editor in a running program, driven through the event loop as a user drives it:
// a headline made with a click of the text tool opens the editor, typed keys reach the
// editor's view and not the shell, Enter (or Command-Return) writes the text back, Escape
// does not, and the tool palette is in front of the document window once the editor has
// closed.
#include "../shell/PageClickFixture.h"

#include "cocoa/CocoaController.h"
#include "cocoa/ObjectTextBridge.h"
#include "cocoa/TextEditorWindow.h"
#include "cocoa/ZQTextStorage.h"
#include "model/ObjectList.h"
#include "palettes/PaletteServices.h"
#include "platform/toolbox/Events.h"
#include "render/RenderServices.h"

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

}
