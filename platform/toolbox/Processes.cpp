#include "platform/toolbox/Processes.h"

#include <cstdio>
#include <cstdlib>

void ExitToShell()
{
    std::fflush(nullptr);
    std::exit(EXIT_FAILURE);
}
