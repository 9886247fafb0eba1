// The names a user reads for papers a printer knows only by their CUPS media names, and
// the printers of a computer without CUPS.
#include "platform/files/LoadableLibrary.h"
#include "platform/print/PrintQueues.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ReadableMediaName, KnownPapersByNameOthersByTheirSize)
{
    const struct {
        const char* media;
        double width, height;
        const char* shown;
    } kCases[] = {
        { "na_letter_8.5x11in", 612, 792, "US Letter" },
        { "na_legal_8.5x14in", 612, 1008, "US Legal" },
        { "na_ledger_11x17in", 792, 1224, "Tabloid" },
        { "na_number-10_4.125x9.5in", 297, 684, "Envelope #10" },
        { "iso_a4_210x297mm", 595.28, 841.89, "A4" },
        { "iso_sra3_320x450mm", 907, 1276, "SRA3" },
        { "iso_dl_110x220mm", 312, 624, "Envelope DL" },
        { "jis_b5_182x257mm", 516, 729, "JIS B5" },
        { "na_govt-letter_8x10in", 576, 720, "Govt Letter" },
        { "custom_8x12in_8x12in", 576, 864, "8 x 12 in" },
        { "custom_148.52x209.9mm_148.52x209.9mm", 421, 595, "149 x 210 mm" },
        { "Letter", 612, 792, "216 x 279 mm" },
    };
    for (const auto& c : kCases)
        EXPECT_EQ(lv::readable_media_name(c.media, c.width, c.height), c.shown) << c.media;
}

TEST(PrintQueues, WithoutTheCupsLibraryThereIsNoPrinterAndPrintingSaysWhy)
{
    lv::ReplacedLibraryFile missing("cups", "liblettrovane-no-cups.so.2");
    lv::use_print_server("");
    EXPECT_TRUE(lv::printer_destinations().empty());
    EXPECT_TRUE(lv::printer_media("").empty());
    EXPECT_FALSE(lv::printer_accepts_mime("", "application/postscript"));
    int job = -1;
    std::string message;
    EXPECT_EQ(lv::print_postscript_file({ "", "/nonexistent/page.ps", "test page", 1, "" }, &job, &message), fnfErr);
    EXPECT_EQ(job, 0);
    EXPECT_NE(message.find("not installed"), std::string::npos) << message;
    EXPECT_NE(message.find("liblettrovane-no-cups.so.2"), std::string::npos) << message;
}

// CUPS is opened on first use: a program built on this layer does not have the loader map
// it, and the libraries it needs, before it starts.
TEST(PrintQueues, TheLayerDoesNotLinkCups)
{
    std::string listing;
    ASSERT_EQ(lv::test::run_program({ "ldd", std::filesystem::read_symlink("/proc/self/exe").string() }, &listing), 0);
    ASSERT_NE(listing.find("libc.so"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("libcups"), std::string::npos) << listing;
}

}
