// Small routines beside the event loop that the rest of the program calls: screen
// depths, the delayed alert, the memory reserve, purging object pictures, and a few
// switches and always-passing tests.
#pragma once

#include "foundation/ScreenDepth.h"
#include "platform/core/MacTypes.h"

// Set when PurgeObjectPictures removed at least one picture.
extern UInt8 gPicturesPurged;

// Shows the alert after the current event, deactivating the front window meanwhile.
void ShowDelayedAlertWithDeactivate(SInt16 alertID);
// Gives the memory reserve back; 1.
SInt16 ReleaseMemoryReserve();
// Frees the pictures of the styled objects of the current list (of the selected ones
// only with `selectedOnly`); the bytes freed.
SInt32 PurgeObjectPictures(Boolean selectedOnly);
// Normal pen, then as much memory as can be had compacted; 1.
SInt16 CompactMemoryBeforeDraw(SInt32, SInt32);
// Whether a print job is running.
UInt8 IsPrinting();
// The stored choice of the preview dialog (byte 1 of 'ZQPC' 3), else the default.
SInt8 GetSavedPreviewChoice();
SInt8 GetDefaultPreviewChoice();
// Tests that always pass (callers go on when they answer non-zero).
SInt16 AlwaysTrue(SInt32);
SInt16 AlwaysTrueNoArgs();

namespace lv {
void reset_shell_utilities();
}
