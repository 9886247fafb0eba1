// The names a user reads for papers a printer knows only by their CUPS media names.
#include "platform/print/PrintQueues.h"

#include <gtest/gtest.h>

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

}
