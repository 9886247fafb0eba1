// Image documents: reading, the effects with undo by name, the soft proof against lcms2's
// own tificc, and saving in each format, read back by the outside tools.
#include "panels/coreimage/ImageDocWindow.h"
#include "panels/coreimage/ImageDocument.h"
#include "platform/coreimage/CISoftProof.h"
#include "platform/media/RasterFiles.h"
#include "support/OutsideTools.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Exercises an image document from reading to saving, with rendered pixels and command-line tools
// as the judges. Each test makes a scratch folder, writes a synthetic picture into it and loads
// that file; effects and the proofing profile are then set on the document, whose current image is
// rendered to RGBA bytes and compared. Saves are read back by other programs and by the program's
// own raster reader. The window test resets the program state before and after its work, because
// open document windows belong to that state.
struct Scratch {
    Scratch()
    {
        char tmpl[] = "/tmp/lv-imagedoc-XXXXXX";
        // mkdtemp writes the final name over the X's, so the template has to be a writable array
        // and the result is copied into dir before the array goes away.
        const char* made = ::mkdtemp(tmpl);
        dir = made ? made : "/tmp";
    }
    ~Scratch()
    {
        // With an error_code a failed removal is ignored; the throwing overload would end the
        // whole test program if it threw from a destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }
    std::string dir;
};

// An opaque w×h picture of colour patches across the cube: every pixel differs.
std::vector<std::uint32_t> patches(int w, int h)
{
    std::vector<std::uint32_t> words;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Red runs from 0 to 255 across the columns and green down the rows. The divisors w -
            // 1 and h - 1 make both ends exact, so w and h must be at least 2. In an 8×8 picture
            // the pixel at x 2, y 1 gets red 510 / 7 = 72, green 255 / 7 = 36 and blue 14 + 13 =
            // 27.
            const std::uint32_t r = std::uint32_t(x * 255 / (w - 1)), g = std::uint32_t(y * 255 / (h - 1)),
                                b = std::uint32_t((x * 7 + y * 13) % 256);
            words.push_back(0xFF000000u | r << 16 | g << 8 | b);
        }
    return words;
}

std::string write_patches(const Scratch& s, const char* name, lv::RasterFormat format, int w, int h)
{
    const auto words = patches(w, h);
    lv::RasterWriteOptions options;
    options.keepAlpha = false;
    const std::string path = s.path(name);
    // EXPECT and not ASSERT, because gtest's ASSERT macros need a function that returns void. A
    // failed write is recorded here and the caller goes on with the path.
    EXPECT_EQ(lv::write_raster_file(format, { words.data(), std::size_t(w), std::size_t(h), std::size_t(w) }, options, path),
        noErr);
    return path;
}

// CIE L*a*b* of an sRGB colour (D65), for colour differences.
std::array<double, 3> lab(double r, double g, double b)
{
    // Undoes the sRGB transfer curve, since the matrix that follows holds for linear light.
    const auto lin = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    r = lin(r);
    g = lin(g);
    b = lin(b);
    // Dividing by the D65 white point brings white to x, y and z of about 1, so that white comes
    // out as L* 100 with a* and b* near 0.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047, y = 0.2126 * r + 0.7152 * g + 0.0722 * b,
                 z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    // Near black a straight line replaces the cube root. The two pieces meet at about 0.2069 for t
    // = 0.008856, so dark patches see no jump.
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return { 116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z)) };
}

const char* const kPrinterProfile = "/usr/share/color/icc/ghostscript/ps_cmyk.icc";

}

TEST(ImageDocument, TheSoftProofMatchesTificcWithinOneDeltaE)
{
    // tificc is started without arguments just to learn whether it runs; any exit status other
    // than -1 counts as installed.
    if (!fs::exists(kPrinterProfile) || lv::test::run_program({ "tificc" }) == -1)
        GTEST_SKIP() << "Ghostscript's CMYK profile or tificc is not installed";
    Scratch s;
    const int w = 24, h = 16;
    const std::string in = write_patches(s, "patches.tif", lv::RasterFormat::TIFF, w, h);
    const std::string out = s.path("proofed.tif");
    // With no input or output profile named, tificc takes sRGB at both ends. The printer profile
    // goes between them, with perceptual rendering (-t0) and a relative colorimetric proof (-m1).
    ASSERT_EQ(lv::test::run_program({ "tificc", "-t0", std::string("-p") + kPrinterProfile, "-m1", in, out }), 0);
    lv::RasterImage theirs;
    ASSERT_EQ(lv::read_raster_file(out, theirs), noErr);
    ASSERT_EQ(theirs.width, std::size_t(w));

    lv::ImageDoc doc;
    ASSERT_EQ(doc.readFromFile(in), 0);
    doc.setSwitchState(true);
    doc.setProfile(kPrinterProfile, "PS CMYK");
    EXPECT_EQ(doc.profile(), kPrinterProfile);
    const auto ours = CIContext::renderRGBA8(doc.currentImage(), { 0, 0, double(w), double(h) });
    double total = 0, worst = 0, moved = 0;
    for (int i = 0; i < w * h; ++i) {
        // One index serves both pictures because they run in the same row order without padding:
        // one word a pixel in tificc's result, four bytes a pixel in the rendered one.
        const std::uint32_t t = theirs.pixels[std::size_t(i)], o = patches(w, h)[std::size_t(i)];
        const auto a = lab(ours[std::size_t(i) * 4] / 255.0, ours[std::size_t(i) * 4 + 1] / 255.0,
            ours[std::size_t(i) * 4 + 2] / 255.0);
        const auto b = lab((t >> 16 & 255) / 255.0, (t >> 8 & 255) / 255.0, (t & 255) / 255.0);
        const auto c = lab((o >> 16 & 255) / 255.0, (o >> 8 & 255) / 255.0, (o & 255) / 255.0);
        // The plain distance in L*a*b*. Here it runs from the document's colour to tificc's;
        // `moved` adds up the distance from the unproofed patch to tificc's.
        const double d = std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
        total += d;
        worst = std::max(worst, d);
        moved += std::hypot(c[0] - b[0], c[1] - b[1], c[2] - b[2]);
    }
    const double n = double(w * h);
    std::printf("soft proof: mean dE %.3f, worst %.3f; the proof itself moves colours by %.2f on average\n", total / n,
        worst, moved / n);
    // Gives the next two limits their meaning: if the proof hardly moved the colours, an effect
    // that did nothing would pass them as well.
    EXPECT_GT(moved / n, 2.0) << "the printer's gamut changes what is shown";
    EXPECT_LT(total / n, 1.0) << "our cube agrees with lcms2's own soft proof";
    // The limit of one delta E is for the mean; a single patch may stray up to 3.
    EXPECT_LT(worst, 3.0);
    // A file that is no profile proofs nothing.
    EXPECT_TRUE(CISoftProofCube(in, 32).empty());
    // A refused profile also takes away the good one set earlier, so the document ends with no
    // profile.
    doc.setProfile(in, "Not a profile");
    EXPECT_EQ(doc.profile(), "");
}

TEST(ImageDocument, EffectsChangeThePictureAndUndoByName)
{
    Scratch s;
    const std::string in = write_patches(s, "p.png", lv::RasterFormat::PNG, 8, 8);
    lv::ImageDoc doc;
    ASSERT_EQ(doc.readFromFile(in), 0);
    EXPECT_FALSE(doc.switchState());
    EXPECT_EQ(doc.exposure(), 0.0) << "the exposure's identity";
    EXPECT_EQ(doc.saturation(), 1.0);
    EXPECT_FALSE(doc.undoManager().canUndo()) << "a document starts clean";
    const auto plain = CIContext::renderRGBA8(doc.currentImage(), { 0, 0, 8, 8 });
    // The value is stored and gets its own undo step although the switch is off. Enable Effects
    // then lies on top of Exposure, and the two undos below take them back in that order.
    doc.setExposure(1);
    EXPECT_EQ(CIContext::renderRGBA8(doc.currentImage(), { 0, 0, 8, 8 }), plain) << "effects off: the picture itself";
    doc.setSwitchState(true);
    EXPECT_EQ(doc.undoManager().undoActionName(), "Enable Effects");
    const auto brighter = CIContext::renderRGBA8(doc.currentImage(), { 0, 0, 8, 8 });
    // +1 EV doubles each value (where it does not clip).
    const std::size_t dim = (std::size_t(1) * 8 + 2) * 4; // a dark patch
    // The patch is x 2, y 1, whose red is 72, so about 144 is expected, well short of clipping.
    EXPECT_NEAR(brighter[dim], std::min(255, 2 * plain[dim]), 1);
    doc.undoManager().undo();
    EXPECT_FALSE(doc.switchState());
    EXPECT_EQ(doc.undoManager().undoActionName(), "Exposure");
    doc.undoManager().undo();
    EXPECT_EQ(doc.exposure(), 0.0);
    // Exposure is back at 0, so the grey comes from saturation alone. The patch starts as 72, 36
    // and 27, too far apart to pass as grey by chance.
    doc.setSaturation(0);
    doc.setSwitchState(true);
    const auto grey = CIContext::renderRGBA8(doc.currentImage(), { 0, 0, 8, 8 });
    EXPECT_NEAR(grey[dim], grey[dim + 1], 1) << "saturation 0 leaves grey";
    EXPECT_NEAR(grey[dim + 1], grey[dim + 2], 1);
    // Non-square pixels: the axis of the smaller resolution grows.
    EXPECT_EQ(doc.imageTransform().a, 1.0);
}

TEST(ImageDocument, SavesInEachFormatThatTheOutsideToolsRead)
{
    Scratch s;
    const std::string in = write_patches(s, "source.png", lv::RasterFormat::PNG, 40, 30);
    struct Case {
        const char* uti;
        const char* name;
        std::vector<std::string> reader;
    };
    const Case cases[] = {
        { "public.png", "out.png", { "identify", "-format", "%w %h" } },
        { "public.tiff", "out.tiff", { "tiffinfo" } },
        { "public.jpeg", "out.jpg", { "djpeg", "-outfile", "/dev/null" } },
    };
    for (const Case& c : cases) {
        // A new document for each format, because a save moves the document's path to the saved
        // file.
        lv::ImageDoc doc;
        ASSERT_EQ(doc.readFromFile(in), 0);
        doc.setSwitchState(true);
        // Leaves undo steps behind, without which the check that the saved document starts clean
        // would prove nothing.
        doc.setExposure(0.5);
        const std::string out = s.path(c.name);
        ASSERT_EQ(doc.writeToFile(out, c.uti), 0) << c.uti;
        EXPECT_EQ(doc.path(), out) << "the document is the file it was saved as";
        EXPECT_FALSE(doc.undoManager().canUndo()) << "and starts clean";
        std::vector<std::string> argv = c.reader;
        argv.push_back(out);
        std::string said;
        EXPECT_EQ(lv::test::run_program(argv, &said), 0) << c.uti << ": " << said;
        // Among the three readers, identify is the one asked for a fixed text; the others are
        // judged by their exit status.
        if (std::string(c.uti) == "public.png") {
            EXPECT_EQ(said, "40 30");
        }
        lv::RasterImage back;
        ASSERT_EQ(lv::read_raster_file(out, back), noErr) << c.uti;
        EXPECT_EQ(back.width, 40u);
        EXPECT_EQ(back.height, 30u);
    }
    EXPECT_EQ(lv::ImageDoc::saveTab("public.tiff"), 2);
    EXPECT_EQ(lv::ImageDoc::saveTab("public.jpeg"), 1);
    EXPECT_EQ(lv::ImageDoc::saveTab("public.png"), 0);
}

TEST(ImageDocument, BadFilesAreRefusedAndAGoodFileIsNeverHalfOverwritten)
{
    Scratch s;
    const std::string good = write_patches(s, "good.png", lv::RasterFormat::PNG, 10, 10);
    // The first 40 bytes of a PNG: a truncated file.
    std::ifstream src(good, std::ios::binary);
    // The extra parentheses keep the line from being parsed as the declaration of a function.
    std::string bytes((std::istreambuf_iterator<char>(src)), std::istreambuf_iterator<char>());
    {
        // The enclosing block closes the stream, and so flushes it, before the document reads the
        // file.
        std::ofstream cut(s.path("cut.png"), std::ios::binary);
        // A PNG's signature and its header chunk take 33 bytes, so the cut file still states a
        // valid size. A reader that stopped at the header would accept it.
        cut.write(bytes.data(), 40);
    }
    lv::ImageDoc doc;
    ASSERT_EQ(doc.readFromFile(good), 0);
    EXPECT_EQ(doc.readFromFile(s.path("cut.png")), 259);
    EXPECT_EQ(doc.readFromFile(s.path("missing.png")), 259);
    EXPECT_EQ(doc.path(), good) << "a refused file leaves the document as it was";
    EXPECT_EQ(doc.width(), 10);
    // Into a folder that does not exist, or as a type it cannot write: nothing is written.
    EXPECT_EQ(doc.writeToFile(s.path("no/such/folder/x.png"), "public.png"), 512);
    EXPECT_EQ(doc.writeToFile(s.path("x.gif"), "com.compuserve.gif"), 512);
    EXPECT_FALSE(fs::exists(s.path("x.gif")));
    // The path moves with a successful save but not with these two refused ones.
    EXPECT_EQ(doc.path(), good);
}

TEST(ImageDocument, TheWindowOpensOnAPictureAndClosesWithTheProgramState)
{
    lv::test::reset_program_state();
    Scratch s;
    const std::string in = write_patches(s, "shown.png", lv::RasterFormat::PNG, 64, 48);
    EXPECT_FALSE(lv::open_image_document(s.path("nothing.png")));
    WindowRef w = lv::open_image_document(in);
    ASSERT_TRUE(w);
    EXPECT_TRUE(IsWindowVisible(w));
    ASSERT_TRUE(lv::image_document_of(w));
    EXPECT_EQ(lv::image_document_of(w)->width(), 64);
    // After this `w` is a stale reference, and looking up its document must give null.
    lv::test::reset_program_state();
    EXPECT_FALSE(lv::image_document_of(w));
}
