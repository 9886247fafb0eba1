// Object outlines as flat point lists: the path engine's node list is turned into the
// 28-byte point records the Quartz drawing code consumes, curves flattened into lines.
#pragma once

#include "foundation/FixedPoint.h"
#include "platform/core/Memory.h"
#include "render/OutlinePointList.h"

// +1 appended, -1 a close removed the empty subpath's move instead, 0 out of memory.
SInt32 AppendPointListRecord(Handle list, const OutlinePointRecord* record);
// Flattens the cubic from gPathCurrentPoint into line records; `counter` accumulates the
// records added. False when memory ran out.
Boolean FlattenCubicIntoPointList(Fixed endV, Fixed endH, Fixed c1V, Fixed c1H, Fixed c2V, Fixed c2H, Handle list,
    SInt32* counter);
// Appends the whole node list to `list` as a new outline part.
Boolean NodeListToPointList(Handle list);
