// Lettrovane's entry point. The application shell is not built yet: after the start-up
// steps, files given on the command line are opened as documents and reported; otherwise
// the program says so and ends cleanly.
#include "documents/DocumentServices.h"
#include "shell/AppleEventHandlers.h"
#include "shell/StartupSequence.h"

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
    RunStartupSequence();
    if (argc > 1)
        return lv::open_command_line_documents(argc - 1, argv + 1, stdout);
    std::puts("Lettrovane: the document window is not available yet; nothing to show.");
    return 0;
}
