#include "platform/toolbox/LaunchServices.h"

#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char** environ;

OSStatus LSOpenCFURLRef(CFURLRef url, CFURLRef* outLaunched)
{
    if (outLaunched)
        *outLaunched = nullptr;
    if (!url)
        return paramErr;
    std::string address = lv::cfstring_utf8(CFURLGetString(url));
    if (address.empty() || address[0] == '-')
        return paramErr;  // never read as an option of the handler
    char program[] = "xdg-open";
    char* argv[] = { program, address.data(), nullptr };
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return kLSApplicationNotFoundErr;
    // xdg-open hands the address on and returns; reap it so no zombie stays behind.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? OSStatus(noErr) : OSStatus(kLSApplicationNotFoundErr);
}
