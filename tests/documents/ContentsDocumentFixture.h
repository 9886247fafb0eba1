// A document with every object kind for the contents-file and package tests: texts with
// characters and a custom font list, panels with a custom path and alternate states, a
// picture, an image object with its data, a converted picture panel, a group, a custom
// page setup and guides.
#pragma once

#include "documents/DocumentContentsFile.h"
#include "documents/records/DocumentLinkResources.h"
#include "documents/records/DocumentRecordLayouts.h"
#include "documents/records/StoredRecordConverters.h"
#include "support/DocumentFixture.h"
#include "model/ImageFills.h"
#include "model/TextObjectFonts.h"
#include "paths/PathRecords.h"
#include "platform/core/TextEdit.h"
#include "styles/StyleLibrary.h"
#include "styles/StyleRecordRepair.h"

#include <cstring>
#include <string>
#include <vector>

namespace lv::test {

// One object record of a contents file, in host order, with its parts.
struct StoredRecord {
    unsigned kind;
    std::vector<UInt8> block;
    std::string parts;
};

// Splits a well-formed contents file into its records (test side; the reader is not used).
inline std::vector<StoredRecord> split_records(const std::string& file)
{
    std::vector<StoredRecord> out;
    DocumentFileHeader header;
    std::memcpy(&header, file.data(), sizeof header);
    DocumentHeaderFromDisk(&header);
    std::size_t pos = kDocumentFileHeaderSize;
    for (int i = 0; i < header.objectCount; ++i) {
        unsigned kind = UInt8(file[pos + 1]);
        UInt32 size = ObjectFileBlockSize(kind);
        StoredRecord r { kind, std::vector<UInt8>(file.begin() + pos, file.begin() + pos + size), {} };
        ObjectBlockFromDisk(r.block.data(), kind);
        UInt32 length = reinterpret_cast<ObjectFileBlock*>(r.block.data())->recordLength;
        r.parts = file.substr(pos + size, length - size);
        out.push_back(std::move(r));
        pos += length;
    }
    return out;
}

// The dotted names of the leaf fields in which two records differ.
inline void differing_fields(const RecordLayout& layout, const UInt8* a, const UInt8* b, const std::string& prefix,
    std::vector<std::string>* out)
{
    for (const FieldSpec& f : layout.fields) {
        for (UInt16 i = 0; i < f.count; ++i) {
            UInt32 at = f.offset + UInt32(i) * f.width;
            std::string name = prefix + f.name + (f.count > 1 && f.kind == FieldKind::Record ? "[" + std::to_string(i) + "]" : "");
            if (f.kind == FieldKind::Record) {
                differing_fields(*f.sub, a + at, b + at, name + ".", out);
            } else if (std::memcmp(a + at, b + at, f.width) != 0) {
                out->push_back(name);
                break;
            }
        }
    }
}

class ContentsDocumentTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        gUsedFontTable = NewHandleClear(kEmptyUsedFontTableSize);
        m_savedTemplate = gCurDocTemplate;
        m_savedPaper = gPaperRect;
        std::memcpy(m_savedHor, gHorGuides, sizeof m_savedHor);
        std::memcpy(m_savedVert, gVertGuides, sizeof m_savedVert);
        m_savedRuler = gActualRulerOriginOffset;
    }
    void TearDown() override
    {
        DisposeHandle(gUsedFontTable);
        gUsedFontTable = nullptr;
        // Opening a document makes its link lists; they go with it.
        DisposeDocumentLinkLists();
        gCurDocTemplate = m_savedTemplate;
        gPaperRect = m_savedPaper;
        std::memcpy(gHorGuides, m_savedHor, sizeof m_savedHor);
        std::memcpy(gVertGuides, m_savedVert, sizeof m_savedVert);
        gActualRulerOriginOffset = m_savedRuler;
        gDocumentFileVersion = kDocumentFileVersion;
        DocumentTest::TearDown();
    }

    static Handle bytes_handle(std::size_t size, UInt8 seed)
    {
        Handle h = NewHandle(Size(size));
        for (std::size_t i = 0; i < size; ++i)
            (*h)[i] = char(seed + i * 7);
        return h;
    }

    static Handle two_node_path()
    {
        Handle h = NewHandleClear(kCustomPathHeaderSize + 2 * kStoredPathNodeSize);
        auto* p = reinterpret_cast<CustomPathRecord*>(*h);
        p->nodeCount = 2;
        p->versionWord = kCustomPathVersion;
        p->inHandleNode = p->outHandleNode = -1;
        p->bounds = { 0x10000, 0x20000, 0x300000, 0x400000 };
        std::memset(*h + kCustomPathHeaderSize, 0x5A, 2 * kStoredPathNodeSize);
        return h;
    }

    // The document of the class comment, back-most object first.
    void build_full_document()
    {
        gPageSize = { 700, 500 };
        set_zoom(150);
        gPaperRect = { -20, -10, 740, 530 };
        gHorGuides[0] = 100;
        gVertGuides[3] = 250;
        gSnapToGuides = 1;
        gActualRulerOriginOffset = { 12, 34 };
        gCurDocTemplate.docSetupDocKind = 6;
        gCurDocTemplate.foldUpDescription.foldUpWidth = 3.5f;

        make(kFrameObject, { 5, 5, 40, 40 });
        make(kGroupBeginMarker, { 0, 0, 0, 0 });
        ObjectRecHandle text = make(kTextObject, { 50, 60, 90, 260 });
        lv::set_object_text(text, u"Hello\rW\u00f6rld {x}");
        TESetText("Hello", 5, TEHandle(lv::text_data(text)->teHandle));
        SetKernPairForTest(text);
        make(kGroupEndMarker, { 0, 0, 0, 0 });
        ObjectRecHandle circleText = make(kCircleTextObject, { 100, 100, 200, 200 });
        lv::set_object_text(circleText, u"Round");
        ObjectRecHandle panel = make(kPanelObject, { 300, 20, 380, 200 });
        (*panel)->customPathHandle = TypedHandle<CustomPathRecord>(two_node_path());
        (*panel)->set_opacity(60);
        (*panel)->objectName = { 3, { 'B', 'o', 'x' } };
        make_series(panel, 1, { true, true, true });
        make(kCirclePanelObject, { 400, 400, 480, 480 });
        make(kPictureObject, { 10, 300, 60, 360 });
        (*gTopObjectHandle)->thePicHandle = bytes_handle(64, 3);
        ObjectRecHandle image = make(kImageObjectB, { 500, 20, 560, 90 });
        (*image)->thePicHandle = bytes_handle(48, 9);
        SetHandleSize((*image)->dataHandle, 20);
        std::memset(*(*image)->dataHandle, 0x42, 20);
        ObjectRecHandle converted = make(kPictureObject, { 600, 30, 650, 90 });
        (*converted)->thePicHandle = bytes_handle(80, 11);
        ConvertPictureToPanel(converted, true, false);
        StoreListInControlBlock();
        CollectUsedFonts(gUsedFontTable, false, true);
        FlattenAlternateStates();
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
            settle(h);
        RestoreAlternateStates();
    }

    // Puts an object in the state a read leaves it in: valid style values, a custom path
    // marked in its shapes, the text record's wide rectangles and the flags of a read.
    static void settle(ObjectRecHandle h)
    {
        if (PanelObjectData* p = lv::styled_prefix(h)) {
            ClampLineJoinType(&p->style.lineJoinType);
            ClampMiterLimit(&p->style.miterLimit);
            StyleRecord first;
            RepairStyleRecord(&p->style, (*h)->type(), kDocumentFileVersion, CopyStyleLibraryEntry(0, &first) ? &first : nullptr);
            // A read takes only these aux fields; a converted picture's leftovers go.
            (*h)->zqExtraInfo.animatedWackyResID = 0;
            (*h)->zqExtraInfo.word10 = 0;
            // Activation settles colour tints in the style, as a read does.
            SetActiveObject(h);
            p = lv::styled_prefix(h);
            if ((*h)->customPathHandle) {
                p->shape.customized = p->docShape.customized = 1;
                lv::shape_f_of(h)->customized = 1;
            }
        }
        if (TextObjectData* t = lv::text_data(h)) {
            TERec& e = **TEHandle(t->teHandle);
            e.destRect.left = e.viewRect.left = 0;
            e.destRect.right = e.viewRect.right = 10000;
        }
        (*h)->set_active(0);
        (*h)->set_marked(0);
        (*h)->set_tempFlag(1);
        (*h)->set_dirty(1);
        (*h)->set_undoApplies(1);
    }

    std::string save()
    {
        std::string bytes;
        EXPECT_EQ(lv::build_document_contents(&bytes, false, 0), noErr);
        return bytes;
    }

    DocTemplate m_savedTemplate {};
    Rect m_savedPaper {};
    SInt16 m_savedHor[36] {}, m_savedVert[36] {};
    Point m_savedRuler {};
};

}
