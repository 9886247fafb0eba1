/*
 * Checks the construction templates drawn over a document page: fold-up boxes, gift bags and
 * pictures for video documents. Some tests inspect the list of strokes computed from a
 * description; others draw into a small bitmap and look at its pixels. The description lives in
 * the global gCurDocTemplate, which the helpers fill in before they compute its geometry, and the
 * drawing reads that same global. A picture loaded by a drawing stays in the page view's data, so
 * it must be dropped before another picture is tried and released at the end.
 */
#include "documents/ConstructionTemplate.h"

#include "documents/DocumentPackage.h"
#include "documents/records/PageSetupRecord.h"
#include "foundation/files/TemplatesFolder.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/TempFolder.h"
#include "platform/toolbox/Menus.h"
#include "render/ObjectRendering.h"
#include "render/page/TemplateDrawingGlobals.h"
#include "model/PageViewState.h"
#include "shell/pageview/ScalingScroller.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"
#include "support/ImagePredicate.h"
#include "support/OutsideTools.h"
#include "support/ProgramState.h"
#include "model/VisualizerSettings.h"
#include "visualizer/records/VisualizerTypes.h"
#include "visualizer/ZQVisualizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace {

using lv::TemplateLine;
using lv::TemplatePathOp;

// Gives each test a current document window, the built-in template and a clear bitmap to draw
// into, and puts the changed globals back afterwards.
class ConstructionTemplate : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        m_block = std::make_unique<WindowControlBlock>();
        m_block->wWindowKind = kDocumentWindowKind;
        MakeDocumentCurrent(m_block.get(), false);
        // Kept so that TearDown can restore the page size whatever a test's template does to it.
        m_page = gPageSize;
        gCurDocTemplate = lv::builtin_doc_template();
        CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
        // Each pixel is one 32-bit word in the machine's byte order with alpha in the top byte, so
        // a test can take alpha as the word shifted right by 24. Rows are kSize * 4 bytes with no
        // padding, which the pixel loops rely on.
        m_context = CGBitmapContextCreate(nullptr, kSize, kSize, 8, kSize * 4, space,
            kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
        // The context keeps its own reference to the colour space, so this one can go at once.
        CGColorSpaceRelease(space);
        ASSERT_TRUE(m_context);
    }
    void TearDown() override
    {
        // TearDown also runs when the assertion in SetUp has failed, and then there is no context.
        if (m_context)
            CGContextRelease(m_context);
        // A drawing may have left its picture here, and the fixture is what owns the view data.
        if (m_view.templateImage)
            CGImageRelease(m_view.templateImage);
        gCurDocTemplate = {};
        gPageSize = m_page;
        // The current window is the block owned by this fixture, which is freed after TearDown;
        // the global must not go on naming it.
        gCurrentWindow = nullptr;
        lv::test::reset_program_state();
    }

    // Describes a box in inches. The strokes are in points, 72 to the inch.
    void box(float w, float h, float d)
    {
        gCurDocTemplate.docSetupDocKind = kDocKindFoldUpBox;
        ConstructionDescription& c = gCurDocTemplate.foldUpDescription;
        c.templateType = 1;
        c.foldUpWidth = w;
        c.foldUpHeight = h;
        c.foldUpDepth = d;
        // Must come after the sizes are set: the glue tab, tuck tab and total sizes that the tests
        // read are derived from them.
        ComputeFoldUpTemplateGeometry();
    }
    // A bag of 4 by 5 by 2 inches. The ratios make the top fold 2 * 0.5 = 1 inch, the handle 4 *
    // 0.5 = 2 inches wide and 2 * 0.25 = 0.5 inch thick.
    void bag(SInt32 type, UInt8 holes)
    {
        gCurDocTemplate.docSetupDocKind = kDocKindGiftBag;
        ConstructionDescription& c = gCurDocTemplate.foldUpDescription;
        c.templateType = type;
        c.foldUpWidth = 4;
        c.foldUpHeight = 5;
        c.foldUpDepth = 2;
        c.topFoldOverLengthRatioOfDepth = 0.5f;
        c.handleWidthRatioOfWidth = 0.5f;
        c.handleThicknessRatioOfHandleWidth = 0.25f;
        c.holeCenterPosAsRatioOfHandleThickness = 1.5f;
        c.dieCutHoleKind = holes;
        ComputeFoldUpTemplateGeometry();
    }
    // Pixels that are not clear.
    int painted() const
    {
        const auto* p = static_cast<const UInt32*>(CGBitmapContextGetData(m_context));
        int n = 0;
        // Counts any word that is not zero. Opaque black counts too, because its alpha byte is
        // set.
        for (size_t i = 0; i < kSize * kSize; ++i)
            n += p[i] != 0;
        return n;
    }

    static constexpr size_t kSize = 200;
    std::unique_ptr<WindowControlBlock> m_block;
    // Zeroed, so a test begins with no picture kept from a drawing.
    ScalingScrollerData m_view {};
    CGContextRef m_context = nullptr;
    Point m_page {};
};

TEST_F(ConstructionTemplate, BoxOutlineFollowsTheLengthsOfItsDescription)
{
    box(3.1f, 4.3f, 1.7f);
    const auto strokes = lv::fold_up_box_strokes(gCurDocTemplate.foldUpDescription);
    ASSERT_EQ(strokes.size(), 12u) << "the outline, seven cuts and four fold strokes";
    const auto& outline = strokes[0].ops;
    EXPECT_EQ(outline.front().kind, TemplatePathOp::Move);
    // The outline starts at the front panel's lower left corner: x is the glue tab's 0.527 inch,
    // 0.527 * 72 = 37.944, and y is 6.85 * 72 = 493.2. The next point is on the template's left
    // edge with a smaller y, so this edge slants.
    EXPECT_NEAR(outline[0].v[0], 37.944f, 1e-3);
    EXPECT_NEAR(outline[0].v[1], 493.2f, 1e-3);
    EXPECT_NEAR(outline[1].v[0], 0.0f, 1e-6);
    EXPECT_NEAR(outline[1].v[1], 483.714f, 1e-3);
    EXPECT_EQ(outline.back().kind, TemplatePathOp::Close);
    // Close carries no point of its own, so the last drawn corner is the operation before it:
    // 37.944 + 223.2 = 261.144. It has the same y as the start, and closing the path therefore
    // draws the panel's straight lower edge.
    const TemplatePathOp* last = &outline[outline.size() - 2];
    EXPECT_NEAR(last->v[0], 37.944f + 3.1f * 72, 1e-2) << "the last edge ends at the front panel's right fold";
    EXPECT_NEAR(last->v[1], 493.2f, 1e-3);
    int folds = 0;
    for (const auto& s : strokes)
        folds += s.line == TemplateLine::Fold;
    EXPECT_EQ(folds, 4);
    // Every point lies within the template.
    const ConstructionDescription& c = gCurDocTemplate.foldUpDescription;
    // Arcs are passed over because their values are a centre and a radius, not a point on the
    // path.
    for (const auto& s : strokes)
        for (const auto& op : s.ops)
            if (op.kind == TemplatePathOp::Move || op.kind == TemplatePathOp::Line) {
                EXPECT_GE(op.v[0], -1e-3);
                EXPECT_LE(op.v[0], c.totalTemplateWidth * 72 + 1e-2);
                EXPECT_LE(op.v[1], c.totalTemplateHeight * 72 + 1e-2);
            }
}

// The page view draws the lines half a pixel wide at 100 %. Zoomed out to 25 % (a box
// fitted to a small window) they keep that width and their dashes: the front panel's left
// fold reads as dashes as strong as at 100 %, the cut above it as a solid line.
TEST_F(ConstructionTemplate, ZoomedOutTheLinesKeepTheirWidthAndDashes)
{
    box(3.1f, 4.3f, 1.7f);
    // Full opacity, so that the alpha measured below depends on the line's width alone.
    gCurDocTemplate.foldUpDescription.templateOpacity = 100;
    std::memset(CGBitmapContextGetData(m_context), 0, kSize * kSize * 4);
    CGContextSaveGState(m_context);
    CGContextTranslateCTM(m_context, 0, kSize); // rows downwards, as in a window
    CGContextScaleCTM(m_context, 1, -1);
    constexpr float kZoom = 0.25f;
    DrawDocKindTemplateCG(0.5f, kZoom, &m_view, m_context, 0);
    CGContextRestoreGState(m_context);
    // Written for looking at; no expectation reads this file.
    lv::test::write_png(lv::test::test_output_dir() + "/construction-template-25.png",
        {static_cast<const UInt32*>(CGBitmapContextGetData(m_context)), int(kSize), int(kSize), int(kSize)});

    const ConstructionDescription& c = gCurDocTemplate.foldUpDescription;
    // The fold's column: 37.944 * 0.25 = 9.486, so column 9. One inch is 72 * 0.25 = 18 pixels
    // here.
    const int x = int(c.actualGlueTabLength * 72 * kZoom);
    const auto alpha = [&](int column, int row) {
        const auto* p = static_cast<const UInt32*>(CGBitmapContextGetData(m_context));
        return int(p[size_t(row) * kSize + size_t(column)] >> 24);
    };
    // Takes the strongest of three neighbouring columns, so that a line falling slightly to the
    // side of the computed one still counts.
    const auto strongest = [&](int row) {
        int most = 0;
        for (int dx = -1; dx <= 1; ++dx)
            most = std::max(most, alpha(x + dx, row));
        return most;
    };
    // Returns how much of a vertical stretch is inked, as a fraction of its rows, and its
    // strongest alpha. Two rows are left out at each end so that lines crossing at the corners do
    // not count. The stretch must be longer than those four rows, or the division has nothing to
    // divide by.
    const auto share = [&](float fromInches, float toInches) {
        const int top = int(fromInches * 72 * kZoom) + 2, bottom = int(toInches * 72 * kZoom) - 2;
        int inked = 0, most = 0;
        for (int row = top; row < bottom; ++row) {
            inked += strongest(row) >= 40;
            most = std::max(most, strongest(row));
        }
        return std::pair(double(inked) / (bottom - top), most);
    };
    const float tuck = c.actualTuckTabLength, d = c.foldUpDepth, h = c.foldUpHeight, g = c.actualGlueTabLength;
    // The cut and the fold share one column and meet at tuck + d, so the same measurement serves
    // both.
    const auto [cut, cutStrength] = share(g, tuck + d);
    EXPECT_GT(cut, 0.95) << "the cut beside the closure flap is solid";
    // Half a pixel of cover gives an alpha near 128. A line that shrank with the zoom would be
    // 0.125 pixel wide, with an alpha of about 32, and would fail here and at the threshold of 40
    // above.
    EXPECT_GE(cutStrength, 96) << "half a pixel wide, as at 100 %";
    const auto [fold, foldStrength] = share(tuck + d, tuck + d + h);
    // The lower limit catches a fold that is missing or too faint, the upper one dashes that have
    // run together.
    EXPECT_GT(fold, 0.35) << "the fold is drawn";
    EXPECT_LT(fold, 0.9) << "and dashed, not a solid tint";
    EXPECT_GE(foldStrength, 96);
}

TEST_F(ConstructionTemplate, GiftBagFoldsAndHolesByTypeAndKind)
{
    struct Case {
        SInt32 type;
        UInt8 holes;
        size_t holeOps; // path operations of both holes
        bool topFold;
    };
    // Type 12 has a fold along the top and type 13 has none, whatever the holes are. Kind 1 takes
    // five path operations for a hole, kinds 2 and 3 take six, and kind 0 gives an empty path.
    const Case cases[] = {
        { 12, 0, 0, true },
        { 13, 0, 0, false },
        { 12, 1, 10, true },
        { 12, 2, 12, true },
        { 13, 3, 12, false },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "type " << k.type << " holes " << int(k.holes));
        bag(k.type, k.holes);
        const ConstructionDescription& c = gCurDocTemplate.foldUpDescription;
        EXPECT_EQ(lv::bag_hole_path(c).size(), k.holeOps);
        const auto strokes = lv::gift_bag_strokes(c);
        // 2 * 72 * 0.5 = 72 points. These factors are exact in a float, which lets the search
        // below compare the fold's height with ==.
        const float f = c.foldUpDepth * 72 * c.topFoldOverLengthRatioOfDepth;
        bool topFold = false;
        // Knows the top fold by its place: a fold stroke that starts at the left edge at height f
        // and runs the template's full width.
        for (const auto& s : strokes)
            if (s.line == TemplateLine::Fold && s.ops.size() >= 2 && s.ops[0].v[0] == 0 && s.ops[0].v[1] == f
                && std::fabs(s.ops[1].v[0] - c.totalTemplateWidth * 72) < 1e-3f)
                topFold = true;
        EXPECT_EQ(topFold, k.topFold);
        EXPECT_EQ(strokes.back().line, TemplateLine::Gusset);
    }
    // The slot's end circles sit half the handle width less the radius from the centre.
    bag(12, 1);
    const ConstructionDescription& c = gCurDocTemplate.foldUpDescription;
    const auto ops = lv::bag_hole_path(c);
    // In numbers, hw = 144 and r = 144 * 0.25 / 2 = 18. The front panel's centre is 144 points
    // right of the glue tab and the end circle 72 - 18 = 54 points left of that, so the arc is
    // centred 90 points past the tab.
    const float hw = 4 * 72 * 0.5f, r = hw * 0.25f / 2;
    EXPECT_EQ(ops[1].kind, TemplatePathOp::Arc);
    EXPECT_NEAR(ops[1].v[0], c.actualGlueTabLength * 72 + 2 * 72 - (hw / 2 - r), 1e-3);
    EXPECT_NEAR(ops[1].v[2], r, 1e-4);
}

TEST_F(ConstructionTemplate, DrawsOnlyForItsKindAndWhenShown)
{
    struct Case {
        const char* name;
        UInt8 kind;
        bool hidden;
        bool withView;
        bool draws;
    };
    const Case cases[] = {
        { "a box draws", kDocKindFoldUpBox, false, true, true },
        { "a hidden template draws nothing", kDocKindFoldUpBox, true, true, false },
        { "a one-page document draws nothing", kDocKindOnePage, false, true, false },
        { "no page view, nothing", kDocKindFoldUpBox, false, false, false },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::memset(CGBitmapContextGetData(m_context), 0, kSize * kSize * 4);
        box(1, 1, 0.5f);
        // Set after box(), which makes the document a fold-up box. The one-page case thus still
        // has valid box sizes, and the kind alone must stop the drawing.
        gCurDocTemplate.docSetupDocKind = k.kind;
        // Written in each case, because the global template carries the flag over from the case
        // before.
        gCurDocTemplate.set_templateIsHidden(k.hidden);
        const CGAffineTransform before = CGContextGetCTM(m_context);
        DrawDocKindTemplateCG(1, 0.5f, k.withView ? &m_view : nullptr, m_context, 0);
        EXPECT_EQ(painted() > 0, k.draws);
        const CGAffineTransform after = CGContextGetCTM(m_context);
        EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << "the context's state is restored";
    }
    // A box on a page that is not its template's yet (chosen before its sizes are set, or
    // with sizes and the page it had) is drawn when it has sizes, and the drawing leaves
    // it a box with its page.
    for (float size : { 0.0f, 1.0f }) {
        SCOPED_TRACE(testing::Message() << "sizes " << size);
        std::memset(CGBitmapContextGetData(m_context), 0, kSize * kSize * 4);
        // Starts from the built-in template and does not compute the geometry as box() does, so
        // the page rectangles are still not those of a box.
        gCurDocTemplate = lv::builtin_doc_template();
        gCurDocTemplate.docSetupDocKind = kDocKindFoldUpBox;
        ConstructionDescription& c = gCurDocTemplate.foldUpDescription;
        c.templateType = 1;
        c.foldUpWidth = c.foldUpHeight = c.foldUpDepth = size;
        // A copy to compare with: the drawing may work out sizes for itself but has to leave the
        // document's rectangles alone.
        const DocTemplate before = gCurDocTemplate;
        DrawDocKindTemplateCG(1, 0.5f, &m_view, m_context, 0);
        EXPECT_EQ(painted() > 0, size > 0);
        EXPECT_EQ(gCurDocTemplate.docSetupDocKind, kDocKindFoldUpBox);
        EXPECT_TRUE(EqualRect(&gCurDocTemplate.overallBounds, &before.overallBounds));
        EXPECT_TRUE(EqualRect(&gCurDocTemplate.businessBounds, &before.businessBounds));
    }
    // The bag's holes are filled only when it has some.
    for (UInt8 holes : { 0, 1 }) {
        std::memset(CGBitmapContextGetData(m_context), 0, kSize * kSize * 4);
        bag(12, holes);
        // The holes take the context's current fill colour, and it has to be opaque for the
        // painted count to see them.
        CGContextSetRGBFillColor(m_context, 0, 0, 0, 1);
        FillBagDieCutHolesCG(0.25f, 0.25f, &m_view, m_context, 0);
        EXPECT_EQ(painted() > 0, holes != 0);
    }
}

TEST_F(ConstructionTemplate, PackageTemplateNamesStayInsideThePackage)
{
    lv::test::TempFolder folder;
    const std::string templates = folder / "Template";
    ::mkdir(templates.c_str(), 0755);
    FSRef ref;
    ASSERT_EQ(lv::ref_from_path(templates, &ref), noErr);
    // Makes the temporary folder the place where the current document's package keeps its template
    // pictures.
    std::memcpy(&m_block->wDocumentWindow.wTempDocBundleFileTemplateFSRef, &ref, sizeof ref);
    // The length counts 16-bit units, while the copy needs bytes, hence the factor of 2. The name
    // must fit the record's 255 units.
    auto uni = [](const std::u16string& s) {
        HFSUniStr255 name {};
        name.length = UInt16(s.size());
        std::memcpy(name.unicode, s.data(), s.size() * 2);
        return name;
    };
    // Names that would climb out of the folder, name a file in a subfolder, or name no file.
    for (const char16_t* bad : { u"../secret", u"a/b", u"..", u"" }) {
        // Starts as a value that is not null, so the check below proves that a refusal clears the
        // result instead of leaving it untouched.
        CFURLRef url = reinterpret_cast<CFURLRef>(1);
        EXPECT_FALSE(MakePackageTemplateFileURL(uni(bad), &url));
        EXPECT_EQ(url, nullptr);
    }
    CFURLRef url = nullptr;
    // The picture is not written until later, so making the URL does not require the file to
    // exist. The caller owns the result and releases it.
    ASSERT_TRUE(MakePackageTemplateFileURL(uni(u"Frame.png"), &url));
    CFRelease(url);

    // A video document draws the picture named in its package over the page.
    lv::test::Image picture(8, 6, 0xFF20C040);
    ASSERT_TRUE(lv::test::write_png(templates + "/Frame.png", picture.view()));
    gCurDocTemplate.docSetupDocKind = kDocKindVideo;
    // A page 80 wide and 60 high, the same proportions as the 8 by 6 picture.
    gCurDocTemplate.overallBounds = gCurDocTemplate.businessBounds = { 0, 0, 60, 80 };
    gCurDocTemplate.set_useTemplateFile(1);
    const HFSUniStr255 name = uni(u"Frame.png");
    std::memcpy(&gCurDocTemplate.templateName, &name, sizeof name);
    MenuRef setups = GetMenu(kSavedSetupsMenuID);
    ASSERT_TRUE(setups);
    // A menu can be found by its ID once it is in the menu list. It is taken out again before it
    // is disposed of, so that the list holds no dead menu.
    InsertMenu(setups, 0);
    DrawDocKindTemplateCG(1, 1, &m_view, m_context, 0);
    EXPECT_TRUE(m_view.templateImage) << "the picture is kept for the next drawing";
    // The page covers 80 * 60 = 4800 pixels, so 2000 calls for a picture over a good part of it
    // rather than a few stray lines.
    EXPECT_GT(painted(), 40 * 50);
    DeleteMenu(kSavedSetupsMenuID);
    DisposeMenu(setups);
}


// A video document's saved setup names a Photoshop picture in the templates folder; it is
// drawn over the page as the same picture put in the package as a PNG is, and a setup
// whose picture is missing draws nothing.
TEST_F(ConstructionTemplate, AVideoSetupDrawsItsPhotoshopPictureFromTheTemplatesFolder)
{
    lv::test::TempFolder folder;
    ::mkdir((folder / "Template").c_str(), 0755);
    FSRef ref;
    ASSERT_EQ(lv::ref_from_path(folder / "Template", &ref), noErr);
    std::memcpy(&m_block->wDocumentWindow.wTempDocBundleFileTemplateFSRef, &ref, sizeof ref);
    // The folder's reference and its found flag are set by hand, so this temporary folder serves
    // as the templates folder. The package's folder lies inside it, and each holds its own copy of
    // the picture.
    ASSERT_EQ(lv::ref_from_path(folder.path(), &gTemplatesFolderRef), noErr);
    gTemplatesFolderFound = true;

    // Red over blue, with a green corner, so that a flip or a swap shows.
    lv::test::Image picture(16, 12, 0xFFD02010);
    for (int y = 6; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            picture.at(x, y) = x < 4 ? 0xFF10B030 : 0xFF2040E0;
    const std::string png = folder / "Template/Frame.png";
    ASSERT_TRUE(lv::test::write_png(png, picture.view()));
    // Makes the Photoshop file from the same PNG with ImageMagick, so both drawings start from
    // equal pixels. TrueColor asks for full colour channels even though the picture has just three
    // colours.
    ASSERT_EQ(lv::test::run_program({ "convert", png, "-type", "TrueColor", folder / "Studio Frame.psd" }), 0);

    gCurDocTemplate.docSetupDocKind = kDocKindVideo;
    gCurDocTemplate.foldUpDescription.templateType = 100;
    gCurDocTemplate.overallBounds = gCurDocTemplate.businessBounds = { 0, 0, 60, 80 };
    MenuRef setups = GetMenu(kSavedSetupsMenuID);
    ASSERT_TRUE(setups);
    InsertMenu(setups, 0);
    // Draws once from a clean state and returns the pixels. An empty package name leaves the
    // setup's name in the menu as the sole source of the picture.
    const auto draw = [&](const char* setupName, const char16_t* packageName) {
        std::memset(CGBitmapContextGetData(m_context), 0, kSize * kSize * 4);
        // Drops the picture kept by the previous drawing, which could otherwise be drawn again in
        // place of the one being tested. The pointer is cleared as well, so that TearDown does not
        // release it twice.
        if (m_view.templateImage)
            CGImageRelease(m_view.templateImage);
        m_view.templateImage = nullptr;
        Str255 item;
        lv::set_pstring(item, setupName);
        // The picture is found through the text of the chosen item: "Studio Frame" leads to
        // "Studio Frame.psd" in the templates folder.
        SetMenuItemText(setups, 1, item);
        gCurDocTemplate.templateMenuItemNum = 1;
        HFSUniStr255 name {};
        name.length = UInt16(std::char_traits<char16_t>::length(packageName));
        std::memcpy(name.unicode, packageName, name.length * 2);
        std::memcpy(&gCurDocTemplate.templateName, &name, sizeof name);
        gCurDocTemplate.set_useTemplateFile(name.length > 0);
        DrawDocKindTemplateCG(1, 0.1f, &m_view, m_context, 0);
        const auto* p = static_cast<const uint32_t*>(CGBitmapContextGetData(m_context));
        lv::test::Image drawn(kSize, kSize);
        // Copies the pixels out, because the next drawing clears the bitmap.
        drawn.pixels.assign(p, p + kSize * kSize);
        return drawn;
    };
    const lv::test::Image fromPhotoshop = draw("Studio Frame", u"");
    EXPECT_TRUE(m_view.templateImage) << "the picture is kept for the next drawing";
    EXPECT_GT(painted(), 40 * 50);
    lv::test::write_png(lv::test::test_output_dir() + "/video-template-psd.png", fromPhotoshop.view());
    // The setup's name stays the same and a package picture is named too. A tolerance of 0 asks
    // for identical pixels from both sources.
    const lv::test::Image fromPackage = draw("Studio Frame", u"Frame.png");
    EXPECT_TRUE(lv::test::ImagesMatch("video-template-psd", fromPhotoshop.view(), fromPackage.view(), 0));

    // The kept picture was dropped before this drawing, so a null pointer afterwards means that
    // none was loaded.
    draw("Missing Frame", u"");
    EXPECT_FALSE(m_view.templateImage);
    EXPECT_EQ(painted(), 0);
    DeleteMenu(kSavedSetupsMenuID);
    DisposeMenu(setups);
}

}
