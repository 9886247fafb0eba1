// Lettrovane's entry point: start-up, the event loop until the program is asked to quit,
// then shut-down. `--version` answers without starting; files named on the command line
// are opened and reported.
#include "documents/DocumentServices.h"
#include "platform/core/Memory.h"
#include "shell/AppleEventHandlers.h"
#include "shell/MainEventLoop.h"
#include "shell/PageZoom.h"
#include "shell/QuitApplication.h"
#include "shell/StartupSequence.h"

#include <csignal>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("Lettrovane 0.1");
            return 0;
        }
    }
    if (argc > 1 && lv::hand_over_to_running_program(argc - 1, argv + 1))
        return 0;
    // A write to a closed pipe (a child process, the second-instance socket) is an error
    // the caller sees, not the end of the program.
    std::signal(SIGPIPE, SIG_IGN);
    ResetDragLimitRect();
    RunStartupSequence();
    SetGrowZone(NewGrowZoneUPP(GrowZoneProc));
    FindLetterKeyCodes();
    // TODO(shellb): files on the command line arrive as an open-documents Apple event.
    if (argc > 1)
        lv::open_command_line_documents(argc - 1, argv + 1, stdout);
    RunMainEventLoop();
    ShutdownApplication();
    return 0;
}
