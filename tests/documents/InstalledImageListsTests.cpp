// The image lists the build installs: the image library's 28 textures (part settings
// 258-285) and the background library's pictures (part settings 286 and up), each list
// naming pictures of its own file that load and have the size their kind stands for.
#include "documents/LibraryImages.h"
#include "foundation/QDStateSavers.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "render/LibraryPictures.h"

#include "support/InstalledLibrary.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>

namespace {

std::string text_of(const Str255 s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

// The mean brightness (0-255) and the spread of the picture drawn at its own size.
struct Tone {
    double mean = 0;
    int lowest = 255, highest = 0;
};

Tone tone_of(PicHandle picture)
{
    Rect frame;
    QDGetPictureBounds(picture, &frame);
    OffsetRect(&frame, SInt16(-frame.left), SInt16(-frame.top));
    GWorldPtr world = nullptr;
    Tone tone;
    if (NewGWorld(&world, 32, &frame, nullptr, nullptr, 0) != noErr)
        return tone;
    {
        StSaveGWorld saved;
        SetGWorld(world, nullptr);
        EraseRect(&frame);
        DrawPicture(picture, &frame);
        double sum = 0;
        int count = 0;
        for (SInt16 y = 0; y < frame.bottom; y += 3)
            for (SInt16 x = 0; x < frame.right; x += 3) {
                RGBColor c;
                GetCPixel(x, y, &c);
                const int level = (c.red + c.green + c.blue) / 3 >> 8;
                sum += level;
                ++count;
                tone.lowest = std::min(tone.lowest, level);
                tone.highest = std::max(tone.highest, level);
            }
        tone.mean = count ? sum / count : 0;
    }
    DisposeGWorld(world);
    return tone;
}

}

class InstalledImageLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        m_libraries.emplace();
        ASSERT_TRUE(m_libraries->open());
    }
    void TearDown() override
    {
        m_libraries.reset();
        lv::test::reset_program_state();
    }
    std::optional<lv::test::InstalledImageLibraries> m_libraries;
};

// Every entry of both lists: its picture loads from the file the entry names, its name
// is the picture's, names are unique, and the picture has the size its kind stands for
// (a 128-pixel tile for kind 1, a 192-pixel picture for kind 2). The counts are what
// the swatch grid and the Images tab rely on: 28 textures for settings 258-285, and
// entries 12 and 17 of the background library for the grid's last two cells.
TEST_F(InstalledImageLists, BothListsNameLoadablePicturesOfTheSizeTheirKindStandsFor)
{
    struct List {
        Boolean secondary;
        SInt32 count;
        SInt16 kind;
        SInt16 size;
    } lists[] = { { false, 28, 1, 128 }, { true, 18, 2, 192 } };
    EXPECT_EQ(CountImageLibraryEntries(false), 18) << "the background library's list";
    EXPECT_EQ(CountImageLibraryEntries(true), 18 + 28);
    EXPECT_EQ(CountLibraryImages(0), 18) << "the Images tab's rows";
    for (const List& list : lists) {
        std::set<std::string> names;
        for (SInt32 i = 0; i < list.count + 1; ++i) {
            SCOPED_TRACE(testing::Message() << (list.secondary ? "background " : "texture ") << i);
            SInt16 kind = -1, id = 0;
            Str255 name {};
            PicHandle named = GetLibraryPicture(i, false, list.secondary, &kind, name, &id);
            if (i == list.count) {
                EXPECT_EQ(named, nullptr) << "the list ends there";
                EXPECT_EQ(GetImageListEntryKind(i, list.secondary), 0);
                continue;
            }
            ASSERT_NE(named, nullptr);
            ReleaseLibraryPicture(named);
            EXPECT_EQ(kind, list.kind);
            EXPECT_EQ(GetImageListEntryKind(i, list.secondary), list.kind);
            EXPECT_GT(name[0], 0);
            EXPECT_TRUE(names.insert(text_of(name)).second) << text_of(name);
            if (list.secondary) {
                Str255 listed;
                GetLibraryImageName(SInt16(i), listed);
                EXPECT_EQ(text_of(listed), text_of(name)) << "the Images tab shows the picture's own name";
            }
            PicHandle picture = GetLibraryPicture(i, false, list.secondary, nullptr, nullptr, nullptr);
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(HomeResFile(Handle(picture)), list.secondary ? gImageLibraryRefNum2 : gImageLibraryRefNum);
            Rect frame;
            QDGetPictureBounds(picture, &frame);
            EXPECT_EQ(frame.right - frame.left, list.size);
            EXPECT_EQ(frame.bottom - frame.top, list.size);
            const Tone tone = tone_of(picture);
            EXPECT_GT(tone.highest - tone.lowest, 8) << "a picture, not a flat colour";
            ReleaseLibraryPicture(picture);
        }
    }
}

// A shadow's image source starts with entry 22 of the texture list (part setting 281):
// a soft dark texture that repeats.
TEST_F(InstalledImageLists, TheShadowTextureIsASoftDarkTile)
{
    SInt16 kind = 0;
    Str255 name {};
    PicHandle named = GetLibraryPicture(22, false, false, &kind, name, nullptr);
    ASSERT_NE(named, nullptr);
    ReleaseLibraryPicture(named);
    EXPECT_EQ(text_of(name), "Soft Shadow");
    EXPECT_LE(kind, 1) << "it tiles";
    PicHandle picture = GetLibraryPicture(22, false, false, nullptr, nullptr, nullptr);
    ASSERT_NE(picture, nullptr);
    const Tone tone = tone_of(picture);
    ReleaseLibraryPicture(picture);
    EXPECT_LT(tone.mean, 96) << "dark";
    EXPECT_LT(tone.highest - tone.lowest, 80) << "soft";
}
