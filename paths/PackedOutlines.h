// Packed outlines: compact 16-bit outlines (two header values, a count, 6-byte entries)
// with a library of reusable components, loaded into the working path. Both blocks are
// read as stored (big-endian) and every read is checked against the block's size: a
// count or component offset that does not fit ends the load.
#pragma once

#include "foundation/geometry/FixedPoint.h"
#include "platform/core/Memory.h"

#include <span>

// M1..M6: h' = M1 h + M3 v + M5, v' = M2 h + M4 v - M6.
extern Fixed gPackedOutlineMatrix[6];

void TransformFixedPointByMatrix(MyFixedPoint* p);
// Reset the working path and load the outline; components straight or subdivided.
// Return noErr, or paramErr when the outline is damaged (what was read stays loaded).
OSErr LoadPackedOutline(std::span<const UInt8> outline, std::span<const UInt8> library);
OSErr LoadPackedFixedOutline(std::span<const UInt8> outline, std::span<const UInt8> library);
OSErr AppendPackedOutline(std::span<const UInt8> outline, Boolean transform);
OSErr AppendPackedSubdividedOutline(std::span<const UInt8> outline, Boolean transform);
OSErr AppendPackedOutlineComponent(SInt16 component, std::span<const UInt8> library, Boolean transform, Boolean subdivided);
