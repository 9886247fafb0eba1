#include "support/DocumentFixture.h"
#include "model/ActiveObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectNames.h"
#include "model/ObjectRegions.h"
#include "platform/core/TextEdit.h"
#include "foundation/strings/MessageStrings.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Files.h"
#include "platform/files/Resources.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace {

using lv::test::DocumentTest;
using ObjectCreationTest = DocumentTest;

TEST_F(ObjectCreationTest, EveryKindGetsItsDefaults)
{
    const unsigned kinds[] = { kFrameObject, kCircleTextObject, kTextObject, kPanelObject, kCirclePanelObject,
        kPictureObject, kImageObjectA, kImageObjectB };
    for (unsigned kind : kinds) {
        Handle pic = (kind == kPictureObject || IsImageKind(kind)) ? NewHandleClear(10) : Handle();
        ASSERT_EQ(NewObject(Rect { 10, 20, 60, 120 }, kind, pic, true, 0), 1) << kind;
        ObjectRecHandle h = gTopObjectHandle;
        ObjectRec* o = *h;
        EXPECT_EQ(o->type(), kind);
        EXPECT_TRUE(gCurObjectHandle == h);
        EXPECT_EQ(o->opacity(), 100u);
        EXPECT_EQ(o->overSampleRate(), 4u);
        EXPECT_EQ(o->magicNumber, kObjectMagicNumber);
        EXPECT_EQ(o->editorSize.h, 720);
        EXPECT_EQ(o->actualRect.right, 120);
        bool content = IsStyledKind(kind) || IsImageKind(kind);
        EXPECT_EQ(bool(o->dataHandle), content) << kind;
        EXPECT_TRUE(gCurDataHandle == o->dataHandle);
        if (IsStyledKind(kind)) {
            EXPECT_EQ(o->zqExtraInfo.wackyLevelSetting, 100);
            PanelObjectData* d = lv::styled_prefix(h);
            bool circle = kind == kCircleTextObject || kind == kCirclePanelObject;
            EXPECT_EQ(d->shape.IsCircleRec, circle ? 1 : 0);
            EXPECT_EQ(d->docShape.boundsR.right, 120);
        }
        if (IsTextKind(kind)) {
            EXPECT_EQ(o->lineFragmentPadding, 5);
            EXPECT_TRUE(o->nsTextStorage);
            TextObjectData* t = lv::text_data(h);
            EXPECT_TRUE(t->kernTable);
            EXPECT_EQ(GetHandleSize(t->kernTable), 0);
            EXPECT_TRUE(gCurTEHandle == t->teHandle);
        }
        if (kind == kPictureObject) {
            EXPECT_EQ(o->displayRect_F.right, Long2Fix(120));
        }
    }
    EXPECT_EQ(CountObjects(), 8);
    expect_equal_list_block();
}

TEST_F(ObjectCreationTest, FirstObjectIsHeadAndTailAndTextRectIsClamped)
{
    ObjectRecHandle h = make(kTextObject, Rect { 0, 0, 40, 12000 });
    EXPECT_TRUE((*h)->PrevObjectRecH == nullptr);
    EXPECT_TRUE((*h)->NextObjectRecH == nullptr);
    EXPECT_TRUE(GetLastObject() == h);
    TEHandle te(lv::text_data(h)->teHandle);
    EXPECT_EQ((*te)->destRect.right, 31000);
    EXPECT_EQ((*te)->crOnly, -1);
    EXPECT_EQ((*te)->just, teCenter);
    ObjectRecHandle second = make(kPanelObject);
    EXPECT_TRUE(gTopObjectHandle == second);
    EXPECT_TRUE((*second)->NextObjectRecH == h);
    EXPECT_TRUE((*h)->PrevObjectRecH == second);
}

TEST_F(ObjectCreationTest, FailedCreationLeavesNothingInTheList)
{
    ObjectRecHandle existing = make(kPanelObject);
    for (unsigned kind : { unsigned(kTextObject), unsigned(kPanelObject), unsigned(kImageObjectA) }) {
        for (int succeed = 0; succeed < 4; ++succeed) {
            std::size_t before = lv::live_handle_count();
            SInt16 result;
            {
                lv::FailAllocationsScope fail(succeed);
                result = NewObject(Rect { 0, 0, 10, 10 }, kind, nullptr, true, 0);
            }
            if (result) {
                ObjectRecHandle made = gTopObjectHandle;
                UnlinkObject(made);
                DisposeObject(made);
                SetActiveObject(existing);
                StoreListInControlBlock();
                EXPECT_EQ(lv::live_handle_count(), before) << "made and disposed " << kind << " after " << succeed;
                continue;
            }
            EXPECT_TRUE(gTopObjectHandle == existing) << kind << " after " << succeed;
            EXPECT_EQ(CountObjects(), 1);
            EXPECT_TRUE((*existing)->PrevObjectRecH == nullptr);
            EXPECT_EQ(lv::live_handle_count(), before) << kind << " after " << succeed;
            EXPECT_TRUE(m_block->wDocumentWindow.wDocumentState.wTopObjectHandle == existing);
        }
    }
}

TEST_F(ObjectCreationTest, DuplicatedTextOwnsItsParts)
{
    ObjectRecHandle src = make(kTextObject);
    lv::set_object_text(src, u"Hello");
    TEHandle srcTE(lv::text_data(src)->teHandle);
    TESetText("Hello", 5, srcTE);
    SetKernPairForTest(src);
    ASSERT_EQ(DuplicateObject(src, 10, 5), 1);
    ObjectRecHandle copy = gTopObjectHandle;
    ASSERT_FALSE(copy == src);
    TextObjectData* c = lv::text_data(copy);
    TextObjectData* s = lv::text_data(src);
    EXPECT_FALSE(c->teHandle == s->teHandle);
    EXPECT_FALSE(c->kernTable == s->kernTable);
    EXPECT_EQ(GetHandleSize(c->kernTable), GetHandleSize(s->kernTable));
    EXPECT_FALSE((*copy)->nsTextStorage == (*src)->nsTextStorage);
    EXPECT_EQ((*TEHandle(c->teHandle))->teLength, 5);
    lv::set_object_text(copy, u"Changed");
    EXPECT_EQ(GetObjectTextCharacters(src), u"Hello");
    EXPECT_EQ((*copy)->rect.left, (*src)->rect.left + 10);
    // The copy's document shape is its own position, not the source's.
    EXPECT_EQ(c->docShape.boundsR.left, s->docShape.boundsR.left + 10);
    Fixed copyTop = c->shapeF.boundsF.top, sourceTop = s->shapeF.boundsF.top; // packed fields: read by value
    EXPECT_EQ(copyTop, sourceTop + Long2Fix(5));
    EXPECT_TRUE(gCurObjectHandle == copy);
}

TEST_F(ObjectCreationTest, DuplicatedPictureKeepsItsImageRects)
{
    Handle pic = NewHandleClear(16);
    ASSERT_EQ(NewObject(Rect { 10, 10, 50, 50 }, kPictureObject, pic, true, 0), 1);
    ObjectRecHandle src = gTopObjectHandle;
    ASSERT_EQ(DuplicateObject(src, 10, 10), 1);
    ObjectRecHandle copy = gTopObjectHandle;
    EXPECT_EQ((*copy)->rect.top, 20);
    EXPECT_EQ((*copy)->totalImageRect.top, 10);
    EXPECT_EQ((*copy)->displayRect_F.top, Long2Fix(10));
    EXPECT_TRUE((*copy)->thePicHandle);
    EXPECT_FALSE((*copy)->thePicHandle == pic);
}

TEST_F(ObjectCreationTest, DisposingTheActiveTextClearsItsGlobals)
{
    ObjectRecHandle h = make(kTextObject);
    gCurKernTable = lv::text_data(h)->kernTable;
    ASSERT_TRUE(gCurTEHandle);
    UnlinkObject(h);
    DisposeObject(h);
    EXPECT_TRUE(gCurTEHandle == nullptr);
    EXPECT_TRUE(gCurKernTable == nullptr);
}

class GeometryAtZoom : public DocumentTest, public ::testing::WithParamInterface<int> { };

TEST_P(GeometryAtZoom, DocumentGeometryStaysInDocumentSpace)
{
    int zoom = GetParam();
    set_zoom(zoom);
    Rect view { 0, 0, SInt16(100 * zoom / 100), SInt16(200 * zoom / 100) };
    ObjectRecHandle h = make(kPanelObject, view);
    EXPECT_EQ((*h)->actualRect.bottom, 100);
    EXPECT_EQ((*h)->actualRect.right, 200);
    EXPECT_EQ(lv::panel_data(h)->docShape.botPt2.h, 200);
    RecalcObjectBounds(h);
    EXPECT_EQ((*h)->actualRect.bottom, 100) << "bounds recomputation must not store view space";
    EXPECT_EQ((*h)->actualRect.right, 200);
    OffsetObject(h, SInt16(20 * zoom / 100), SInt16(10 * zoom / 100));
    EXPECT_EQ((*h)->actualRect.left, 20);
    EXPECT_EQ((*h)->actualRect.top, 10);
    EXPECT_EQ((*h)->rect.left, 20 * zoom / 100);

    Handle pic = NewHandleClear(4);
    ASSERT_EQ(NewObject(view, kPictureObject, pic, true, 0), 1);
    ObjectRecHandle p = gTopObjectHandle;
    OffsetObject(p, SInt16(20 * zoom / 100), 0);
    EXPECT_EQ((*p)->actualRect.left, 20);
    EXPECT_EQ((*p)->actualRect.right, 220);
}

INSTANTIATE_TEST_SUITE_P(Zooms, GeometryAtZoom, ::testing::Values(50, 100, 200, 400));

TEST_F(ObjectCreationTest, AlignmentTestObject)
{
    NewAlignmentTestObject();
    ObjectRecHandle h = gTopObjectHandle;
    EXPECT_TRUE(IsAlignmentTestObject(h));
    EXPECT_EQ((*h)->marked(), 1u);
    EXPECT_EQ(lv::panel_data(h)->style.extraStyleInfo.fillIsStroke(), 1u);
    EXPECT_EQ((*h)->rect.right, gPageRect.right);
}


std::string name_of(ObjectRecHandle h)
{
    Str255 name;
    GetObjectNamePString(h, name);
    return lv::pstring_to_std(name);
}

// The default names come from the message list; the texts built into the code stand in
// only when the list is missing.
TEST_F(ObjectCreationTest, DefaultNamesComeFromTheMessageList)
{
    ObjectRecHandle panel = make(kPanelObject);
    EXPECT_EQ(name_of(panel), "Rectangle");

    std::string tmpl = (std::filesystem::temp_directory_path() / "lv-names-XXXXXX").string();
    std::string dir = ::mkdtemp(tmpl.data());
    FSSpec fileSpec;
    ASSERT_EQ(lv::spec_from_path(dir + "/messages", &fileSpec), fnfErr);
    FSpCreateResFile(&fileSpec, 0, 0, 0);
    ResFileRefNum ref = FSpOpenResFile(&fileSpec, fsRdWrPerm);
    ASSERT_NE(ref, kResFileNotOpened);
    // A list whose items 1-425 are empty and 426 (rectangles) is "Box".
    std::string list;
    list += char(426 >> 8);
    list += char(426 & 0xFF);
    list.append(425, '\0');
    list += char(3);
    list += "Box";
    Handle data = NewHandle(Size(list.size()));
    std::memcpy(*data, list.data(), list.size());
    Str255 none = { 0 };
    AddResource(data, FOUR_CHAR_CODE("STR#"), 256, none);
    WriteResource(data);
    ASSERT_EQ(ResError(), noErr);

    ObjectRecHandle box = make(kPanelObject);
    EXPECT_EQ(name_of(box), "Box");
    ObjectRecHandle star = make(kPanelObject);
    lv::panel_data(star)->panelShapeKind = 5;
    SetDefaultObjectName(star);
    EXPECT_EQ(name_of(star), "Star") << "an empty item falls back too";
    CloseResFile(ref);
    std::filesystem::remove_all(dir);
}

TEST_F(ObjectCreationTest, AlignmentTestObjectIsOpaqueStrokedAndNamed)
{
    NewAlignmentTestObject();
    ObjectRecHandle h = gTopObjectHandle;
    EXPECT_TRUE(gAlignmentTestObjectExists);
    EXPECT_EQ((*h)->opacity(), 100u);
    EXPECT_TRUE((*h)->active());
    const ExtraStyleInfo& extra = lv::panel_data(h)->style.extraStyleInfo;
    EXPECT_EQ(extra.outlineIsStroke(), 1u);
    EXPECT_EQ(extra.shadowOutlineIsStroke(), 1u);
    EXPECT_EQ(extra.shadowFillIsStroke(), 1u);
    EXPECT_EQ(extra.inlineStrokeType(), 1u);
    EXPECT_EQ(extra.shadowInlineStrokeType(), 1u);
    Str255 name;
    GetObjectNamePString(h, name);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), "Alignment Test");
}

}
