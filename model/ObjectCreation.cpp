/*
 * Creates, duplicates and disposes of document objects, and derives their rectangles and document
 * shapes from their view shapes. NewObject links a cleared record in as the list head, gives it
 * content for its kind and makes it current; DuplicateObject calls it and then overwrites the new
 * head with the source's data. The content builders pass their block back through
 * gNewContentHandle, and several inputs, such as the panel shape kind and the current font, are
 * read from globals that callers set beforehand. The page view rectangles must be up to date
 * before document geometry is computed.
 */
#include "model/ObjectCreation.h"
#include "documents/records/RecordServices.h"
#include "cocoa/text/CocoaTypes.h"
#include "model/ActiveObject.h"
#include "model/CurrentDocument.h"
#include "model/FixedGeometry.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/ObjectNames.h"
#include "model/ObjectRegions.h"
#include "model/ShapeConversions.h"
#include "model/ShapeOperations.h"
#include "platform/core/PascalStrings.h"
#include "platform/core/TextEdit.h"
#include "render/RenderServices.h"
#include "model/WindowTable.h"
#include "styles/StyleServices.h"

#include <cstring>

using lv::kind_of;

namespace {

constexpr SInt16 kTextRectWidening = 20000;
constexpr SInt16 kTextRectLimit = 31000;

// Takes a half-made head back out of the list and frees it with its content.
void abandon(ObjectRecHandle h, Handle content, Handle te, Handle kern)
{
    // The record leaves the list while its links can still be read; its own handle is freed last.
    UnlinkObject(h);
    if (kern)
        DisposeHandle(kern);
    if (te)
        TEDispose(TEHandle(te));
    if (content)
        DisposeHandle(content);
    DisposeHandle(h);
    if (gCurTEHandle == te)
        gCurTEHandle = nullptr;
    gNewContentHandle = nullptr;
}

void set_up_shapes(PanelObjectData* d, const Rect& r, bool circle)
{
    d->shape.IsCircleRec = circle ? 1 : 0;
    InitDistortionRec(&d->shape, &r);
    // The document shape starts as a copy of the view shape; UpdateObjectDocumentGeometry later
    // replaces it with the mapped one.
    d->docShape = d->shape;
    gCurDistortion = d->shape;
}

// Content of a text object; false when memory runs out (nothing is left allocated).
bool make_text_content(ObjectRecHandle h, const Rect& r, unsigned kind)
{
    // Cleared memory matters here, since fields not set below must start at zero.
    Handle content = NewHandleClear(sizeof(TextObjectData));
    if (!content)
        return false;
    Rect teRect = r;
    // Widens the text area far to the right: 500 becomes 20500, while 15000 would become 35000,
    // past the 16-bit range, and is held at 31000. With crOnly at -1 lines break at returns only,
    // so the width never wraps the text.
    teRect.right = SInt16(SInt32(r.right) + kTextRectWidening > kTextRectLimit ? kTextRectLimit
                                                                                 : r.right + kTextRectWidening);
    TEHandle te = TENew(&teRect, &teRect);
    // A zero-size handle is the empty form of a kerning table; SetKernPair adds the header with
    // the first pair.
    Handle kern = te ? NewHandle(0) : Handle();
    if (!te || !kern) {
        if (te)
            TEDispose(te);
        DisposeHandle(content);
        return false;
    }
    (*te)->crOnly = -1;
    (*te)->just = teCenter;
    (*te)->txFont = gCurTextFont;
    (*te)->txSize = gCurTextSize;
    (*te)->txFace = gCurTextFace;
    gCurTEHandle = te;
    auto* t = reinterpret_cast<TextObjectData*>(*content);
    t->teHandle = te;
    CopyStyleLibraryEntry(0, &t->style);
    // The cast relies on text and panel content starting with the same style and shape fields.
    set_up_shapes(reinterpret_cast<PanelObjectData*>(t), r, kind == kCircleTextObject);
    // The Fixed shape is derived from the integer one, so set_up_shapes has to run first.
    ConvertDistortionRecToF(&t->shape, &t->shapeF, nullptr);
    gCurDistortionF = t->shapeF;
    t->kernTable = kern;
    t->creationTextFlag = gNewTextOptionFlag;
    (*h)->dataHandle = content;
    // NewObject takes the content from this global to set gCurDataHandle.
    gNewContentHandle = content;
    return true;
}

bool make_panel_content(ObjectRecHandle h, const Rect& r, unsigned kind)
{
    Handle content = NewHandleClear(sizeof(PanelObjectData));
    if (!content)
        return false;
    auto* p = reinterpret_cast<PanelObjectData*>(*content);
    CopyStyleLibraryEntry(0, &p->style);
    // Read from the global at creation time, so a caller wanting a particular shape sets it before
    // calling NewObject.
    p->panelShapeKind = SInt16(gCurPanelShapeKind);
    set_up_shapes(p, r, kind == kCirclePanelObject);
    ConvertDistortionRecToF(&p->shape, &p->shapeF, nullptr);
    gCurDistortionF = p->shapeF;
    (*h)->dataHandle = content;
    gNewContentHandle = content;
    return true;
}

Handle duplicate_handle(Handle h)
{
    if (!h || !*h)
        return nullptr;
    // HandToHand replaces the handle variable it is given with the new copy, so it works on a
    // local and leaves the source's handle alone. A failed copy yields null, and the duplicate
    // then simply lacks that part.
    Handle copy = h;
    if (HandToHand(&copy) != noErr)
        return nullptr;
    return copy;
}

void copy_record_fields(ObjectRec* to, const ObjectRec* from)
{
    // The picture is not shared, because DisposeObject frees each record's own picture handle; the
    // callers' kind-specific steps attach a separate copy. Links, kind and selection stay as
    // NewObject set them.
    to->thePicHandle = nullptr;
    to->totalImageRect = from->totalImageRect;
    to->set_weSubscribed(from->weSubscribed());
    to->set_overSampleRate(from->overSampleRate());
    to->editorSize = from->editorSize;
    to->set_convertedPictObject(from->convertedPictObject());
    to->set_makeTransparentPict(from->makeTransparentPict());
    to->set_allCaps(from->allCaps());
    to->set_smallCaps(from->smallCaps());
    to->set_isTempFlattenedObject(from->isTempFlattenedObject());
    to->set_imageSeriesType(from->imageSeriesType());
    to->altStateIndex = from->altStateIndex;
    to->set_urlIsAttached(from->urlIsAttached());
    to->URLKey = from->URLKey;
    to->set_buttonIndex(from->buttonIndex());
    to->set_loopingSliderVal(from->loopingSliderVal());
    to->set_durationSliderVal(from->durationSliderVal());
    to->set_opacity(from->opacity());
    to->set_canBeRenderedWithPureType(from->canBeRenderedWithPureType());
    to->set_isBackgroundObject(from->isBackgroundObject());
    to->set_backgroundObjectPrints(from->backgroundObjectPrints());
    to->set_isDieCutObject(from->isDieCutObject());
    to->set_dieCutObjectPrints(from->dieCutObjectPrints());
    to->set_objectHadUserEnteredName(from->objectHadUserEnteredName());
    to->zOrderIndex = from->zOrderIndex;
    to->set_shapeDefinedByMainFillAlpha(from->shapeDefinedByMainFillAlpha());
    to->rotateDegrees = from->rotateDegrees;
    to->set_hyphenationRadioSetting(from->hyphenationRadioSetting());
    to->set_topMarginInContainer(from->topMarginInContainer());
    to->adjustedLineTightness = from->adjustedLineTightness;
    to->lineFragmentPadding = from->lineFragmentPadding;
    to->numLines = from->numLines;
    to->extraField21 = from->extraField21;
    to->extraField22 = from->extraField22;
    if (IsStyledKind(from->type())) {
        to->zqExtraInfo.staticWackyResID = from->zqExtraInfo.staticWackyResID;
        to->zqExtraInfo.animatedWackyResID = from->zqExtraInfo.animatedWackyResID;
        to->zqExtraInfo.wackyLevelSetting = from->zqExtraInfo.wackyLevelSetting;
        to->zqExtraInfo.wackyOffsetSetting = from->zqExtraInfo.wackyOffsetSetting;
        to->zqExtraInfo.smallCapsHeightPerCent = from->zqExtraInfo.smallCapsHeightPerCent;
        // Copied as it stands, so the duplicate refers to the same partner as its source until
        // someone relinks it.
        to->containerPartner = from->containerPartner;
    } else {
        std::memcpy(&to->displayRect_F, &from->displayRect_F, sizeof(to->displayRect_F));
    }
}

void duplicate_text(ObjectRecHandle copy, ObjectRecHandle source)
{
    CopyObjectText(copy, source);
    TextObjectData* src = lv::text_data(source);
    TextObjectData* dst = lv::text_data(copy);
    TEHandle srcTE(src->teHandle), dstTE(dst->teHandle);
    // The copy's own edit record and kerning handle are remembered here because the block copy
    // below overwrites both fields with the source's. Without putting them back, two objects would
    // hold, and later free, the same handles.
    Handle ownKern = dst->kernTable;
    if (srcTE && *srcTE && dstTE && *dstTE) {
        Handle srcText = (*srcTE)->hText;
        Size length = srcText ? GetHandleSize(srcText) : 0;
        TESetText(*srcText, length, dstTE);
    }
    std::memcpy(dst, src, sizeof(TextObjectData));
    // Fetched again in case the block moved during the calls above.
    dst = lv::text_data(copy);
    dst->teHandle = dstTE;
    dst->kernTable = ownKern;
    gSelectionRect = (*copy)->totalImageRect;
    if (srcTE && *srcTE && dstTE && *dstTE) {
        // Copied field by field: a copy of the whole edit record would bring in the source's text
        // handle as well.
        TERec& d = **dstTE;
        const TERec& s = **srcTE;
        d.destRect = s.destRect;
        d.viewRect = s.viewRect;
        d.lineHeight = s.lineHeight;
        d.fontAscent = s.fontAscent;
        d.just = s.just;
        d.txFont = s.txFont;
        d.txFace = s.txFace;
        d.txMode = s.txMode;
        d.txSize = s.txSize;
    }
    SetActiveObject(copy);
    (*copy)->customPathHandle = TypedHandle<CustomPathRecord>(duplicate_handle((*source)->customPathHandle));
    (*copy)->thePicHandle = duplicate_handle((*source)->thePicHandle);
    Handle srcKern = lv::text_data(source)->kernTable;
    Size kernSize = srcKern ? GetHandleSize(srcKern) : 0;
    // An empty source table needs no work, as the new one is empty already. If the resize fails,
    // the duplicate keeps its empty table.
    if (kernSize > 0 && ownKern) {
        SetHandleSize(ownKern, kernSize);
        if (MemError() == noErr)
            std::memcpy(*ownKern, *srcKern, size_t(kernSize));
    }
}

}

// Returns 1 with the new object as list head and current object, or 0 with nothing left behind. A
// picture is stored, not copied, so on success it belongs to the object; on failure it stays with
// the caller.
SInt16 NewObject(Rect r, unsigned kind, Handle picture, Boolean active, SInt16 defaultTextItem)
{
    gNewContentHandle = nullptr;
    ObjectRecHandle h(NewHandleClear(sizeof(ObjectRec)));
    if (!h)
        return 0;
    // A head whose master pointer is null also counts as an empty list, so it is replaced, not
    // linked to.
    if (lv::list_is_empty()) {
        gTopObjectHandle = h;
    } else {
        (*h)->NextObjectRecH = gTopObjectHandle;
        (*gTopObjectHandle)->PrevObjectRecH = h;
        gTopObjectHandle = h;
    }
    SaveDocStateToControlBlock(gCurDocControlBlock);

    bool ok = true;
    // Kinds that match no branch, such as group markers and frames, get no content, and
    // gNewContentHandle stays null for them.
    if (IsTextKind(kind))
        ok = make_text_content(h, r, kind);
    else if (IsPanelKind(kind))
        ok = make_panel_content(h, r, kind);
    else if (kind == kPictureObject)
        (*h)->thePicHandle = picture;
    else if (IsImageKind(kind)) {
        gNewContentHandle = NewHandle(0);
        ok = gNewContentHandle ? true : false;
        (*h)->thePicHandle = picture;
        (*h)->dataHandle = gNewContentHandle;
    }
    if (!ok) {
        // A failed creation leaves nothing behind: the half-made head goes again.
        (*h)->thePicHandle = nullptr;
        // The content builders have already freed what they allocated, so only the record is left
        // to unlink and free.
        abandon(h, nullptr, nullptr, nullptr);
        // The list has changed again since SaveDocStateToControlBlock ran with the half-made head
        // in it, so it is stored once more.
        StoreListInControlBlock();
        return 0;
    }

    // The pointer is taken only now, after the allocations above, which may have moved the record.
    ObjectRec* o = *h;
    o->set_type(kind);
    o->set_active(active ? 1 : 0);
    o->set_opacity(100);
    o->editorSize = { 200, 720 };
    o->set_styleModeActive(1);
    o->set_shadowModeActive(0);
    o->set_lastPartMode(0);
    o->set_lastEffectMode(1);
    if (IsStyledKind(kind)) {
        o->zqExtraInfo.wackyOffsetSetting = 0;
        o->zqExtraInfo.wackyLevelSetting = 100;
    }
    o->set_overSampleRate(4);
    // The three rectangles start out equal; the geometry step below then replaces actualRect for
    // kinds that are mapped to the document.
    o->totalImageRect = o->rect = o->actualRect = r;
    o->magicNumber = kObjectMagicNumber;

    // Has to come before UpdateObjectDocumentGeometry, which maps through the page view rectangle.
    RecomputePageViewRects();
    // These kinds have no Fixed shape, so their precise rectangle is kept in the record itself.
    if (kind == kFrameObject || kind == kPictureObject || IsImageKind(kind))
        RectToFixedRect(&r, &(*h)->displayRect_F);
    else
        UpdateObjectDocumentGeometry(h);

    gCurObjectHandle = gTopObjectHandle;
    gCurDataHandle = gNewContentHandle;
    StoreListInControlBlock();
    SetInitialObjectName(h);
    if (IsTextKind(kind)) {
        (*h)->lineFragmentPadding = 5;
        (*h)->nsTextStorage = MakeDefaultObjectText(defaultTextItem, 0);
    }
    BumpDocumentChangeCount();
    return 1;
}

SInt16 DuplicateObject(ObjectRecHandle source, SInt16 dh, SInt16 dv)
{
    if (lv::list_is_empty() || !source || !*source)
        return 0;
    Rect r = (*source)->rect;
    lv::offset_rect(r, dh, dv);
    unsigned kind = (*source)->type();
    // Created unselected and without a picture; the picture is duplicated further down for the
    // kinds that carry one.
    if (!NewObject(r, kind, nullptr, false, 0))
        return 0;
    // NewObject always inserts at the head, which is how the copy is found.
    ObjectRecHandle copy = gTopObjectHandle;
    // Comes after NewObject so that the source's settings replace the defaults, such as the
    // opacity of 100 and the oversampling rate of 4.
    copy_record_fields(*copy, *source);
    if (IsTextKind(kind)) {
        duplicate_text(copy, source);
    } else if (IsPanelKind(kind)) {
        std::memcpy(lv::panel_data(copy), lv::panel_data(source), sizeof(PanelObjectData));
        // Panels have no edit record, so no earlier text object may remain the current one.
        gCurTEHandle = nullptr;
        gSelectionRect = (*copy)->totalImageRect;
        SetActiveObject(copy);
        (*copy)->customPathHandle = TypedHandle<CustomPathRecord>(duplicate_handle((*source)->customPathHandle));
        (*copy)->thePicHandle = duplicate_handle((*source)->thePicHandle);
    } else if (kind == kPictureObject || IsImageKind(kind)) {
        if (IsImageKind(kind)) {
            Handle from = (*source)->dataHandle, to = (*copy)->dataHandle;
            Size size = from ? GetHandleSize(from) : 0;
            // NewObject left a zero-size block here. If growing it fails, the duplicate keeps
            // empty data and the call still returns 1.
            SetHandleSize(to, size);
            if (MemError() == noErr && size)
                std::memcpy(*to, *from, size_t(size));
        }
        gCurTEHandle = nullptr;
        gSelectionRect = (*copy)->totalImageRect;
        SetActiveObject(copy);
        (*copy)->thePicHandle = duplicate_handle((*source)->thePicHandle);
    }
    if (IsStyledKind(kind)) {
        PanelObjectData* d = lv::styled_prefix(copy);
        // The block copy brought back the source's unshifted shape, so the offset is applied
        // again: with a source edge at 100 and dh 10, NewObject made 110, the copy restored 100
        // and this gives 110.
        OffsetDistortion(&d->shape, dh, dv);
        // The Fixed shape moves with it, so that the document shape recomputed from it
        // below is the copy's and not the source's.
        OffsetFixedShape(lv::shape_f_of(copy), Long2Fix(dh), Long2Fix(dv));
        RecalcObjectBounds(copy);
        (*copy)->set_needsCacheReMade(1);
        (*copy)->set_needsShadowCacheReMade(1);
    }
    (*copy)->set_groupingLevel((*source)->groupingLevel());
    (*copy)->set_paintType((*source)->paintType());
    return 1;
}

// Frees the object and what it owns, but does not touch the list: neighbours and gTopObjectHandle
// still refer to h unless the caller has taken it out. Null is accepted and does nothing.
void DisposeObject(ObjectRecHandle h)
{
    if (!h || !*h)
        return;
    unsigned kind = (*h)->type();
    // The saved undo shape or path and the last good data belong to the object alone.
    if ((*h)->undoHandle)
        DisposeHandle((*h)->undoHandle);
    if ((*h)->lastGoodDataH)
        DisposeHandle((*h)->lastGoodDataH);
    // Markers own no picture or content, so the record is all that remains to be freed.
    if (kind == kGroupBeginMarker || kind == kGroupEndMarker) {
        DisposeHandle(h);
        return;
    }
    if ((*h)->thePicHandle) {
        DisposeHandle((*h)->thePicHandle);
        (*h)->thePicHandle = nullptr;
    }
    // Past this point the kinds have a content block; the others are finished once the picture is
    // gone.
    if (!IsStyledKind(kind) && !IsImageKind(kind)) {
        DisposeHandle(h);
        return;
    }
    if (IsTextKind(kind)) {
        if (TextObjectData* t = lv::text_data(h)) {
            // The current edit record and kerning table are cleared when they belong to this
            // object, so that the globals do not point at freed blocks.
            if (t->teHandle == gCurTEHandle)
                gCurTEHandle = nullptr;
            TEDispose(TEHandle(t->teHandle));
            if (t->kernTable == gCurKernTable)
                gCurKernTable = nullptr;
            if (t->kernTable)
                DisposeHandle(t->kernTable);
        }
        ReleaseObjectText(h);
    }
    if (IsStyledKind(kind)) {
        // The caches are removed while the record and its content are still there to be consulted.
        DeleteObjectRenderCaches(h, true, true);
        if ((*h)->customPathHandle)
            DisposeHandle((*h)->customPathHandle);
    }
    if (IsPanelKind(kind)) {
        PanelObjectData* p = lv::panel_data(h);
        // For a converted picture with this fill kind, the fill image number is itself a handle
        // reference owned by the object. It lies inside the content block, so it must be freed
        // before that block is.
        if (p && (*h)->convertedPictObject() && p->style.mainFillTextureType.fillKind() == 2
            && p->style.mainFillImage > 0)
            DisposeHandle(Handle::from_ref(UInt32(p->style.mainFillImage)));
    }
    if ((*h)->dataHandle)
        DisposeHandle((*h)->dataHandle);
    DisposeHandle(h);
}

void UpdateObjectDocumentGeometry(ObjectRecHandle h)
{
    DistortionRecF* f = lv::shape_f_of(h);
    // Works on a copy of the bounds, because the mapping changes its argument in place and the
    // stored view shape must stay as it is. Kinds without a Fixed shape use displayRect_F.
    MyFixedRect bounds = f ? f->boundsF : (*h)->displayRect_F;
    MapFixedRect(&bounds, &gPageViewFixedRect, &gPageFixedRect);
    FixedRectToRect(&bounds, &(*h)->actualRect);
    if (!IsStyledKind(kind_of(h)) || !f)
        return;
    Handle content = (*h)->dataHandle;
    // The address of docShape inside this block is handed to the conversion, so the block must not
    // move during the call.
    HLock(content);
    DistortionRecF docF = *lv::shape_f_of(h);
    MapFixedShape(&docF, &gPageViewFixedRect, &gPageFixedRect);
    ConvertDistortionRecFToRec(&docF, &lv::styled_prefix(h)->docShape);
    HUnlock(content);
}

void UpdateObjectRectsFromShape(ObjectRecHandle h)
{
    DistortionRecF* f = lv::shape_f_of(h);
    MyFixedRect bounds = f ? f->boundsF : (*h)->displayRect_F;
    // The view rectangle is taken before the bounds are mapped in place; after the mapping they
    // describe the document rectangle. Unlike UpdateObjectDocumentGeometry, docShape is left
    // alone.
    FixedRectToRect(&bounds, &(*h)->rect);
    MapFixedRect(&bounds, &gPageViewFixedRect, &gPageFixedRect);
    FixedRectToRect(&bounds, &(*h)->actualRect);
}

void lv::copy_library_style(ObjectRecHandle h, SInt32 entryIndex, Boolean stroke)
{
    PanelObjectData* content = lv::styled_prefix(h);
    if (!content)
        return;
    StyleRecord* style = &content->style;
    StyleRecord entry;
    // The entry goes through a local record, since ConvertStyleRecordToCurrent needs it as a
    // source separate from the object's style.
    CopyStyleLibraryEntry(entryIndex, &entry);
    ConvertStyleRecordToCurrent(style, &entry);
    if (!stroke)
        return;
    // Set after the conversion, which writes the same style record and could replace the flags.
    ExtraStyleInfo& extra = style->extraStyleInfo;
    extra.set_outlineIsStroke(1);
    extra.set_shadowOutlineIsStroke(1);
    extra.set_fillIsStroke(1);
    extra.set_shadowFillIsStroke(1);
    extra.set_inlineStrokeType(1);
    extra.set_shadowInlineStrokeType(1);
}

ObjectRecHandle lv::new_page_object(const PageObjectKind& kind)
{
    // Clears the selection first, because the new object is created selected and should be the
    // only one.
    SelectAllObjects(false);
    // make_panel_content reads this global, so it must be reset before NewObject runs. It is not
    // put back afterwards.
    gCurPanelShapeKind = 0;
    // On failure the kind's flag stays as it was, though the selection and panel shape kind have
    // already changed.
    if (!NewObject(gPageRect, kPanelObject, nullptr, true, 0))
        return nullptr;
    ObjectRecHandle h = gTopObjectHandle;
    copy_library_style(h, kind.libraryEntry, true);
    (*h)->set_opacity(kind.opacity);
    (*h)->set_marked(1);
    *kind.flag = true;
    Str255 name;
    lv::set_pstring(name, kind.name);
    // Replaces the name that SetInitialObjectName gave the object inside NewObject.
    SetObjectName(h, name);
    return h;
}

void NewAlignmentTestObject()
{
    static const lv::PageObjectKind kind { 3, 100, "Alignment Test", &gAlignmentTestObjectExists };
    // gAlignmentTestObjectExists becomes true only when creation succeeds, since new_page_object
    // returns before writing the flag otherwise.
    lv::new_page_object(kind);
}
