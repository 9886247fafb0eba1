#include "platform/toolbox/Processes.h"
#include "platform/fonts/FontRegistry.h"

#include <cstdio>
#include <cstdlib>

void ExitToShell()
{
    std::fflush(nullptr);
    // Background threads stop before static data they read is destroyed by the exit.
    lv::stop_loading_fonts();
    std::exit(EXIT_FAILURE);
}
