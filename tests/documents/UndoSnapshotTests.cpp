#include "ContentsDocumentFixture.h"

#include "documents/records/UndoSnapshots.h"
#include "model/WindowTable.h"

#include <fstream>

namespace {

class UndoSnapshot : public lv::test::ContentsDocumentTest {
protected:
    void SetUp() override
    {
        ContentsDocumentTest::SetUp();
        lv::reset_undo_snapshots();
    }
    void TearDown() override
    {
        lv::reset_undo_snapshots();
        ContentsDocumentTest::TearDown();
    }
};

TEST_F(UndoSnapshot, UndoAndRedoAlternateAndADamagedSlotKeepsTheDocument)
{
    build_full_document();
    const std::string original = save();
    ASSERT_EQ(SaveUndoSnapshot(), noErr);
    make(kFrameObject, { 1, 1, 9, 9 });
    make(kFrameObject, { 2, 2, 9, 9 });
    const SInt32 changed = CountObjects();

    ASSERT_EQ(RestoreUndoSnapshot(), noErr);
    EXPECT_EQ(CountObjects(), changed - 2);
    // The undo clears every object's undo mark; otherwise the document is the original.
    SetObjectsUndoApplies(1);
    EXPECT_TRUE(save() == original);
    ASSERT_EQ(RestoreUndoSnapshot(), noErr);
    EXPECT_EQ(CountObjects(), changed);

    // The slot to be read next is damaged: the undo fails and nothing is lost.
    SInt16 vRefNum;
    SInt32 dirID;
    ASSERT_EQ(FindFolder(kUserDomain, kTemporaryFolderType, kCreateFolder, &vRefNum, &dirID), noErr);
    for (const char* name : { "/Undo Snapshot", "/Undo Snapshot2" })
        std::ofstream(lv::path_of_directory_id(dirID) + name, std::ios::binary) << std::string(600, '\x7f');
    EXPECT_NE(RestoreUndoSnapshot(), noErr);
    EXPECT_EQ(CountObjects(), changed);
}

}
