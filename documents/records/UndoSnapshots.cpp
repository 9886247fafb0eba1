#include "documents/records/UndoSnapshots.h"

#include "documents/records/DocTemplate.h"
#include "documents/records/DocumentFileRecords.h"
#include "model/ActiveObject.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectList.h"
#include "platform/core/MacErrors.h"
#include "platform/files/Files.h"
#include "render/RenderServices.h"

#include <optional>
#include <string>
#include <vector>

lv::UpwardCall<OSErr(std::string*, Boolean, SInt16)> lv::undo_build_contents;
lv::UpwardCall<SInt16(std::string_view)> lv::undo_replace_contents;

namespace {

UInt8 g_nextSlot = 0; // 0: slot A next
bool g_written[2] = { false, false };
// The places in the list of the objects selected when each slot was written: the stored
// contents do not keep the selection, and Undo and Redo give it back with the objects.
std::vector<std::size_t> g_selected[2];
// The page setup kept with a slot, for the edits that change the document's kind and
// page together with its objects; none for the edits of objects alone.
std::optional<DocTemplate> g_template[2];

std::vector<std::size_t> selected_places()
{
    std::vector<std::size_t> places;
    std::size_t place = 0;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH, ++place)
        if ((*h)->active())
            places.push_back(place);
    return places;
}

void select_places(const std::vector<std::size_t>& places)
{
    ObjectRecHandle first = nullptr;
    std::size_t place = 0, next = 0;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH, ++place) {
        const bool chosen = next < places.size() && places[next] == place;
        (*h)->set_active(chosen ? 1 : 0);
        if (chosen) {
            ++next;
            if (!first)
                first = h;
        }
    }
    if (first)
        SetActiveObject(first);
}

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
    if (!lv::undo_build_contents.routine())
        return unimpErr;
    std::string bytes;
    if (OSErr err = lv::undo_build_contents(&bytes, false, 0))
        return err;
    g_selected[slot] = selected_places();
    return lv::write_file_atomically(path, bytes);
}

OSErr read_slot(int slot)
{
    std::string bytes;
    if (OSErr err = lv::read_whole_file(slot_path(slot), &bytes))
        return err;
    SInt16 result = lv::undo_replace_contents(bytes);
    if (result == kReadSucceeded) {
        SetObjectsUndoApplies(0);
        select_places(g_selected[slot]);
        return noErr;
    }
    return memFullErr;
}

}

OSErr SaveUndoSnapshot()
{
    if (!g_written[0] && !g_written[1])
        g_nextSlot = 1;
    const int slot = g_nextSlot;
    g_template[slot].reset();
    OSErr err = write_slot(slot);
    // A slot that could not be written must never be read as if it had been.
    g_written[slot] = !err;
    if (!err)
        g_nextSlot = UInt8(1 - slot);
    return err;
}

OSErr RestoreUndoSnapshot()
{
    if (!g_written[1])
        return noErr;
    const int current = g_nextSlot, other = 1 - g_nextSlot;
    // The undone step's page setup comes back with its objects; the redo takes back the
    // setup it had.
    const std::optional<DocTemplate> setup = g_template[other];
    if (OSErr err = write_slot(current))
        return err;
    g_template[current].reset();
    if (setup)
        g_template[current] = gCurDocTemplate;
    g_written[current] = true;
    g_nextSlot = UInt8(other);
    if (OSErr err = read_slot(other))
        return err;
    if (setup) {
        gCurDocTemplate = *setup;
        UpdatePageGeometryFromSetup();
    }
    return noErr;
}

void KeepPageSetupWithUndoSnapshot()
{
    const int slot = 1 - g_nextSlot;
    if (g_written[slot])
        g_template[slot] = gCurDocTemplate;
}

void lv::reset_undo_snapshots()
{
    g_nextSlot = 0;
    g_written[0] = g_written[1] = false;
    g_selected[0].clear();
    g_selected[1].clear();
    g_template[0].reset();
    g_template[1].reset();
}
