// Scoped owners of Memory Manager blocks and resources, byte comparisons, and BStack,
// a fixed-capacity stack of 32-bit values.
#pragma once

#include "platform/core/Memory.h"

// The holders wrap one raw Ptr or Handle in a private field, and those with a Get lend it out
// without changing their own state, so a borrowed value must not be used after its holder has let
// the block go. Several keep a flag beside the pointer, because holding an address and being
// responsible for it are separate facts. Only StOwnedPtr can be copied; the other classes delete
// copying, which also rules out moving, so they must be built where they are used. BStack follows
// the same pattern for an array of its own.
class StOwnedPtr {
public:
    StOwnedPtr(Size size, bool clear);
    explicit StOwnedPtr(Size size);
    // The source is const and its owned flag is not mutable, so a copy cannot take ownership by
    // clearing that flag through this reference.
    StOwnedPtr(const StOwnedPtr& other);
    explicit StOwnedPtr(Ptr source);
    ~StOwnedPtr();
    StOwnedPtr& operator=(const StOwnedPtr& other);
    // Assigning nullptr selects this overload, since the constructors that could turn it into a
    // StOwnedPtr are explicit.
    StOwnedPtr& operator=(Ptr source);
    void Adopt(Ptr p);
    Ptr Release();
    void Dispose();
    Ptr Get() const { return ptr; }

private:
    Ptr ptr = nullptr;
    // Starts at 0, so a non-null ptr alone does not mean that this object owns the block.
    UInt8 owned = 0;
};

class StOwnedHandle {
public:
    StOwnedHandle(Size size, bool useTemporaryMemory);
    explicit StOwnedHandle(Handle h);
    ~StOwnedHandle();
    StOwnedHandle(const StOwnedHandle&) = delete;
    StOwnedHandle& operator=(const StOwnedHandle&) = delete;
    Handle Release();
    Handle Get() const { return handle; }

private:
    // Has no initializer, unlike the flag below, so every constructor must set it before anything
    // reads it.
    Handle handle;
    UInt8 owned = 0;
};

class StZeroedHandle {
public:
    explicit StZeroedHandle(Size size);
    ~StZeroedHandle();
    StZeroedHandle(const StZeroedHandle&) = delete;
    StZeroedHandle& operator=(const StZeroedHandle&) = delete;
    Handle Get() const { return handle; }

private:
    Handle handle;
};

class StTempMemoryHandle {
public:
    explicit StTempMemoryHandle(Size size);
    ~StTempMemoryHandle();
    StTempMemoryHandle(const StTempMemoryHandle&) = delete;
    StTempMemoryHandle& operator=(const StTempMemoryHandle&) = delete;
    Handle Get() const { return handle; }

private:
    Handle handle;
};

class StHandleLock {
public:
    explicit StHandleLock(Handle h);
    ~StHandleLock();
    StHandleLock(const StHandleLock&) = delete;
    StHandleLock& operator=(const StHandleLock&) = delete;
    void Reset(Handle h);
    Handle Release();

private:
    Handle handle;
    UInt8 lockedHere = 0;
};

class StSaveHandleState {
public:
    explicit StSaveHandleState(Handle h);
    ~StSaveHandleState();
    StSaveHandleState(const StSaveHandleState&) = delete;
    StSaveHandleState& operator=(const StSaveHandleState&) = delete;

private:
    Handle handle;
    SInt8 state;
};

class StOwnedResource {
public:
    explicit StOwnedResource(Handle h);
    ~StOwnedResource();
    StOwnedResource(const StOwnedResource&) = delete;
    StOwnedResource& operator=(const StOwnedResource&) = delete;
    bool IsResource() const;
    void Adopt(Handle h);
    void Dispose();
    Handle Get() const { return handle; }

private:
    Handle handle;
    UInt8 owned = 0;
};

class StLoadedResource {
public:
    StLoadedResource(ResType type, SInt16 id, bool oneDeep);
    // A literal 0 as the second argument fits both an id and a null name pointer, which makes the
    // call ambiguous; write SInt16(0) for resource id 0.
    StLoadedResource(ResType type, ConstStr255Param name, bool oneDeep);
    ~StLoadedResource();
    StLoadedResource(const StLoadedResource&) = delete;
    StLoadedResource& operator=(const StLoadedResource&) = delete;
    void Load(ResType type, SInt16 id, bool oneDeep);
    void LoadNamed(ResType type, ConstStr255Param name, bool oneDeep);
    void LoadIndexed(ResType type, SInt16 index, bool oneDeep);
    void Adopt(Handle h);
    void Detach();
    Handle Get() const { return handle; }

private:
    Handle handle;
};

Ptr DuplicatePtr(Ptr p);
void CallMoreMasters(SInt32 n);
// The count is unsigned, so a negative length converts to a huge one and must be ruled out by the
// caller.
bool BytesEqual(const void* a, const void* b, UInt32 n);
SInt32 CompareBytes(const void* a, const void* b, UInt32 n);

// A stack of longs with a fixed capacity. Overflow and underflow are reported (Push
// answers false, Pop answers false and leaves the output alone) instead of ending the
// program; a stack whose array could not be allocated has capacity 0.
class BStack {
public:
    explicit BStack(SInt32 capacity);
    ~BStack();
    // A memberwise copy would give two stacks one array but separate tops.
    BStack(const BStack&) = delete;
    BStack& operator=(const BStack&) = delete;
    [[nodiscard]] bool Push(SInt32 value);
    [[nodiscard]] bool Pop(SInt32* value);
    SInt32 Depth() const { return top + 1; }
    SInt32 Capacity() const { return capacity; }

private:
    // Index of the top value, −1 when empty; Depth adds one, so a top of 2 means three values.
    SInt32 top = -1;
    SInt32 capacity = 0;
    SInt32* array = nullptr;
};
