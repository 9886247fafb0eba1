/*
 * Turns edited node lists, text outlines and panel outlines into custom paths stored on objects.
 * Each route builds a path in a new handle, gives it to the object in place of the old one, and
 * rebuilds the object's envelope over the path's bounds, in both floating and integer form.
 * Breaking a text apart duplicates it, then converts each copy with globals that name the single
 * glyph wanted. Those globals and the current object and shape are shared state, so the
 * conversions cannot be interleaved. Path handles belong to the object once stored and are
 * disposed here when nothing takes them.
 */
#include "model/PathShapes.h"

#include "cocoa/text/CocoaTypes.h"
#include "model/ActiveObject.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectOutlines.h"
#include "model/StackingOrder.h"
#include "model/Undo.h"
#include "paths/PathServices.h"
#include "render/RenderServices.h"
#include "model/ObjectList.h"
#include "model/ObjectRegions.h"
#include "model/ShapeConversions.h"
#include "model/WindowRefresh.h"
#include "paths/ObjectShapeServices.h"
#include "paths/PathTypes.h"

#include <cstddef>
#include <cstring>

namespace {

// Finds the floating shape and, through `shape`, the integer one in the object's data. The size is
// checked before the cast, so a block too short for its kind gives null. The pointers lead into
// the data block and hold only while it stays in place.
DistortionRecF* content_shapeF(ObjectRecHandle o, DistortionRec** shape)
{
    Handle data;
    std::memcpy(&data, &(*o)->dataHandle, sizeof data);
    unsigned kind = (*o)->type();
    if (!data || !*data)
        return nullptr;
    if ((kind == 9 || kind == 10) && GetHandleSize(data) >= Size(sizeof(PanelObjectData))) {
        auto* p = reinterpret_cast<PanelObjectData*>(*data);
        *shape = &p->shape;
        return &p->shapeF;
    }
    if ((kind == 7 || kind == 8) && GetHandleSize(data) >= Size(sizeof(TextObjectData))) {
        auto* t = reinterpret_cast<TextObjectData*>(*data);
        *shape = &t->shape;
        return &t->shapeF;
    }
    return nullptr;
}

}

// Stores the current node list as the object's path. Each exit returns 1, so the result does not
// tell whether the path was taken.
SInt32 SetObjectShapeFromPath(ObjectRecHandle object, Boolean invalidate, SInt32 selectNode)
{
    // An index outside the node list, such as -1, leaves the node selection as it is.
    if (selectNode >= 0 && selectNode < gPathNodeCount && GetPathNode(selectNode)) {
        SetAllPathNodesSelected(false);
        SetPathNodeSelected(selectNode, true);
    }
    auto record = TypedHandle<CustomPathRecord>(NewHandle(0));
    if (!record)
        return 1;
    if (!StoreNodeListInCustomPath(record)) {
        DisposeHandle(record);
        return 1;
    }
    MyFixedRect bounds = (*record)->bounds;
    // The selection frame follows the path even when there is no object to take it.
    FixedRectToRect(&bounds, &gSelectionRect);
    if (invalidate)
        ClearObjectMarks();
    if (!object) {
        DisposeHandle(record); // nothing takes the path
        return 1;
    }

    gCurObjectHandle = object;
    gCurDataHandle = (*object)->dataHandle;
    if ((*object)->customPathHandle)
        DisposeHandle((*object)->customPathHandle);
    (*object)->customPathHandle = record;
    DistortionRec* shape = nullptr;
    if (DistortionRecF* shapeF = content_shapeF(object, &shape)) {
        gCurDistortionF = *shapeF;
        gCurDistortionF.IsCircleRec = 0;
        InitDistortionRecF(&gCurDistortionF, &bounds);
        ConvertDistortionRecFToRec(&gCurDistortionF, &gCurDistortion);
        *shapeF = gCurDistortionF;
        *shape = gCurDistortion;
    } else {
        // Without a content shape only the bounds are set, because the object's rectangle is taken
        // from them below.
        FixedRectToRect(&bounds, &gCurDistortion.boundsR);
    }
    // Comes before the rectangles are assigned, so that the path's own bounds are what remains.
    RecalcObjectBounds(object);
    if (invalidate)
        MarkObjectChanged(object, true);
    (*object)->rect = gCurDistortion.boundsR;
    (*object)->totalImageRect = gSelectionRect;
    if (invalidate)
        InvalidateFrontDocumentWindow(0);
    return 1;
}

// ---- Path objects from outlines ------------------------------------------------------

namespace {
constexpr SInt64 kFillSeriesSwatches = 15;
}

ObjectRecHandle gGlyphBreakObject;
SInt32 gIsolatedGlyphIndex;
SInt32 gGlyphBreakEntryIndex;
UInt8 gIsolateOneGlyph;

// Picks the fill series entry for a glyph. The position is the entry index, or the first or second
// outline position for series types 2 and 5 or 3 and 6. With a count of 3, a start of 1 and
// position 0, the difference is -1 and wraps to 2; the offset is then added within the 15
// swatches.
SInt32 FillSeriesEntryForGlyph(SInt32 count, SInt32 seriesType, SInt32 offset, SInt32 startPos, Boolean repeat,
    SInt32 glyphIndex, SInt32 entryIndex, SInt32 firstPosition, SInt32 secondPosition)
{
    if (count <= 0)
        return 0;
    // Held in 64 bits so that subtracting startPos and adding the offset cannot overflow.
    SInt64 p = entryIndex;
    if (seriesType == 2 || seriesType == 5)
        p = firstPosition;
    else if (seriesType == 3 || seriesType == 6)
        p = secondPosition;
    p -= startPos;
    // Raised by whole series until it is not negative: the same as taking it modulo c.
    p = ((p % count) + count) % count;
    // Without repeat, glyphs outside the series take its last entry: a count of 3 and an offset of
    // 2 give entry 4.
    if (!repeat && (glyphIndex < startPos || glyphIndex > startPos + count - 1))
        return SInt32((SInt64(count) + offset - 1) % kFillSeriesSwatches);
    return SInt32((p + offset) % kFillSeriesSwatches);
}

namespace {

bool path_is_empty(TypedHandle<CustomPathRecord> path)
{
    // The size is tested before nodeCount is read, because a handle that was never filled has no
    // header to read.
    return !path || !*path || GetHandleSize(path) < Size(offsetof(CustomPathRecord, nodes)) || (*path)->nodeCount <= 0;
}

// The converted glyph's main fill: its entry of the text's fill series.
void apply_fill_series_entry(ObjectRecHandle h)
{
    TextObjectData* t = lv::text_data(h);
    if (!t || !t->style.useFillSeriesSpec())
        return;
    StyleRecord& style = t->style;
    // Clearing the flag makes the change happen once; a later call for this object returns above.
    // A series with no entries leaves just the plain main fill type.
    style.set_useFillSeriesSpec(0);
    style.set_mainFillType(1);
    const SInt32 count = SInt32(t->fillSeriesCount());
    if (count == 0)
        return;
    SInt16 first = 0, second = 0;
    GetDrawCacheOutlinePositions(gGlyphBreakObject, gGlyphBreakEntryIndex, &first, &second);
    const SInt32 type = style.fillSeriesType;
    const SInt32 entry = FillSeriesEntryForGlyph(count, type, SInt32(style.fillSeriesOffset()),
        SInt32(style.fillSeriesStartPos()), style.fillSeriesRepeat() != 0, gIsolatedGlyphIndex, gGlyphBreakEntryIndex,
        first, second);
    // Types 4 to 6 fill with images, the others with the entry's colour.
    if (type >= 4 && type <= 6) {
        style.mainFillTextureType.set_fillKind(2);
        style.mainFillTextureType.set_tileKind(2);
        const SInt32 id = SInt32(t->fillSeriesImages[entry]);
        if (id < 2001) {
            // One bit per entry, from 0x4000 for entry 0 down to 1 for entry 14, tells which image
            // list the ID belongs to. Index 2 gives fill 288 and image -30 in the library list, or
            // 261 and -3 in the other.
            const bool libraryList = (t->textFlags & (0x4000u >> entry)) != 0;
            SInt16 index = 0;
            if (FindImageListIndexByID(id, &index, libraryList)) {
                style.mainFill = SInt16(libraryList ? 286 + index : 259 + index);
                style.mainFillImage = libraryList ? -(index + 28) : -(index + 1);
            }
        } else {
            style.mainFill = SInt16(id);
            // The complement equals -(id + 1), so 2005 is stored as -2006.
            style.mainFillImage = ~id;
        }
        if ((*h)->thePicHandle) {
            DisposeHandle((*h)->thePicHandle);
            (*h)->thePicHandle = nullptr;
        }
    } else {
        style.mainFillTextureType.set_fillKind(1);
        style.mainFill = 1;
        style.mainFillForeColorSpec.rgbColor = t->fillSeriesSwatches[entry].rgb;
    }
}

// Makes `path` the object's stored path and the object a path object over its bounds.
void commit_object_path(ObjectRecHandle h, TypedHandle<CustomPathRecord> path, Boolean resetUndo)
{
    MyFixedRect bounds = (*path)->bounds;
    FixedRectToRect(&bounds, &gSelectionRect);
    ClearObjectMarks();
    // Prepared before the object is altered below.
    if (resetUndo)
        PrepareUndo(kUndoNone, 0, 8, 0);
    gCurObjectHandle = h;
    gCurDataHandle = (*h)->dataHandle;
    if ((*h)->customPathHandle)
        DisposeHandle((*h)->customPathHandle);
    (*h)->customPathHandle = path;
    // Kind 7 becomes 8 and 10 becomes 9; others stay. The earlier kind is kept for the text test
    // below.
    const unsigned kind = (*h)->type();
    (*h)->set_type(kind == 7 ? 8u : kind == 10 ? 9u : kind);
    DistortionRec* shape = nullptr;
    if (DistortionRecF* shapeF = content_shapeF(h, &shape)) {
        // Saved because the envelope is initialised anew below; only text gets it back.
        const UInt16 heightChar = UInt16(shapeF->shapeHeightChar());
        gCurDistortionF = *shapeF;
        gCurDistortionF.IsCircleRec = 0;
        InitDistortionRecF(&gCurDistortionF, &bounds);
        gCurDistortionF.customized = 1;
        if (IsTextKind(kind))
            gCurDistortionF.set_shapeHeightChar(heightChar);
        ConvertDistortionRecFToRec(&gCurDistortionF, &gCurDistortion);
        *shapeF = gCurDistortionF;
        *shape = gCurDistortion;
    }
    if (PanelObjectData* content = lv::styled_prefix(h))
        content->shapeIndex = 0; // the shape index sits at the same place in both records
    if (PanelObjectData* panel = lv::panel_data(h))
        panel->panelShapeKind = kShapePathObject;
    RecalcObjectBounds(h);
    MarkObjectChanged(h, true);
    // The path's bounds are view space; the document-space rectangle was derived from the
    // new envelope above and is right at every zoom.
    FixedRectToRect(&bounds, &(*h)->rect);
    (*h)->totalImageRect = gSelectionRect;
    InvalidateFrontDocumentWindow(0);
}

}

// Returns 1 when a path was stored, and also when there is no styled object to convert. It returns
// 0 when memory runs out or the outline is empty, and the object then keeps the path it had.
SInt32 RebuildObjectPathGeometry(ObjectRecHandle object, Boolean resetUndo, SInt32 extra)
{
    if (!object || !*object || !IsStyledKind((*object)->type()))
        return 1;
    const bool text = IsTextKind((*object)->type());
    // The text may be replaced by its capitals form while the outline is taken. The result is
    // remembered so that the original is restored only if it was replaced.
    const bool capsSwapped = text && ApplyCapsToObjectText(object);
    SetActiveObject(object);
    HLock(object);
    auto path = TypedHandle<CustomPathRecord>(NewHandle(0));
    SInt32 result = 0;
    if (path) {
        if (text) {
            gCurPanelShapeKind = kShapePathObject;
            // The series fill is settled only once an outline exists, so a glyph without one
            // leaves the object's series setting for the next try.
            MakeCustomPathFromCocoaTextChecked(object, path, false);
            if (!path_is_empty(path))
                apply_fill_series_entry(object);
        } else {
            BuildObjectOutlineCustomPath(object, path, extra);
            if ((*object)->convertedPictObject())
                (*object)->set_makeTransparentPict(0);
        }
        // From here the handle is either disposed or owned by the object.
        if (path_is_empty(path)) {
            DisposeHandle(path);
        } else {
            commit_object_path(object, path, resetUndo);
            result = 1;
        }
    }
    HUnlock(object);
    if (capsSwapped)
        RestoreObjectTextAfterCaps(object);
    return result;
}

// Converts only selected styled objects that have no path yet, so calling it again leaves finished
// ones alone.
void lv::rebuild_selected_object_paths(Boolean resetUndo)
{
    for (ObjectRecHandle h = GetLastObject(); h && *h;) {
        ObjectRecHandle front = (*h)->PrevObjectRecH;
        if ((*h)->active() && IsStyledKind((*h)->type()) && !(*h)->customPathHandle) {
            RebuildObjectPathGeometry(h, resetUndo, 0);
            MarkObjectChanged(h, true);
            InvalidateFrontDocumentWindow(0);
        }
        h = front;
    }
}

namespace {

void for_every_object_and_state(void (*fn)(ObjectRecHandle))
{
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH) {
        fn(h);
        lv::for_each_state(h, fn);
    }
}

}

// Replaces a text by one path object per visible glyph and selects the pieces. It returns 0
// without changes for text that is in a container, grouped or already a path.
SInt32 BreakTextIntoGlyphObjects(ObjectRecHandle text, Boolean invalidate)
{
    if (!text || !*text || !IsTextKind((*text)->type()))
        return 0;
    if (IsContainedPureTypeText(text) || (*text)->groupingLevel() != 0 || (*text)->customPathHandle)
        return 0;
    // The pieces are copies of this text alone: other selected objects would otherwise be
    // copied and converted with it (the pieces end up the only selection anyway).
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        (*h)->set_active(h == text ? 1 : 0);
    BringSelectionToFront();
    CloseCocoaTextEditor(true);
    gGlyphBreakObject = text;
    const SInt32 glyphs = CountGlyphsInTextObject(text);
    const SInt32 cacheEntries = CountDrawCacheOutlineEntries(text);
    // Uses the number of cached outlines when there are any, otherwise one piece per glyph.
    const SInt32 entries = cacheEntries > 0 ? cacheEntries : glyphs;
    // Starts at 1 because the text itself serves as the first piece: five entries need four
    // copies.
    for (SInt32 i = 1; i < entries; ++i)
        DuplicateSelectedObjects();
    // Both flags are used as tags below, marked for pieces to delete and tempFlag for converted
    // ones, so old values must go first, in alternate states as well.
    for_every_object_and_state([](ObjectRecHandle h) {
        (*h)->set_marked(0);
        (*h)->set_tempFlag(0);
    });
    gIsolateOneGlyph = 1;

    TextObjectData* t = lv::text_data(text);
    const bool backToFront = t && !t->frontToBack;
    // The walk goes from the text towards the front, so the rearmost piece takes the first glyph,
    // or the last one when the text stacks back to front. With five glyphs the index runs 0 to 4
    // or 4 to 0.
    const SInt32 step = backToFront ? -1 : 1;
    gIsolatedGlyphIndex = backToFront ? glyphs - 1 : 0;
    gGlyphBreakEntryIndex = backToFront ? entries - 1 : 0;
    // The text and its copies in front of it, one piece per glyph that has an outline.
    for (ObjectRecHandle piece = text; piece && *piece; piece = (*piece)->PrevObjectRecH) {
        bool converted = false;
        // Glyphs without an outline are passed over within one piece. For "A B" the first piece
        // takes glyph 0; the second fails on the space at 1 and takes 2. The entry index moves
        // once per piece, so it stays in step with the outlines.
        while (!converted && gIsolatedGlyphIndex >= 0 && gIsolatedGlyphIndex < glyphs) {
            converted = RebuildObjectPathGeometry(piece, true, 0) != 0;
            MarkObjectChanged(piece, true);
            gIsolatedGlyphIndex += step;
        }
        gGlyphBreakEntryIndex += step;
        if (converted)
            (*piece)->set_tempFlag(1);
        else
            (*piece)->set_marked(1);
    }

    // Switched off before anything else is drawn or converted, since it limits outlines to one
    // glyph. Pieces that found no glyph are then deleted.
    gIsolateOneGlyph = 0;
    DeleteMarkedObjects();
    for_every_object_and_state([](ObjectRecHandle h) { (*h)->set_active((*h)->tempFlag()); });
    if (invalidate)
        InvalidateFrontDocumentWindow(0);
    return 1;
}
