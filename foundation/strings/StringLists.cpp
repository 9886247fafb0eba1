/*
 * Edits, searches and compares string lists that live in one relocatable block: a big-endian count
 * in the first two bytes, then packed Pascal strings. Items are numbered from 1 and have no offset
 * table, so finding one means stepping over the length bytes before it. Inserts pass through
 * insert_before, which changes the bytes first and the count afterwards. The set operations build
 * a sorted index for each list, which keeps that list locked, then walk both indexes in step and
 * release them with DisposeStringListIndex.
 */
#include "foundation/strings/StringLists.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/MacRoman.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {
constexpr SInt16 kMaxWalk = 32766;

// Rejects blocks too small to hold a count.
bool usable(StringList list) { return list && *list && GetHandleSize(list) >= 2; }

// An unusable block counts as empty, so loops over its items do not run.
SInt16 count_of(StringList list) { return usable(list) ? SInt16(lv::load_be16(*list)) : 0; }

void set_count(StringList list, SInt16 count) { lv::store_be16(*list, UInt16(count)); }

// Offset of item n (1..count+1) from the start of the block, or -1 when the block is
// shorter than its count claims.
long offset_of(StringList list, SInt16 item)
{
    // Steps from length byte to length byte. With "ab" and "c" the block is 7 bytes: item 1 is at
    // 2, item 2 at 2+3=5, and item 3, one past the last, at 7. That end offset is where an append
    // goes, so a result equal to the size is valid here but holds no string to read.
    const UInt8* p = reinterpret_cast<const UInt8*>(*list);
    long size = GetHandleSize(list);
    long at = 2;
    for (SInt16 i = 1; i < item && i <= kMaxWalk; ++i) {
        if (at >= size)
            return -1;
        at += long(p[at]) + 1;
    }
    return at <= size ? at : -1;
}

// Ignores letter case but respects accents, so "Pear" equals "PEAR". Searching, sorting and the
// set operations share this one ordering; the merge walks would go wrong if the sort used another.
int rel(ConstStr255Param a, ConstStr255Param b) { return RelString(a, b, false, true); }

void insert_at_offset(StringList list, long offset, ConstStr255Param string)
{
    // Replacing zero bytes at the offset makes Munger a pure insertion of the length byte and its
    // text.
    if (Munger(list, offset, nullptr, 0, string, long(string[0]) + 1) < 0 || MemError() != noErr)
        return; // the list is unchanged when it cannot grow
    set_count(list, SInt16(count_of(list) + 1));
}

void insert_before(StringList list, SInt16 item, ConstStr255Param string)
{
    if (!usable(list) || !string)
        return;
    SInt16 count = count_of(list);
    // An item number outside 1..count means append; AppendStringListItem relies on this by passing
    // 0.
    if (item < 1 || item > count)
        item = SInt16(count + 1);
    long offset = offset_of(list, item);
    if (offset >= 0)
        insert_at_offset(list, offset, string);
}

template<typename Stop>
SInt16 insert_sorted(StringList list, ConstStr255Param string, Stop stop)
{
    if (!usable(list) || !string)
        return 0;
    // The caller's lock state is saved because the steps below lock and unlock the block
    // themselves.
    SInt8 state = HGetState(list);
    HLock(list);
    SInt16 count = count_of(list);
    SInt16 position = SInt16(count + 1);
    for (SInt16 i = 1; i <= count; ++i) {
        long at = offset_of(list, i);
        if (at < 0)
            break;
        // The new string is the left operand. Adding "pear" to "apple", "Pear" in ascending order
        // gives a positive result, then 0, so it stops at position 2, ahead of its equal. If
        // nothing stops the walk, the position stays count+1, an append.
        if (stop(rel(string, reinterpret_cast<ConstStr255Param>(*list + at)))) {
            position = i;
            break;
        }
    }
    // The block has to be unlocked before the insertion, since a locked one may be unable to grow.
    // It can move here, so addresses taken earlier no longer hold.
    HUnlock(list);
    insert_before(list, position, string);
    HSetState(list, state);
    return position;
}

// The set operations' walk over two sorted indexes.
enum class SetOp { Intersect, Union, SymmetricDifference };

// Accepts lists in any order and builds a new, sorted one that the caller owns. Duplicates pair
// off one to one: {a,a,b} with {a,c} gives {a} for the intersection, {a,a,b,c} for the union and
// {a,b,c} for the symmetric difference. When two items match, the copy from the first list is
// kept, with its letter case.
StringList combine(StringList a, StringList b, SetOp op)
{
    StringListIndex ia = MakeSortedStringListIndex(a);
    // If either index cannot be made the result stays null, and the disposals at the end skip a
    // null index.
    StringListIndex ib = ia ? MakeSortedStringListIndex(b) : nullptr;
    StringList result = (ia && ib) ? NewStringList() : nullptr;
    if (result) {
        SInt32 na = CountStringListItems(a), nb = CountStringListItems(b);
        SInt32 i = 0, j = 0;
        while (i < na && j < nb) {
            StringPtr x = GetIndexedItemPtr(ia, i + 1), y = GetIndexedItemPtr(ib, j + 1);
            int c = rel(x, y);
            if (c == 0) {
                if (op != SetOp::SymmetricDifference)
                    AppendStringListItem(result, x);
                ++i;
                ++j;
            } else if (c < 0) {
                if (op != SetOp::Intersect)
                    AppendStringListItem(result, x);
                ++i;
            } else {
                if (op != SetOp::Intersect)
                    AppendStringListItem(result, y);
                ++j;
            }
        }
        if (op != SetOp::Intersect) {
            // Only one list can have items left, and they have no partner in the other, so an
            // intersection leaves them out.
            for (; i < na; ++i)
                AppendStringListItem(result, GetIndexedItemPtr(ia, i + 1));
            for (; j < nb; ++j)
                AppendStringListItem(result, GetIndexedItemPtr(ib, j + 1));
        }
    }
    DisposeStringListIndex(ia, a);
    DisposeStringListIndex(ib, b);
    return result;
}
}

// Two zero bytes are already a complete list with a count of 0.
StringList NewStringList() { return NewHandleClear(2); }

SInt16 CountStringListItems(StringList list) { return count_of(list); }

StringPtr GetStringListItemPtr(StringList list, SInt16 item)
{
    if (!usable(list) || item < 1 || item > count_of(list))
        return nullptr;
    long at = offset_of(list, item);
    // The offset may equal the block size, so it is checked before the length byte is read, and
    // the whole string is checked after that. The pointer leads into the block itself and goes
    // stale once the block moves or is edited.
    if (at < 0 || at >= GetHandleSize(list))
        return nullptr;
    StringPtr p = reinterpret_cast<StringPtr>(*list + at);
    return at + 1 + p[0] <= GetHandleSize(list) ? p : nullptr;
}

StringPtr GetStringListItem(StringList list, SInt16 item, StringPtr buffer)
{
    StringPtr p = GetStringListItemPtr(list, item);
    if (!p)
        return nullptr;
    // Copies the length byte too, so a buffer for an arbitrary item needs 256 bytes. A missing
    // item leaves the buffer untouched.
    std::memcpy(buffer, p, std::size_t(p[0]) + 1);
    return buffer;
}

SInt16 FindStringListItem(StringList list, ConstStr255Param string)
{
    if (!usable(list) || !string)
        return 0;
    SInt8 state = HGetState(list);
    HLock(list);
    SInt16 found = 0;
    SInt16 count = count_of(list);
    for (SInt16 i = 1; i <= count && !found; ++i) {
        StringPtr p = GetStringListItemPtr(list, i);
        if (!p)
            break;
        if (rel(p, string) == 0)
            found = i;
    }
    HSetState(list, state);
    return found;
}

void AppendStringListItem(StringList list, ConstStr255Param string) { insert_before(list, 0, string); }

void PrependStringListItem(StringList list, ConstStr255Param string)
{
    if (count_of(list) == 0)
        insert_before(list, 0, string);
    else
        insert_before(list, 1, string);
}

void InsertStringListItemAt(StringList list, SInt16 item, ConstStr255Param string) { insert_before(list, item, string); }

SInt16 InsertStringListItemSorted(StringList list, ConstStr255Param string)
{
    return insert_sorted(list, string, [](int c) { return c <= 0; });
}

SInt16 InsertStringListItemSortedDescending(StringList list, ConstStr255Param string)
{
    return insert_sorted(list, string, [](int c) { return c >= 0; });
}

void DeleteStringListItem(StringList list, SInt16 item)
{
    StringPtr p = GetStringListItemPtr(list, item);
    if (!p)
        return;
    // Kept as an offset, because Munger may move the block and leave p stale.
    long at = long(p - reinterpret_cast<StringPtr>(*list));
    // The empty string is a non-null pointer with length 0, which tells Munger to delete; a null
    // pointer would make it only search.
    Munger(list, at, nullptr, long(p[0]) + 1, "", 0);
    if (MemError() == noErr)
        set_count(list, SInt16(count_of(list) - 1));
}

void ClearStringList(StringList list)
{
    if (!list)
        return;
    SetHandleSize(list, 2);
    if (MemError() == noErr && *list)
        set_count(list, 0);
}

void DisposeStringList(StringList list)
{
    if (!list)
        return;
    // Bit 0x20 of the handle state marks a resource. Such a block belongs to the Resource Manager
    // and has to be released through it, not disposed of directly.
    if (HGetState(list) & 0x20)
        ReleaseResource(list);
    else
        DisposeHandle(list);
}

StringList NewStringListFromCStrings(SInt16 count, ...)
{
    StringList list = NewStringList();
    if (!list)
        return nullptr;
    va_list args;
    va_start(args, count);
    for (SInt16 i = 0; i < count; ++i) {
        Str255 s;
        CopyCStringToPascal(va_arg(args, const char*), s);
        SInt16 before = count_of(list);
        AppendStringListItem(list, s);
        // Appending reports no error, so a count that did not rise by one is the sign of failure.
        // The partial list is then dropped, and the caller gets either every string or null.
        if (count_of(list) != before + 1) {
            DisposeHandle(list);
            list = nullptr;
            break;
        }
    }
    va_end(args);
    return list;
}

// Searches the current resource file and those opened before it, while Get1StringListResource
// looks in the current file alone.
StringList GetStringListResource(SInt16 id) { return GetResource(FOUR_CHAR_CODE("STR#"), id); }

StringList Get1StringListResource(SInt16 id) { return Get1Resource(FOUR_CHAR_CODE("STR#"), id); }

// ---- Indexes ----------------------------------------------------------------------------------

StringListIndex MakeStringListIndex(StringList list)
{
    if (!usable(list))
        return nullptr;
    // Moving the block to the top of the heap before locking it keeps it from splitting the free
    // space. On success the list stays locked, because the slots point straight into it; it must
    // not be edited until the index is disposed of.
    MoveHHi(list);
    HLock(list);
    SInt16 count = count_of(list);
    StringListIndex index = NewHandle(Size(count) * Size(sizeof(StringPtr)));
    if (!index) {
        HUnlock(list);
        return nullptr;
    }
    auto* slots = reinterpret_cast<StringPtr*>(*index);
    for (SInt16 i = 1; i <= count; ++i) {
        slots[i - 1] = GetStringListItemPtr(list, i);
        if (!slots[i - 1]) {
            // A block shorter than its count: no index.
            DisposeHandle(index);
            HUnlock(list);
            return nullptr;
        }
    }
    return index;
}

StringListIndex MakeSortedStringListIndex(StringList list)
{
    StringListIndex index = MakeStringListIndex(list);
    if (!index)
        return nullptr;
    // qsort works on the raw address of the slots, so the index must not move meanwhile. Only the
    // pointers are reordered; the list keeps its own order.
    HLock(index);
    std::qsort(*index, std::size_t(GetHandleSize(index)) / sizeof(StringPtr), sizeof(StringPtr), CompareStringListItems);
    HUnlock(index);
    return index;
}

int CompareStringListItems(const void* a, const void* b)
{
    // qsort passes the addresses of two slots, hence the extra dereference to reach the strings.
    return rel(*static_cast<const StringPtr*>(a), *static_cast<const StringPtr*>(b));
}

StringPtr GetIndexedItemPtr(StringListIndex index, SInt32 item)
{
    if (!index || item < 1 || Size(item * sizeof(StringPtr)) > GetHandleSize(index))
        return nullptr;
    return reinterpret_cast<StringPtr*>(*index)[item - 1];
}

void DisposeStringListIndex(StringListIndex index, StringList list)
{
    if (!index)
        return;
    // A failed index has already unlocked its list, so a null index returns before this point. The
    // unlock is unconditional and does not bring back a lock the caller held earlier.
    DisposeHandle(index);
    if (list)
        HUnlock(list);
}

// ---- Set operations ---------------------------------------------------------------------------

Boolean StringListContainsAll(StringList a, StringList b)
{
    // Each item of b needs a partner of its own in a: {x,y} does not contain {x,x}, because y is
    // compared with the second x and sorts after it. An empty b is contained in any list that can
    // be indexed.
    StringListIndex ia = MakeSortedStringListIndex(a);
    StringListIndex ib = ia ? MakeSortedStringListIndex(b) : nullptr;
    bool result = false;
    if (ia && ib) {
        SInt32 na = CountStringListItems(a), nb = CountStringListItems(b);
        SInt32 i = 0, j = 0;
        result = true;
        while (i < na && j < nb) {
            int c = rel(GetIndexedItemPtr(ia, i + 1), GetIndexedItemPtr(ib, j + 1));
            if (c == 0) {
                ++i;
                ++j;
            } else if (c < 0) {
                ++i;
            } else {
                result = false;
                break;
            }
        }
        if (j < nb)
            result = false;
    }
    DisposeStringListIndex(ia, a);
    DisposeStringListIndex(ib, b);
    return result;
}

Boolean StringListsEqual(StringList a, StringList b)
{
    if (CountStringListItems(a) != CountStringListItems(b))
        return false;
    // With equal counts, containment one way leaves no item over, so the lists match whatever
    // their order.
    return StringListContainsAll(a, b);
}

StringList IntersectStringLists(StringList a, StringList b) { return combine(a, b, SetOp::Intersect); }
StringList UnionStringLists(StringList a, StringList b) { return combine(a, b, SetOp::Union); }
StringList SymmetricDifferenceStringLists(StringList a, StringList b)
{
    return combine(a, b, SetOp::SymmetricDifference);
}

bool lv::string_list_fits(const UInt8* p, Size size)
{
    if (!p || size < 2)
        return false;
    const UInt32 count = lv::load_be16(p);
    Size at = 2;
    for (UInt32 i = 0; i < count; ++i) {
        // The position is checked before the length byte is read. For a count of 1 and the bytes
        // 3, 'a', 'b', three bytes remain where four are needed, so the answer is false. Bytes
        // after the last string are accepted.
        if (at >= size || size - at < Size(1) + p[at])
            return false;
        at += 1 + p[at];
    }
    return true;
}
