// Where the browsers open: the first time below the current document window's title and
// menu bars, which stay in reach; then where the user left them.
#include "cocoa/text/PlainFunctionBridge.h"
#include "model/WindowTable.h"
#include "panels/GlyphBrowser.h"
#include "panels/StyleBrowser.h"
#include "platform/toolbox/MacWindows.h"
#include "support/DocumentFixture.h"

#include <gtest/gtest.h>

namespace {

struct BrowserPlacementTest : lv::test::DocumentTest {
    void SetUp() override
    {
        DocumentTest::SetUp();
        // A document window where the program opens its first one: its title bar and menu
        // bar above its content, at the top of the screen.
        Rect content { 99, 0, 700, 1000 };
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardDocumentAttributes, &content, &document), noErr);
        ShowWindow(document);
        saved = gCurDocControlBlock->wWindow;
        gCurDocControlBlock->wWindow = { lv::window_reference(document) };
    }
    void TearDown() override
    {
        gCurDocControlBlock->wWindow = saved;
        DisposeWindow(document);
        DocumentTest::TearDown();
    }
    WindowRef document = nullptr;
    decltype(WindowControlBlock::wWindow) saved {};
};

TEST_F(BrowserPlacementTest, ABrowserFirstOpensBelowTheDocumentsMenuBarThenWhereItWasLeft)
{
    Rect top {};
    ASSERT_EQ(GetWindowBounds(document, kWindowContentRgn, &top), noErr);
    struct Case {
        const char* name;
        WindowRef (*window)();
        void (*toggle)();
    } const cases[] = {
        { "style browser", [] { return ZQStyleBrowser::sharedStyleBrowser()->window(); },
            [] { Rect none {}; ToggleCocoaStyleBrowser(&none, false); } },
        { "glyph browser", [] { return ZQGlyphBrowser::sharedGlyphBrowser()->window(); },
            [] { Rect none {}; ToggleCocoaGlyphBrowser(&none, false); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowRef w = c.window();
        ASSERT_TRUE(w);
        ASSERT_FALSE(IsWindowVisible(w));
        c.toggle();
        ASSERT_TRUE(IsWindowVisible(w));
        Rect frame {};
        GetWindowBounds(w, kWindowStructureRgn, &frame);
        EXPECT_GE(frame.top, top.top) << "the browser covers the document's title or menu bar";
        EXPECT_LT(frame.bottom, top.bottom) << "and stays over the document, not below it";

        // Moved by the user, hidden and shown again: where it was left.
        c.toggle();
        ASSERT_FALSE(IsWindowVisible(w));
        ASSERT_EQ(MoveWindowStructure(w, 240, 300), noErr);
        c.toggle();
        ASSERT_TRUE(IsWindowVisible(w));
        GetWindowBounds(w, kWindowStructureRgn, &frame);
        EXPECT_EQ(frame.left, 240);
        EXPECT_EQ(frame.top, 300);
        c.toggle();
    }
}

}
