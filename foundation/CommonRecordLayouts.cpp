/*
 * Describes five small records field by field, so that code handling stored records can work from
 * tables. A table gives the fields of one record with their kinds, and a layout joins that table
 * to the record's name and its size in memory.
 */
#include "foundation/CommonRecordLayouts.h"

#include "foundation/geometry/FixedTypes.h"

namespace lv {

namespace {
constexpr FieldSpec kPointFields[] = {
    LV_FIELD(Point, v, 2, 1, Integer),
    LV_FIELD(Point, h, 2, 1, Integer),
};
constexpr FieldSpec kRectFields[] = {
    LV_FIELD(Rect, top, 2, 1, Integer),
    LV_FIELD(Rect, left, 2, 1, Integer),
    LV_FIELD(Rect, bottom, 2, 1, Integer),
    LV_FIELD(Rect, right, 2, 1, Integer),
};
constexpr FieldSpec kRGBColorFields[] = {
    LV_FIELD(RGBColor, red, 2, 1, Integer),
    LV_FIELD(RGBColor, green, 2, 1, Integer),
    LV_FIELD(RGBColor, blue, 2, 1, Integer),
};
// The fixed-point records list 4-byte fields marked Fixed, where Point and Rect have 2-byte
// integers.
constexpr FieldSpec kMyFixedPointFields[] = {
    LV_FIELD(MyFixedPoint, v, 4, 1, Fixed),
    LV_FIELD(MyFixedPoint, h, 4, 1, Fixed),
};
constexpr FieldSpec kMyFixedRectFields[] = {
    LV_FIELD(MyFixedRect, top, 4, 1, Fixed),
    LV_FIELD(MyFixedRect, left, 4, 1, Fixed),
    LV_FIELD(MyFixedRect, bottom, 4, 1, Fixed),
    LV_FIELD(MyFixedRect, right, 4, 1, Fixed),
};
}

// The extern declarations in the header give these constants external linkage, which const objects
// would otherwise lack.
const RecordLayout kPointLayout { "Point", sizeof(Point), kPointFields };
const RecordLayout kRectLayout { "Rect", sizeof(Rect), kRectFields };
const RecordLayout kRGBColorLayout { "RGBColor", sizeof(RGBColor), kRGBColorFields };
const RecordLayout kMyFixedPointLayout { "MyFixedPoint", sizeof(MyFixedPoint), kMyFixedPointFields };
const RecordLayout kMyFixedRectLayout { "MyFixedRect", sizeof(MyFixedRect), kMyFixedRectFields };

}
