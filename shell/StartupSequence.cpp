#include "shell/StartupSequence.h"

#include "documents/DocumentServices.h"

void RunStartupSequence()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Resources of the program's own types are stored big-endian: the Resource Manager
    // converts them through these flippers on every read and write.
    InstallResourceTypeFlippers();
}
