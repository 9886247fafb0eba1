// A document for the object-model tests: a window record made current, a page of
// 612 × 792 points, and a check that disposing of every object frees every handle.
#pragma once

#include "render/RectUtilities.h"
#include "foundation/DeviceWorlds.h"
#include "foundation/ResetRegistry.h"

#include "cocoa/text/ObjectTextBridge.h"
#include "foundation/BusyCursorState.h"
#include "platform/toolbox/Cursors.h"
#include "foundation/strings/MessageStrings.h"
#include "model/ActiveObject.h"
#include "model/AlternateStates.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectCreation.h"
#include "model/ObjectList.h"
#include "model/ObjectRegions.h"
#include "model/ShapeConversions.h"
#include "model/TextObjectFonts.h"
#include "paths/PathNodeList.h"
#include "render/ObjectRendering.h"
#include "model/PageViewState.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"

#include "model/KernPairs.h"
#include "model/ObjectAccess.h"
#include "support/DetachedObjects.h"
#include "support/ProgramState.h"
#include "support/TextLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace lv::test {

inline std::unique_ptr<WindowControlBlock> make_document_block()
{
    auto block = std::make_unique<WindowControlBlock>();
    block->wWindowKind = kDocumentWindowKind;
    return block;
}

// Unlinks and disposes of every object of the current list, alternate states and their
// series records included.
inline void dispose_current_list()
{
    gFlattenDepth = 0;
    gFlattenActive = 0;
    FlattenAlternateStates();
    std::vector<Handle> records;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH) {
        Handle r = (*h)->alternateStatesH;
        if (r && std::find(records.begin(), records.end(), r) == records.end())
            records.push_back(r);
    }
    while (gTopObjectHandle && *gTopObjectHandle) {
        ObjectRecHandle h = gTopObjectHandle;
        UnlinkObject(h);
        DisposeObject(h);
    }
    for (Handle r : records)
        DisposeHandle(r);
    gFlattenDepth = 0;
    gFlattenActive = 0;
    gTopObjectHandle = nullptr;
    gCurObjectHandle = nullptr;
    StoreListInControlBlock();
}

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        // New objects take their names from the message list, which stays loaded once read.
        GetMessageString(419);
        // So does the busy cursor that Clear shows, and the screen devices, made on first
        // use (storing a style looks its colours up in the screen's table).
        GetCursor(SInt16(kCyclingBusyCursorFirst + 7));
        GetMainDevice();
        // Saving draws the objects into the package thumbnail: the renderer's process-wide
        // tables are made on that first drawing.
        GetGreyRampTable();
        GetGreyTable4();
        InitPatternTable();
        // Text objects are laid out by the Cocoa layer's drawing text system.
        start_text_layer();
        m_handles = lv::live_handle_count();
        m_storages = lv::live_text_storage_count();
        m_fontTableBefore = gUsedFontTable;
        gPageSize = { 792, 612 };
        gZoomPercent = 100;
        RecomputePageViewRects();
        m_block = make_document_block();
        MakeDocumentCurrent(m_block.get(), false);
    }

    void TearDown() override
    {
        m_detached.dispose_all();
        for (auto& other : m_others) {
            MakeDocumentCurrent(other.get(), false);
            dispose_current_list();
        }
        MakeDocumentCurrent(m_block.get(), false);
        dispose_current_list();
        for (RgnHandle* rgn : { &gInvalRgn, &gPreviousSelectionRgn }) {
            if (*rgn)
                DisposeRgn(*rgn);
            *rgn = nullptr;
        }
        reset_text_layer();
        // The document reader makes its used-font table on its first read (an undo snapshot
        // restored is one) and keeps it for the process: one the test made goes, so that
        // the count below sees only what the test's objects left.
        if (gUsedFontTable && gUsedFontTable != m_fontTableBefore) {
            DisposeHandle(gUsedFontTable);
            gUsedFontTable = m_fontTableBefore;
        }
        drop_gl_preview_windows();
        EXPECT_EQ(lv::live_handle_count(), m_handles) << "handles left after disposing the documents";
        EXPECT_EQ(lv::live_text_storage_count(), m_storages);
        gZoomPercent = 100;
        RecomputePageViewRects();
        lv::test::reset_program_state();
        gCurrentWindow = nullptr;
    }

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

    ObjectRecHandle make(unsigned kind, Rect r = { 10, 20, 60, 120 }, bool active = true)
    {
        EXPECT_EQ(NewObject(r, kind, nullptr, active, 0), 1);
        return gTopObjectHandle;
    }

    // A cleared record of the kind outside every list (a marker, an object no list holds).
    ObjectRecHandle detached(unsigned kind = 0) { return m_detached.make(kind); }

    // The block names the list head and the active object.
    void expect_equal_list_block() const
    {
        EXPECT_TRUE(m_block->wDocumentWindow.wDocumentState.wTopObjectHandle == gTopObjectHandle);
        EXPECT_TRUE(m_block->wDocumentWindow.wDocumentState.wCurObjectHandle == gCurObjectHandle);
    }

    // Gives a text object one kerning pair.
    static void SetKernPairForTest(ObjectRecHandle h);

    // Makes `count` states for the object (slot 0 the object itself); empty slots where
    // `filled` says so. The states are made like the object and kept outside the list.
    TypedHandle<AlternateStateRec> make_series(ObjectRecHandle h, unsigned seriesType, std::vector<bool> filled)
    {
        Handle rec = NewHandleClear(AlternateStateRecSize(UInt32(filled.size())));
        auto* r = reinterpret_cast<AlternateStateRec*>(*rec);
        r->numOfAlternateStates = UInt32(filled.size());
        r->set_imageSeriesType(seriesType);
        TypedHandle<AlternateStateRec> series(rec);
        (*h)->alternateStatesH = series;
        (*h)->set_imageSeriesType(seriesType);
        (*h)->altStateIndex = 0;
        (*series)->states[0] = h;
        for (size_t i = 1; i < filled.size(); ++i) {
            if (!filled[i])
                continue;
            Rect r2 = (*h)->rect;
            EXPECT_EQ(NewObject(r2, (*h)->type(), nullptr, false, 0), 1);
            ObjectRecHandle s = gTopObjectHandle;
            UnlinkObject(s);
            (*s)->PrevObjectRecH = nullptr;
            (*s)->NextObjectRecH = nullptr;
            (*s)->alternateStatesH = series;
            (*s)->set_imageSeriesType(seriesType);
            (*s)->altStateIndex = UInt32(i);
            (*series)->states[i] = s;
        }
        SetActiveObject(h);
        StoreListInControlBlock();
        return series;
    }

    std::unique_ptr<WindowControlBlock> m_block;
    std::vector<std::unique_ptr<WindowControlBlock>> m_others;
    std::size_t m_handles = 0;
    std::size_t m_storages = 0;
    Handle m_fontTableBefore;
    DetachedObjects m_detached;
};

// A document whose tests build outlines: the working node list allocated and empty, and
// no warp records in force.
class PathDocumentTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        AllocatePathNodeArrays();
        ResetPathNodeList();
        gCurWarpRec = nullptr;
        gCurWarpRecF = nullptr;
    }
    void TearDown() override
    {
        ReleasePathNodeArrays();
        DocumentTest::TearDown();
    }
};

inline void DocumentTest::SetKernPairForTest(ObjectRecHandle h)
{
    SetKernPair(lv::text_data(h)->kernTable, 'A', 'V', 100);
}

}
