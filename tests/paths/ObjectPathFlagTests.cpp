// Point flags of every stored path in the document, and glyph outlines judged by their
// segments.
#include "paths/GlyphOutlines.h"
#include "paths/PathNodeList.h"
#include "paths/StoredPaths.h"
#include "platform/fonts/FontRegistry.h"
#include "support/DocumentFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds document objects with a known four-node triangle, so the tests can compare each node's
// flags in the stored record against an exact list.
class ObjectPathFlagTest : public lv::test::PathDocumentTest {
protected:
    void SetUp() override
    {
        PathDocumentTest::SetUp();
        // Turned off so that the triangle's nodes stay exactly four; the expected vectors below
        // have four entries.
        gSubdivideStraightSegments = false;
    }
    // An object of the kind, with a stored triangle when asked; the stored nodes start
    // with the focused flag on the first.
    ObjectRecHandle add_object(unsigned kind, bool withPath)
    {
        ObjectRecHandle o = make(kind, { 10, 20, 60, 120 }, false);
        if (withPath) {
            ResetPathNodeList();
            AppendPathNode(0, 0, kPathMove, false);
            AppendPathNode(Long2Fix(10), 0, kPathLine, false);
            AppendPathNode(0, Long2Fix(10), kPathLine, false);
            AppendPathNode(0, 0, kPathClose, false);
            GetPathNode(0)->flags |= kPathNodeFocused;
            // The record starts as a zero-length handle and StoreNodeListInCustomPath fills it
            // from the working list, so the focus flag has to be set on node 0 before this call.
            auto record = TypedHandle<CustomPathRecord>(NewHandle(0));
            EXPECT_EQ(StoreNodeListInCustomPath(record), 1);
            // A path the object already holds is disposed before the new handle replaces it, since
            // the old handle would otherwise be lost.
            if ((*o)->customPathHandle)
                DisposeHandle((*o)->customPathHandle);
            (*o)->customPathHandle = record;
        }
        return o;
    }
    // Reads the stored record, not the working list, and masks off all but the two point flags so
    // that other bits cannot upset a comparison. An object without a path gives an empty vector.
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

// Kinds 9 and 10 take the flags. The kind 7 object has a path too but keeps its initial focus on
// node 0, and the object without a path must be passed over. The first argument drives the
// selected flag, the second the focused one.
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
    // Zeroed so that the check after the first call can only succeed if that call recorded the
    // character.
    gLastOutlinedCharacter = 0;
    EXPECT_TRUE(GlyphHasSegments('A', false));
    EXPECT_EQ(gLastOutlinedCharacter, 'A');
    EXPECT_GT(CountPathNodes(), 4);
    // A space outlines to nothing, but the request itself succeeded.
    EXPECT_FALSE(GlyphHasSegments(' ', true));
    EXPECT_EQ(gLastOutlinedCharacter, ' ');
    EXPECT_EQ(CountPathNodes(), 0);
}
