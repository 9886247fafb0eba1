/*
 * Describes the visualizer settings record as a constant table, one row per member or run of equal
 * members, giving element width in bytes, element count and kind. The colours refer to a nested
 * layout instead of being spelled out. The table is private to this source, and code elsewhere
 * reaches it through the single layout object at the end, which joins it with the record's name
 * and size.
 */
#include "visualizer/records/VisualizerSettingsLayout.h"

#include "foundation/CommonRecordLayouts.h"
#include "model/VisualizerSettings.h"

namespace lv {

namespace {
// Saves repeating the record type in each row; undefined after the table so that the short name
// does not leak further.
#define V(member, width, count, kind) LV_FIELD(VisualizerSettings, member, width, count, kind)
// Rows follow the record's order, and width times count gives the bytes a row covers: labelImage
// is six rectangles of four floats, so 24 elements of 4 bytes, or 96. Added up with 6 bytes for
// each colour, the rows before word258 cover 258 bytes. A changed member needs its row changed
// too.
constexpr FieldSpec kVisualizerSettingsFields[] = {
    V(labelImageKey, 4, 6, Integer),
    V(reflectionImageKey, 4, 1, Integer),
    V(orbitImageKey, 4, 1, Integer),
    V(backdrop_A_ImageKey, 4, 1, Integer),
    V(backdrop_B_ImageKey, 4, 1, Integer),
    V(modelCategory, 2, 1, Integer),
    V(modelSubCategory, 2, 1, Integer),
    V(orbCategory, 2, 1, Integer),
    V(orbSubCategory, 2, 1, Integer),
    V(modelSize, 1, 1, Integer),
    V(colorBlend, 1, 1, Integer),
    V(labelShininess, 1, 1, Integer),
    V(modelOpacity, 1, 1, Integer),
    V(surfaceOpacity, 1, 1, Integer),
    V(zqDocLabelImageOpacity, 1, 1, Integer),
    V(labelImageOpacity, 1, 6, Integer),
    V(orbSize, 1, 1, Integer),
    V(orbLableReflection, 1, 1, Integer),
    V(orbColorBlend, 1, 1, Integer),
    V(orbImageOpacity, 1, 1, Integer),
    V(orbOpacity, 1, 1, Integer),
    V(floorReflectionStartOpacity, 1, 1, Integer),
    V(floorReflectionDecayRate, 1, 1, Integer),
    V(floorReflectionVerticalSeparation, 1, 1, Integer),
    V(zqDocLabelImage, 4, 4, Float),
    V(labelImage, 4, 24, Float),
    V(modelSpinRate, 4, 1, Float),
    V(orbSpinRate, 4, 1, Float),
    V(backdropBlendRatio, 4, 1, Float),
    LV_SUB(VisualizerSettings, backdropColor, RGBColor, 1, kRGBColorLayout),
    LV_SUB(VisualizerSettings, modelSurfaceColor, RGBColor, 1, kRGBColorLayout),
    LV_SUB(VisualizerSettings, orbSurfaceColor, RGBColor, 1, kRGBColorLayout),
    V(zoom, 4, 1, Float),
    V(pitch, 4, 1, Float),
    V(angle, 4, 1, Float),
    V(angleOrb, 4, 1, Float),
    V(modelHPosition, 4, 1, Float),
    V(modelVPosition, 4, 1, Float),
    V(backdrop_A_TrackBall_xRot, 4, 1, Float),
    V(backdrop_A_TrackBall_yRot, 4, 1, Float),
    V(backdrop_A_TrackBall_zRot, 4, 1, Float),
    V(backdrop_B_TrackBall_xRot, 4, 1, Float),
    V(backdrop_B_TrackBall_yRot, 4, 1, Float),
    V(backdrop_B_TrackBall_zRot, 4, 1, Float),
    noted(V(word258, 2, 1, BitWord),
        "each flag byte and the radio byte after it form one 16-bit unit: flags high, radio row low"),
    V(labelFlags, 2, 6, BitWord),
    V(word272, 2, 1, BitWord),
    V(word274, 2, 1, BitWord),
    V(word276, 2, 1, BitWord),
    V(word278, 2, 1, BitWord),
    V(word280, 2, 1, BitWord),
    V(word282, 2, 1, BitWord),
    V(word284, 2, 1, BitWord),
    V(backdrop_A_ProjectionIndex, 1, 1, Integer),
    V(backdrop_B_ProjectionIndex, 1, 1, Integer),
    V(backdrop_A_Zoom, 1, 1, Integer),
    V(backdrop_B_Zoom, 1, 1, Integer),
    V(word290, 2, 1, BitWord),
    V(extraBytes, 1, 34, Padding),
};
#undef V
}

// The header's extern declaration gives this const object external linkage; without it, a
// namespace-scope const would be visible in this source only.
const RecordLayout kVisualizerSettingsLayout { "VisualizerSettings", sizeof(VisualizerSettings), kVisualizerSettingsFields };

}
