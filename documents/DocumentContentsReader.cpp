/*
 * Rebuilds a document's objects from its stored bytes. The file is loaded whole, its header is
 * checked before the document is touched, and the records are walked in file order, each kept one
 * becoming a new top object with its parts copied out of the record. New objects carry the
 * undoApplies mark: a failed read deletes by it, and after a good read the colour and link merges
 * find the new objects through it, so it must survive until then. Replacing a document runs the
 * same read on an empty list and swaps lists afterwards.
 */
#include "documents/DocumentContentsFile.h"

#include "cocoa/text/ObjectTextBridge.h"
#include "cocoa/text/PlainFunctionBridge.h"
#include "documents/records/DocumentLinkResources.h"
#include "documents/records/PageSetupRecord.h"
#include "documents/records/RecordUpgrade.h"
#include "documents/records/ResourceFlippers.h"
#include "documents/RenderCacheRestore.h"
#include "documents/records/StoredObjectFields.h"
#include "documents/records/StoredRecordConverters.h"
#include "documents/records/UndoSnapshots.h"
#include "foundation/AlertRequests.h"
#include "foundation/files/DocumentResourceFile.h"
#include "model/ActiveObject.h"
#include "model/AlternateStates.h"
#include "model/CurrentDocument.h"
#include "model/ImageFills.h"
#include "model/ObjectAccess.h"
#include "model/ObjectCreation.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectList.h"
#include "model/TextObjectFonts.h"
#include "platform/core/MacErrors.h"
#include "platform/core/TextEdit.h"
#include "render/ObjectRendering.h"
#include "model/PageViewState.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"
#include "platform/files/Resources.h"
#include "styles/DocumentColorList.h"
#include "styles/ColorPalettes.h"
#include "styles/StyleLibrary.h"
#include "styles/StyleRecordRepair.h"
#include "model/VisualizerSettings.h"
#include "visualizer/records/VisualizerSettingsDefaults.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const char* g_lastError = "";

// Only the pointer is kept, so the text must outlive the call. Returning the code lets a caller
// record the reason and leave in one statement. Running out of memory does not pass through here
// and leaves the reason empty.
SInt16 format_failure(const char* why)
{
    g_lastError = why;
    return kReadFormatFailure;
}

// Builds the value byte by byte, so neither the alignment of p nor the byte order of the machine
// matters: 00 00 01 2C gives 300.
UInt32 be32(const char* p)
{
    const auto* b = reinterpret_cast<const UInt8*>(p);
    return UInt32(b[0]) << 24 | UInt32(b[1]) << 16 | UInt32(b[2]) << 8 | b[3];
}

// The page state a non-merging read replaces, put back when the read fails.
struct PageState {
    // The member initializers take the snapshot, so the object must be constructed before
    // take_header_page_state overwrites these globals.
    Point pageSize = gPageSize;
    SInt32 zoom = gZoomPercent;
    Rect paper = gPaperRect;
    Point ruler = gActualRulerOriginOffset;
    SInt16 hor[36], vert[36];
    UInt8 snap = gSnapToGuides, locked = gGuidesAreLocked;
    PageState()
    {
        std::memcpy(hor, gHorGuides, sizeof hor);
        std::memcpy(vert, gVertGuides, sizeof vert);
    }
    void restore() const
    {
        gPageSize = pageSize;
        gZoomPercent = zoom;
        gPaperRect = paper;
        gActualRulerOriginOffset = ruler;
        std::memcpy(gHorGuides, hor, sizeof hor);
        std::memcpy(gVertGuides, vert, sizeof vert);
        gSnapToGuides = snap;
        gGuidesAreLocked = locked;
        // The view rectangles are derived from the values above and have to be computed again once
        // all of them are back.
        RecomputePageViewRects();
    }
};

void take_header_page_state(const DocumentFileHeader& h)
{
    // A Point is vertical first, so element 0 of each stored pair is the vertical value.
    gPageSize = { h.pageSize[0], h.pageSize[1] };
    // A zoom outside the view's range opens at 100 percent.
    gZoomPercent = (h.zoomPercent >= 5 && h.zoomPercent <= 6400) ? SInt32(h.zoomPercent) : 100;
    // The file stores origin and size, while a Rect holds top, left, bottom, right: origin (10,
    // 20) with size (700, 500) gives {10, 20, 710, 520}.
    gPaperRect = { h.paperOrigin[0], h.paperOrigin[1], SInt16(h.paperOrigin[0] + h.paperSize[0]), SInt16(h.paperOrigin[1] + h.paperSize[1]) };
    std::memcpy(gHorGuides, h.horGuides, sizeof gHorGuides);
    std::memcpy(gVertGuides, h.vertGuides, sizeof gVertGuides);
    gSnapToGuides = h.snapToGuides;
    gGuidesAreLocked = h.guidesAreLocked;
    // Files up to version 563 leave the present ruler origin as it is.
    if (h.fileVersion > 563)
        gActualRulerOriginOffset = { h.rulerOriginOffset[0], h.rulerOriginOffset[1] };
    // A print or export in progress works with the options already set, so a document read
    // meanwhile must not replace them.
    if (h.fileVersion > 728 && !gOutputInProgress) {
        gExportWholePage = UInt8(h.exportWholePage());
        gExportRasterOption = UInt8(h.rasterExportOption());
        // Kinds 0 to 4 are accepted; a larger stored value falls back to 0.
        gPictExportKind = UInt8(h.pictExportKind() <= 4 ? h.pictExportKind() : 0);
        // A document saved with the visualizer shown opens with it shown again.
        if (h.visualizerVisible())
            ShowVisualizerIfNeeded();
    }
    RecomputePageViewRects();
}

// A merge adds the file's guides to free slots of the document's tables.
void merge_guides(SInt16* table, const SInt16* stored)
{
    for (int i = 0; i < kGuideCount; ++i) {
        // -1 marks an empty slot. A position already in the table is skipped, so merging 100 and
        // 250 into a table that holds 100 adds just 250.
        if (stored[i] == -1 || std::find(table, table + kGuideCount, stored[i]) != table + kGuideCount)
            continue;
        // When no slot is free the search ends at the table's end and the guide is dropped.
        SInt16* free = std::find(table, table + kGuideCount, SInt16(-1));
        if (free != table + kGuideCount)
            *free = stored[i];
    }
}

// The record fields a read takes over; everything else keeps the new object's values.
void take_record_fields(ObjectRec& o, const ObjectRec& s, unsigned kind)
{
    o.actualRect = s.actualRect;
    o.totalImageRect = s.totalImageRect;
    o.editorSize = s.editorSize;
    // Set from the constant and not copied, so a wrong number in the file cannot reach the live
    // object.
    o.magicNumber = kObjectMagicNumber;
    lv::take_stored_series_fields(o, s);
    o.altStateIndex = s.altStateIndex;
    o.URLKey = s.URLKey;
    // The flag is only ever switched on here; a stored 0 leaves the new object's own value.
    if (s.weSubscribed())
        o.set_weSubscribed(1);
    lv::take_stored_drawing_fields(o, s);
    lv::take_stored_appearance_fields(o, s);
    o.set_locked(s.locked());
    o.set_hidden(s.hidden());
    o.set_canBeRenderedWithPureType(s.canBeRenderedWithPureType());
    o.set_wasActiveBeforeHideOrLock(s.wasActiveBeforeHideOrLock());
    if (IsPanelKind(kind)) {
        o.set_shapeDefinedByMainFillAlpha(s.shapeDefinedByMainFillAlpha());
        o.set_meshContourSource(s.meshContourSource());
    } else {
        o.set_shapeDefinedByMainFillAlpha(0);
    }
    if (IsStyledKind(kind)) {
        o.zqExtraInfo.staticWackyResID = s.zqExtraInfo.staticWackyResID;
        o.zqExtraInfo.wackyLevelSetting = s.zqExtraInfo.wackyLevelSetting;
        o.zqExtraInfo.wackyOffsetSetting = s.zqExtraInfo.wackyOffsetSetting;
        o.zqExtraInfo.smallCapsHeightPerCent = s.zqExtraInfo.smallCapsHeightPerCent;
    }
    // The remaining lines set the working state of a fresh object, whatever the file says: no
    // temporary data, not deleted, and dirty.
    o.set_objectWasJustGrown(0);
    o.tempData = {};
    o.set_deleted(0);
    o.set_dirty(1);
    // This mark ties the object to the current read. Until it is set, DeleteUndoAppliesObjects
    // would not find the object after a failure.
    o.set_undoApplies(1);
}

}

void lv::validate_read_style(StyleRecord* style, unsigned kind)
{
    ClampLineJoinType(&style->lineJoinType);
    ClampMiterLimit(&style->miterLimit);
    StyleRecord first;
    // The first library style is offered to the repair as a model; when the library has no such
    // entry the repair gets null and must do without.
    const bool haveFirst = CopyStyleLibraryEntry(0, &first);
    RepairStyleRecord(style, kind, SInt32(gDocumentFileVersion), haveFirst ? &first : nullptr);
    // The fields lie on 2-byte boundaries (the record is packed): read and written as bytes.
    auto* bytes = reinterpret_cast<char*>(style);
    for (std::size_t field : { offsetof(StyleRecord, mainFillImage), offsetof(StyleRecord, mainOutlineImage),
             offsetof(StyleRecord, mainPinStripeImage), offsetof(StyleRecord, shadowFillImage),
             offsetof(StyleRecord, shadowOutlineImage), offsetof(StyleRecord, shadowPinStripeImage) }) {
        SInt32 image;
        std::memcpy(&image, bytes + field, 4);
        // A positive value is a reference from the process that wrote the file and means nothing
        // here. Zero and negative values pass through unchanged.
        if (image > 0) {
            image = kImageToRebuild;
            std::memcpy(bytes + field, &image, 4);
        }
    }
}

namespace {

// The flag exists in three places that have to agree. Texts pass their data viewed as a
// PanelObjectData for the shared leading fields, so shapeF comes separately, from the object's own
// type.
void mark_path_customized(PanelObjectData* prefix, DistortionRecF* shapeF)
{
    prefix->shape.customized = 1;
    prefix->docShape.customized = 1;
    shapeF->customized = 1;
}

// Holds what one record must know of those before it: the open alternate-state series, the group
// balance and the partner flag. Bytes and header are borrowed, so both must outlive the reader.
class RecordReader {
public:
    RecordReader(std::string_view bytes, const DocumentFileHeader& header, Boolean merge)
        : m_bytes(bytes), m_header(header), m_merge(merge)
    {
    }

    SInt16 read_all(std::size_t start);

private:
    SInt16 read_one(const char* rec, UInt32 recordLength, unsigned kind);
    SInt16 read_text(ObjectRecHandle h, const char* rec, const std::vector<UInt8>& block, UInt32 path, UInt32 kindData);
    SInt16 read_panel(ObjectRecHandle h, const char* rec, const std::vector<UInt8>& block, UInt32 path, UInt32 kindData);
    SInt16 read_path(ObjectRecHandle h, const char* at, UInt32 length);
    SInt16 enter_alternate_state(ObjectRecHandle h, const ObjectRec& stored);

    std::string_view m_bytes;
    const DocumentFileHeader& m_header;
    Boolean m_merge;
    // Starts at 1, and only a merge can clear it, so a non-merging read rebuilds the caches in
    // every case.
    Boolean m_rebuildCaches = 1;
    // Begin markers add one and end markers take one away; anything but zero after the last record
    // means the groups do not pair up.
    SInt32 m_groupDepth = 0;
    // The series that following states may join, or null. The objects in the series refer to the
    // same record, so it must be forgotten here once they no longer hold it.
    TypedHandle<AlternateStateRec> m_series;
    // Whether the record before this one named a container partner; read_one uses it to pair a
    // text with the panel behind it.
    Boolean m_previousPartner = 0;
};

SInt16 RecordReader::read_all(std::size_t pos)
{
    // Caches were made for the zoom of their file. Merging a file saved at 200 percent into a
    // document shown at 100 therefore rebuilds them.
    if (m_merge)
        m_rebuildCaches = m_header.zoomPercent != UInt32(gZoomPercent);
    if (m_header.fileVersion <= kDocumentFileVersion || m_header.cachesNotStored())
        m_rebuildCaches = 1;
    const UInt32 count = UInt32(m_header.objectCount);
    if (m_header.fileVersion < 821) {
        // Older records are rebuilt in the current layout, one at a time.
        std::string current;
        for (UInt32 i = 0; i < count; ++i) {
            UInt32 consumed = 0;
            // The upgrade sees only the bytes that are left and reports how many it used. The
            // position moves by that number, because the rebuilt record need not be as long as the
            // stored one.
            if (const char* why = lv::upgrade_object_record(m_header.fileVersion, m_bytes.data() + pos, m_bytes.size() - pos, &current, &consumed))
                return format_failure(why);
            if (SInt16 result = read_one(current.data(), UInt32(current.size()), UInt8(current[1])); result != kReadSucceeded)
                return result;
            pos += consumed;
        }
        // With unpaired markers the grouping cannot be relied on, so the markers go and the
        // objects stay.
        if (m_groupDepth != 0)
            DeleteGroupMarkers();
        return kReadSucceeded;
    }
    for (UInt32 i = 0; i < count; ++i) {
        // The subtraction cannot wrap: pos starts inside the data and moves only by lengths
        // checked against what remains.
        if (m_bytes.size() - pos < kObjectFileBlockCommonSize)
            return format_failure("an object record is cut short");
        const char* rec = m_bytes.data() + pos;
        unsigned kind = UInt8(rec[1]);
        // This test has to come before ObjectFileBlockSize, which takes the kind as its argument.
        if (kind < kFrameObject || kind >= kFirstInvalidObjectKind)
            return format_failure("an object record has an unknown kind");
        // The record is still in file order at this point, so the length is read directly as
        // big-endian.
        UInt32 length = be32(rec + 212);
        // The lower limit guarantees that read_one can copy the whole fixed block and that its
        // subtraction of the block size does not wrap. It also makes every pass move forward.
        if (length < ObjectFileBlockSize(kind) || length > m_bytes.size() - pos || length > kMaxPartRead)
            return format_failure("an object record's length does not fit the file");
        if (SInt16 result = read_one(rec, length, kind); result != kReadSucceeded)
            return result;
        pos += length;
    }
    if (m_groupDepth != 0)
        DeleteGroupMarkers();
    return kReadSucceeded;
}

// An object that is not a temporary flattened one opens a new series with its own table; a
// flattened one joins the series already open. Both then enter themselves in the slot they name.
SInt16 RecordReader::enter_alternate_state(ObjectRecHandle h, const ObjectRec& stored)
{
    if (!stored.isTempFlattenedObject()) {
        // The count is the low 16 bits taken as signed, so FFFF becomes -1 and is refused. The
        // object's own index must lie below the count.
        SInt32 n = SInt16(stored.alternateStateRecTop96Bits.numOfAlternateStates & 0xFFFF);
        if (n < 1 || stored.altStateIndex >= UInt32(n))
            return format_failure("an alternate-state table does not hold its own object");
        // Cleared memory matters here: a nil slot is what the test below takes for a free one.
        Handle record = NewHandleClear(AlternateStateRecSize(UInt32(n)));
        if (!record)
            return kReadOutOfMemory;
        // The leading fields come from the file as they are; the count is then written again from
        // the checked n, so that it matches the size allocated.
        std::memcpy(*record, &stored.alternateStateRecTop96Bits, sizeof(AlternateStateRecTop96Bits));
        m_series = TypedHandle<AlternateStateRec>(record);
        (*m_series)->numOfAlternateStates = UInt32(n);
    } else if (!m_series) {
        return format_failure("an alternate state has no object before it");
    }
    // In a series of three, indexes 0 to 2 are accepted, each once. A second object for the same
    // slot is a format failure, since it would push the first out of the table.
    SInt32 slots = (*m_series)->stateCount();
    if (stored.altStateIndex >= UInt32(slots) || (*m_series)->states[stored.altStateIndex])
        return format_failure("an alternate state names a slot it cannot have");
    (*h)->alternateStatesH = m_series;
    (*m_series)->states[stored.altStateIndex] = h;
    return kReadSucceeded;
}

// The caller has checked that length bytes are present at this place. On success the object owns
// the new handle.
SInt16 RecordReader::read_path(ObjectRecHandle h, const char* at, UInt32 length)
{
    Handle path = NewHandle(Size(length));
    if (!path)
        return kReadOutOfMemory;
    std::memcpy(*path, at, length);
    // The conversion works on the copy in place. The object does not own the copy yet, so a
    // failure has to dispose of it here.
    if (PathFromDisk(*path, length) != noErr) {
        DisposeHandle(path);
        return format_failure("a path's node count does not fit its part");
    }
    // The former path goes only after the new one has been accepted, so a failure leaves the
    // object with a valid handle.
    if ((*h)->customPathHandle)
        DisposeHandle((*h)->customPathHandle);
    (*h)->customPathHandle = TypedHandle<CustomPathRecord>(path);
    return kReadSucceeded;
}

// Converts the fixed block, checks the part lengths, creates the object and hands the parts to the
// reader for its kind. A failure after NewObject may leave the object half filled in the list,
// because the cleanup in read_document_contents removes it.
SInt16 RecordReader::read_one(const char* rec, UInt32 recordLength, unsigned kind)
{
    const UInt32 blockSize = ObjectFileBlockSize(kind);
    // A copy is needed because the conversion changes the block in place, while the file's bytes
    // are only borrowed.
    std::vector<UInt8> block(rec, rec + blockSize);
    ObjectBlockFromDisk(block.data(), kind);
    const auto& common = *reinterpret_cast<const ObjectFileBlock*>(block.data());
    const ObjectRec& stored = common.objectRec;
    const UInt32 kindData = common.kindDataLength;
    // In a stored record this field holds the byte length of the path part, not a handle.
    const UInt32 path = IsStyledKind(kind) ? stored.customPathHandle.ref() : 0;

    // Every part must lie inside the record.
    UInt64 parts = UInt64(path) + kindData;
    if (IsTextKind(kind)) {
        const auto& tb = *reinterpret_cast<const TextObjectFileBlock*>(block.data());
        if (tb.textLength < 0)
            return format_failure("a text record has a negative text length");
        // The sum is kept in 64 bits: in 32 bits, lengths of FFFFFFFF and 2 would add up to 1 and
        // pass the test below.
        parts += UInt64(tb.textLength) + tb.styleRunLength + tb.fontListLength + tb.legacyPartLength + tb.rtfdLength;
    } else if (IsImageKind(kind)) {
        parts += reinterpret_cast<const ImageObjectFileBlock*>(block.data())->dataLength;
    }
    if (kindData > kMaxPartRead || parts > recordLength - blockSize)
        return format_failure("an object record's parts do not fit inside it");

    // A converted picture with an empty image rectangle has nothing to show. It is passed over as
    // a success before any object is made.
    if (kind == kPanelObject && stored.convertedPictObject() && EmptyRect(&stored.totalImageRect))
        return kReadSucceeded;

    // Only whether the stored reference is non-zero counts; its value belongs to another process.
    const Boolean storedPartner = stored.containerPartner ? 1 : 0;
    if (!NewObject(stored.rect, kind, nullptr, false, 0))
        return kReadOutOfMemory;
    // NewObject puts its object on top of the list. As the file runs from the back forward, the
    // stacking order comes out as it was saved.
    ObjectRecHandle h = gTopObjectHandle;
    (*h)->thePicHandle = nullptr;
    take_record_fields(**h, stored, kind);

    // A drawable object with a stored table reference belongs to a series. A flattened object
    // without one has nowhere to go and fails the read.
    if (IsDrawableKind(kind) && stored.alternateStatesH) {
        if (SInt16 r = enter_alternate_state(h, stored); r != kReadSucceeded)
            return r;
    } else if (stored.isTempFlattenedObject()) {
        return format_failure("an alternate state has no object before it");
    }
    // An ordinary object closes the open series, so that a later state cannot attach itself to an
    // object further back.
    if (!stored.isTempFlattenedObject() && !stored.alternateStatesH)
        m_series = nullptr;

    SInt16 result = kReadSucceeded;
    if (IsTextKind(kind)) {
        result = read_text(h, rec, block, path, kindData);
        // A container partner is only the panel read just before, and only when that
        // panel names a partner too; the stored value itself is a stale reference.
        ObjectRecHandle behind = (*h)->NextObjectRecH;
        // The object behind the new top one is the one read just before it. The link is set in
        // both directions or not at all.
        if (storedPartner && m_previousPartner && behind && *behind && IsPanelKind((*behind)->type())) {
            (*h)->containerPartner = behind;
            (*behind)->containerPartner = h;
        } else {
            (*h)->containerPartner = nullptr;
        }
    } else if (IsPanelKind(kind)) {
        result = read_panel(h, rec, block, path, kindData);
    } else if (kind == kPictureObject || IsImageKind(kind)) {
        const UInt32 offset = blockSize;
        if (kindData > 0) {
            Handle picture = NewHandle(Size(kindData));
            if (!picture)
                return kReadOutOfMemory;
            std::memcpy(*picture, rec + offset, kindData);
            (*h)->thePicHandle = picture;
        }
        if (IsImageKind(kind)) {
            UInt32 dataLength = reinterpret_cast<const ImageObjectFileBlock*>(block.data())->dataLength;
            if (dataLength) {
                // The image data goes into the handle the new object already has. It follows the
                // picture part: with a block of 300 bytes and a picture of 50, it starts at byte
                // 350.
                SetHandleSize((*h)->dataHandle, Size(dataLength));
                if (MemError())
                    return kReadOutOfMemory;
                std::memcpy(*(*h)->dataHandle, rec + offset + kindData, dataLength);
            }
        }
    } else if (kind == kGroupBeginMarker) {
        ++m_groupDepth;
    } else if (kind == kGroupEndMarker) {
        --m_groupDepth;
    }
    // Stored before the result is tested and before the object may be dropped, so it describes
    // this record even when no object remains of it.
    m_previousPartner = storedPartner;
    if (result != kReadSucceeded)
        return result;

    if (!lv::apply_version_defaults(h, m_header.fileVersion)) {
        // The series being read may go with the object: when no object left holds it, its
        // record is freed, and the states after it have no series to join.
        const Handle series = m_series;
        // Has to be found out before DeleteObject, after which h can no longer be asked for its
        // series.
        const bool inSeries = series && Handle((*h)->alternateStatesH) == series;
        DeleteObject(h);
        if (inSeries && !lv::series_is_held(series))
            m_series = nullptr;
        // An object dropped for its version is not an error; the read goes on with the next
        // record.
        return kReadSucceeded;
    }
    // The conversion waits until the image data has been loaded into the object.
    if (kind == kImageObjectA)
        ConvertImageObjectToPanel(h, 0);
    (*h)->set_tempFlag(m_rebuildCaches ? 1 : 0);

    // A state lives on only in its series record.
    if (stored.isTempFlattenedObject() && HasAlternateStates(h))
        lv::keep_state_in_series_only(h);
    return kReadSucceeded;
}

// The parts follow the fixed block in this order: text, path, kind data, style runs, font list,
// legacy part, styled text. The cursor must pass each of them, used or not: with 12 bytes of text,
// a 40-byte path and no kind data, the style runs start at offset 52.
SInt16 RecordReader::read_text(ObjectRecHandle h, const char* rec, const std::vector<UInt8>& block, UInt32 path, UInt32 kindData)
{
    const auto& tb = *reinterpret_cast<const TextObjectFileBlock*>(block.data());
    TextObjectData* t = lv::text_data(h);
    // Both handles belong to the new object. They are set aside because copying the stored content
    // overwrites the fields with values from the file, and they are put back right after it.
    TEHandle te(t->teHandle);
    Handle styleRuns = t->kernTable;
    const UInt32 textLength = UInt32(tb.textLength);
    const char* part = rec + kTextObjectFileBlockSize;
    TESetText(part, SInt32(textLength), te);
    if (MemError())
        return kReadOutOfMemory;
    part += textLength;
    std::memcpy(t, &tb.content, sizeof(TextObjectData));
    t->teHandle = te;
    t->kernTable = styleRuns;
    lv::validate_read_style(&t->style, (*h)->type());
    SetActiveObject(h);

    TERec& e = **te;
    e.destRect = tb.teState.destRect;
    e.viewRect = tb.teState.viewRect;
    // The horizontal extent is fixed at 0 to 10000 for both rectangles; only top and bottom come
    // from the file.
    e.destRect.left = e.viewRect.left = 0;
    e.destRect.right = e.viewRect.right = 10000;
    // With the sides fixed, the rectangle is empty only if its bottom is not below its top; the
    // view rectangle then stands in.
    if (EmptyRect(&e.destRect))
        e.destRect = e.viewRect;
    lv::take_stored_text_style(e, tb.teState);

    if (path) {
        if (SInt16 r = read_path(h, part, path); r != kReadSucceeded)
            return r;
        // read_path allocates memory, and a handle's block may move when that happens, so the
        // pointer is fetched again.
        t = lv::text_data(h);
        mark_path_customized(reinterpret_cast<PanelObjectData*>(t), &t->shapeF);
        part += path;
    }
    // Stored caches of this version are rebuilt; an image fill waits for its image.
    if (t->style.mainFillTextureType.fillKind() == 2 && t->style.mainFillImage >= 0)
        t->style.mainFillImage = kImageToRebuild;
    // The kind data of a text is stepped over without being read.
    part += kindData;
    if (UInt32 s = tb.styleRunLength) {
        SetHandleSize(styleRuns, Size(s));
        if (MemError())
            return kReadOutOfMemory;
        std::memcpy(*styleRuns, part, s);
        part += s;
    }
    if (UInt32 f = tb.fontListLength) {
        // The head must be complete before the list's own count can be compared with the length of
        // the part.
        if (f < kDocumentFontListHeaderSize)
            return format_failure("a font list is shorter than its head");
        // Converted in a separate copy, so a damaged list fails before it reaches the shared
        // table.
        std::vector<UInt8> list(part, part + f);
        if (FontListFromDisk(list.data(), f) != noErr)
            return format_failure("a font list's count does not fit its part");
        if (!gUsedFontTable)
            gUsedFontTable = NewHandle(0);
        if (gUsedFontTable)
            SetHandleSize(gUsedFontTable, Size(f));
        if (!gUsedFontTable || MemError())
            return kReadOutOfMemory;
        // The list replaces the whole table, so of several texts that carry one, the last one read
        // decides.
        std::memcpy(*gUsedFontTable, list.data(), f);
        part += f;
    }
    part += tb.legacyPartLength;
    if (tb.rtfdLength == 0)
        LoadEmptyTextRTF(h);
    else if (!UnflattenObjectTextFromRTFD(h, part, Size(tb.rtfdLength), gDocumentFileVersion))
        return format_failure("a text's styled text cannot be read");
    (*h)->lineFragmentPadding = tb.common.objectRec.lineFragmentPadding;
    (*h)->set_hyphenationRadioSetting(tb.common.objectRec.hyphenationRadioSetting());
    return kReadSucceeded;
}

SInt16 RecordReader::read_panel(ObjectRecHandle h, const char* rec, const std::vector<UInt8>& block, UInt32 path, UInt32 kindData)
{
    const auto& pb = *reinterpret_cast<const PanelObjectFileBlock*>(block.data());
    PanelObjectData* p = lv::panel_data(h);
    std::memcpy(p, &pb.content, sizeof(PanelObjectData));
    // At 100 percent the shape in view and the shape in the document coincide, so the document
    // shape is taken from the other.
    if (m_header.zoomPercent == 100)
        p->docShape = p->shape;
    // For a circle, kinds 2 and 8 both become 2 and all others become 0.
    if (p->shape.IsCircleRec)
        p->panelShapeKind = (p->panelShapeKind == 8 || p->panelShapeKind == 2) ? 2 : 0;
    // Taken before validate_read_style, which replaces positive references. The test at the end
    // needs the original value to tell whether an image was stored.
    const SInt32 storedImage = p->style.mainFillImage;
    lv::validate_read_style(&p->style, (*h)->type());
    SetActiveObject(h);
    const char* part = rec + kPanelObjectFileBlockSize;
    if (path) {
        if (SInt16 r = read_path(h, part, path); r != kReadSucceeded)
            return r;
        p = lv::panel_data(h);
        mark_path_customized(p, &p->shapeF);
        part += path;
    }
    if (!(*h)->convertedPictObject()) {
        if (p->style.mainFillTextureType.fillKind() == 2 && p->style.mainFillImage >= 0)
            p->style.mainFillImage = kImageToRebuild;
        return kReadSucceeded;
    }
    // A converted picture keeps its only copy of the picture in its image chunk.
    if (p->style.mainFillTextureType.fillKind() != 2 || storedImage <= 0)
        return kReadSucceeded;
    // By now the cursor is past the path, so it points at the image chunk, which is kindData bytes
    // long.
    RestoreObjectRenderCache(h, part, kindData, m_header.cachesNotStored(), true);
    return kReadSucceeded;
}

}

const char* lv::last_contents_error() { return g_lastError; }

// All checks of the header come first and return without a change to the document. From the saving
// of the version onward, a failure has to go through the cleanup below.
SInt16 lv::read_document_contents(std::string_view bytes, Boolean merge)
{
    g_lastError = "";
    if (bytes.size() < kDocumentFileHeaderSize)
        return format_failure("the file is shorter than its header");
    DocumentFileHeader header;
    std::memcpy(&header, bytes.data(), sizeof header);
    DocumentHeaderFromDisk(&header);
    if (header.fileVersion < kOldestReadableVersion || header.fileVersion > kNewestReadableVersion)
        return format_failure("the file version is not one this program reads");
    if (header.fileVersion < kOldestUpgradableVersion)
        return format_failure("documents of this older version cannot be read yet");
    if (header.objectCount < 0)
        return format_failure("the object count is negative");
    std::size_t start = kDocumentFileHeaderSize;
    if (header.extraBlockSize > 0) {
        // Compared with what remains after the header, not added to it, so a huge size cannot
        // overflow the sum.
        if (header.extraBlockSize > bytes.size() - start)
            return format_failure("the page-setup block runs past the end of the file");
        start += header.extraBlockSize;
    }
    // Each record is at least 220 bytes: a count the file cannot hold is refused early.
    if (UInt64(header.objectCount) * kObjectFileBlockCommonSize > bytes.size() - start)
        return format_failure("the object count is larger than the file can hold");

    // The version is changed before the records are read because the style checks and the styled
    // text reader use the global.
    const UInt32 savedVersion = gDocumentFileVersion;
    PageState saved;
    gDocumentFileVersion = header.fileVersion;
    // Existing objects lose the mark first; otherwise the cleanup after a failed merge would
    // delete them with the new ones.
    SetObjectsUndoApplies(0);
    SetAllTempFlags(0);
    if (!merge) {
        take_header_page_state(header);
        if (!gUsedFontTable)
            gUsedFontTable = NewHandleClear(kEmptyUsedFontTableSize);
        SetHandleSize(gUsedFontTable, kEmptyUsedFontTableSize);
        if (gUsedFontTable && *gUsedFontTable) {
            // A document that replaces another starts with an empty font list, whose total length
            // covers just the list itself.
            std::memset(*gUsedFontTable, 0, kEmptyUsedFontTableSize);
            reinterpret_cast<DocumentFontList*>(*gUsedFontTable)->totalLength = kEmptyUsedFontTableSize;
        }
    } else {
        merge_guides(gHorGuides, header.horGuides);
        merge_guides(gVertGuides, header.vertGuides);
    }

    RecordReader reader(bytes, header, merge);
    SInt16 result = reader.read_all(start);
    if (result != kReadSucceeded) {
        // Exactly the objects of this read go again; a merge leaves the document as it was.
        DeleteUndoAppliesObjects();
        // The list has changed through the deletion, so the control block has to be given the new
        // state.
        StoreListInControlBlock();
        gDocumentFileVersion = savedVersion;
        if (!merge)
            saved.restore();
        return result;
    }
    // Only a document window has these settings. Files from version 820 on carry them in the
    // header; older ones get the defaults.
    if (!merge && gCurDocControlBlock && gCurDocControlBlock->wWindowKind == kDocumentWindowKind) {
        if (header.fileVersion >= 820)
            gCurDocControlBlock->wDocumentWindow.wVisualizerSettings = header.visualizerSettings;
        else
            InitDefaultVisualizerSettings(gCurDocControlBlock);
    }
    // The temporary flag was set for objects whose caches must be rebuilt; it now decides which
    // objects count as dirty.
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        (*h)->set_dirty((*h)->tempFlag());
    StoreListInControlBlock();
    return kReadSucceeded;
}

namespace {

// Runs a read into an empty list; the document's previous objects go only when the read
// succeeded and come back when it failed.
template<typename Read>
bool read_into_empty_list(Read&& read)
{
    ObjectRecHandle oldHead = gTopObjectHandle, oldCurrent = gCurObjectHandle;
    gTopObjectHandle = nullptr;
    gCurObjectHandle = nullptr;
    // The control block has to show the empty list as well before the read begins.
    StoreListInControlBlock();
    const bool succeeded = read();
    ObjectRecHandle newHead = gTopObjectHandle, newCurrent = gCurObjectHandle;
    // The old list is put back in either case. On success DeleteAllObjects then works on it, and
    // the new list is installed after that; on failure the read has already removed its own
    // objects.
    gTopObjectHandle = oldHead;
    gCurObjectHandle = oldCurrent;
    if (succeeded) {
        DeleteAllObjects();
        gTopObjectHandle = newHead;
        gCurObjectHandle = newCurrent;
    }
    StoreListInControlBlock();
    return succeeded;
}

}

SInt16 lv::replace_document_contents(std::string_view bytes)
{
    SInt16 result = kReadFormatFailure;
    // The helper reports only success or failure, so the exact code is carried out through the
    // captured variable.
    read_into_empty_list([&] { return (result = read_document_contents(bytes, false)) == kReadSucceeded; });
    return result;
}

OSErr lv::replace_document_from_file(const FSSpec* fileSpec)
{
    OSErr err = noErr;
    read_into_empty_list([&] { return (err = ReadDocumentFile(fileSpec, false)) == noErr; });
    return err;
}

SInt16 gDocumentColorTableID = 8;

namespace {

constexpr ResID kDocumentColorTableID = 256;
constexpr ResID kStandardColorTableID = 8;

bool same_colours(CTabHandle a, CTabHandle b)
{
    if ((*a)->ctSize != (*b)->ctSize)
        return false;
    // ctSize is the number of entries less one, hence the inclusive limit. Only the colours are
    // compared, not the entries' value fields.
    for (SInt32 i = 0; i <= (*a)->ctSize; ++i) {
        const RGBColor &x = (*a)->ctTable[i].rgb, &y = (*b)->ctTable[i].rgb;
        if (x.red != y.red || x.green != y.green || x.blue != y.blue)
            return false;
    }
    return true;
}

// The colour table of the open fork: its own 'clut' 256, or the standard table that a
// document without one was drawn with. Null when neither can be had.
CTabHandle document_colour_table()
{
    // The flippers must be in place before the resource is loaded, or its fields would keep the
    // byte order of the file.
    EnsureResourceTypeFlippers();
    gDocumentColorTableID = kDocumentColorTableID;
    // Get1Resource looks only in the current resource file, so the caller must have made the
    // document's fork current.
    if (Handle stored = Get1Resource(FOUR_CHAR_CODE("clut"), kDocumentColorTableID)) {
        Handle copy = stored;
        const Size size = GetHandleSize(stored);
        const SInt16 last = size >= 16 ? (*CTabHandle(stored))->ctSize : -1;
        // A table takes 8 bytes of head and 8 per entry: 256 entries have a last index of 255 and
        // need 16 + 8 * 255 = 2056 bytes. A shorter block is not used.
        const bool fits = last >= 0 && last <= 255 && size >= Size(16 + 8 * SInt32(last));
        // The caller disposes of the table it gets, so it must be a copy and not the Resource
        // Manager's handle, which is released next.
        const bool copied = fits && HandToHand(&copy) == noErr;
        ReleaseResource(stored);
        if (copied)
            return CTabHandle(copy);
    }
    gDocumentColorTableID = kStandardColorTableID;
    return GetCTable(kStandardColorTableID);
}

// The document's colours enter the screen table, and the table slots of the objects this
// read brought (and only theirs) are renumbered to the entries their colours now have.
void merge_document_colour_table()
{
    CTabHandle table = document_colour_table();
    if (!table)
        return;
    // A table the screen already has changes nothing: no entry moves, no slot is renumbered.
    if (gScreenColorTable && *gScreenColorTable && !same_colours(table, gScreenColorTable)) {
        // The merge recognizes the objects to renumber by their dirty flag. The real flags are
        // therefore saved, replaced by undoApplies for the call, and put back afterwards.
        std::vector<std::pair<ObjectRecHandle, bool>> dirty;
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH) {
            dirty.emplace_back(h, (*h)->dirty() != 0);
            (*h)->set_dirty((*h)->undoApplies());
        }
        MergeDocumentColorTable(table, gScreenColorTable, true);
        for (const auto& [h, was] : dirty)
            (*h)->set_dirty(was ? 1 : 0);
    }
    DisposeCTable(table);
}

}

OSErr ReadDocumentFile(const FSSpec* fileSpec, Boolean merge)
{
    if (!fileSpec)
        return paramErr;
    std::string bytes;
    if (OSErr err = lv::read_whole_file(lv::path_from_spec(*fileSpec), &bytes))
        return err;
    SInt16 result = lv::read_document_contents(bytes, merge);
    // Memory shortage and damage get different alerts, and a merge has its own number for each,
    // but the caller receives the same error for both.
    if (result != kReadSucceeded) {
        // The document could not be read (damaged), or memory ran out.
        ShowAlertDelayed(result == kReadOutOfMemory ? (merge ? 397 : 396) : (merge ? 400 : 399), 0);
        return memFullErr;
    }
    gCurrentFileSpec = *fileSpec;
    // The objects this read brought are the ones whose links a merge renumbers.
    if (merge)
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
            (*h)->set_tempFlag((*h)->undoApplies());
    // The resources: the document template, the colour table and list and the link lists.
    // A missing or damaged fork leaves the current ones.
    ResFileRefNum saved = CurResFile();
    // Opening the fork may change the current resource file, which is why the previous one was
    // noted first and is restored at the end.
    ResFileRefNum file = FSpOpenResFile(fileSpec, fsRdPerm);
    // Without a fork a merge still has to settle the links of the objects it added; a plain read
    // keeps the present resources.
    if (file < 0 && merge)
        MergeDocumentLinkResources(false);
    if (file >= 0) {
        UseResFile(file);
        // The page setup: the document's own, converted from the older form, or the
        // application's when the document has none it can trust.
        if (!merge)
            LoadDocTemplate(false);
        // Must run while the undoApplies marks of this read still stand, since they choose the
        // objects to renumber.
        merge_document_colour_table();
        LoadDocumentColorList();
        // The web links and the buttons' links; a merge keeps the document's own and adds
        // the merged objects' to them.
        if (merge)
            MergeDocumentLinkResources(true);
        else
            LoadDocumentLinkResources();
        CloseResFile(file);
    }
    UseResFile(saved);
    return noErr;
}

// Constructed at program start, this object hands the undo code the function that replaces the
// document's contents.
const lv::InstallUpwardCall g_install_undo_replace_contents(lv::undo_replace_contents, lv::replace_document_contents);
