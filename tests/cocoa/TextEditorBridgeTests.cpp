/*
 * Exercises the text editor through its free functions, without an event loop. Each test makes
 * text objects in a fresh fixture document, opens the editor on one of them, either from the
 * selection or by handle, and then reads the editor's text, selection, scale or screen rectangle.
 * Edits go to the editor's own storage, so the object's text is compared separately, before and
 * after a close that saves or discards. The open editor, its target and the page zoom are global
 * state, so the order of calls within a test matters.
 */
#include "cocoa/CocoaCursors.h"
#include "cocoa/text/ObjectTextBridge.h"
#include "cocoa/TextEditorWindow.h"
#include "cocoa/text/ZQTextStorage.h"
#include "support/DocumentFixture.h"
#include "model/ObjectList.h"
#include "platform/core/MacErrors.h"
#include "model/PageViewState.h"

#include <gtest/gtest.h>

namespace {

class TextEditorBridgeTest : public lv::test::PathDocumentTest {
protected:
    // Makes a text object 400 wide and 100 high, since a Rect lists top, left, bottom, right. Pass
    // active as false to keep it out of the selection, for tests that open the editor by handle.
    ObjectRecHandle text_object(std::u16string_view characters, bool active = true)
    {
        ObjectRecHandle h = make(kTextObject, { 0, 0, 100, 400 }, active);
        ZQTextStorage* s = lv::text_storage((*h)->nsTextStorage);
        // The range spans whatever the storage already holds, so the object ends up with exactly
        // these characters.
        s->replaceCharactersInRange({ 0, s->length() }, characters);
        return h;
    }
};

// The selected text opens with all of it selected; its edits go back on a saving close.
TEST_F(TextEditorBridgeTest, OpensOnTheSelectedTextAndSavesEditsBack)
{
    ObjectRecHandle h = text_object(u"Hello editor");
    ASSERT_EQ(SyncCocoaTextEditorWindow(), noErr);
    EXPECT_TRUE(IsCocoaTextEditorVisible());
    ASSERT_TRUE(lv::cocoa_text_editor_text());
    EXPECT_EQ(lv::cocoa_text_editor_text()->string(), u"Hello editor");
    // An NSRange is location and length: 0 and 12 cover all twelve characters of "Hello editor".
    EXPECT_EQ(lv::cocoa_text_editor_selection(), (NSRange { 0, 12 }));
    EXPECT_TRUE(gEditorTargetObject == h);

    // The object keeps its text until the editor is closed with saving.
    DeleteInCocoaTextEditor();
    EXPECT_EQ(lv::cocoa_text_editor_text()->string(), u"");
    EXPECT_EQ(lv::object_text(h), u"Hello editor");
    // The deletion left the text empty, so the zero-length range at 0 is a plain insertion.
    lv::cocoa_text_editor_text()->replaceCharactersInRange({ 0, 0 }, u"Changed");
    CloseCocoaTextEditor(true);
    EXPECT_FALSE(IsCocoaTextEditorVisible());
    EXPECT_EQ(lv::object_text(h), u"Changed");
}

TEST_F(TextEditorBridgeTest, ShowingPutsTheCaretAtTheEndUnlessAllIsSelected)
{
    ObjectRecHandle h = text_object(u"abc", false);
    // With false as the last argument nothing is selected: for "abc" the caret is at 3 with length
    // 0.
    ASSERT_EQ(ShowCocoaTextEditorForObject(h, nullptr, false), noErr);
    EXPECT_EQ(lv::cocoa_text_editor_selection(), (NSRange { 3, 0 }));
    DeleteInCocoaTextEditor();
    EXPECT_EQ(lv::cocoa_text_editor_text()->string(), u"abc") << "an empty selection deletes nothing";
    SelectAllInCocoaTextEditor();
    EXPECT_EQ(lv::cocoa_text_editor_selection(), (NSRange { 0, 3 }));
    EXPECT_EQ(ShowCocoaTextEditorForObject(nullptr, nullptr, true), paramErr);
}

// Closing without saving removes the objects made for this editing and keeps the text.
TEST_F(TextEditorBridgeTest, ClosingWithoutSavingDeletesJustGrownObjects)
{
    ObjectRecHandle kept = text_object(u"kept", false);
    ObjectRecHandle grown = text_object(u"new");
    (*grown)->set_objectWasJustGrown(1);
    ASSERT_EQ(ShowCocoaTextEditorForObject(grown, nullptr, true), noErr);
    // Replaces all of "new", so the discarding close has a real edit to drop.
    lv::cocoa_text_editor_text()->replaceCharactersInRange({ 0, 3 }, u"typed");
    CloseCocoaTextEditor(false);
    EXPECT_FALSE(ObjectIsInList(grown));
    ASSERT_TRUE(ObjectIsInList(kept));
    EXPECT_EQ(lv::object_text(kept), u"kept");
    EXPECT_FALSE((*kept)->objectWasJustGrown());
}

TEST_F(TextEditorBridgeTest, CommandsWithNothingToEditOrUnknownAreNotHandled)
{
    EXPECT_EQ(HandleCocoaTextEditorCommand(FOUR_CHAR_CODE("COTE")), eventNotHandledErr);
    EXPECT_FALSE(IsCocoaTextEditorVisible());
    for (UInt32 code : { FOUR_CHAR_CODE("COFA"), FOUR_CHAR_CODE("MNTW"), FOUR_CHAR_CODE("CIT2"), UInt32(0) })
        EXPECT_EQ(HandleCocoaTextEditorCommand(code), eventNotHandledErr) << code;
    // The new object is active, which gives the command refused above something to edit.
    text_object(u"x");
    EXPECT_EQ(HandleCocoaTextEditorCommand(FOUR_CHAR_CODE("COTE")), noErr);
    // The count is compared with its earlier value because the preceding command may itself have
    // synced.
    const unsigned syncs = lv::cocoa_text_editor_sync_count();
    EXPECT_EQ(HandleCocoaTextEditorCommand(FOUR_CHAR_CODE("CRW2")), noErr);
    EXPECT_EQ(lv::cocoa_text_editor_sync_count(), syncs + 1);
}

TEST_F(TextEditorBridgeTest, ZoomScalesTheOpenEditorByTheMenuFactors)
{
    struct Case {
        SInt16 item;
        double scale;
    };
    ObjectRecHandle h = text_object(u"zoom");
    ASSERT_EQ(ShowCocoaTextEditorForObject(h, nullptr, true), noErr);
    // The order matters: items 0 and 19 lie just outside the menu's range and must leave the 8.0
    // set by item 18.
    for (const Case& c : { Case { 1, 0.25 }, Case { 4, 1.0 }, Case { 5, 1.5 }, Case { 18, 8.0 }, Case { 0, 8.0 },
             Case { 19, 8.0 } }) {
        ZoomCocoaTextEditor(c.item);
        EXPECT_EQ(lv::cocoa_text_editor_scale(), c.scale) << c.item;
    }
    CloseCocoaTextEditor(true);
    // Closed: item 4 at 100 percent leaves the page view as it is.
    const SInt32 percent = gZoomPercent;
    gZoomPercent = 100;
    ZoomCocoaTextEditor(4);
    EXPECT_EQ(gZoomPercent, 100);
    // The zoom is a global, so it is put back for whatever runs next.
    gZoomPercent = percent;
}

TEST_F(TextEditorBridgeTest, ScreenRectDefaultsWithoutAnEditor)
{
    EXPECT_FALSE(AdjustCursorForCocoaTextEditor({ 5, 5 })) << "a closed editor leaves the cursor to the window";
    Rect r;
    GetCocoaTextEditorScreenRect(&r);
    EXPECT_TRUE(r.top == 0 && r.left == 0 && r.bottom == 400 && r.right == 400);
    ObjectRecHandle h = text_object(u"a");
    ShowCocoaTextEditorForObject(h, nullptr, true);
    GetCocoaTextEditorScreenRect(&r);
    Rect content;
    ASSERT_EQ(GetWindowBounds(gCocoaTextEditingWindowRef, kWindowContentRgn, &content), noErr);
    // The object lies on the page; without a page view the page is at the window's
    // corner. The text view covers the object's rectangle.
    const Rect o = (*h)->rect;
    // The checks are inequalities because the view may extend beyond the object, but must not fall
    // short of it on any side.
    EXPECT_LE(r.top, content.top + o.top);
    EXPECT_LE(r.left, content.left + o.left);
    EXPECT_GE(r.right, content.left + o.right);
    EXPECT_GE(r.bottom, content.top + o.bottom);
    EXPECT_TRUE(AdjustCursorForCocoaTextEditor({ SInt16(r.top + 5), SInt16(r.left + 5) }));
    // With the editor open, even a point far outside its rectangle is reported as handled.
    EXPECT_TRUE(AdjustCursorForCocoaTextEditor({ 5000, 5000 }));
}

}
