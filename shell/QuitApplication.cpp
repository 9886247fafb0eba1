#include "shell/QuitApplication.h"
#include "model/CurrentObject.h"

#include "cocoa/CocoaServices.h"
#include "model/Undo.h"
#include "platform/core/MacErrors.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Events.h"
#include "shell/MainEventLoop.h"
#include "shell/WindowUpdates.h"

OSErr QuitApplication()
{
    CloseCocoaTextEditor(true);
    if (!CloseAllDocuments())
        return userCanceledErr;
    ResetUndo();
    InitCursor();
    // TODO(shellb): save the preferences (and the style sets) here.
    return noErr;
}

void ShutdownApplication()
{
    if (!CloseAllDocuments())
        return;
    if (gMemoryReserve)
        DisposeHandle(gMemoryReserve);
    gMemoryReserve = nullptr;
    gMemoryReserveSize = 0;
    DisposeApplicationResources();
    FlushEvents(everyEvent, 0);
}

// What start-up made that is not owned by a document: the memory reserve above; the
// cursors, buffers and tables join as start-up makes them.
void DisposeApplicationResources() { }

