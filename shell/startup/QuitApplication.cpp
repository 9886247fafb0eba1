#include "shell/startup/QuitApplication.h"
#include "model/CurrentObject.h"

#include "cocoa/CocoaServices.h"
#include "documents/DocumentServices.h"
#include "model/Undo.h"
#include "platform/core/MacErrors.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Events.h"
#include "foundation/DeviceWorlds.h"
#include "shell/events/MainEventLoop.h"
#include "foundation/files/ProgramFolders.h"
#include "shell/LibraryResourceFiles.h"
#include "shell/prefs/PreferencesFile.h"
#include "shell/startup/UpdateChecker.h"
#include "shell/window/WindowUpdates.h"
#include "visualizer/ZQVisualizer.h"

#include <cstdio>

OSErr QuitApplication()
{
    CloseCocoaTextEditor(true);
    // The editor's own documents first: a Cancel there keeps everything open.
    if (!ReviewEditorDocumentsBeforeQuit())
        return userCanceledErr;
    if (!CloseAllDocuments())
        return userCanceledErr;
    ResetUndo();
    InitCursor();
    // The style sets go back into the style library only after the library folder was
    // installed in this run; otherwise they are written whenever they are edited.
    if (OSErr err = OpenPreferencesFile(PreferenceParts::writing(true, false, gLibraryFolderInstalled != 0, false)))
        std::fprintf(stderr, "Lettrovane: the preferences could not be saved (error %d).\n", int(err));
    return noErr;
}

void ShutdownApplication()
{
    if (!CloseAllDocuments())
        return;
    // The visualizer's window and its GL context go while the display still stands; left
    // to the program's end, the context was never given back.
    ZQVisualizer::sharedZQVisualizer()->tearDown();
    if (gMemoryReserve)
        DisposeHandle(gMemoryReserve);
    gMemoryReserve = nullptr;
    gMemoryReserveSize = 0;
    DisposeApplicationResources();
    // The run's style library edits go into the library file; an unsound copy stays on
    // disk and the library keeps its old contents.
    (void)ExchangeStyleLibraryWorkingCopy();
    CloseLibraryResourceFiles();
    // The clipboard's package of images goes with the program that can paste it.
    DeleteSnapshotPackage(kClipboardSnapshotSlot);
    // A check still reading the version list is waited for; what it found is not shown.
    gUpdateChecker.joinThreads();
    // The font loader, if start-up's fonts are still loading, stops before the program's
    // static data goes.
    lv::stop_loading_fonts();
    FlushEvents(everyEvent, 0);
}

// What start-up made that is not owned by a document: the memory reserve above, the
// probe worlds and their colour tables.
void DisposeApplicationResources() { DisposeDeviceWorlds(); }

