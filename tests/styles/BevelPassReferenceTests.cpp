// The bevel's two passes, byte for byte, against the plain routines they replace, kept
// here as references: the edge stroke against stamping the pen disc point by point
// word by word into a cleared target and reducing the whole target; an edge mask stamped
// into a field that is uneven already against StampBevelBrushMin at every edge pixel
// (the field built from the top is checked with the height field's own table).
// The passes gather stamps in windows and chunks, skip what is clear and work in bands
// on worker threads: none of that may change a byte.
#include "styles/MaskTestHelpers.h"

#include "foundation/ParallelBands.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/quartz/CGPath.h"
#include "render/DrawObject.h"
#include "styles/BevelBrush.h"
#include "styles/MaskReduction.h"
#include "styles/StrokeMask.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>

using namespace lv::test;

namespace {

// The strip of 32 shifted discs, and the same strip drawn as it was first written: erased
// through the port, the disc painted into cell 0 and copied into cells 1 … 31 with CopyBits.
class StripBevelMask : public CBevelMask {
public:
    // The strip's bytes, or empty when it could not be made.
    std::vector<UInt8> strip(SInt32 pen)
    {
        penSize = pen;
        penRect = Rect { 0, 0, SInt16(pen), SInt16(pen) };
        if (make_brush_strip(false, memFullErr) || !stripWorld)
            return {};
        std::vector<UInt8> bytes = bytes_of(stripWorld);
        UnlockBrushPixels();
        dispose_brush_worlds();
        return bytes;
    }
    std::vector<UInt8> drawn_strip(SInt32 pen)
    {
        const SInt32 cell = (pen + 31 + 31) / 32 * 32;
        const Rect disc { 0, 0, SInt16(pen), SInt16(pen) };
        Rect all = disc;
        all.right = SInt16(std::min<SInt32>(32 * cell, 32767));
        World world = new_world(1, all.right, pen);
        fill_bytes(world.get(), 0xC3);
        GWorldPtr savedPort = nullptr;
        GDHandle savedDevice = nullptr;
        GetGWorld(&savedPort, &savedDevice);
        SetGWorld(world.get(), nullptr);
        EraseRect(&all);
        PaintOval(&disc);
        for (SInt32 i = 1; i < 32; ++i) {
            Rect to = disc;
            OffsetRect(&to, SInt16(i * cell + i), 0);
            CopyBits(GetPortBitMapForCopyBits(world.get()), GetPortBitMapForCopyBits(world.get()), &disc, &to, srcCopy,
                nullptr);
        }
        SetGWorld(savedPort, savedDevice);
        return bytes_of(world.get());
    }
};

class BevelPassReferenceTest : public MaskStateTest {
protected:
    void TearDown() override
    {
        ForgetDrawObjectMaskFields(&m_object);
        MaskStateTest::TearDown();
    }
    CDrawObject m_object;
};

} // namespace

TEST_F(BevelPassReferenceTest, StripCellsHoldTheDiscShiftedByTheirIndex)
{
    // Pens up to 57 fit a word and are written into the cells directly; wider ones copied.
    for (const SInt32 pen : { 1, 2, 3, 4, 5, 7, 8, 9, 13, 16, 31, 32, 33, 50, 57, 58, 64, 100 }) {
        StripBevelMask mask;
        const std::vector<UInt8> strip = mask.strip(pen);
        ASSERT_FALSE(strip.empty()) << "pen " << pen;
        EXPECT_TRUE(strip == mask.drawn_strip(pen)) << "pen " << pen;
    }
}

TEST_F(BevelPassReferenceTest, APenTooWideForTheStripBuildsNothingAndReadsNothingPastIt)
{
    // 32 cells of 992 bits are the widest strip a world's bounds hold: pens up to 961.
    StripBevelMask widest;
    EXPECT_FALSE(widest.strip(961).empty());
    StripBevelMask tooWide;
    EXPECT_TRUE(tooWide.strip(962).empty());

    // Stroked with the brush, such a pen leaves the output as it was.
    OutlineList list;
    list.add_part({ polygon({ { 100, 100 }, { 900, 100 }, { 900, 900 } }) });
    World target = new_world(1, 1200, 1200);
    World output = new_world(4, 300, 300);
    fill_bytes(output.get(), 0x5A);
    gStrokeMaskUsesQuartz = 0;
    CStrokeMask mask;
    mask.Make(1, 1000, nullptr, list.handle(), target.get(), nullptr, nullptr, nullptr, output.get(), 4, 0);
    gStrokeMaskUsesQuartz = 1;
    const std::vector<UInt8> bytes = bytes_of(output.get());
    EXPECT_TRUE(bytes == std::vector<UInt8>(bytes.size(), 0x5A));
}

TEST_F(BevelPassReferenceTest, EdgeStrokeIsTheDiscStampedAtEveryPointAndReducedWhole)
{
    enum Shapes { kShapeSet, kPastTheEdges, kSinglePoints, kHairlines };
    struct Case {
        Shapes shapes;
        int width, height; // output pixels
        SInt32 factor;
        short depth;
        UInt8 dither;
        SInt32 pen;
        int left, top; // of the worlds' bounds, in target pixels
    };
    // Targets over a megabyte are built in bands on worker threads; pens past 57 do not fit
    // a word; factor 4 into 4 bits reduces only what was stamped, the others everything.
    const Case cases[] = {
        { kShapeSet, 1536, 512, 4, 4, 0, 4, 0, 0 },
        { kShapeSet, 1536, 512, 4, 4, 0, 13, 0, 0 },
        { kShapeSet, 1536, 512, 4, 8, 0, 4, 0, 0 },
        { kShapeSet, 1536, 512, 4, 4, 1, 4, 0, 0 },
        { kShapeSet, 1152, 384, 3, 4, 0, 9, 0, 0 },
        { kShapeSet, 384, 128, 4, 4, 0, 57, 0, 0 },
        { kShapeSet, 384, 128, 4, 4, 0, 58, 0, 0 },
        { kShapeSet, 383, 130, 4, 4, 0, 1, 36, 20 },
        { kPastTheEdges, 1501, 700, 4, 4, 0, 4, 0, 0 },
        { kPastTheEdges, 1501, 700, 4, 4, 0, 50, -12, 8 },
        { kPastTheEdges, 301, 90, 4, 8, 1, 7, 0, 0 },
        { kSinglePoints, 700, 600, 4, 4, 0, 4, 0, 0 },
        { kSinglePoints, 700, 600, 4, 4, 0, 31, 0, 0 },
        { kHairlines, 1600, 900, 4, 4, 0, 2, 0, 0 },
        { kHairlines, 1600, 900, 4, 4, 0, 4, 0, 0 },
    };
    for (const Case& c : cases) {
        const double W = c.width * c.factor, H = c.height * c.factor;
        OutlineList list;
        switch (c.shapes) {
        case kShapeSet:
            add_shape_set(list, c.factor * c.width / 192.0);
            break;
        case kPastTheEdges:
            // Lines leaving every side, corners outside, and a circle round the far corner.
            list.add_part({ polygon({ { -40, H / 3 }, { W + 30, H / 2 }, { W / 2, H + 50 }, { W / 3, -20 } }) });
            list.add_part({ circle(W - 3, H - 2, W / 7) });
            list.add_part({ polygon({ { 1, 1 }, { W - 2, 1 }, { W - 2, H - 2 }, { 1, H - 2 } }) });
            break;
        case kSinglePoints:
            for (int i = 0; i < 40; ++i)
                add_open_contour(list, { { (i * 97) % int(W), (i * 53) % int(H) } });
            add_open_contour(list, { { W - 1, H - 1 } });
            add_open_contour(list, { { 0, 0 } });
            break;
        case kHairlines:
            // Long lines at shallow and steep slopes, each crossing many bands.
            add_open_contour(list, { { 0, 5 }, { W - 1, 9 } });
            add_open_contour(list, { { 7, 0 }, { 11, H - 1 } });
            add_open_contour(list, { { 0, H - 1 }, { W - 1, 0 } });
            add_open_contour(list, { { W / 2, 3 }, { W / 2 + 3, H / 2 }, { W - 5, H - 4 } });
            break;
        }
        const std::string what = "case " + std::to_string(&c - cases) + ", pen " + std::to_string(c.pen);
        World target = new_world(1, int(W), int(H), c.left, c.top);
        World output = new_world(c.depth, c.width, c.height, c.left, c.top);
        World expectedTarget = new_world(1, int(W), int(H), c.left, c.top);
        World expectedOutput = new_world(c.depth, c.width, c.height, c.left, c.top);
        for (GWorldPtr w : { target.get(), expectedTarget.get() })
            fill_bytes(w, 0xA5); // the target is cleared wherever it is read
        for (GWorldPtr w : { output.get(), expectedOutput.get() })
            fill_bytes(w, 0x5A);
        CBevelMask mask;
        mask.Make(1, c.pen, nullptr, list.handle(), target.get(), nullptr, nullptr, nullptr, output.get(), c.factor,
            c.dither);
        PlainEdgeMask reference;
        ASSERT_EQ(reference.build(c.pen, list.handle(), expectedTarget.get(), expectedOutput.get(), c.factor, c.dither),
            noErr)
            << what;
        // With the table reducer the stroke is stamped in scratch bands and the target left
        // as it was; otherwise the target holds the stroke.
        const bool tableReducer = c.factor == 4 && c.depth == 4 && !c.dither;
        if (tableReducer) {
            EXPECT_TRUE(bytes_of(target.get()) == std::vector<UInt8>(bytes_of(target.get()).size(), 0xA5))
                << what << ": target";
        } else {
            EXPECT_TRUE(bytes_of(target.get()) == bytes_of(expectedTarget.get())) << what << ": target";
        }
        if (c.shapes == kSinglePoints) { // the disc at (0, 0) reaches over the top and left edges
            EXPECT_TRUE(bit_at(expectedTarget.get(), 0, 0) && coverage_at(output.get(), 0, 0) > 0) << what;
        }
        EXPECT_TRUE(bytes_of(output.get()) == bytes_of(expectedOutput.get())) << what << ": output";
    }
}

namespace {

// Fields of w × h (their rows padded), each 0x1234 before it is built.
std::vector<UInt16> new_field(int w, int h, int& pitch)
{
    pitch = w + 5;
    return std::vector<UInt16>(size_t(pitch) * size_t(h), 0x1234);
}

} // namespace

TEST_F(BevelPassReferenceTest, StampingAMaskIntoAFieldKeepsWhatIsLowerAlready)
{
    // Without the top set first, the stamps lower a field that is already uneven.
    OutlineList shapes;
    add_shape_set(shapes, 4.0 * 768 / 192.0);
    const EdgeMask edge = bevel_edge_of(shapes.handle(), 768, 256);
    int pitch = 0;
    std::vector<UInt16> field = new_field(768, 256, pitch);
    std::mt19937 rng(9);
    for (UInt16& v : field)
        v = UInt16(0x7000 + rng() % 0x9000);
    std::vector<UInt16> expected = field;
    const Rect bounds { 0, 0, 256, 768 };
    BevelBrush brush;
    InitBevelBrush(&brush, 6, 100, nullptr, field.data(), pitch * 2, &bounds);
    ASSERT_TRUE(LockBevelBrush(&brush));
    StampBevelBrushEdgeMask(&brush, edge.bytes.data(), edge.rowBytes, edge.h, edge.w);
    brush.destPixels = expected.data();
    for (int y = 0; y < edge.h; ++y)
        for (int x = 0; x < edge.w; ++x)
            if (const int level = edge.at(x, y))
                StampBevelBrushMin(&brush, x, y, 15 - level);
    UnlockBevelBrush(&brush);
    DisposeBevelBrushWorld(&brush);
    EXPECT_TRUE(field == expected);
}

namespace {

// The text's letters at `size` pixels an em from the installed font `family`, their curves
// flattened into lines, with the baseline at `baseline` and the first letter at `left`
// (target pixels).
void add_letters(OutlineList& list, const char* family, std::u16string_view text, double size, double left,
    double baseline)
{
    const SInt16 number = lv::font_number(family);
    ASSERT_NE(number, kInvalidFontFamily) << family << " is not installed";
    const std::shared_ptr<const lv::Font> font = lv::font_for_number(number);
    ASSERT_TRUE(font);
    CGMutablePathRef path = CGPathCreateMutable();
    lv::append_text_outline(*font, text, size, left, -baseline, path, true);
    struct State {
        std::vector<Contour> contours;
        CGPoint current {};
    } st;
    CGPathApply(path, &st, [](void* info, const CGPathElement* e) {
        auto& s = *static_cast<State*>(info);
        // y up in the font: flipped onto the target's rows.
        auto add = [&s](CGPoint p) { s.contours.back().emplace_back(p.x, -p.y); };
        switch (e->type) {
        case kCGPathElementMoveToPoint:
            s.contours.emplace_back();
            add(s.current = e->points[0]);
            break;
        case kCGPathElementAddLineToPoint:
            add(s.current = e->points[0]);
            break;
        case kCGPathElementAddQuadCurveToPoint:
        case kCGPathElementAddCurveToPoint: {
            const bool cubic = e->type == kCGPathElementAddCurveToPoint;
            const CGPoint p0 = s.current, c1 = e->points[0], c2 = cubic ? e->points[1] : e->points[0],
                          p3 = e->points[cubic ? 2 : 1];
            for (int k = 1; k <= 12; ++k) {
                const double t = k / 12.0, u = 1 - t;
                add(CGPoint { u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p3.x,
                    u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p3.y });
            }
            s.current = p3;
            break;
        }
        default:
            break;
        }
    });
    CGPathRelease(path);
    for (Contour& c : st.contours)
        if (c.size() > 1) {
            c.pop_back(); // closed by the list
            list.add_part({ c });
        }
}

} // namespace

TEST_F(BevelPassReferenceTest, StrokesOfLettersAndEveryRateMatchTheReferenceOnOneThreadAndInBands)
{
    enum Shapes { kRingAndStar, kSerifLetters, kSansLetters, kThinStrokes, kLettersPastTheEdges };
    struct Case {
        Shapes shapes;
        int width, height; // output pixels
        SInt32 factor;
        short depth;
        UInt8 dither;
        SInt32 pen;
        bool stroke; // the stroke mask's brush build, else the bevel's edge
        SInt32 mode;
    };
    // The benchmark's scene; letters with curves, counters and serifs of two shipped fonts;
    // strokes a pixel wide; rates 1, 2 and 4 into 4- and 8-bit outputs, with and without
    // dither; pens from 1 to 100; both builds and every mode Make is given.
    const Case cases[] = {
        { kRingAndStar, 1000, 1000, 4, 4, 0, 4, false, 1 },
        { kRingAndStar, 500, 500, 4, 4, 0, 100, false, 1 },
        { kSerifLetters, 1400, 300, 4, 4, 0, 4, false, 1 },
        { kSerifLetters, 1400, 300, 4, 4, 0, 1, false, 0 },
        { kSerifLetters, 1400, 300, 4, 8, 0, 6, true, 1 },
        { kSansLetters, 900, 260, 4, 4, 0, 4, true, 2 },
        { kSansLetters, 900, 260, 2, 4, 0, 4, false, 1 },
        { kSansLetters, 900, 260, 2, 8, 1, 3, false, 1 },
        { kSansLetters, 1700, 500, 1, 4, 0, 4, false, 1 },
        { kSansLetters, 1700, 500, 1, 8, 0, 2, true, 1 },
        { kThinStrokes, 1200, 700, 4, 4, 0, 1, false, 1 },
        { kThinStrokes, 1200, 700, 4, 4, 0, 2, false, 1 },
        { kThinStrokes, 1200, 700, 2, 4, 1, 1, false, 1 },
        { kLettersPastTheEdges, 600, 150, 4, 4, 0, 9, false, 1 },
        { kLettersPastTheEdges, 600, 150, 1, 8, 0, 9, true, 1 },
    };
    for (const Case& c : cases) {
        const double W = c.width * c.factor, H = c.height * c.factor;
        OutlineList list;
        switch (c.shapes) {
        case kRingAndStar:
            add_ring_and_star(list, W / 8000.0);
            break;
        case kSerifLetters:
            add_letters(list, "Liberation Serif", u"Bevel Quiz gå", H * 0.6, 10, H * 0.75);
            break;
        case kSansLetters:
            add_letters(list, "DejaVu Sans", u"Rag & 08%", H * 0.7, 5, H * 0.8);
            break;
        case kThinStrokes:
            // Lines at every slope through a centre, and a hairline spiral of short steps.
            for (int i = 0; i < 24; ++i) {
                const double a = M_PI * i / 24;
                add_open_contour(list, { { W / 2 - W / 3 * std::cos(a), H / 2 - H / 3 * std::sin(a) },
                                           { W / 2 + W / 3 * std::cos(a), H / 2 + H / 3 * std::sin(a) } });
            }
            {
                Contour spiral;
                for (int i = 0; i < 400; ++i)
                    spiral.emplace_back(W / 4 + i * 0.5 * std::cos(i * 0.1), H / 4 + i * 0.3 * std::sin(i * 0.1));
                add_open_contour(list, spiral);
            }
            break;
        case kLettersPastTheEdges:
            // Letters taller than the worlds, starting left of them and running past the right.
            add_letters(list, "DejaVu Sans", u"Wg", H * 1.6, -W * 0.1, H * 1.1);
            add_letters(list, "Liberation Serif", u"M", H * 1.5, W * 0.7, H * 1.0);
            break;
        }
        ASSERT_FALSE(HasFatalFailure());
        const std::string what = "case " + std::to_string(&c - cases) + ", pen " + std::to_string(c.pen);
        World expectedTarget = new_world(1, int(W), int(H));
        World expectedOutput = new_world(c.depth, c.width, c.height);
        fill_bytes(expectedTarget.get(), 0xA5);
        fill_bytes(expectedOutput.get(), 0x5A);
        PlainEdgeMask reference;
        ASSERT_EQ(reference.build(c.pen, list.handle(), expectedTarget.get(), expectedOutput.get(), c.factor, c.dither),
            noErr)
            << what;
        // The bevel leaves its target as it was with the table reducer; else it holds the stroke.
        const bool untouched = !c.stroke && c.factor == 4 && c.depth == 4 && !c.dither;
        for (const bool oneThread : { true, false }) {
            std::optional<lv::SerialBands> serial;
            if (oneThread)
                serial.emplace();
            World target = new_world(1, int(W), int(H));
            World output = new_world(c.depth, c.width, c.height);
            fill_bytes(target.get(), 0xA5);
            fill_bytes(output.get(), 0x5A);
            if (c.stroke) {
                gStrokeMaskUsesQuartz = 0;
                CStrokeMask mask;
                mask.Make(c.mode, c.pen, nullptr, list.handle(), target.get(), nullptr, nullptr, nullptr, output.get(),
                    c.factor, c.dither);
                gStrokeMaskUsesQuartz = 1;
            } else {
                CBevelMask mask;
                mask.Make(c.mode, c.pen, nullptr, list.handle(), target.get(), nullptr, nullptr, nullptr, output.get(),
                    c.factor, c.dither);
            }
            const std::string where = what + (oneThread ? ", one thread" : ", in bands");
            if (untouched)
                EXPECT_TRUE(bytes_of(target.get()) == std::vector<UInt8>(bytes_of(target.get()).size(), 0xA5))
                    << where << ": target";
            else
                EXPECT_TRUE(bytes_of(target.get()) == bytes_of(expectedTarget.get())) << where << ": target";
            EXPECT_TRUE(bytes_of(output.get()) == bytes_of(expectedOutput.get())) << where << ": output";
        }
        // Something was stroked.
        const std::vector<UInt8> drawn = bytes_of(expectedTarget.get());
        EXPECT_GT(std::count_if(drawn.begin(), drawn.end(), [](UInt8 b) { return b != 0; }), 100) << what;
    }
}
