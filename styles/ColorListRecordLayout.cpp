/*
 * Describes a colour list entry field by field in stored order, each with its element size,
 * element count and kind; the sizes add up to the record's 44 bytes (2 + 2 + 8 + 28 + 1 + 1 + 2).
 */
#include "styles/ColorListRecordLayout.h"

#include "styles/ColorListRecord.h"

namespace lv {

namespace {
constexpr FieldSpec kColorListRecordFields[] = {
    LV_FIELD(ColorListRecord, word0, 2, 1, BitWord),
    LV_FIELD(ColorListRecord, word2, 2, 1, BitWord),
    LV_FIELD(ColorListRecord, components, 2, 4, Integer),
    LV_FIELD(ColorListRecord, colorName, 1, 28, Bytes),
    noted(LV_FIELD(ColorListRecord, paletteIndex, 1, 1, Integer),
        "paletteIndex and colorID are single bytes: never swapped, so each stays at its stored offset"),
    LV_FIELD(ColorListRecord, colorID, 1, 1, Integer),
    LV_FIELD(ColorListRecord, word42, 2, 1, BitWord),
};
}

const RecordLayout kColorListRecordLayout { "ColorListRecord", sizeof(ColorListRecord), kColorListRecordFields };

}
