// The visualizer's drawing: its shaders against the reference compiler and llvmpipe, the
// artwork texture's arithmetic, frames of the box with backdrop and floor reflection, and
// snapshots as libpng reads them.
#include "visualizer/ArtworkTexture.h"
#include "visualizer/Exhibit.h"
#include "visualizer/OpenGLView.h"
#include "visualizer/PackagingModelGeometry.h"
#include "visualizer/VisualizerLabels.h"
#include "visualizer/VisualizerShaders.h"
#include "visualizer/VisualizerServices.h"
#include "visualizer/records/FoldUpTemplateGeometry.h"
#include "render/output/DocumentThumbnail.h"

#include "model/CurrentDocument.h"
#include "opengl/models/PackagingModel.h"
#include "platform/gl/GLSL.h"
#include "platform/quartz/CGColor.h"
#include "support/BoxDocument.h"
#include "support/DocumentFixture.h"
#include "support/ImagePredicate.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <png.h>

namespace {

// Shaders are built only with a context current: one of our own for the test.
class ScratchContext {
public:
    ScratchContext()
    {
        const GLint attributes[] = { AGL_RGBA, AGL_DEPTH_SIZE, 24, AGL_NONE };
        m_format = aglChoosePixelFormat(nullptr, 0, attributes);
        m_context = m_format ? aglCreateContext(m_format, nullptr) : nullptr;
        if (m_context && aglSetOffScreen(m_context, 4, 4, 16, m_pixels))
            aglSetCurrentContext(m_context);
    }
    ~ScratchContext()
    {
        aglSetCurrentContext(nullptr);
        if (m_context) {
            lv::gl_forget_offscreen_memory(m_context);
            aglDestroyContext(m_context);
        }
        if (m_format)
            aglDestroyPixelFormat(m_format);
    }
    bool ok() const { return m_context && aglGetCurrentContext() == m_context; }

private:
    AGLPixelFormat m_format = nullptr;
    AGLContext m_context = nullptr;
    UInt32 m_pixels[16] {};
};

class ProbeExhibit : public Exhibit {
protected:
    void initLazy() override { }
    void draw(const ExhibitPass&) override { }
};

} // namespace

TEST(VisualizerShaders, EveryPairPassesTheReferenceCompiler)
{
    int count = 0;
    const ExhibitShaderSource* const* all = AllExhibitShaderSources(&count);
    ASSERT_GT(count, 0);
    const std::string dir = lv::test::test_output_dir();
    for (int i = 0; i < count; ++i) {
        for (auto [suffix, text] : { std::pair { ".vert", all[i]->vertex }, { ".frag", all[i]->fragment } }) {
            const std::string path = dir + "/" + all[i]->name + suffix;
            std::ofstream(path) << text;
            std::string output;
            const int status = lv::test::run_program({ "glslangValidator", path }, &output, true);
            EXPECT_EQ(status, 0) << path << ":\n" << output;
        }
    }
}

TEST(VisualizerShaders, EveryPairBuildsUnderTheProgramsGL)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    ScratchContext context;
    ASSERT_TRUE(context.ok());
    int count = 0;
    const ExhibitShaderSource* const* all = AllExhibitShaderSources(&count);
    for (int i = 0; i < count; ++i) {
        ProbeExhibit e;
        EXPECT_EQ(e.loadShaders(all[i]->vertex, all[i]->fragment), 0) << all[i]->name;
        EXPECT_NE(e.program_object, 0u);
        e.releaseGL();
    }
    ProbeExhibit broken;
    EXPECT_EQ(broken.loadShaders("#version 120\nvoid main() { gl_Position = nonsense; }\n", nullptr), 1);
    EXPECT_EQ(broken.program_object, 0u) << "a failed build leaves fixed-function drawing";
}

TEST(VisualizerParameters, BounceBetweenTheirLimits)
{
    _Parameter p;
    p.current[0] = 0.5f;
    p.min[0] = 0;
    p.max[0] = 1;
    p.delta[0] = 0.3f;
    const float expected[] = { 0.8f, 1.0f, 0.7f, 0.4f, 0.1f, 0.0f, 0.3f };
    for (float e : expected) {
        AnimateParameter(&p);
        EXPECT_NEAR(p.current[0], e, 1e-5);
        EXPECT_EQ(p.current[1], 0.0f) << "a component without limits stays 0";
    }
}

TEST(VisualizerSnapshots, AlphaIsRaisedHalfWayToOpaqueAndStaysMonotonic)
{
    for (auto [a, b] : { std::pair { 0, 0 }, { 1, 128 }, { 100, 177 }, { 128, 191 }, { 254, 254 }, { 255, 255 } })
        EXPECT_EQ(SnapshotAlpha(UInt8(a)), b) << a;
    for (int a = 1; a < 255; ++a)
        EXPECT_LE(SnapshotAlpha(UInt8(a)), SnapshotAlpha(UInt8(a + 1))) << a;
    // Colour keeps its straight value: a half-transparent pure red stays pure red.
    std::uint32_t w = 0x80800000u;
    ApplySnapshotAlpha(&w, 1);
    EXPECT_EQ(w, 0xBFBF0000u);
}

TEST(VisualizerArtwork, ReductionFactorsAndUnpremultiplying)
{
    struct Case {
        SInt32 w, h, max, f;
    };
    for (Case c : { Case { 612, 792, 4096, 1 }, { 4096, 100, 4096, 1 }, { 4097, 100, 4096, 2 }, { 8640, 612, 4096, 3 },
             { 612, 20000, 4096, 5 }, { 100, 100, 0, 1 } })
        EXPECT_EQ(ArtworkReductionFactor(c.w, c.h, c.max), c.f) << c.w << "x" << c.h;
    std::uint32_t words[] = { 0x00000000u, 0xFF123456u, 0x80400000u, 0x40202020u, 0x01010101u };
    UnpremultiplyWords(words, 5);
    EXPECT_EQ(words[0], 0x00000000u);
    EXPECT_EQ(words[1], 0xFF123456u);
    EXPECT_EQ(words[2], 0x80800000u); // 64 of 128 is 127.5, rounded up
    EXPECT_EQ(words[3], 0x40808080u);
    EXPECT_EQ(words[4], 0x01FFFFFFu);
}

namespace {

class VisualizerFrameTest : public lv::test::DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        gCurDocTemplate.overallBounds = { 0, 0, 400, 600 };
        lv::test::make_box_template();
    }
    static std::uint32_t at(const OpenGLView& v, int x, int y)
    {
        return v.frameWords()[std::size_t(y) * std::size_t(v.frameWidth()) + std::size_t(x)];
    }
    static int differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
    {
        int n = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            n += a[i] != b[i];
        return n;
    }
};

}

TEST_F(VisualizerFrameTest, TheBoxStandsOnItsBackdropWithItsReflectionBelow)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    OpenGLView view;
    view.mainExhibit()->setSelectedModel(2, 0);
    view.floorReflection = false;
    ASSERT_TRUE(view.renderFrame(320, 240));
    const std::vector<std::uint32_t> plain = view.frameWords();
    // The backdrop is opaque everywhere; the box is lit, lighter than the backdrop's
    // darker lower half at the centre.
    EXPECT_EQ(at(view, 2, 2) >> 24, 0xFFu);
    EXPECT_EQ(at(view, 317, 237) >> 24, 0xFFu);
    EXPECT_NE(at(view, 160, 120), at(view, 2, 120)) << "nothing drawn at the centre";
    view.floorReflection = true;
    ASSERT_TRUE(view.renderFrame(320, 240));
    const std::vector<std::uint32_t> reflected = view.frameWords();
    // The floor and the reflection lie below the box's foot: they change the lower half
    // of the frame (the far edge of the floor may reach a little above the middle).
    int above = 0, below = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            const std::size_t i = std::size_t(y) * 320 + std::size_t(x);
            if (plain[i] != reflected[i])
                (y < 120 ? above : below) += 1;
        }
    EXPECT_GT(below, 1000);
    EXPECT_GT(below, 4 * above);
    // Turning the camera changes the frame.
    view.angle += 40;
    ASSERT_TRUE(view.renderFrame(320, 240));
    EXPECT_GT(differing(reflected, view.frameWords()), 1000);
    view.releaseGL();
}

TEST_F(VisualizerFrameTest, SnapshotsAreCroppedStraightAlphaPNGs)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    OpenGLView view;
    view.mainExhibit()->setSelectedModel(2, 0);
    const std::string path = lv::test::test_output_dir() + "/visualizer-snapshot.png";
    std::remove(path.c_str());
    ASSERT_EQ(view.takeSnapshotToImageFile(path, 320, 240), noErr);
    std::vector<std::uint32_t> words;
    int w = 0, h = 0;
    ASSERT_TRUE(view.snapshotWords(320, 240, &words, &w, &h));
    EXPECT_LT(w, 320) << "the snapshot is cropped to what was drawn";
    EXPECT_LT(h, 240);
    // libpng decodes it as 8-bit RGBA of the cropped size.
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        FAIL() << "libpng rejected the snapshot";
    }
    png_init_io(png, f);
    png_read_info(png, info);
    EXPECT_EQ(png_get_image_width(png, info), png_uint_32(w));
    EXPECT_EQ(png_get_image_height(png, info), png_uint_32(h));
    EXPECT_EQ(png_get_color_type(png, info), PNG_COLOR_TYPE_RGB_ALPHA);
    EXPECT_EQ(png_get_bit_depth(png, info), 8);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    EXPECT_EQ(lv::test::run_program({ "pngcheck", path }), 0);
    // A path that cannot be written leaves no file and reports the failure.
    EXPECT_NE(view.takeSnapshotToImageFile("/nonexistent-folder/x.png", 320, 240), noErr);
    view.releaseGL();
}

TEST(VisualizerThumbnail, OnlyAShownVisualizerWritesThePackageThumbnail)
{
    lv::test::reset_program_state();
    ASSERT_NE(lv::write_visualizer_thumbnail.routine(), nullptr) << "the visualizer installs the thumbnail call";
    const std::string path = lv::test::test_output_dir() + "/visualizer-thumbnail.png";
    std::remove(path.c_str());
    EXPECT_FALSE(lv::write_visualizer_thumbnail(path.c_str())) << "a hidden visualizer leaves the page thumbnail";
    EXPECT_FALSE(std::ifstream(path).good());
    EXPECT_FALSE(IsVisualizerWindowVisible(nullptr));
    EXPECT_EQ(SaveVisualizerSnapshot(path.c_str()), paramErr) << "nothing drawn yet, nothing written";
    lv::test::reset_program_state();
}

TEST_F(VisualizerFrameTest, ABundledModelStandsFittedInTheView)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    OpenGLView view;
    view.floorReflection = false;
    view.mainExhibit()->setSelectedModel(0, 0);
    ASSERT_TRUE(view.renderFrame(320, 240));
    const std::vector<std::uint32_t> page = view.frameWords();
    view.mainExhibit()->setSelectedModel(11, 0);
    if (CurrentPackagingModel().vertexCount() == 0)
        GTEST_SKIP() << "the bundled models are not installed";
    ASSERT_TRUE(view.renderFrame(320, 240));
    EXPECT_GT(differing(page, view.frameWords()), 2000) << "the can looks like the page card";
    // Fitted: the corners show the backdrop alone.
    EXPECT_EQ(at(view, 0, 0), page[0]);
    EXPECT_EQ(at(view, 319, 0), page[319]);
    view.releaseGL();
}

namespace {

// A plain opaque picture of one colour, for a label.
CGImageRef solid_label_picture(std::uint32_t argb)
{
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    CGContextRef c = CGBitmapContextCreate(nullptr, 8, 8, 8, 32, rgb,
        CGBitmapInfo(kCGImageAlphaPremultipliedFirst) | kCGBitmapByteOrder32Host);
    CGColorSpaceRelease(rgb);
    auto* p = static_cast<std::uint32_t*>(CGBitmapContextGetData(c));
    for (int i = 0; i < 64; ++i)
        p[i] = argb;
    CGImageRef image = CGBitmapContextCreateImage(c);
    CGContextRelease(c);
    return image;
}

// The six region colours: front red, left side green, right side blue, back yellow, top
// magenta, bottom cyan.
const std::uint32_t kRegionColours[6] = { 0xFFE02020u, 0xFF20C020u, 0xFF2040E0u, 0xFFE0D020u, 0xFFD020D0u, 0xFF20D0D0u };

// Puts label i (0..5) on template region i in its colour (size bases 2..7).
void label_every_region(StandardRender* e)
{
    for (int i = 0; i < 6; ++i) {
        CGImageRef picture = solid_label_picture(kRegionColours[i]);
        SetVisualizerLabelImage(i, picture);
        CGImageRelease(picture);
        e->labelRects[std::size_t(i)] = LabelRectForSizeBasis({}, i + 2);
        e->labelOpacity[std::size_t(i)] = 1;
    }
}

// Renders of the same scene on another machine may differ along edges, not in what they
// show: compared by mean difference and the largest differing patch.
::testing::AssertionResult MatchesFrameGolden(const std::string& relative, const OpenGLView& view)
{
    const lv::test::ImageView actual { view.frameWords().data(), view.frameWidth(), view.frameHeight(), view.frameWidth() };
    const std::string golden = lv::test::fixture_path(relative);
    if (std::getenv("LV_UPDATE_GOLDENS"))
        lv::test::write_png(golden, actual);
    lv::test::Image expected;
    if (!lv::test::read_png(golden, expected))
        return ::testing::AssertionFailure() << "no golden image " << golden;
    return lv::test::ImagesClose(relative.substr(relative.rfind('/') + 1), actual, expected.view(), 48, 3.0, 40);
}

void clear_labels()
{
    for (int i = 0; i < 6; ++i)
        SetVisualizerLabelImage(i, nullptr);
}

bool reddish(std::uint32_t w)
{
    const int r = int(w >> 16 & 0xFF), g = int(w >> 8 & 0xFF), b = int(w & 0xFF);
    return r > 120 && r > 2 * g && r > 2 * b;
}

}

TEST_F(VisualizerFrameTest, EachTemplateRegionLandsOnItsFaceOfTheBox)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    OpenGLView view;
    view.floorReflection = false;
    view.pitch = 0;
    view.angle = 0;
    StandardRender* e = view.mainExhibit();
    e->setSelectedModel(2, 0);
    e->docLabelVisible = false;
    CGImageRef red = solid_label_picture(0xFFFF0000u);
    SetVisualizerLabelImage(0, red);
    CGImageRelease(red);
    e->labelOpacity[0] = 1;
    // The front region faces the camera: the middle of the frame is red.
    e->labelRects[0] = LabelRectForSizeBasis({}, 2);
    ASSERT_TRUE(view.renderFrame(160, 120));
    EXPECT_TRUE(reddish(at(view, 80, 60))) << std::hex << at(view, 80, 60);
    // The back region is round the other side: not seen from the front.
    e->labelRects[0] = LabelRectForSizeBasis({}, 4);
    ASSERT_TRUE(view.renderFrame(160, 120));
    EXPECT_FALSE(reddish(at(view, 80, 60))) << std::hex << at(view, 80, 60);
    view.angle = 180;
    ASSERT_TRUE(view.renderFrame(160, 120));
    EXPECT_TRUE(reddish(at(view, 80, 60))) << "turned round, the back shows it";
    // A label switched off shows nothing.
    e->labelOpacity[0] = 0;
    ASSERT_TRUE(view.renderFrame(160, 120));
    EXPECT_FALSE(reddish(at(view, 80, 60)));
    view.releaseGL();
    clear_labels();
}

namespace {

// A label picture in four quarters: red at its top left, green top right, blue bottom
// left, yellow bottom right.
CGImageRef quartered_label_picture()
{
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    CGContextRef c = CGBitmapContextCreate(nullptr, 16, 16, 8, 64, rgb,
        CGBitmapInfo(kCGImageAlphaPremultipliedFirst) | kCGBitmapByteOrder32Host);
    CGColorSpaceRelease(rgb);
    auto* p = static_cast<std::uint32_t*>(CGBitmapContextGetData(c));
    for (int y = 0; y < 16; ++y) // the first row of memory is the picture's top
        for (int x = 0; x < 16; ++x)
            p[16 * y + x] = y < 8 ? (x < 8 ? 0xFFFF0000u : 0xFF00FF00u) : (x < 8 ? 0xFF0000FFu : 0xFFFFFF00u);
    CGImageRef image = CGBitmapContextCreateImage(c);
    CGContextRelease(c);
    return image;
}

// Where the frame shows a colour: the mean column and row of its pixels, and how many.
struct Patch {
    double x = 0, y = 0;
    int count = 0;
};

Patch patch_of(const OpenGLView& v, bool (*is)(int r, int g, int b))
{
    Patch p;
    for (int y = 0; y < v.frameHeight(); ++y)
        for (int x = 0; x < v.frameWidth(); ++x) {
            const std::uint32_t w = v.frameWords()[std::size_t(y) * std::size_t(v.frameWidth()) + std::size_t(x)];
            if (is(int(w >> 16 & 0xFF), int(w >> 8 & 0xFF), int(w & 0xFF)))
                p.x += x, p.y += y, ++p.count;
        }
    if (p.count)
        p.x /= p.count, p.y /= p.count;
    return p;
}

}

// Seen from outside, a picture wrapped round a turned model reads as it does on the page:
// its left half left of its right half, its top above its bottom.
TEST_F(VisualizerFrameTest, ArtworkReadsTheRightWayRoundOnEveryRoundModel)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    const struct {
        const char* name;
        int model;
        float front; // the s facing the viewer
    } models[] = { { "sphere", 4, 0.5f }, { "cylinder", 5, 0.5f }, { "cone", 6, 0.5f }, { "bottle", 9, 0.25f } };
    OpenGLView view;
    view.floorReflection = false;
    view.pitch = 0;
    view.angle = 0;
    StandardRender* e = view.mainExhibit();
    e->docLabelVisible = false;
    CGImageRef picture = quartered_label_picture();
    SetVisualizerLabelImage(0, picture);
    CGImageRelease(picture);
    gCurDocTemplate.docSetupDocKind = 7;
    for (const auto& m : models) {
        SCOPED_TRACE(m.name);
        e->setSelectedModel(m.model, 0);
        // The picture once round the model, all the way up it, its middle (where the four
        // quarters meet) on the side facing the viewer.
        e->labelRects[0] = { m.front - 0.5f, 0, m.front + 0.5f, 1 };
        e->labelOpacity[0] = 1;
        ASSERT_TRUE(view.renderFrame(160, 160));
        const Patch red = patch_of(view, [](int r, int g, int b) { return r > 120 && g < r / 2 && b < r / 2; });
        const Patch green = patch_of(view, [](int r, int g, int b) { return g > 120 && r < g / 2 && b < g / 2; });
        const Patch blue = patch_of(view, [](int r, int g, int b) { return b > 120 && r < b / 2 && g < b / 2; });
        const Patch yellow = patch_of(view, [](int r, int g, int b) { return r > 120 && g > 120 && b < r / 2; });
        ASSERT_GT(red.count, 20);
        ASSERT_GT(green.count, 20);
        ASSERT_GT(blue.count, 20);
        ASSERT_GT(yellow.count, 20);
        EXPECT_LT(red.x, green.x) << "the picture's left half shows at the right";
        EXPECT_LT(blue.x, yellow.x) << "the picture's left half shows at the right";
        EXPECT_LT(red.y, blue.y) << "the picture's top shows at the bottom";
        EXPECT_LT(green.y, yellow.y) << "the picture's top shows at the bottom";
    }
    view.releaseGL();
    clear_labels();
}

TEST_F(VisualizerFrameTest, BoxBagAndBottleGoldens)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    OpenGLView view;
    StandardRender* e = view.mainExhibit();
    e->docLabelVisible = false;
    label_every_region(e);
    e->setSelectedModel(2, 0);
    ASSERT_TRUE(view.renderFrame(160, 120));
    EXPECT_TRUE(MatchesFrameGolden("visualizer/box-regions.png", view));
    // The gift bag of the same size, its opening narrowed at the top.
    gCurDocTemplate.docSetupDocKind = 5;
    gCurDocTemplate.foldUpDescription.templateType = 12;
    gCurDocTemplate.foldUpDescription.bagOpeningRatio = 0.5f;
    gCurDocTemplate.foldUpDescription.bottomFlapLengthRatioOfDepth = 0.5f;
    ComputeFoldUpTemplateGeometry();
    label_every_region(e);
    e->setSelectedModel(3, 0);
    ASSERT_TRUE(view.renderFrame(160, 120));
    EXPECT_TRUE(MatchesFrameGolden("visualizer/bag-regions.png", view));
    // The bottle: one gradient label round its body, the floor reflecting it.
    gCurDocTemplate.docSetupDocKind = 7;
    clear_labels();
    CGImageRef gradient = CreateVisualizerStockLabelImage(1, kLabelImageGradient);
    SetVisualizerLabelImage(0, gradient);
    CGImageRelease(gradient);
    for (float& o : e->labelOpacity)
        o = 0;
    e->labelOpacity[0] = 1;
    e->labelRects[0] = LabelRectForSizeBasis({ 100, 40, 0, 50 }, 0);
    e->setSelectedModel(9, 0);
    ASSERT_TRUE(view.renderFrame(160, 120));
    EXPECT_TRUE(MatchesFrameGolden("visualizer/bottle-label.png", view));
    view.releaseGL();
    clear_labels();
}

TEST_F(VisualizerFrameTest, TheOrbitingModelCirclesTheMainOne)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    OpenGLView view;
    view.floorReflection = false;
    view.mainExhibit()->setSelectedModel(4, 0);
    view.orbExhibit()->setSelectedModel(4, 0);
    ASSERT_TRUE(view.renderFrame(160, 120));
    const std::vector<std::uint32_t> alone = view.frameWords();
    view.orbVisible = true;
    view.orbScale = 0.3f;
    ASSERT_TRUE(view.renderFrame(160, 120));
    const std::vector<std::uint32_t> first = view.frameWords();
    EXPECT_GT(differing(alone, first), 200) << "the orbiting model is drawn";
    view.angleOrb = 120;
    ASSERT_TRUE(view.renderFrame(160, 120));
    EXPECT_GT(differing(first, view.frameWords()), 200) << "it moves round";
    view.releaseGL();
}

TEST_F(VisualizerFrameTest, TheFloorMeetsEachModelAtItsFoot)
{
    // The box and the bag: three quarters of a unit to their longest side, so the foot
    // lies at −0.75 × height / longest side.
    struct Row {
        float W, H, D, bottom;
    };
    const Row rows[] = { { 2, 3, 1, -0.75f }, { 3, 1, 1, -0.25f }, { 1, 1, 1, -0.75f }, { 4, 2, 1, -0.375f } };
    ConstructionDescription& c = gCurDocTemplate.foldUpDescription;
    for (const Row& r : rows) {
        c.foldUpWidth = r.W, c.foldUpHeight = r.H, c.foldUpDepth = r.D;
        EXPECT_FLOAT_EQ(ExhibitModelBottom(2), r.bottom) << r.W << " x " << r.H << " x " << r.D;
        EXPECT_FLOAT_EQ(ExhibitModelBottom(3), r.bottom);
    }
    // A box without a size stands as the 2 × 3 × 1 one.
    c.foldUpWidth = 0;
    EXPECT_FLOAT_EQ(ExhibitModelBottom(2), -0.75f);
    // The page stands on its lower edge: a landscape page is less tall than wide.
    gCurDocTemplate.overallBounds = { 0, 0, 300, 600 };
    EXPECT_FLOAT_EQ(ExhibitModelBottom(0), -0.375f);
    gCurDocTemplate.overallBounds = { 0, 0, 600, 300 };
    EXPECT_FLOAT_EQ(ExhibitModelBottom(0), -0.75f);
    // The bottle's base sits 0.95 below the centre; the cylinder's at its half height.
    EXPECT_FLOAT_EQ(ExhibitModelBottom(9), -0.95f);
    EXPECT_FLOAT_EQ(ExhibitModelBottom(5), -0.75f);
    EXPECT_FLOAT_EQ(ExhibitModelBottom(6), -0.7f);
}

namespace {

// Neighbours across that differ by a faint step: the speckle of two translucent surfaces
// fighting for the same depth gives thousands, where smooth shading steps by a level or two
// and the edges of shapes by more.
int faint_steps(const OpenGLView& v)
{
    const int w = v.frameWidth(), h = v.frameHeight();
    const std::vector<std::uint32_t>& f = v.frameWords();
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x + 1 < w; ++x) {
            const std::uint32_t a = f[std::size_t(y) * std::size_t(w) + std::size_t(x)], b = f[std::size_t(y) * std::size_t(w) + std::size_t(x) + 1];
            int gap = 0;
            for (int shift : { 0, 8, 16 })
                gap = std::max(gap, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
            n += gap > 3 && gap <= 10;
        }
    return n;
}

}

// The page is a sheet with a face on either side, far thinner than the depth buffer can
// tell apart: only the face turned to the eye is drawn, so the two never show through each
// other, from in front, from behind or in the floor's reflection.
TEST_F(VisualizerFrameTest, TheBlankPageShowsNoSpeckle)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    gCurDocTemplate.docSetupDocKind = 1;
    gCurDocTemplate.overallBounds = { 0, 0, 792, 612 };
    OpenGLView view;
    view.mainExhibit()->setSelectedModel(0, 0);
    const struct {
        float pitch, angle, scale;
        bool floor;
    } views[] = { { 15, -30, 0.5f, true }, { 15, -30, 0.5f, false }, { 40, 150, 0.3f, true }, { -10, 200, 0.9f, false } };
    for (const auto& s : views) {
        SCOPED_TRACE(testing::Message() << "pitch " << s.pitch << ", angle " << s.angle << ", floor " << s.floor);
        view.pitch = s.pitch;
        view.angle = s.angle;
        view.mainExhibit()->modelScale = s.scale;
        view.floorReflection = s.floor;
        ASSERT_TRUE(view.renderFrame(640, 480));
        EXPECT_LT(faint_steps(view), 500);
    }
    view.releaseGL();
}

// Which of the sheet's faces is turned to the eye, for the modelview matrices the view uses:
// the camera in front, turned half round, mirrored in the floor, and a matrix that cannot
// be inverted.
TEST(VisualizerPageModel, TheFaceTurnedToTheEyeIsTheOneDrawn)
{
    auto translated_back = [](float m[16]) { m[14] = -6; };
    float front[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    translated_back(front);
    EXPECT_TRUE(PageFrontFacesViewer(front));
    // Turned 180 degrees about the upright axis: x and z reversed.
    float behind[16] = { -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1 };
    translated_back(behind);
    EXPECT_FALSE(PageFrontFacesViewer(behind));
    // Mirrored upside down in the floor, still seen from the front.
    float mirrored[16] = { 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, -0.5f, 0, 1 };
    translated_back(mirrored);
    EXPECT_TRUE(PageFrontFacesViewer(mirrored));
    // Turned a quarter and a little more, tipped and moved aside: the eye is behind it.
    const float a = 100 * 3.14159265f / 180;
    float turned[16] = { std::cos(a), 0, -std::sin(a), 0, 0, 1, 0, 0, std::sin(a), 0, std::cos(a), 0, 0.4f, -0.3f, -6, 1 };
    EXPECT_FALSE(PageFrontFacesViewer(turned));
    float flat[16] = {};
    EXPECT_TRUE(PageFrontFacesViewer(flat));
}
