// The document's two link lists, kept in the resource fork of its contents file: the
// objects' web links ('strL' 2121, gObjectURLList, indexed by each object's URLKey) and
// the image-series group list with the web buttons' links ('tarA' 2222,
// gImageSeriesGroupList, stored as it is held).
#pragma once

#include "foundation/strings/StringLists.h"
#include "documents/records/RecordServices.h"


// The URL list of the current resource file; a new empty list when it has none or its
// copy is damaged. Null only when memory runs out.
StringList LoadStringListResource();
// The group list of the current resource file (a new cleared one when it has none or its
// copy is too short) becomes the document's, unless keepCurrent; entries that no button
// names are then cleared, and buttons naming an entry not in use lose it.
void LoadTarListResource(Boolean keepCurrent);
// Both lists of the current resource file become the document's (reading a document, not
// merging one into it).
void LoadDocumentLinkResources();
// The lists of the current resource file, of a document merged into the current one: the
// merged objects (tempFlag) keep their web links and their buttons' links, renumbered into
// the document's lists, which keep every entry of their own. Without a resource file
// (fromFile false) the merged objects' links are dropped, never left naming the
// document's.
void MergeDocumentLinkResources(Boolean fromFile);
