// ZQArray: fixed-size items back to back in one relocatable block, 1-based indices,
// optional automatic sorting through a comparator, binary search while sorted, a lock
// count that pins the block, and cursors that follow insertions and deletions.
//
// Every operation is virtual so a subclass (ZQImageArray) can change how items are
// sized, stored or copied. Allocation failure of the block is raised as
// ZQArrayAllocationError; the recorded sizes stay as they were.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/core/Memory.h"

#include <new>

constexpr long kArrayLastIndex = 0x7FFFFFFF;

class ZQArrayAllocationError : public std::bad_alloc {
public:
    const char* what() const noexcept override { return "ZQArray: the item block could not be allocated"; }
};

class ZQComparator {
public:
    virtual ~ZQComparator() = default;
    // Negative, zero or positive as a sorts before, with or after b. The base compares
    // bytes as unsigned values, then the sizes.
    virtual SInt32 CompareItems(const void* a, const void* b, UInt32 sizeA, UInt32 sizeB) const;
    virtual bool ItemsEqual(const void* a, const void* b, UInt32 sizeA, UInt32 sizeB) const;
    virtual SInt32 CompareWithKey(const void* item, UInt32 size, const void* key) const;
    virtual bool EqualsKey(const void* item, UInt32 size, const void* key) const;
    virtual ZQComparator* Duplicate() const;
};

// Orders items as signed 32-bit values. The order is exact over the whole range: values
// more than 2^31 apart compare correctly (no wrapped difference).
class ZQLongComparator : public ZQComparator {
public:
    SInt32 CompareItems(const void* a, const void* b, UInt32 sizeA, UInt32 sizeB) const override;
    bool ItemsEqual(const void* a, const void* b, UInt32 sizeA, UInt32 sizeB) const override;
    ZQComparator* Duplicate() const override;
};

ZQComparator* SharedComparator();
ZQComparator* SharedLongComparator();

class ZQArray;

// A reading position in an array. Index fields hold an item index or a marker:
// -2 past the end (or no item), -4 the current item was deleted, -6 detached.
class ArrayCursor {
public:
    static constexpr SInt32 kPastEnd = -2;
    static constexpr SInt32 kDeleted = -4;
    static constexpr SInt32 kDetached = -6;

    ArrayCursor(ZQArray& array, long startIndex);
    ~ArrayCursor();
    ArrayCursor(const ArrayCursor&) = delete;
    ArrayCursor& operator=(const ArrayCursor&) = delete;

    bool ReadCurrent(void* out);
    bool ReadNext(void* out);
    bool ReadPrevious(void* out);
    bool ReadCurrent(void* out, SInt32* ioSize);
    bool ReadNext(void* out, SInt32* ioSize);
    bool ReadPrevious(void* out, SInt32* ioSize);
    void* CurrentAddress(SInt32* size = nullptr);
    void* NextAddress(SInt32* size = nullptr);
    void* PreviousAddress(SInt32* size = nullptr);

    SInt32 CurrentIndex() const { return currentIndex; }
    SInt32 NextIndex() const { return nextIndex; }

private:
    friend class ZQArray;
    void DeriveNext();
    void MoveNext();
    void MovePrevious();
    bool Read(void* out, SInt32* ioSize);
    void* Address(SInt32* size);
    void ItemsInserted(long count, long index);
    void ItemsDeleted(long count, long index);
    void Detach();

    ArrayCursor* nextCursor = nullptr;
    ZQArray* array = nullptr;
    SInt32 currentIndex = kPastEnd;
    SInt32 nextIndex = kPastEnd;
};

class ZQArray {
public:
    ZQArray();
    ZQArray(SInt32 itemSize, ZQComparator* comparator, bool keepSorted);
    ZQArray(long initialCount, SInt32 itemSize, ZQComparator* comparator, bool keepSorted);
    // Adopts block (which belongs to the array from here on).
    ZQArray(SInt32 itemSize, Handle block, ZQComparator* comparator, bool isSorted, bool keepSorted);
    ZQArray(const ZQArray& other);
    ZQArray& operator=(const ZQArray& other);
    virtual ~ZQArray();

    virtual SInt32 GetItemSize(long index) const;
    virtual bool ReadItem(long index, void* out);
    virtual bool ReadItemSized(long index, void* out, SInt32* ioSize);
    virtual long FindItem(const void* item, SInt32 size);
    virtual long AppendItem(const void* item, SInt32 size);
    virtual long InsertItems(long count, long index, const void* item, SInt32 size);
    virtual void DeleteItems(long count, long index);
    virtual long ReplaceItems(long count, long index, const void* item, SInt32 size);
    virtual void ExchangeItems(long indexA, long indexB);
    virtual void RelocateItem(long fromIndex, long toIndex);
    virtual void DeleteItem(const void* item, SInt32 size);
    virtual void* ItemAddress(long index) const;
    virtual void ReserveItems(long extraCount);
    virtual void SortItems();
    virtual long FindKey(const void* key);
    virtual long InsertionIndex(const void* item, SInt32 size);
    virtual long InsertionIndexForKey(const void* key);

    long CountItems() const { return itemCount; }
    void LockItems();
    void UnlockItems();
    bool CheckIndex(long* index) const;
    void ReplaceComparator(ZQComparator* comparator, bool owns);
    void KeepSorted(bool keep);
    // Trims the block to the items in use and returns it (the array still owns it).
    Handle CompactedHandle();
    bool IsSorted() const { return isSorted; }
    SInt32 LockCount() const { return lockCount; }
    UInt32 AllocatedBytes() const { return allocatedBytes; }

protected:
    virtual void CopyItemOut(long index, void* out);
    virtual void CopyItemIn(long index, const void* data, SInt32 size);
    virtual void ResizeStorage(UInt32 bytes);
    virtual void ChangeItemCount(SInt32 deltaCount, SInt32 deltaBytes);
    virtual void MoveItemBytes(long firstIndex, long lastIndex, SInt32 deltaIndex, SInt32 deltaBytes);
    virtual void FillItems(long count, long index, const void* item, SInt32 size);
    virtual void ExchangeItemsUsing(long indexA, long indexB, void* scratch);
    virtual void RelocateItemUsing(long fromIndex, long toIndex, void* scratch);
    virtual void DuplicateItem(long sourceIndex, long destIndex);
    virtual SInt32 GrabItemSize(long index) const;
    virtual SInt32 GrabItemRangeSize(long first, long last) const;
    virtual void Initialize(SInt32 itemSize, ZQComparator* comparator, bool isSorted, bool keepSorted);

    SInt32 itemSize = 4;
    SInt32 itemCount = 0;
    UInt32 usedBytes = 0;
    UInt32 allocatedBytes = 0;
    Handle storage = nullptr;
    SInt32 lockCount = 0;
    ArrayCursor* cursors = nullptr;
    ZQComparator* comparator = nullptr;
    UInt8 ownsComparator = false;
    UInt8 isSorted = true;
    UInt8 keepSorted = false;

private:
    friend class ArrayCursor;
    enum class SearchKind { Item, Key };
    // The binary search over a sorted array: the index met last and the last comparison.
    long BinarySearch(SearchKind kind, const void* probe, SInt32 size, SInt32* lastComparison);
    long LinearSearch(SearchKind kind, const void* probe, SInt32 size);
    void CopyFrom(const ZQArray& other);
    void ReleaseContents();
    void NotifyInserted(long count, long index);
    void NotifyDeleted(long count, long index);
};
