// Glyph outlines as the font holds them (quadratic in TrueType, cubic in PostScript
// outlines) through the quadratic walk, the native curve type, and a font's tables read
// whole or in part.
#include "platform/core/FixMath.h"
#include "platform/core/MacErrors.h"
#include "platform/core/PascalStrings.h"
#include "platform/fonts/ATSUGlyphPaths.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/fonts/FontTables.h"
#include "platform/fonts/Fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Finds the id of a family's plain face. An unknown family and a family without such a face both
// give kATSUInvalidFontID, so callers have a single value to test before they skip or fail.
ATSUFontID font_named(const char* name)
{
    Str255 pascal;
    CopyCStringToPascal(name, pascal);
    const FMFontFamily family = FMGetFontFamilyFromName(pascal);
    ATSUFontID id = kATSUInvalidFontID;
    if (family == kInvalidFontFamily || ATSUFONDtoFontID(family, 0, &id) != noErr)
        return kATSUInvalidFontID;
    return id;
}

// Holds a style of the given font and size for the length of a scope and disposes of it at the
// end, also when an ASSERT leaves the test early. The constructor uses EXPECT because the ASSERT
// macros return, which a constructor does not allow.
struct StyleOwner {
    ATSUStyle style = nullptr;
    StyleOwner(ATSUFontID font, double size)
    {
        EXPECT_EQ(ATSUCreateStyle(&style), noErr);
        Fixed fixedSize = X2Fix(size);
        const ATSUAttributeTag tags[] = { kATSUFontTag, kATSUSizeTag };
        const ByteCount sizes[] = { sizeof font, sizeof fixedSize };
        const ATSUAttributeValuePtr values[] = { &font, &fixedSize };
        EXPECT_EQ(ATSUSetAttributes(style, 2, tags, sizes, values), noErr);
    }
    ~StyleOwner() { ATSUDisposeStyle(style); }
};

// What a quadratic walk reports: each piece's start and end, and the contours.
struct QuadWalk {
    int newPaths = 0, lines = 0, curves = 0, closes = 0;
    bool continuous = true; // each piece starts where the last one ended
    // False between the start of a contour and its first piece, when there is no earlier end point
    // to compare with.
    bool open = false;
    Float32Point last{}, first{};
    // The limits start the wrong way round so that the first piece replaces both.
    float minY = 1e9f, maxY = -1e9f;

    // Checks one line or curve against the piece before it. After a piece ending at (10, 0), the
    // next must start there to within 0.001; one starting at (12, 0) clears continuous for good.
    // The first piece of a contour sets the point that close compares with.
    void piece(const Float32Point* from, const Float32Point* to)
    {
        if (open && (std::fabs(from->x - last.x) > 1e-3f || std::fabs(from->y - last.y) > 1e-3f))
            continuous = false;
        if (!open)
            first = *from;
        open = true;
        last = *to;
        // Only end points are counted. A curve's control point may lie outside the curve and would
        // make the glyph seem taller than it is.
        minY = std::min({ minY, from->y, to->y });
        maxY = std::max({ maxY, from->y, to->y });
    }
    static OSStatus new_path(void* d)
    {
        static_cast<QuadWalk*>(d)->newPaths++;
        // A new contour may begin anywhere, so the link to the last one's end is cut.
        static_cast<QuadWalk*>(d)->open = false;
        return noErr;
    }
    static OSStatus line(const Float32Point* a, const Float32Point* b, void* d)
    {
        static_cast<QuadWalk*>(d)->lines++;
        static_cast<QuadWalk*>(d)->piece(a, b);
        return noErr;
    }
    static OSStatus curve(const Float32Point* a, const Float32Point*, const Float32Point* b, void* d)
    {
        static_cast<QuadWalk*>(d)->curves++;
        static_cast<QuadWalk*>(d)->piece(a, b);
        return noErr;
    }
    static OSStatus close(void* d)
    {
        auto* w = static_cast<QuadWalk*>(d);
        w->closes++;
        // Every contour comes back to where it started.
        if (std::fabs(w->last.x - w->first.x) > 1e-3f || std::fabs(w->last.y - w->first.y) > 1e-3f)
            w->continuous = false;
        return noErr;
    }
};

struct CurveCase {
    const char* family;
    // The curve type the family's font file is expected to hold, which the quadratic walk has to
    // cope with in either case.
    ATSCurveType native;
};

class GlyphOutlinePieces : public ::testing::TestWithParam<CurveCase> {};

TEST_P(GlyphOutlinePieces, QuadraticWalkIsClosedContinuousAndOfTheGlyphsHeight)
{
    const ATSUFontID font = font_named(GetParam().family);
    if (font == kATSUInvalidFontID)
        GTEST_SKIP() << GetParam().family << " is not installed";
    StyleOwner s(font, 100);
    ATSCurveType type = 0;
    ASSERT_EQ(ATSUGetNativeCurveType(s.style, &type), noErr);
    EXPECT_EQ(type, GetParam().native);
    // Takes the family number out of the font id: one is subtracted and the two low bits are
    // dropped. An id of 81 gives 80 >> 2 = 20. The invalid id was ruled out above.
    auto face = lv::font_for_number(SInt16((font - 1) >> 2));
    ASSERT_TRUE(face);
    // "o" and "e" have two contours; "H" one of straight lines only.
    for (char16_t ch : { u'o', u'H', u'e' }) {
        const GlyphID glyph = GlyphID(face->glyph_for(ch));
        QuadWalk walk;
        // Starts as something other than noErr, so the check below passes only if the walk writes
        // the status.
        OSStatus status = 1;
        ASSERT_EQ(ATSUGlyphGetQuadraticPaths(s.style, glyph, QuadWalk::new_path, QuadWalk::line, QuadWalk::curve,
                                             QuadWalk::close, &walk, &status),
                  noErr);
        EXPECT_EQ(status, noErr);
        EXPECT_TRUE(walk.continuous) << char(ch);
        EXPECT_EQ(walk.newPaths, walk.closes) << char(ch);
        EXPECT_EQ(walk.closes, ch == u'H' ? 1 : 2) << char(ch);
        if (ch == u'H')
            EXPECT_EQ(walk.curves, 0);
        else
            EXPECT_GT(walk.curves, 3) << char(ch);
        // y runs down: the glyph stands above the baseline, 100 points high at most.
        EXPECT_LT(walk.minY, -40) << char(ch);
        // With y running down, the lowest point must come to within 5 units of the baseline, so a
        // glyph shifted upwards fails.
        EXPECT_GT(walk.maxY, -5) << char(ch);
        EXPECT_LT(walk.maxY - walk.minY, 100) << char(ch);
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, GlyphOutlinePieces,
                         ::testing::Values(CurveCase{ "DejaVu Sans", kATSQuadCurveType },
                                           CurveCase{ "Nimbus Sans", kATSCubicCurveType }));

TEST(GlyphOutlinePiecesErrors, StatusOfAStoppingCallbackAndBadArguments)
{
    const ATSUFontID font = font_named("DejaVu Sans");
    ASSERT_NE(font, kATSUInvalidFontID);
    StyleOwner s(font, 24);
    OSStatus status = noErr;
    auto stop = [](const Float32Point*, const Float32Point*, void*) -> OSStatus { return 7; };
    const GlyphID h = GlyphID(lv::font_for_name("DejaVu Sans")->glyph_for('H'));
    // The "H" is made of lines, so the line callback is sure to be reached, and the callbacks left
    // null are simply not called. The walk itself returns noErr; the callback's 7 is handed back
    // through status.
    EXPECT_EQ(ATSUGlyphGetQuadraticPaths(s.style, h, nullptr, stop, nullptr, nullptr, nullptr, &status), noErr);
    EXPECT_EQ(status, 7);
    EXPECT_EQ(ATSUGlyphGetQuadraticPaths(s.style, 0xFFFF, nullptr, nullptr, nullptr, nullptr, nullptr, &status),
              paramErr);
    EXPECT_EQ(ATSUGlyphGetQuadraticPaths(nullptr, 1, nullptr, nullptr, nullptr, nullptr, nullptr, &status),
              kATSUInvalidStyleErr);
    EXPECT_EQ(ATSUGetNativeCurveType(s.style, nullptr), paramErr);
}

TEST(FontTables, ReadWholeInPartsAndRefused)
{
    const ATSUFontID font = font_named("DejaVu Sans");
    ASSERT_NE(font, kATSUInvalidFontID);
    const FourCharCode cmap = FOUR_CHAR_CODE("cmap");
    ByteCount size = 0;
    // With no buffer and a length of 0 the call copies nothing and answers the table's full size,
    // which is used to size the buffer for the next call.
    ASSERT_EQ(FMGetFontTable(font, cmap, 0, 0, nullptr, &size), noErr);
    ASSERT_GT(size, 20u);
    std::vector<UInt8> whole(size);
    ByteCount read = 0;
    ASSERT_EQ(FMGetFontTable(font, cmap, 0, size, whole.data(), &read), noErr);
    EXPECT_EQ(read, size);
    // Font tables store numbers with the high byte first, so the version is put together by hand
    // and not read as a native short.
    EXPECT_EQ((whole[0] << 8) | whole[1], 0) << "'cmap' version 0";
    // A part from an offset, and a request running past the end, which reads what is there.
    std::vector<UInt8> part(16);
    ASSERT_EQ(FMGetFontTable(font, cmap, 4, 8, part.data(), &read), noErr);
    EXPECT_EQ(read, 8u);
    EXPECT_TRUE(std::equal(part.begin(), part.begin() + 8, whole.begin() + 4));
    // Sixteen bytes are asked for but only three remain from this offset, so three are read and
    // the call still succeeds.
    ASSERT_EQ(FMGetFontTable(font, cmap, size - 3, 16, part.data(), &read), noErr);
    EXPECT_EQ(read, 3u);
    // An offset past the end is not an error either: it reads nothing. Only an unknown table or
    // font is refused, as below.
    ASSERT_EQ(FMGetFontTable(font, cmap, size + 10, 16, part.data(), &read), noErr);
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(FMGetFontTable(font, FOUR_CHAR_CODE("zzzz"), 0, 0, nullptr, &read), kATSInvalidFontTableAccess);
    EXPECT_EQ(FMGetFontTable(kATSUInvalidFontID, cmap, 0, 0, nullptr, &read), kFMInvalidFontErr);
}

}
