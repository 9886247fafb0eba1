// Lettrovane's entry point. The application shell is not built yet: the program
// starts, reports that, and ends cleanly.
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
    RunStartupSequence();
    std::puts("Lettrovane: the document window is not available yet; nothing to show.");
    return 0;
}
