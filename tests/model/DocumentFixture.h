// A document for the object-model tests: a window record made current, a page of
// 612 × 792 points, and a check that disposing of every object frees every handle.
#pragma once

#include "cocoa/ObjectTextBridge.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectCreation.h"
#include "model/ObjectList.h"
#include "render/ObjectRendering.h"
#include "shell/PageViewState.h"
#include "shell/WindowControlBlock.h"
#include "shell/WindowTable.h"

#include "model/KernPairs.h"
#include "model/ObjectAccess.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace lv::test {

// make_unique clears the block's plain fields; the kind must then be set, because
// MakeDocumentCurrent ignores other kinds of window.
inline std::unique_ptr<WindowControlBlock> make_document_block()
{
    auto block = std::make_unique<WindowControlBlock>();
    block->wWindowKind = kDocumentWindowKind;
    return block;
}

// Unlinks and disposes of every object of the current list.
inline void dispose_current_list()
{
    // Works from the head until the list is empty. Unlinking comes first because it needs the
    // record that DisposeObject releases, and because it moves the head on; without that the loop
    // would not end.
    while (gTopObjectHandle && *gTopObjectHandle) {
        ObjectRecHandle h = gTopObjectHandle;
        UnlinkObject(h);
        DisposeObject(h);
    }
    gTopObjectHandle = nullptr;
    gCurObjectHandle = nullptr;
    // The block would otherwise still name disposed objects, and the next switch to it would load
    // them.
    StoreListInControlBlock();
}

// Each test starts with a fresh current document and ends with the live handle and text storage
// counts compared to those taken in SetUp. A derived fixture that overrides TearDown must release
// its own handles before calling this one.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::reset_object_model_globals();
        m_handles = lv::live_handle_count();
        m_storages = lv::live_text_storage_count();
        // The height comes first. Size and zoom are both set before the page view rectangles are
        // worked out from them.
        gDocPageSize = { 792, 612 };
        gZoomPercent = 100;
        RecomputePageViewRects();
        m_block = make_document_block();
        MakeDocumentCurrent(m_block.get(), false);
    }

    void TearDown() override
    {
        for (auto& other : m_others) {
            // Disposal works on the current list, so each document is made current before its
            // objects are freed, and the main one comes last.
            MakeDocumentCurrent(other.get(), false);
            dispose_current_list();
        }
        MakeDocumentCurrent(m_block.get(), false);
        dispose_current_list();
        EXPECT_EQ(lv::live_handle_count(), m_handles) << "handles left after disposing the documents";
        EXPECT_EQ(lv::live_text_storage_count(), m_storages);
        gZoomPercent = 100;
        RecomputePageViewRects();
        lv::reset_object_model_globals();
        // The blocks are destroyed with the fixture after this, so the global must not go on
        // pointing at one.
        gCurrentWindow = nullptr;
    }

    // The new block is not made current. The pointer stays good when more are added, because the
    // vector moves its unique_ptrs and not the blocks.
    WindowControlBlock* another_document()
    {
        m_others.push_back(make_document_block());
        return m_others.back().get();
    }

    void set_zoom(SInt32 percent)
    {
        gZoomPercent = percent;
        RecomputePageViewRects();
    }

    // A new object becomes the list head, which is how its handle is found, so the object made
    // last is the front one. By default it is also selected.
    ObjectRecHandle make(unsigned kind, Rect r = { 10, 20, 60, 120 }, bool active = true)
    {
        EXPECT_EQ(NewObject(r, kind, nullptr, active, 0), 1);
        return gTopObjectHandle;
    }

    // The block names the list head and the active object.
    void expect_equal_list_block() const
    {
        EXPECT_TRUE(m_block->wDocumentWindow.wDocumentState.wTopObjectHandle == gTopObjectHandle);
        EXPECT_TRUE(m_block->wDocumentWindow.wDocumentState.wCurObjectHandle == gCurObjectHandle);
    }

    // Gives a text object one kerning pair.
    static void SetKernPairForTest(ObjectRecHandle h);

    std::unique_ptr<WindowControlBlock> m_block;
    std::vector<std::unique_ptr<WindowControlBlock>> m_others;
    std::size_t m_handles = 0;
    std::size_t m_storages = 0;
};

inline void DocumentTest::SetKernPairForTest(ObjectRecHandle h)
{
    SetKernPair(lv::text_data(h)->kernTable, 'A', 'V', 100);
}

}
