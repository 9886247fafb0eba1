// Repairs and range checks applied to style records read from documents and libraries.
#pragma once

#include "model/ObjectRecords.h"
#include "platform/core/MacTypes.h"
#include "platform/core/Memory.h"
#include "styles/StyleRecord.h"

// The style of an object just read from a document, for kinds 7 to 10 only:
// 1. a main fill type outside 1..12 or a shadow fill type outside 1..8 replaces the whole
//    style with `libraryFirstEntry` (the first style of the style library) and stops;
// 2. files older than version 761: an image fill whose image id is -11 gets -12;
// 3. a pattern fill (fill kind 1) whose part value is above 257 gets 1;
// 4. panels (kinds 9, 10): an inner or outer pointiness of 0 becomes 1.
// `fileVersion` is the version of the file being read. Without a library entry a damaged
// style is left as it is (the drawing code validates it again). Returns true when the
// style was replaced.
Boolean RepairStyleRecord(StyleRecord* style, unsigned kind, SInt32 fileVersion, const StyleRecord* libraryFirstEntry);
// The same on the content record of an object (nothing for kinds without a style).
void RepairObjectStyleRecord(ObjectRecHandle object, SInt32 fileVersion, const StyleRecord* libraryFirstEntry);

// Entry `index` of a style library block ('STYL' layout: count at offset 2, entries of 812
// bytes from 1686), or nullptr when the index is outside the count or the entry outside
// the block.
const StyleRecord* StyleLibraryEntry(Handle library, SInt32 index);

void ClampLineJoinType(SInt16* lineJoinType);      // 3 or more (or negative) becomes 0
void ClampMiterLimit(SInt16* miterLimit);          // into 100..2865
void ValidateGlossInfo(ExtraStyleInfo* info);      // gloss 1-40 (10), gleam 1-11 (3), softness 5-40 (12)
void ValidateShaderFillInfo(ShaderFillInfo* info);
void ValidateTileInfo(TileInfo* info);
// The fields from byte 516 on get their defaults: every tile record rotation 0, scale
// 100, one tile each way, biases 0, flag bits 0, blend factor 100, hue angle 0; both
// reference rectangles empty; polygon tween index and rotation 0 (spare bits kept).
void InitStyleRecordExtension(StyleRecord* style);

// The shadow offset pair (h, v) as the angle (degrees, 0 up to 360) and distance the
// current records keep: angle = 180 - atan2(h, v) in degrees, raised by 360 while below 0.
void ShadowOffsetToPolar(SInt16 h, SInt16 v, Float32* angle, Float32* distance);
