/*
 * Keeps whole-document snapshots in two temporary files that take turns. Saving writes the next
 * slot and flips the turn. Restoring first writes the present document to the next slot, then
 * reads the other, so a second restore brings back what the first one replaced.
 */
#include "documents/UndoSnapshots.h"

#include "documents/DocumentContentsFile.h"
#include "model/CurrentObject.h"
#include "model/ObjectList.h"
#include "platform/core/MacErrors.h"
#include "platform/files/Files.h"

#include <string>

namespace {

UInt8 g_nextSlot = 0; // 0: slot A next
bool g_written[2] = { false, false };

std::string slot_path(int slot)
{
    SInt16 vRefNum;
    SInt32 dirID;
    if (FindFolder(kUserDomain, kTemporaryFolderType, kCreateFolder, &vRefNum, &dirID) != noErr)
        return {};
    std::string folder = lv::path_of_directory_id(dirID);
    return folder.empty() ? folder : folder + (slot == 0 ? "/Undo Snapshot2" : "/Undo Snapshot");
}

OSErr write_slot(int slot)
{
    const std::string path = slot_path(slot);
    if (path.empty())
        return dirNFErr;
    std::string bytes;
    if (OSErr err = lv::build_document_contents(&bytes, false, 0))
        return err;
    return lv::write_file_atomically(path, bytes);
}

OSErr read_slot(int slot)
{
    std::string bytes;
    if (OSErr err = lv::read_whole_file(slot_path(slot), &bytes))
        return err;
    // Any outcome other than success is reported as memFullErr, whatever the cause.
    SInt16 result = lv::replace_document_contents(bytes);
    if (result == kReadSucceeded) {
        SetObjectsUndoApplies(0);
        return noErr;
    }
    return memFullErr;
}

}

OSErr SaveUndoSnapshot()
{
    // The first snapshot goes to slot 1, the one RestoreUndoSnapshot tests. After it the turn is
    // 0, so a restore writes slot 0 and reads slot 1; the next restore does the reverse.
    if (!g_written[0] && !g_written[1])
        g_nextSlot = 1;
    const int slot = g_nextSlot;
    OSErr err = write_slot(slot);
    // A slot that could not be written must never be read as if it had been.
    g_written[slot] = !err;
    if (!err)
        g_nextSlot = UInt8(1 - slot);
    return err;
}

OSErr RestoreUndoSnapshot()
{
    // With no snapshot in slot 1 the call changes nothing and still answers noErr.
    if (!g_written[1])
        return noErr;
    const int current = g_nextSlot, other = 1 - g_nextSlot;
    // The present state must be on disk before the document is replaced; if it cannot be written,
    // the document is left alone.
    if (OSErr err = write_slot(current))
        return err;
    g_written[current] = true;
    g_nextSlot = UInt8(other);
    return read_slot(other);
}

void lv::reset_undo_snapshots()
{
    g_nextSlot = 0;
    g_written[0] = g_written[1] = false;
}
