// Alternate states: series of complete objects standing for one place in the document,
// of which exactly one (the shown state) is in the list. Whole-document passes run
// between FlattenAlternateStates and RestoreAlternateStates, which link every state into
// the list in front of its shown state; the bracket nests by a counter.
#pragma once

#include "model/ObjectKinds.h"

extern SInt16 gFlattenDepth;
extern UInt8 gFlattenActive;

void FlattenAlternateStates();
void RestoreAlternateStates();
// 1 when another state was put in the object's place, else 0.
SInt16 SwitchToAlternateState(ObjectRecHandle h, UInt32 index, Boolean invalidate);
SInt16 ShowAlternateState(ObjectRecHandle h, UInt32 index, Boolean invalidate);
SInt16 StepAlternateState(ObjectRecHandle h, Boolean backwards, Boolean invalidate);
void SyncAlternateStates(ObjectRecHandle h);
void RestoreSavedAlternateStates();
void SwitchGroupButtonStates(ObjectRecHandle beginMarker, UInt32 index);
SInt16 ReplaceObjectInList(ObjectRecHandle oldObject, ObjectRecHandle newObject);
// The number of states in use (filled slots of a button series) and the object's slot.
void GetAlternateStateIndex(ObjectRecHandle h, SInt32* count, SInt32* index);
