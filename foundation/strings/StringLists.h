// String lists: a handle laid out like a 'STR#' resource (a big-endian 16-bit count,
// then packed length-prefixed strings), with element and set operations.
#pragma once

#include "platform/core/Memory.h"

using StringList = Handle;
// A handle of pointers to the items of a locked list, one per item in list order.
using StringListIndex = Handle;

StringList NewStringList();
SInt16 CountStringListItems(StringList list);
StringPtr GetStringListItem(StringList list, SInt16 item, StringPtr buffer);
StringPtr GetStringListItemPtr(StringList list, SInt16 item);
SInt16 FindStringListItem(StringList list, ConstStr255Param string);
void AppendStringListItem(StringList list, ConstStr255Param string);
void PrependStringListItem(StringList list, ConstStr255Param string);
void InsertStringListItemAt(StringList list, SInt16 item, ConstStr255Param string);
SInt16 InsertStringListItemSorted(StringList list, ConstStr255Param string);
SInt16 InsertStringListItemSortedDescending(StringList list, ConstStr255Param string);
void DeleteStringListItem(StringList list, SInt16 item);
void ClearStringList(StringList list);
void DisposeStringList(StringList list);
StringList NewStringListFromCStrings(SInt16 count, ...);
StringList GetStringListResource(SInt16 id);
StringList Get1StringListResource(SInt16 id);

StringListIndex MakeStringListIndex(StringList list);
StringListIndex MakeSortedStringListIndex(StringList list);
int CompareStringListItems(const void* a, const void* b);
StringPtr GetIndexedItemPtr(StringListIndex index, SInt32 item);
// Disposes an index and unlocks its list.
void DisposeStringListIndex(StringListIndex index, StringList list);
Boolean StringListContainsAll(StringList a, StringList b);
Boolean StringListsEqual(StringList a, StringList b);
StringList IntersectStringLists(StringList a, StringList b);
StringList UnionStringLists(StringList a, StringList b);
StringList SymmetricDifferenceStringLists(StringList a, StringList b);

namespace lv {
// Whether `size` bytes hold a whole string list: the count, then every string it counts
// (a list read from a file is checked before it is used).
bool string_list_fits(const UInt8* p, Size size);
}
