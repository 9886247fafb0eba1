// Point flags of every stored path in the document, and glyph outlines judged by their
// segments.
#include "paths/GlyphOutlines.h"
#include "paths/NeighbourServices.h"
#include "paths/PathNodeList.h"
#include "paths/StoredPaths.h"
#include "platform/fonts/FontRegistry.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class ObjectPathFlagTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        AllocatePathNodeArrays();
        ResetPathNodeList();
        gSubdivideStraightSegments = false;
    }
    void TearDown() override
    {
        while (gTopObjectHandle)
            DeleteObject(gTopObjectHandle);
        gCurObjectHandle = nullptr;
    }
    // An object of the kind linked at the back of the list, with a stored triangle when
    // asked; the stored nodes start with the focused flag on the first.
    ObjectRecHandle add_object(unsigned kind, bool withPath)
    {
        ObjectRecHandle o(NewHandleClear(sizeof(ObjectRec)));
        (*o)->set_type(kind);
        Handle data = NewHandleClear(IsTextKind(kind) ? sizeof(TextObjectData) : sizeof(PanelObjectData));
        std::memcpy(&(*o)->dataHandle, &data, sizeof data);
        if (!gTopObjectHandle) {
            gTopObjectHandle = o;
        } else {
            ObjectRecHandle last = gTopObjectHandle;
            while ((*last)->NextObjectRecH)
                last = (*last)->NextObjectRecH;
            (*last)->NextObjectRecH = o;
            (*o)->PrevObjectRecH = last;
        }
        if (withPath) {
            ResetPathNodeList();
            AppendPathNode(0, 0, kPathMove, false);
            AppendPathNode(Long2Fix(10), 0, kPathLine, false);
            AppendPathNode(0, Long2Fix(10), kPathLine, false);
            AppendPathNode(0, 0, kPathClose, false);
            GetPathNode(0)->flags |= kPathNodeFocused;
            auto record = TypedHandle<CustomPathRecord>(NewHandle(0));
            EXPECT_EQ(StoreNodeListInCustomPath(record), 1);
            (*o)->customPathHandle = record;
        }
        return o;
    }
    static std::vector<UInt16> flags_of(ObjectRecHandle o)
    {
        std::vector<UInt16> all;
        if (TypedHandle<CustomPathRecord> r = (*o)->customPathHandle)
            for (SInt32 i = 0; i < (*r)->nodeCount; ++i)
                all.push_back(UInt16((*r)->nodes[i].flags & (kPathNodeSelected | kPathNodeFocused)));
        return all;
    }
};

}

TEST_F(ObjectPathFlagTest, SetsBothFlagsOnPanelPathsOnly)
{
    ObjectRecHandle text = add_object(7, true);
    ObjectRecHandle panel = add_object(9, true);
    ObjectRecHandle plain = add_object(10, false);
    ObjectRecHandle pathObject = add_object(10, true);
    const UInt16 both = kPathNodeSelected | kPathNodeFocused;

    SetObjectPathPointFlags(true, true);
    EXPECT_EQ(flags_of(panel), std::vector<UInt16>(4, both));
    EXPECT_EQ(flags_of(pathObject), std::vector<UInt16>(4, both));
    EXPECT_EQ(flags_of(text), (std::vector<UInt16> { kPathNodeFocused, 0, 0, 0 }));
    EXPECT_TRUE(flags_of(plain).empty());

    SetObjectPathPointFlags(false, false);
    EXPECT_EQ(flags_of(panel), std::vector<UInt16>(4, 0));
    SetObjectPathPointFlags(true, false);
    EXPECT_EQ(flags_of(pathObject), std::vector<UInt16>(4, kPathNodeSelected));
}

TEST_F(ObjectPathFlagTest, AnEmptyDocumentIsLeftAlone)
{
    SetObjectPathPointFlags(true, true);
    EXPECT_FALSE(gTopObjectHandle);
}

TEST(GlyphSegments, ALetterHasSegmentsASpaceHasNone)
{
    AllocatePathNodeArrays();
    SInt16 number = lv::font_number("DejaVu Sans");
    ASSERT_NE(number, kInvalidFontFamily);
    gCurTextFont = number;
    gCurTextFace = 0;
    gLastOutlinedCharacter = 0;
    EXPECT_TRUE(GlyphHasSegments('A', false));
    EXPECT_EQ(gLastOutlinedCharacter, 'A');
    EXPECT_GT(CountPathNodes(), 4);
    // A space outlines to nothing, but the request itself succeeded.
    EXPECT_FALSE(GlyphHasSegments(' ', true));
    EXPECT_EQ(gLastOutlinedCharacter, ' ');
    EXPECT_EQ(CountPathNodes(), 0);
}
