// The resolution popup's items and the saving of the preferences record.
#pragma once

#include "platform/core/MacTypes.h"

constexpr ResType kPreferencesResourceType = FOUR_CHAR_CODE("PRFS");
constexpr ResID kPreferencesResourceID = 257;

// 72 (and any resolution not in the menu) is item 1; 75 … 1200 are items 2-13.
SInt16 ResolutionToMenuItem(SInt32 dpi);
// Items other than 2-13 give 72.
SInt32 MenuItemToResolution(SInt16 item);
// Folds the save panel, start-up and document settings into the record, marks it with
// its signature and version and stores it as 'PRFS' 257 of the current resource file.
// The old resource is replaced only once the new one is written. 0 or the resource
// error (after the error alert).
OSErr WritePreferencesRecordResource();
// Item 20 of the second size menu shows the custom text size (record byte 1).
void LabelCustomSizeMenuItem();
