// The small texts of the PostScript writer: numbers in every form (the same on every
// desktop locale), the escaping of names in string literals, font style names, and the
// bounded reading of a placed EPS file's bounding box.
#include "text/FontStyleNames.h"
#include "postscript/PostScriptColors.h"
#include "postscript/PostScriptDocument.h"
#include "postscript/PostScriptNumbers.h"
#include "platform/core/PascalStrings.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

namespace {

// Checks the text helpers by giving them small inputs and comparing the results. Many of them fill
// a Str255 of the caller, and some also read their input from it, so the tests convert between
// Pascal strings and std::string around the calls. The font name tests cover one path in steps:
// style bits become suffix words, words are abbreviated, and a family's style table decides which
// words a face's name takes. Bounding boxes are read from bytes with a length instead.
std::string ps_number(double v)
{
    Str255 out;
    FormatPSNumber(out, v);
    return lv::pstring_to_std(out);
}

// The same buffer is input and output, and the result may be longer than the input, as when "5"
// becomes "0.05"; a Str255 has the room.
std::string in_place(void (*fn)(Str255), const char* text)
{
    Str255 s;
    lv::set_pstring(s, text);
    fn(s);
    return lv::pstring_to_std(s);
}

TEST(PostScriptNumbers, DecimalTextsOfEachForm)
{
    // At most three decimals are kept, rounded, with trailing zeros and a bare point dropped:
    // 1234.5678 gives 1234.568. A value that rounds to nothing keeps its minus sign, so -0.0004
    // gives "-0", and 1e300 is held at 1 followed by 15 zeros.
    struct {
        double value;
        const char* text;
    } const numbers[] = {
        { 2.5, "2.5" }, { 100, "100" }, { -0.25, "-0.25" }, { 0, "0" }, { 0.0004, "0" }, { -0.0004, "-0" },
        { 1234.5678, "1234.568" }, { 1e300, "1000000000000000" }, { 0.1, "0.1" },
    };
    for (const auto& n : numbers)
        EXPECT_EQ(ps_number(n.value), n.text) << n.value;

    // The number is a count of hundredths: short ones are padded with zeros behind the sign, so
    // "-7" becomes "-0.07", and zeros after the point stay, so "1200" becomes "12.00".
    struct {
        const char* in;
        const char* hundredths;
        const char* trimmed;
    } const texts[] = {
        { "5", "0.05", "5" }, { "123", "1.23", "123" }, { "-7", "-0.07", "-7" }, { "1200", "12.00", "1200" },
        { "0", "0.00", "0" }, { "-12", "-0.12", "-12" },
    };
    for (const auto& t : texts)
        EXPECT_EQ(in_place(FormatHundredthsAsDecimal, t.in), t.hundredths) << t.in;
    EXPECT_EQ(in_place(TrimDecimalZeros, "1.50"), "1.5");
    EXPECT_EQ(in_place(TrimDecimalZeros, "2.00"), "2");
    // Without a decimal point the zeros belong to the number and must stay.
    EXPECT_EQ(in_place(TrimDecimalZeros, "300"), "300");
    Str255 tenths;
    NumToTenthsString(37, tenths);
    EXPECT_EQ(lv::pstring_to_std(tenths), "3.7");
    NumToTenthsString(5, tenths);
    EXPECT_EQ(lv::pstring_to_std(tenths), "0.5");
}

TEST(PostScriptNumbers, DesktopLocaleDoesNotChangeTheDecimalPoint)
{
    // A null name only asks for the current locale. The answer is copied because later setlocale
    // calls may overwrite the text it points to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    bool switched = false;
    // The first comma-decimal locale installed ends the search. C.UTF-8 may be set as the last
    // resort but does not count as switched, so the checks below still run and the test then
    // reports itself skipped.
    for (const char* name : { "de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "C.UTF-8" })
        if (std::setlocale(LC_ALL, name) && std::strcmp(name, "C.UTF-8") != 0) {
            switched = true;
            break;
        }
    EXPECT_EQ(ps_number(2.5), "2.5");
    // 0x28000 is 2.5 in 16.16 fixed point (163840 / 65536); this form keeps all three decimals.
    EXPECT_EQ(lv::ps_fixed3(0x28000), "2.500");
    // The locale belongs to the whole process, and GTEST_SKIP returns from the test, so it is put
    // back first.
    std::setlocale(LC_ALL, saved.c_str());
    if (!switched)
        GTEST_SKIP() << "no comma-decimal locale on this machine; checked under the C locale only";
}

TEST(PostScriptStrings, NamesCannotEndTheirStringEarly)
{
    // Unescaped, the parenthesis after "Red" would close the string and the rest would be read as
    // PostScript operators. Parentheses and backslashes get a backslash, and a carriage return
    // becomes the octal escape \015.
    struct {
        const char* name;
        const char* literal;
    } const cases[] = {
        { "PANTONE 185 C", "(PANTONE 185 C)" },
        { "Red) show (x", "(Red\\) show \\(x)" },
        { "back\\slash", "(back\\\\slash)" },
        { "line\rend", "(line\\015end)" },
        { "", "()" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(lv::ps_string_literal(c.name), c.literal) << c.name;
}

TEST(FontStyleNames, SuffixWordsAndAbbreviations)
{
    Str255 out;
    FontStyleSuffix(out, 0);
    EXPECT_EQ(lv::pstring_to_std(out), "");
    FontStyleSuffix(out, 63);
    EXPECT_EQ(lv::pstring_to_std(out), "BoldItalOutShadCondExt");
    EXPECT_EQ(QDStyleToSuffixStyle(4), 0) << "underline alone";
    // Suffix styles have no bit for underline, so the six other QuickDraw bits, 123 in all, fill
    // the six suffix bits, 63.
    EXPECT_EQ(QDStyleToSuffixStyle(1 | 2 | 8 | 16 | 32 | 64), 63);

    Str255 name;
    lv::set_pstring(name, "Helvetica");
    // A long first word is cut to five letters and the words after it to three: "Century" gives
    // "Cen" and "Schoolbook" gives "Sch".
    AbbreviateFontBaseName(name, out);
    EXPECT_EQ(lv::pstring_to_std(out), "Helve");
    lv::set_pstring(name, "New Century Schoolbook");
    AbbreviateFontBaseName(name, out);
    EXPECT_EQ(lv::pstring_to_std(out), "NewCenSch");
}

TEST(FontStyleNames, PrinterFontFileNameFromTheStyleTable)
{
    // A family record whose style table names "Times", then suffixes "Bold" and "Italic";
    // style 3 (bold italic) lists suffixes 2 and 3.
    std::vector<UInt8> fond(28, 0);
    const UInt32 table = 28;
    // The table's offset is big-endian and ends at byte 27, so its low byte alone can say 28, the
    // place right after the header.
    fond[27] = UInt8(table);
    std::vector<UInt8> t(62, 0);
    t[1] = 0x02;
    // Entries start at byte 12, one byte per style. Style 3 holds 4, the one-based number of the
    // string added fourth below, whose bytes 2 and 3 pick "Bold" and "Italic" in turn.
    t[12 + 3] = 4;
    auto add = [&](const std::string& s) {
        t.push_back(UInt8(s.size()));
        t.insert(t.end(), s.begin(), s.end());
    };
    add("Times");
    add("Bold");
    add("Italic");
    add(std::string { 2, 3 });
    fond.insert(fond.end(), t.begin(), t.end());
    Str255 out;
    UInt8 flag = 0;
    ASSERT_EQ(PrinterFontFileName(out, 3, &flag, false, fond.data(), Size(fond.size())), 1);
    EXPECT_EQ(lv::pstring_to_std(out), "TimesBolIta");
    EXPECT_EQ(flag, 1);
    // A known text in the buffer shows that a refused style leaves it untouched; 48 is the first
    // style past the 48 entries.
    lv::set_pstring(out, "kept");
    EXPECT_EQ(PrinterFontFileName(out, 48, &flag, false, fond.data(), Size(fond.size())), 0);
    EXPECT_EQ(lv::pstring_to_std(out), "kept");
    // A table offset beyond the data, and a suffix list naming strings that do not exist.
    std::vector<UInt8> broken = fond;
    // This makes the offset 0x101C, or 4124, while the record has 111 bytes.
    broken[26] = 0x10;
    EXPECT_EQ(PrinterFontFileName(out, 3, &flag, false, broken.data(), Size(broken.size())), 0);
    broken = fond;
    // The last byte is the second suffix number. With 200 in place of 3 the call still answers 1:
    // a suffix that does not exist does not refuse the face.
    broken.back() = 200;
    EXPECT_EQ(PrinterFontFileName(out, 3, &flag, false, broken.data(), Size(broken.size())), 1);
}

// The printer-font name of an installed family's styles: the face each style prints
// with, abbreviated; unknown fonts and styles beyond 47 leave the name alone.
TEST(FontStyleNames, PrinterFontNamesOfInstalledFamilies)
{
    lv::test::reset_program_state();
    auto check = [](const char* font, SInt16 style, Boolean convert, UInt8* flag = nullptr) {
        Str255 name;
        lv::set_pstring(name, font);
        const SInt16 found = CheckFontResourceByName(name, style, flag, convert);
        return std::make_pair(found, std::string(lv::pstring_view(name)));
    };
    // 9 is neither of the values expected, so a match proves the call wrote the flag.
    UInt8 flag = 9;
    const auto plain = check("Helvetica", 0, false, &flag);
    ASSERT_EQ(plain.first, 1);
    EXPECT_EQ(flag, 1);
    // The plain face's name is only bounded in length, 11 being 5 + 3 + 3 letters; its text is
    // then the base of the styled names below.
    EXPECT_GE(plain.second.size(), 5u);
    EXPECT_LE(plain.second.size(), 11u);
    struct Case {
        SInt16 style;
        Boolean convert;
        const char* suffix;
    };
    // With convert set the style is a QuickDraw one, translated first. 47 is the highest style
    // accepted and still gets the bold italic face.
    const Case cases[] = {
        { kStyleSuffixBold, false, "Bol" },
        { kStyleSuffixItalic, false, "Ita" },
        { kStyleSuffixBold | kStyleSuffixItalic, false, "BolIta" },
        { kStyleSuffixOutline | kStyleSuffixShadow, false, "" }, // printed from the plain face
        { bold | underline, true, "Bol" },                     // underline has no face
        { 47, false, "BolIta" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const auto styled = check("Helvetica", c.style, c.convert);
        EXPECT_EQ(styled.first, 1);
        EXPECT_EQ(styled.second, plain.second + c.suffix);
    }
    EXPECT_EQ(check("Helvetica", 48, false), std::make_pair(SInt16(0), std::string("Helvetica")));
    EXPECT_EQ(check("No Such Family", 0, false), std::make_pair(SInt16(0), std::string("No Such Family")));
    flag = 9;
    // Symbol is checked only where it is installed.
    if (check("Symbol", 0, false, &flag).first == 1) {
        EXPECT_EQ(flag, 0);
    }
    lv::test::reset_program_state();
}

TEST(EPSBoundingBox, ReadOnlyFromCompleteBoxesWithinTheText)
{
    // A box needs four readable numbers: "(atend)" sends the reader on to a later comment, while
    // three numbers or the overflowing 1e999 give none. The boxes of refused rows are not
    // compared.
    struct {
        const char* text;
        bool read;
        double box[4];
    } const cases[] = {
        { "%!PS-Adobe-3.0 EPSF-3.0\r%%BoundingBox: 10 20 110 220\r", true, { 10, 20, 110, 220 } },
        { "%%BoundingBox:-2 770.5 50 794\n", true, { -2, 770.5, 50, 794 } },
        { "%%BoundingBox: (atend)\r%%Trailer\r%%BoundingBox: 1 2 3 4\r", true, { 1, 2, 3, 4 } },
        { "%%BoundingBox: (atend)\r", false, {} },
        { "%%BoundingBox: 1 2 3", false, {} },
        { "%%BoundingBox: 1 2 3 99999999", false, {} },
        { "%%BoundingBox: 1e999 2 3 4", false, {} },
        { "no box at all", false, {} },
        { "", false, {} },
    };
    for (const auto& c : cases) {
        double box[4] = {};
        // The text is not terminated: the reader must stay within its span.
        std::vector<char> bytes(c.text, c.text + std::strlen(c.text));
        EXPECT_EQ(lv::read_eps_bounding_box(bytes, box), c.read) << c.text;
        if (c.read) {
            for (int i = 0; i < 4; ++i)
                EXPECT_DOUBLE_EQ(box[i], c.box[i]) << c.text;
        }
    }
}

}
