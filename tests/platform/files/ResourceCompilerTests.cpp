/*
 * Runs the built lvrez compiler as a separate program and checks the resource fork it writes.
 * compile() puts the sources into a temporary folder, starts the program and, on exit code 0,
 * parses out.rsrc into an image whose ids, names, attributes and raw bytes the tests compare.
 * Faulty sources must end with exit code 1. The folder has to outlive the call, since sources and
 * output both lie in it.
 */
#include "TempFolder.h"

#include "platform/core/ByteOrder.h"
#include "platform/files/ResourceFork.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace std::string_literals;

using lv::test::TempFolder;


namespace {

// Runs the built compiler on one source text (argument vector, no shell).
int compile(const TempFolder& dir, const std::vector<std::string>& sources, lv::ResourceForkImage* out)
{
    std::string compiler = LV_BUILD_DIR "/resources/lvrez";
    std::string output = dir / "out.rsrc";
    std::vector<std::string> argv = { compiler, "-o", output };
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // Sources become in0.r, in1.r and so on, in the order given. The path is pushed first so
        // that argv.back() names the file to write.
        argv.push_back(dir / ("in" + std::to_string(i) + ".r"));
        lv::test::write_text(argv.back(), sources[i]);
    }
    const int code = lv::test::run_program(argv);
    // The parser's result is dropped here, so callers assert the number of resources before they
    // index into the image.
    if (code == 0 && out) {
        std::string bytes = lv::test::read_text(output);
        lv::parse_resource_fork({ reinterpret_cast<const UInt8*>(bytes.data()), bytes.size() }, out);
    }
    return code;
}

}

TEST(ResourceCompiler, StringListsHexAndEscapes)
{
    TempFolder dir;
    lv::ResourceForkImage image;
    ASSERT_EQ(compile(dir,
                  { "# a comment\n"
                  "resource 'STR#' 300 \"Names\" purgeable locked {\n"
                  "  \"one\", 3: \"caf\xC3\xA9\" \"tab\\there\"\n"
                  "}\n"
                  "resource 'STR ' -2 { \"x\\x8Ey\" }\n"
                  "resource 'TEST' 0x10 hex { 00 ff # skipped\n A0 }\n" },
                  &image),
        0);
    ASSERT_EQ(image.resources.size(), 3u);
    auto& list = image.resources[0];
    EXPECT_EQ(list.type, FOUR_CHAR_CODE("STR#"));
    EXPECT_EQ(list.id, 300);
    EXPECT_EQ(list.name, "Names");
    EXPECT_EQ(list.attributes, 32 | 16);
    // Count 4, then Pascal strings: the item numbered 3 leaves item 2 as a lone zero length byte,
    // the two UTF-8 bytes of the accented letter become the single Mac Roman byte 8E, and "tab", a
    // tab and "here" make 8. That is 2 + 4 + 1 + 5 + 9 = 21 bytes, given explicitly because the
    // text holds zeros.
    EXPECT_EQ(list.data, std::string("\0\4\3one\0\4caf\x8E\x08tab\there", 21));
    EXPECT_EQ(image.resources[1].id, -2);
    EXPECT_EQ(image.resources[1].data, "\3x\x8Ey");
    EXPECT_EQ(image.resources[2].id, 16);
    EXPECT_EQ(image.resources[2].data, "\x00\xFF\xA0"s);
}

TEST(ResourceCompiler, MistakesAreErrorsNotOutput)
{
    const char* bad[] = {
        "resource 'STR#' 1 { \"a\" } resource 'STR#' 1 { \"b\" }", // defined twice
        "resource 'STR#' 1 { 3: \"a\" 2: \"b\" }",                // item numbers must grow
        "resource 'STR#' 1 { \"\xE4\xB8\xAD\" }",                 // no Mac Roman form
        "resource 'XYZW' 1 { \"a\" }",                            // no writer, no hex
        "resource 'STR#' 70000 { }",                              // id out of range
        "resource 'STR ' 1 { \"unterminated }",
        "resource 'TEST' 1 hex { 0 }",                            // odd digit count
        "resource 'ABC' 1 hex { }",                               // three-character type
        "resorce 'STR ' 1 { \"x\" }",
    };
    for (const char* source : bad) {
        // A fresh folder for each source, so an out.rsrc found below can come from no other run.
        TempFolder dir;
        EXPECT_EQ(compile(dir, { source }, nullptr), 1) << source;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.rsrc")) << source;
    }
}

TEST(ResourceCompiler, StringListsContinueAcrossFiles)
{
    TempFolder dir;
    lv::ResourceForkImage image;
    // Item 5 is given in the second file and item 3 in the third: numbers must grow within one
    // block, but later files may fill gaps left by earlier ones.
    ASSERT_EQ(compile(dir,
                  { "resource 'STR#' 256 \"Messages\" { 1: \"a\" 2: \"b\" }",
                      "resource 'STR#' 256 { 5: \"e\" }\nresource 'STR ' 1 { \"x\" }",
                      "resource 'STR#' 256 purgeable { 3: \"c\" }" },
                  &image),
        0);
    ASSERT_EQ(image.resources.size(), 2u);
    EXPECT_EQ(image.resources[0].name, "Messages");
    // The third file alone says purgeable, and the merged list still gets the attribute.
    EXPECT_EQ(image.resources[0].attributes, 32);
    // The count is the highest item number, 5, and item 4, given nowhere, is an empty string: 2 +
    // 2 + 2 + 2 + 1 + 2 = 11 bytes.
    EXPECT_EQ(image.resources[0].data, std::string("\0\5\1a\1b\1c\0\1e", 11));

    TempFolder again;
    EXPECT_EQ(compile(again, { "resource 'STR#' 256 { 1: \"a\" }", "resource 'STR#' 256 { 1: \"z\" }" }, nullptr), 1)
        << "an item given twice";
    EXPECT_EQ(compile(again, { "resource 'STR#' 256 { 1: \"a\" }", "resource 'STR#' 256 { \"z\" }" }, nullptr), 1)
        << "a continuation numbers its first item";
}

TEST(ResourceCompiler, ColourCursorsAndControls)
{
    std::string rows;
    // A row is 19 characters long: two quotes, 16 cells and the newline. The substr(19) in the
    // faulty sources below thus cuts off exactly the first row.
    for (int i = 0; i < 16; ++i)
        rows += i == 3 ? "\"...r#o..........\"\n" : "\"................\"\n";
    TempFolder dir;
    lv::ResourceForkImage image;
    ASSERT_EQ(compile(dir,
                  { "resource 'crsr' 128 { hotspot 3, 4 colour \"r\" 0xFFFF, 0, 0\n" + rows + "}\n"
                    "resource 'CNTL' 5 { bounds { 1, 2, 3, 4 } value 7 min -1 max 9 proc 48 invisible refcon 258 "
                    "title \"Hi\" }\n" },
                  &image),
        0);
    ASSERT_EQ(image.resources.size(), 2u);
    const std::string& c = image.resources[0].data;
    ASSERT_EQ(c.size(), 96u + 50 + 256 + 8 + 3 * 8);  // record, pixel map, pixels, table of 3
    const auto* p = reinterpret_cast<const UInt8*>(c.data());
    EXPECT_EQ(lv::load_be16(p), 0x8001);
    EXPECT_EQ(lv::load_be32(p + 2), 96u);  // the pixel map follows the record
    // The leftmost cell is the top bit. Columns 3 and 4 give 0x1000 + 0x0800; the mask below adds
    // column 5, 0x0400, for the white cell.
    EXPECT_EQ(lv::load_be16(p + 20 + 3 * 2), 0x1800);  // row 3: red and black are dark
    EXPECT_EQ(lv::load_be16(p + 52 + 3 * 2), 0x1C00);  // red, black and white are opaque
    EXPECT_EQ(lv::load_be16(p + 84), 3);
    EXPECT_EQ(lv::load_be16(p + 86), 4);
    EXPECT_EQ(p[146 + 3 * 16 + 3], 2);  // 'r' is the third colour, after black and white
    // The record has its own field order: bounds, value 7, a zero word for invisible, then max 9
    // before min -1, proc 48 as 0x30, refcon 258 as 0x0102, and the title as a Pascal string.
    EXPECT_EQ(image.resources[1].data, "\0\1\0\2\0\3\0\4\0\7\0\0\0\x09\xFF\xFF\0\x30\0\0\1\2\2Hi"s);

    const std::string bad[] = {
        "resource 'crsr' 1 { hotspot 0, 0\n" + rows.substr(19) + "}",          // 15 rows
        "resource 'crsr' 1 { hotspot 0, 0 \"z...............\"\n" + rows.substr(19) + "}",  // no colour 'z'
        "resource 'crsr' 1 { colour \"r\" 1, 2, 3 colour \"r\" 1, 2, 3\n" + rows + "}",  // given twice
        "resource 'crsr' 1 { hotspot 16, 0\n" + rows + "}",
        "resource 'CNTL' 1 { value 70000 }",
        "resource 'CNTL' 1 { colour 1 }",
    };
    for (const auto& source : bad) {
        TempFolder d;
        EXPECT_EQ(compile(d, { source }, nullptr), 1) << source;
    }
}
