// The path combine commands of the Object menu (items 26 to 32): unite, intersect all,
// intersect with the front object, subtract the front object, subtract the front object
// from the union of the others, and knock out. Each records one undo step, stores results
// as the objects' stored paths and deletes the operands that were used up; an operand is
// deleted only when the result it went into was stored.
#pragma once

#include "model/ObjectRecords.h"
#include "paths/commands/PathCommandServices.h"

// Clears every tempFlag, then adds each selected path object from the front as the next
// operand (1, 2, ...); true when at least one was added.
Boolean AddSelectedPathsAsOperands(SInt32* count, ObjectRecHandle* last, SInt32 fillRule, SInt32 onePassPerContour);
// The intersection of the object and the next selected path object behind it, stored
// into that object.
void IntersectWithNextSelectedPath(ObjectRecHandle object);
// Loads the object and adds it with the counter's next number; the counter is restored
// when that fails.
Boolean AddObjectAsOperand(ObjectRecHandle object, SInt32* counter, SInt32 fillRule, SInt32 onePassPerContour);
// The outline between the front object and the union of the others, drawn into the
// current port (reached by no command).
void OutlineFrontAndUnion(Boolean storeResult);

namespace lv {
// The message shown when a command kept the front object because nothing was combined
// (tests read it); empty when none was shown since the last reset.
const char* last_combine_message();
void reset_path_combine();
}
