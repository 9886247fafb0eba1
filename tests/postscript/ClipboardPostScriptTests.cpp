// The clipboard picture with embedded PostScript: the bitmap between PostScriptBegin and
// PostScriptEnd, after the placement probes and the objects' PostScript in PostScriptHandle
// comments; without PostScript only the drawing comments frame the bitmap.
#include "render/RenderFixture.h"

#include "foundation/QDStateSavers.h"
#include "model/ObjectPictureComments.h"
#include "platform/files/Resources.h"
#include "postscript/PostScriptOutputState.h"
#include "postscript/PostScriptPicture.h"

#include <string>
#include <vector>

namespace {

using namespace lv::test;

struct Comment {
    SInt16 kind;
    std::string text;
};

// The picture comment callback has no parameter for caller data, so the list it fills is reached
// through this global. It is non-null only while comments_of is drawing.
std::vector<Comment>* g_comments = nullptr;

// Runs once for each comment DrawPicture meets, so the list keeps their order. It uses g_comments
// unchecked: the pointer must be set before this procedure is hooked to a port.
void capture_comment(short kind, short size, Handle data)
{
    Comment c { kind, {} };
    // Comments without data are recorded too, with an empty text, because the tests also check
    // bare kinds such as 130.
    if (data && size > 0)
        c.text.assign(*data, std::size_t(size));
    g_comments->push_back(std::move(c));
}

class ClipboardPostScriptTest : public RenderTest {
protected:
    void SetUp() override
    {
        Str255 item;
        GetIndString(item, 270, 1);
        RenderTest::SetUp();
        StyleSpec red;
        red.fill = { 1, { 0xFFFF, 0, 0 }, {}, 0 };
        // The rectangle is top, left, bottom, right, so the panel is 90 - 30 = 60 wide, the 60
        // that the first test looks for in the scaling line.
        panel({ 20, 30, 60, 90 }, red);
    }
    void TearDown() override
    {
        // These globals outlive the fixture. The second test never sets gPSForPicture and relies
        // on finding it at 0.
        gPSForPicture = 0;
        gClipboardPSWanted = 0;
        g_comments = nullptr;
        RenderTest::TearDown();
    }
    // The comments of the picture as drawing it meets them.
    std::vector<Comment> comments_of(PicHandle picture)
    {
        std::vector<Comment> found;
        g_comments = &found;
        PageWorld page({ 0, 0, 100, 120 });
        CQDProcs procs {};
        // The standard procedures must be filled in before commentProc is replaced, so everything
        // except comments still draws normally.
        SetStdCProcs(&procs);
        procs.commentProc = capture_comment;
        SetPortGrafProcs(page.world, &procs);
        {
            StSaveGWorld saved(page.world);
            Rect frame = (*picture)->picFrame;
            DrawPicture(picture, &frame);
        }
        // The port holds a pointer to the local procs, so it is unhooked before the function
        // returns.
        SetPortGrafProcs(page.world, nullptr);
        g_comments = nullptr;
        return found;
    }
};

TEST_F(ClipboardPostScriptTest, ThePictureCarriesItsPostScriptAroundTheBitmap)
{
    gPSForPicture = 1;
    PicHandle picture = nullptr;
    ASSERT_TRUE(MakePostScriptPicture(&picture, 0, 0, 100, 0, true));
    gPSForPicture = 0;
    const std::vector<Comment> found = comments_of(picture);
    KillPicture(picture);
    // Also guards the indexing below, where size() - 3 would wrap around on a shorter list.
    ASSERT_GE(found.size(), 6u);
    EXPECT_EQ(found.front().kind, 130);
    EXPECT_EQ(found.back().kind, 131);
    // Drawing the bitmap is no comment, so 190 and 191 stand next to each other and the list ends
    // 190, 191, 131.
    EXPECT_EQ(found[found.size() - 2].kind, 191) << "the bitmap ends its PostScript";
    EXPECT_EQ(found[found.size() - 3].kind, 190) << "and follows a PostScriptBegin";
    std::string postscript;
    // Joins the texts in drawing order, so a search also finds a phrase split between two
    // comments.
    for (const Comment& c : found)
        if (c.kind == kPostScriptHandleComment)
            postscript += c.text;
    EXPECT_NE(postscript.find("currentpoint /picOriginY exch def"), std::string::npos);
    EXPECT_NE(postscript.find("/newXScale newWidth 60 div def"), std::string::npos) << "the frame's width";
    EXPECT_NE(postscript.find("LettrovaneDict begin"), std::string::npos) << "the objects";
    EXPECT_NE(postscript.find("/psb /mypsb load store"), std::string::npos);
}

TEST_F(ClipboardPostScriptTest, WithoutPostScriptOnlyTheDrawingCommentsFrameTheBitmap)
{
    PicHandle picture = nullptr;
    ASSERT_TRUE(MakePostScriptPicture(&picture, 0, 0, 100, 0, true));
    const std::vector<Comment> found = comments_of(picture);
    KillPicture(picture);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].kind, 130);
    EXPECT_EQ(found[1].kind, 131);
}

}
