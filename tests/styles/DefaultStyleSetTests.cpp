// The default style set: every style draws a visible, coloured object (never the black box
// of a record with its parts off), and the set's block has the library layout.
#include "render/RenderFixture.h"
#include "styles/DefaultStyleSet.h"

#include "model/ObjectAccess.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace lv::test;

UInt32 pixel(const Image& img, int x, int y) { return img.pixels[std::size_t(y * img.width + x)]; }

int channel(UInt32 p, int shift) { return int((p >> shift) & 0xFF); }

bool near_black(UInt32 p) { return channel(p, 16) < 24 && channel(p, 8) < 24 && channel(p, 0) < 24; }

bool near_white(UInt32 p) { return channel(p, 16) > 245 && channel(p, 8) > 245 && channel(p, 0) > 245; }

class DefaultStyles : public RenderTest {
protected:
    void give_default_style(ObjectRecHandle h, SInt16 index)
    {
        ASSERT_TRUE(MakeDefaultStyle(index, &lv::styled_prefix(h)->style));
        MarkObjectChanged(h, true);
    }
};

TEST(DefaultStyleSet, TheBlockHasTheLibraryLayoutAndNamedCurrentEntries)
{
    const SInt16 count = DefaultStyleCount();
    ASSERT_GE(count, 12);
    Handle set = NewDefaultStyleSet();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(GetHandleSize(set), kStyleSetHeaderBytes + Size(count) * 812);
    SInt16 stored[3];
    std::memcpy(stored, *set, sizeof stored);
    EXPECT_EQ(stored[0], count);
    EXPECT_EQ(stored[1], count);
    std::set<std::string> names;
    for (SInt16 i = 0; i < count; ++i) {
        StyleRecord s;
        std::memcpy(&s, *set + kStyleSetHeaderBytes + Size(i) * 812, sizeof s);
        EXPECT_EQ(s.styleVersion, kCurrentStyleVersion);
        ASSERT_GT(s.styleName[0], 0) << i;
        names.insert(std::string(reinterpret_cast<const char*>(s.styleName + 1), s.styleName[0]));
        EXPECT_TRUE(s.mainFill || s.mainOutline) << "style " << i << " draws nothing";
    }
    EXPECT_EQ(names.size(), std::size_t(count)) << "names are unique";
    StyleRecord outside;
    EXPECT_FALSE(MakeDefaultStyle(count, &outside));
    EXPECT_FALSE(MakeDefaultStyle(-1, &outside));
    DisposeHandle(set);
}

TEST_F(DefaultStyles, EveryStyleDrawsAColouredPanelAndTheFirstAColouredText)
{
    const SInt16 count = DefaultStyleCount();
    const int columns = 4, rows = (count + columns - 1) / columns + 1;
    PageWorld page({ 0, 0, SInt16(rows * 80), SInt16(columns * 130) });
    std::vector<ObjectRecHandle> panels;
    for (SInt16 i = 0; i < count; ++i) {
        const SInt16 top = SInt16(i / columns * 80 + 15), left = SInt16(i % columns * 130 + 15);
        ObjectRecHandle h = panel({ top, left, SInt16(top + 50), SInt16(left + 95) }, {});
        give_default_style(h, i);
        panels.push_back(h);
    }
    const SInt16 textTop = SInt16((rows - 1) * 80 + 10);
    ObjectRecHandle text = text_object({ textTop, 15, SInt16(textTop + 60), 400 });
    give_default_style(text, 0);
    draw_all(page.world);
    const Image img = page.image();
    write_png(test_output_dir() + "/default-styles.png", img.view());

    for (SInt16 i = 0; i < count; ++i) {
        // The object with its outline and shadow: a style may leave the inside open or
        // fill it with a pale colour, but it always shows.
        const int top = i / columns * 80 + 10, left = i % columns * 130 + 10;
        int coloured = 0, black = 0, total = 0;
        for (int y = top; y < top + 65; ++y)
            for (int x = left; x < left + 110; ++x) {
                const UInt32 p = pixel(img, x, y);
                ++total;
                coloured += !near_white(p);
                black += near_black(p);
            }
        // The library's lines scale with the object: on these 50-point panels an
        // outline-only style draws a frame of a pixel or two.
        EXPECT_GT(coloured, total / 40) << "style " << i << " draws next to nothing";
        EXPECT_LT(black, total / 4) << "style " << i << " is a black box";
    }
    int coloured = 0, black = 0;
    for (int y = textTop; y < textTop + 60; ++y)
        for (int x = 15; x < 400; ++x) {
            coloured += !near_white(pixel(img, x, y)) && !near_black(pixel(img, x, y));
            black += near_black(pixel(img, x, y));
        }
    EXPECT_GT(coloured, 200) << "the text takes the first style's colours";
    EXPECT_LT(black, coloured) << "the text is no black box";
}

}
