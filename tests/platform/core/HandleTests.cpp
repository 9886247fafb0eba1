/*
 * Exercises relocatable memory blocks reached through handles: making, resizing, locking, tagging,
 * emptying, editing and looking them up again. Each test makes its own blocks and disposes of
 * them, and reads MemError straight after the call it concerns, because a later call can replace
 * the code. The move-on-resize mode and the forced allocation failures are state shared with the
 * allocator, so a test ends them before it finishes.
 */
#include "platform/core/Memory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Rec {
    SInt32 a;
    SInt16 b;
};

TEST(Handles, ReferenceIsFourBytesAndTypedAccessWorks)
{
    // Typed and untyped handles are both four-byte references, too small to hold a 64-bit address.
    EXPECT_EQ(sizeof(Handle), 4u);
    EXPECT_EQ(sizeof(TypedHandle<Rec>), 4u);
    auto h = TypedHandle<Rec>(NewHandleClear(sizeof(Rec)));
    ASSERT_TRUE(h);
    EXPECT_EQ(MemError(), noErr);
    (*h)->a = 42;
    (**h).b = 7;
    EXPECT_EQ((*h)->a, 42);
    EXPECT_EQ(GetHandleSize(h), Size(sizeof(Rec)));
    DisposeHandle(h);
    EXPECT_FALSE(lv::is_live_handle(h));
}

TEST(Handles, GrowShrinkKeepContents)
{
    // Without this mode a resize could leave the block where it was, and the address comparison
    // below would prove nothing. It outlives the test unless turned off again.
    lv::set_move_blocks_on_resize(true);
    Handle h = NewHandle(4);
    std::memcpy(*h, "abcd", 4);
    // Kept only to compare addresses. Once the block has moved this pointer is stale, so the
    // contents are read through *h again.
    char* before = *h;
    SetHandleSize(h, 100000);
    EXPECT_EQ(MemError(), noErr);
    EXPECT_NE(*h, before) << "an unlocked block moves on resize in this mode";
    EXPECT_EQ(std::memcmp(*h, "abcd", 4), 0);
    SetHandleSize(h, 2);
    EXPECT_EQ(GetHandleSize(h), 2);
    EXPECT_EQ(std::memcmp(*h, "ab", 2), 0);
    lv::set_move_blocks_on_resize(false);
    DisposeHandle(h);
}

TEST(Handles, LockedBlockNeverMoves)
{
    Handle h = NewHandle(64);
    HLock(h);
    EXPECT_EQ(HGetState(h) & 0x80, 0x80);
    char* at = *h;
    // A locked block may only grow in place. Ten megabytes do not fit there, so the call fails and
    // both size and address stay as they were.
    SetHandleSize(h, 10 * 1024 * 1024);
    EXPECT_EQ(MemError(), memFullErr);
    EXPECT_EQ(GetHandleSize(h), 64);
    EXPECT_EQ(*h, at);
    SetHandleSize(h, 16); // shrinking works in place
    EXPECT_EQ(MemError(), noErr);
    EXPECT_EQ(*h, at);
    HUnlock(h);
    EXPECT_EQ(HGetState(h) & 0x80, 0);
    // Taken while unlocked, so putting it back undoes the HLock in between. Bit 0x80 is the lock.
    SInt8 state = HGetState(h);
    HLock(h);
    HSetState(h, state);
    EXPECT_EQ(HGetState(h) & 0x80, 0);
    DisposeHandle(h);
}

TEST(Handles, PurgeableAndResourceBitsSetAndClearAlone)
{
    Handle h = NewHandle(8);
    HLock(h);
    struct Case {
        void (*set)(Handle);
        void (*clear)(Handle);
        SInt8 bit;
    } cases[] = { { HPurge, HNoPurge, 0x40 }, { HSetRBit, HClrRBit, 0x20 } };
    // The handle stays locked throughout, so the masked state reads 0xC0 with the purge bit set
    // and 0xA0 with the resource bit set, then 0x80 once either is cleared.
    for (const Case& c : cases) {
        c.set(h);
        EXPECT_EQ(MemError(), noErr);
        EXPECT_EQ(HGetState(h) & 0xE0, 0x80 | c.bit);
        c.clear(h);
        EXPECT_EQ(MemError(), noErr);
        EXPECT_EQ(HGetState(h) & 0xE0, 0x80) << "the lock stays";
        // This leaves an error behind, so the noErr check at the start of the next pass also shows
        // that a successful call resets MemError.
        c.set(nullptr);
        EXPECT_EQ(MemError(), nilHandleErr);
    }
    HUnlock(h);
    DisposeHandle(h);
}

TEST(Handles, RecoverHandleFindsTheBlock)
{
    Handle h = NewHandle(10);
    EXPECT_EQ(RecoverHandle(*h), h);
    // Growth may move the block, so the second lookup starts from the new *h.
    SetHandleSize(h, 5000);
    EXPECT_EQ(RecoverHandle(*h), h);
    char local[4];
    EXPECT_EQ(RecoverHandle(local), nullptr);
    EXPECT_EQ(MemError(), memWZErr);
    DisposeHandle(h);
}

TEST(Handles, FailedCallsChangeNothing)
{
    Handle h = NewHandle(8);
    std::memcpy(*h, "12345678", 8);
    // Counted with h already alive, so an equal count afterwards means the failed calls left no
    // handle behind.
    std::size_t live = lv::live_handle_count();
    {
        lv::FailAllocationsScope failAll;
        EXPECT_EQ(NewHandle(10), nullptr);
        EXPECT_EQ(MemError(), memFullErr);
        EXPECT_EQ(NewPtr(10), nullptr);
        EXPECT_EQ(MemError(), memFullErr);
        SetHandleSize(h, 1 << 20);
        EXPECT_EQ(MemError(), memFullErr);
        EXPECT_EQ(PtrAndHand("x", h, 1), memFullErr);
        // HandToHand overwrites its argument with the duplicate. On failure the variable must
        // still name the original handle.
        Handle copy = h;
        EXPECT_EQ(HandToHand(&copy), memFullErr);
        EXPECT_EQ(copy, h);
    }
    EXPECT_EQ(GetHandleSize(h), 8);
    EXPECT_EQ(std::memcmp(*h, "12345678", 8), 0);
    EXPECT_EQ(lv::live_handle_count(), live);
    {
        // The argument is how many allocations succeed before the failures start: one lets the
        // first handle through and refuses the second.
        lv::FailAllocationsScope failSecond(1);
        Handle first = NewHandle(1);
        EXPECT_TRUE(first);
        EXPECT_EQ(NewHandle(1), nullptr);
        DisposeHandle(first);
    }
    DisposeHandle(h);
}

TEST(Handles, EmptyHandleHasNullMasterPointer)
{
    Handle h = NewHandle(12);
    // Only the block goes away. The handle itself stays valid, and ReallocateHandle gives it a new
    // block.
    EmptyHandle(h);
    EXPECT_EQ(*h, nullptr);
    EXPECT_EQ(GetHandleSize(h), 0);
    ReallocateHandle(h, 3);
    EXPECT_NE(*h, nullptr);
    EXPECT_EQ(GetHandleSize(h), 3);
    DisposeHandle(h);
    DisposeHandle(nullptr);
    EXPECT_EQ(MemError(), nilHandleErr);
}

TEST(Handles, MungerFindsReplacesInsertsAndDeletes)
{
    Handle h = nullptr;
    ASSERT_EQ(PtrToHand("hello world", &h, 11), noErr);
    // A search answers where the match starts, a replacement the offset just past the new text: 6
    // + 6 = 12 below. A null replacement is what makes the call a search.
    EXPECT_EQ(Munger(h, 0, "world", 5, nullptr, 0), 6); // search only
    EXPECT_EQ(Munger(h, 0, "world", 5, "there!", 6), 12);
    EXPECT_EQ(std::string(*h, std::size_t(GetHandleSize(h))), "hello there!");
    EXPECT_EQ(Munger(h, 0, "zzz", 3, "a", 1), -1);
    EXPECT_EQ(Munger(h, 5, nullptr, 0, ",", 1), 6); // insertion
    EXPECT_EQ(std::string(*h, std::size_t(GetHandleSize(h))), "hello, there!");
    // An empty but non-null replacement deletes the match; a null one would only have searched for
    // it.
    EXPECT_EQ(Munger(h, 0, "hello, ", 7, "", 0), 0); // deletion
    EXPECT_EQ(std::string(*h, std::size_t(GetHandleSize(h))), "there!");
    // A negative length with no target takes everything from the offset on, so "th" is kept, "e"
    // follows, and the answer is 2 + 1 = 3.
    EXPECT_EQ(Munger(h, 2, nullptr, -1, "e", 1), 3); // replace to the end
    EXPECT_EQ(std::string(*h, std::size_t(GetHandleSize(h))), "the");
    DisposeHandle(h);
}

TEST(Handles, PointerSizesAndHandToHand)
{
    Ptr p = NewPtrClear(33);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GetPtrSize(p), 33);
    EXPECT_EQ(p[32], 0);
    DisposePtr(p);

    Handle a = nullptr;
    PtrToHand("abc", &a, 3);
    Handle b = a;
    ASSERT_EQ(HandToHand(&b), noErr);
    EXPECT_NE(a, b);
    EXPECT_EQ(HandAndHand(a, b), noErr);
    EXPECT_EQ(std::string(*b, 6), "abcabc");
    // Source and destination are the same block here, and growing it can move it, so the bytes to
    // append have to be found again after the resize.
    EXPECT_EQ(HandAndHand(b, b), noErr);
    EXPECT_EQ(std::string(*b, 12), "abcabcabcabc");
    DisposeHandle(a);
    DisposeHandle(b);
    EXPECT_GT(FreeMem(), 0);
}

}
