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
