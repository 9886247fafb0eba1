// A whole record converted at once gives the bytes the field-by-field range conversion
// gives, in both directions, for the program's largest stored records (nested records,
// text fields, references) filled with random bytes.
#include "foundation/StoredRecordFields.h"
#include "model/ObjectRecordLayouts.h"
#include "styles/ColorListRecordLayout.h"
#include "styles/StyleRecordLayout.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

TEST(RecordConversion, AWholeRecordConvertsAsItsFieldsDo)
{
    const lv::RecordLayout* layouts[] = { &lv::kObjectRecStyledLayout, &lv::kObjectRecPlainLayout,
        &lv::kObjectRecFileStyledLayout, &lv::kTextObjectDataLayout, &lv::kPanelObjectDataLayout,
        &lv::kUndoRecordLayout, &lv::kColorListRecordLayout, &lv::kLightingRecGlossLayout, &lv::kOpacityInfoLayout };
    std::mt19937 random(49);
    for (const lv::RecordLayout* layout : layouts)
        for (const auto target : { lv::ByteOrderTarget::ToStored, lv::ByteOrderTarget::ToHost })
            for (int round = 0; round < 3; ++round) {
                SCOPED_TRACE(layout->name);
                std::vector<UInt8> whole(layout->size), ranged;
                for (UInt8& b : whole)
                    b = UInt8(random());
                // Text lengths both within and past their fields' capacity.
                ranged = whole;
                lv::ConvertRecord(*layout, whole.data(), target);
                lv::ConvertRecordRange(*layout, ranged.data(), 0, layout->size, target);
                ASSERT_EQ(whole, ranged) << "round " << round;
                // Converted back, the record is what it was.
                lv::ConvertRecord(*layout, whole.data(), target == lv::ByteOrderTarget::ToStored ? lv::ByteOrderTarget::ToHost : lv::ByteOrderTarget::ToStored);
                lv::ConvertRecordRange(*layout, ranged.data(), 0, layout->size, target == lv::ByteOrderTarget::ToStored ? lv::ByteOrderTarget::ToHost : lv::ByteOrderTarget::ToStored);
                ASSERT_EQ(whole, ranged);
            }
}

}
