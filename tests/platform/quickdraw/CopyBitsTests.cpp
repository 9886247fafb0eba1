// CopyBits, CopyMask and CopyDeepMask: colourising, transfer modes, point sampling, depth
// conversion, and the fast paths against the per-pixel reference on seeded random input.
#include "QDTestSupport.h"

#include "platform/quickdraw/CopyBits_p.h"
#include "platform/quickdraw/PixelLoops_p.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace lv::test;

namespace {

// Fills the whole buffer with random bytes, row padding and the unused top byte of 32-bit pixels
// included, so that a copy which mishandles either shows up in a byte comparison.
void fill_words(GWorldPtr w, std::mt19937& rng)
{
    PixMapHandle pm = GetGWorldPixMap(w);
    char* base = GetPixBaseAddr(pm);
    long rb = GetPixRowBytes(pm);
    Rect r;
    GetPortBounds(w, &r);
    for (long i = 0; i < rb * (r.bottom - r.top); ++i)
        base[i] = char(rng() & 0xFF);
}

// Takes the raw rows with their padding, so comparing two results also catches writes beyond the
// right edge of the image.
std::vector<char> bytes_of(GWorldPtr w)
{
    PixMapHandle pm = GetGWorldPixMap(w);
    Rect r;
    GetPortBounds(w, &r);
    const char* base = GetPixBaseAddr(pm);
    return std::vector<char>(base, base + GetPixRowBytes(pm) * (r.bottom - r.top));
}

// Copies b.size() bytes without a check: the bytes must come from bytes_of on a world of the same
// size and depth.
void set_bytes(GWorldPtr w, const std::vector<char>& b) { std::memcpy(GetPixBaseAddr(GetGWorldPixMap(w)), b.data(), b.size()); }

// A grey ramp from black at entry 0 to white at 255, as the renderer's mask worlds have.
CTabHandle rising_grey_ramp()
{
    // Built on the first call and shared by later ones; callers must neither change nor dispose of
    // it.
    static CTabHandle table = [] {
        CTabHandle t = NewColorTable(256);
        for (int i = 0; i < 256; ++i) {
            // Multiplying by 257 repeats the byte in both halves: 255 becomes 65535 and 128
            // becomes 0x8080.
            const UInt16 level = UInt16(i * 257);
            (*t)->ctTable[i] = { SInt16(i), { level, level, level } };
        }
        // The entries were written directly, so QuickDraw has to be told that the table changed.
        CTabChanged(t);
        return t;
    }();
    return table;
}

// Owns an offscreen world but does not make it the current port. A test that wants to draw into it
// must call SetGWorld, and put the old port back before this object is destroyed.
struct World {
    GWorldPtr w = nullptr;
    World(int width, int height, int depth, CTabHandle table = nullptr)
    {
        Rect r = { 0, 0, short(height), short(width) };
        EXPECT_EQ(NewGWorld(&w, short(depth), &r, table, nullptr, 0), noErr);
    }
    ~World() { DisposeGWorld(w); }
    const BitMap* bits() const { return GetPortBitMapForCopyBits(w); }
};

TEST(CopyBitsColourise, OneBitTakesForeAndBackColours)
{
    World src(4, 1, 1);
    {
        CGrafPtr port;
        GDHandle dev;
        // The source needs to be the current port just long enough to paint its bits; the port is
        // put back at the end of the block.
        GetGWorld(&port, &dev);
        SetGWorld(src.w, nullptr);
        Rect all = { 0, 0, 1, 4 }, set1 = { 0, 0, 1, 1 }, set2 = { 0, 2, 1, 3 };
        EraseRect(&all);
        PaintRect(&set1);
        PaintRect(&set2);
        SetGWorld(port, dev);
    }
    WorldScope dst(4, 1);
    RGBColor red = { 0xFFFF, 0, 0 }, blue = { 0, 0, 0xFFFF };
    RGBForeColor(&red);
    RGBBackColor(&blue);
    Rect r = { 0, 0, 1, 4 };
    // The source row is 1010: set bits take the foreground red and clear bits the background blue.
    CopyBits(src.bits(), dst.bits(), &r, &r, srcCopy, nullptr);
    Image img = image_of(dst.world());
    EXPECT_EQ(img.at(0, 0), 0xFFFF0000u);
    EXPECT_EQ(img.at(1, 0), 0xFF0000FFu);
    EXPECT_EQ(img.at(2, 0), 0xFFFF0000u);
    EXPECT_EQ(img.at(3, 0), 0xFF0000FFu);

    // Transparent: clear bits leave the destination alone.
    RGBColor green = { 0, 0xFFFF, 0 }, black = { 0, 0, 0 }, white = { 0xFFFF, 0xFFFF, 0xFFFF };
    RGBForeColor(&green);
    PaintRect(&r);
    RGBForeColor(&black);
    RGBBackColor(&white);
    // Set bits 0 and 2 paint black over the green, while pixels 1 and 3 keep it.
    CopyBits(src.bits(), dst.bits(), &r, &r, transparent, nullptr);
    img = image_of(dst.world());
    EXPECT_EQ(img.at(0, 0), kBlack);
    EXPECT_EQ(img.at(1, 0), 0xFF00FF00u);
    EXPECT_EQ(img.at(2, 0), kBlack);
    EXPECT_EQ(img.at(3, 0), 0xFF00FF00u);

    // srcOr paints set bits only; srcBic clears them to the background.
    CopyBits(src.bits(), dst.bits(), &r, &r, srcBic, nullptr);
    img = image_of(dst.world());
    // Bit 0 is set, so the black pixel turns to the white background; bit 1 is clear and its green
    // stays.
    EXPECT_EQ(img.at(0, 0), kWhite);
    EXPECT_EQ(img.at(1, 0), 0xFF00FF00u);
}

TEST(CopyBitsModes, BlendWithOpColor)
{
    World src(1, 1, 32);
    WorldScope dst(1, 1);
    *reinterpret_cast<UInt32*>(GetPixBaseAddr(GetGWorldPixMap(src.w))) = 0xFFFFFFFFu;
    *reinterpret_cast<UInt32*>(GetPixBaseAddr(GetGWorldPixMap(dst.world()))) = 0xFF000000u;
    RGBColor half = { 0x8000, 0x4000, 0xFFFF };
    OpColor(&half);
    Rect r = { 0, 0, 1, 1 };
    CopyBits(src.bits(), dst.bits(), &r, &r, blend, nullptr);
    // The op colour is the weight of the source in each channel. White over black gives 0x80 at
    // weight 0x8000, 0x40 at 0x4000 and 0xFF at full weight.
    EXPECT_EQ(image_of(dst.world()).at(0, 0), 0xFF8040FFu);
}

// The byte values are chosen so that each mode shows its edge. In red, addOver wraps 0x90 + 0x80 =
// 0x110 to 0x10, addPin stops the same sum at the pin 0x80, and subOver takes source from
// destination, 0x08 - 0x10, and wraps to 0xF8. The max and min cases have the larger byte
// sometimes in the source and sometimes in the destination.
TEST(CopyBitsModes, ArithmeticModes)
{
    struct Case {
        short mode;
        UInt32 src, dst, expected;
    } cases[] = {
        { addOver, 0xFF90A010, 0xFF801020, 0xFF10B030 },
        { addPin, 0xFF90A010, 0xFF801020, 0xFF80B030 },
        { subOver, 0xFF102030, 0xFF080808, 0xFFF8E8D8 },
        { adMax, 0xFF102030, 0xFF301020, 0xFF302030 },
        { adMin, 0xFF102030, 0xFF301020, 0xFF101020 },
    };
    for (const Case& c : cases) {
        World src(1, 1, 32);
        WorldScope dst(1, 1);
        *reinterpret_cast<UInt32*>(GetPixBaseAddr(GetGWorldPixMap(src.w))) = c.src;
        *reinterpret_cast<UInt32*>(GetPixBaseAddr(GetGWorldPixMap(dst.world()))) = c.dst;
        // Of the modes listed, addPin is the one whose result depends on this colour; green and
        // blue are pinned at full, which their sums do not reach.
        RGBColor pin = { 0x8000, 0xFFFF, 0xFFFF };
        OpColor(&pin);
        Rect r = { 0, 0, 1, 1 };
        CopyBits(src.bits(), dst.bits(), &r, &r, c.mode, nullptr);
        EXPECT_EQ(image_of(dst.world()).at(0, 0), c.expected) << "mode " << c.mode;
    }
}

// The low byte numbers the source pixels from 1 to 4, so the result tells which one each
// destination pixel was taken from.
TEST(CopyBitsScaling, PointSampled)
{
    World src(4, 1, 32);
    auto* s = reinterpret_cast<UInt32*>(GetPixBaseAddr(GetGWorldPixMap(src.w)));
    s[0] = 0xFF000001;
    s[1] = 0xFF000002;
    s[2] = 0xFF000003;
    s[3] = 0xFF000004;
    WorldScope dst(8, 1);
    Rect sr = { 0, 0, 1, 4 }, dr = { 0, 0, 1, 8 };
    CopyBits(src.bits(), dst.bits(), &sr, &dr, srcCopy, nullptr);
    Image img = image_of(dst.world());
    const UInt32 up[8] = { 1, 1, 2, 2, 3, 3, 4, 4 };
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(img.at(x, 0) & 0xFF, up[x]) << x;
    Rect half = { 0, 0, 1, 2 };
    // Halving takes source columns 0 and 2, so the values are 1 and 3. An averaging scaler would
    // mix neighbours instead.
    CopyBits(src.bits(), dst.bits(), &sr, &half, srcCopy, nullptr);
    img = image_of(dst.world());
    EXPECT_EQ(img.at(0, 0) & 0xFF, 1u);
    EXPECT_EQ(img.at(1, 0) & 0xFF, 3u);
}

TEST(CopyBitsDepths, ConversionsThroughColourTables)
{
    World src(3, 1, 32);
    auto* s = reinterpret_cast<UInt32*>(GetPixBaseAddr(GetGWorldPixMap(src.w)));
    s[0] = 0xFF000000;
    s[1] = 0xFF808080;
    s[2] = 0xFFFFFFFF;
    Rect r = { 0, 0, 1, 3 };
    {
        WorldScope grey(3, 1, 8, GetCTable(40));
        CopyBits(src.bits(), grey.bits(), &r, &r, srcCopy, nullptr);
        const auto* g = reinterpret_cast<const UInt8*>(GetPixBaseAddr(GetGWorldPixMap(grey.world())));
        EXPECT_EQ(g[0], 255); // the grey table runs from white (0) to black (255)
        // Grey 128 sits at index 255 - 128 = 127, as the table runs downwards.
        EXPECT_EQ(g[1], 127);
        EXPECT_EQ(g[2], 0);
    }
    {
        WorldScope w16(3, 1, 16);
        CopyBits(src.bits(), w16.bits(), &r, &r, srcCopy, nullptr);
        const auto* p = reinterpret_cast<const UInt16*>(GetPixBaseAddr(GetGWorldPixMap(w16.world())));
        EXPECT_EQ(p[0], 0);
        // Each channel keeps its top five bits: 0x80 >> 3 = 16. The top bit of the word stays
        // clear, so white is 0x7FFF.
        EXPECT_EQ(p[1], (16 << 10) | (16 << 5) | 16);
        EXPECT_EQ(p[2], 0x7FFF);
    }
    {
        WorldScope four(3, 1, 4, GetCTable(36));
        CopyBits(src.bits(), four.bits(), &r, &r, srcCopy, nullptr);
        const auto* p = reinterpret_cast<const UInt8*>(GetPixBaseAddr(GetGWorldPixMap(four.world())));
        // Sixteen even greys from white to black put 0x88 at index 7 and 0x77 at index 8; 0x80 is
        // 8 away from the first and 9 from the second.
        EXPECT_EQ(p[0], 0xF7); // black is 15, the high nibble is the left pixel; 50 % grey is 7
        EXPECT_EQ(p[1] >> 4, 0);
    }
}

// Returning false leaves the colour to the normal matching; returning true takes the index stored
// in position, here 1, which is black in a 1-bit world.
Boolean all_but_white_to_black(RGBColor* rgb, long* position)
{
    if (rgb->red == 0xFFFF && rgb->green == 0xFFFF && rgb->blue == 0xFFFF)
        return false;
    *position = 1;
    return true;
}

TEST(CopyBitsSearch, SearchProcedureMapsColours)
{
    World src(2, 1, 32);
    auto* s = reinterpret_cast<UInt32*>(GetPixBaseAddr(GetGWorldPixMap(src.w)));
    s[0] = 0xFFC0C0C0;
    s[1] = 0xFFFFFFFF;
    WorldScope one(2, 1, 1);
    // The light grey 0xC0 is nearer to white than to black, so a black first pixel shows that the
    // procedure was asked.
    AddSearch(all_but_white_to_black);
    Rect r = { 0, 0, 1, 2 };
    CopyBits(src.bits(), one.bits(), &r, &r, srcCopy, nullptr);
    // Removed again so that later copies do not go through it.
    DelSearch(all_but_white_to_black);
    EXPECT_TRUE(WorldMatches("SearchProc", one.world(), { "#." }));
}

TEST(CopyBitsOverlap, SourceReadBeforeItIsOverwritten)
{
    WorldScope w(8, 1, 1);
    Rect first = { 0, 0, 1, 1 };
    PaintRect(&first);
    // Doubling sweep: each copy must read the source as it was.
    Rect src = { 0, 0, 1, 4 }, dst = { 0, 1, 1, 5 };
    // Source columns 0 to 3 hold 1000 and land on columns 1 to 4, which sets column 1 alone. A
    // left-to-right copy that read its own output would carry the bit along and set columns 0 to
    // 4.
    CopyBits(w.bits(), w.bits(), &src, &dst, srcOr, nullptr);
    EXPECT_TRUE(WorldMatches("OverlapSweep", w.world(), { "##......" }));
}

TEST(CopyBitsClip, CurrentPortClipsOtherMapsDoNot)
{
    World src(4, 1, 32);
    // Sixteen bytes are the four 32-bit pixels. Their top byte is 0 too, which tells copied pixels
    // (0) from painted black (0xFF000000).
    std::memset(GetPixBaseAddr(GetGWorldPixMap(src.w)), 0, 16);
    Rect r = { 0, 0, 1, 4 };
    WorldScope dst(4, 1);
    Rect clip = { 0, 1, 1, 3 };
    ClipRect(&clip);
    CopyBits(src.bits(), dst.bits(), &r, &r, srcCopy, nullptr);
    Image img = image_of(dst.world());
    EXPECT_EQ(img.at(0, 0), kWhite);
    EXPECT_EQ(img.at(1, 0), 0u);
    EXPECT_EQ(img.at(3, 0), kWhite);
    // A mask region clips too.
    RgnHandle mask = NewRgn();
    Rect m = { 0, 0, 1, 1 };
    RectRgn(mask, &m);
    // Opens the port's clip wide, so that the mask region alone limits the second copy.
    Rect wide = { -100, -100, 100, 100 };
    ClipRect(&wide);
    EraseRect(&r);
    CopyBits(src.bits(), dst.bits(), &r, &r, srcCopy, mask);
    img = image_of(dst.world());
    EXPECT_EQ(img.at(0, 0), 0u);
    EXPECT_EQ(img.at(1, 0), kWhite);
    DisposeRgn(mask);
}

TEST(CopyDeepMaskTests, BlackAppliesWhiteKeepsGreyBlends)
{
    World src(3, 1, 32), mask(3, 1, 8, GetCTable(40));
    WorldScope dst(3, 1);
    auto* s = reinterpret_cast<UInt32*>(GetPixBaseAddr(GetGWorldPixMap(src.w)));
    s[0] = s[1] = s[2] = 0xFF000000;
    auto* m = reinterpret_cast<UInt8*>(GetPixBaseAddr(GetGWorldPixMap(mask.w)));
    m[0] = 255; // black in the grey table
    m[1] = 0;   // white
    m[2] = 128;
    Rect r = { 0, 0, 1, 3 };
    CopyDeepMask(src.bits(), mask.bits(), dst.bits(), &r, &r, &r, srcCopy, nullptr);
    Image img = image_of(dst.world());
    EXPECT_EQ(img.at(0, 0), kBlack);
    EXPECT_EQ(img.at(1, 0), kWhite);
    // Mask index 128 of 255 is the weight of the black source, which leaves 127 of the white
    // destination: 0x7F.
    EXPECT_EQ(img.at(2, 0), 0xFF7F7F7Fu);

    // CopyMask with a 1-bit mask copies where the mask is set.
    World bitMask(3, 1, 1);
    *reinterpret_cast<UInt8*>(GetPixBaseAddr(GetGWorldPixMap(bitMask.w))) = 0b10100000;
    // Back to white, so that pixel 1 shows whether the clear mask bit left it alone.
    EraseRect(&r);
    CopyMask(src.bits(), bitMask.bits(), dst.bits(), &r, &r, &r);
    img = image_of(dst.world());
    EXPECT_EQ(img.at(0, 0), kBlack);
    EXPECT_EQ(img.at(1, 0), kWhite);
    EXPECT_EQ(img.at(2, 0), kBlack);
}

// The fast paths must give exactly the bytes of the per-pixel reference.
struct FastCase {
    const char* name;
    int srcDepth, dstDepth;
    short mode;
    bool mask;
    // When set, the destination rectangle gets a random size of its own; otherwise it takes the
    // size of the source rectangle.
    bool scaled;
    bool risingMask = false; // the mask's table runs from black to white
};

// GoogleTest finds this by its name and argument type and prints the case's name in place of its
// raw bytes.
void PrintTo(const FastCase& c, std::ostream* os) { *os << c.name; }

class FastPathMatchesReference : public ::testing::TestWithParam<FastCase> { };

// Runs each random request twice from the same destination bytes, first through the per-pixel
// reference and then through copy_bits, and requires identical buffers, padding included. Sizes,
// positions, region mask and op colour change with every iteration.
TEST_P(FastPathMatchesReference, OnSeededRandomInput)
{
    const FastCase& c = GetParam();
    // The seed depends on the case alone, so a reported iteration number leads back to the same
    // input.
    std::mt19937 rng(1234 + c.srcDepth * 7 + c.mode);
    int fastCount = 0;
    for (int iter = 0; iter < 40; ++iter) {
        World src(37, 23, c.srcDepth), dst(41, 29, c.dstDepth),
            mask(37, 23, 8, c.risingMask ? rising_grey_ramp() : GetCTable(40));
        fill_words(src.w, rng);
        fill_words(dst.w, rng);
        fill_words(mask.w, rng);
        // Both ends are included, and hi must not be below lo: hi = lo - 1 would make the divisor
        // zero.
        auto rnd = [&](int lo, int hi) { return short(lo + int(rng() % unsigned(hi - lo + 1))); };
        // Rectangles may stick out of their worlds on every side. The left edge can be -3, and the
        // right edge can reach 10 + 30 = 40 in a source 37 pixels wide.
        Rect sr = { rnd(-3, 10), rnd(-3, 10), 0, 0 };
        sr.bottom = short(sr.top + rnd(1, 16));
        sr.right = short(sr.left + rnd(1, 30));
        Rect dr = { rnd(-2, 12), rnd(-2, 12), 0, 0 };
        dr.bottom = short(dr.top + (c.scaled ? rnd(1, 20) : sr.bottom - sr.top));
        dr.right = short(dr.left + (c.scaled ? rnd(1, 35) : sr.right - sr.left));
        RgnHandle maskRgn = nullptr;
        // Iterations 0, 3, 6 and so on use an oval mask region, 14 of the 40; the rest pass none.
        if (iter % 3 == 0) {
            maskRgn = NewRgn();
            Rect a = { rnd(0, 10), rnd(0, 10), rnd(12, 29), rnd(12, 41) };
            OpenRgn();
            FrameOval(&a);
            CloseRgn(maskRgn);
        }
        // Values in braces are evaluated from left to right, so the draws from the generator keep
        // their order.
        RGBColor op = { UInt16(rng()), UInt16(rng()), UInt16(rng()) };
        // OpColor is stored in the current port. This 1x1 world is made current to hold it, which
        // leaves the caller's port unchanged.
        World holder(1, 1, 32);
        CGrafPtr savedPort;
        GDHandle savedDev;
        GetGWorld(&savedPort, &savedDev);
        SetGWorld(holder.w, nullptr);
        OpColor(&op);
        // The mask has the size of the source and shares its rectangle, so mask and source pixels
        // correspond one to one.
        lv::CopyRequest req { src.bits(), c.mask ? mask.bits() : nullptr, dst.bits(), sr, sr, dr, c.mode, maskRgn };
        fastCount += lv::copy_bits_has_fast_path(req);
        std::vector<char> before = bytes_of(dst.w);
        lv::copy_bits_reference(req);
        std::vector<char> expected = bytes_of(dst.w);
        // copy_bits must start from the same destination as the reference did, since blending
        // reads it.
        set_bytes(dst.w, before);
        lv::copy_bits(req);
        std::vector<char> actual = bytes_of(dst.w);
        // Has to come before the end of the iteration, where holder, the current port until now,
        // is disposed of.
        SetGWorld(savedPort, savedDev);
        if (maskRgn)
            DisposeRgn(maskRgn);
        // ASSERT_EQ leaves the function on failure, so the port and the region are dealt with
        // before it.
        ASSERT_EQ(actual, expected) << c.name << " iteration " << iter;
    }
    // Without this the test would still pass if no request took a fast path, comparing the
    // reference with itself.
    EXPECT_GT(fastCount, 10) << "the fast path was not taken";
}

const FastCase kFast[] = {
    { "Copy32", 32, 32, srcCopy, false, false },
    { "Copy32Scaled", 32, 32, srcCopy, false, true },
    { "Copy8", 8, 8, srcCopy, false, false },
    { "Copy16Scaled", 16, 16, srcCopy, false, true },
    { "Blend32", 32, 32, blend, false, false },
    { "Blend32Scaled", 32, 32, blend, false, true },
    { "DeepMask32", 32, 32, srcCopy, true, false },
    { "DeepMask32Scaled", 32, 32, srcCopy, true, true },
    { "DeepMask32RisingRamp", 32, 32, srcCopy, true, false, true },
    { "DeepMask32RisingRampScaled", 32, 32, srcCopy, true, true, true },
};

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(CopyBits, FastPathMatchesReference, ::testing::ValuesIn(kFast),
    [](const ::testing::TestParamInfo<FastCase>& info) { return std::string(info.param.name); });

}

namespace {

TEST(CopyBitsDither, ReducingAveragesTheSourceBox)
{
    World src(4, 4, 1);
    {
        CGrafPtr port;
        GDHandle dev;
        GetGWorld(&port, &dev);
        SetGWorld(src.w, nullptr);
        Rect all = { 0, 0, 4, 4 }, quarter = { 0, 0, 2, 1 }, half = { 0, 2, 2, 4 };
        EraseRect(&all);
        PaintRect(&quarter); // one bit of four in the left 2×2 box... two of four
        PaintRect(&half);    // the right box full
        SetGWorld(port, dev);
    }
    WorldScope grey(2, 2, 4, GetCTable(36));
    // Each destination pixel stands for a 2x2 box of source bits. The top-left box has column 0
    // set and column 1 clear, so a point sample would give pure black or white instead of the
    // middle grey.
    Rect sr = { 0, 0, 4, 4 }, dr = { 0, 0, 2, 2 };
    CopyBits(src.bits(), grey.bits(), &sr, &dr, ditherCopy, nullptr);
    const auto* p = reinterpret_cast<const UInt8*>(GetPixBaseAddr(GetGWorldPixMap(grey.world())));
    EXPECT_EQ(p[0] >> 4, 7);  // half covered: the table grey nearest 50 % (34952)
    EXPECT_EQ(p[0] & 15, 15); // fully covered: black
    // The second row starts one full row stride further on, not one byte.
    long rb = GetPixRowBytes(GetGWorldPixMap(grey.world()));
    EXPECT_EQ(p[rb], 0); // the bottom row is empty: white
    // Between equal sizes ditherCopy is srcCopy.
    WorldScope same(4, 4, 1);
    CopyBits(src.bits(), same.bits(), &sr, &sr, ditherCopy, nullptr);
    EXPECT_TRUE(WorldMatches("DitherSameSize", same.world(), { "#.##", "#.##", "....", "...." }));
}

}

// ---- The vector loops against the per-channel formula ----------------------------------------

namespace {

// The obvious channel mix: both bytes widened to 16 bits, weighted, the high byte kept.
UInt32 mix_byte(UInt32 d, UInt32 s, UInt32 w)
{
    // Multiplying by 257 widens a byte to 16 bits, and adding 32767 rounds the division. For d =
    // 0, s = 255 and w = 0x8000 the quotient is 32768, whose high byte is 0x80.
    return UInt32((UInt64(d) * 257 * (65535 - w) + UInt64(s) * 257 * w + 32767) / 65535) >> 8;
}

TEST(PixelLoops, BlendOfEveryBytePairAtAwkwardWeights)
{
    // Each triple weights red, green and blue in that order. The set holds both extremes, values
    // near one half and values on either side of 256, where rounding or a lost low byte would
    // show.
    const UInt16 weights[][3] = { { 0, 0, 0 }, { 65535, 65535, 65535 }, { 0x8000, 0x8080, 0x7FFF }, { 1, 256, 257 },
        { 0xFFFE, 0x00FF, 0x0100 }, { 12345, 54321, 40000 } };
    std::vector<UInt32> src(65536), dst(65536), fast, portable;
    for (UInt32 i = 0; i < 65536; ++i) {
        // Every (destination, source) byte pair in each channel, alpha arbitrary.
        src[i] = (i * 0x9E3779B9u & 0xFF000000u) | ((i & 255) << 16) | ((i >> 8) << 8) | ((i * 7) & 255);
        // Red and green use the two halves of i the opposite way round: at i = 0x1234 red mixes
        // source 0x34 into destination 0x12, and green mixes source 0x12 into destination 0x34.
        dst[i] = (i * 0x85EBCA6Bu & 0xFF000000u) | ((i >> 8) << 16) | ((i & 255) << 8) | ((i * 13 + 5) & 255);
    }
    for (const auto& w : weights) {
        // Odd starts and lengths reach the scalar edges of the vector loop.
        for (std::size_t start : { 0, 1, 3 }) {
            fast = dst;
            portable = dst;
            // Ends the run two pixels before the end of the buffer for every start, so there is a
            // pixel after it to check for overruns.
            std::size_t n = src.size() - start - 2;
            lv::blend_run32(fast.data() + start, src.data() + start, n, w);
            lv::blend_run32_portable(portable.data() + start, src.data() + start, n, w);
            ASSERT_EQ(fast, portable) << w[0] << " " << w[1] << " " << w[2];
            for (std::size_t i = start; i < start + n; ++i) {
                UInt32 d = dst[i], s = src[i];
                // The result's top byte is 0xFF whatever the inputs hold there.
                UInt32 want = 0xFF000000u | mix_byte((d >> 16) & 255, (s >> 16) & 255, w[0]) << 16
                    | mix_byte((d >> 8) & 255, (s >> 8) & 255, w[1]) << 8 | mix_byte(d & 255, s & 255, w[2]);
                ASSERT_EQ(fast[i], want) << "pixel " << i << " weights " << w[0] << " " << w[1] << " " << w[2];
            }
            ASSERT_EQ(fast[start + n], dst[start + n]) << "wrote past the run";
        }
    }
}

TEST(PixelLoops, WeightedCopyOfEveryBytePair)
{
    std::mt19937 rng(5);
    // The two extra pixels are guards, one at each end, that the run must not touch. The run
    // covers indexes 1 to 65536, and index 65536 repeats the byte pairs of index 0, so none is
    // missed.
    const std::size_t n = 65536 + 2;
    std::vector<UInt32> src(n), dst(n);
    std::vector<UInt8> weight(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Each channel meets every (destination, source) byte pair once.
        UInt32 lo = UInt32(i & 255), hi = UInt32((i >> 8) & 255);
        src[i] = lo << 24 | hi << 16 | lo << 8 | ((lo * 7 + hi) & 255);
        // Multiplying by an odd number only reorders the 256 byte values, so the mixed channels
        // also meet each pair once.
        dst[i] = hi << 24 | lo << 16 | ((hi * 3 + lo) & 255) << 8 | hi;
    }
    for (bool inverted : { false, true }) {
        for (UInt32 w : { 0, 1, 2, 64, 127, 128, 129, 200, 253, 254, 255 }) {
            // Runs of one weight (the all-keep and all-take blocks) and runs of random weights.
            for (std::size_t i = 0; i < n; ++i)
                weight[i] = UInt8(i % 8 < 4 ? w : rng());
            // Both versions start from the same destination; the weights alternate between four
            // fixed and four random ones.
            std::vector<UInt32> fast = dst, portable = dst;
            lv::weighted_copy_run32(fast.data() + 1, src.data() + 1, weight.data() + 1, n - 2, inverted);
            lv::weighted_copy_run32_portable(portable.data() + 1, src.data() + 1, weight.data() + 1, n - 2, inverted);
            ASSERT_EQ(fast, portable) << "weight " << w << (inverted ? " inverted" : "");
            // Checks every fourth pixel against the formula, which alternates between fixed and
            // random weights. For w = 2 it visits 3, 7, 11 and so on; the comparison with the
            // portable loop covers the others.
            for (std::size_t i = 1 + w % 4; i + 1 < n; i += 4) {
                // Inverted means that 0 takes the source in full and 255 keeps the destination.
                // The factor 257 below widens the weight, so 255 becomes the full 65535.
                UInt32 out = 0, ww = inverted ? 255u - weight[i] : weight[i];
                // All four bytes are mixed here, the top one included, while the blend loop sets
                // that byte to 0xFF.
                for (int sh = 0; sh < 32; sh += 8)
                    out |= mix_byte((dst[i] >> sh) & 255, (src[i] >> sh) & 255, ww * 257) << sh;
                ASSERT_EQ(fast[i], out) << "pixel " << i << " weight " << ww;
            }
            EXPECT_EQ(fast[0], dst[0]);
            EXPECT_EQ(fast[n - 1], dst[n - 1]);
        }
    }
}

// Pattern fills of regions and shapes against a per-pixel model: inside the shape and the
// clip, the pattern bit of the pixel's place in the map picks the fore or back colour.
TEST(PixelLoops, PatternFillsMatchThePerPixelModel)
{
    std::mt19937 rng(17);
    auto rnd = [&](int lo, int hi) { return short(lo + int(rng() % unsigned(hi - lo + 1))); };
    for (int iter = 0; iter < 60; ++iter) {
        WorldScope w(rnd(1, 70), rnd(1, 50));
        // Moves the local coordinates away from the map's corner. The bounds are read afterwards,
        // so they already include the shift.
        SetOrigin(rnd(-20, 20), rnd(-20, 20));
        Rect bounds;
        GetPortBounds(w.world(), &bounds);
        Pattern pat;
        for (auto& row : pat.pat)
            row = rng() % 3 == 0 ? UInt8(rng() % 2 ? 0xFF : 0) : UInt8(rng());
        RGBColor fore = { UInt16(rng()), UInt16(rng()), UInt16(rng()) }, back = { UInt16(rng()), UInt16(rng()), UInt16(rng()) };
        RGBForeColor(&fore);
        RGBBackColor(&back);
        Rect a = { rnd(-30, 40), rnd(-30, 60), 0, 0 };
        a.bottom = short(a.top + rnd(0, 60));
        a.right = short(a.left + rnd(0, 80));
        // A rectangular clip paints spans directly; a ring-shaped one goes through regions.
        RgnHandle clip = NewRgn();
        Rect c = { rnd(-30, 30), rnd(-30, 50), 0, 0 };
        c.bottom = short(c.top + rnd(0, 60));
        c.right = short(c.left + rnd(0, 80));
        OpenRgn();
        FrameRect(&c);
        // Two nested frames enclose a ring, so odd iterations get a clip with a hole, as long as
        // the rectangle is large enough to keep one after the inset.
        if (iter % 2) {
            Rect hole = c;
            InsetRect(&hole, 3, 2);
            FrameRect(&hole);
        }
        CloseRgn(clip);
        // SetClip copies the region, so clip can still be tested against below and must be
        // disposed of here.
        SetClip(clip);
        RgnHandle shape = NewRgn();
        OpenRgn();
        FrameOval(&a);
        CloseRgn(shape);
        // Both calls have to cover exactly the pixels of the region recorded from FrameOval, so
        // one model serves for both.
        if (iter % 3 == 0)
            FillRgn(shape, &pat);
        else
            FillOval(&a, &pat);
        Image got = image_of(w.world());
        for (int y = 0; y < got.height; ++y)
            for (int x = 0; x < got.width; ++x) {
                // Turns an image position into the port's local coordinates, in which the shape
                // and the clip are expressed.
                Point pt { short(bounds.top + y), short(bounds.left + x) };
                UInt32 want = kWhite;
                if (PtInRgn(pt, shape) && PtInRgn(pt, clip)) {
                    // The pattern is anchored to the map's top-left pixel and ignores SetOrigin,
                    // hence y and x rather than pt. Column 10 tests bit 0x80 >> 2 = 0x20.
                    const RGBColor& col = (pat.pat[y & 7] & (0x80 >> (x & 7))) ? fore : back;
                    // A 32-bit pixel keeps the high byte of each 16-bit colour channel.
                    want = 0xFF000000u | UInt32(col.red >> 8) << 16 | UInt32(col.green >> 8) << 8 | UInt32(col.blue >> 8);
                }
                ASSERT_EQ(got.at(x, y), want) << "iteration " << iter << " pixel " << x << "," << y;
            }
        DisposeRgn(shape);
        DisposeRgn(clip);
    }
}

}
