/*
 * Keeps the window records in a fixed array in which a record's window reference doubles as its
 * in-use mark. Lookups turn a WindowRef into its reference and scan the array, while allocation
 * hands out the first slot whose reference is zero. The counting, checking and redraw functions
 * walk the same array and turn references back into windows before asking the toolbox about them.
 * Redraw requests leave through an upward call that another layer fills in.
 */
#include "model/WindowTable.h"
#include "model/CurrentObject.h"
#include "foundation/geometry/FixedPoint.h"
#include "platform/core/MacRoman.h"

#include <cstring>

WindowControlBlock* gCurrentWindow;
Ref32<OpaqueWindowPtr> gFrontDocumentWindow;
WindowControlBlock* gWorkControlBlock;

void BumpDocumentChangeCount()
{
    if (gCurDocControlBlock)
        gCurDocControlBlock->wChangeCount += 1;
}

void DiscardCachedSelectionRegions() { }

lv::UpwardCall<void(WindowRef)> lv::invalidate_window_content;

void InvalidateWindowContent(WindowRef window) { lv::invalidate_window_content(window); }

void InvalidateWindowContent(Ref32<OpaqueWindowPtr> window)
{
    InvalidateWindowContent(lv::window_from_reference(window.ref));
}

void FixedScaleRect(const Rect* shapeBounds, MyFixedRect* bounds) { RectToFixedRect(shapeBounds, bounds); }

WindowControlBlock gWindowTable[kWindowTableSize];

namespace {
// A free slot has no window, so a null reference never matches one.
WindowControlBlock* block_of(UInt32 ref)
{
    if (!ref)
        return nullptr;
    for (auto& block : gWindowTable)
        if (block.wWindow.ref == ref)
            return &block;
    return nullptr;
}

bool is_used_document(const WindowControlBlock& block)
{
    // The kind is tested as well, since a slot in use may belong to a window that is not a
    // document.
    return block.wWindow.ref && block.wWindowKind == kDocumentWindowKind;
}
}

WindowControlBlock* GetWindowControlBlock(WindowRef window)
{
    if (WindowControlBlock* block = block_of(lv::window_reference(window)))
        return block;
    return block_of(gFrontDocumentWindow.ref);
}

WindowControlBlock* FindWindowControlBlock(WindowRef window) { return block_of(lv::window_reference(window)); }

WindowControlBlock* AllocateWindowControlBlock()
{
    for (auto& block : gWindowTable) {
        if (!block.wWindow.ref) {
            // Clears what an earlier window left behind. The slot still counts as free afterwards:
            // until the caller stores a window in wWindow, another call returns this same record.
            std::memset(static_cast<void*>(&block), 0, sizeof block);
            return &block;
        }
    }
    return nullptr;
}

Boolean IsControlBlockInUse(const WindowControlBlock* block) { return block && block->wWindow.ref; }

Boolean IsDocumentNameInUse(ConstStr255Param name)
{
    for (const auto& block : gWindowTable) {
        // The in-use test comes first, so a name in a free or non-document record never counts.
        if (is_used_document(block) && EqualString(block.wDocumentWindow.wDocumentName, name, false, false))
            return true;
    }
    return false;
}

Boolean AreAllTableWindowsValid()
{
    for (const auto& block : gWindowTable) {
        // Free slots are passed over, so an empty table counts as valid.
        if (block.wWindow.ref && !IsValidWindowPtr(WindowOfBlock(&block)))
            return false;
    }
    return true;
}

SInt16 CountVisibleDocumentWindows()
{
    SInt16 count = 0;
    for (const auto& block : gWindowTable) {
        WindowRef w = WindowOfBlock(&block);
        // The validity test must stay ahead of IsWindowVisible, which is then not asked about a
        // window that failed it.
        if (is_used_document(block) && IsValidWindowPtr(w) && IsWindowVisible(w))
            ++count;
    }
    return count;
}

void InvalidateVisibleDocumentWindows()
{
    for (const auto& block : gWindowTable) {
        WindowRef w = WindowOfBlock(&block);
        if (is_used_document(block) && IsValidWindowPtr(w) && IsWindowVisible(w))
            InvalidateWindowContent(w);
    }
}

WindowRef WindowOfBlock(const WindowControlBlock* block)
{
    return block ? lv::window_from_reference(block->wWindow.ref) : nullptr;
}

void NoOpFileHook(SInt32, SInt32) { }
void NoOpPageOffsetHook(Point, Boolean) { }

void lv::reset_window_table()
{
    std::memset(static_cast<void*>(gWindowTable), 0, sizeof gWindowTable);
    gFrontDocumentWindow = {};
    gWorkControlBlock = nullptr;
    gCurrentWindow = nullptr;
}
