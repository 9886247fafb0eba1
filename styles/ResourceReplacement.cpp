/*
 * Stores a copy of a block as a resource of the current file, so the caller keeps its own block.
 * Until the new data is written the old resource waits under a spare ID, and a failed add or write
 * gives it back its number.
 */
#include "styles/ResourceReplacement.h"

#include "platform/files/Resources.h"

namespace lv {

OSErr replace_resource_with_copy(Handle block, ResType type, ResID id)
{
    Handle copy = block;
    if (OSErr err = HandToHand(&copy))
        return err;
    // The old resource steps aside under a spare ID until the new one is written.
    Handle old = Get1Resource(type, id);
    ResID spare = id;
    if (old) {
        spare = Unique1ID(type);
        SetResInfo(old, spare, nullptr);
        if (OSErr err = ResError()) {
            DisposeHandle(copy);
            return err;
        }
    }
    auto restore_old = [&]() {
        if (old)
            SetResInfo(old, id, nullptr);
    };
    AddResource(copy, type, id, reinterpret_cast<ConstStr255Param>("\0"));
    if (OSErr err = ResError()) {
        DisposeHandle(copy);
        restore_old();
        return err;
    }
    WriteResource(copy);
    if (OSErr err = ResError()) {
        RemoveResource(copy);
        DisposeHandle(copy);
        restore_old();
        return err;
    }
    if (old) {
        RemoveResource(old);
        DisposeHandle(old);
    }
    UpdateResFile(CurResFile());
    // Read before DetachResource, which sets ResError anew.
    OSErr err = ResError();
    // The resource map owns the handle until it is detached, so disposal has to come second.
    DetachResource(copy);
    DisposeHandle(copy);
    return err;
}

} // namespace lv
