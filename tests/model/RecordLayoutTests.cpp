#include "model/ObjectKinds.h"
#include "model/UndoRecord.h"
#include "paths/PathRecords.h"
#include "styles/ColorListRecord.h"

#include <gtest/gtest.h>

TEST(RecordLayouts, BitFieldsLiveInTheirWordsFromTheTop)
{
    ObjectRec rec {};
    rec.set_type(kPanelObject);
    rec.set_needsPictMade(1);
    EXPECT_EQ(rec.word0, 0x8009);
    rec.set_opacity(100);
    rec.set_meshContourSource(1);
    EXPECT_EQ(rec.word128, 0x6401);
    EXPECT_EQ(rec.opacity(), 100u);
}
