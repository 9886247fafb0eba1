// The filter library against plain reference computations: each filter's pixels are
// checked against the formula written out here on small images.
#include "platform/coreimage/CoreImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

// Builds small pictures in memory, runs them through filters fetched by name, renders the result
// to a tile and compares it with values computed here or known in advance. Almost every filter
// test goes through apply, which sets the inputs and hands back a lazily checked output image;
// rendering it over a chosen region gives premultiplied floats, addressed from the region's corner
// rather than from world coordinates. Colour formulas are stated on straight colour, so those
// tiles are divided by alpha first. The later tests cover plane and tile rendering, the filters'
// own descriptions, drawing into 32-bit words and files. The tests share no mutable state and can
// run in any order.
constexpr double kPi = 3.14159265358979323846;

// A 4×3 straight-alpha picture with distinct colours, one half-transparent pixel.
CIImageRef sample_picture()
{
    // Rows are appended from y 0 with no padding, which the stride of 16 bytes (4 pixels of 4)
    // relies on. Red depends on x, green on y and blue on both, so a swapped axis or channel
    // changes the numbers. No product leaves a byte: the largest value is 200.
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            px.push_back(std::uint8_t(40 + x * 50));
            px.push_back(std::uint8_t(200 - y * 60));
            px.push_back(std::uint8_t(30 + (x + y) * 25));
            px.push_back(x == 3 && y == 2 ? 128 : 255);
        }
    return CIImage::imageWithRGBA8(px.data(), 4, 3, 16, false);
}

// Failed lookups and refused inputs are recorded as test failures here, but the test itself goes
// on, so a caller that needs the image must still check for null. A null `in` means the input
// image is left unset, as the generators need.
CIImageRef apply(const char* name, CIImageRef in, std::vector<std::pair<std::string, CIValue>> values)
{
    auto f = CIFilter::filterWithName(name);
    EXPECT_TRUE(f) << name;
    if (!f)
        return nullptr;
    if (in) {
        EXPECT_TRUE(f->setValue("inputImage", in));
    }
    for (auto& [k, v] : values)
        EXPECT_TRUE(f->setValue(k, v)) << name << " " << k;
    return f->outputImage();
}

// Straight colour of a premultiplied pixel.
std::array<float, 4> straight(const float* p)
{
    // A fully transparent pixel gives 0 for its colour instead of dividing by zero. For the
    // half-transparent pixel of sample_picture, red 190 is held as 0.745 × 0.502 = 0.374, and the
    // division brings back 0.745.
    return { p[3] > 0 ? p[0] / p[3] : 0, p[3] > 0 ? p[1] / p[3] : 0, p[3] > 0 ? p[2] / p[3] : 0, p[3] };
}

using Reference = std::function<std::array<float, 3>(std::array<float, 3>)>;

// One filter setting and the formula it must match. The formula may return values above 1 and they
// are compared unclamped: one stop of exposure takes green 200/255 to 1.57, so the tile has to
// keep it.
struct PointCase {
    const char* filter;
    std::vector<std::pair<std::string, CIValue>> values;
    Reference reference; // straight colour in, straight colour out
};

} // namespace

TEST(CoreImageFilters, ColourFiltersMatchTheirFormulas)
{
    // The three weights add up to 1, so a grey keeps its value when saturation is taken away.
    auto luma = [](std::array<float, 3> c) { return 0.2125f * c[0] + 0.7154f * c[1] + 0.0721f * c[2]; };
    auto identity = [](std::array<float, 3> c) { return c; };
    // Rotation about the grey axis by Rodrigues' formula.
    auto hue = [](double t) {
        // The angle is captured by value because the returned function is stored in the case table
        // and outlives the call that made it.
        return [t](std::array<float, 3> c) {
            // k is each component of the unit vector along the grey axis (1, 1, 1), and dot is the
            // colour's length along that axis, which the turn leaves alone.
            const double k = 1 / std::sqrt(3.0), ct = std::cos(t), st = std::sin(t);
            const double v[3] = { c[0], c[1], c[2] }, dot = k * (v[0] + v[1] + v[2]);
            // This is axis × colour, and the order of the product fixes the direction of the turn:
            // a positive angle takes red towards green. At 2π/3 pure red (1, 0, 0) becomes (0, 1,
            // 0).
            const double cross[3] = { k * (v[2] - v[1]), k * (v[0] - v[2]), k * (v[1] - v[0]) };
            std::array<float, 3> out {};
            for (int i = 0; i < 3; ++i)
                out[std::size_t(i)] = float(v[i] * ct + cross[i] * st + k * dot * (1 - ct));
            return out;
        };
    };
    // The functions that capture by reference use luma, which is declared before the table and so
    // lives longer than it. Zero settings and the full turn of 2π must give the picture back
    // within the tolerance, not to the bit.
    const std::vector<PointCase> cases = {
        { "CIHueAdjust", { { "inputAngle", 0.0 } }, identity },
        { "CIHueAdjust", { { "inputAngle", 2 * kPi } }, identity },
        { "CIHueAdjust", { { "inputAngle", 1.0 } }, hue(1.0) },
        { "CIHueAdjust", { { "inputAngle", 3.14 } }, hue(3.14) },
        { "CIExposureAdjust", { { "inputEV", 0.0 } }, identity },
        { "CIExposureAdjust", { { "inputEV", 1.0 } },
            [](std::array<float, 3> c) { return std::array<float, 3> { 2 * c[0], 2 * c[1], 2 * c[2] }; } },
        { "CIExposureAdjust", { { "inputEV", -2.0 } },
            [](std::array<float, 3> c) { return std::array<float, 3> { c[0] / 4, c[1] / 4, c[2] / 4 }; } },
        { "CIGammaAdjust", { { "inputPower", 1.0 } }, identity },
        { "CIGammaAdjust", { { "inputPower", 2.0 } },
            [](std::array<float, 3> c) { return std::array<float, 3> { c[0] * c[0], c[1] * c[1], c[2] * c[2] }; } },
        { "CISepiaTone", { { "inputIntensity", 0.0 } }, identity },
        { "CISepiaTone", { { "inputIntensity", 1.0 } },
            [](std::array<float, 3> c) {
                return std::array<float, 3> { 0.393f * c[0] + 0.769f * c[1] + 0.189f * c[2],
                    0.349f * c[0] + 0.686f * c[1] + 0.168f * c[2], 0.272f * c[0] + 0.534f * c[1] + 0.131f * c[2] };
            } },
        { "CIColorMonochrome", { { "inputIntensity", 0.0 } }, identity },
        { "CIColorMonochrome", { { "inputIntensity", 1.0 }, { "inputColor", CIColor { 1, 0.5f, 0, 1 } } },
            [&](std::array<float, 3> c) {
                const float l = luma(c);
                return std::array<float, 3> { l, l * 0.5f, 0 };
            } },
        { "CIColorControls", {}, identity },
        { "CIColorControls", { { "inputSaturation", 0.0 } },
            [&](std::array<float, 3> c) {
                const float l = luma(c);
                return std::array<float, 3> { l, l, l };
            } },
        { "CIColorControls", { { "inputBrightness", 0.25 }, { "inputContrast", 2.0 } },
            [](std::array<float, 3> c) {
                // Brightness is added before the contrast stretches about 0.5, and the order
                // matters: 0.5 becomes (0.75 − 0.5) × 2 + 0.5 = 1, where stretching first would
                // give 0.75.
                std::array<float, 3> o {};
                for (int i = 0; i < 3; ++i)
                    o[std::size_t(i)] = (c[std::size_t(i)] + 0.25f - 0.5f) * 2 + 0.5f;
                return o;
            } },
    };
    const CIImageRef in = sample_picture();
    const CITile before = in->render(in->extent());
    for (const PointCase& c : cases) {
        const CIImageRef out = apply(c.filter, in, c.values);
        ASSERT_TRUE(out) << c.filter;
        EXPECT_EQ(out->extent(), in->extent()) << c.filter;
        // Rendering over the input's extent rather than the output's keeps (x, y) the same pixel
        // in both tiles.
        const CITile after = out->render(in->extent());
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                // The half-transparent pixel shows whether a filter works on straight colour. With
                // power 2 its red 0.745 must become 0.555; squaring the premultiplied 0.374 and
                // dividing by alpha would give 0.279 instead.
                const auto s = straight(before.at(x, y)), o = straight(after.at(x, y));
                const auto want = c.reference({ s[0], s[1], s[2] });
                for (int i = 0; i < 3; ++i)
                    EXPECT_NEAR(o[std::size_t(i)], want[std::size_t(i)], 2e-4) << c.filter << " at " << x << "," << y;
                EXPECT_FLOAT_EQ(o[3], s[3]) << c.filter << " keeps alpha";
            }
    }
}

TEST(CoreImageFilters, AffineTransformAndCrop)
{
    const CIImageRef in = sample_picture();
    const CITile src = in->render(in->extent());
    // A whole-pixel translation moves pixels exactly.
    const CIImageRef moved = apply("CIAffineTransform", in, { { "inputTransform", CIAffine::translation(3, 2) } });
    EXPECT_EQ(moved->extent(), (CIRect { 3, 2, 4, 3 }));
    // The tile starts at the moved extent's corner, so its (0, 0) is world pixel (3, 2) and lines
    // up with (0, 0) of the source.
    const CITile m = moved->render(moved->extent());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(m.at(x, y)[c], src.at(x, y)[c], 1e-5);

    // A quarter turn about the centre of a 4×2 picture, cut back to the unturned size:
    // the corners that left the picture are empty, the middle is kept.
    const std::uint8_t opaque[4 * 2 * 4] = { 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0,
        255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255 };
    const CIImageRef bar = CIImage::imageWithRGBA8(opaque, 4, 2, 16, false);
    // The left operand of concat acts first: the centre (2, 1) goes to the origin, the turn
    // happens there, and the centre goes back. The 4×2 bar then covers x 1 to 3 and y −1 to 3. In
    // the opposite order the result would land elsewhere, and the crop's x of 1 below would fail.
    const CIAffine turn
        = CIAffine::translation(-2, -1).concat(CIAffine::rotation(kPi / 2)).concat(CIAffine::translation(2, 1));
    const CIImageRef turned = apply("CIAffineTransform", bar, { { "inputTransform", turn } });
    // The comparison has a tolerance because the cosine of kPi / 2 is not exactly 0 in floating
    // point.
    EXPECT_NEAR(turned->extent().width, 2, 1e-9);
    EXPECT_NEAR(turned->extent().height, 4, 1e-9);
    const CIImageRef cut = apply("CICrop", turned, { { "inputRectangle", std::vector<double> { 0, 0, 4, 2 } } });
    // The crop keeps the overlap of the rectangle and the turned bar: x 1 to 3 from the bar and y
    // 0 to 2 from the rectangle, hence (1, 0, 2, 2).
    EXPECT_NEAR(cut->extent().x, 1, 1e-9);
    EXPECT_NEAR(cut->extent().y, 0, 1e-9);
    EXPECT_NEAR(cut->extent().width, 2, 1e-9);
    EXPECT_NEAR(cut->extent().height, 2, 1e-9);
    // The region is wider than the cut picture on purpose: columns 0 and 3 lie outside its extent
    // and must come out transparent.
    const CITile t = cut->render({ 0, 0, 4, 2 });
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(t.at(0, y)[3], 0.f) << "left corner empty";
        EXPECT_EQ(t.at(3, y)[3], 0.f) << "right corner empty";
        EXPECT_NEAR(t.at(1, y)[3], 1.f, 1e-5);
        EXPECT_NEAR(t.at(2, y)[3], 1.f, 1e-5);
    }
}

TEST(CoreImageFilters, GaussianBlurMatchesDirectConvolution)
{
    // A single bright pixel in a 21×21 field: the blur spreads it as the normalised 2-D
    // Gaussian, and keeps its total.
    std::vector<std::uint8_t> px(21 * 21 * 4, 0);
    // Red and alpha carry the same single impulse, so alpha can be checked pixel by pixel below
    // while red is used for the total.
    px[(10 * 21 + 10) * 4 + 0] = 255;
    px[(10 * 21 + 10) * 4 + 3] = 255;
    const CIImageRef in = CIImage::imageWithRGBA8(px.data(), 21, 21, 21 * 4, true);
    for (double sigma : { 1.0, 2.5 }) {
        const CIImageRef out = apply("CIGaussianBlur", in, { { "inputRadius", sigma } });
        const CITile t = out->render({ 0, 0, 21, 21 });
        // The kernel is cut off at three sigmas rounded up: 3 pixels for σ 1 and 8 for σ 2.5. Both
        // are under 10, so the spread from pixel (10, 10) stays inside the field; a larger σ would
        // lose some at the border and break the total of 1.
        const int r = int(std::ceil(sigma * 3));
        // The sum is that of one row of weights; the two-dimensional kernel divides by its square.
        // For σ 1 it is about 2.506, which makes the middle pixel 1 / 6.28, about 0.159.
        double norm = 0;
        for (int i = -r; i <= r; ++i)
            norm += std::exp(-0.5 * i * i / (sigma * sigma));
        double total = 0;
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 21; ++x) {
                const int dx = x - 10, dy = y - 10;
                // The support is a square and not a disc, because the blur is a row pass and a
                // column pass each cut at r. A corner such as (r, r) therefore still has weight.
                const double want = (std::abs(dx) > r || std::abs(dy) > r)
                    ? 0
                    : std::exp(-0.5 * (dx * dx + dy * dy) / (sigma * sigma)) / (norm * norm);
                EXPECT_NEAR(t.at(x, y)[3], want, 1e-5) << sigma << " at " << x << "," << y;
                total += t.at(x, y)[0];
            }
        EXPECT_NEAR(total, 1.0, 1e-4);
        // The blurred picture must report a larger extent than its input, or a caller rendering
        // just the extent would cut off the soft edge.
        EXPECT_GT(out->extent().width, 21);
    }
}

TEST(CoreImageFilters, GaussianBlurOfAWideRegionMatchesTheSeparableSums)
{
    // A picture of varied colour and alpha, blurred with σ 10 over a region that runs past
    // its edges and is wider than the blur's column strips: every pixel as the plain
    // separable convolution makes it (rows, then columns, pixels beyond the picture
    // transparent), summed in double here.
    const int w = 300, h = 170;
    std::vector<std::uint8_t> px(std::size_t(w) * h * 4);
    std::uint32_t seed = 12345;
    // A fixed seed gives the same noise on each run. The unsigned arithmetic wraps by definition,
    // and the top byte is taken because the low bits of such a generator repeat after short
    // cycles.
    for (std::uint8_t& b : px) {
        seed = seed * 1664525u + 1013904223u;
        b = std::uint8_t(seed >> 24);
    }
    const CIImageRef in = CIImage::imageWithRGBA8(px.data(), w, h, std::size_t(w) * 4, false);
    const double sigma = 10;
    // The region covers x −20 to 337 and y 15 to 205, so it passes the left, right and bottom
    // edges of the 300×170 picture. Its top starts inside, but the 30-pixel kernel still reaches
    // above row 0.
    const CIRect region { -20, 15, 357, 190 };
    const CITile got = apply("CIGaussianBlur", in, { { "inputRadius", sigma } })->render(region);
    const int r = int(std::ceil(sigma * 3));
    std::vector<double> k(std::size_t(2 * r + 1));
    double sum = 0;
    // The inner assignment stores the rounded weight and the same rounded value is added to the
    // sum. Weights are rounded to float here and again after normalising, while all the summing
    // stays in double.
    for (int i = -r; i <= r; ++i)
        sum += k[std::size_t(i + r)] = double(float(std::exp(-0.5 * i * i / (sigma * sigma))));
    for (double& v : k)
        v = double(float(v / sum));
    const CITile src = in->render({ 0, 0, double(w), double(h) });
    // The picture is read from its rendered, premultiplied tile, and coordinates outside it count
    // as transparent black. Repeating the edge pixel instead would change the results along the
    // borders.
    auto pixel = [&](int x, int y, int c) { return x < 0 || y < 0 || x >= w || y >= h ? 0.0 : double(src.at(x, y)[c]); };
    const int x0 = int(region.x), y0 = int(region.y), rw = int(region.width), rh = int(region.height);
    // The row pass needs r extra rows above and below for the column pass: 190 + 2 × 30 = 250. Row
    // y of this buffer is picture row y0 + y − r, so row 0 is picture row −15.
    std::vector<double> rows(std::size_t(rw) * std::size_t(rh + 2 * r) * 4);
    for (int y = 0; y < rh + 2 * r; ++y)
        for (int x = 0; x < rw; ++x)
            for (int c = 0; c < 4; ++c) {
                double acc = 0;
                for (int j = -r; j <= r; ++j)
                    acc += k[std::size_t(j + r)] * pixel(x0 + x + j, y0 + y - r, c);
                rows[(std::size_t(y) * std::size_t(rw) + std::size_t(x)) * 4 + std::size_t(c)] = acc;
            }
    double worst = 0;
    for (int y = 0; y < rh; ++y)
        for (int x = 0; x < rw; ++x)
            for (int c = 0; c < 4; ++c) {
                double want = 0;
                // The index y + r + j runs from y to y + 2r, at most 189 + 60 = 249, which is the
                // buffer's last row.
                for (int j = -r; j <= r; ++j)
                    want += k[std::size_t(j + r)] * rows[(std::size_t(y + r + j) * std::size_t(rw) + std::size_t(x)) * 4 + std::size_t(c)];
                // One worst value is kept so that a failure prints one line and not up to 271,320,
                // the number of channel values compared.
                worst = std::max(worst, std::fabs(double(got.at(x, y)[c]) - want));
            }
    EXPECT_LT(worst, 2e-6) << "the largest difference from the plain convolution";
}

TEST(CoreImageFilters, SourceOverAndGenerators)
{
    const CIImageRef top = CIImage::imageWithColor({ 1, 0, 0, 0.5f });
    const CIImageRef bottom = sample_picture();
    const CIImageRef over = apply("CISourceOverCompositing", top, { { "inputBackgroundImage", bottom } });
    const CITile a = top->render(bottom->extent()), b = bottom->render(bottom->extent()), o = over->render(bottom->extent());
    // The step is four floats, so i + 3 is the top pixel's alpha. The rule is stated on
    // premultiplied values, where the top's red is 0.5; the bottom needs no division even at its
    // half-transparent pixel.
    for (std::size_t i = 0; i < o.rgba.size(); i += 4)
        for (std::size_t c = 0; c < 4; ++c)
            EXPECT_NEAR(o.rgba[i + c], a.rgba[i + c] + b.rgba[i + c] * (1 - a.rgba[i + 3]), 1e-6);

    const CIImageRef constant = apply("CIConstantColorGenerator", nullptr, { { "inputColor", CIColor { 0.2f, 0.4f, 0.6f, 1 } } });
    EXPECT_TRUE(constant->extent().isInfinite());
    // A region far from the origin, partly at negative coordinates, must still be filled.
    const CITile far = constant->render({ 100000, -5000, 2, 2 });
    EXPECT_FLOAT_EQ(far.at(1, 1)[1], 0.4f);

    const CIImageRef board = apply("CICheckerboardGenerator", nullptr,
        { { "inputWidth", 10.0 }, { "inputCenter", std::vector<double> { 0, 0 } } });
    // With the centre at 0 and squares 10 wide the pattern repeats every 20 pixels, so x 5 and x
    // 25 share a colour and x 15 has the other.
    const CITile cb = board->render({ 0, 0, 40, 1 });
    EXPECT_EQ(cb.at(5, 0)[0], 1.f);  // first square: colour 0 (white)
    EXPECT_EQ(cb.at(15, 0)[0], 0.f); // next: colour 1 (black)
    EXPECT_EQ(cb.at(25, 0)[0], 1.f);

    // Seeded noise: the same pixel whatever region renders it; another seed differs.
    const CIImageRef r1 = apply("CIRandomGenerator", nullptr, { { "inputSeed", 7.0 } });
    const CIImageRef r2 = apply("CIRandomGenerator", nullptr, { { "inputSeed", 8.0 } });
    // The part starts at (3, 3), so its pixel (0, 0) is the whole's (3, 3). Equality must be
    // exact: noise that depended on the region or the drawing order would leave seams between
    // tiles.
    const CITile whole = r1->render({ 0, 0, 8, 8 }), part = r1->render({ 3, 3, 2, 2 }), other = r2->render({ 0, 0, 8, 8 });
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(whole.at(3, 3)[c], part.at(0, 0)[c]);
    EXPECT_NE(whole.rgba, other.rgba);
    double mean = 0;
    // i points at alpha and i − 1 at blue, which cannot exceed it in a premultiplied pixel. The
    // mean is taken over the 64 alphas.
    for (std::size_t i = 3; i < whole.rgba.size(); i += 4) {
        EXPECT_LE(whole.rgba[i - 1], whole.rgba[i]) << "premultiplied";
        mean += whole.rgba[i];
    }
    EXPECT_NEAR(mean / 64, 0.5, 0.15);
}

TEST(CoreImageFilters, HeightFieldAndShadedMaterial)
{
    // A 60×60 mask with a 40×40 white square in the middle.
    std::vector<std::uint8_t> mask(60 * 60, 0);
    for (int y = 10; y < 50; ++y)
        for (int x = 10; x < 50; ++x)
            mask[std::size_t(y * 60 + x)] = 255;
    const CIImageRef m = CIImage::imageWithGray8(mask.data(), 60, 60, 60);
    const CIImageRef field = apply("CIHeightFieldFromMask", m, { { "inputRadius", 6.0 } });
    const CITile h = field->render({ 0, 0, 60, 60 });
    // The point is 20 pixels from the nearest edge of the square, well beyond the radius of 6, so
    // the blur sees nothing but white there.
    EXPECT_NEAR(h.at(30, 30)[0], 1.f, 1e-3) << "deep interior is at full height";
    EXPECT_NEAR(h.at(1, 1)[0], 0.f, 1e-3) << "far outside is flat at 0";
    // The mask steps from 0 to 1 between columns 9 and 10. A symmetric blur puts the two columns
    // equally far below and above one half, so their average is 0.5 although neither is.
    EXPECT_NEAR((h.at(9, 30)[0] + h.at(10, 30)[0]) / 2, 0.5f, 0.01) << "the edge is half way up";
    EXPECT_LT(h.at(12, 30)[0], h.at(16, 30)[0]) << "rising inwards";
    // Radius 0: the mask itself.
    const CITile flat = apply("CIHeightFieldFromMask", m, { { "inputRadius", 0.0 } })->render({ 0, 0, 60, 60 });
    EXPECT_EQ(flat.at(10, 10)[0], 1.f);
    EXPECT_EQ(flat.at(9, 10)[0], 0.f);

    // A 3×3 shading picture: the centre colour, and distinct left and right colours.
    const std::uint8_t shade[3 * 3 * 4] = {
        9, 9, 9, 255, 9, 9, 9, 255, 9, 9, 9, 255,            //
        255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,      //
        9, 9, 9, 255, 9, 9, 9, 255, 9, 9, 9, 255,            //
    };
    // Only the middle row has colour: red, green, blue from left to right. A sample that strayed
    // up or down would mix in the dark grey.
    const CIImageRef shading = CIImage::imageWithRGBA8(shade, 3, 3, 12, false);
    const CIImageRef lit = apply("CIShadedMaterial", field, { { "inputShadingImage", shading }, { "inputScale", 30.0 } });
    ASSERT_TRUE(lit);
    const CITile l = lit->render({ 0, 0, 60, 60 });
    // A flat interior faces the viewer and takes the picture's centre colour.
    EXPECT_NEAR(l.at(30, 30)[1], 1.f, 1e-3);
    EXPECT_NEAR(l.at(30, 30)[0], 0.f, 1e-3);
    // The left slope rises to the right, so it faces left: more of the left colour (red).
    EXPECT_GT(l.at(10, 30)[0], l.at(10, 30)[2]);
    // On the right slope the height falls with x, so the sample moves right of the picture's
    // middle, towards blue.
    EXPECT_GT(l.at(49, 30)[2], l.at(49, 30)[0]);
    // Without a shading picture there is no output.
    EXPECT_FALSE(apply("CIShadedMaterial", field, {}));
}

namespace {

// Three running boxes along rows then columns of a plane, in double precision, pixels
// beyond it 0: the height field's blur written out plainly.
void reference_boxes(std::vector<double>& plane, int w, int h, int radius)
{
    // One routine serves both directions: `at` maps a line and a position on it to a reference
    // into the plane, so results are written back in place.
    auto pass = [&](int lines, int length, auto at) {
        for (int line = 0; line < lines; ++line) {
            std::vector<double> v(static_cast<std::size_t>(length));
            for (int round = 0; round < 3; ++round) {
                // The line is copied before each round, since writing back while summing would
                // feed finished values into their neighbours' sums.
                for (int i = 0; i < length; ++i)
                    v[std::size_t(i)] = at(line, i);
                for (int i = 0; i < length; ++i) {
                    double sum = 0;
                    for (int j = std::max(0, i - radius); j <= std::min(length - 1, i + radius); ++j)
                        sum += v[std::size_t(j)];
                    at(line, i) = sum / (2 * radius + 1);
                }
            }
        }
    };
    // The accessors name double& as their return type because a lambda would otherwise return a
    // copy, which cannot be assigned to.
    pass(h, w, [&](int y, int x) -> double& { return plane[std::size_t(y * w + x)]; });
    pass(w, h, [&](int x, int y) -> double& { return plane[std::size_t(y * w + x)]; });
}

} // namespace

// The shader fill's chain (height field, then shaded material, drawn into world words)
// against the same chain computed plainly in double precision: within one step of 255.
TEST(CoreImageFilters, ShaderChainMatchesAPlainComputation)
{
    const int w = 90, h = 40;
    std::vector<std::uint8_t> mask(std::size_t(w * h), 0);
    // The shape is an ellipse about (45, 20) cut flat at rows 8 and 31. Curved sides and straight
    // edges together give slopes in many directions.
    for (int y = 8; y < 32; ++y)
        for (int x = 10; x < 80; ++x)
            mask[std::size_t(y * w + x)] = (x - 45) * (x - 45) / 4 + (y - 20) * (y - 20) < 300 ? 255 : 0;
    std::vector<std::uint8_t> shade(12 * 10 * 4);
    // The factors keep each channel in a byte: red reaches 11 × 21 = 231, green 9 × 25 = 225, and
    // blue falls to 255 − 238 = 17.
    for (int i = 0; i < 12 * 10; ++i) {
        shade[std::size_t(i) * 4] = std::uint8_t(i % 12 * 21);
        shade[std::size_t(i) * 4 + 1] = std::uint8_t(i / 12 * 25);
        shade[std::size_t(i) * 4 + 2] = std::uint8_t(255 - i * 2);
        shade[std::size_t(i) * 4 + 3] = 255;
    }
    const CIImageRef shading = CIImage::imageWithRGBA8(shade.data(), 12, 10, 48, false);
    for (const double radius : { 3.0, 8.0 })
        for (const double scale : { 5.0, 60.0 }) {
            SCOPED_TRACE(testing::Message() << "radius " << radius << " scale " << scale);
            const CIImageRef field = apply("CIHeightFieldFromMask", CIImage::imageWithGray8(mask.data(), w, h, w),
                { { "inputRadius", radius } });
            const CIImageRef lit = apply("CIShadedMaterial", field, { { "inputShadingImage", shading }, { "inputScale", scale } });
            ASSERT_TRUE(lit);
            std::vector<std::uint32_t> words(std::size_t(w * h), 0);
            // The words start at 0, fully transparent, so drawing source over leaves the filter's
            // own result in them.
            CIContext::drawIntoARGB32(lit, { 0, 0, double(w), double(h) }, words.data(), w, h, std::size_t(w) * 4, 0, 0);

            // The reference: the mask with the blur's reach of zeros round it, blurred.
            const int box = std::max(1, int(std::lround((std::sqrt(radius * radius + 1) - 1) / 2)));
            // Three rounds reach 3 × box pixels, and one more is needed because the slopes below
            // read the neighbours at x − 1 and x + 1. For box 4 the margin is 13 and the plane
            // 116×66.
            const int m = 3 * box + 1, pw = w + 2 * m, ph = h + 2 * m;
            std::vector<double> plane(std::size_t(pw * ph), 0.0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    plane[std::size_t((y + m) * pw + x + m)] = mask[std::size_t(y * w + x)] / 255.0;
            reference_boxes(plane, pw, ph, box);
            auto height = [&](int x, int y) { return std::clamp(plane[std::size_t((y + m) * pw + x + m)], 0.0, 1.0); };
            const CITile sphere = shading->render({ 0, 0, 12, 10 });
            int worst = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const double gx = (height(x + 1, y) - height(x - 1, y)) / 2 * scale;
                    const double gy = (height(x, y + 1) - height(x, y - 1)) / 2 * scale;
                    // This is the z part of the unit normal, so gx × inv and gy × inv stay within
                    // −1 to 1 however steep the slope.
                    const double inv = 1 / std::sqrt(gx * gx + gy * gy + 1);
                    float p[4];
                    // A flat spot samples the middle (6, 5) of the 12×10 picture, and the steepest
                    // slopes stop at the outermost pixel centres, half a pixel from the edge. With
                    // gx 1 and gy 0, inv is 0.707 and the sample is at x 6 − 3.89 = 2.11.
                    sphere.sampleLinear(6 - gx * inv * 5.5, 5 - gy * inv * 4.5, p);
                    const std::uint32_t word = words[std::size_t(y * w + x)];
                    for (int c = 0; c < 4; ++c) {
                        const int want = int(std::lround(std::clamp(p[c], 0.f, 1.f) * 255));
                        // The channel order red, green, blue, alpha maps to shifts of 16, 8, 0 and
                        // 24 in a 0xAARRGGBB word. The shift binds tighter than the mask.
                        const int got = int(word >> (c == 3 ? 24 : 16 - 8 * c) & 0xFF);
                        worst = std::max(worst, std::abs(want - got));
                    }
                }
            EXPECT_LE(worst, 1);
        }
    // A scale far beyond single precision still shades every pixel from the picture.
    const CIImageRef field = apply("CIHeightFieldFromMask", CIImage::imageWithGray8(mask.data(), w, h, w),
        { { "inputRadius", 4.0 } });
    const CITile steep = apply("CIShadedMaterial", field, { { "inputShadingImage", shading }, { "inputScale", 1e300 } })
                             ->render({ 0, 0, double(w), double(h) });
    // The range check also catches NaN, since comparisons with it are false. NaN is the likely
    // result of a scale that overflows to infinity and then meets a zero slope or a zero inverse.
    for (const float v : steep.rgba)
        ASSERT_TRUE(v >= 0.f && v <= 1.f) << v;
}

// A gray picture rendered over a region reaching past it: its values inside, 0 outside,
// as a tile and as a plane, into memory that held something else.
TEST(CoreImageImages, GrayPictureFillsTheRegionBeyondIt)
{
    const std::uint8_t gray[3 * 2] = { 0, 51, 102, 153, 204, 255 };
    const CIImageRef image = CIImage::imageWithGray8(gray, 3, 2, 3);
    const CIRect region { -2, -1, 7, 5 };
    CIPlane plane;
    // The buffer is longer than the 35 values needed and filled with 7, which no valid pixel can
    // equal. A renderer that skipped the area beyond the picture would leave it behind.
    plane.values.assign(100, 7.f);
    image->renderPlane(region, plane);
    CITile tile;
    tile.rgba.assign(400, 7.f);
    image->renderInto(region, tile);
    ASSERT_EQ(plane.width, 7);
    ASSERT_EQ(tile.height, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            // This turns a tile position into a picture position by adding the region's corner:
            // tile (2, 1) is picture (0, 0), and tile (4, 2) is (2, 1), the value 255.
            const int gx = x - 2, gy = y - 1;
            const bool inside = gx >= 0 && gx < 3 && gy >= 0 && gy < 2;
            const float want = inside ? gray[gy * 3 + gx] / 255.f : 0.f;
            EXPECT_FLOAT_EQ(plane.row(y)[x], want) << x << "," << y;
            EXPECT_FLOAT_EQ(tile.at(x, y)[1], want) << x << "," << y;
            EXPECT_FLOAT_EQ(tile.at(x, y)[3], inside ? 1.f : 0.f) << x << "," << y;
        }
}

TEST(CoreImageFilters, AttributesDescribeEveryInput)
{
    const auto names = CIFilter::filterNames();
    EXPECT_GE(names.size(), 15u);
    for (const std::string& name : names) {
        auto f = CIFilter::filterWithName(name);
        ASSERT_TRUE(f);
        EXPECT_FALSE(f->attributes().displayName.empty()) << name;
        EXPECT_FALSE(f->attributes().categories.empty()) << name;
        for (const CIAttribute& a : f->attributes().inputs) {
            EXPECT_FALSE(a.className.empty()) << name << " " << a.key;
            if (a.className == "NSNumber") {
                // The kind is asserted before std::get, which throws when the variant holds
                // something else.
                ASSERT_TRUE(std::holds_alternative<double>(a.defaultValue)) << name << " " << a.key;
                const double d = std::get<double>(a.defaultValue);
                EXPECT_LE(a.sliderMin, d) << name << " " << a.key;
                EXPECT_GE(a.sliderMax, d) << name << " " << a.key;
                EXPECT_EQ(f->number(a.key), d) << "defaults are set";
            }
        }
    }
    // Setting an input checks the key and the kind of value; bad values change nothing.
    auto blur = CIFilter::filterWithName("CIGaussianBlur");
    // The three refusals are an unknown key, a colour where a number belongs, and a NaN. The
    // radius read afterwards must still be its default of 10.
    EXPECT_FALSE(blur->setValue("inputNothing", 1.0));
    EXPECT_FALSE(blur->setValue("inputRadius", CIColor {}));
    EXPECT_FALSE(blur->setValue("inputRadius", std::nan("")));
    EXPECT_EQ(blur->number("inputRadius"), 10.0);
    EXPECT_FALSE(blur->outputImage()) << "no input image, no output";
    EXPECT_FALSE(CIFilter::filterWithName("CINoSuchFilter"));
    const auto generators = CIFilter::filterNamesInCategory("CICategoryGenerator");
    // The count is exact, so a filter added to or taken from this category needs it changed too.
    EXPECT_EQ(generators.size(), 3u);
    // The identity values of the colour filters really change nothing (checked above by
    // formula); here: each adjustment names one.
    for (const char* n : { "CIHueAdjust", "CIExposureAdjust", "CIGammaAdjust", "CISepiaTone" }) {
        const auto& inputs = CIFilter::filterWithName(n)->attributes().inputs;
        EXPECT_TRUE(std::holds_alternative<double>(inputs.back().identityValue)) << n;
    }
}

TEST(CoreImageContexts, DrawsIntoWorldWordsAndFiles)
{
    // Source over into 0xAARRGGBB words, placed and clipped.
    std::vector<std::uint32_t> words(6 * 4, 0xFF0000FFu);
    const CIImageRef half = CIImage::imageWithColor({ 1, 0, 0, 0.5f });
    // The 3×3 red square is placed at (4, 2) in a 6×4 buffer with 24 bytes a row, so just columns
    // 4 and 5 of rows 2 and 3 are hit and the rest is clipped.
    CIContext::drawIntoARGB32(half, { 0, 0, 3, 3 }, words.data(), 6, 4, 24, 4, 2);
    EXPECT_EQ(words[0], 0xFF0000FFu) << "outside the drawn region untouched";
    // Half red over opaque blue gives 127.5 for both red and blue, rounded to 0x80, and alpha 0.5
    // + 1 × 0.5 = 1.
    EXPECT_EQ(words[2 * 6 + 4], 0xFF800080u);
    EXPECT_EQ(words[3 * 6 + 5], 0xFF800080u);

    // Files round trip through PNG and TIFF, and a bad path leaves nothing behind.
    const CIImageRef in = sample_picture();
    // The process id keeps test processes running at the same time out of each other's directory.
    const std::string dir = testing::TempDir() + "/ci-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    for (const char* name : { "/p.png", "/p.tiff" }) {
        const std::string path = dir + name;
        const bool png = std::string(name).ends_with(".png");
        ASSERT_TRUE(png ? CIContext::writePNG(in, in->extent(), path) : CIContext::writeTIFF(in, in->extent(), path));
        const CIImageRef back = CIImage::imageWithContentsOfFile(path);
        ASSERT_TRUE(back) << name;
        EXPECT_EQ(back->extent(), in->extent());
        const auto a = CIContext::renderRGBA8(in, in->extent()), b = CIContext::renderRGBA8(back, in->extent());
        // One step of difference is allowed for rounding on the way out to bytes and back.
        for (std::size_t i = 0; i < a.size(); ++i)
            EXPECT_NEAR(int(a[i]), int(b[i]), 1) << name << " byte " << i;
    }
    EXPECT_FALSE(CIContext::writePNG(in, in->extent(), dir + "/missing/x.png"));
    // No partial file may remain under the temporary name once a write has failed.
    EXPECT_FALSE(std::filesystem::exists(dir + "/missing/x.png.part"));
    EXPECT_FALSE(CIImage::imageWithContentsOfFile(dir + "/none.tiff"));
    {
        std::FILE* f = std::fopen((dir + "/junk.tiff").c_str(), "wb");
        std::fputs("II*\0garbage", f);
        std::fclose(f);
    }
    // A file that exists but cannot be decoded must give a null image, just as an absent one does.
    EXPECT_FALSE(CIImage::imageWithContentsOfFile(dir + "/junk.tiff"));
    std::filesystem::remove_all(dir);
}
