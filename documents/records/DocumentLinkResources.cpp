/*
 * Moves the document's web link list and image-series group list between their globals and the
 * current resource file. Writing a list replaces its stored copy, or removes that copy when the
 * list is not needed. Reading detaches the resource, checks its size and installs the result in
 * place of the old global, which is disposed of first. The lookups see the current resource file
 * alone, so the caller has to select the right file beforehand.
 */
#include "documents/records/DocumentLinkResources.h"

#include "model/AlternateStateRec.h"
#include "model/CurrentObject.h"
#include "model/ImageSeries.h"
#include "model/ObjectList.h"
#include "model/ObjectWebLinks.h"
#include "model/SeriesBadges.h"
#include "platform/files/Resources.h"
#include "styles/ResourceReplacement.h"

#include <cstring>

namespace {

constexpr ResType kURLListType = FOUR_CHAR_CODE("strL");
constexpr ResID kURLListID = 2121;
constexpr ResType kGroupListType = FOUR_CHAR_CODE("tarA");
constexpr ResID kGroupListID = 2222;

// Removes every copy of the resource the current file holds.
OSErr remove_own_copies(ResType type, ResID id)
{
    // Each pass removes the copy it found, so the loop ends when none is left. Returning on an
    // error also keeps it from finding the same copy forever.
    while (Handle old = Get1Resource(type, id)) {
        RemoveResource(old);
        if (OSErr err = ResError())
            return err;
        // RemoveResource takes the handle out of the file's map without freeing its memory.
        DisposeHandle(old);
    }
    return noErr;
}

OSErr store_list(Handle list, bool keep, ResType type, ResID id)
{
    // Removing the stored copy of an unneeded list keeps a later load from bringing back old
    // links.
    if (!keep || !list || !*list)
        return remove_own_copies(type, id);
    return lv::replace_resource_with_copy(list, type, id);
}

// A detached copy of the current file's resource; null when it has none.
Handle load_detached(ResType type, ResID id)
{
    Handle h = Get1Resource(type, id);
    if (!h)
        return nullptr;
    // A detached handle outlives the closing of its file, and the caller has to dispose of it.
    DetachResource(h);
    return h;
}

}

OSErr WriteStringListResource()
{
    return store_list(gObjectURLList, CountStringListItems(gObjectURLList) > 0, kURLListType, kURLListID);
}

OSErr WriteTarListResource()
{
    // With either count at zero the stored list is removed.
    const bool needed = CountImageSeriesType3Objects() > 0 && CountImageSeriesObjects() > 0;
    return store_list(gImageSeriesGroupList, needed, kGroupListType, kGroupListID);
}

StringList LoadStringListResource()
{
    Handle h = load_detached(kURLListType, kURLListID);
    if (h && lv::string_list_fits(reinterpret_cast<const UInt8*>(*h), GetHandleSize(h)))
        return h;
    if (h)
        DisposeHandle(h);
    return NewStringList();
}

void LoadTarListResource(Boolean keepCurrent)
{
    Handle stored = load_detached(kGroupListType, kGroupListID);
    if (keepCurrent) {
        if (stored)
            DisposeHandle(stored);
    } else {
        // A copy too short to hold every entry is damaged: the document gets a cleared list.
        const bool whole = stored && GetHandleSize(stored) >= kImageSeriesGroupListSize;
        // A longer stored copy keeps its full length. If this allocation fails, the document keeps
        // the list it had.
        Handle list = NewHandleClear(whole ? GetHandleSize(stored) : kImageSeriesGroupListSize);
        if (list && whole)
            std::memcpy(*list, *stored, std::size_t(GetHandleSize(stored)));
        if (stored)
            DisposeHandle(stored);
        if (list) {
            if (gImageSeriesGroupList)
                DisposeHandle(gImageSeriesGroupList);
            gImageSeriesGroupList = list;
        }
    }
    // Both run even when the current list was kept.
    PurgeUnusedImageSeriesGroups();
    ValidateImageSeriesStates();
}

void LoadDocumentLinkResources()
{
    if (StringList urls = LoadStringListResource()) {
        if (gObjectURLList)
            DisposeStringList(gObjectURLList);
        gObjectURLList = urls;
    }
    LoadTarListResource(false);
}

void MergeDocumentLinkResources(Boolean fromFile)
{
    StringList urls = fromFile ? LoadStringListResource() : NewStringList();
    RemapObjectURLs(urls);
    // The list is still owned here after the remapping.
    if (urls)
        DisposeStringList(urls);
    Handle groups = fromFile ? load_detached(kGroupListType, kGroupListID) : nullptr;
    if (groups && GetHandleSize(groups) < kImageSeriesGroupListSize) {
        DisposeHandle(groups); // too short to hold its entries: damaged
        groups = nullptr;
    }
    if (groups) {
        MergeImageSeriesGroupList(groups);
    } else {
        // Without the merged document's list its buttons' entries would name the
        // document's own: they lose their links.
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
            if ((*h)->tempFlag() && HasAlternateStates(h) && (*h)->imageSeriesType() == 1)
                (*(*h)->alternateStatesH)->targetGroupID = 0;
    }
    ValidateImageSeriesStates();
}

void DisposeDocumentLinkLists()
{
    if (gImageSeriesGroupList)
        DisposeHandle(gImageSeriesGroupList);
    // Cleared so that a second call, or a later load, does not dispose of the same handle again.
    gImageSeriesGroupList = nullptr;
    if (gObjectURLList)
        DisposeStringList(gObjectURLList);
    gObjectURLList = nullptr;
}
