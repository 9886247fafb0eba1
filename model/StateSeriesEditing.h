// Creating, growing and shrinking alternate-state series. The result tells whether the
// series changed: 0 when nothing was added or removed (low memory, a bad index, a full
// slot, a series of another kind).
#pragma once

#include "model/ObjectKinds.h"

SInt16 AddAlternateState(ObjectRecHandle h, unsigned seriesType, UInt32 index);
SInt16 AddObjectAsAlternateState(ObjectRecHandle newState, ObjectRecHandle owner, unsigned seriesType, UInt32 index);
SInt16 RemoveAlternateState(ObjectRecHandle h, ObjectRecHandle* listObject, UInt32 index, Boolean invalidate);
