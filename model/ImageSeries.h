// Alternate-state series as numbered groups: the document's image-series group list
// (entries 1-63 of 8 bytes at byte 16 + 8 × i, in use when the top bit of the first word
// is set) and the queries over series that the exports and the object menu use.
#pragma once

#include "model/ObjectKinds.h"

constexpr int kImageSeriesGroupCount = 63;
constexpr Size kImageSeriesGroupListSize = 16 + 8 * (kImageSeriesGroupCount + 1);

extern Handle gImageSeriesGroupList;

// Marks the first free entry in use and returns its number; 0 when all are in use.
SInt16 AllocateImageSeriesGroupID();
void PurgeUnusedImageSeriesGroups();
// Moves used entries down to free lower numbers and renumbers the button-state series.
void CompactImageSeriesGroups();
void ValidateImageSeriesStates();
Boolean IsImageSeriesGroupInUse(SInt32 id);
SInt16 FindFreeImageSeriesGroupID();
SInt32 CountImageSeriesObjects();
SInt32 CountImageSeriesType3Objects();
SInt32 CountSelectedSeriesObjects();
SInt32 CountSelectedAnimationSeries();
SInt32 CountSelectedTargetSeries();
SInt32 GetNextFreeButtonIndex();
unsigned GetAlternateSeriesType(ObjectRecHandle h);
TypedHandle<AlternateStateRec> GetAlternateStates(ObjectRecHandle h);
// The series' valid number for its kind (the validation rule of the group list).
UInt8 ValidatedSeriesID(unsigned seriesType, UInt8 id);

// Over the members of a group (from its begin marker to the matching end marker):
// the first series member's slot index and state count.
Boolean GetGroupAlternateStates(ObjectRecHandle beginMarker, ObjectRecHandle* member, SInt16* stateIndex,
    SInt32* stateCount);
// The slot index and series number of the first button-state series member.
Boolean GetGroupImageSeriesInfo(ObjectRecHandle beginMarker, SInt16* stateIndex, UInt8* seriesID);
// From h to the group's end marker: the state in slot n of the first button-state series
// member that has one.
Boolean FindGroupButtonStateObject(ObjectRecHandle h, SInt32 n, ObjectRecHandle* found);
// Gives every button-state series member of the group the number newID, saving the old
// one; the members and the end marker are flagged. *endMarker receives the end marker.
void RetargetGroupButtonSeries(ObjectRecHandle beginMarker, ObjectRecHandle* endMarker, UInt8 newID);
