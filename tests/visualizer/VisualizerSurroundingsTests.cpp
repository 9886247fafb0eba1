// The backdrop, reflection and orbiting surface lists: what each row brings to the
// controls, which sources they make, and their check boxes through a save and a load.
#include "visualizer/VisualizerSurroundings.h"

#include "platform/files/Bundle.h"
#include "support/ProgramState.h"
#include "visualizer/MediaSource.h"
#include "visualizer/records/VisualizerSettingsDefaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <unistd.h>

namespace {

// Each test starts from reset program state and its own empty bundle directory, so what a row
// finds there doesn't depend on an installed program. The process id in the name keeps test
// programs running side by side from deleting each other's directory.
class VisualizerSurroundingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        // A bundle without pictures or compositions: the program draws its pictures.
        m_bundle = std::filesystem::temp_directory_path() / ("lv-surroundings-" + std::to_string(::getpid()));
        // An existing directory is no error here, so one left behind under the same process id
        // does not stop the run.
        std::filesystem::create_directories(m_bundle);
        lv::set_bundle_directory(m_bundle.string());
    }
    void TearDown() override
    {
        // The bundle path is replaced before the directory goes, so the program is at no moment
        // set to a deleted one.
        lv::set_bundle_directory("");
        std::filesystem::remove_all(m_bundle);
    }
    // The fixture owns this directory: TearDown deletes it with all it holds, so it must not name
    // a shared one.
    std::filesystem::path m_bundle;
};

} // namespace

TEST_F(VisualizerSurroundingsTest, EachRowBringsItsProjectionZoomAndBaseColourChange)
{
    // The row is what the caller asks for, counted from 0, and may lie past the list; projection
    // and zoom are what the controls should hold afterwards.
    struct Case {
        VisualizerSurrounding which;
        int row, projection;
        float zoom; // 0: the zoom stays
    };
    // The same row can differ by list: row 3 brings projection 2 to backdrop A but 1 to B, and row
    // 6 leaves A's zoom alone while it sets B's to 1.5.
    static const Case kCases[] = {
        { VisualizerSurrounding::backdropA, 0, 0, 0 },
        { VisualizerSurrounding::backdropA, 3, 2, 1.36f },
        { VisualizerSurrounding::backdropA, 6, 0, 0 },
        { VisualizerSurrounding::backdropB, 3, 1, 1.36f },
        { VisualizerSurrounding::backdropB, 6, 1, 1.5f },
        { VisualizerSurrounding::backdropB, 40, 1, 1.5f }, // past the list: its last row
    };
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.row);
        VisualizerControls c;
        // The presets 0.5 and 3 are values no row in the table brings, so a field that was left
        // alone can be told from one that was written.
        c.backdropAZoom = c.backdropBZoom = 0.5f;
        c.projectionA = c.projectionB = 3;
        // Were the base colour off from the start, the check after the call would pass even if the
        // call did nothing.
        ASSERT_TRUE(c.backdropUsesBaseColor);
        ApplyVisualizerSurroundingChoice(&c, k.which, k.row);
        const bool a = k.which == VisualizerSurrounding::backdropA;
        EXPECT_FALSE(c.backdropUsesBaseColor) << "a backdrop row shows the sources";
        EXPECT_EQ(a ? c.projectionA : c.projectionB, k.projection);
        // A table zoom of 0 stands for the preset: row 0 must still show 0.5, while row 3 must
        // show 1.36.
        EXPECT_FLOAT_EQ(a ? c.backdropAZoom : c.backdropBZoom, k.zoom > 0 ? k.zoom : 0.5f);
        // The stored row is the clamped one: 40 becomes 6, the last of seven rows.
        EXPECT_EQ(a ? c.backdropARow : c.backdropBRow, std::min(k.row, 6));
    }
    // The camera mirrors on backdrop B only; both may.
    const VisualizerSourceChoice cameraA = VisualizerSurroundingChoice(VisualizerSurrounding::backdropA, 4);
    const VisualizerSourceChoice cameraB = VisualizerSurroundingChoice(VisualizerSurrounding::backdropB, 4);
    // Row 4 is the camera in both lists, so what differs below comes from the list and not from
    // the source.
    EXPECT_TRUE(cameraA.camera && cameraB.camera);
    EXPECT_EQ(cameraA.canMirror, 1);
    EXPECT_EQ(cameraA.mirror, 0);
    EXPECT_EQ(cameraB.mirror, 1);
    EXPECT_TRUE(VisualizerSurroundingChoice(VisualizerSurrounding::backdropB, 6).zoomFirst);
    // The orb's artwork row turns its media off, any other row on.
    VisualizerControls c;
    // Row 5 goes first, so the flag is known to be on and row 0 has to turn it off.
    ApplyVisualizerSurroundingChoice(&c, VisualizerSurrounding::orbSurface, 5);
    EXPECT_TRUE(c.orbUsesMedia);
    EXPECT_EQ(c.orbitImageRow, 5);
    ApplyVisualizerSurroundingChoice(&c, VisualizerSurrounding::orbSurface, 0);
    EXPECT_FALSE(c.orbUsesMedia);
}

// One set of controls is carried through the whole test, with each value passed as the integer a
// widget holds. The final range check therefore covers the sum of all these changes.
TEST_F(VisualizerSurroundingsTest, ThePanelsWidgetsSetTheirControls)
{
    VisualizerControls c;
    // The check box moves two other values along: on gives opacity 92 and reflection 12, off gives
    // 100 and 0. The pairs don't both add up to 100, so neither value can be worked out from the
    // other.
    ApplyVisualizerControl(&c, VisualizerControl::reflectionVisible, 1);
    EXPECT_TRUE(c.reflectionVisible);
    EXPECT_EQ(c.modelOpacity, 92);
    EXPECT_EQ(c.reflection, 12);
    ApplyVisualizerControl(&c, VisualizerControl::reflectionVisible, 0);
    EXPECT_EQ(c.modelOpacity, 100);
    EXPECT_EQ(c.reflection, 0);
    // The lists count from 1 as their popups do.
    ApplyVisualizerControl(&c, VisualizerControl::backdropARow, 4);
    EXPECT_EQ(c.backdropARow, 3);
    EXPECT_EQ(VisualizerControlValue(c, VisualizerControl::backdropARow), 4);
    EXPECT_STREQ(VisualizerControlItemTitle(VisualizerControl::backdropARow, 4), "Cathedral Panorama");
    EXPECT_STREQ(VisualizerControlItemTitle(VisualizerControl::orbSurfaceRow, 8), "Picture");
    // Past the eighth and last item the title is an empty string and not a null pointer, which
    // EXPECT_STREQ would tell apart.
    EXPECT_STREQ(VisualizerControlItemTitle(VisualizerControl::orbSurfaceRow, 9), "");
    // Item 99 is held to the last item, 8, and stored as row 7.
    ApplyVisualizerControl(&c, VisualizerControl::orbSurfaceRow, 99);
    EXPECT_EQ(c.orbitImageRow, 7);
    // The label's check boxes are the edited label's.
    ApplyVisualizerControl(&c, VisualizerControl::labelEdited, 3);
    // The call names no label, so labelEdited must be set first: label 3 sends both boxes to index
    // 2.
    ApplyVisualizerControl(&c, VisualizerControl::labelMirror, 1);
    ApplyVisualizerControl(&c, VisualizerControl::labelFreeze, 1);
    EXPECT_TRUE(c.labelMirror[2] && c.labelFreeze[2]);
    EXPECT_FALSE(c.labelMirror[0] || c.labelFreeze[0]);
    // The orbiting model's speed slider counts hundredths, and moving it starts the orbit.
    ApplyVisualizerControl(&c, VisualizerControl::orbSpinSpeed, -125);
    EXPECT_FLOAT_EQ(c.orbSpinSpeed, -1.25f);
    EXPECT_TRUE(c.spinOrb);
    EXPECT_EQ(VisualizerControlValue(c, VisualizerControl::orbSpinSpeed), -125);
    // Unclamped, 9999 hundredths would be a speed of 99.99; the limit is 3.
    ApplyVisualizerControl(&c, VisualizerControl::orbSpinSpeed, 9999);
    EXPECT_FLOAT_EQ(c.orbSpinSpeed, 3.0f);
    ApplyVisualizerControl(&c, VisualizerControl::orbSize, 40);
    // The opacity is moved away from 50 first, so finding 50 after the reset shows that the reset
    // wrote it.
    ApplyVisualizerControl(&c, VisualizerControl::orbOpacity, 80);
    EXPECT_EQ(c.orbScale, 40);
    ResetVisualizerOrbControls(&c);
    EXPECT_EQ(c.orbOpacity, 50);
    EXPECT_EQ(c.orbLabelOpacity, 50);
    EXPECT_EQ(c.orbScale, 40) << "the reset leaves the size";
    EXPECT_TRUE(VisualizerControlsInRange(c));
}

// The values go from one set of controls into a record and from there into a second, untouched
// set, so nothing can survive except by way of the record.
TEST_F(VisualizerSurroundingsTest, CheckBoxesRowsAndZoomsSurviveASaveAndALoad)
{
    VisualizerControls c;
    ApplyVisualizerSurroundingChoice(&c, VisualizerSurrounding::backdropA, 3);
    ApplyVisualizerSurroundingChoice(&c, VisualizerSurrounding::backdropB, 6);
    ApplyVisualizerSurroundingChoice(&c, VisualizerSurrounding::orbSurface, 7);
    // Only one box of each mirror and freeze pair is ticked, so a mix-up of the two within a
    // surface would fail the checks on the unticked ones below.
    c.backdropAMirror = c.backdropBFreeze = c.reflectionMirror = c.orbFreeze = true;
    // Mirror and freeze are ticked on different labels, so a wrong index or swapped arrays would
    // show.
    c.labelMirror[1] = c.labelFreeze[5] = true;
    c.docLabelMirror = true;
    VisualizerSettings s;
    // The defaults go in before the store, so a field the store may leave alone holds a known
    // value and not whatever was in memory.
    SetDefaultVisualizerSettings(&s);
    StoreVisualizerControls(c, &s);
    // The record keeps this choice the other way round: using the sources is true where
    // backdropUsesBaseColor is false.
    EXPECT_TRUE(s.backdrop_A_UseMediaSourceMixerForBackdrop());
    // Zooms are stored in hundredths, so 1.36 becomes 136 and loads as 1.36 again.
    EXPECT_EQ(int(s.backdrop_A_Zoom), 136);
    EXPECT_EQ(int(s.backdrop_B_Zoom), 150);
    VisualizerControls back;
    LoadVisualizerControls(s, &back);
    EXPECT_FALSE(back.backdropUsesBaseColor);
    EXPECT_EQ(back.backdropARow, 3);
    EXPECT_EQ(back.projectionA, 2);
    EXPECT_FLOAT_EQ(back.backdropAZoom, 1.36f);
    EXPECT_FLOAT_EQ(back.backdropBZoom, 1.5f);
    EXPECT_EQ(back.orbitImageRow, 7) << "the orb's last row is kept";
    EXPECT_TRUE(back.orbUsesMedia);
    EXPECT_TRUE(back.backdropAMirror && back.backdropBFreeze && back.reflectionMirror && back.orbFreeze);
    EXPECT_FALSE(back.backdropAFreeze || back.backdropBMirror || back.reflectionFreeze || back.orbMirror);
    EXPECT_TRUE(back.labelMirror[1] && back.labelFreeze[5] && back.docLabelMirror);
    EXPECT_FALSE(back.labelMirror[0] || back.labelFreeze[1]);
    EXPECT_TRUE(VisualizerControlsInRange(back));
}

TEST_F(VisualizerSurroundingsTest, StillRowsAreDrawnWhenTheBundleLacksThemAndOtherRowsFail)
{
    // A picture the bundle does not hold is drawn: a picture of its own, not a flat fill.
    std::unique_ptr<MediaSource> nebula
        = CreateVisualizerSurroundingSource(VisualizerSurroundingChoice(VisualizerSurrounding::backdropA, 2));
    // The pointer is used right below, so a missing source has to end the test here.
    ASSERT_TRUE(nebula);
    EXPECT_EQ(nebula->kind(), MediaSourceKind::image);
    ASSERT_TRUE(nebula->isNewImageAvailableForTime(0));
    std::shared_ptr<const MediaFrame> frame = nebula->copyImageForTime(0);
    ASSERT_TRUE(frame);
    // The picture has one 32-bit word for each pixel and no padding at the end of its rows.
    EXPECT_EQ(frame->words.size(), std::size_t(frame->width) * std::size_t(frame->height));
    EXPECT_FALSE(nebula->isNewImageAvailableForTime(1)) << "a still is handed over once";
    // The set keeps each colour once: a flat fill would leave a single entry, far below the 20
    // that must be exceeded.
    std::set<std::uint32_t> colours(frame->words.begin(), frame->words.end());
    EXPECT_GT(colours.size(), 20u);
    // Different rows, different pictures.
    EXPECT_NE(DrawVisualizerStockPicture("WoodFloor", 64, 32)->words, DrawVisualizerStockPicture("RedNebula", 64, 32)->words);
    // The system movie is not on this system; compositions not installed are not there.
    EXPECT_FALSE(CreateVisualizerSurroundingSource(VisualizerSurroundingChoice(VisualizerSurrounding::reflection, 4)));
    // Unlike a still, such a row has no drawn replacement and yields a null pointer, which callers
    // must check for.
    EXPECT_FALSE(CreateVisualizerSurroundingSource(VisualizerSurroundingChoice(VisualizerSurrounding::backdropB, 6)));
}
