/*
 * Checks the picture comments that describe an object inside a QuickDraw picture, and the route
 * PostScript text takes to the picture or the printer. The fixture draws into a small offscreen
 * world whose comment procedure can be replaced by one that copies each comment into a vector. A
 * test sets up an object, calls capture(), writes the comments and compares their kinds, sizes and
 * bytes; one test records a picture first and captures during playback.
 */
#include "model/ObjectPictureComments.h"
#include "documents/records/StoredRecordConverters.h"
#include "platform/core/ByteOrder.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "postscript/PrintingState.h"

#include "support/DocumentFixture.h"
#include "support/ProgramState.h"

#include <cstring>
#include <vector>

using lv::test::DocumentTest;

namespace {

struct Comment {
    SInt16 kind;
    SInt16 size;
    std::vector<UInt8> bytes;
};

// The QuickDraw callback has no parameter for caller data, so the fixture's vector is reached
// through this pointer. It must be set before capturing starts.
std::vector<Comment>* g_comments = nullptr;

void capture_comment(short kind, short size, Handle data)
{
    Comment c { kind, size, {} };
    // The bytes are copied because the handle belongs to the caller and may change or go away
    // after the call. A comment without data keeps an empty vector.
    if (data && size > 0)
        c.bytes.assign(reinterpret_cast<UInt8*>(*data), reinterpret_cast<UInt8*>(*data) + size);
    g_comments->push_back(std::move(c));
}

std::vector<SInt16> kinds_of(const std::vector<Comment>& comments)
{
    std::vector<SInt16> kinds;
    for (const Comment& c : comments)
        kinds.push_back(c.kind);
    return kinds;
}

}

class PictureCommentTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        Rect bounds { 0, 0, 40, 40 };
        // The current port and device are saved before the new world is made current, so teardown
        // can put them back.
        GetGWorld(&m_savedPort, &m_savedDevice);
        ASSERT_EQ(NewGWorld(&m_world, 32, &bounds, nullptr, nullptr, 0), noErr);
        SetGWorld(m_world, nullptr);
        // QuickDraw keeps a few blocks of its own after its first picture.
        PicHandle warm = OpenPicture(&bounds);
        PicComment(1, 0, nullptr);
        ClosePicture();
        KillPicture(warm);
        // The table is filled with the standard procedures first, so replacing the comment entry
        // leaves other drawing unchanged.
        SetStdCProcs(&m_procs);
        m_procs.commentProc = capture_comment;
        g_comments = &m_comments;
        // The baseline is counted after the world and the warm-up picture exist, so both are
        // already included in it.
        m_handles = lv::live_handle_count();
    }

    void TearDown() override
    {
        // The order matters: the custom procedures come off and the old port returns first, then
        // the base class compares handle counts, and the world goes last because the baseline
        // included it.
        SetPortGrafProcs(m_world, nullptr);
        SetGWorld(m_savedPort, m_savedDevice);
        g_comments = nullptr;
        gPrintingInProgress = 0;
        (void)PMRelease(gPrintSession);
        gPrintSession = 0;
        gPrinterAcceptsPostScript = 0;
        DocumentTest::TearDown(); // counts handles with the world still alive
        DisposeGWorld(m_world);
    }

    // Kept out of setup so that a test can first record a picture with the standard procedures,
    // which put comments into the open picture.
    void capture() { SetPortGrafProcs(m_world, &m_procs); }

    GWorldPtr m_world = nullptr;
    CGrafPtr m_savedPort = nullptr;
    GDHandle m_savedDevice = nullptr;
    CQDProcs m_procs {};
    std::vector<Comment> m_comments;
};

TEST_F(PictureCommentTest, TextObjectCarriesRecordContentTextAndZoomInOrder)
{
    ObjectRecHandle h = make(kTextObject);
    lv::set_object_text(h, u"Hi {there}");
    gZoomPercent = 150;
    capture();
    EXPECT_EQ(WriteObjectPictComments(h), 1);
    gZoomPercent = 100;
    ASSERT_EQ(kinds_of(m_comments),
        (std::vector<SInt16> { kObjectRecComment, kObjectContentComment, kObjectRTFDComment, kObjectZoomComment }));
    EXPECT_EQ(m_comments[0].size, 212);
    EXPECT_EQ(m_comments[1].size, 1546);
    // The zoom is stored as a big-endian 32-bit number, independent of the host's byte order.
    EXPECT_EQ(lv::load_be32(m_comments[3].bytes.data()), 150u);

    // The record travels in stored order with its memory references cleared.
    ASSERT_EQ(m_comments[0].bytes.size(), sizeof(ObjectRec));
    ObjectRec& rec = *reinterpret_cast<ObjectRec*>(m_comments[0].bytes.data());
    ObjectRecFromDisk(&rec);
    EXPECT_EQ(rec.type(), unsigned(kTextObject));
    EXPECT_FALSE(rec.dataHandle);
    EXPECT_FALSE(rec.NextObjectRecH);
    EXPECT_FALSE(rec.alternateStatesH);
    TextObjectData data;
    std::memcpy(&data, m_comments[1].bytes.data(), sizeof data);
    TextObjectDataFromDisk(&data);
    EXPECT_FALSE(data.teHandle);
    EXPECT_FALSE(data.kernTable);
    EXPECT_EQ(data.shape.boundsR.right, lv::text_data(h)->shape.boundsR.right);
    std::string rtf(m_comments[2].bytes.begin(), m_comments[2].bytes.end());
    // Braces delimit groups in RTF, so those in the text have to be escaped with a backslash.
    EXPECT_NE(rtf.find("Hi \\{there\\}"), std::string::npos) << rtf;
}

TEST_F(PictureCommentTest, EmptyTextWritesNoStyledTextAndAFrameOnlyRecordAndZoom)
{
    ObjectRecHandle text = make(kTextObject);
    lv::set_object_text(text, u"");
    ObjectRecHandle frame = make(kFrameObject);
    capture();
    // Empty text drops the styled text comment but keeps the content one. A frame object drops the
    // content too, leaving the record and the zoom.
    WriteObjectPictComments(text);
    EXPECT_EQ(kinds_of(m_comments), (std::vector<SInt16> { kObjectRecComment, kObjectContentComment, kObjectZoomComment }));
    m_comments.clear();
    WriteObjectPictComments(frame);
    EXPECT_EQ(kinds_of(m_comments), (std::vector<SInt16> { kObjectRecComment, kObjectZoomComment }));
}

TEST_F(PictureCommentTest, SeriesObjectKeepsItsStateHeaderInTheExtraField)
{
    ObjectRecHandle h = make(kPanelObject);
    make_series(h, 2, { true, true, true });
    capture();
    WriteObjectPictComments(h);
    ASSERT_FALSE(m_comments.empty());
    ASSERT_EQ(m_comments[0].bytes.size(), sizeof(ObjectRec));
    ObjectRec& rec = *reinterpret_cast<ObjectRec*>(m_comments[0].bytes.data());
    ObjectRecFromDisk(&rec);
    // The slot is non-zero just to mark a series; it is not a usable handle. The count and kind
    // travel in the record's header field, and the live object must stay unchanged.
    EXPECT_TRUE(rec.alternateStatesH) << "readers test the slot for non-zero";
    EXPECT_EQ(+rec.alternateStateRecTop96Bits.numOfAlternateStates, 3u);
    EXPECT_EQ(rec.alternateStateRecTop96Bits.imageSeriesType(), 2u);
    EXPECT_TRUE((*h)->alternateStatesH) << "the object keeps its series";
}

TEST_F(PictureCommentTest, CommentsSurviveRecordingAndPlayback)
{
    ObjectRecHandle h = make(kPanelObject);
    Rect frame { 0, 0, 10, 10 };
    PicHandle pic = OpenPicture(&frame);
    WriteObjectPictComments(h);
    ClosePicture();
    ASSERT_TRUE(pic);
    // The procedures go in after the picture is closed, so the captured comments can come from
    // DrawPicture alone.
    capture();
    DrawPicture(pic, &frame);
    KillPicture(pic);
    EXPECT_EQ(kinds_of(m_comments), (std::vector<SInt16> { kObjectRecComment, kObjectContentComment, kObjectZoomComment }));
    ASSERT_EQ(m_comments.size(), 3u);
    EXPECT_EQ(m_comments[1].size, 1216);
}

TEST_F(PictureCommentTest, PostScriptPaddingAndPrinterPassThrough)
{
    Handle ps = NewHandle(5);
    std::memcpy(*ps, "abcde", 5);
    capture();
    // Five bytes are padded with a zero to the even size 6 for the comment. The padding is
    // temporary: the caller's handle must be back at 5 bytes afterwards.
    EmitPostScriptHandle(kPostScriptHandleComment, 5, ps);
    ASSERT_EQ(m_comments.size(), 1u);
    EXPECT_EQ(m_comments[0].size, 6);
    EXPECT_EQ(m_comments[0].bytes.back(), 0);
    EXPECT_EQ(GetHandleSize(ps), 5) << "the handle is its own size again";

    m_comments.clear();
    // Text goes to the printer when printing is on, a session exists and the printer accepts
    // PostScript. Even then the comment kind matters, as the call with 191 shows.
    gPrintingInProgress = 1;
    ASSERT_EQ(PMCreateSession(&gPrintSession), noErr);
    gPrinterAcceptsPostScript = 1;
    EmitPostScriptHandle(kPostScriptHandleComment, 5, ps);
    EXPECT_TRUE(m_comments.empty()) << "the text went to the printer, not into the picture";
    EXPECT_EQ(lv::print_session_postscript(gPrintSession).substr(0, 5), "abcde");
    EmitPostScriptHandle(191, 5, ps); // another kind still goes into the picture
    EXPECT_EQ(m_comments.size(), 1u);
    DisposeHandle(ps);
}
