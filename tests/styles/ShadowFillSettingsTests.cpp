// The shadow's settings that hang on its fill type, kept valid when the type changes.
#include "styles/CurrentStyleSettings.h"
#include "styles/ShadowFillSettings.h"

#include <gtest/gtest.h>

TEST(ShadowFillSettingsTest, TheSubKindAndTheCastShadowFollowTheFillType)
{
    struct Case {
        SInt16 from, to, inOut, threeD;
        UInt8 cast;
        SInt16 inOutAfter, threeDAfter;
        UInt8 castAfter;
    };
    const Case cases[] = {
        { 2, 7, 2, 0, 0, 2, 5, 0 }, // flat to zoom: the in/out mode picks the sub-kind
        { 2, 7, 1, 0, 0, 3, 6, 0 },
        { 3, 5, 2, 0, 0, 2, 2, 0 }, // flat to block
        { 1, 8, 1, 0, 1, 3, 6, 0 }, // a cast shadow made a zoom shadow is cast no more
        { 1, 5, 2, 0, 1, 2, 2, 0 },
        { 6, 5, 1, 6, 0, 3, 3, 0 }, // zoom to block keeps the sub-kind, in the block's range
        { 5, 8, 1, 2, 0, 2, 5, 0 }, // block to zoom
        { 8, 8, 1, 5, 0, 2, 5, 0 }, // the popup's sub-kind agrees with the drawn one
        { 0, 5, 2, 7, 0, 2, 2, 0 }, // no known kind: the popup's value decides
        { 0, 6, 9, 0, 0, 3, 6, 0 },
        { 7, 3, 0, 5, 0, 1, 5, 0 }, // back to flat: the in/out mode in its range
        { 7, 4, 3, 5, 0, 2, 5, 0 },
        { 1, 4, 2, 7, 1, 2, 7, 1 }, // flat to flat: nothing, a cast shadow stays cast
        { 1, 2, 0, 0, 1, 0, 0, 1 },
    };
    for (const Case& c : cases) {
        ResetCurrentStyleSettings();
        CurrentStyleSettings& s = gCurrentStyleSettings;
        s.shadowFillType = c.to;
        s.shadowInOut = c.inOut;
        s.threeDKind = c.threeD;
        s.castShadow = c.cast;
        AdjustFillSettingsForType(c.from);
        EXPECT_EQ(s.shadowInOut, c.inOutAfter) << c.from << "→" << c.to;
        EXPECT_EQ(s.threeDKind, c.threeDAfter) << c.from << "→" << c.to;
        EXPECT_EQ(s.castShadow, c.castAfter) << c.from << "→" << c.to;
        EXPECT_EQ(s.shadowFillType, c.to) << "the type chosen stays";
    }
    ResetCurrentStyleSettings();
}
