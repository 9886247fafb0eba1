/*
 * Attaches web links to objects through keys into one shared list. A new link is first screened
 * for script schemes, then looked up, and appended only when no equal entry exists. Importing and
 * compacting both collect the linked objects first, detach them, and send each text through that
 * same path to get a new key. Replacing an object's link leaves the old entry in the list until it
 * is compacted.
 */
#include "model/ObjectWebLinks.h"

#include "model/AlternateStates.h"
#include "model/ObjectAccess.h"
#include "model/ObjectListUtilities.h"
#include "platform/core/MacRoman.h"
#include "platform/core/PascalStrings.h"

#include <cctype>
#include <string>
#include <utility>
#include <vector>

StringList gObjectURLList;

namespace {

// Case is ignored but diacritical marks count, so links that differ only in capitals share one
// entry, with the spelling stored first.
bool equal_url(ConstStr255Param a, ConstStr255Param b) { return EqualString(a, b, false, true); }

}

bool lv::is_script_link(std::string_view link)
{
    std::string scheme;
    for (char c : link) {
        // std::tolower needs a value in unsigned char range; a plain char above 127 could be
        // negative.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= ' ')
            continue; // blanks, tabs, line breaks and other controls are skipped by browsers
        if (c == ':')
            break;
        // No scheme looked for is longer than ten letters, so a long run without a colon can be
        // given up early.
        if (scheme.size() > 16)
            return false;
        scheme += char(std::tolower(u));
    }
    return scheme == "javascript" || scheme == "vbscript" || scheme == "data";
}

Boolean SetObjectURL(ObjectRecHandle h, ConstStr255Param url)
{
    if (!h || !*h)
        return false;
    if (url[0] && lv::is_script_link(lv::pstring_view(url)))
        return false;
    if (!gObjectURLList)
        gObjectURLList = NewStringList();
    if (!gObjectURLList)
        return false;
    SInt16 n = CountStringListItems(gObjectURLList);
    // An attached object keeps its key when the link is unchanged. An empty new link detaches it,
    // and so does an empty stored one, in which case the new link is not attached either. A
    // different link goes on to the search below.
    if ((*h)->urlIsAttached()) {
        Str255 stored;
        GetStringListItem(gObjectURLList, SInt16((*h)->URLKey & 0xFFFF), stored);
        if (url[0] && stored[0] && equal_url(stored, url))
            return true;
        if (stored[0] == 0 || url[0] == 0) {
            (*h)->set_urlIsAttached(0);
            return false;
        }
    }
    if (url[0] == 0)
        return false;
    for (SInt16 i = 1; i <= n; ++i) {
        Str255 item;
        GetStringListItem(gObjectURLList, i, item);
        if (equal_url(item, url)) {
            (*h)->set_urlIsAttached(1);
            (*h)->URLKey = UInt32(i);
            return true;
        }
    }
    AppendStringListItem(gObjectURLList, url);
    // The count is compared to learn whether the append worked. On failure the object's key and
    // flag are not touched.
    if (CountStringListItems(gObjectURLList) != n + 1)
        return false;
    (*h)->set_urlIsAttached(1);
    (*h)->URLKey = UInt32(n + 1);
    CopySeriesFieldsToStates();
    return true;
}

void RemapObjectURLs(StringList oldList)
{
    if (!oldList || lv::list_is_empty())
        return;
    // Every imported link is read before any is re-keyed: a key given out in the document's
    // list may equal another imported key still to be read.
    const SInt16 count = CountStringListItems(oldList);
    std::vector<std::pair<ObjectRecHandle, SInt16>> linked;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h)) {
        ObjectRec* o = *h;
        if (!o->tempFlag() || !o->urlIsAttached())
            continue;
        const UInt32 key = o->URLKey & 0xFFFF;
        // Detached first, because SetObjectURL would otherwise look the imported key up in the
        // document's list. Keys of 0 or beyond the imported count stay detached.
        o->set_urlIsAttached(0);
        if (key >= 1 && key <= UInt32(count))
            linked.emplace_back(h, SInt16(key));
    }
    for (const auto& [h, key] : linked) {
        Str255 url;
        GetStringListItem(oldList, key, url);
        // A link the imported list does not hold (or holds empty) is dropped rather than
        // left naming another link of the document.
        if (url[0])
            SetObjectURL(h, url);
    }
    CopySeriesFieldsToStates();
}

// Builds a new list by re-attaching links from the last object to the first. If the objects hold
// X, Y, X from first to last, the last X gets key 1, Y gets 2 and the first X shares 1.
void CompactURLList()
{
    std::vector<ObjectRecHandle> linked;
    if (!lv::list_is_empty()) {
        ObjectRecHandle tail = gTopObjectHandle;
        while (lv::next_of(tail))
            tail = lv::next_of(tail);
        for (ObjectRecHandle h = tail; h && *h; h = lv::prev_of(h)) {
            if ((*h)->urlIsAttached())
                linked.push_back(h);
        }
    }
    // The old list must outlive the loop below, since the keys still refer to it; it is also put
    // back when a new one cannot be made.
    StringList old = gObjectURLList;
    if (linked.empty()) {
        if (old && CountStringListItems(old) > 0) {
            DisposeStringList(old);
            gObjectURLList = NewStringList();
        }
        return;
    }
    gObjectURLList = NewStringList();
    if (!gObjectURLList) {
        gObjectURLList = old;
        return;
    }
    for (ObjectRecHandle h : linked) {
        Str255 url;
        // Emptied beforehand so that without an old list the link reads as empty and the object
        // ends up detached.
        url[0] = 0;
        if (old)
            GetStringListItem(old, SInt16((*h)->URLKey & 0xFFFF), url);
        (*h)->set_urlIsAttached(0);
        SetObjectURL(h, url);
    }
    if (old)
        DisposeStringList(old);
    CopySeriesFieldsToStates();
}
