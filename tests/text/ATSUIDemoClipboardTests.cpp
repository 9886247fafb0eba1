// The demonstration windows' clipboard: "Copy" puts the selection on the clipboard as
// Unicode text with its style runs and as Mac Roman text with its style table, an empty
// selection only beeps, and reading prefers the Unicode form.
#include "text/ui/ATSUIDemoClipboard.h"
#include "text/ATSUIAttributes.h"
#include "text/TextEncodingHandles.h"
#include "platform/core/PascalStrings.h"
#include "platform/toolbox/Scrap.h"
#include "platform/toolbox/Sound.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class DemoClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        ASSERT_EQ(ClearCurrentScrap(), noErr);
    }
    void TearDown() override
    {
        DisposeDemoWindowText(record);
        (void)ClearCurrentScrap(); // nothing of this test stays on the clipboard
        lv::test::reset_program_state();
    }
    ATSUStyle style(const char* font, SInt16 size, Style face)
    {
        Str255 name;
        CopyCStringToPascal(font, name);
        ATSUStyle s = nullptr;
        EXPECT_EQ(NewStyleFromFontName(name, size, face, nullptr, &s), noErr);
        return s;
    }
    static std::string flavor(ScrapFlavorType type)
    {
        ScrapRef scrap = nullptr;
        Size size = 0;
        if (GetCurrentScrap(&scrap) != noErr || GetScrapFlavorSize(scrap, type, &size) != noErr)
            return "<none>";
        std::string bytes(std::size_t(size), '\0');
        EXPECT_EQ(GetScrapFlavorData(scrap, type, &size, bytes.data()), noErr);
        return bytes;
    }
    // "Plain café " in Times 12, "BOLD" in Helvetica 18 bold, " tail" in Times 12, with
    // "café BOLD" copied.
    void copy_two_runs()
    {
        const std::u16string s = u"Plain caf\u00e9 BOLD tail";
        std::vector<UniChar> text(s.begin(), s.end());
        ASSERT_EQ(SetDemoWindowText(record, text, { 11, 4, 5 },
                      { style("Times", 12, 0), style("Helvetica", 18, bold), style("Times", 12, 0) }),
            noErr);
        record.selection = { 6, 9 };
        ASSERT_EQ(CopyDemoSelection(record), noErr);
    }
    DemoWindowRecord record;
};

}

TEST_F(DemoClipboardTest, CopyPutsFourFlavoursAndReadingPrefersUnicode)
{
    ASSERT_NO_FATAL_FAILURE(copy_two_runs());

    const std::string utxt = flavor(kDemoUnicodeTextFlavor);
    ASSERT_EQ(utxt.size(), 9 * sizeof(UniChar));
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(utxt.data()), 9), u"caf\u00e9 BOLD");
    EXPECT_EQ(flavor(kDemoPlainTextFlavor), "caf\x8e BOLD") << "Mac Roman";
    // Two style runs in both style forms: "café " and "BOLD".
    const std::string styl = flavor(kDemoTextStyleFlavor);
    ASSERT_GE(styl.size(), 2u);
    SInt16 count = 0;
    std::memcpy(&count, styl.data(), 2);
    EXPECT_EQ(count, 2);
    const std::string ustl = flavor(kDemoUnicodeStyleFlavor);
    ASSERT_GE(ustl.size(), std::size_t(kStyleStreamHeaderSize));
    UInt32 runs = 0;
    std::memcpy(&runs, ustl.data() + 16, 4);
    EXPECT_EQ(runs, 2u);

    // Read back: the Unicode text with its runs; the Mac Roman style table converts the same.
    std::vector<UniChar> read;
    Handle stream = NewHandle(0);
    ASSERT_EQ(ReadDemoClipboard(&read, stream), noErr);
    EXPECT_EQ(std::u16string(read.begin(), read.end()), u"caf\u00e9 BOLD");
    UInt32 readRuns = 0;
    ASSERT_GE(GetHandleSize(stream), Size(kStyleStreamHeaderSize));
    std::memcpy(&readRuns, *stream + 16, 4);
    EXPECT_EQ(readRuns, 2u);
    DisposeHandle(stream);
}

TEST_F(DemoClipboardTest, AnEmptySelectionBeepsAndTheClipboardStays)
{
    const std::u16string s = u"Hello World!";
    std::vector<UniChar> text(s.begin(), s.end());
    ASSERT_EQ(SetDemoWindowText(record, text, { UniCharCount(text.size()) }, { style("Times", 12, 0) }), noErr);
    ScrapRef scrap = nullptr;
    ASSERT_EQ(GetCurrentScrap(&scrap), noErr);
    ASSERT_EQ(PutScrapFlavor(scrap, kDemoPlainTextFlavor, kScrapFlavorMaskNone, 4, "kept"), noErr);
    lv::reset_beep_count();
    record.selection = { 3, 0 };
    EXPECT_EQ(CopyDemoSelection(record), noErr);
    EXPECT_EQ(lv::beep_count(), 1);
    EXPECT_EQ(flavor(kDemoPlainTextFlavor), "kept");
    EXPECT_EQ(flavor(kDemoUnicodeTextFlavor), "<none>");

    // Mac Roman text alone is read as the text; an empty clipboard says so.
    std::vector<UniChar> read;
    ASSERT_EQ(ReadDemoClipboard(&read, nullptr), noErr);
    EXPECT_EQ(std::u16string(read.begin(), read.end()), u"kept");
    ASSERT_EQ(ClearCurrentScrap(), noErr);
    ASSERT_EQ(ReadDemoClipboard(&read, nullptr), noErr);
    EXPECT_EQ(std::u16string(read.begin(), read.end()), u"Nothing in Clipboard!");
}

namespace {

Fixed size_of(ATSUStyle style)
{
    Fixed size = 0;
    EXPECT_EQ(ATSUGetAttribute(style, kATSUSizeTag, sizeof size, &size, nullptr), noErr);
    return size;
}

}

// The clipboard window's four panes: the Mac Roman and the Unicode text, each once in the
// application font at 9 points and once in the runs its style table or stream gives.
TEST_F(DemoClipboardTest, EachPaneShowsItsFlavourInItsOwnRuns)
{
    ASSERT_NO_FATAL_FAILURE(copy_two_runs());

    struct Case {
        DemoClipboardPane pane;
        const char* title;
        std::vector<Fixed> sizes;
    };
    const Case cases[] = {
        { kDemoPanePlainText, "TEXT", { 9 << 16 } },
        { kDemoPaneStyledText, "TEXT + styl", { 12 << 16, 18 << 16 } },
        { kDemoPaneUnicode, "utxt", { 9 << 16 } },
        { kDemoPaneStyledUnicode, "utxt + ustl", { 12 << 16, 18 << 16 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_STREQ(DemoClipboardPaneTitle(c.pane), c.title);
        DemoWindowRecord pane;
        ASSERT_EQ(SetDemoClipboardPaneText(pane, c.pane), noErr);
        EXPECT_EQ(std::u16string(pane.text.begin(), pane.text.end()), u"caf\u00e9 BOLD");
        ASSERT_EQ(pane.runStyles.size(), c.sizes.size());
        for (std::size_t i = 0; i < c.sizes.size(); ++i)
            EXPECT_EQ(size_of(pane.runStyles[i]), c.sizes[i]) << "run " << i;
        if (c.sizes.size() == 2) {
            EXPECT_EQ(pane.runLengths, (std::vector<UniCharCount> { 5, 4 }));
        }
        DisposeDemoWindowText(pane);
    }

    // With only Unicode text the Mac Roman panes have nothing; with nothing, none has.
    ASSERT_EQ(ClearCurrentScrap(), noErr);
    ScrapRef scrap = nullptr;
    ASSERT_EQ(GetCurrentScrap(&scrap), noErr);
    const char16_t only[] = u"only";
    ASSERT_EQ(PutScrapFlavor(scrap, kDemoUnicodeTextFlavor, kScrapFlavorMaskNone, 8, only), noErr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        DemoWindowRecord pane;
        ASSERT_EQ(SetDemoClipboardPaneText(pane, c.pane), noErr);
        const bool unicode = c.pane == kDemoPaneUnicode || c.pane == kDemoPaneStyledUnicode;
        EXPECT_EQ(std::u16string(pane.text.begin(), pane.text.end()), unicode ? u"only" : u"Nothing in Clipboard!");
        ASSERT_EQ(pane.runStyles.size(), 1u);
        EXPECT_EQ(size_of(pane.runStyles[0]), 9 << 16);
        DisposeDemoWindowText(pane);
    }
}
