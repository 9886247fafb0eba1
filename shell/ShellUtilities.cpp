/*
 * Small shell helpers, chiefly for freeing memory, plus a reader for the saved preview choice.
 * Both memory releasers clear the handle they free, so repeated calls do not free it twice.
 */
#include "shell/ShellUtilities.h"

#include "cocoa/CocoaServices.h"
#include "model/CurrentObject.h"
#include "model/StateSeriesCalls.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "platform/core/Memory.h"
#include "platform/files/Resources.h"
#include "platform/quickdraw/Quickdraw.h"
#include "foundation/OutputState.h"
#include "shell/events/MainEventLoop.h"
#include "shell/startup/SystemSurvey.h"

UInt8 gPicturesPurged = 0;

namespace {

constexpr SInt8 kDefaultPreviewChoice = 3;

}

void ShowDelayedAlertWithDeactivate(SInt16 alertID) { ShowCocoaAlertDelayed(alertID, true); }

SInt16 ReleaseMemoryReserve()
{
    if (gMemoryReserve)
        DisposeHandle(gMemoryReserve);
    gMemoryReserve = nullptr;
    gMemoryReserveSize = 0;
    return 1;
}

// Goes from the last object backwards and returns the bytes freed, adding each size before its
// picture is killed. With selectedOnly, inactive objects keep theirs.
SInt32 PurgeObjectPictures(Boolean selectedOnly)
{
    SInt32 freed = 0;
    for (ObjectRecHandle h = GetLastObject(); h && *h; h = (*h)->PrevObjectRecH) {
        if (!IsStyledKind((*h)->type()) || !(*h)->thePicHandle)
            continue;
        if (selectedOnly && !(*h)->active())
            continue;
        freed += SInt32(GetHandleSize((*h)->thePicHandle));
        KillPicture(PicHandle((*h)->thePicHandle));
        (*h)->thePicHandle = nullptr;
        gPicturesPurged = 1;
    }
    return freed;
}

SInt16 CompactMemoryBeforeDraw(SInt32, SInt32)
{
    PenNormal();
    CompactMem(-1);
    return 1;
}

UInt8 IsPrinting() { return gPrintingInProgress; }

SInt8 GetSavedPreviewChoice()
{
    // With loading off, GetResource finds the resource without reading its data. The setting is
    // global, so it is switched back at once.
    SetResLoad(false);
    Handle h = GetResource(FOUR_CHAR_CODE("ZQPC"), 3);
    SetResLoad(true);
    if (!h)
        return kDefaultPreviewChoice;
    LoadResource(h);
    // The choice is the second byte, hence the minimum size of 2. It is copied out before the
    // handle is released.
    const SInt8 choice = *h && GetHandleSize(h) >= 2 ? SInt8((*h)[1]) : kDefaultPreviewChoice;
    ReleaseResource(h);
    return choice;
}

SInt8 GetDefaultPreviewChoice() { return kDefaultPreviewChoice; }

SInt16 AlwaysTrue(SInt32) { return 1; }

SInt16 AlwaysTrueNoArgs() { return 1; }

void lv::reset_shell_utilities() { gPicturesPurged = 0; }
