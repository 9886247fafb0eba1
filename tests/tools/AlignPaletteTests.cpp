// The align palette's preview: the shipped sample objects shown aligned by the chosen
// operation, in a list of their own, and put back after every drawing.
#include "ToolTestSupport.h"

#include "model/CurrentObject.h"
#include "model/Undo.h"
#include "platform/toolbox/WindowHost.h"
#include "support/ImagePredicate.h"
#include "tools/AlignPalette.h"

#include <string>
#include <vector>

namespace {

using lv::test::equal_rect;

struct AlignPalette : lv::test::ToolTest {
    // The sample's rectangles, front-most first.
    static std::vector<Rect> sample_rects()
    {
        std::vector<Rect> rects;
        for (ObjectRecHandle h = gAlignSampleObject; h && *h; h = (*h)->NextObjectRecH)
            rects.push_back((*h)->rect);
        return rects;
    }
    // The palette as the screen shows it.
    static std::vector<UInt32> palette_pixels(int& width, int& height)
    {
        std::vector<UInt32> pixels;
        EXPECT_TRUE(lv::render_window_pixels(gAlignPaletteWindow, pixels, width, height));
        return pixels;
    }
};

// The sample's objects as the shipped list has them, back to front: a wide short one on
// the left, a tall one in the middle, a flat one on the right.
const Rect kSample[] = { { 30, 20, 70, 80 }, { 10, 100, 90, 150 }, { 40, 170, 60, 240 } };

TEST_F(AlignPalette, ThePreviewShowsTheChoiceOnTheSampleAndLeavesTheDocumentAlone)
{
    ObjectRecHandle mine = make_panel({ 100, 100, 200, 200 });
    UndoRecord* undo = CurrentUndoRecord();
    ASSERT_TRUE(undo);
    undo->operation = 0; // a move the user may still undo
    const ObjectRecHandle top = gTopObjectHandle;
    ShowAlignPalette();
    ASSERT_TRUE(gAlignPaletteWindow);
    ASSERT_TRUE(gAlignSampleObject);
    const std::vector<Rect> loaded = sample_rects();
    ASSERT_EQ(loaded.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(equal_rect(loaded[i], kSample[2 - i])) << loaded[i];
    EXPECT_EQ(gTopObjectHandle, top) << "the sample is not in the document";
    EXPECT_EQ(CountObjects(), 1);

    // Each choice is drawn: the rows of the preview that the sample covers are those of
    // the aligned objects, and afterwards the sample is where it was.
    struct Case {
        SInt32 horizontalItem, verticalItem;
        const char* name;
        Rect expected[3]; // back to front, where the preview shows them
    } const cases[] = {
        { 1, 1, "none", { kSample[0], kSample[1], kSample[2] } },
        { 1, 2, "tops", { { 10, 20, 50, 80 }, { 10, 100, 90, 150 }, { 10, 170, 30, 240 } } },
        { 1, 5, "bottoms", { { 50, 20, 90, 80 }, { 10, 100, 90, 150 }, { 70, 170, 90, 240 } } },
        { 2, 3, "left edges and vertical centres",
            { { 30, 20, 70, 80 }, { 10, 20, 90, 70 }, { 40, 20, 60, 90 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetAlignPaletteItems(c.horizontalItem, c.verticalItem);
        int w = 0, h = 0;
        const std::vector<UInt32> pixels = palette_pixels(w, h);
        ASSERT_FALSE(pixels.empty());
        lv::test::write_png(lv::test::test_output_dir() + "/align-preview-" + std::string(c.name) + ".png",
            { pixels.data(), w, h, w });
        // Drawn inside the frame's one-pixel border, whose inside is the sample's origin.
        const Point origin { SInt16(kAlignPreviewFrame.top + 1), SInt16(kAlignPreviewFrame.left + 1) };
        auto painted = [&](SInt16 v, SInt16 hh) {
            return pixels[size_t((origin.v + v) * w + origin.h + hh)] != 0xFFFFFFFFu;
        };
        for (const Rect& r : c.expected) {
            const SInt16 midV = SInt16((r.top + r.bottom) / 2), midH = SInt16((r.left + r.right) / 2);
            EXPECT_TRUE(painted(midV, midH)) << "inside " << r;
            EXPECT_TRUE(painted(SInt16(r.top + 2), midH)) << "its top " << r;
            // Just above it the preview is white, unless another object is there.
            const Point above { SInt16(r.top - 3), SInt16(r.left + 3) };
            bool covered = above.v < 0;
            for (const Rect& o : c.expected)
                covered = covered || PtInRect(above, &o);
            if (!covered) {
                EXPECT_FALSE(painted(above.v, above.h)) << "above " << r;
            }
        }
        const std::vector<Rect> after = sample_rects();
        ASSERT_EQ(after.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_TRUE(equal_rect(after[i], kSample[2 - i])) << "the sample keeps its place: " << after[i];
    }
    // The document's list, selection and undo are as they were.
    EXPECT_EQ(gTopObjectHandle, top);
    EXPECT_EQ(CountObjects(), 1);
    EXPECT_TRUE((*mine)->active());
    EXPECT_EQ(CurrentUndoRecord()->operation, 0);
}

} // namespace
