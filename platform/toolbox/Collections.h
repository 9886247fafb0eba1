// Collection Manager stand-in: tagged, numbered items of bytes, in the order added.
#pragma once

#include "platform/core/MacErrors.h"
#include "platform/core/MacTypes.h"

struct OpaqueCollection;
using Collection = OpaqueCollection*;

enum : OSErr {
    collectionItemLockedErr = -5750,
    collectionItemNotFoundErr = -5751,
    collectionIndexRangeErr = -5752,
};

Collection NewCollection();
void DisposeCollection(Collection c);
// Adds the item, or replaces the data of the item with the same tag and id.
OSErr AddCollectionItem(Collection c, FourCharCode tag, SInt32 id, SInt32 itemSize, const void* itemData);
// itemSize: in, the room at itemData (ignored when itemData is null); out, the item's size.
OSErr GetCollectionItem(Collection c, FourCharCode tag, SInt32 id, SInt32* itemSize, void* itemData);
OSErr RemoveCollectionItem(Collection c, FourCharCode tag, SInt32 id);
SInt32 CountCollectionItems(Collection c);
SInt32 CountTaggedCollectionItems(Collection c, FourCharCode tag);
// The tag and id of the item at a 1-based index.
OSErr GetIndexedCollectionItemInfo(Collection c, SInt32 index, FourCharCode* tag, SInt32* id, SInt32* itemSize);
