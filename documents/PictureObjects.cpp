/*
 * Rebuilds document objects from a QuickDraw picture by playing it through a comment proc that
 * receives the objects' records. An object record comment makes an object and keeps it as the
 * current one in g_state; the content, text and path comments after it fill that object, the zoom
 * comment closes its records and may start recording its drawing, and the end comment attaches
 * that drawing. Lists that belong to the whole document gather in globals and are handed over
 * after playback. The same playback can also write a copy of the picture without these comments.
 */
#include "documents/PictureObjects.h"

#include "cocoa/text/ObjectTextBridge.h"
#include "documents/records/DocumentFileRecords.h"
#include "documents/records/StoredObjectFields.h"
#include "documents/records/StoredRecordConverters.h"
#include "documents/records/StyleRecordUpgrade.h"
#include "foundation/ScopedChange.h"
#include "foundation/QDStateSavers.h"
#include "foundation/strings/StringLists.h"
#include "model/ActiveObject.h"
#include "model/AlternateStateRec.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ImageSeries.h"
#include "model/ObjectAccess.h"
#include "model/ObjectCreation.h"
#include "model/ObjectList.h"
#include "model/ObjectPictureComments.h"
#include "model/ObjectRegions.h"
#include "model/ObjectWebLinks.h"
#include "model/ShapeConversions.h"
#include "model/TextObjectFonts.h"
#include "platform/core/ByteOrder.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/core/TextEdit.h"
#include "paths/PathGeometry.h"
#include "styles/RegionPainting.h"
#include "documents/DocumentContentsFile.h"

#include <algorithm>
#include <type_traits>
#include <cstring>
#include <vector>

// The two handles are owned here until hand_over_collected_lists gives them to the document or
// disposes of them. The end value is the big-endian number of the latest zoom comment, or 0 if
// that comment was not four bytes long.
Handle gCollectedImageSeriesGroups = nullptr;
Handle gCollectedObjectURLs = nullptr;
UInt32 gCollectedEndValue = 0;

namespace {

// An object may carry at most this many states; more is damage, not a document.
constexpr UInt32 kMaxCollectedStates = 4096;
constexpr SInt16 kFirstOwnComment = 19533;
constexpr SInt16 kLastOwnComment = 19550;

// State carried from one comment to the next. The series outlives its main object's records so
// that the state records after it can join, and objectPicture is set just while a drawing is being
// recorded.
struct Collection {
    UInt32 tag = 0;
    ObjectRecHandle current;
    TypedHandle<AlternateStateRec> series;
    PicHandle objectPicture;
    bool collecting = false;
};

Collection g_state;

void dispose_collected_lists()
{
    if (gCollectedImageSeriesGroups)
        DisposeHandle(gCollectedImageSeriesGroups);
    if (gCollectedObjectURLs)
        DisposeHandle(gCollectedObjectURLs);
    // Clearing the slots makes a second call harmless, and a handle already moved to the document,
    // whose slot is null by then, is not freed.
    gCollectedImageSeriesGroups = nullptr;
    gCollectedObjectURLs = nullptr;
    gCollectedEndValue = 0;
}

// A picture opened for an object that never got its end comment is closed and dropped.
void close_object_picture()
{
    if (!g_state.objectPicture)
        return;
    // ClosePicture acts on the current port, so this must run while the port that opened the
    // picture is still current.
    ClosePicture();
    KillPicture(g_state.objectPicture);
    g_state.objectPicture = nullptr;
}

// Guards the comments that fill an object: one may arrive before an object was made or after it
// has gone, so the handle is checked for being live before its kind is read.
bool current_is(bool (*test)(unsigned))
{
    ObjectRecHandle h = g_state.current;
    return h && *h && lv::is_live_handle(h) && test((*h)->type());
}

bool is_text(unsigned k) { return IsTextKind(k); }
bool is_panel(unsigned k) { return IsPanelKind(k); }
bool is_any(unsigned) { return true; }

// Makes an object from a stored record, working on a copy because the conversion to host order
// happens in place. Every check on the record comes before NewObject, so a rejected record leaves
// the object list as it was.
void take_new_object(const UInt8* data, Size size)
{
    if (size < Size(sizeof(ObjectRec)))
        return;
    std::vector<UInt8> record(data, data + sizeof(ObjectRec));
    ObjectRec& stored = *reinterpret_cast<ObjectRec*>(record.data());
    ObjectRecFromDisk(&stored);
    const unsigned kind = stored.type();
    if (kind < kFrameObject || kind >= kFirstInvalidObjectKind)
        return;
    // Records with neither magic number keep the state index and the link key in their old fields,
    // and their appearance fields are not taken.
    const bool current = stored.magicNumber == kObjectMagicNumber || stored.magicNumber == kOldObjectMagicNumber;
    const UInt32 altIndex = current ? stored.altStateIndex : stored.old_altStateIndex();
    const UInt32 urlKey = current ? stored.URLKey : stored.old_URLKey();
    const bool styled = IsStyledKind(kind);
    // The stored handle is a value from the writing process and is just tested for null. Non-null
    // with the flattened flag means a state; non-null without it means the main object of a
    // series.
    const bool isState = styled && stored.alternateStatesH && stored.isTempFlattenedObject();
    UInt32 stateCount = 0;
    if (styled && stored.alternateStatesH) {
        if (isState) {
            // A state joins the series of the object before it, in a free slot of its own.
            const auto& series = g_state.series;
            // A negative count is raised to 0 before the unsigned comparison; -1 would otherwise
            // become 4294967295 and let nearly every index through.
            if (!series || !*series || altIndex >= UInt32(std::max<SInt16>((*series)->stateCount(), 0))
                || (*series)->states[altIndex])
                return;
        } else if (current) {
            // The low 16 bits hold the count. With a count of 3 the index must be 0 to 2; counts
            // of 0 or above 4096 reject the record.
            stateCount = stored.alternateStateRecTop96Bits.numOfAlternateStates & 0xFFFF;
            if (stateCount == 0 || stateCount > kMaxCollectedStates || altIndex >= stateCount)
                return;
        }
    }

    g_state.collecting = true;
    g_state.tag = stored.magicNumber;
    if (!NewObject(stored.rect, kind, nullptr, false, 0))
        return;
    // The new object is picked up from the top of the list, so nothing that changes the list may
    // come between NewObject and this line.
    ObjectRecHandle h = gTopObjectHandle;
    g_state.current = h;
    ObjectRec& o = **h;
    o.thePicHandle = nullptr;
    o.editorSize = stored.magicNumber == kObjectMagicNumber ? stored.editorSize : Point { 200, 720 };
    // Whether the writer had a picture is all the stored handle can tell. Without one, the picture
    // and caches are marked to be made, and end_object_records reads such marks to decide whether
    // a drawing is to be recorded.
    const bool noPicture = !stored.thePicHandle;
    o.set_needsPictMade(noPicture);
    o.set_needsCacheReMade(noPicture);
    o.set_needsShadowCacheReMade(noPicture);
    lv::take_stored_drawing_fields(o, stored);
    // Marks the object as newly pasted; the partner test below accepts a panel only if it carries
    // this mark, so a text does not pair with an unmarked panel that was already in the document.
    o.set_tempFlag(1);
    o.altStateIndex = altIndex;
    o.URLKey = urlKey;
    if (current) {
        lv::take_stored_appearance_fields(o, stored);
        o.set_meshContourSource(0);
        // Cleared after the stored fields are taken, and before the partner link is set again for
        // a text that finds its panel directly behind it.
        o.tempData = {};
        o.containerPartner = nullptr;
        // A text drawn inside the panel pasted just before it: the two are partners.
        ObjectRecHandle behind = o.NextObjectRecH;
        if (IsTextKind(kind) && stored.magicNumber == kObjectMagicNumber && stored.canBeRenderedWithPureType()
            && behind && *behind && (*behind)->tempFlag() && IsPanelKind((*behind)->type())) {
            (*h)->set_canBeRenderedWithPureType(1);
            (*h)->containerPartner = behind;
            (*behind)->containerPartner = h;
        }
    }
    if (styled) {
        ObjectRec& s = **h;
        s.zqExtraInfo.staticWackyResID = stored.zqExtraInfo.staticWackyResID;
        s.zqExtraInfo.animatedWackyResID = stored.zqExtraInfo.animatedWackyResID;
        s.zqExtraInfo.wackyLevelSetting = stored.zqExtraInfo.wackyLevelSetting;
        s.zqExtraInfo.wackyOffsetSetting = stored.zqExtraInfo.wackyOffsetSetting;
        lv::take_stored_series_fields(s, stored);
        if (stateCount) {
            // Allocating can move the object's block, so from here on the object is reached
            // through h again, not through the references taken earlier.
            Handle record = NewHandleClear(AlternateStateRecSize(stateCount));
            if (record) {
                g_state.series = TypedHandle<AlternateStateRec>(record);
                // The copied header brings the stored count along, so the masked count is written
                // over it. The block starts zeroed: with 3 states and index 1, slot 1 gets this
                // object while slots 0 and 2 stay null, free for the state records that follow.
                std::memcpy(*record, &stored.alternateStateRecTop96Bits, sizeof(AlternateStateRecTop96Bits));
                AlternateStateRec& r = **g_state.series;
                r.numOfAlternateStates = stateCount;
                r.set_imageSeriesType(stored.imageSeriesType());
                r.savedTargetGroupID = r.targetGroupID;
                r.states[altIndex] = h;
                (*h)->alternateStatesH = g_state.series;
            }
        } else if (isState) {
            // A state lives only in its series: it leaves the list at once, so that a
            // picture cut short never leaves it in both.
            (*g_state.series)->states[altIndex] = h;
            (*h)->alternateStatesH = g_state.series;
            lv::keep_state_in_series_only(h);
        }
    }
    // An object without states closes the series, so a later state record cannot join it. After a
    // main object or a state the series stays open.
    if (!isState && !stateCount)
        g_state.series = nullptr;
    // take_content relies on this flag: a picture object's content block is accepted only when it
    // is set.
    if (stored.weSubscribed())
        (*h)->set_weSubscribed(1);
    (*h)->totalImageRect = stored.totalImageRect;
    RecalcObjectBounds(h);
}

// The content of a text or panel: the stored record in the current layout, its style
// brought to the current form. Older content forms are not read from pictures.
template <typename Content>
bool take_styled_content(ObjectRecHandle h, const UInt8* data, Size size, void (*fromDisk)(Content*), Content* target)
{
    if (size < Size(sizeof(Content)))
        return false;
    std::vector<UInt8> bytes(data, data + sizeof(Content));
    Content& incoming = *reinterpret_cast<Content*>(bytes.data());
    fromDisk(&incoming);
    // The version can be read only after the conversion to host order. Returning here leaves the
    // object's own content unchanged.
    if (incoming.style.styleVersion < 1998)
        return false;
    ConvertStyleRecordToCurrent(&incoming.style, &incoming.style);
    // Image fields naming the writer's memory are dropped, as for a document read.
    lv::validate_read_style(&incoming.style, (*h)->type());
    // The text's own edit record and style runs stay; the stored slots name the writer's.
    if constexpr (std::is_same_v<Content, TextObjectData>) {
        incoming.teHandle = target->teHandle;
        incoming.kernTable = target->kernTable;
    }
    std::memcpy(target, &incoming, sizeof(Content));
    // When the bounds in shapeF are empty, shapeF is computed from shape; otherwise the stored one
    // is kept. The object's rectangles are derived afterwards, so they follow the final shape.
    if (IsFixedRectEmpty(&target->shapeF.boundsF))
        ConvertDistortionRecToF(&target->shape, &target->shapeF, nullptr);
    UpdateObjectRectsFromShape(h);
    return true;
}

// Fills the current object according to its kind. Text and panels go through conversion, while the
// other accepted kinds take the bytes as they are. Only text, panels and images whose content was
// taken go on to set the update rectangle and become the active object.
void take_content(const UInt8* data, Size size)
{
    if (!current_is(is_any) || size <= 0)
        return;
    ObjectRecHandle h = g_state.current;
    const unsigned kind = (*h)->type();
    bool taken = false;
    if (IsTextKind(kind)) {
        TextObjectData* t = lv::text_data(h);
        taken = t && take_styled_content<TextObjectData>(h, data, size, TextObjectDataFromDisk, t);
    } else if (IsPanelKind(kind)) {
        PanelObjectData* p = lv::panel_data(h);
        taken = p && take_styled_content<PanelObjectData>(h, data, size, PanelObjectDataFromDisk, p);
    } else if (IsImageKind(kind) || kind == kFrameObject || (kind == kPictureObject && (*h)->weSubscribed())) {
        // Only a block the object already has is filled: frames and pictures made here
        // have none, and nothing would free one made for them.
        Handle block = (*h)->dataHandle;
        if (block) {
            SetHandleSize(block, size);
            taken = MemError() == noErr;
            if (taken) {
                // Resizing may have moved the block, so its address is read only now. The clearing
                // below touches bytes 16 to 19, hence the minimum size of 20.
                std::memcpy(*block, data, std::size_t(size));
                // The slot at 16 of a frame or picture names a block of the writing process.
                if ((kind == kFrameObject || kind == kPictureObject) && size >= 20)
                    std::memset(*block + 16, 0, 4);
            }
        }
        // Frames and pictures keep their rectangle as it came.
        if (kind == kFrameObject || kind == kPictureObject)
            return;
    }
    if (!taken)
        return;
    gUpdateRect = (*h)->totalImageRect;
    SetActiveObject(h);
}

void take_text_edit_state(const UInt8* data, Size size)
{
    if (!current_is(is_text) || size < Size(sizeof(StoredTextEditState)))
        return;
    std::vector<UInt8> bytes(data, data + sizeof(StoredTextEditState));
    StoredTextEditState& s = *reinterpret_cast<StoredTextEditState*>(bytes.data());
    StoredTextEditStateFromDisk(&s);
    TEHandle te(lv::text_data(g_state.current)->teHandle);
    if (!te || !*te)
        return;
    TERec& e = **te;
    e.viewRect = s.viewRect;
    // TextEdit wraps lines to the destination rectangle, so an empty one is replaced by the view
    // rectangle.
    e.destRect = EmptyRect(&s.destRect) ? s.viewRect : s.destRect;
    lv::take_stored_text_style(e, s);
}

void take_text(const UInt8* data, Size size)
{
    if (!current_is(is_text))
        return;
    // One trailing zero byte is a terminator and not text: four bytes "abc" plus zero become three
    // characters.
    if (size > 0 && data[size - 1] == 0)
        --size;
    ObjectRecHandle h = g_state.current;
    TEHandle te(lv::text_data(h)->teHandle);
    if (!te)
        return;
    TESetText(reinterpret_cast<const char*>(data), SInt32(size), te);
    if (MemError())
        return;
    // Reached only when TextEdit took the text; after a memory error the object's string and font
    // are not refreshed.
    ReplaceObjectTextString(h);
    ApplyQuickDrawFontToObjectText(h);
}

void take_style_runs(const UInt8* data, Size size)
{
    if (!current_is(is_text))
        return;
    Handle runs = lv::text_data(g_state.current)->kernTable;
    if (!runs)
        return;
    // The table is resized to the comment, so a comment without data empties it. An object without
    // a table gets none made here.
    SetHandleSize(runs, size);
    if (MemError() == noErr && size > 0)
        std::memcpy(*runs, data, std::size_t(size));
}

// Serves both path comments; the test passed in makes a panel path count only for a panel and a
// text path only for a text. Conversion and checking happen in a copy, so a damaged path does not
// disturb the one the object has.
void take_path(const UInt8* data, Size size, bool (*test)(unsigned))
{
    if (!current_is(test) || size <= 0)
        return;
    std::vector<UInt8> bytes(data, data + size);
    // A path whose node count does not fit its comment is left out.
    if (PathFromDisk(bytes.data(), UInt32(size)) != noErr)
        return;
    ObjectRecHandle h = g_state.current;
    Handle path = (*h)->customPathHandle;
    if (!path) {
        path = NewHandle(0);
        if (!path)
            return;
        (*h)->customPathHandle = TypedHandle<CustomPathRecord>(path);
    }
    SetHandleSize(path, size);
    if (MemError() == noErr)
        std::memcpy(*path, bytes.data(), bytes.size());
}

// Replaces the document's whole font table, not something of the current object. The list is
// converted and checked in a copy first, so a bad one leaves the table as it was.
void take_font_list(const UInt8* data, Size size)
{
    if (size < Size(kDocumentFontListHeaderSize))
        return;
    std::vector<UInt8> list(data, data + size);
    if (FontListFromDisk(list.data(), UInt32(size)) != noErr)
        return;
    if (!gUsedFontTable)
        gUsedFontTable = NewHandle(0);
    if (!gUsedFontTable)
        return;
    SetHandleSize(gUsedFontTable, size);
    if (MemError() == noErr)
        std::memcpy(*gUsedFontTable, list.data(), list.size());
}

// Puts a zero-padded copy of the data into the slot, at least room bytes long: 100 bytes with room
// for 400 give 400, the last 300 zero. The new block is made before the old one is freed, so a
// failed allocation keeps the old list, and a repeated comment replaces the earlier list.
void take_list(Handle* slot, const UInt8* data, Size size, Size room)
{
    Handle h = NewHandleClear(std::max(room, size));
    if (!h)
        return;
    std::memcpy(*h, data, std::size_t(size));
    if (*slot)
        DisposeHandle(*slot);
    *slot = h;
}

void take_styled_text(const UInt8* data, Size size)
{
    if (!current_is(is_text))
        return;
    // The document's version global is held at 814 while the styled text is read, matching the
    // version passed to the call, and goes back when the function ends.
    const lv::ScopedChange version(gDocumentFileVersion, UInt32(814));
    (void)UnflattenObjectTextFromRTFD(g_state.current, data, size, 814); // the plain text stays
}

void end_object_records(const UInt8* data, Size size)
{
    gCollectedEndValue = size == 4 ? lv::load_be32(data) : 0;
    if (!current_is(is_any))
        return;
    ObjectRecHandle h = g_state.current;
    // A state takes the grouping level of its main object.
    if ((*h)->isTempFlattenedObject() && (*h)->alternateStatesH && g_state.series) {
        // The main object is the one in the series without the flattened flag; empty slots are
        // skipped, since some states may not have arrived.
        for (SInt16 i = 0; i < (*g_state.series)->stateCount(); ++i) {
            ObjectRecHandle s = (*g_state.series)->states[i];
            if (s && *s && !(*s)->isTempFlattenedObject())
                (*h)->set_groupingLevel((*s)->groupingLevel());
        }
    }
    // A styled object without a stored picture is drawn again from its records; a picture
    // or image object's drawing is its content and is always kept.
    const unsigned kind = (*h)->type();
    const bool drawingIsContent = kind == kPictureObject || IsImageKind(kind);
    // A text stored without a picture has both marks set and stops here, to be drawn from its
    // records; one stored with a picture goes on to record it.
    if (kind == kFrameObject || (!drawingIsContent && (*h)->needsPictMade() && (*h)->needsCacheReMade()))
        return;
    // The object's own drawing follows; a picture already being recorded (a filtered
    // copy of the whole picture) keeps it instead.
    CGrafPtr port = nullptr;
    GetPort(&port);
    if (!port || IsPortPictureBeingDefined(port) || g_state.objectPicture)
        return;
    Rect frame = (*h)->totalImageRect;
    if (EmptyRect(&frame))
        frame = (*h)->rect;
    // From here the drawing commands being played are recorded into this picture until the end
    // comment. The clip is set after the opening so that it becomes part of the recording.
    g_state.objectPicture = OpenPicture(&frame);
    ClipRect(&frame);
}

void end_object_picture()
{
    if (!g_state.objectPicture)
        return;
    ClosePicture();
    ObjectRecHandle h = g_state.current;
    // A picture starts with a 2-byte size and an 8-byte frame, so 10 bytes or fewer hold no
    // drawing. The object owns the picture once it is attached; one that is empty, or that comes
    // when the object already has a picture, is killed.
    if (current_is(is_any) && !(*h)->thePicHandle && GetHandleSize(g_state.objectPicture) > 10) {
        (*h)->thePicHandle = g_state.objectPicture;
        (*h)->set_needsPictMade(0);
    } else {
        KillPicture(g_state.objectPicture);
    }
    // Cleared in both cases, so that close_object_picture cannot kill a picture the object now
    // owns.
    g_state.objectPicture = nullptr;
}

// Plays the picture into the current port with the collector installed.
OSErr play_through_collector(const UInt8* data, std::size_t size, const Rect& frame)
{
    CGrafPtr port = nullptr;
    GetPort(&port);
    // Starting from the standard procs keeps the drawing working, which the recording of object
    // pictures needs; only the comment proc is replaced.
    CQDProcs procs;
    SetStdCProcs(&procs);
    procs.commentProc = CollectObjectComments;
    CQDProcsPtr saved = GetPortGrafProcs(port);
    SetPortGrafProcs(port, &procs);
    const OSErr err = lv::play_picture_bytes(data, size, &frame);
    // The proc table is a local variable, so the port must get its former table back before this
    // function returns.
    SetPortGrafProcs(port, saved);
    // Has to come before the state is reset, which would lose the handle of a picture still open.
    close_object_picture();
    g_state = Collection {};
    return err;
}

// Removes the 512-byte header that picture files carry before the picture itself: 700 bytes become
// 188. A handle of 512 bytes or less is left as it is.
void strip_file_header(PicHandle picture)
{
    const Size size = GetHandleSize(picture);
    if (size <= 512)
        return;
    std::memmove(*picture, *picture + 512, std::size_t(size - 512));
    SetHandleSize(picture, size - 512);
}

Rect frame_of(const UInt8* data, std::size_t size)
{
    if (size < 10)
        return {};
    // The frame follows the 2-byte size as four big-endian words in the order top, left, bottom,
    // right.
    return { SInt16(lv::load_be16(data + 2)), SInt16(lv::load_be16(data + 4)), SInt16(lv::load_be16(data + 6)),
        SInt16(lv::load_be16(data + 8)) };
}

// The collected lists go to the document: they replace its own when it had no objects
// before, else the links are re-attached through the document's list and the series are
// checked against its groups.
void hand_over_collected_lists(bool documentWasEmpty)
{
    // The list's structure is checked against its real size before either branch uses it, because
    // the later code walks its strings.
    if (gCollectedObjectURLs && !lv::string_list_fits(reinterpret_cast<const UInt8*>(*gCollectedObjectURLs),
            GetHandleSize(gCollectedObjectURLs))) {
        DisposeHandle(gCollectedObjectURLs);
        gCollectedObjectURLs = nullptr;
    }
    if (documentWasEmpty) {
        if (gCollectedImageSeriesGroups) {
            if (gImageSeriesGroupList)
                DisposeHandle(gImageSeriesGroupList);
            // Ownership moves to the document, and the emptied slot keeps the final disposal from
            // freeing the list.
            gImageSeriesGroupList = gCollectedImageSeriesGroups;
            gCollectedImageSeriesGroups = nullptr;
        }
        if (gCollectedObjectURLs) {
            if (gObjectURLList)
                DisposeStringList(gObjectURLList);
            gObjectURLList = gCollectedObjectURLs;
            gCollectedObjectURLs = nullptr;
        }
    } else if (gCollectedObjectURLs) {
        RemapObjectURLs(gCollectedObjectURLs);
    }
    // Runs after the lists are settled, so the series are checked against the group list now in
    // force. Collected groups not taken over are then freed.
    ValidateImageSeriesStates();
    dispose_collected_lists();
}

}

void CollectObjectComments(short kind, short dataSize, Handle dataHandle)
{
    if (kind < kFirstOwnComment || kind > kLastOwnComment) {
        StdComment(kind, dataSize, dataHandle);
        return;
    }
    // The smaller of the declared and the real size is used, and a null handle counts as no data,
    // so the handlers do not read past the block.
    Size size = dataSize > 0 && dataHandle && *dataHandle ? std::min<Size>(dataSize, GetHandleSize(dataHandle)) : 0;
    // The data is copied first: rebuilding an object allocates, and the handle's block may move.
    std::vector<UInt8> copy;
    if (size > 0)
        copy.assign(reinterpret_cast<const UInt8*>(*dataHandle), reinterpret_cast<const UInt8*>(*dataHandle) + size);
    const UInt8* data = copy.data();
    switch (kind) {
    case kObjectRecComment:
        take_new_object(data, size);
        break;
    case kObjectContentComment:
        take_content(data, size);
        break;
    case kObjectTextEditComment:
        take_text_edit_state(data, size);
        break;
    case kObjectTextComment:
        take_text(data, size);
        break;
    case kObjectStyleRunComment:
        take_style_runs(data, size);
        break;
    case kObjectFontListComment:
        take_font_list(data, size);
        break;
    case kPanelPathComment:
        take_path(data, size, is_panel);
        break;
    case kTextPathComment:
        take_path(data, size, is_text);
        break;
    case kImageSeriesGroupsComment:
        if (size > 0)
            take_list(&gCollectedImageSeriesGroups, data, size, kImageSeriesGroupListSize);
        break;
    case kObjectURLListComment:
        if (size > 0)
            take_list(&gCollectedObjectURLs, data, size, size);
        break;
    case kObjectRTFDComment:
        take_styled_text(data, size);
        break;
    case kObjectZoomComment:
        end_object_records(data, size);
        break;
    case kObjectPictureEndComment:
        end_object_picture();
        break;
    default:
        break; // 19545 and the unused kinds of the range carry nothing to rebuild
    }
}

// Swallows the objects' own comments and lets others through to StdComment, which records them in
// the copy being made.
void DropOwnCommentsProc(short kind, short dataSize, Handle dataHandle)
{
    if (kind >= kFirstOwnComment && kind <= kLastOwnComment)
        return;
    StdComment(kind, dataSize, dataHandle);
}

// Plays the picture into an offscreen world while a new picture is being recorded there, so the
// copy holds whatever the comment proc lets through. Filter 0 just drops the objects' comments;
// other values also rebuild the objects. On success the caller's handle is replaced and the old
// one freed.
void FilterPictureComments(PicHandle* picture, SInt16 filter, SInt32, Boolean stripHeader)
{
    if (!picture || !*picture || !**picture)
        return;
    if (stripHeader)
        strip_file_header(*picture);
    // The bytes are copied because playback allocates, and the picture's block could move while it
    // is being read.
    const std::vector<UInt8> bytes(reinterpret_cast<const UInt8*>(**picture),
        reinterpret_cast<const UInt8*>(**picture) + GetHandleSize(*picture));
    const Rect frame = frame_of(bytes.data(), bytes.size());
    StSaveGWorld savedWorld;
    GWorldPtr world = nullptr;
    Rect bounds = frame;
    if (EmptyRect(&bounds))
        return;
    OffsetRect(&bounds, SInt16(-bounds.left), SInt16(-bounds.top));
    if (NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) != noErr || !world)
        return;
    SetGWorld(world, nullptr);
    CQDProcs procs;
    SetStdCProcs(&procs);
    procs.commentProc = filter == 0 ? DropOwnCommentsProc : CollectObjectComments;
    SetPortGrafProcs(world, &procs);
    ClipRect(&frame);
    PicHandle copy = OpenPicture(&frame);
    const OSErr err = lv::play_picture_bytes(bytes.data(), bytes.size(), &frame);
    // Drops an object picture left open before the copy itself is closed; both steps need the
    // offscreen world to be current.
    close_object_picture();
    ClosePicture();
    SetPortGrafProcs(world, nullptr);
    // The earlier world becomes current before this one is disposed, so the current port does not
    // refer to freed memory.
    savedWorld.Restore();
    DisposeGWorld(world);
    g_state = Collection {};
    // A damaged picture keeps its old bytes rather than a partial copy.
    if (!copy || err != noErr || GetHandleSize(copy) <= 10) {
        if (copy)
            KillPicture(copy);
        return;
    }
    KillPicture(*picture);
    *picture = copy;
}

void ExtractPictureObjectData(PicHandle* picture, SInt32, SInt32, Boolean stripHeader)
{
    if (!picture || !*picture || !**picture)
        return;
    // Must be read before playback, which adds objects of its own; it decides whether the
    // collected lists replace the document's.
    const bool wasEmpty = !gTopObjectHandle || !*gTopObjectHandle;
    if (stripHeader)
        strip_file_header(*picture);
    const std::vector<UInt8> bytes(reinterpret_cast<const UInt8*>(**picture),
        reinterpret_cast<const UInt8*>(**picture) + GetHandleSize(*picture));
    // Leftovers of an earlier playback are dropped, so that only this picture's lists are handed
    // over.
    dispose_collected_lists();
    (void)lv::objects_from_picture_bytes(bytes.data(), bytes.size()); // damage stops at the last whole object
    hand_over_collected_lists(wasEmpty);
}

// Returns the number of objects added to the list, or -1 on failure. Objects made before a
// playback error stay in the document even then, and the collected lists remain in their globals
// for the caller.
SInt32 lv::objects_from_picture_bytes(const UInt8* data, std::size_t size)
{
    if (!data || size < 10)
        return -1;
    Rect frame = frame_of(data, size);
    Rect bounds = frame;
    // A frame from 100 to 700 becomes 0 to 600 and is then cut to 64, while an inverted one with a
    // negative width becomes 1.
    OffsetRect(&bounds, SInt16(-bounds.left), SInt16(-bounds.top));
    // The playback draws into a small private world: only the comments matter here, and
    // a huge or inverted frame must not size an offscreen.
    bounds.right = std::clamp<SInt16>(bounds.right, 1, 64);
    bounds.bottom = std::clamp<SInt16>(bounds.bottom, 1, 64);
    StSaveGWorld savedWorld;
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) != noErr || !world)
        return -1;
    SetGWorld(world, nullptr);
    // The list is noted beforehand so that new objects can be told apart afterwards. States that
    // moved into their series are no longer in the list and are not counted: a main object with
    // two states adds 1.
    const std::vector<ObjectRecHandle> before = [] {
        std::vector<ObjectRecHandle> list;
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h))
            list.push_back(h);
        return list;
    }();
    const OSErr err = play_through_collector(data, size, EmptyRect(&frame) ? bounds : frame);
    savedWorld.Restore();
    DisposeGWorld(world);
    SInt32 added = 0;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h))
        if (std::find(before.begin(), before.end(), h) == before.end())
            ++added;
    return err == noErr ? added : -1;
}

void lv::reset_picture_object_collection()
{
    // The open picture is closed first, while g_state still holds its handle.
    close_object_picture();
    g_state = Collection {};
    dispose_collected_lists();
}
