/*
 * Keeps a process-wide table of conversion routines keyed by domain and type, and runs the
 * matching one over a block of data.
 */
#include "platform/files/CoreEndian.h"
#include "platform/core/MacErrors.h"

#include <map>
#include <mutex>
#include <utility>

namespace {
constexpr OSStatus kHandlerNotFound = -1717;

struct Flipper {
    CoreEndianFlipProc proc;
    void* refcon;
};

std::mutex g_mutex;
// Callers hold g_mutex while they touch the table.
std::map<std::pair<OSType, OSType>, Flipper>& flippers()
{
    static std::map<std::pair<OSType, OSType>, Flipper> table;
    return table;
}
}

OSStatus CoreEndianInstallFlipper(OSType dataDomain, OSType dataType, CoreEndianFlipProc proc, void* refcon)
{
    std::lock_guard lock(g_mutex);
    if (proc)
        flippers()[{ dataDomain, dataType }] = { proc, refcon };
    else
        flippers().erase({ dataDomain, dataType });
    return noErr;
}

OSStatus CoreEndianGetFlipper(OSType dataDomain, OSType dataType, CoreEndianFlipProc* proc, void** refcon)
{
    std::lock_guard lock(g_mutex);
    auto it = flippers().find({ dataDomain, dataType });
    if (it == flippers().end())
        return kHandlerNotFound;
    // Either output may be null, so a caller can merely ask whether a flipper is installed.
    if (proc)
        *proc = it->second.proc;
    if (refcon)
        *refcon = it->second.refcon;
    return noErr;
}

OSStatus CoreEndianFlipData(OSType dataDomain, OSType dataType, SInt16 id, void* data, ByteCount dataSize,
    Boolean currentlyNative)
{
    CoreEndianFlipProc proc = nullptr;
    void* refcon = nullptr;
    // The lookup copies proc and refcon out and releases the lock, so the flipper runs unlocked
    // and may call these functions itself without deadlock.
    if (CoreEndianGetFlipper(dataDomain, dataType, &proc, &refcon) != noErr)
        return noErr;
    return proc(dataDomain, dataType, id, data, dataSize, currentlyNative, refcon);
}
