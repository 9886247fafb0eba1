/*
 * Turns the open document into one byte string, a header followed by a variable-length record per
 * object, and saves it. The builder walks the object list from the last object backwards, once to
 * count and once to write, and each record is its fixed block with that object's text, path,
 * picture and other parts behind it. The save functions build the whole string first, so a failed
 * build leaves the destination untouched, and then write the bytes and finish with the resource
 * file. Page, guide and window globals feed the header, so they must describe the current document
 * when a save starts.
 */
#include "documents/DocumentContentsFile.h"

#include "cocoa/text/ObjectTextBridge.h"
#include "cocoa/text/PlainFunctionBridge.h"
#include "documents/records/StoredRecordConverters.h"
#include "documents/records/UndoSnapshots.h"
#include "foundation/ScopedChange.h"
#include "foundation/files/DocumentResourceFile.h"
#include "model/AlternateStates.h"
#include "model/CurrentDocument.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/TextObjectFonts.h"
#include "platform/core/MacErrors.h"
#include "platform/core/TextEdit.h"
#include "render/ObjectRendering.h"
#include "model/PageViewState.h"
#include "model/WindowControlBlock.h"
#include "model/WindowRefresh.h"

#include <cstddef>
#include <cstring>

// Set again at the start of each build, so a value left by other code doesn't affect what is
// written.
UInt32 gDocumentFileVersion = kDocumentFileVersion;
// Rect order is top, left, bottom, right, so the default is 792 high and 612 wide, and fill_header
// stores it as { 792, 612 }.
Rect gPaperRect = { 0, 0, 792, 612 };
UInt8 gExportWholePage = 0;
UInt8 gExportRasterOption = 0;
UInt8 gPictExportKind = 0;
UInt8 gOutputInProgress = 0;
UInt8 gWriteThumbnailOnSave = 1;

namespace {

// Closes the alternate-state bracket on every way out.
struct FlattenBracket {
    FlattenBracket() { FlattenAlternateStates(); }
    ~FlattenBracket() { RestoreAlternateStates(); }
};

// Counts a null or emptied handle as zero bytes, so part lengths can be summed without testing
// each handle first.
Size handle_size(Handle h) { return h && *h ? GetHandleSize(h) : 0; }

void append(std::string& out, const void* data, std::size_t size)
{
    out.append(static_cast<const char*>(data), size);
}

// Mode 0 takes the whole list, deleted objects included; any other mode takes active objects that
// aren't deleted. Both passes of the builder must use this same test, or the header's count would
// disagree with the records that follow.
bool selected_for_writing(ObjectRecHandle h, SInt16 selectionMode)
{
    return selectionMode == 0 || ((*h)->active() && !(*h)->deleted());
}

// The panel's image chunk: a converted picture filled with its own picture.
Handle converted_picture_image(ObjectRecHandle h)
{
    PanelObjectData* p = lv::panel_data(h);
    if (!p || !(*h)->convertedPictObject() || p->style.mainFillTextureType.fillKind() != 2 || p->style.mainFillImage <= 0)
        return nullptr;
    // The style field holds the picture's handle as a number, so it is checked for being live
    // before use. A stale number yields null and the record simply carries no image.
    Handle image = Handle::from_ref(UInt32(p->style.mainFillImage));
    return lv::is_live_handle(image) ? image : nullptr;
}

// Zeroes the header first, so a field not set here has a known value on disk. Pairs are stored
// vertical first, then horizontal.
void fill_header(DocumentFileHeader* header, SInt32 count, Boolean storeCaches)
{
    std::memset(header, 0, sizeof *header);
    header->pageSize[0] = gPageSize.v;
    header->pageSize[1] = gPageSize.h;
    // The narrowing loses nothing because the builder has already refused counts above
    // kMaxObjectRecords.
    header->objectCount = SInt16(count);
    header->fileVersion = kDocumentFileVersion;
    header->scaledPageSize[0] = SInt16(gPageViewRect.bottom - gPageViewRect.top);
    header->scaledPageSize[1] = SInt16(gPageViewRect.right - gPageViewRect.left);
    header->zoomPercent = UInt32(gZoomPercent);
    header->paperSize[0] = SInt16(gPaperRect.bottom - gPaperRect.top);
    header->paperSize[1] = SInt16(gPaperRect.right - gPaperRect.left);
    header->paperOrigin[0] = gPaperRect.top;
    header->paperOrigin[1] = gPaperRect.left;
    std::memcpy(header->horGuides, gHorGuides, sizeof header->horGuides);
    std::memcpy(header->vertGuides, gVertGuides, sizeof header->vertGuides);
    header->guidesAreVisible = gGuidesAreVisible;
    header->snapToGuides = gSnapToGuides;
    header->guidesAreLocked = gGuidesAreLocked;
    header->screenDepth = gScreenDepthCache ? gScreenDepthCache : 32;
    header->rulerOriginOffset[0] = gActualRulerOriginOffset.v;
    header->rulerOriginOffset[1] = gActualRulerOriginOffset.h;
    // The stored flag has the opposite sense to the argument: asking for caches writes 0.
    header->set_cachesNotStored(storeCaches ? 0 : 1);
    header->set_exportWholePage(gExportWholePage ? 1 : 0);
    header->set_rasterExportOption(gExportRasterOption ? 1 : 0);
    header->set_pictExportKind(gPictExportKind <= 4 ? gPictExportKind : 0);
    header->set_visualizerVisible(GetVisualizerVisibility() ? 1 : 0);
    // With no document window in front of this code, the settings stay at the zeroes from the
    // memset.
    if (gCurDocControlBlock && gCurDocControlBlock->wWindowKind == kDocumentWindowKind)
        header->visualizerSettings = gCurDocControlBlock->wDocumentWindow.wVisualizerSettings;
}

// One object record appended to `out`.
OSErr write_object(std::string& out, ObjectRecHandle h, Boolean storeCaches, UInt8* fontListPending)
{
    const unsigned kind = (*h)->type();
    const UInt32 blockSize = ObjectFileBlockSize(kind);
    std::string block(blockSize, '\0');
    auto* common = reinterpret_cast<ObjectFileBlock*>(block.data());
    // A raw copy, handles included. The handle fields changed below are changed in this copy, so
    // the live object keeps its own.
    std::memcpy(static_cast<void*>(&common->objectRec), *h, sizeof(ObjectRec));
    ObjectRec& r = common->objectRec;
    // The slot at 192 is a memory reference except in text records, which reuse it.
    std::memset(block.data() + 192, 0, 4);

    if (!HasAlternateStates(h)) {
        r.alternateStatesH = nullptr;
    } else {
        TypedHandle<AlternateStateRec> states = (*h)->alternateStatesH;
        std::memcpy(&r.alternateStateRecTop96Bits, *states, sizeof(AlternateStateRecTop96Bits));
        // The reference 1 is only a mark that states exist; their leading fields travel in the
        // record itself.
        r.alternateStatesH = TypedHandle<AlternateStateRec>(Handle::from_ref(1));
    }

    // Kinds that lack a part get a null handle, which handle_size turns into length 0 further
    // down.
    Handle path = IsStyledKind(kind) ? Handle((*h)->customPathHandle) : Handle();
    Handle picture = (kind == kPictureObject || IsImageKind(kind)) ? (*h)->thePicHandle : Handle();
    Handle data = IsImageKind(kind) ? (*h)->dataHandle : Handle();
    Handle styleRuns, teText;
    Ptr rtfd = nullptr;
    UInt32 textLength = 0, styleLength = 0, fontListLength = 0, rtfdLength = 0;
    Handle image = nullptr;
    std::string kindData;

    if (IsTextKind(kind)) {
        auto* tb = reinterpret_cast<TextObjectFileBlock*>(block.data());
        TextObjectData* t = lv::text_data(h);
        std::memcpy(&tb->content, t, sizeof(TextObjectData));
        TEHandle te(t->teHandle);
        if (te && *te) {
            const TERec& e = **te;
            teText = e.hText;
            // Takes the smaller of the two lengths and never a negative one: teLength 10 with a
            // 6-byte handle gives 6, and teLength -1 gives 0. The result therefore also fits the
            // signed 16-bit textLength field.
            textLength = UInt32(std::min<Size>(handle_size(teText), std::max<SInt16>(e.teLength, 0)));
            tb->teState = { e.destRect, e.viewRect, e.lineHeight, e.fontAscent, e.just, e.crOnly, e.txFont, UInt8(e.txFace), 0, e.txMode, e.txSize };
        }
        tb->textLength = SInt16(textLength);
        styleRuns = t->kernTable;
        styleLength = UInt32(handle_size(styleRuns));
        tb->styleRunLength = styleLength;
        // The font table goes out once per document, with the first text object that finds it at
        // least a header long. Until then the flag stays set and the next text object tries again.
        if (*fontListPending && handle_size(gUsedFontTable) >= Size(kDocumentFontListHeaderSize)) {
            fontListLength = UInt32(GetHandleSize(gUsedFontTable));
            *fontListPending = 0;
        }
        tb->fontListLength = fontListLength;
        tb->legacyPartLength = 0;
        // The flattened text is a pointer this function owns, so each return after this point must
        // dispose of it.
        rtfd = FlattenObjectTextToRTFD(h);
        // A text whose styled text could not be flattened is not saved as an empty one.
        if (!rtfd && !lv::object_text(h).empty())
            return memFullErr;
        rtfdLength = rtfd ? UInt32(GetPtrSize(rtfd)) : 0;
        tb->rtfdLength = rtfdLength;
        std::memcpy(block.data() + 192, &rtfdLength, 4); // `extraData`: the RTFD length
    } else if (IsPanelKind(kind)) {
        auto* pb = reinterpret_cast<PanelObjectFileBlock*>(block.data());
        std::memcpy(&pb->content, lv::panel_data(h), sizeof(PanelObjectData));
    } else if (IsImageKind(kind)) {
        reinterpret_cast<ImageObjectFileBlock*>(block.data())->dataLength = UInt32(handle_size(data));
    }

    // The style offset is taken from TextObjectData for panels too, so both content structures
    // must keep their style at the same offset.
    if (IsStyledKind(kind)) {
        // A positive image field names a picture of this process: the file records only
        // that there was one (the picture itself travels in the image chunk).
        // (The fields lie on 2-byte boundaries in the block: read and written as bytes.)
        char* style = block.data() + (IsTextKind(kind) ? offsetof(TextObjectFileBlock, content) : offsetof(PanelObjectFileBlock, content))
            + offsetof(TextObjectData, style);
        for (std::size_t field : { offsetof(StyleRecord, mainFillImage), offsetof(StyleRecord, mainOutlineImage),
                 offsetof(StyleRecord, mainPinStripeImage), offsetof(StyleRecord, shadowFillImage),
                 offsetof(StyleRecord, shadowOutlineImage), offsetof(StyleRecord, shadowPinStripeImage) }) {
            SInt32 image;
            std::memcpy(&image, style + field, 4);
            // Zero and negative values are kept as they are: 5312 becomes 1, while 0 and -3 stay
            // unchanged.
            if (image > 0) {
                image = 1;
                std::memcpy(style + field, &image, 4);
            }
        }
        // On disk this field carries the path's length in bytes, so a 40-byte path is stored as 40
        // and no path as 0.
        r.customPathHandle = TypedHandle<CustomPathRecord>(Handle::from_ref(UInt32(handle_size(path))));
        // Stored caches are rebuilt on every read of this version; only the image of a
        // converted picture travels, because it is that panel's only copy of its picture.
        image = IsPanelKind(kind) ? converted_picture_image(h) : Handle();
        // Asking for caches without an image writes just a zeroed cache header. With an image, the
        // 0x8000 flag is set and a chunk header and the picture bytes follow.
        if (storeCaches || image) {
            RenderCacheHeader cache {};
            DataChunkHeader chunk {};
            if (image) {
                cache.flagsA = 0x8000;
                chunk.dataLength = UInt32(GetHandleSize(image));
            }
            RenderCacheHeaderToDisk(&cache);
            append(kindData, &cache, sizeof cache);
            if (image) {
                HostChunkHeaderToDisk(&chunk);
                append(kindData, &chunk, sizeof chunk);
                append(kindData, *image, std::size_t(GetHandleSize(image)));
            }
        }
    }
    r.dataHandle = nullptr;
    if (kind == kFrameObject || kind == kPictureObject) {
        // The marker is bytes 8 to 11 of the object's data, hence the minimum size of 12. It stays
        // 0 when the object's flag is off or its data is shorter.
        UInt32 marker = 0;
        if (((kind == kFrameObject && r.matchSizeAsInTextEditor()) || (kind == kPictureObject && r.weSubscribed()))
            && handle_size((*h)->dataHandle) >= 12)
            std::memcpy(&marker, *(*h)->dataHandle + 8, 4);
        r.dataHandle = Handle::from_ref(marker);
    }
    const UInt32 pictureLength = UInt32(handle_size(picture));
    // A picture handle takes the place of the kind data, even when it is empty. The append below
    // makes the same choice, and the two must agree.
    common->kindDataLength = picture ? pictureLength : UInt32(kindData.size());

    // Summed in 64 bits so that large parts can't wrap round and slip under the limit. The total
    // includes the fixed block: 600 bytes of block, 20 of text and 300 of RTFD give 920.
    UInt64 total = UInt64(blockSize) + textLength + handle_size(path) + common->kindDataLength + styleLength + fontListLength + rtfdLength + handle_size(data);
    if (total > kMaxPartRead) {
        if (rtfd)
            DisposePtr(rtfd);
        return paramErr;
    }
    common->recordLength = UInt32(total);

    // The block is in disk form from here on, so its fields must be final before this call and not
    // be read after it.
    ObjectBlockToDisk(block.data(), kind);
    out += block;
    if (textLength)
        append(out, *teText, textLength);
    if (Size pathSize = handle_size(path)) {
        // Remembers an offset, not a pointer, because the append may move the string. Converting
        // the copy in `out` leaves the live path in memory form.
        std::size_t at = out.size();
        append(out, *path, std::size_t(pathSize));
        if (PathToDisk(out.data() + at, UInt32(pathSize)) != noErr) {
            if (rtfd)
                DisposePtr(rtfd);
            return paramErr;
        }
    }
    if (picture)
        append(out, *picture, pictureLength);
    else
        out += kindData;
    if (styleLength)
        append(out, *styleRuns, styleLength);
    if (fontListLength) {
        std::size_t at = out.size();
        append(out, *gUsedFontTable, fontListLength);
        if (FontListToDisk(out.data() + at, fontListLength) != noErr) {
            if (rtfd)
                DisposePtr(rtfd);
            return paramErr;
        }
    }
    if (rtfdLength)
        append(out, rtfd, rtfdLength);
    if (rtfd)
        DisposePtr(rtfd);
    if (Size dataSize = handle_size(data))
        append(out, *data, std::size_t(dataSize));
    return noErr;
}

}

// Fills `out` with the complete contents, or returns an error that makes them unusable.
OSErr lv::build_document_contents(std::string* out, Boolean storeCaches, SInt16 selectionMode)
{
    out->clear();
    // Stands before both passes, so counting and writing see the same flattened objects, and the
    // states come back on error returns as well.
    FlattenBracket bracket;
    gDocumentFileVersion = kDocumentFileVersion;
    SInt32 count = 0;
    for (ObjectRecHandle h = GetLastObject(); h && *h; h = (*h)->PrevObjectRecH)
        if (selected_for_writing(h, selectionMode))
            ++count;
    // The count is a signed 16-bit number: a larger document is refused, not truncated.
    if (count > SInt32(kMaxObjectRecords))
        return paramErr;
    DocumentFileHeader header;
    fill_header(&header, count, storeCaches);
    DocumentHeaderToDisk(&header);
    try {
        // 512 bytes per object is only a starting guess, so 10 objects reserve the header plus
        // 5120; longer records make the string grow. The call sits inside the try because it can
        // itself run out of memory.
        out->reserve(std::size_t(kDocumentFileHeaderSize) + std::size_t(count) * 512);
        append(*out, &header, sizeof header);
        UInt8 fontListPending = 1;
        for (ObjectRecHandle h = GetLastObject(); h && *h; h = (*h)->PrevObjectRecH) {
            if (!selected_for_writing(h, selectionMode))
                continue;
            if (OSErr err = write_object(*out, h, storeCaches, &fontListPending))
                return err;
        }
    } catch (const std::bad_alloc&) {
        out->clear();
        return memFullErr;
    }
    return noErr;
}

// Writes at the fork's current position, so the caller has to place the mark of `refNum`
// beforehand.
OSErr WriteDocumentDataFork(SInt16 refNum, Boolean storeCaches, Boolean resourceOptions, SInt16 selectionMode)
{
    std::string bytes;
    if (OSErr err = lv::build_document_contents(&bytes, storeCaches, selectionMode))
        return err;
    SInt32 count = SInt32(bytes.size());
    if (OSErr err = FSWrite(refNum, &count, bytes.data()))
        return err;
    SInt32 mark = 0;
    if (OSErr err = GetFPos(refNum, &mark))
        return err;
    // Cuts off what remains of longer earlier contents: 6000 bytes written from the start over a
    // 9000-byte fork leave 6000.
    if (OSErr err = SetEOF(refNum, mark))
        return err;
    lv::ScopedChange thumbnail(gWriteThumbnailOnSave);
    // Modes 1 and 2 write only part of the document, so the thumbnail is switched off for the
    // resource file; mode 0 keeps the current setting.
    if (selectionMode == 1 || selectionMode == 2)
        gWriteThumbnailOnSave = 0;
    return WriteDocumentResourceFile(resourceOptions);
}

// Saves to a path without stored caches, for the whole document or a selection.
OSErr lv::write_contents_file(const FSSpec* fileSpec, SInt16 selectionMode)
{
    if (!fileSpec)
        return paramErr;
    std::string bytes;
    if (OSErr err = lv::build_document_contents(&bytes, false, selectionMode))
        return err;
    const std::string path = lv::path_from_spec(*fileSpec);
    if (OSErr err = lv::write_file_atomically(path, bytes))
        return err;
    FInfo info {};
    info.fdType = FOUR_CHAR_CODE("ZQDX");
    info.fdCreator = FOUR_CHAR_CODE("ZQLX");
    if (OSErr err = FSpSetFInfo(fileSpec, &info))
        return err;
    // Reached only once the contents and the file's type and creator are in place, so an earlier
    // failure keeps the previous current file. It comes before the resource writer, which is given
    // no file of its own.
    gCurrentFileSpec = *fileSpec;
    lv::ScopedChange thumbnail(gWriteThumbnailOnSave);
    if (selectionMode == 1 || selectionMode == 2)
        gWriteThumbnailOnSave = 0;
    return WriteDocumentResourceFile(0);
}

// Always writes the whole document. `altType` changes the file type and is passed on to the
// resource writer, but the contents are built the same way.
OSErr WriteDocumentFile(const FSSpec* fileSpec, Boolean storeCaches, Boolean altType)
{
    if (!fileSpec)
        return paramErr;
    std::string bytes;
    OSErr err = noErr;
    {
        // Spans just the build, which assigns this global, so the resource writer below runs
        // outside the guard.
        const lv::ScopedChange version(gDocumentFileVersion);
        err = lv::build_document_contents(&bytes, storeCaches, 0);
    }
    if (err)
        return err;
    std::string path = lv::path_from_spec(*fileSpec);
    if ((err = lv::write_file_atomically(path, bytes)))
        return err;
    FInfo info {};
    info.fdType = altType ? FOUR_CHAR_CODE("QAAF") : FOUR_CHAR_CODE("ZQDX");
    info.fdCreator = FOUR_CHAR_CODE("ZQLR");
    if ((err = FSpSetFInfo(fileSpec, &info)))
        return err;
    gCurrentFileSpec = *fileSpec;
    return WriteDocumentResourceFile(altType);
}

// Connects the builder to the undo hook during static initialisation, so no start-up code here has
// to do it.
const lv::InstallUpwardCall g_install_undo_build_contents(lv::undo_build_contents, lv::build_document_contents);
