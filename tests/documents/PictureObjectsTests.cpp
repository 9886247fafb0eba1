/*
 * Tests how objects travel inside QuickDraw pictures: a document's objects are written into
 * picture comments, the document is emptied, and the objects are rebuilt from the picture's bytes.
 * The input is either a real clipboard picture copied from a fixture document, or a small picture
 * assembled by hand whose comments can be damaged one at a time. Rebuilt objects land in the
 * global list that starts at gTopObjectHandle, and collected URL lists in gCollectedObjectURLs.
 * The tests therefore inspect those globals, and the loops that read many pictures delete the
 * objects between rounds.
 */
#include "documents/PictureObjects.h"

#include "cocoa/text/ObjectTextBridge.h"
#include "model/AlternateStateRec.h"
#include "model/AlternateStates.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectPictureComments.h"
#include "platform/core/ByteOrder.h"
#include "render/output/ClipboardPicture.h"
#include "foundation/QDStateSavers.h"
#include "platform/quickdraw/QDOffscreen.h"

#include "ContentsDocumentFixture.h"

#include <random>
#include <vector>

using lv::test::ContentsDocumentTest;

namespace {

// Copies the bytes out, so the result stays valid after the handle is resized or disposed of. The
// handle must not be null.
std::vector<UInt8> bytes_of(Handle h)
{
    return { reinterpret_cast<UInt8*>(*h), reinterpret_cast<UInt8*>(*h) + GetHandleSize(h) };
}

// A picture (from its size word on) holding the given long comments, then a rectangle.
struct Comment {
    SInt16 kind;
    // The payload without padding. picture_of stores its length in a 16-bit word, so it may hold
    // at most 65535 bytes.
    std::vector<UInt8> data;
};

// Builds a version 2 picture in the order the format demands: size, frame, version, header, then
// opcodes. With no comments the result is 54 bytes long and its size word reads 0x0036.
std::vector<UInt8> picture_of(const std::vector<Comment>& comments)
{
    std::vector<UInt8> p(2, 0);
    auto u16 = [&](UInt16 v) { p.push_back(UInt8(v >> 8)); p.push_back(UInt8(v)); };
    for (SInt16 v : { 0, 0, 40, 40 })
        u16(UInt16(v));
    u16(0x0011); u16(0x02FF);
    u16(0x0C00); u16(0xFFFE); u16(0);
    // Resolutions are 16.16 fixed-point numbers, so each pair 72, 0 means 72.0 dots per inch. The
    // source rectangle 0, 0, 40, 40 repeats the frame, and the last two words are reserved.
    for (UInt16 v : { 72, 0, 72, 0, 0, 0, 40, 40, 0, 0 })
        u16(v);
    u16(0x001E);
    for (const Comment& c : comments) {
        // The length written here is that of the data alone; a padding byte is not counted.
        u16(0x00A1); u16(UInt16(c.kind)); u16(UInt16(c.data.size()));
        p.insert(p.end(), c.data.begin(), c.data.end());
        // Opcodes of a version 2 picture start at even offsets. Three data bytes after the six of
        // opcode, kind and length make nine, so one zero follows while the stored length stays 3.
        if (p.size() & 1)
            p.push_back(0);
    }
    u16(0x0031);
    for (SInt16 v : { 2, 2, 20, 20 })
        u16(UInt16(v));
    u16(0x00FF);
    // The size is known only now and replaces the two zero bytes placed at the start.
    lv::store_be16(p.data(), UInt16(p.size()));
    return p;
}

// An object record comment of the kind, in stored order, with its tag and rectangle.
std::vector<UInt8> record_of(unsigned kind, UInt32 stateCount = 0, UInt32 stateIndex = 0, bool isState = false)
{
    std::vector<UInt8> r(212, 0);
    lv::store_be16(r.data(), UInt16(kind));
    if (isState)
        lv::store_be16(r.data() + 2, 0x8000);
    // The words at offsets 6 and 8 become 4 (top, left), those at 10 and 12 become 30 (bottom,
    // right).
    for (int i = 0; i < 4; ++i)
        lv::store_be16(r.data() + 6 + 2 * i, UInt16(i < 2 ? 4 : 30));
    lv::store_be32(r.data() + 32, kObjectMagicNumber);
    // A state made with stateCount 0 still gets the 1 at offset 56, while its count at 116 stays
    // 0.
    if (stateCount || isState) {
        lv::store_be32(r.data() + 56, 1);
        lv::store_be32(r.data() + 116, stateCount);
    }
    // This offset comes from the host structure, so it holds as long as ObjectRec is laid out like
    // the stored record.
    lv::store_be32(r.data() + offsetof(ObjectRec, altStateIndex), stateIndex);
    return r;
}

// Placed after an object's comments to end that object. The data is the big-endian long 100.
const Comment kEnd { kObjectZoomComment, { 0, 0, 0, 100 } };

}

// Adds a copy step and a list walk to the document fixture, and empties the picture globals after
// each test so that nothing collected by one test reaches the next.
class PictureObjectsTest : public ContentsDocumentTest {
protected:
    void TearDown() override
    {
        lv::reset_picture_object_collection();
        DisposeClipboardPicture();
        ContentsDocumentTest::TearDown();
    }

    // Copies every object as the clipboard does and empties the document.
    std::vector<UInt8> copy_all_and_clear()
    {
        // The copy takes the selection, so each object in the list is made active first.
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
            (*h)->set_active(1);
        // The picture is recorded in the current port.
        StSaveGWorld saved;
        GWorldPtr world = nullptr;
        Rect bounds { 0, 0, 16, 16 };
        EXPECT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
        SetGWorld(world, nullptr);
        // States travel as objects of the list, as the Edit menu's copy sends them.
        FlattenAlternateStates();
        MakeSelectionPicture(0);
        // Has to follow the recording and precede the deletion: the states go back into their
        // series before the objects are deleted.
        RestoreAlternateStates();
        // The saved port comes back before the offscreen world is disposed of, or the current port
        // would be one that no longer exists.
        saved.Restore();
        DisposeGWorld(world);
        EXPECT_TRUE(gClipboardPicture);
        std::vector<UInt8> bytes = bytes_of(gClipboardPicture);
        DeleteAllObjects();
        return bytes;
    }

    // Follows the list links from the top object. A state that is reachable only through its
    // series does not appear here, so the size of the result shows whether states leaked into the
    // list.
    std::vector<ObjectRecHandle> objects() const
    {
        std::vector<ObjectRecHandle> list;
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
            list.push_back(h);
        return list;
    }
};

TEST_F(PictureObjectsTest, ClipboardPictureGivesBackTextPanelWithStatesAndPicture)
{
    ObjectRecHandle panel = make(kPanelObject, { 300, 20, 380, 200 });
    (*panel)->customPathHandle = TypedHandle<CustomPathRecord>(two_node_path());
    (*panel)->objectName = { 3, { 'B', 'o', 'x' } };
    lv::panel_data(panel)->style.styleVersion = kCurrentStyleVersion;
    lv::panel_data(panel)->style.mainFillForeColor = 37;
    make_series(panel, 1, { true, true, true });
    ObjectRecHandle text = make(kTextObject, { 50, 60, 90, 260 });
    lv::set_object_text(text, u"Pasted {text}");
    // Taken by value, because copy_all_and_clear deletes the panel before the comparison.
    const PanelObjectData panelBefore = *lv::panel_data(panel);

    PicHandle picture = PicHandle(NewHandle(0));
    const std::vector<UInt8> bytes = copy_all_and_clear();
    SetHandleSize(picture, Size(bytes.size()));
    // The handle is dereferenced after SetHandleSize, since resizing may move its block.
    std::memcpy(*picture, bytes.data(), bytes.size());
    ExtractPictureObjectData(&picture, 1, 1, false);
    // The picture is gone before the objects are examined, so they must hold their own copies of
    // text, path and style.
    KillPicture(picture);

    const std::vector<ObjectRecHandle> list = objects();
    ASSERT_EQ(list.size(), 2u) << "the two states stay out of the list";
    // The text was made after the panel and is expected above it, hence first in the list.
    ObjectRecHandle newText = list[0];
    ObjectRecHandle newPanel = list[1];
    ASSERT_EQ((*newText)->type(), unsigned(kTextObject));
    ASSERT_EQ((*newPanel)->type(), unsigned(kPanelObject));
    EXPECT_EQ(lv::object_text(newText), u"Pasted {text}");
    EXPECT_TRUE((*newText)->tempFlag());

    const PanelObjectData& p = *lv::panel_data(newPanel);
    ASSERT_EQ(p.style.styleVersion, panelBefore.style.styleVersion);
    EXPECT_EQ(p.style.mainFillForeColor, 37);
    EXPECT_EQ(p.style.mainFillTextureType.fillKind(), panelBefore.style.mainFillTextureType.fillKind());
    EXPECT_EQ(std::memcmp(&p.shape, &panelBefore.shape, sizeof p.shape), 0);
    EXPECT_EQ((*newPanel)->objectName.length, 3);
    ASSERT_TRUE((*newPanel)->customPathHandle);
    EXPECT_EQ(GetHandleSize((*newPanel)->customPathHandle), Size(kCustomPathHeaderSize + 2 * kStoredPathNodeSize));

    auto series = (*newPanel)->alternateStatesH;
    ASSERT_TRUE(series);
    ASSERT_EQ((*series)->stateCount(), 3);
    EXPECT_EQ((*series)->states[0], newPanel);
    // State 0 is the listed panel itself. States 1 and 2 share its series handle but have no next
    // link, so deleting or walking the list reaches them only through the series.
    for (int i = 1; i < 3; ++i) {
        ObjectRecHandle s = (*series)->states[i];
        ASSERT_TRUE(s) << i;
        EXPECT_EQ((*s)->alternateStatesH, series);
        EXPECT_FALSE((*s)->NextObjectRecH);
        EXPECT_EQ((*s)->type(), unsigned(kPanelObject));
    }
}

// A picture object's drawing is itself a picture, nested in the clipboard picture. The test asks
// that exactly one object comes back and that its drawing still passes the picture check.
TEST_F(PictureObjectsTest, PictureObjectKeepsItsOwnDrawing)
{
    ObjectRecHandle pic = make(kPictureObject, { 10, 10, 50, 70 });
    const std::vector<UInt8> drawing = picture_of({});
    (*pic)->thePicHandle = NewHandle(Size(drawing.size()));
    std::memcpy(*(*pic)->thePicHandle, drawing.data(), drawing.size());
    const std::vector<UInt8> bytes = copy_all_and_clear();
    EXPECT_EQ(lv::objects_from_picture_bytes(bytes.data(), bytes.size()), 1);
    ASSERT_TRUE(gTopObjectHandle);
    EXPECT_EQ((*gTopObjectHandle)->type(), unsigned(kPictureObject));
    Handle own = (*gTopObjectHandle)->thePicHandle;
    ASSERT_TRUE(own);
    EXPECT_EQ(lv::check_picture_bytes(reinterpret_cast<UInt8*>(*own), std::size_t(GetHandleSize(own))), noErr);
}

TEST_F(PictureObjectsTest, TextCharactersLoseTheirFinalZeroAndUrlListsMustFit)
{
    // Three bytes, the last a terminator that must not become a character. The odd length also
    // makes picture_of add a padding byte.
    std::vector<UInt8> chars { 'A', 'b', 0 };
    // A count word of 1, a length byte of 2 and the two characters: five bytes, which the list
    // fills exactly.
    std::vector<UInt8> goodList { 0, 1, 2, 'h', 'i' };
    auto bytes = picture_of({ { kObjectRecComment, record_of(kTextObject) }, { kObjectTextComment, chars },
        { kObjectURLListComment, goodList }, kEnd });
    EXPECT_EQ(lv::objects_from_picture_bytes(bytes.data(), bytes.size()), 1);
    EXPECT_EQ(lv::object_text(gTopObjectHandle), u"Ab");
    ASSERT_TRUE(gCollectedObjectURLs);
    lv::reset_picture_object_collection();
    EXPECT_FALSE(gCollectedObjectURLs);
}

// Damaged comments: each is ignored (or refused as a whole picture), nothing is read
// outside its data, and no handle outlives the objects.
TEST_F(PictureObjectsTest, DamagedCommentsAreIgnored)
{
    struct Case {
        const char* what;
        std::vector<Comment> comments;
        // Objects expected in the list afterwards. It is 0 where the record itself is refused, and
        // 1 where the record stands and just the comment after it is dropped.
        SInt32 objects;
    };
    std::vector<UInt8> shortRecord(100, 0);
    std::vector<UInt8> badKind = record_of(3);
    std::vector<UInt8> shortContent(300, 0);
    // The word at offset 4 claims 0x7FFF, or 32767, nodes in eight bytes of data.
    std::vector<UInt8> badPath { 0, 0, 0, 0, 0x7F, 0xFF, 0, 0 };
    // Claims three entries, the first 200 characters long, with one character present.
    std::vector<UInt8> overlongList { 0, 3, 200, 'x' };
    const std::vector<Case> cases = {
        { "record shorter than an object record", { { kObjectRecComment, shortRecord }, kEnd }, 0 },
        { "unknown kind", { { kObjectRecComment, badKind }, kEnd }, 0 },
        { "content shorter than its record", { { kObjectRecComment, record_of(kPanelObject) }, { kObjectContentComment, shortContent }, kEnd }, 1 },
        { "state index past the table", { { kObjectRecComment, record_of(kPanelObject, 2, 5) }, kEnd }, 0 },
        { "huge state table", { { kObjectRecComment, record_of(kPanelObject, 0xFFFF, 0) }, kEnd }, 0 },
        { "state with no object before it", { { kObjectRecComment, record_of(kPanelObject, 0, 1, true) }, kEnd }, 0 },
        { "path count past its data", { { kObjectRecComment, record_of(kPanelObject) }, { kPanelPathComment, badPath }, kEnd }, 1 },
        { "text for a panel", { { kObjectRecComment, record_of(kPanelObject) }, { kObjectTextComment, { 'x' } }, kEnd }, 1 },
        { "text with no object", { { kObjectTextComment, { 'x' } }, { kObjectContentComment, shortContent } }, 0 },
        { "url list past its data", { { kObjectURLListComment, overlongList } }, 0 },
        { "end without an object", { kEnd, { kObjectPictureEndComment, {} } }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = picture_of(c.comments);
        PicHandle picture = PicHandle(NewHandle(Size(bytes.size())));
        std::memcpy(*picture, bytes.data(), bytes.size());
        ExtractPictureObjectData(&picture, 1, 1, false);
        KillPicture(picture);
        EXPECT_EQ(SInt32(objects().size()), c.objects);
        if (c.objects && IsPanelKind((*gTopObjectHandle)->type())) {
            EXPECT_FALSE((*gTopObjectHandle)->customPathHandle);
        }
        DeleteAllObjects();
    }
}

// Seeded damage to a real clipboard picture: every mutation is read or refused, and the
// objects it made are whole enough to be deleted.
TEST_F(PictureObjectsTest, MutatedClipboardPicturesNeverReadOutsideTheirData)
{
    build_full_document();
    const std::vector<UInt8> good = copy_all_and_clear();
    // A fixed seed repeats the same damage on each run, so the round number in a failure trace is
    // enough to reproduce it.
    std::mt19937 random(19536);
    for (int round = 0; round < 600; ++round) {
        SCOPED_TRACE(round);
        std::vector<UInt8> bytes = good;
        const int changes = 1 + int(random() % 8);
        for (int i = 0; i < changes; ++i)
            bytes[random() % bytes.size()] = UInt8(random());
        // Rounds 0, 5, 10 and so on, 120 of the 600, also lose their tail. The new length lies
        // between 0 and one less than the full size.
        if (round % 5 == 0)
            bytes.resize(random() % bytes.size());
        (void)lv::objects_from_picture_bytes(bytes.data(), bytes.size());
        lv::reset_picture_object_collection();
        DeleteAllObjects();
    }
}

TEST_F(PictureObjectsTest, FilterDropsOwnCommentsAndKeepsTheDrawing)
{
    auto bytes = picture_of({ { kObjectRecComment, record_of(kPictureObject) }, kEnd, { 100, { 1, 2 } } });
    PicHandle picture = PicHandle(NewHandle(Size(bytes.size())));
    std::memcpy(*picture, bytes.data(), bytes.size());
    // Replaces the handle through its address, so the later reads and KillPicture use the filtered
    // picture.
    FilterPictureComments(&picture, 0, 0, false);
    ASSERT_TRUE(picture);
    const std::vector<UInt8> filtered = bytes_of(picture);
    KillPicture(picture);
    EXPECT_FALSE(gTopObjectHandle) << "filter 0 rebuilds nothing";
    // The recorded copy keeps the foreign comment and the rectangle, not the object's.
    auto has_comment = [&](SInt16 kind) {
        // Tries each byte offset instead of stepping through opcodes. A false result is therefore
        // the stronger one: the opcode and kind appear nowhere. The bound keeps the four bytes at
        // i inside the data.
        for (std::size_t i = 0; i + 4 <= filtered.size(); ++i)
            if (lv::load_be16(&filtered[i]) == 0x00A1 && SInt16(lv::load_be16(&filtered[i + 2])) == kind)
                return true;
        return false;
    };
    EXPECT_TRUE(has_comment(100));
    EXPECT_FALSE(has_comment(kObjectRecComment));
    EXPECT_EQ(lv::check_picture_bytes(filtered.data(), filtered.size()), noErr);
}
