// The shadow's in/out mode carried between the flat and the encoded shadow fill types.
#include "styles/CurrentStyleSettings.h"
#include "styles/ShadowFillSettings.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

namespace {

// The settings under test are global, so the state is reset both before and after each test.
class ShadowFillSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }
    static CurrentStyleSettings& s() { return gCurrentStyleSettings; }
    // The popup's change: the new type written, then the adjustment with the old one.
    static void choose(SInt16 from, SInt16 to)
    {
        // The new type has to be in the settings before the call, because the adjustment is handed
        // only the old type.
        s().shadowFillType = to;
        AdjustShadowFillSettings(from);
    }
};

TEST_F(ShadowFillSettingsTest, TheInOutModeMovesWithTheFillType)
{
    struct Case {
        const char* what;
        SInt16 from, to, inOut, threeD;
        UInt8 stroke;
        SInt16 partValue;
        SInt16 inOutAfter, threeDAfter, typeAfter;
    };
    // Types 1 to 4 are flat, 5 is block and 6 to 8 are zoom. Going from flat to an encoded type
    // turns mode 2 into threeDKind 2 for block or 5 for zoom, and mode 1 into 3 or 6. Between
    // block and zoom the kind moves by 3, so 6 becomes 3. On the way back to flat the mode is held
    // to 1 or 2 and threeDKind stays as it was. A previous type that is flat with a flat
    // successor, or outside 1 to 8, changes nothing, even when the fill is absent.
    const Case cases[] = {
        { "flat to zoom, mode 2", 2, 7, 2, 0, 0, 1, 2, 5, 7 },
        { "flat to zoom, mode 1", 2, 7, 1, 0, 0, 1, 1, 6, 7 },
        { "flat to block, mode 2", 3, 5, 2, 0, 0, 1, 2, 2, 5 },
        { "flat to block, mode 1", 1, 5, 1, 0, 0, 1, 1, 3, 5 },
        { "zoom to block", 6, 5, 1, 6, 0, 1, 1, 3, 5 },
        { "block to zoom", 5, 8, 1, 2, 0, 1, 1, 5, 8 },
        { "zoom to zoom keeps its kind", 6, 8, 1, 5, 0, 1, 1, 5, 8 },
        { "zoom to flat, mode 0", 7, 3, 0, 5, 0, 1, 1, 5, 3 },
        { "zoom to flat, mode 3", 7, 4, 3, 5, 0, 1, 2, 5, 4 },
        { "a stroked shadow fill is never zoom", 6, 8, 1, 5, 1, 1, 1, 5, 1 },
        { "nor is an absent one", 6, 8, 1, 5, 0, 0, 1, 5, 1 },
        { "an absent fill back to flat keeps type 1", 5, 3, 2, 2, 0, 0, 2, 2, 1 },
        { "a stroked fill may stay a flat type", 5, 3, 2, 2, 1, 1, 2, 2, 3 },
        { "flat to flat: nothing", 1, 4, 2, 7, 0, 1, 2, 7, 4 },
        { "flat to flat without a fill: nothing", 1, 4, 2, 7, 1, 0, 2, 7, 4 },
        { "unknown previous type: nothing", 0, 5, 2, 7, 0, 1, 2, 7, 5 },
        { "previous type past 8: nothing", 9, 6, 1, 2, 1, 0, 1, 2, 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lv::test::reset_program_state();
        s().shadowInOut = c.inOut;
        s().threeDKind = c.threeD;
        s().shadowFillIsStroke = c.stroke;
        s().parts[kPartShadowFill].partValue = c.partValue;
        choose(c.from, c.to);
        EXPECT_EQ(s().shadowInOut, c.inOutAfter);
        EXPECT_EQ(s().threeDKind, c.threeDAfter);
        EXPECT_EQ(s().shadowFillType, c.typeAfter);
    }
}

// A user trying a zoom or block shadow and going back finds the flat shadow's mode as it
// was, and the sub-kind shown for the encoded types is the one threeDKind draws.
TEST_F(ShadowFillSettingsTest, GoingThroughABlockOrZoomTypeAndBackKeepsTheFlatMode)
{
    // A zero in via means no second stop. The sub-kind is the same for block and zoom: mode 1
    // gives 3 and mode 2 gives 2, whichever threeDKind encodes it.
    struct Case {
        SInt16 flat, inOut;
        SInt16 via[2];
        SInt16 subKind;
    };
    const Case cases[] = {
        { 1, 1, { 6, 0 }, 3 },
        { 1, 2, { 6, 0 }, 2 },
        { 2, 1, { 5, 0 }, 3 },
        { 3, 2, { 5, 8 }, 2 },
        { 4, 1, { 8, 5 }, 3 },
    };
    for (const Case& c : cases) {
        lv::test::reset_program_state();
        // The fill must be present, since an absent one would force the type to 1 and the return
        // to types 2, 3 and 4 would fail.
        s().parts[kPartShadowFill].partValue = 1;
        s().shadowFillType = c.flat;
        s().shadowInOut = c.inOut;
        SInt16 type = c.flat;
        for (SInt16 next : c.via) {
            if (next == 0)
                continue;
            // Each step hands on the type it leaves, so the last stop is the old type for the
            // return to flat.
            choose(type, next);
            type = next;
            EXPECT_EQ(ShadowSubKind(s().threeDKind), c.subKind) << c.flat << " via " << next;
        }
        choose(type, c.flat);
        EXPECT_EQ(s().shadowFillType, c.flat);
        EXPECT_EQ(s().shadowInOut, c.inOut) << c.flat << " → " << c.via[0] << " → " << c.flat;
    }
}

} // namespace
