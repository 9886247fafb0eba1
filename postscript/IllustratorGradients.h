// Blends in the Illustrator 5 form: the document's table of named gradients, written as
// definitions in the setup, and the gradient instance that ends each blended path.
#pragma once

#include "model/ObjectKinds.h"
#include "platform/core/MacTypes.h"

#include <string>
#include <vector>

struct GradientEntry {
    RGBColor first, second;
    UInt16 firstCMYK[4], secondCMYK[4];
    SInt16 firstIndex, secondIndex;
    SInt16 firstTint, secondTint;
    SInt16 kind;   // 0 grey, 1 process CMYK, 3 custom colour
    SInt16 radial; // 1 radial, 0 linear
    SInt16 stops;  // 2, or 3 for a double blend
    SInt16 id;     // the number in the gradient's name, unique in the table
    SInt16 rampSteps;
    std::string stopText;
};

// Ids run from 0 to kGradientIdCount - 1, so the table holds at most that many entries.
constexpr SInt16 kGradientIdCount = 1453;

// The document's gradients, and each object's main and shadow entry (-1: none).
extern std::vector<GradientEntry> gGradientTable;

// Empties the table and enters the blends of every styled object (kinds 7 to 10).
void CollectDocumentGradients();
void CollectObjectGradients(ObjectRecHandle object);
// The entry index of an equal gradient, or of a new one; -1 when the table is full.
SInt16 FindOrAddGradient(const RGBColor& first, const RGBColor& second, SInt16 firstIndex, SInt16 secondIndex,
    SInt16 firstTint, SInt16 secondTint, SInt16 radial, SInt16 stopCount, SInt16 kind);
// The gradient entry of an object's main fill (or its shadow fill); -1 when none.
SInt16 ObjectGradientIndex(ObjectRecHandle object, Boolean shadow);
// Collects the document's gradients, then writes their definitions (in the setup).
void WriteGradientDefinitions();
// The paint operator at the end of a path: the part's gradient instance when its fill is
// a blend with an entry, else the plain Illustrator paint operator.
void WriteGradientPaint(SInt32 paintKind, Boolean shadowPass, Boolean closed);
// The instance lines of the current object's gradient over its outline's bounds.
void WriteGradientInstance(SInt32 direction, Boolean radial, Boolean threeStop, Boolean shadow);
// One channel of a ramp: a single value when both ends are equal, else a hex string.
void WriteHexRamp(SInt32 steps, SInt32 end, SInt32 start);

namespace lv {
// The angle of an instance for a fill direction: 0 gives 90, 90 gives 0, 180 gives 270.
SInt32 gradient_angle(SInt32 direction);
// The ELF hash of a description, as the gradient ids use it.
UInt32 gradient_hash(const std::string& text);
void reset_gradient_table();
}
