// Per-object web links: a process-wide list of link texts in which equal links are kept
// once and shared through each object's URLKey (1-based, valid while urlIsAttached).
#pragma once

#include "foundation/strings/StringLists.h"
#include "model/ObjectKinds.h"

#include <string_view>

extern StringList gObjectURLList;

namespace lv {
// A link that runs code in the reader's browser ("javascript:", "vbscript:", "data:"),
// however it is written: browsers drop tabs, line breaks and leading blanks and ignore
// case before they read the scheme. Such links are never attached nor exported.
bool is_script_link(std::string_view link);
}

// Attaches the link to the object; false (and no link) for an empty link, a script link
// (lv::is_script_link) or when the object's attached link is empty.
Boolean SetObjectURL(ObjectRecHandle h, ConstStr255Param url);
// Re-attaches the links of imported objects (tempFlag) from the imported document's list,
// re-keyed into the document's; a link that list does not hold is dropped.
void RemapObjectURLs(StringList oldList);
// Drops the links no object uses and re-keys the objects.
void CompactURLList();
