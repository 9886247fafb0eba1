// The shape table: the preset envelopes ("shapes") that new objects take from the shape
// tool and that the shape commands apply: straight and curved quadrilaterals and circle
// arcs. Entry i is the preset of shape index i.
#pragma once

#include "model/ObjectRecords.h"

constexpr SInt16 kShapePresetCount = 46;
// The working arc entry: the arc tool's settings are kept there.
constexpr SInt16 kArcShapeIndex = 45;
constexpr Size kShapeTableBytes = kShapePresetCount * Size(sizeof(DistortionRec));
constexpr ResType kShapeTableType = FOUR_CHAR_CODE("SHAP");
constexpr ResID kShapeTableID = 256;

extern DistortionRec gShapeDefaults[kShapePresetCount];
// The low byte goes into every envelope a preset is applied to.
extern UInt16 gShapeHeightSetting;
// When set, the next text preset keeps the object's envelope and only refits it into
// gRefitShapeRect; cleared by every text preset.
extern UInt8 gRefitShapeFlag;
extern Rect gRefitShapeRect;

// Fills the table from the program's 'SHAP' 256 when it holds a whole table, otherwise
// with the program's own presets.
void LoadShapeDefaults();
// True when preset `index` is a circle arc (new objects of it are circle texts and
// panels); false for an index outside the table.
Boolean IsCircleShapePreset(SInt16 index);

namespace lv {
// The program's own presets: a rectangle first, then curved and slanted quadrilaterals
// and three circle arcs; the rest of the table repeats the rectangle.
void make_builtin_shape_presets(DistortionRec* table);
void reset_shape_presets();
}
