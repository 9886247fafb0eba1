#include "cocoa/CocoaController.h"
#include "support/PortPixels.h"
#include "platform/toolbox/HIView.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGColor.h"
#include "model/WindowTable.h"
#include "cocoa/TextGlyphView.h"
#include "cocoa/ControllerDiagnostics.h"
#include "cocoa/LayoutCanvasView.h"
#include "platform/appkit/LayoutManager.h"
#include "cocoa/text/ObjectTextBridge.h"
#include "cocoa/text/PlainFunctionBridge.h"
#include "cocoa/TextEditorWindow.h"
#include "cocoa/text/ZQTextStorage.h"
#include "cocoa/ZQTextView.h"
#include "cocoa/text/ContainerShapeTable.h"
#include "model/ObjectAccess.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectList.h"
#include "panels/GlyphToolState.h"
#include "platform/files/Bundle.h"
#include "platform/cf/CFPreferences.h"
#include "platform/core/MacErrors.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/WindowHost.h"
#include "model/ActiveObject.h"
#include "model/ObjectList.h"
#include "model/PageViewState.h"
#include "support/DocumentFixture.h"
#include "support/ImagePredicate.h"
#include "tools/state/ToolState.h"

#include <gtest/gtest.h>

namespace {

// Key codes and the characters their keys give.
struct Key {
    UInt16 code;
    char ch;
};
constexpr Key kReturn { 36, 13 }, kEnter { 76, 3 }, kEscape { 53, 27 }, kBackspace { 51, 8 },
    kForwardDelete { 117, 127 }, kLeft { 123, 28 }, kRight { 124, 29 }, kUp { 126, 30 }, kDown { 125, 31 };

class TextEditorWindowTest : public lv::test::PathDocumentTest {
protected:
    ObjectRecHandle text_object(std::u16string_view characters, Rect r = { 40, 60, 140, 360 }, double size = 24)
    {
        ObjectRecHandle h = make(kTextObject, r, true);
        ZQTextStorage* s = lv::text_storage((*h)->nsTextStorage);
        TextAttributes a;
        a.font = NSFont::named("DejaVu Sans", size);
        s->setAttributedString(NSAttributedString(std::u16string(characters), a));
        return h;
    }

    // A raw key press delivered to the editor window, as the window system gives it.
    static void press(Key key, UInt32 modifiers = 0)
    {
        EventRef e = nullptr;
        ASSERT_EQ(CreateEvent(nullptr, kEventClassKeyboard, kEventRawKeyDown, GetCurrentEventTime(), 0, &e), noErr);
        UInt32 code = key.code;
        SetEventParameter(e, kEventParamKeyCode, typeUInt32, sizeof code, &code);
        SetEventParameter(e, kEventParamKeyMacCharCodes, typeChar, 1, &key.ch);
        SetEventParameter(e, kEventParamKeyModifiers, typeUInt32, sizeof modifiers, &modifiers);
        // The window the editor's text view is in: the document window, or the editor's own.
        ZQTextView* view = lv::cocoa_text_view();
        WindowRef w = view ? view->GetOwner() : gCocoaTextEditingWindowRef;
        SendEventToEventTarget(e, GetWindowEventTarget(w));
        ReleaseEvent(e);
    }
    static void type(std::string_view text)
    {
        for (char c : text)
            press({ 0, c });
    }
    static std::u16string editor_text()
    {
        ZQTextStorage* s = lv::cocoa_text_editor_text();
        return s ? s->string() : u"<closed>";
    }
};

// Typing, deleting, moving the caret and Return edit the copy; Enter writes it back.
TEST_F(TextEditorWindowTest, KeysEditTheTextAndEnterWritesItBack)
{
    ObjectRecHandle h = text_object(u"Hello");
    ASSERT_EQ(ShowCocoaTextEditorForObject(h, nullptr, false), noErr);
    ASSERT_TRUE(gCocoaTextEditingWindowRef);
    EXPECT_TRUE(IsWindowVisible(gCocoaTextEditingWindowRef));
    type(" world");
    EXPECT_EQ(editor_text(), u"Hello world");
    press(kBackspace);
    press(kLeft);
    press(kLeft);
    type("X");
    EXPECT_EQ(editor_text(), u"Hello woXrl");
    press(kForwardDelete);
    EXPECT_EQ(editor_text(), u"Hello woXl");
    press(kLeft, shiftKey);
    press(kLeft, shiftKey);
    EXPECT_EQ(lv::cocoa_text_editor_selection(), (NSRange { 7, 2 }));
    type("o");
    EXPECT_EQ(editor_text(), u"Hello wol");
    press(kRight);
    press(kReturn);
    type("Line");
    EXPECT_EQ(editor_text(), u"Hello wol\nLine");
    // Up from the second line lands on the first, down goes back.
    press(kUp);
    EXPECT_LT(lv::cocoa_text_editor_selection().location, 10u);
    press(kDown);
    EXPECT_GE(lv::cocoa_text_editor_selection().location, 10u);
    // Typed text keeps the attributes of the text before it.
    ZQTextStorage* s = lv::cocoa_text_editor_text();
    ASSERT_TRUE(s->attributesAtIndex(11).font);
    EXPECT_EQ(s->attributesAtIndex(11).font->pointSize, 24);
    EXPECT_EQ(lv::object_text(h), u"Hello") << "the object keeps its text while editing";

    press(kEnter);
    EXPECT_FALSE(IsCocoaTextEditorVisible());
    EXPECT_FALSE(IsWindowVisible(gCocoaTextEditingWindowRef));
    EXPECT_EQ(lv::object_text(h), u"Hello wol\nLine");
}

TEST_F(TextEditorWindowTest, EscapeClosesWithoutWritingBack)
{
    ObjectRecHandle h = text_object(u"Keep me");
    ASSERT_EQ(ShowCocoaTextEditorForObject(h, nullptr, true), noErr);
    type("gone");
    EXPECT_EQ(editor_text(), u"gone");
    press(kEscape);
    EXPECT_FALSE(IsCocoaTextEditorVisible());
    EXPECT_EQ(lv::object_text(h), u"Keep me");
}

// The editor opens in place: its views become children of the document window's
// content, the text view over the object as the page shows it at 100 % and 200 %; the
// document window stays shown with its title, and closing takes the views back out.
TEST_F(TextEditorWindowTest, TheEditorLiesInTheDocumentWindowOverTheObject)
{
    WindowRef doc = nullptr;
    Rect bounds { 100, 120, 500, 720 };
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardDocumentAttributes, &bounds, &doc), noErr);
    SetWindowTitleWithCFString(doc, CFSTR("Poster"));
    ShowWindow(doc);
    m_block->wWindow.ref = lv::window_reference(doc);
    HIViewRef content = nullptr;
    HIViewFindByID(HIViewGetRoot(doc), kHIViewWindowContentID, &content);
    ASSERT_TRUE(content);
    for (SInt32 zoom : { 100, 200 }) {
        SCOPED_TRACE(zoom);
        set_zoom(zoom);
        const Point offset = GetCocoaTextEditorPageOffset();
        // Free text: the text view covers the object's rectangle at the page's zoom.
        ObjectRecHandle h = text_object(u"Zoomed", { 40, 60, 140, 360 });
        ASSERT_EQ(ShowCocoaTextEditorForObject(h, nullptr, true), noErr);
        ZQTextView* view = lv::cocoa_text_view();
        ASSERT_TRUE(view);
        EXPECT_TRUE(HIViewGetSuperview(view->GetViewRef()) == content) << "a child of the document window";
        EXPECT_TRUE(HIViewGetFirstSubview(content) == view->GetViewRef()) << "in front of the page";
        EXPECT_TRUE(lv::cocoa_text_editor_host_window() == doc);
        EXPECT_TRUE(IsWindowVisible(doc));
        EXPECT_FALSE(IsWindowVisible(gCocoaTextEditingWindowRef)) << "no window of its own";
        ControlRef focus = nullptr;
        EXPECT_EQ(GetKeyboardFocus(doc, &focus), noErr);
        EXPECT_TRUE(focus == view->GetViewRef()) << "the keyboard goes to the text";
        HIRect frame = view->Frame();
        const Rect r = (*h)->rect;
        EXPECT_LE(frame.origin.x, r.left + offset.h);
        EXPECT_LE(frame.origin.y, r.top + offset.v);
        EXPECT_GE(frame.origin.x + frame.size.width, r.right + offset.h);
        EXPECT_GE(frame.origin.y + frame.size.height, r.bottom + offset.v);
        EXPECT_EQ(view->scale(), zoom / 100.0);
        CloseCocoaTextEditor(true);
        EXPECT_FALSE(HIViewGetSuperview(view->GetViewRef()) == content) << "closing takes the views back";
        EXPECT_EQ(GetKeyboardFocus(doc, &focus), noErr);
        EXPECT_FALSE(focus == view->GetViewRef());
        CFStringRef title = nullptr;
        CopyWindowTitleAsCFString(doc, &title);
        ASSERT_TRUE(title);
        EXPECT_EQ(CFStringCompare(title, CFSTR("Poster"), 0), kCFCompareEqualTo);
        CFRelease(title);

        // A container panel's text: the text view takes the panel's frame exactly.
        (*h)->set_active(0);
        ObjectRecHandle panel = make(kPanelObject, { 50, 70, 250, 330 }, true);
        ASSERT_EQ(SyncCocoaTextEditorWindow(), noErr);
        EXPECT_TRUE(lv::cocoa_text_view()->curContainerPanelObject() == panel);
        ASSERT_TRUE(IsCocoaTextEditorVisible());
        frame = view->Frame();
        const Rect p = (*panel)->rect;
        EXPECT_EQ(frame.origin.x, p.left + offset.h);
        EXPECT_EQ(frame.origin.y, p.top + offset.v);
        EXPECT_EQ(frame.size.width, p.right - p.left);
        EXPECT_EQ(frame.size.height, p.bottom - p.top);
        CloseCocoaTextEditor(false);
        if (ObjectRecHandle made = (*panel)->containerPartner; made && ObjectIsInList(made))
            DeleteObject(made);
        DeleteObject(panel);
        DeleteObject(h);
    }
    m_block->wWindow.ref = 0;
    DisposeWindow(doc);
}

// Closing with the text kept but emptied takes the text object away; a container text
// goes without its panel, which stays.
TEST_F(TextEditorWindowTest, AnEmptiedTextIsTakenAway)
{
    ObjectRecHandle free = text_object(u"Gone");
    ASSERT_EQ(ShowCocoaTextEditorForObject(free, nullptr, true), noErr);
    press(kBackspace);
    EXPECT_EQ(editor_text(), u"");
    CloseCocoaTextEditor(true);
    EXPECT_FALSE(IsCocoaTextEditorVisible());
    EXPECT_FALSE(ObjectIsInList(free));

    ObjectRecHandle panel = make(kPanelObject, { 50, 50, 250, 250 }, true);
    ASSERT_EQ(SyncCocoaTextEditorWindow(), noErr);
    ObjectRecHandle held = (*panel)->containerPartner;
    ASSERT_TRUE(held && ObjectIsInList(held));
    CloseCocoaTextEditor(true);
    ASSERT_EQ(SyncCocoaTextEditorWindow(), noErr);
    SelectAllInCocoaTextEditor();
    press(kBackspace);
    CloseCocoaTextEditor(true);
    EXPECT_FALSE(ObjectIsInList(held));
    EXPECT_TRUE(ObjectIsInList(panel)) << "the panel stays";
    EXPECT_FALSE((*panel)->containerPartner);
}

// A document window closed under the open editor ends editing first, with the text kept:
// the editor's views are not disposed of with the window.
TEST_F(TextEditorWindowTest, ClosingTheDocumentWindowEndsEditing)
{
    WindowRef doc = nullptr;
    Rect bounds { 100, 120, 500, 720 };
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardDocumentAttributes, &bounds, &doc), noErr);
    ShowWindow(doc);
    m_block->wWindow.ref = lv::window_reference(doc);
    ObjectRecHandle h = text_object(u"Keep");
    ASSERT_EQ(ShowCocoaTextEditorForObject(h, nullptr, false), noErr);
    type("s");
    m_block->wWindow.ref = 0;
    DisposeWindow(doc);
    EXPECT_FALSE(IsCocoaTextEditorVisible());
    EXPECT_EQ(lv::object_text(h), u"Keeps");
    ASSERT_TRUE(lv::cocoa_text_view());
    // The views still work: the editor opens again on its own window.
    ASSERT_EQ(ShowCocoaTextEditorForObject(h, nullptr, false), noErr);
    type("!");
    CloseCocoaTextEditor(true);
    EXPECT_EQ(lv::object_text(h), u"Keeps!");
}

// The shell centres the page on the editor's content when the window is resized: the
// offset is the centre of the editor's content from the document's origin.
TEST_F(TextEditorWindowTest, TheOffsetToTheEditorsCentreFollowsItsContent)
{
    SInt32 x = -1, y = -1;
    GetDocOriginToContentCenterOffset(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0) << "closed";
    WindowRef doc = nullptr;
    Rect bounds { 100, 120, 501, 721 };
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardDocumentAttributes, &bounds, &doc), noErr);
    ShowWindow(doc);
    m_block->wWindow.ref = lv::window_reference(doc);
    ObjectRecHandle h = text_object(u"Centre", { 40, 60, 140, 360 });
    ASSERT_EQ(ShowCocoaTextEditorForObject(h, nullptr, true), noErr);
    Rect content {};
    ASSERT_EQ(GetWindowBounds(doc, kWindowContentRgn, &content), noErr);
    GetDocOriginToContentCenterOffset(&x, &y);
    // Half the content, truncated: the page's origin is the content's top left here.
    EXPECT_EQ(x, (content.right - content.left) / 2);
    EXPECT_EQ(y, (content.bottom - content.top) / 2);
    CloseCocoaTextEditor(true);
    m_block->wWindow.ref = 0;
    DisposeWindow(doc);
}

// Opening on a selected empty container panel makes its text: a text object of the
// panel's bounds with the default text, linked both ways, all of it selected.
TEST_F(TextEditorWindowTest, AnEmptyContainerPanelGetsATextToEdit)
{
    ObjectRecHandle panel = make(kPanelObject, { 50, 50, 250, 250 }, true);
    (*panel)->set_objectWasJustGrown(1);
    ASSERT_EQ(SyncCocoaTextEditorWindow(), noErr);
    ASSERT_TRUE(IsCocoaTextEditorVisible());
    ObjectRecHandle text = (*panel)->containerPartner;
    ASSERT_TRUE(text && IsTextKind(lv::kind_of(text)));
    EXPECT_TRUE((*text)->containerPartner == panel);
    EXPECT_TRUE((*text)->canBeRenderedWithPureType());
    EXPECT_FALSE(lv::object_text(text).empty());
    EXPECT_EQ(editor_text(), lv::object_text(text));
    EXPECT_EQ(lv::cocoa_text_editor_selection(), (NSRange { 0, UInt32(editor_text().size()) }));
    // The panel's shape holds the text: lines are laid into the editor's container block.
    ZQTextView* view = lv::cocoa_text_view();
    EXPECT_GT(view->numberOfLines(), 0u);

    // Closing without saving takes the text made for this editing away again.
    CloseCocoaTextEditor(false);
    EXPECT_FALSE(ObjectIsInList(text));
}

// Editing one of several selected objects makes it the selection (with the panel its
// text flows in): the rest of the page, the other objects with it, is dimmed around it.
TEST_F(TextEditorWindowTest, TheEditedObjectAloneIsSelectedWhileEdited)
{
    ObjectRecHandle other = make(kPanelObject, { 200, 60, 260, 200 }, true);
    ObjectRecHandle otherText = text_object(u"other", { 300, 60, 360, 300 });
    ObjectRecHandle panel = make(kPanelObject, { 400, 60, 560, 360 }, true);
    ObjectRecHandle contained = text_object(u"in the panel", { 400, 60, 560, 360 });
    (*panel)->containerPartner = contained;
    (*contained)->containerPartner = panel;
    struct Case {
        const char* what;
        ObjectRecHandle text, panel;
    };
    for (const Case& c : { Case { "free text", text_object(u"edited"), nullptr }, Case { "contained text", contained, panel } }) {
        for (ObjectRecHandle h : { other, otherText, c.text })
            (*h)->set_active(1);
        SetActiveObject(otherText);
        ASSERT_EQ(ShowCocoaTextEditorForObject(c.text, c.panel, true), noErr) << c.what;
        EXPECT_EQ(CountSelectedObjects(), c.panel ? 2 : 1) << c.what;
        EXPECT_TRUE((*c.text)->active()) << c.what;
        EXPECT_TRUE(!c.panel || (*c.panel)->active()) << c.what;
        EXPECT_FALSE((*other)->active() || (*otherText)->active()) << c.what;
        EXPECT_EQ(gCurObjectHandle, c.text) << c.what << ": the current object is the edited text";
        CloseCocoaTextEditor(true);
        EXPECT_TRUE((*c.text)->active()) << c.what << ": the text stays selected after editing";
    }
}

// The text tool is lent for the editing: closing gives the tool before it back, unless
// the user chose another tool meanwhile.
TEST_F(TextEditorWindowTest, OpeningChoosesTheTextToolUnlessATextToolIsCurrent)
{
    struct Case {
        SInt32 before, whileOpen, chosenMeanwhile, afterClosing;
    };
    for (const Case& c : { Case { kMoverTool, kBodyTextTool, 0, kMoverTool },
             Case { kRotateTool, kBodyTextTool, 0, kRotateTool },
             Case { kMoverTool, kBodyTextTool, kHeadlineTextTool, kHeadlineTextTool },
             Case { kHeadlineTextTool, kHeadlineTextTool, 0, kHeadlineTextTool },
             Case { kBodyTextTool, kBodyTextTool, 0, kBodyTextTool } }) {
        gCurrentTool = gEffectiveTool = gSelectedPaletteTool = c.before;
        ASSERT_EQ(ShowCocoaTextEditorForObject(text_object(u"t"), nullptr, true), noErr);
        EXPECT_EQ(gCurrentTool, c.whileOpen) << c.before;
        EXPECT_EQ(gSelectedPaletteTool, c.whileOpen) << c.before;
        // Moving on to another text keeps the tool lent.
        ASSERT_EQ(ShowCocoaTextEditorForObject(text_object(u"u"), nullptr, true), noErr);
        if (c.chosenMeanwhile)
            gCurrentTool = gEffectiveTool = gSelectedPaletteTool = c.chosenMeanwhile;
        CloseCocoaTextEditor(true);
        EXPECT_EQ(gCurrentTool, c.afterClosing) << c.before;
        EXPECT_EQ(gEffectiveTool, c.afterClosing) << c.before;
        EXPECT_EQ(gSelectedPaletteTool, c.afterClosing) << c.before;
    }
    gCurrentTool = gEffectiveTool = gSelectedPaletteTool = kMoverTool;
}

// A size chosen while editing goes to the selected characters only; with nothing
// selected it becomes the size of what is typed next.
TEST_F(TextEditorWindowTest, FontSizeChangesApplyToTheSelection)
{
    ObjectRecHandle h = text_object(u"abcdef");
    ASSERT_EQ(ShowCocoaTextEditorForObject(h, nullptr, false), noErr);
    ZQTextView* view = lv::cocoa_text_view();
    view->setSelectedRange({ 2, 2 });
    gEditorAttributeChange = { 2, 40 };
    view->changeFont();
    ZQTextStorage* s = lv::cocoa_text_editor_text();
    EXPECT_EQ(s->attributesAtIndex(1).font->pointSize, 24);
    EXPECT_EQ(s->attributesAtIndex(2).font->pointSize, 40);
    EXPECT_EQ(s->attributesAtIndex(3).font->pointSize, 40);
    EXPECT_EQ(s->attributesAtIndex(4).font->pointSize, 24);
    view->setSelectedRange({ 6, 0 });
    gEditorAttributeChange = { 2, 10 };
    view->changeFont();
    type("g");
    EXPECT_EQ(s->attributesAtIndex(6).font->pointSize, 10);
    gEditorAttributeChange = {};
    press(kEnter);
    EXPECT_EQ(lv::text_storage((*h)->nsTextStorage)->attributesAtIndex(2).font->pointSize, 40);
}

// Clicks find the character nearest to them, line by line, where the text is shown.
TEST_F(TextEditorWindowTest, PointsMapToCharactersAsShown)
{
    set_zoom(200);
    ObjectRecHandle h = text_object(u"one\ntwo", { 40, 60, 240, 660 });
    ASSERT_EQ(ShowCocoaTextEditorForObject(h, nullptr, false), noErr);
    ZQTextView* view = lv::cocoa_text_view();
    const NSRect second = view->caretRectForCharacterIndex(4);
    EXPECT_GT(second.origin.y, 0);
    auto at = [&](float x, float y) { return view->characterIndexForPoint(view->viewPointForLayoutPoint({ x, y })); };
    EXPECT_EQ(at(0, 1), 0u);
    EXPECT_EQ(at(2000, 1), 3u) << "past the end of a line: before its break";
    EXPECT_EQ(at(0, second.origin.y + 2), 4u);
    EXPECT_EQ(at(2000, second.origin.y + 2), 7u);
    EXPECT_EQ(view->numberOfLines(), 2u);
    EXPECT_EQ((*h)->numLines, 2);

    // A text ending in a break: below its last line is the empty line the break opens.
    view->setSelectedRange({ 7, 0 });
    view->insertText(u"\n");
    const NSRect last = view->caretRectForCharacterIndex(6);
    EXPECT_EQ(at(0, last.origin.y + 2), 4u) << "on the last line itself, nothing changes";
    EXPECT_EQ(at(0, last.origin.y + last.size.height * 3), 8u) << "below it: the very end";
    EXPECT_EQ(at(2000, second.origin.y + 2), 7u) << "past the end of a line: still before its break";
}

// A double click selects the word about the click, a triple click its paragraph; a
// single click only places the caret.
TEST_F(TextEditorWindowTest, ClicksSelectACaretAWordOrAParagraph)
{
    ObjectRecHandle h = text_object(u"alpha beta, gamma\nsecond line", { 40, 60, 240, 660 });
    ASSERT_EQ(ShowCocoaTextEditorForObject(h, nullptr, false), noErr);
    ZQTextView* view = lv::cocoa_text_view();
    struct Case {
        const char* what;
        UInt32 index, clicks;
        NSRange expected;
    };
    const Case cases[] = {
        { "one click: the caret", 8, 1, { 8, 0 } },
        { "a word's letter", 8, 2, { 6, 4 } },
        { "its first letter", 6, 2, { 6, 4 } },
        { "its last letter", 9, 2, { 6, 4 } },
        { "a comma is a word of its own", 10, 2, { 10, 1 } },
        { "past the end of a line: its last word", 17, 2, { 12, 5 } },
        { "past the very end", 29, 2, { 25, 4 } },
        { "three clicks: the paragraph with its break", 3, 3, { 0, 18 } },
        { "the last paragraph", 20, 3, { 18, 11 } },
    };
    for (const Case& c : cases) {
        const NSRange r = view->rangeForClick(c.index, c.clicks);
        EXPECT_EQ(r.location, c.expected.location) << c.what;
        EXPECT_EQ(r.length, c.expected.length) << c.what;
    }
    // A point on the left or the right half of the "b" of "beta" lies on the "b".
    const NSRect b = view->caretRectForCharacterIndex(6), e = view->caretRectForCharacterIndex(7);
    const float y = b.origin.y + b.size.height / 2;
    for (float x : { b.origin.x + 1, e.origin.x - 1 })
        EXPECT_EQ(view->characterUnderPoint(view->viewPointForLayoutPoint({ x, y })), 6u) << x;
}

// The editor window shows the text in its own colours, the selection, and nothing
// outside the text view.
TEST_F(TextEditorWindowTest, TheWindowShowsTheTextAndTheSelection)
{
    ASSERT_TRUE(lv::host_available());
    ObjectRecHandle h = text_object(u"Edit me", { 20, 20, 120, 320 }, 36);
    ZQTextStorage* s = lv::text_storage((*h)->nsTextStorage);
    s->modifyAttributes({ 5, 2 }, [](TextAttributes& a) { a.foregroundColor = NSColor { 0.9, 0.1, 0.1, 1 }; });
    ASSERT_EQ(ShowCocoaTextEditorForObject(h, nullptr, false), noErr);
    lv::cocoa_text_view()->setSelectedRange({ 0, 4 });
    const HIRect frame = lv::cocoa_text_view()->Frame();
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(gCocoaTextEditingWindowRef, pixels, width, height));
    lv::test::ImageView image { pixels.data(), width, height, width };
    lv::test::write_png(lv::test::test_output_dir() + "/text_editor_window.png", image);
    int dark = 0, red = 0, highlight = 0, darkOutside = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const UInt32 p = pixels[std::size_t(y * width + x)];
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            const bool inView = x >= frame.origin.x && x < frame.origin.x + frame.size.width && y >= frame.origin.y
                && y < frame.origin.y + frame.size.height;
            if (r < 80 && g < 80 && b < 80)
                (inView ? dark : darkOutside)++;
            if (inView && r > 180 && g < 80 && b < 80)
                ++red;
            if (inView && b == 0xFF && r > 0xA0 && r < 0xC0)
                ++highlight;
        }
    EXPECT_GT(dark, 100) << "glyphs are drawn";
    EXPECT_GT(red, 100) << "a run keeps its colour";
    EXPECT_GT(highlight, 100) << "the selection is shown";
    EXPECT_EQ(darkOutside, 0);
    CloseCocoaTextEditor(true);
}

// Screen-update suspensions are counted: an enable without a disable resumes nothing.
TEST_F(TextEditorWindowTest, ScreenUpdateSuspensionsAreCounted)
{
    const int base = lv::screen_update_disable_count();
    EnableAllScreenUpdates();
    EXPECT_EQ(gCocoaScreenUpdateNesting, 0);
    EXPECT_EQ(lv::screen_update_disable_count(), base);
    DisableAllScreenUpdates();
    DisableAllScreenUpdates();
    EXPECT_EQ(lv::screen_update_disable_count(), base + 2);
    EnableAllScreenUpdates();
    EnableAllScreenUpdates();
    EnableAllScreenUpdates();
    EXPECT_EQ(gCocoaScreenUpdateNesting, 0);
    EXPECT_EQ(lv::screen_update_disable_count(), base);
}

// Starting the layer leaves the user's appearance and language settings alone.
TEST_F(TextEditorWindowTest, StartingTheLayerWritesNoAppearanceDefaults)
{
    lv::reset_cocoa_layer();
    StartCocoaLayer();
    for (CFStringRef key : { CFSTR("AppleLanguages"), CFSTR("AppleScrollBarVariant"), CFSTR("AppleFontSmoothing"),
             CFSTR("AppleHighlightColor") }) {
        CFPropertyListRef value = CFPreferencesCopyAppValue(key, kCFPreferencesCurrentApplication);
        EXPECT_FALSE(value);
        if (value)
            CFRelease(value);
    }
}

}

namespace {

// Saving writes the text back and leaves the editor open; a later hide keeps it.
TEST_F(TextEditorWindowTest, SavingWithoutClosingAndHiding)
{
    ObjectRecHandle h = text_object(u"one");
    ASSERT_EQ(ShowCocoaTextEditorForObject(h, nullptr, false), noErr);
    type(" two");
    EXPECT_EQ(SaveEditorTextToObject(), 0);
    EXPECT_TRUE(IsCocoaTextEditorVisible());
    EXPECT_EQ(lv::object_text(h), u"one two");
    EXPECT_EQ(HideTextEditingWindow(), 0);
    EXPECT_FALSE(IsCocoaTextEditorVisible());
    EXPECT_TRUE(ObjectIsInList(h));
}

// The caret blink ends a suspension nobody ended, once per blink, and leaves a balanced
// count alone.
TEST_F(TextEditorWindowTest, TheCaretBlinkEndsALeftoverSuspension)
{
    const int base = lv::screen_update_disable_count();
    FlushPendingWindowUpdates();
    EXPECT_EQ(gCocoaScreenUpdateNesting, 0);
    DisableAllScreenUpdates();
    DisableAllScreenUpdates();
    FlushPendingWindowUpdates();
    EXPECT_EQ(gCocoaScreenUpdateNesting, 1);
    FlushPendingWindowUpdates();
    EXPECT_EQ(gCocoaScreenUpdateNesting, 0);
    EXPECT_EQ(lv::screen_update_disable_count(), base);
}

// Choosing a container shape while a panel's text is edited keeps the editor on it.
TEST_F(TextEditorWindowTest, ChoosingAContainerShapeKeepsEditingThePanel)
{
    ObjectRecHandle panel = make(kPanelObject, { 50, 50, 250, 250 }, true);
    ASSERT_EQ(SyncCocoaTextEditorWindow(), noErr);
    struct Case {
        SInt16 index;
        SInt32 variant;
    };
    for (const Case& c : { Case { 2, 3 }, Case { 5, 6 }, Case { 0, 7 }, Case { 9, 7 } }) {
        OpenCocoaEditorForPanelObject(c.index);
        EXPECT_EQ(gCurContainerShape, c.index);
        EXPECT_EQ(gCurrentShapeVariant, c.variant) << c.index;
        EXPECT_TRUE(IsCocoaTextEditorVisible());
        EXPECT_TRUE(lv::cocoa_text_view()->curContainerPanelObject() == panel);
    }
    CloseCocoaTextEditor(true);
    gCurContainerShape = 1;
    gCurrentShapeVariant = kRectangleVariant;
}

TEST_F(TextEditorWindowTest, GlyphPresetFontFollowsThePresetIndex)
{
    lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
    lv::reset_cocoa_layer();
    StartCocoaLayer();
    gGlyphToolPresetIndex = 4;
    UInt16 glyph = 0;
    std::optional<NSFont> font = GetGlyphPresetFont(&glyph);
    ASSERT_TRUE(font);
    EXPECT_EQ(glyph, 40);
    EXPECT_EQ(font->familyName(), "DejaVu Serif");
    SelectGlyphToolPresetByIndex(5);
    ASSERT_TRUE(ZQController::sharedZQController()->selectedGlyphToolPresetDictionary());
    EXPECT_EQ(ZQController::sharedZQController()->selectedGlyphToolPresetDictionary()->glyph, 41);
    gGlyphToolPresetIndex = 0;
    lv::set_bundle_directory("");
}

// The canvas's pages: the editor's text lies on page 1; the page geometry follows the
// paper and its margins; layout that ends in a container removes the pages behind it,
// and text left over for the last container overflows.
TEST_F(TextEditorWindowTest, CanvasPagesFollowThePaperAndTheTextsLayout)
{
    ObjectRecHandle h = text_object(u"Pages");
    ASSERT_EQ(ShowCocoaTextEditorForObject(h, nullptr, false), noErr);
    LayoutCanvasView* canvas = lv::cocoa_text_editor_canvas();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->numberOfPages(), 1u);
    NSRange range { 0, 0 };
    EXPECT_TRUE(canvas->knowsPageRange(&range));
    EXPECT_EQ(range.length, 1u);
    canvas->setPrintInfo({ 600, 800, 50, 70, 40, 60 });
    const float padding = LayoutCanvasView::defaultLineFragmentPadding();
    EXPECT_EQ(canvas->documentSizeInPage().width, 600 - 50 - 70 + 2 * padding);
    EXPECT_EQ(canvas->documentSizeInPage().height, 800 - 40 - 60);
    const HIRect p0 = canvas->pageRectForPageNumber(0), p2 = canvas->pageRectForPageNumber(2);
    EXPECT_EQ(p2.origin.y - p0.origin.y, 2 * (800 + LayoutCanvasView::pageSeparatorHeight()));
    EXPECT_EQ(p2.size.width, 600);
    EXPECT_FALSE(lv::cocoa_text_editor_overflows()) << "a short text fits its box";

    // Three pages' containers; layout ended in the first: the two behind it go.
    NSLayoutManager& manager = lv::cocoa_text_view()->layoutManager();
    NSTextContainer a({ 100, 100 }), b({ 100, 100 }), c({ 100, 100 });
    int removed = 0;
    EXPECT_FALSE(CompleteEditorLayout(manager, { &a, &b, &c }, &a, true, [&] { ++removed; }));
    EXPECT_EQ(removed, 2);
    removed = 0;
    EXPECT_FALSE(CompleteEditorLayout(manager, { &a, &b, &c }, &c, true, [&] { ++removed; }));
    EXPECT_EQ(removed, 0) << "ended in the last page: nothing to trim";
    EXPECT_FALSE(CompleteEditorLayout(manager, { &a, &b }, &a, false, [&] { ++removed; }))
        << "not the last container: no verdict yet";
    EXPECT_EQ(removed, 0);
    CloseCocoaTextEditor(true);
}

// A container panel too small for its text: the editor's text overflows it.
TEST_F(TextEditorWindowTest, TextLeftOverForThePanelOverflows)
{
    ObjectRecHandle panel = make(kPanelObject, { 50, 50, 80, 90 }, true);
    (*panel)->set_objectWasJustGrown(1);
    ASSERT_EQ(SyncCocoaTextEditorWindow(), noErr);
    ASSERT_TRUE(IsCocoaTextEditorVisible());
    ZQTextView* view = lv::cocoa_text_view();
    view->selectAll();
    view->insertText(u"A text far too long for a panel this small to hold in its shape at all");
    EXPECT_TRUE(lv::cocoa_text_editor_overflows());
    view->selectAll();
    view->insertText(u"A");
    EXPECT_FALSE(lv::cocoa_text_editor_overflows());
    CloseCocoaTextEditor(false);
}

// The diagnostics: the log of the editor's text system names its parts and its text, and
// the test counter runs 1, 2, 3 and round again.
TEST_F(TextEditorWindowTest, DiagnosticsLogTheEditorsTextSystem)
{
    ObjectRecHandle h = text_object(u"Logged words");
    ASSERT_EQ(ShowCocoaTextEditorForObject(h, nullptr, false), noErr);
    ASSERT_EQ(DiagnosticTextView(), lv::cocoa_text_view());
    const std::string log = DescribeTextViewForLog(*lv::cocoa_text_view());
    for (const char* part : { "text view:", "layout manager:", "container:", "line fragments:", "line fragments in full:",
             "line 0:", "text storage: 12 characters: Logged words" })
        EXPECT_NE(log.find(part), std::string::npos) << part << " in\n" << log;
    CloseCocoaTextEditor(true);

    EXPECT_EQ(TextObjectTestCounter(), 1);
    std::vector<SInt32> seen;
    for (int i = 0; i < 4; ++i)
        seen.push_back(ChangeTextObjectTest());
    EXPECT_EQ(seen, (std::vector<SInt32> { 2, 3, 1, 2 }));

    // The overlap test sets the first selected text's overlap mode from the item's tag.
    doTest(2);
    ASSERT_TRUE(lv::text_data(h));
    EXPECT_EQ(int(lv::text_data(h)->frontToBack), 1);
    doTest(0);
    EXPECT_EQ(int(lv::text_data(h)->frontToBack), 0);
    EXPECT_NE(int(lv::text_data(h)->textFlags) & 0x8000, 0) << "mode 0 fuses the letters";
}

// Help > Glyph Outlines echoes its "Single Glyphs" outline, three times as large, in the
// front document window through the program's own path drawing.
TEST_F(TextEditorWindowTest, TheGlyphOutlineSampleEchoesItsOutlineInTheDocumentWindow)
{
    WindowRef front = nullptr;
    Rect bounds { 100, 120, 700, 1020 };
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardDocumentAttributes, &bounds, &front), noErr);
    const auto previous = gFrontDocumentWindow;
    gFrontDocumentWindow.ref = lv::window_reference(front);
    {
        // White, so that what the echo frames is ink on it.
        CGrafPtr savedPort = nullptr;
        GDHandle savedDevice = nullptr;
        GetGWorld(&savedPort, &savedDevice);
        SetGWorld(GetWindowPort(front), nullptr);
        Rect all {};
        GetPortBounds(GetWindowPort(front), &all);
        EraseRect(&all);
        SetGWorld(savedPort, savedDevice);
    }
    auto ink = [&] {
        const lv::test::ImageView pixels = lv::test::window_pixels(front);
        int n = 0;
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x)
                n += lv::test::inked(pixels.at(x, y)) ? 1 : 0;
        return n;
    };
    const int before = ink();
    ShowTextGlyphWindow();
    ASSERT_TRUE(TextGlyphWindow());
    HIViewRef content = nullptr;
    ASSERT_EQ(HIViewFindByID(HIViewGetRoot(TextGlyphWindow()), kHIViewWindowContentID, &content), noErr);
    TextGlyphView* view = nullptr;
    for (HIViewRef v = HIViewGetFirstSubview(content); v && !view; v = HIViewGetNextView(v))
        if (void* instance = HIObjectDynamicCast(v, CFSTR("com.brellansoftware.lettrovane.TextGlyphView")))
            view = static_cast<TextGlyphView*>(static_cast<TView*>(instance));
    ASSERT_TRUE(view);
    std::vector<UInt32> pixels(620 * 340);
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    CGContextRef c = CGBitmapContextCreate(pixels.data(), 620, 340, 8, 620 * 4, space, kCGImageAlphaPremultipliedFirst);
    CGColorSpaceRelease(space);
    ASSERT_TRUE(c);
    view->drawSample(c, CGRectMake(0, 0, 620, 340));
    CGContextRelease(c);
    EXPECT_GT(ink(), before + 500) << "the outline is framed in the document window";
    (void)lv::test::window_pixels(front, "glyph-outline-echo.png");
    // The sample window's close box.
    EventRef close = nullptr;
    ASSERT_EQ(CreateEvent(nullptr, kEventClassWindow, kEventWindowClose, GetCurrentEventTime(), 0, &close), noErr);
    WindowRef sample = TextGlyphWindow();
    SetEventParameter(close, kEventParamDirectObject, typeWindowRef, sizeof sample, &sample);
    SendEventToEventTarget(close, GetWindowEventTarget(sample));
    ReleaseEvent(close);
    EXPECT_FALSE(TextGlyphWindow());
    gFrontDocumentWindow = previous;
    DisposeWindow(front);
}

}

