/*
 * Turns file specs into path strings, then either posts them as an Apple event to this program or
 * hands them as an argument vector to a new process. Every path is resolved before anything is
 * posted or started, so one bad file cancels the whole request. All launches pass through
 * spawn_program, which remembers the last vector.
 */
#include "foundation/AppleEventLaunching.h"
#include "platform/core/Processes.h"

#include <cstdlib>

namespace {

std::vector<std::string> g_lastSpawned;

// An empty string is the failure result, for a null spec as well as for a failed conversion;
// callers turn it into fnfErr.
std::string path_of(const FSSpec* file)
{
    FSRef ref {};
    UInt8 path[4096] {};
    if (!file || FSpMakeFSRef(file, &ref) != noErr || FSRefMakePath(&ref, path, sizeof path) != noErr)
        return {};
    return reinterpret_cast<const char*>(path);
}

// Appends to out, so a program path already at the front stays argv[0]. On failure, paths added
// before the bad file remain in out.
OSErr paths_of(const FSSpec* files, SInt16 count, std::vector<std::string>& out)
{
    for (SInt16 i = 0; i < count; ++i) {
        std::string p = path_of(&files[i]);
        if (p.empty())
            return fnfErr;
        out.push_back(p);
    }
    return noErr;
}

}

OSErr lv::spawn_program(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return paramErr;
    // Stored before the environment check and the start, so the vector can be read back even when
    // nothing was launched.
    g_lastSpawned = argv;
    if (std::getenv("LV_NO_SPAWN"))
        return noErr;
    return lv::start_program_detached(argv) ? OSErr(noErr) : OSErr(fnfErr);
}

const std::vector<std::string>& lv::last_spawned_program() { return g_lastSpawned; }

OSErr SendOpenDocumentsEvent(const ProcessSerialNumber*, const FSSpec* files, SInt16 count)
{
    std::vector<std::string> paths;
    if (OSErr err = paths_of(files, count, paths))
        return err;
    lv::post_apple_event(kCoreEventClass, kAEOpenDocuments, std::move(paths));
    return noErr;
}

OSErr SendOpenDocumentToSelf(const FSSpec* file) { return SendOpenDocumentsEvent(&kCurrentProcessPSN, file, 1); }

OSErr SendQuitToSelf()
{
    lv::post_apple_event(kCoreEventClass, kAEQuitApplication);
    return noErr;
}

OSErr LaunchApplicationWithDocuments(const FSSpec* application, const FSSpec* documents, SInt16 count)
{
    std::vector<std::string> argv { path_of(application) };
    if (argv[0].empty())
        return fnfErr;
    if (documents)
        if (OSErr err = paths_of(documents, count, argv))
            return err;
    return lv::spawn_program(argv);
}

OSErr LaunchApplicationWithDocument(const FSSpec* application, const FSSpec* document)
{
    return LaunchApplicationWithDocuments(application, document, 1);
}

OSStatus OpenWithWebViewer(const FSSpec* document)
{
    std::string path = path_of(document);
    if (path.empty())
        return fnfErr;
    return lv::spawn_program({ "xdg-open", path });
}

OSErr GetFSSpecFromDesc(FSSpec* file, const AEDescList* list, long index)
{
    return AEGetNthPtr(list, index, typeFSS, nullptr, nullptr, file, sizeof *file, nullptr);
}
