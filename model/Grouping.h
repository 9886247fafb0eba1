// Groups: runs of the list between a begin marker (toward the head) and an end marker
// (toward the tail) of the same groupingLevel. Selecting a member selects its outermost
// group; an outermost group counts as one item of the selection.
#pragma once

#include "model/ObjectKinds.h"

void GroupSelection();
void UngroupSelection();
// Creates a marker over the selection bounds next to the anchor (0: at the list's end).
ObjectRecHandle InsertGroupMarker(Boolean isBegin, ObjectRecHandle anchor);
void SelectGroupMembers(ObjectRecHandle h, Boolean select);
void UpdateGroupBounds();
void UpdateGroupMarkerBounds(ObjectRecHandle beginMarker);
Boolean ActivateSingleSelectedObject();
Boolean ActivateSingleSelectedGroupMember();
