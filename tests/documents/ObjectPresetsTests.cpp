#include "documents/ObjectPresets.h"

#include "foundation/QDStateSavers.h"
#include "model/AlternateStateRec.h"
#include "model/AlternateStates.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectList.h"
#include "model/Undo.h"
#include "platform/core/ByteOrder.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "render/output/ClipboardPicture.h"
#include "render/SelectionServices.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Dialogs.h"
#include "render/page/PageGeometry.h"
#include "shell/LibraryResourceFiles.h"

#include "ContentsDocumentFixture.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

using lv::test::ContentsDocumentTest;

namespace {

// A preset table of `records` in host order, as the flipper leaves it after loading.
Handle preset_table(const std::vector<ObjectPresetRecord>& records)
{
    Handle h = NewHandleClear(Size(10 + 16 * records.size()));
    const SInt16 count = SInt16(records.size());
    std::memcpy(*h + 8, &count, 2);
    std::memcpy(*h + 10, records.data(), 16 * records.size());
    return h;
}

}

class ObjectPresets : public ContentsDocumentTest {
protected:
    void SetUp() override
    {
        ContentsDocumentTest::SetUp();
        char tmpl[] = "/tmp/lv-presets-test-XXXXXX";
        ASSERT_TRUE(::mkdtemp(tmpl));
        m_dir = tmpl;
        FSSpec fsSpec {};
        (void)lv::spec_from_path(m_dir + "/Effects", &fsSpec); // the file does not exist yet
        FSpCreateResFile(&fsSpec, 0, 0, 0);
        m_savedLibrary = gLibraryRefNum6;
        gLibraryRefNum6 = FSpOpenResFile(&fsSpec, fsRdWrPerm);
        ASSERT_GE(gLibraryRefNum6, 0);
        // Pictures are recorded in the current port.
        Rect bounds { 0, 0, 16, 16 };
        ASSERT_EQ(NewGWorld(&m_world, 32, &bounds, nullptr, nullptr, 0), noErr);
        m_saved.emplace();
        SetGWorld(m_world, nullptr);
    }
    void TearDown() override
    {
        m_saved.reset();
        DisposeGWorld(m_world);
        CloseResFile(gLibraryRefNum6);
        gLibraryRefNum6 = m_savedLibrary;
        DisposeClipboardPicture();
        lv::reset_object_presets();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
        ContentsDocumentTest::TearDown();
    }

    ObjectRecHandle panel(Rect r, SInt16 colour)
    {
        ObjectRecHandle h = make(kPanelObject, r);
        lv::panel_data(h)->style.styleVersion = kCurrentStyleVersion;
        lv::panel_data(h)->style.mainFillForeColor = colour;
        return h;
    }

    // Saves every object as object list `id` of the library and empties the document.
    void store_all_as(ResID id)
    {
        FlattenAlternateStates();
        ASSERT_EQ(SaveObjectListResource(gLibraryRefNum6, kObjectListType, id), noErr);
        RestoreAlternateStates();
        DeleteAllObjects();
    }

    std::string m_dir;
    SInt16 m_savedLibrary = -1;
    GWorldPtr m_world = nullptr;
    std::optional<StSaveGWorld> m_saved;
};

TEST_F(ObjectPresets, ObjectListsRoundTripThroughTheLibraryAndReplaceTheirOldCopy)
{
    panel({ 10, 10, 50, 60 }, 5);
    make(kFrameObject, { 70, 70, 90, 95 });
    store_all_as(300);
    // Saving again replaces the list: the file holds one of that id.
    panel({ 10, 10, 50, 60 }, 7);
    panel({ 60, 10, 90, 60 }, 8);
    make(kFrameObject, { 70, 70, 90, 95 });
    store_all_as(300);
    UseResFile(gLibraryRefNum6);
    EXPECT_EQ(Count1Resources(kObjectListType), 1);

    gFileIsDirty = 0;
    EXPECT_EQ(LoadObjectListResource(gLibraryRefNum6, kObjectListType, 300, true), 1);
    EXPECT_EQ(CountObjects(), 3);
    EXPECT_EQ(CountSelectedObjects(), 3);
    EXPECT_EQ(gFileIsDirty, 1);
    DeleteAllObjects();

    // Without the user's paste the objects come quietly; a missing list adds nothing.
    gFileIsDirty = 0;
    EXPECT_EQ(LoadObjectListResource(gLibraryRefNum6, kObjectListType, 300, false), 1);
    EXPECT_EQ(CountObjects(), 3);
    EXPECT_EQ(gFileIsDirty, 0);
    EXPECT_EQ(LoadObjectListResource(gLibraryRefNum6, kObjectListType, 301, true), 1);
    EXPECT_EQ(CountObjects(), 3);
}

TEST_F(ObjectPresets, PresetItemsAndTheirRecordsAreCheckedBeforeAnythingIsPasted)
{
    // Which items are presets.
    for (SInt16 n : { 9, 23, 26, 42, 45, 49 })
        EXPECT_TRUE(lv::is_object_preset_item(n)) << n;
    for (SInt16 n : { 8, 24, 25, 43, 44, 50 })
        EXPECT_FALSE(lv::is_object_preset_item(n)) << n;
    for (SInt16 n : { 9, 18, 26, 28, 38 })
        EXPECT_TRUE(lv::is_state_preset_item(n)) << n;
    for (SInt16 n : { 19, 27, 39, 45 })
        EXPECT_FALSE(lv::is_state_preset_item(n)) << n;

    // No table: nothing happens.
    make(kFrameObject, { 5, 5, 20, 20 });
    EXPECT_EQ(ApplyObjectPreset(20), 0);
    EXPECT_EQ(CountObjects(), 1);
    // A table too short for the item is no preset either, and a non-preset item is refused.
    ObjectPresetRecord r {};
    r.objectListID = 300;
    gObjectPresetTable = preset_table({ r, r });
    EXPECT_EQ(ApplyObjectPreset(20), 0);
    EXPECT_EQ(ApplyObjectPreset(24), 0);
    EXPECT_EQ(CountObjects(), 1);
}

TEST_F(ObjectPresets, PastedPresetsMoveByTheirOffsetsOnlyWhenTheyFitThePage)
{
    panel({ 10, 10, 50, 60 }, 5);
    store_all_as(300);
    gCurDocTemplate.overallBounds = { 0, 0, 792, 612 };
    std::vector<ObjectPresetRecord> records(20);
    records[19].objectListID = 300; // item 20
    records[19].offsetH = 30;
    records[19].offsetV = 12;
    gObjectPresetTable = preset_table(records);
    make(kFrameObject, { 200, 200, 220, 220 });
    ASSERT_EQ(ApplyObjectPreset(20), 1);
    ASSERT_EQ(CountObjects(), 2);
    ObjectRecHandle pasted = gTopObjectHandle;
    EXPECT_TRUE((*pasted)->active());
    EXPECT_FALSE((*lv::next_of(pasted))->active()) << "the old selection is dropped";
    const Rect r = (*pasted)->actualRect;
    EXPECT_EQ(r.left, 10 + 30);
    EXPECT_EQ(r.top, 10 + 12);

    // A page narrower than the preset: it stays where the paste put it.
    DeleteAllObjects();
    gCurDocTemplate.overallBounds = { 0, 0, 30, 30 };
    ASSERT_EQ(ApplyObjectPreset(20), 1);
    EXPECT_EQ((*gTopObjectHandle)->actualRect.left, 10);
}

TEST_F(ObjectPresets, AStatePresetCarriesItsStatesAndStylesOntoTheSelectedObject)
{
    // The preset: a panel with three animation states of three colours.
    ObjectRecHandle preset = panel({ 0, 0, 40, 80 }, 11);
    TypedHandle<AlternateStateRec> series = make_series(preset, 2, { true, true, true });
    for (SInt32 i = 1; i < 3; ++i) {
        ObjectRecHandle s = (*series)->states[i];
        lv::panel_data(s)->style.styleVersion = kCurrentStyleVersion;
        lv::panel_data(s)->style.mainFillForeColor = SInt16(11 + i);
        lv::panel_data(s)->style.mainFillFuzziness = 40;
        (*s)->set_durationSliderVal(unsigned(5 + i));
    }
    store_all_as(310);
    std::vector<ObjectPresetRecord> records(9);
    records[8].objectListID = 310; // item 9, a state preset
    records[8].copyFlags = kPresetCopyStyles;
    records[8].stateWord = UInt16(2 << 7); // state 2 becomes the reference frame
    gObjectPresetTable = preset_table(records);

    // The target is twice the preset's size and already has states of its own.
    ObjectRecHandle target = panel({ 100, 100, 180, 260 }, 3);
    make_series(target, 2, { true, true });
    SetActiveObject(target);
    ASSERT_EQ(CountSelectedObjects(), 1);
    ASSERT_EQ(ApplyObjectPreset(9), 1);

    ASSERT_EQ(CountObjects(), 1) << "the pasted preset is gone";
    ObjectRecHandle shown = gTopObjectHandle;
    TypedHandle<AlternateStateRec> states = (*shown)->alternateStatesH;
    ASSERT_TRUE(states);
    ASSERT_EQ((*states)->stateCount(), 3);
    for (SInt32 i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ObjectRecHandle s = (*states)->states[i];
        ASSERT_TRUE(s && *s);
        const PanelObjectData* d = lv::panel_data(s);
        EXPECT_EQ(d->style.mainFillForeColor, 11 + i);
        EXPECT_EQ((*s)->isReferenceFrame(), i == 2);
        if (i > 0) {
            EXPECT_EQ((*s)->durationSliderVal(), unsigned(5 + i));
            // Fuzziness follows the size: the target's shape is twice the preset's.
            EXPECT_EQ(d->style.mainFillFuzziness, 80);
        }
        // The target keeps its own shape.
        EXPECT_EQ(d->docShape.boundsR.right - d->docShape.boundsR.left, 160);
    }
}

TEST_F(ObjectPresets, ReducingToTheReferenceStateKeepsTheMarkedState)
{
    ObjectRecHandle h = panel({ 0, 0, 40, 80 }, 1);
    TypedHandle<AlternateStateRec> series = make_series(h, 2, { true, true, true, true });
    ObjectRecHandle marked = (*series)->states[2];
    lv::panel_data(marked)->style.mainFillForeColor = 42;
    (*marked)->set_isReferenceFrame(1);
    ReduceToReferenceState(&h);
    ASSERT_TRUE(h);
    EXPECT_FALSE((*h)->alternateStatesH);
    EXPECT_EQ(CountObjects(), 1);
    EXPECT_EQ(lv::panel_data(gTopObjectHandle)->style.mainFillForeColor, 42);
}

TEST_F(ObjectPresets, FillSeriesEntriesGoToThePanelByPositionOffsetAndRepeat)
{
    ObjectRecHandle text = make(kTextObject, { 0, 0, 40, 200 });
    TextObjectData* t = lv::text_data(text);
    t->setFillSeriesCount(4);
    for (int i = 0; i < 15; ++i)
        t->fillSeriesEntry(i) = UInt8(100 + i);
    t->textFlags = 0x4000 >> 1; // swatch 1 is a spot colour
    struct Case {
        unsigned type;
        unsigned start, offset;
        bool repeat;
        SInt32 c;
        SInt32 entry; // -1: nothing changes
        unsigned kind;
    };
    const Case cases[] = {
        { 1, 0, 0, true, 0, 0, 1 },
        { 1, 0, 0, true, 5, 1, 1 },
        { 2, 2, 0, true, 0, 2, 1 },   // i = -2 raised to 2
        { 3, 0, 3, true, 1, 4, 1 },
        { 1, 0, 0, false, 9, 3, 1 },  // past the end without repeat: the last entry
        { 4, 0, 0, true, 2, 2, 2 },   // image series
        { 7, 0, 0, true, 0, -1, 0 },  // another type: nothing
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.c);
        TextObjectData& d = *lv::text_data(text);
        d.style.fillSeriesType = UInt16(k.type);
        d.style.set_fillSeriesStartPos(k.start);
        d.style.set_fillSeriesOffset(k.offset);
        d.style.set_fillSeriesRepeat(k.repeat);
        StyleRecord panelStyle {};
        ApplyFillSeriesEntryToPanel(text, &d.style, &panelStyle, k.c);
        if (k.entry < 0) {
            EXPECT_EQ(panelStyle.mainFillTextureType.fillKind(), 0u);
            continue;
        }
        EXPECT_EQ(panelStyle.mainFillTextureType.fillKind(), k.kind);
        if (k.kind == 1) {
            EXPECT_EQ(panelStyle.mainFillForeColor, 100 + k.entry);
            EXPECT_EQ(panelStyle.mainFillForeColorInfo.spotColor(), k.entry == 1 ? 1u : 0u);
        } else {
            EXPECT_EQ(panelStyle.mainFillImage, 100 + k.entry);
        }
    }
}

TEST_F(ObjectPresets, StoreDocumentAsPresetAsksWhichPresetAndLeavesTheDocumentAlone)
{
    const std::size_t before = lv::live_handle_count();
    // The question comes from the program's resources as they are built now.
    lv::reopen_application_resources();
    std::vector<ObjectPresetRecord> records(9);
    records[8].objectListID = 301; // item 9, the first preset the popup offers
    gObjectPresetTable = preset_table(records);
    lv::input::begin_script();
    const Point store { 120 + 110, 120 + 340 }, cancel { 120 + 110, 120 + 240 };
    auto answer = [](Point p) {
        lv::input::mouse_down(p);
        lv::input::mouse_up(p);
    };
    // A first store reads the question's resources, which stay loaded: before counting.
    make(kFrameObject, { 5, 5, 20, 20 });
    answer(store);
    EXPECT_EQ(StoreObjectPresetCommand(), 0);
    DeleteAllObjects();
    // Counted without the library's list, which closing the library frees.
    m_handles = m_handles + lv::live_handle_count() - before - 1;

    panel({ 10, 10, 50, 60 }, 5);
    panel({ 60, 10, 90, 60 }, 6);
    SelectAllObjects(false);
    answer(store);
    EXPECT_EQ(StoreObjectPresetCommand(), 0) << "stored without error";
    // Cancel stores nothing.
    answer(cancel);
    records[8].objectListID = 302;
    DisposeHandle(gObjectPresetTable);
    gObjectPresetTable = preset_table(records);
    EXPECT_EQ(StoreObjectPresetCommand(), 0);
    EXPECT_EQ(lv::input::pending(), 0u);
    lv::input::end_script();

    EXPECT_EQ(CountObjects(), 2);
    EXPECT_EQ(CountSelectedObjects(), 0);
    UseResFile(gLibraryRefNum6);
    EXPECT_EQ(Count1Resources(kObjectListType), 1);
    DeleteAllObjects();
    EXPECT_EQ(LoadObjectListResource(gLibraryRefNum6, kObjectListType, 301, false), 1);
    EXPECT_EQ(CountObjects(), 2) << "the list holds the two panels of the second store";
}
