// Creating, growing and shrinking alternate-state series. The result tells whether the
// series changed: 0 when nothing was added or removed (low memory, a bad index, a full
// slot, a series of another kind).
#pragma once

#include "model/ObjectKinds.h"

SInt16 AddAlternateState(ObjectRecHandle h, unsigned seriesType, UInt32 index);
SInt16 AddObjectAsAlternateState(ObjectRecHandle newState, ObjectRecHandle owner, unsigned seriesType, UInt32 index);
SInt16 RemoveAlternateState(ObjectRecHandle h, ObjectRecHandle* listObject, UInt32 index, Boolean invalidate);
// Gives a freshly duplicated object a series of its own: every state of the source's
// series copied and moved by (dh, dv), the source's place taken by the copy. Copying
// stops at the first state that would exceed the memory margin. Always 1.
SInt16 DuplicateAlternateStates(ObjectRecHandle source, ObjectRecHandle copy, SInt32 dh, SInt32 dv);

// The follow-ups of the series dialogs. Always 1.
SInt16 ConfigureButtonStates(ObjectRecHandle h, UInt32 show, Boolean add1, Boolean add2, Boolean add3,
    Boolean remove1, Boolean remove2, Boolean remove3);
SInt16 ApplyAnimationSeriesChoice(ObjectRecHandle h, UInt32 index);
SInt16 ApplyTargetSeriesChoice(ObjectRecHandle h, UInt32 index);

// The commands of the Object-states menu (135): 1 edit the states of the selected object
// or group, 5 and 6 previous and next state of every selected styled object, 8 button
// states, 25 animation frames, 44 target series; the other items apply the object
// presets. A command that does not fit the selection shows its alert after the current
// event and does nothing.
void HandleObjectStatesMenu(SInt16 item);
