// Twirl, zoom blur, gloom, perspective and colour cube against pixels worked out by hand
// on small pictures whose every pixel is different.
#include "platform/coreimage/CoreImage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// An opaque w×h picture whose pixel (x, y) has red x/w·…, green y/h·…: every pixel differs.
CIImageRef grid_picture(int w, int h)
{
    std::vector<std::uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.insert(px.end(), { std::uint8_t(10 + x * 20), std::uint8_t(10 + y * 20), std::uint8_t(100), 255 });
    return CIImage::imageWithRGBA8(px.data(), w, h, std::size_t(w) * 4, false);
}

CIImageRef apply(const char* name, CIImageRef in, std::vector<std::pair<std::string, CIValue>> values)
{
    auto f = CIFilter::filterWithName(name);
    EXPECT_TRUE(f) << name;
    if (!f)
        return nullptr;
    EXPECT_TRUE(f->setValue("inputImage", in));
    for (auto& [k, v] : values)
        EXPECT_TRUE(f->setValue(k, v)) << name << " " << k;
    return f->outputImage();
}

void expect_pixel(const CITile& t, int x, int y, const CITile& src, int sx, int sy, const char* what)
{
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(t.at(x - int(t.rect.x), y - int(t.rect.y))[c], src.at(sx, sy)[c], 1e-5)
            << what << ": pixel " << x << "," << y << " should show " << sx << "," << sy << " (channel " << c << ")";
}

}

TEST(WarpFilters, TwirlTurnsByTheAngleFallingToNothingAtTheRadius)
{
    const CIImageRef in = grid_picture(11, 11);
    const CITile src = in->render(in->extent());
    // Centre on pixel (5, 5)'s centre, radius 4, half a turn: at 2 pixels out the turn is
    // a quarter (π/2), which takes the pixel centre 2 right of the centre from 2 above it.
    const CIImageRef out = apply("CITwirlDistortion", in,
        { { "inputCenter", std::vector<double> { 5.5, 5.5 } }, { "inputRadius", 4.0 }, { "inputAngle", kPi } });
    const CITile t = out->render(in->extent());
    expect_pixel(t, 7, 5, src, 5, 3, "quarter turn at half the radius");
    expect_pixel(t, 5, 7, src, 7, 5, "below the centre shows right of it");
    expect_pixel(t, 5, 5, src, 5, 5, "the centre stays");
    expect_pixel(t, 10, 5, src, 10, 5, "beyond the radius nothing moves");
    expect_pixel(t, 0, 0, src, 0, 0, "far corner");
    // Angle 0 (the identity) and radius 0 leave the picture.
    for (auto [key, value] : { std::pair { "inputAngle", 0.0 }, std::pair { "inputRadius", 0.0 } }) {
        const CITile same = apply("CITwirlDistortion", in, { { key, value } })->render(in->extent());
        EXPECT_EQ(same.rgba, src.rgba) << key;
    }
}

TEST(WarpFilters, ZoomBlurAveragesAStreakTowardsTheCentre)
{
    const CIImageRef in = grid_picture(9, 1);
    const CITile src = in->render(in->extent());
    const CIImageRef out
        = apply("CIZoomBlur", in, { { "inputCenter", std::vector<double> { 0.5, 0.5 } }, { "inputAmount", 2.0 } });
    const CITile t = out->render(in->extent());
    // Pixel 7 averages pixels 7, 6 and 5 (samples at 0, 1 and 2 pixels towards the centre).
    for (int c = 0; c < 4; ++c) {
        const float expected = (src.at(7, 0)[c] + src.at(6, 0)[c] + src.at(5, 0)[c]) / 3;
        EXPECT_NEAR(t.at(7, 0)[c], expected, 1e-5);
    }
    // One pixel from the centre the streak is one pixel long; at the centre none.
    for (int c = 0; c < 4; ++c) {
        EXPECT_NEAR(t.at(1, 0)[c], (src.at(1, 0)[c] + src.at(0, 0)[c]) / 2, 1e-5);
        EXPECT_NEAR(t.at(0, 0)[c], src.at(0, 0)[c], 1e-5);
    }
    EXPECT_EQ(apply("CIZoomBlur", in, { { "inputAmount", 0.0 } }), in) << "amount 0 is the identity";
}

TEST(WarpFilters, GloomDarkensHighlightsTowardsTheirBlurredSurroundings)
{
    // One white pixel in the middle of an opaque black 41×41 square.
    std::vector<std::uint8_t> px(41 * 41 * 4, 0);
    for (std::size_t i = 3; i < px.size(); i += 4)
        px[i] = 255;
    const std::size_t middle = (20 * 41 + 20) * 4;
    px[middle] = px[middle + 1] = px[middle + 2] = 255;
    const CIImageRef in = CIImage::imageWithRGBA8(px.data(), 41, 41, 41 * 4, false);
    const double sigma = 2;
    // The blurred value at the white pixel is the centre weight of the normalised kernel,
    // squared (rows, then columns).
    double sum = 0;
    for (int i = -6; i <= 6; ++i)
        sum += std::exp(-0.5 * i * i / (sigma * sigma));
    const double centre = 1 / sum, blurred = centre * centre;
    const CITile t = apply("CIGloom", in, { { "inputRadius", sigma }, { "inputIntensity", 0.5 } })->render(in->extent());
    EXPECT_NEAR(t.at(20, 20)[0], 1 - 0.5 * (1 - blurred), 1e-4) << "the highlight goes half way to its blur";
    EXPECT_NEAR(t.at(20, 20)[3], 1, 1e-6) << "alpha is kept";
    EXPECT_NEAR(t.at(0, 0)[0], 0, 1e-6) << "black stays black (the blur is brighter, the darker wins)";
    const CITile none = apply("CIGloom", in, { { "inputIntensity", 0.0 } })->render(in->extent());
    EXPECT_EQ(none.rgba, in->render(in->extent()).rgba) << "intensity 0 is the identity";
}

TEST(WarpFilters, PerspectiveMovesTheCornersToThePoints)
{
    const CIImageRef in = grid_picture(4, 3);
    const CITile src = in->render(in->extent());
    struct Case {
        const char* what;
        std::vector<double> tl, tr, br, bl;
        int dx, dy;
        bool mirrored;
    };
    const Case cases[] = {
        { "the picture's own corners", { 0, 0 }, { 4, 0 }, { 4, 3 }, { 0, 3 }, 0, 0, false },
        { "moved by (2, 1)", { 2, 1 }, { 6, 1 }, { 6, 4 }, { 2, 4 }, 2, 1, false },
        { "left and right exchanged", { 4, 0 }, { 0, 0 }, { 0, 3 }, { 4, 3 }, 0, 0, true },
    };
    for (const Case& c : cases) {
        const CIImageRef out = apply("CIPerspectiveTransform", in,
            { { "inputTopLeft", c.tl }, { "inputTopRight", c.tr }, { "inputBottomRight", c.br },
                { "inputBottomLeft", c.bl } });
        EXPECT_EQ(out->extent(), (CIRect { double(c.dx), double(c.dy), 4, 3 })) << c.what;
        const CITile t = out->render(out->extent());
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                expect_pixel(t, x + c.dx, y + c.dy, src, c.mirrored ? 3 - x : x, y, c.what);
    }
    // A trapezoid: the top edge squeezed to half its width about the middle. Outside it is
    // empty, well inside it the picture is whole.
    const CIImageRef trap = apply("CIPerspectiveTransform", grid_picture(8, 8),
        { { "inputTopLeft", std::vector<double> { 2, 0 } }, { "inputTopRight", std::vector<double> { 6, 0 } },
            { "inputBottomRight", std::vector<double> { 8, 8 } }, { "inputBottomLeft", std::vector<double> { 0, 8 } } });
    EXPECT_EQ(trap->extent(), (CIRect { 0, 0, 8, 8 }));
    const CITile tt = trap->render(trap->extent());
    EXPECT_EQ(tt.at(0, 0)[3], 0.f) << "outside the trapezoid is empty";
    EXPECT_EQ(tt.at(7, 0)[3], 0.f);
    EXPECT_GT(tt.at(4, 4)[3], 0.99f);
    // Corners on one line show nothing.
    const CIImageRef flat = apply("CIPerspectiveTransform", in,
        { { "inputTopLeft", std::vector<double> { 0, 0 } }, { "inputTopRight", std::vector<double> { 1, 0 } },
            { "inputBottomRight", std::vector<double> { 2, 0 } }, { "inputBottomLeft", std::vector<double> { 3, 0 } } });
    ASSERT_TRUE(flat);
    EXPECT_TRUE(flat->extent().isEmpty());
}

TEST(WarpFilters, ColourCubeLooksColoursUpBetweenItsPoints)
{
    const std::uint8_t px[] = { 64, 128, 255, 255, 255, 0, 0, 128 };
    const CIImageRef in = CIImage::imageWithRGBA8(px, 2, 1, 8, false);
    // A cube of 2 that turns each colour into its complement, and halves alpha at full blue.
    std::vector<double> invert;
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < 2; ++r)
                invert.insert(invert.end(), { 1.0 - r, 1.0 - g, 1.0 - b, b ? 0.5 : 1.0 });
    const CITile t
        = apply("CIColorCube", in, { { "inputCubeDimension", 2.0 }, { "inputCubeData", invert } })->render(in->extent());
    const float a0 = 0.5f; // full blue: half alpha
    EXPECT_NEAR(t.at(0, 0)[3], a0, 1e-5);
    EXPECT_NEAR(t.at(0, 0)[0] / a0, 1 - 64 / 255.f, 1e-5);
    EXPECT_NEAR(t.at(0, 0)[1] / a0, 1 - 128 / 255.f, 1e-5);
    EXPECT_NEAR(t.at(0, 0)[2] / a0, 0, 1e-5);
    const float a1 = 128 / 255.f; // no blue: alpha kept
    EXPECT_NEAR(t.at(1, 0)[3], a1, 1e-5);
    EXPECT_NEAR(t.at(1, 0)[0] / a1, 0, 1e-5);
    EXPECT_NEAR(t.at(1, 0)[1] / a1, 1, 1e-5);
    EXPECT_NEAR(t.at(1, 0)[2] / a1, 1, 1e-5);
    // The default cube is the identity; a table that does not fill its dimension is ignored.
    const CITile same = apply("CIColorCube", in, {})->render(in->extent());
    const CITile src = in->render(in->extent());
    for (std::size_t i = 0; i < src.rgba.size(); ++i)
        EXPECT_NEAR(same.rgba[i], src.rgba[i], 1e-5);
    EXPECT_EQ(apply("CIColorCube", in, { { "inputCubeDimension", 3.0 } }), in);
}
