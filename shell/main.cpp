// Lettrovane's entry point: start-up, the event loop until the program is asked to quit,
// then shut-down. `--version` and `--help` answer without starting, a bad command line is
// refused with the usage; files named on the command line are opened in document windows.
#include "opengl/models/ModelPreview.h"
#include "visualizer/ModelGallery.h"
#include "platform/core/Memory.h"
#include "platform/core/Processes.h"
#include "platform/files/FileSystem.h"
#include "shell/events/AppleEventHandlers.h"
#include "shell/startup/CrashReporter.h"
#include "shell/events/MainEventLoop.h"
#include "shell/pageview/PageZoom.h"
#include "shell/startup/QuitApplication.h"
#include "shell/startup/SessionEnd.h"
#include "shell/startup/StartupSequence.h"
#include "platform/toolbox/InstanceSocket.h"
#include "platform/toolbox/SessionManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The developer's look at a packaging model: "--render-model ENTRY|NAME|FILE.3ds OUT.png"
// draws the model list's entry (0 to 10), one of the visualizer's own models by name
// (teapot, klein, torus, page, box, bag, contour) or a 3DS file offscreen and saves the picture,
// without starting the program.
int render_model_command(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: lettrovane --render-model ENTRY|NAME|FILE.3ds OUT.png\n");
        return 2;
    }
    const std::string what = argv[2];
    char* end = nullptr;
    const long entry = std::strtol(what.c_str(), &end, 10);
    const bool isEntry = !what.empty() && *end == '\0';
    const std::string error = IsVisualizerModelName(what)
        ? WriteVisualizerModelPNG(what, argv[3])
        : WriteModelPreviewPNG(isEntry ? std::int32_t(entry) : 0, isEntry ? "" : what, argv[3]);
    if (!error.empty()) {
        std::fprintf(stderr, "lettrovane: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--render-model") == 0)
        return render_model_command(argc, argv);
    const lv::CommandLine line = lv::read_command_line(argc - 1, argv + 1);
    if (!line.error.empty()) {
        std::fprintf(stderr, "lettrovane: %s\n%s", line.error.c_str(), lv::command_line_usage());
        return 2;
    }
    if (line.help) {
        std::fputs(lv::command_line_usage(), stdout);
        return 0;
    }
    if (line.version) {
        std::puts("Lettrovane 0.1");
        return 0;
    }
    if (argc > 1) {
        switch (lv::hand_over_to_running_program(argc - 1, argv + 1)) {
        case lv::InstanceAnswer::Taken:
            return 0;
        case lv::InstanceAnswer::NoAnswer:
            std::fprintf(stderr, "Lettrovane is running but did not take the files; try again when it is not busy.\n");
            return 1;
        case lv::InstanceAnswer::NoProgram:
            break;
        }
    }
    // A write to a closed pipe (a child process, the second-instance socket) is an error
    // the caller sees, not the end of the program.
    lv::ignore_process_signal(lv::ProcessSignal::BrokenPipe);
    // A write past the file-size limit fails with EFBIG, reported as a full disk, rather
    // than ending the program in the middle of a save.
    lv::ignore_process_signal(lv::ProcessSignal::FileSizeLimit);
    // The end of the session keeps unsaved work instead of losing it.
    lv::install_session_end_handlers();
    // The program speaks to the desktop's session manager itself, once the windows stand.
    lv::take_session_manager_address();
    InstallCrashLogWriter();
    ResetDragLimitRect();
    // Named files take the place of the untitled document a start naming nothing shows.
    lv::keep_first_document_hidden(!line.files.empty());
    RunStartupSequence();
    // A crash since the last look is offered as a mailed report once the windows stand.
    if (ZQCrashReporter::newCrashLogExists())
        ZQCrashReporter::doCrashSubmitting();
    {
        const std::string self = lv::running_program_path();
        lv::start_session_management(self.empty() ? std::string(argv[0]) : self);
    }
    // Documents kept when the last session ended are offered back.
    lv::offer_recovered_documents();
    SetGrowZone(NewGrowZoneUPP(GrowZoneProc));
    FindLetterKeyCodes();
    // Files named on the command line arrive as one open-documents Apple event, which the
    // loop's first passes hand to the open handler.
    if (argc > 1)
        lv::post_command_line_documents(argc - 1, argv + 1);
    RunMainEventLoop();
    // A quitting program takes no more files: a start from here on runs as the program
    // itself rather than handing them to one that will not open them, and the socket goes.
    lv::stop_instance_server();
    ShutdownApplication();
    // The session manager hears that the program has gone.
    lv::disconnect_session_manager();
    return 0;
}
