// Text objects draw their letters from their stored text: when made by the text tool or by
// a paste before anything has opened the text editor or started the Cocoa layer's panels,
// and after their document has been saved and read back.
#include "render/RenderFixture.h"

#include "cocoa/CocoaController.h"
#include "cocoa/ObjectTextBridge.h"
#include "documents/DocumentContentsFile.h"
#include "model/TextObjectFonts.h"
#include "model/ObjectList.h"
#include "model/ObjectRegions.h"

#include <gtest/gtest.h>

namespace {

using namespace lv::test;

constexpr RGBColor kRed { 0xE000, 0x2000, 0x2000 };
constexpr RGBColor kNavy { 0x1000, 0x2000, 0x7000 };
constexpr Rect kPage { 0, 0, 140, 420 };
constexpr Rect kText { 20, 20, 120, 400 };

StyleSpec headline_style()
{
    StyleSpec s;
    s.fill = { 1, kRed, kRed, 0 };
    s.outline = { 1, kNavy, kNavy, 2 };
    return s;
}

bool inked(UInt32 px) { return (px & 0xFFFFFF) != 0xFFFFFF; }

// How the page shows the text: the inked pixels, their box, and the most separate inked
// runs met on one row (letters give several on a row; a bar or a box gives one).
struct Ink {
    int count = 0;
    Rect box { 32767, 32767, -32768, -32768 };
    int mostRuns = 0;
};

Ink ink_of(Image img)
{
    Ink ink;
    for (int y = 0; y < img.height; ++y) {
        int runs = 0;
        bool before = false;
        for (int x = 0; x < img.width; ++x) {
            const bool on = inked(img.at(x, y));
            if (on) {
                ++ink.count;
                ink.box.top = std::min<SInt16>(ink.box.top, SInt16(y));
                ink.box.left = std::min<SInt16>(ink.box.left, SInt16(x));
                ink.box.bottom = std::max<SInt16>(ink.box.bottom, SInt16(y + 1));
                ink.box.right = std::max<SInt16>(ink.box.right, SInt16(x + 1));
            }
            runs += on && !before;
            before = on;
        }
        ink.mostRuns = std::max(ink.mostRuns, runs);
    }
    return ink;
}

class TextObjectRendering : public RenderTest {
protected:
    // A headline as the paste of plain text makes it: the text stored, the style applied.
    ObjectRecHandle headline(std::u16string_view words)
    {
        ObjectRecHandle h = text_object(kText);
        lv::set_object_text(h, words);
        apply_style(h, headline_style());
        RecalcObjectBounds(h);
        return h;
    }
    Image render(const char* name)
    {
        PageWorld page(kPage);
        draw_all(page.world);
        Image img = page.image();
        write_png(test_output_dir() + "/" + name + ".png", img.view());
        return img;
    }
    static void expect_letters(const Ink& ink, const char* what)
    {
        EXPECT_GT(ink.count, 1500) << what;
        EXPECT_GT(ink.box.bottom - ink.box.top, 30) << what << ": taller than a bar";
        EXPECT_GT(ink.box.right - ink.box.left, 200) << what;
        EXPECT_GE(ink.mostRuns, 8) << what << ": separate letters on a row";
    }
};

TEST_F(TextObjectRendering, ANewTextDrawsItsLettersBeforeTheTextLayerHasStarted)
{
    // The program's start-up state: no text editor, no panels of the Cocoa layer.
    lv::reset_cocoa_layer();
    ASSERT_EQ(ZQController::sharedZQController(), nullptr);
    ObjectRecHandle h = headline(u"Headline");
    const Rect bounds = (*h)->totalImageRect;
    EXPECT_GT(bounds.bottom - bounds.top, 30) << "the object's bounds come from its laid-out letters";
    expect_letters(ink_of(render("new-headline")), "new headline");
    // The layer's start-up, coming later, still makes its panels over the same controller.
    ZQController* drawing = ZQController::sharedZQController();
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(StartCocoaLayer(), 0);
    EXPECT_EQ(ZQController::sharedZQController(), drawing);
    EXPECT_NE(drawing->glyphBrowserController, nullptr);
}

TEST_F(TextObjectRendering, AReopenedDocumentDrawsTheSameLettersFromItsStoredText)
{
    headline(u"Headline");
    const Image before = render("saved-headline");
    expect_letters(ink_of(before), "saved headline");
    std::string bytes;
    ASSERT_EQ(lv::build_document_contents(&bytes, false, 0), noErr);

    // A new process: no layout, no caches, no text layer until the drawing needs one.
    dispose_current_list();
    lv::reset_cocoa_layer();
    ASSERT_EQ(lv::read_document_contents(bytes, false), kReadSucceeded);
    ASSERT_EQ(CountObjects(), 1);
    EXPECT_EQ(lv::object_text(gTopObjectHandle), u"Headline");
    // The reader keeps the file's font list for the next save.
    DisposeHandle(gUsedFontTable);
    gUsedFontTable = nullptr;
    const Image after = render("reopened-headline");
    EXPECT_TRUE(ImagesMatch("reopened-headline", after.view(), before.view(), 0));
}

}
