// The shadow's in/out mode carried between the flat and the encoded shadow fill types.
#include "styles/CurrentStyleSettings.h"
#include "styles/ShadowFillSettings.h"

#include <gtest/gtest.h>

TEST(ShadowFillSettingsTest, InOutModeMovesWithTheFillType)
{
    struct Case {
        SInt16 from, to, inOut, threeD;
        UInt8 stroke;
        SInt16 partValue;
        SInt16 inOutAfter, threeDAfter, typeAfter;
    };
    const Case cases[] = {
        { 2, 7, 2, 0, 0, 1, 2, 5, 7 },
        { 2, 7, 1, 0, 0, 1, 1, 6, 7 },
        { 3, 5, 2, 0, 0, 1, 2, 2, 5 },
        { 6, 5, 1, 6, 0, 1, 1, 3, 5 },
        { 5, 8, 1, 2, 0, 1, 1, 5, 8 },
        { 7, 3, 0, 5, 0, 1, 1, 5, 3 },
        { 7, 4, 3, 5, 0, 1, 2, 5, 4 },
        { 6, 8, 1, 5, 1, 1, 1, 5, 1 }, // a stroked shadow fill cannot be a 3D type
        { 6, 8, 1, 5, 0, 0, 1, 5, 1 }, // nor can an absent one
        { 1, 4, 2, 7, 0, 1, 2, 7, 4 }, // flat to flat: nothing
        { 0, 5, 2, 7, 0, 1, 2, 7, 5 }, // unknown previous type: nothing
    };
    for (const Case& c : cases) {
        ResetCurrentStyleSettings();
        CurrentStyleSettings& s = gCurrentStyleSettings;
        s.shadowFillType = c.to;
        s.shadowInOut = c.inOut;
        s.threeDKind = c.threeD;
        s.shadowFillIsStroke = c.stroke;
        s.parts[kPartShadowFill].partValue = c.partValue;
        AdjustShadowFillSettings(c.from);
        EXPECT_EQ(s.shadowInOut, c.inOutAfter) << c.from << "→" << c.to;
        EXPECT_EQ(s.threeDKind, c.threeDAfter) << c.from << "→" << c.to;
        EXPECT_EQ(s.shadowFillType, c.typeAfter) << c.from << "→" << c.to;
    }
    ResetCurrentStyleSettings();
}
