/*
 * Scope holders for Memory Manager pointers, handles and resources, which free or restore what
 * they hold when they are destroyed. Some track ownership in a flag beside the pointer, others own
 * whatever is not null. Allocation failures leave a null pointer and raise nothing, so callers
 * must test what they got. Byte helpers and an integer stack of fixed capacity follow.
 */
#include "foundation/MemoryHolders.h"

#include "platform/files/Resources.h"

#include <cstring>
#include <new>

namespace {
// A handle that may be a resource: released through the Resource Manager when it is
// one, disposed otherwise.
void release_maybe_resource(Handle h)
{
    // Called only for the error it sets: ResError is noErr just when the handle belongs to a
    // resource. Nothing may call the Resource Manager between the two lines.
    GetResAttrs(h);
    if (ResError() == noErr)
        ReleaseResource(h);
    else
        DisposeHandle(h);
}
}

// ---- StOwnedPtr ----------------------------------------------------------------------------

StOwnedPtr::StOwnedPtr(Size size, bool clear)
    : ptr(clear ? NewPtrClear(size) : NewPtr(size))
    , owned(1)
{
}

// Without the clear argument the block is zero-filled.
StOwnedPtr::StOwnedPtr(Size size)
    : ptr(NewPtrClear(size))
    , owned(ptr != nullptr)
{
}

// Copies the bytes into a block of its own, so two holders never share one pointer. The copy is
// null when the other is null or memory runs out.
StOwnedPtr::StOwnedPtr(const StOwnedPtr& other)
    : ptr(DuplicatePtr(other.ptr))
    , owned(ptr != nullptr)
{
}

StOwnedPtr::StOwnedPtr(Ptr source)
    : ptr(DuplicatePtr(source))
    , owned(ptr != nullptr)
{
}

StOwnedPtr::~StOwnedPtr()
{
    if (owned && ptr)
        DisposePtr(ptr);
}

StOwnedPtr& StOwnedPtr::operator=(const StOwnedPtr& other)
{
    if (this != &other)
        *this = other.ptr;
    return *this;
}

StOwnedPtr& StOwnedPtr::operator=(Ptr source)
{
    // Duplicated before the old block is freed, so that assigning the holder its own pointer
    // works. If the copy fails, the old contents are gone and the holder is null.
    Ptr copy = DuplicatePtr(source);
    if (owned && ptr)
        DisposePtr(ptr);
    ptr = copy;
    owned = ptr != nullptr;
    return *this;
}

void StOwnedPtr::Adopt(Ptr p)
{
    // Adopting the pointer already held must not free it; the owned flag stays as it was.
    if (p == ptr)
        return;
    if (owned && ptr)
        DisposePtr(ptr);
    ptr = p;
    owned = p != nullptr;
}

Ptr StOwnedPtr::Release()
{
    // The pointer stays readable through the holder, but disposing of it is now the caller's duty.
    owned = 0;
    return ptr;
}

void StOwnedPtr::Dispose()
{
    if (owned && ptr)
        DisposePtr(ptr);
    ptr = nullptr;
    owned = 0;
}

// ---- Handles ---------------------------------------------------------------------------------

StOwnedHandle::StOwnedHandle(Size size, bool useTemporaryMemory)
    : handle(NewHandle(size))
    , owned(1)
{
    // MemError reports on the latest Memory Manager call, so it is read right after NewHandle. A
    // handle from temporary memory is disposed of like any other.
    if (!handle && MemError() != noErr && useTemporaryMemory) {
        OSErr err;
        handle = TempNewHandle(size, &err);
    }
}

StOwnedHandle::StOwnedHandle(Handle h)
    : handle(h)
    , owned(h != nullptr)
{
}

StOwnedHandle::~StOwnedHandle()
{
    if (owned && handle)
        DisposeHandle(handle);
}

Handle StOwnedHandle::Release()
{
    owned = 0;
    return handle;
}

StZeroedHandle::StZeroedHandle(Size size)
    : handle(NewHandleClear(size))
{
}

StZeroedHandle::~StZeroedHandle()
{
    if (handle)
        DisposeHandle(handle);
}

StTempMemoryHandle::StTempMemoryHandle(Size size)
{
    OSErr err;
    handle = TempNewHandle(size, &err);
}

StTempMemoryHandle::~StTempMemoryHandle()
{
    if (handle)
        DisposeHandle(handle);
}

StHandleLock::StHandleLock(Handle h) { Reset(h); }

StHandleLock::~StHandleLock()
{
    if (lockedHere && handle)
        HUnlock(handle);
}

void StHandleLock::Reset(Handle h)
{
    if (lockedHere && handle)
        HUnlock(handle);
    handle = h;
    lockedHere = 0;
    // Bit 0x80 of the state is the lock bit. A handle that was already locked is left locked
    // afterwards, so with nested holders on one handle only the outermost unlocks it.
    if (h && !(HGetState(h) & 0x80)) {
        HLock(h);
        lockedHere = 1;
    }
}

// Undoes the holder's own lock before handing the handle back, so the caller must lock it again if
// it needs a fixed address.
Handle StHandleLock::Release()
{
    if (lockedHere && handle)
        HUnlock(handle);
    Handle h = handle;
    handle = nullptr;
    lockedHere = 0;
    return h;
}

StSaveHandleState::StSaveHandleState(Handle h)
    : handle(h)
    , state(HGetState(h))
{
}

// Puts back the lock, purge and resource bits together, whatever was done to them in between.
StSaveHandleState::~StSaveHandleState() { HSetState(handle, state); }

// ---- Resources ---------------------------------------------------------------------------------

StOwnedResource::StOwnedResource(Handle h)
    : handle(h)
    , owned(h != nullptr)
{
}

StOwnedResource::~StOwnedResource() { Dispose(); }

bool StOwnedResource::IsResource() const
{
    GetResAttrs(handle);
    return ResError() != resNotFound;
}

void StOwnedResource::Adopt(Handle h)
{
    // A handle passed in again is kept, since releasing it would leave the holder with a dead one.
    if (owned && handle && h != handle)
        release_maybe_resource(handle);
    handle = h;
    owned = h != nullptr;
}

void StOwnedResource::Dispose()
{
    if (owned && handle)
        release_maybe_resource(handle);
    // Clearing both fields makes a second Dispose, or the destructor after it, do nothing.
    handle = nullptr;
    owned = 0;
}

StLoadedResource::StLoadedResource(ResType type, SInt16 id, bool oneDeep) { Load(type, id, oneDeep); }

StLoadedResource::StLoadedResource(ResType type, ConstStr255Param name, bool oneDeep) { LoadNamed(type, name, oneDeep); }

StLoadedResource::~StLoadedResource()
{
    if (handle)
        release_maybe_resource(handle);
}

void StLoadedResource::Load(ResType type, SInt16 id, bool oneDeep)
{
    // One deep searches the current resource file only; otherwise the whole chain of open files is
    // searched. Loading a resource already in memory returns the same handle, which Adopt
    // therefore must not release.
    Adopt(oneDeep ? Get1Resource(type, id) : GetResource(type, id));
}

void StLoadedResource::LoadNamed(ResType type, ConstStr255Param name, bool oneDeep)
{
    Adopt(oneDeep ? Get1NamedResource(type, name) : GetNamedResource(type, name));
}

void StLoadedResource::LoadIndexed(ResType type, SInt16 index, bool oneDeep)
{
    Adopt(oneDeep ? Get1IndResource(type, index) : GetIndResource(type, index));
}

void StLoadedResource::Adopt(Handle h)
{
    if (handle && handle != h)
        release_maybe_resource(handle);
    handle = h;
}

void StLoadedResource::Detach()
{
    // After this the handle is ordinary memory. The holder still owns it, and
    // release_maybe_resource will dispose of it as a plain handle.
    if (handle)
        DetachResource(handle);
}

// ---- Bytes -----------------------------------------------------------------------------------------

Ptr DuplicatePtr(Ptr p)
{
    if (!p)
        return nullptr;
    // The size comes from the Memory Manager, so p must be the start of a NewPtr block, not an
    // address inside one.
    Size size = GetPtrSize(p);
    Ptr copy = NewPtr(size);
    if (copy)
        std::memcpy(copy, p, std::size_t(size));
    return copy;
}

void CallMoreMasters(SInt32 n)
{
    for (SInt32 i = 0; i < n; ++i)
        MoreMasters();
}

// A length of 0 counts as equal without reading either pointer, so both may then be null.
bool BytesEqual(const void* a, const void* b, UInt32 n) { return n == 0 || std::memcmp(a, b, n) == 0; }

SInt32 CompareBytes(const void* a, const void* b, UInt32 n)
{
    auto* x = static_cast<const UInt8*>(a);
    auto* y = static_cast<const UInt8*>(b);
    // Bytes compare as unsigned values, and the first difference decides: 0x80 against 0x01 gives
    // 127, not a negative number.
    for (UInt32 i = 0; i < n; ++i)
        if (x[i] != y[i])
            return SInt32(x[i]) - SInt32(y[i]);
    return 0;
}

// ---- BStack ------------------------------------------------------------------------------------------

BStack::BStack(SInt32 requested)
{
    if (requested > 0) {
        array = new (std::nothrow) SInt32[std::size_t(requested)];
        // A failed allocation leaves capacity 0, so every Push is refused and no null array is
        // written to.
        capacity = array ? requested : 0;
    }
}

BStack::~BStack() { delete[] array; }

bool BStack::Push(SInt32 value)
{
    // top is the index of the last value and is negative when the stack is empty. With capacity 4
    // the values fill indexes 0 to 3, and a fifth Push returns false.
    if (top >= capacity - 1)
        return false;
    array[++top] = value;
    return true;
}

bool BStack::Pop(SInt32* value)
{
    // On an empty stack the caller's value is left untouched, so the result must be checked before
    // using it.
    if (top < 0)
        return false;
    *value = array[top--];
    return true;
}
