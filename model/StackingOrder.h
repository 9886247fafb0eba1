// Commands on the selection as a whole that keep its geometry: the stacking order,
// moving the selection to a place in the list, locking, hiding, group web links and the
// just-grown mark. "Front" is toward the head (drawn last), "back" toward the tail.
#pragma once

#include "model/ObjectKinds.h"

void BringSelectionToFront();
void BringSelectionForward();
void SendSelectionBackward();
void SendSelectionToBack();
void MoveSelectionToListPosition(ObjectRecHandle target);
void MoveObjectToFrontOrBack(ObjectRecHandle h, Boolean toBack);
void LockOrUnlockSelection(Boolean lock);
void HideOrShowSelection(Boolean hide);
void ApplyGroupURLToMembers(ObjectRecHandle beginMarker, Boolean clear);
void SetObjectsJustGrown(Boolean value);
