/*
 * Keeps equal-sized items packed in a movable memory block and finds, inserts, removes and sorts
 * them by 1-based index. Inserting and deleting go through ChangeItemCount, which sizes the block,
 * and MoveItemBytes, which opens or closes the gap; cursors are told afterwards, when the count is
 * already updated. isSorted chooses between binary and linear search, while keepSorted makes
 * insertion pick the position itself. A nonzero lock count makes appending, inserting and deleting
 * do nothing, because resizing could move the block under pointers in use.
 */
#include "foundation/ZQArray.h"

#include <algorithm>
#include <cstring>

// ---- Comparators --------------------------------------------------------------------

SInt32 ZQComparator::CompareItems(const void* a, const void* b, UInt32 sizeA, UInt32 sizeB) const
{
    const auto* pa = static_cast<const UInt8*>(a);
    const auto* pb = static_cast<const UInt8*>(b);
    UInt32 n = std::min(sizeA, sizeB);
    for (UInt32 i = 0; i < n; ++i) {
        if (pa[i] != pb[i])
            return SInt32(pa[i]) - SInt32(pb[i]);
    }
    // When the common bytes match, the shorter item sorts first: sizes 3 and 5 wrap in unsigned
    // arithmetic and come back as -2.
    return SInt32(sizeA - sizeB);
}

bool ZQComparator::ItemsEqual(const void* a, const void* b, UInt32 sizeA, UInt32 sizeB) const
{
    return CompareItems(a, b, sizeA, sizeB) == 0;
}

// The base knows no key format, so it reports every item as sorting after the key. FindKey then
// finds nothing, and InsertionIndexForKey on a sorted array narrows down to 1. A subclass must
// override this for key searches to work.
SInt32 ZQComparator::CompareWithKey(const void*, UInt32, const void*) const { return 1; }

bool ZQComparator::EqualsKey(const void* item, UInt32 size, const void* key) const
{
    return CompareWithKey(item, size, key) == 0;
}

// An array that owns its comparator copies it through this, so a subclass needs its own override
// or the copy falls back to plain byte order.
ZQComparator* ZQComparator::Duplicate() const { return new ZQComparator; }

namespace {
SInt32 read_long(const void* p)
{
    // Copied bytewise because an item address need not be aligned for a 32-bit load.
    SInt32 v;
    std::memcpy(&v, p, 4);
    return v;
}
}

SInt32 ZQLongComparator::CompareItems(const void* a, const void* b, UInt32, UInt32) const
{
    SInt32 x = read_long(a), y = read_long(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

bool ZQLongComparator::ItemsEqual(const void* a, const void* b, UInt32, UInt32) const
{
    return read_long(a) == read_long(b);
}

ZQComparator* ZQLongComparator::Duplicate() const { return new ZQLongComparator; }

// Created on first use and kept for the life of the program. Arrays that fall back on it leave
// ownsComparator false, so none of them deletes it.
ZQComparator* SharedComparator()
{
    static ZQComparator* shared = new ZQComparator;
    return shared;
}

ZQComparator* SharedLongComparator()
{
    static ZQComparator* shared = new ZQLongComparator;
    return shared;
}

// ---- Construction -------------------------------------------------------------------

void ZQArray::Initialize(SInt32 size, ZQComparator* comp, bool sorted, bool keep)
{
    itemSize = size;
    itemCount = 0;
    usedBytes = allocatedBytes = 0;
    storage = nullptr;
    lockCount = 0;
    cursors = nullptr;
    isSorted = sorted;
    keepSorted = keep;
    // Passing a comparator hands it over to the array, which deletes it on release. With none
    // given, 4-byte items are ordered as signed longs and other sizes as raw bytes.
    ownsComparator = comp != nullptr;
    comparator = comp ? comp : (size == 4 ? SharedLongComparator() : SharedComparator());
}

ZQArray::ZQArray() { Initialize(4, nullptr, true, false); }

ZQArray::ZQArray(SInt32 size, ZQComparator* comp, bool keep) { Initialize(size, comp, true, keep); }

ZQArray::ZQArray(long initialCount, SInt32 size, ZQComparator* comp, bool keep)
{
    Initialize(size, comp, true, keep);
    // Only reserves room; itemCount stays 0 until items are added.
    ResizeStorage(UInt32(initialCount) * UInt32(size));
}

ZQArray::ZQArray(SInt32 size, Handle block, ZQComparator* comp, bool sorted, bool keep)
{
    Initialize(size, comp, sorted, keep);
    if (!block)
        return;
    // The array's own lock count starts at 0, so the adopted block must start unlocked to agree
    // with it.
    HUnlock(block);
    storage = block;
    usedBytes = allocatedBytes = UInt32(GetHandleSize(block));
    // A tail shorter than one item is not counted: 10 bytes of 4-byte items give 2 items.
    itemCount = size > 0 ? SInt32(usedBytes / UInt32(size)) : 0;
}

// Obtains the new block and comparator before assigning any field, so a failure here leaves the
// fields as they were. The copy starts unlocked, has no cursors and gets no spare room, since
// allocatedBytes equals usedBytes. A comparator that is not owned is shared with the other array.
void ZQArray::CopyFrom(const ZQArray& other)
{
    ZQComparator* comp = other.comparator;
    Handle block = nullptr;
    if (other.usedBytes) {
        block = NewHandle(Size(other.usedBytes));
        if (!block)
            throw ZQArrayAllocationError();
        std::memcpy(*block, *other.storage, other.usedBytes);
    }
    if (other.ownsComparator) {
        try {
            comp = other.comparator->Duplicate();
        } catch (...) {
            DisposeHandle(block);
            throw;
        }
    }
    itemSize = other.itemSize;
    itemCount = other.itemCount;
    usedBytes = allocatedBytes = other.usedBytes;
    storage = block;
    lockCount = 0;
    cursors = nullptr;
    comparator = comp;
    ownsComparator = other.ownsComparator;
    isSorted = other.isSorted;
    keepSorted = other.keepSorted;
}

ZQArray::ZQArray(const ZQArray& other) { CopyFrom(other); }

void ZQArray::ReleaseContents()
{
    if (ownsComparator)
        delete comparator;
    comparator = nullptr;
    if (storage)
        DisposeHandle(storage);
    storage = nullptr;
    for (ArrayCursor* c = cursors; c;) {
        // Detach clears nextCursor, so the link has to be read first. A detached cursor may
        // outlive the array: its destructor and reads see the marker and leave the array alone.
        ArrayCursor* next = c->nextCursor;
        c->Detach();
        c = next;
    }
    cursors = nullptr;
}

ZQArray& ZQArray::operator=(const ZQArray& other)
{
    // Self-assignment must stop here, since releasing would destroy the source. A locked array
    // ignores the assignment; otherwise cursors on the target are detached, not carried over.
    if (this == &other || lockCount != 0)
        return *this;
    ReleaseContents();
    CopyFrom(other);
    return *this;
}

ZQArray::~ZQArray() { ReleaseContents(); }

// ---- Reading ------------------------------------------------------------------------

bool ZQArray::CheckIndex(long* index) const
{
    // kArrayLastIndex is replaced in the caller's variable by the real last index. In an empty
    // array that is 0, which fails the range test like any other bad index.
    if (*index == kArrayLastIndex)
        *index = itemCount;
    return *index > 0 && *index <= itemCount;
}

SInt32 ZQArray::GetItemSize(long) const { return itemSize; }
SInt32 ZQArray::GrabItemSize(long) const { return itemSize; }
SInt32 ZQArray::GrabItemRangeSize(long first, long last) const { return SInt32(last - first + 1) * itemSize; }

// The address holds only while the block stays put; lock the items before keeping it across
// anything that may move memory.
void* ZQArray::ItemAddress(long index) const { return *storage + (index - 1) * itemSize; }

bool ZQArray::ReadItem(long index, void* out)
{
    if (!CheckIndex(&index))
        return false;
    CopyItemOut(index, out);
    return true;
}

bool ZQArray::ReadItemSized(long index, void* out, SInt32* ioSize)
{
    if (!CheckIndex(&index))
        return false;
    SInt32 size = GrabItemSize(index);
    if (size == *ioSize) {
        CopyItemOut(index, out);
        return true;
    }
    // On a size mismatch only the smaller number of bytes is copied, and ioSize reports how many.
    // An 8-byte item read into a 4-byte buffer yields its first 4 bytes and is still a success.
    UInt32 n = std::min(UInt32(size), UInt32(*ioSize));
    std::memcpy(out, ItemAddress(index), n);
    *ioSize = SInt32(n);
    return true;
}

void ZQArray::CopyItemOut(long index, void* out) { std::memcpy(out, ItemAddress(index), std::size_t(GrabItemSize(index))); }

void ZQArray::CopyItemIn(long index, const void* data, SInt32 size)
{
    // The source may lie in this same block, even in the same slot when an item is exchanged with
    // itself, so overlap must be allowed.
    if (size > 0)
        std::memmove(ItemAddress(index), data, std::size_t(size));
}

// ---- Searching ----------------------------------------------------------------------

long ZQArray::BinarySearch(SearchKind kind, const void* probe, SInt32 size, SInt32* lastComparison)
{
    // The comparator works on raw addresses inside the block, so the block is pinned for the whole
    // search.
    LockItems();
    long lo = 1, hi = itemCount, mid = 0;
    SInt32 c = 0;
    while (hi >= lo) {
        mid = (lo + hi) / 2;
        const void* at = ItemAddress(mid);
        SInt32 atSize = GrabItemSize(mid);
        // The stored item comes first, so a negative result means the probe belongs further right.
        // On a miss, mid and c describe the last item met: in {10, 20, 30} a probe of 25 ends at
        // mid 3 with c > 0, and 35 ends at mid 3 with c < 0.
        c = kind == SearchKind::Item ? comparator->CompareItems(at, probe, UInt32(atSize), UInt32(size))
                                     : comparator->CompareWithKey(at, UInt32(atSize), probe);
        if (c == 0)
            break;
        if (c > 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    UnlockItems();
    *lastComparison = c;
    return mid;
}

long ZQArray::LinearSearch(SearchKind kind, const void* probe, SInt32 size)
{
    LockItems();
    long found = 0;
    for (long i = 1; i <= itemCount && !found; ++i) {
        const void* at = ItemAddress(i);
        UInt32 atSize = UInt32(GrabItemSize(i));
        bool equal = kind == SearchKind::Item ? comparator->ItemsEqual(probe, at, UInt32(size), atSize)
                                              : comparator->EqualsKey(at, atSize, probe);
        if (equal)
            found = i;
    }
    UnlockItems();
    return found;
}

long ZQArray::FindItem(const void* item, SInt32 size)
{
    if (itemCount == 0)
        return 0;
    if (size == 0)
        size = itemSize;
    // The linear search returns the first match, whereas the binary one returns whichever equal
    // item it lands on.
    if (!isSorted)
        return LinearSearch(SearchKind::Item, item, size);
    SInt32 c;
    long mid = BinarySearch(SearchKind::Item, item, size, &c);
    return c == 0 ? mid : 0;
}

long ZQArray::FindKey(const void* key)
{
    if (itemCount == 0)
        return 0;
    if (!isSorted)
        return LinearSearch(SearchKind::Key, key, 0);
    SInt32 c;
    long mid = BinarySearch(SearchKind::Key, key, 0, &c);
    return c == 0 ? mid : 0;
}

long ZQArray::InsertionIndex(const void* item, SInt32 size)
{
    if (!isSorted || !item)
        return kArrayLastIndex;
    if (itemCount == 0)
        return 1;
    if (size == 0)
        size = itemSize;
    SInt32 c;
    long mid = BinarySearch(SearchKind::Item, item, size, &c);
    // An item sorting before the probe puts the new one after it; otherwise the new one takes its
    // place. In {10, 20, 30}, 25 gets index 3 and 35 gets 4. An equal item is pushed back by the
    // new one.
    return c < 0 ? mid + 1 : mid;
}

long ZQArray::InsertionIndexForKey(const void* key)
{
    if (!isSorted)
        return kArrayLastIndex;
    if (itemCount == 0)
        return 1;
    SInt32 c;
    long mid = BinarySearch(SearchKind::Key, key, 0, &c);
    return c < 0 ? mid + 1 : mid;
}

// ---- Changing -----------------------------------------------------------------------

void ZQArray::ResizeStorage(UInt32 bytes)
{
    if (bytes == allocatedBytes)
        return;
    if (!storage) {
        Handle block = NewHandle(Size(bytes));
        if (!block)
            throw ZQArrayAllocationError();
        storage = block;
    } else {
        // The handle stays the same but the block may move, so earlier item addresses are void.
        // allocatedBytes changes only after success, which keeps the recorded size true when this
        // throws.
        SetHandleSize(storage, Size(bytes));
        if (MemError() != noErr)
            throw ZQArrayAllocationError();
    }
    allocatedBytes = bytes;
}

// Adjusts block size and count only; the caller moves the items. Growing must therefore come
// before items are shifted up, and shrinking after they are shifted down.
void ZQArray::ChangeItemCount(SInt32 deltaCount, SInt32)
{
    SInt32 newCount = itemCount + deltaCount;
    UInt32 needed = UInt32(newCount) * UInt32(itemSize);
    if (needed > allocatedBytes) {
        UInt32 growth = UInt32(deltaCount) * UInt32(itemSize);
        // Doubling keeps repeated appends cheap: a full 40-byte block needing 4 more grows to 80.
        // If that much cannot be had, the exact need is tried, and only that failure reaches the
        // caller.
        if (allocatedBytes > growth)
            growth = allocatedBytes;
        try {
            ResizeStorage(allocatedBytes + growth); // at least doubles
        } catch (const ZQArrayAllocationError&) {
            ResizeStorage(needed);
        }
    } else if (deltaCount < 0) {
        // Shrinking keeps the spare room as it was. With 40 bytes used of 64, removing two 4-byte
        // items gives 32 + 24 = 56. This reads usedBytes before it is updated below.
        ResizeStorage(needed + (allocatedBytes - usedBytes));
    }
    usedBytes = needed;
    itemCount = newCount;
}

void ZQArray::MoveItemBytes(long firstIndex, long lastIndex, SInt32 deltaIndex, SInt32)
{
    // Source and destination usually overlap, so this has to be memmove.
    std::memmove(ItemAddress(firstIndex + deltaIndex), ItemAddress(firstIndex),
        std::size_t(GrabItemRangeSize(firstIndex, lastIndex)));
}

void ZQArray::FillItems(long count, long index, const void* item, SInt32 size)
{
    if (!item)
        return;
    for (long i = 0; i < count; ++i)
        CopyItemIn(index + i, item, size);
}

void ZQArray::DuplicateItem(long sourceIndex, long destIndex) { CopyItemIn(destIndex, ItemAddress(sourceIndex), itemSize); }

void ZQArray::ExchangeItemsUsing(long indexA, long indexB, void* scratch)
{
    SInt32 sizeA = GrabItemSize(indexA);
    std::memcpy(scratch, ItemAddress(indexA), std::size_t(sizeA));
    DuplicateItem(indexB, indexA);
    CopyItemIn(indexB, scratch, sizeA);
}

void ZQArray::RelocateItemUsing(long fromIndex, long toIndex, void* scratch)
{
    SInt32 size = GrabItemSize(fromIndex);
    std::memcpy(scratch, ItemAddress(fromIndex), std::size_t(size));
    // toIndex is the item's final position. Moving 2 to 4 shifts items 3 and 4 down by one; moving
    // 4 to 2 shifts items 2 and 3 up by one. The scratch copy is needed because the shift
    // overwrites the item's old slot.
    if (fromIndex < toIndex)
        MoveItemBytes(fromIndex + 1, toIndex, -1, -size);
    else
        MoveItemBytes(toIndex, fromIndex - 1, 1, size);
    CopyItemIn(toIndex, scratch, size);
}

long ZQArray::AppendItem(const void* item, SInt32 size)
{
    // The index 0 is a placeholder, as InsertItems works out the position itself.
    if (keepSorted)
        return InsertItems(1, 0, item, size);
    if (lockCount != 0)
        return 0;
    if (size == 0)
        size = itemSize;
    // The new item is not compared with its neighbours, so the order can no longer be relied on. A
    // null item still adds a slot but leaves its bytes unset.
    isSorted = false;
    ChangeItemCount(1, size);
    long index = itemCount;
    if (item)
        CopyItemIn(index, item, size);
    NotifyInserted(1, index);
    return index;
}

long ZQArray::InsertItems(long count, long index, const void* item, SInt32 size)
{
    if (count == 0 || lockCount != 0 || (keepSorted && !item))
        return 0;
    if (size == 0)
        size = itemSize;
    if (keepSorted) {
        // The binary search for the position needs sorted items, so any pending sort happens
        // first.
        if (!isSorted)
            SortItems();
        index = InsertionIndex(item, size);
    }
    // The unsigned comparison sends negative indices, kArrayLastIndex and everything else beyond
    // the end to an append, while 0 means the front.
    if (UInt32(index) > UInt32(itemCount))
        index = itemCount + 1;
    else if (index == 0)
        index = 1;
    long oldCount = itemCount;
    SInt32 bytes = size * SInt32(count);
    ChangeItemCount(SInt32(count), bytes);
    if (oldCount >= index && oldCount != 0)
        MoveItemBytes(index, oldCount, SInt32(count), bytes);
    // Items placed at a chosen index may break the order; those placed by the comparator keep it.
    isSorted = keepSorted;
    FillItems(count, index, item, size);
    NotifyInserted(count, index);
    return index;
}

void ZQArray::DeleteItems(long count, long index)
{
    if (count == 0 || lockCount != 0 || !CheckIndex(&index))
        return;
    // A count running past the end is cut to what is there: with 5 items, deleting 10 from index 4
    // removes 2.
    if (UInt32(index + count) > UInt32(itemCount))
        count = itemCount - index + 1;
    SInt32 bytes = GrabItemRangeSize(index, index + count - 1);
    // The tail must slide down before ChangeItemCount, which may cut off the end of the block.
    if (index + count <= itemCount)
        MoveItemBytes(index + count, itemCount, SInt32(-count), -bytes);
    ChangeItemCount(SInt32(-count), -bytes);
    NotifyDeleted(count, index);
}

long ZQArray::ReplaceItems(long count, long index, const void* item, SInt32 size)
{
    if (!CheckIndex(&index) || count == 0)
        return 0;
    // The new value may sort elsewhere, so the old items are removed and the new ones inserted at
    // their own place; the returned index can differ from the one passed in.
    if (keepSorted) {
        DeleteItems(count, index);
        return InsertItems(count, index, item, size);
    }
    long last = std::min<long>(index + count - 1, itemCount);
    if (size == 0)
        size = itemSize;
    for (long i = index; i <= last; ++i)
        CopyItemIn(i, item, size);
    isSorted = false;
    return index;
}

void ZQArray::ExchangeItems(long indexA, long indexB)
{
    if (keepSorted || !CheckIndex(&indexA) || !CheckIndex(&indexB))
        return;
    Ptr scratch = NewPtr(GrabItemSize(indexA));
    if (!scratch)
        return; // nothing changes when the scratch item cannot be had
    ExchangeItemsUsing(indexA, indexB, scratch);
    DisposePtr(scratch);
    isSorted = false;
}

void ZQArray::RelocateItem(long fromIndex, long toIndex)
{
    if (keepSorted || !CheckIndex(&fromIndex) || !CheckIndex(&toIndex) || fromIndex == toIndex)
        return;
    Ptr scratch = NewPtr(GrabItemSize(fromIndex));
    if (!scratch)
        return;
    RelocateItemUsing(fromIndex, toIndex, scratch);
    DisposePtr(scratch);
    isSorted = false;
}

void ZQArray::DeleteItem(const void* item, SInt32 size)
{
    if (long index = FindItem(item, size))
        DeleteItems(1, index);
}

// Sets the room to exactly the current items plus extraCount, so it can also shrink the block; 0
// trims all spare room.
void ZQArray::ReserveItems(long extraCount) { ResizeStorage(UInt32(itemCount + extraCount) * UInt32(itemSize)); }

void ZQArray::SortItems()
{
    if (isSorted || itemCount <= 1) {
        isSorted = true;
        return;
    }
    // Shell sort with gaps of the form 3h + 1. For 100 items the gap climbs 1, 4, 13 and stops
    // because 13 >= 11; the passes then use 13, 4 and 1. Below 18 items it is a plain insertion
    // sort. Equal items may change their relative order when gaps above 1 are used.
    long h = 1;
    if (itemCount / 9 > 1) {
        while (h < itemCount / 9)
            h = 3 * h + 1;
    }
    Ptr scratch = NewPtr(itemSize);
    if (!scratch)
        return; // stays unsorted when the scratch item cannot be had
    // The earlier handle state is put back afterwards instead of simply unlocking, so a lock held
    // through LockItems survives the sort.
    SInt8 state = HGetState(storage);
    HLock(storage);
    for (;; h /= 3) {
        for (long i = h + 1; i <= itemCount; ++i) {
            std::memcpy(scratch, ItemAddress(i), std::size_t(itemSize));
            long j = i - h;
            while (j > 0 && comparator->CompareItems(scratch, ItemAddress(j), UInt32(itemSize), UInt32(itemSize)) < 0) {
                CopyItemIn(j + h, ItemAddress(j), itemSize);
                j -= h;
            }
            CopyItemIn(j + h, scratch, itemSize);
        }
        if (h == 1)
            break;
    }
    HSetState(storage, state);
    DisposePtr(scratch);
    isSorted = true;
}

// ---- State --------------------------------------------------------------------------

void ZQArray::LockItems()
{
    // Locks nest: only the first pins the block and only the matching last unlock frees it, so
    // each call needs its partner.
    if (++lockCount == 1 && storage)
        HLock(storage);
}

void ZQArray::UnlockItems()
{
    if (--lockCount == 0 && storage)
        HUnlock(storage);
}

void ZQArray::ReplaceComparator(ZQComparator* comp, bool owns)
{
    if (!comp)
        return;
    if (ownsComparator)
        delete comparator;
    comparator = comp;
    ownsComparator = owns;
    // The old order means nothing to the new comparator, but zero or one item is sorted under any.
    if (itemCount > 1)
        isSorted = false;
    if (keepSorted)
        SortItems();
}

void ZQArray::KeepSorted(bool keep)
{
    keepSorted = keep;
    if (keep)
        SortItems();
}

Handle ZQArray::CompactedHandle()
{
    // An array with neither items nor a block gets no block from this, so the result can be null.
    ReserveItems(0);
    return storage;
}

void ZQArray::NotifyInserted(long count, long index)
{
    for (ArrayCursor* c = cursors; c; c = c->nextCursor)
        c->ItemsInserted(count, index);
}

void ZQArray::NotifyDeleted(long count, long index)
{
    for (ArrayCursor* c = cursors; c; c = c->nextCursor)
        c->ItemsDeleted(count, index);
}

// ---- Cursors ------------------------------------------------------------------------

ArrayCursor::ArrayCursor(ZQArray& a, long startIndex)
    : nextCursor(a.cursors)
    , array(&a)
{
    // The cursor joins the front of the array's list, which is how it hears of changes. Start
    // index 0 is valid and means before the first item, so the first ReadNext yields item 1.
    a.cursors = this;
    currentIndex = (startIndex >= 0 && startIndex <= a.itemCount) ? SInt32(startIndex) : kPastEnd;
    DeriveNext();
}

ArrayCursor::~ArrayCursor()
{
    if (currentIndex == kDetached || !array)
        return;
    for (ArrayCursor** link = &array->cursors; *link; link = &(*link)->nextCursor) {
        if (*link == this) {
            *link = nextCursor;
            break;
        }
    }
}

void ArrayCursor::Detach()
{
    currentIndex = nextIndex = kDetached;
    nextCursor = nullptr;
}

// Must not run while currentIndex is kDeleted: the marker would be treated as an index, and
// nextIndex already holds the place to resume from.
void ArrayCursor::DeriveNext()
{
    if (currentIndex == kPastEnd)
        nextIndex = kPastEnd;
    else if (currentIndex == kDetached)
        return;
    else
        nextIndex = currentIndex + 1 > array->itemCount ? kPastEnd : currentIndex + 1;
}

void ArrayCursor::ItemsInserted(long count, long index)
{
    if (currentIndex == kDeleted) {
        // A deleted cursor has no current item, so only its resume point shifts, staying with the
        // same item.
        if (nextIndex >= 0 && index <= nextIndex)
            nextIndex += SInt32(count);
        return;
    }
    // The cursor follows its item: on 3, inserting 2 items at 3 moves it to 5. The past-end marker
    // is negative and is never shifted.
    if (currentIndex >= index)
        currentIndex += SInt32(count);
    DeriveNext();
}

void ArrayCursor::ItemsDeleted(long count, long index)
{
    if (currentIndex < index)
        return;
    if (index + count > currentIndex) {
        currentIndex = kDeleted;
        // The item that closed the gap comes next. On item 3, deleting 2 items from 2 makes index
        // 2 the next one, or past the end if nothing is left there. A cursor on 5 would simply
        // become 3.
        nextIndex = index > array->itemCount ? kPastEnd : SInt32(index);
    } else {
        currentIndex -= SInt32(count);
        DeriveNext();
    }
}

void ArrayCursor::MoveNext()
{
    if (currentIndex == kDetached)
        return;
    currentIndex = nextIndex;
    DeriveNext();
}

void ArrayCursor::MovePrevious()
{
    if (currentIndex == kDetached)
        return;
    if (currentIndex == kDeleted)
        currentIndex = nextIndex == kPastEnd ? array->itemCount : nextIndex - 1;
    else if (currentIndex == kPastEnd)
        currentIndex = array->itemCount;
    else if (currentIndex > 0)
        --currentIndex;
    // Stepping back from item 1 stops at 0, where reading fails but the next forward step returns
    // to item 1.
    DeriveNext();
}

bool ArrayCursor::Read(void* out, SInt32* ioSize)
{
    if (currentIndex == kDetached)
        return false;
    // Index 0 and the negative markers fail CheckIndex in the array, so they read as false.
    return ioSize ? array->ReadItemSized(currentIndex, out, ioSize) : array->ReadItem(currentIndex, out);
}

void* ArrayCursor::Address(SInt32* size)
{
    long index = currentIndex;
    if (currentIndex == kDetached || !array->CheckIndex(&index)) {
        if (size)
            *size = 0;
        return nullptr;
    }
    if (size)
        *size = array->GrabItemSize(index);
    return array->ItemAddress(index);
}

bool ArrayCursor::ReadCurrent(void* out) { return Read(out, nullptr); }
// The cursor moves even if the read then fails, so a loop can run until this returns false.
bool ArrayCursor::ReadNext(void* out) { return MoveNext(), Read(out, nullptr); }
bool ArrayCursor::ReadPrevious(void* out) { return MovePrevious(), Read(out, nullptr); }
bool ArrayCursor::ReadCurrent(void* out, SInt32* ioSize) { return Read(out, ioSize); }
bool ArrayCursor::ReadNext(void* out, SInt32* ioSize) { return MoveNext(), Read(out, ioSize); }
bool ArrayCursor::ReadPrevious(void* out, SInt32* ioSize) { return MovePrevious(), Read(out, ioSize); }
void* ArrayCursor::CurrentAddress(SInt32* size) { return Address(size); }
void* ArrayCursor::NextAddress(SInt32* size) { return MoveNext(), Address(size); }
void* ArrayCursor::PreviousAddress(SInt32* size) { return MovePrevious(), Address(size); }
