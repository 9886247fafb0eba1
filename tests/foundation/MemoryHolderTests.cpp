/*
 * Checks the holders that lock, own or release memory for the length of a scope, along with byte
 * comparison and a bounded stack. Inner blocks end a holder's life at a chosen point, and the
 * checks after them look at what its destructor left behind. Ownership is the common thread: a
 * holder may restore a lock, dispose of a block, release a resource or hand its block over. The
 * resource test builds its own file in a temporary folder.
 */
#include "foundation/MemoryHolders.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Files.h"
#include "platform/files/Resources.h"

#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>

TEST(MemoryHolders, HandleLockRestoresTheStateItFound)
{
    Handle h = NewHandle(8);
    HLock(h);
    {
        StHandleLock lock(h);
    }
    // 0x80 is the lock bit of the handle state.
    EXPECT_TRUE(HGetState(h) & 0x80) << "already locked stays locked";
    HUnlock(h);
    {
        StHandleLock lock(h);
        EXPECT_TRUE(HGetState(h) & 0x80);
    }
    EXPECT_FALSE(HGetState(h) & 0x80);
    DisposeHandle(h);
}

TEST(MemoryHolders, ReleasedPointerOutlivesItsHolder)
{
    Ptr p;
    {
        StOwnedPtr holder(16, true);
        // After Release the block belongs to the test, which has to dispose of it at the end.
        p = holder.Release();
    }
    EXPECT_EQ(GetPtrSize(p), 16);
    {
        StOwnedPtr copy(p);
        EXPECT_NE(copy.Get(), p) << "a holder made from a pointer owns a duplicate";
    }
    DisposePtr(p);
}

TEST(MemoryHolders, OwnedResourceDisposesOrdinaryHandles)
{
    std::size_t before = lv::live_handle_count();
    {
        StOwnedResource r(NewHandle(4));
        EXPECT_FALSE(r.IsResource());
    }
    {
        StOwnedHandle h(32, false);
        StZeroedHandle z(8);
        EXPECT_EQ((*z.Get())[7], 0);
    }
    // An equal count shows that all three holders gave their handles back, without looking at
    // freed memory.
    EXPECT_EQ(lv::live_handle_count(), before);
}

TEST(MemoryHolders, ByteComparisons)
{
    EXPECT_EQ(CompareBytes("abc", "abd", 3), -1);
    EXPECT_EQ(CompareBytes("abc", "abd", 2), 0);
    // With a length of zero different bytes count as equal, since none are compared.
    EXPECT_TRUE(BytesEqual("x", "y", 0));
    EXPECT_FALSE(BytesEqual("ab", "ac", 2));
}

TEST(MemoryHolders, BStackReportsOverflowAndUnderflow)
{
    BStack stack(2);
    SInt32 v = 42;
    // A failed Pop leaves the output as it was, so the 42 must survive.
    EXPECT_FALSE(stack.Pop(&v));
    EXPECT_EQ(v, 42);
    EXPECT_TRUE(stack.Push(1));
    EXPECT_TRUE(stack.Push(2));
    EXPECT_FALSE(stack.Push(3)) << "full: reported, the program goes on";
    EXPECT_TRUE(stack.Pop(&v));
    EXPECT_EQ(v, 2);
    BStack none(0);
    EXPECT_FALSE(none.Push(1));
}

TEST(MemoryHolders, LoadedResourceIsReleasedAndDetachedOneIsKept)
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "lv-holders-XXXXXX").string();
    std::string dir = ::mkdtemp(tmpl.data());
    FSSpec fileSpec;
    // The file does not exist yet, hence fnfErr, but the spec is filled in and is used to create
    // it.
    ASSERT_EQ(lv::spec_from_path(dir + "/res", &fileSpec), fnfErr);
    FSpCreateResFile(&fileSpec, 0, 0, 0);
    ResFileRefNum ref = FSpOpenResFile(&fileSpec, fsRdWrPerm);
    ASSERT_NE(ref, kResFileNotOpened);
    Handle data = NewHandle(3);
    std::memcpy(*data, "abc", 3);
    Str255 name;
    lv::set_pstring(name, "Named");
    // From here the resource map owns the handle, so it is written to the file and then released,
    // not disposed of directly. The holders below must load it again.
    AddResource(data, FOUR_CHAR_CODE("TEST"), 200, name);
    WriteResource(data);
    ReleaseResource(data);
    ASSERT_EQ(ResError(), noErr);

    Handle seen;
    {
        StLoadedResource loaded(FOUR_CHAR_CODE("TEST"), 200, true);
        seen = loaded.Get();
        ASSERT_TRUE(seen);
        StOwnedResource owner(nullptr);
        EXPECT_FALSE(owner.IsResource());
    }
    EXPECT_FALSE(lv::is_live_handle(seen)) << "released through the Resource Manager";
    {
        StLoadedResource loaded(FOUR_CHAR_CODE("TEST"), name, false);
        ASSERT_TRUE(loaded.Get());
        loaded.Detach();
        // Get still returns the block after Detach, because detaching ends the tie to the resource
        // file and not the holder's ownership.
        seen = loaded.Get();
        GetResAttrs(seen);
        EXPECT_EQ(ResError(), resNotFound) << "a detached block is an ordinary handle";
        EXPECT_EQ(std::string(*seen, 3), "abc");
    }
    EXPECT_FALSE(lv::is_live_handle(seen)) << "the holder still disposes it";
    CloseResFile(ref);
    std::filesystem::remove_all(dir);
}
