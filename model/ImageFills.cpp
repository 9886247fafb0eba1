/*
 * Gives objects image fills and turns pictures, image objects and text on a path into panels. A
 * picture or image object gets a fresh panel record whose main fill takes over the picture, while
 * a catalogue image is written into a style element as an index and its complement. Two global
 * rectangles, set by UpdateImageSrcReferenceRect and then moved by RemapImageSrcReferenceRect, tie
 * an image's placement to the rendered bounds of the object last passed to them.
 */
#include "model/ImageFills.h"

#include "documents/records/RecordServices.h"
#include "cocoa/text/CocoaTypes.h"
#include "model/ActiveObject.h"
#include "model/ObjectAccess.h"
#include "model/ShapeConversions.h"
#include "platform/core/TextEdit.h"
#include "platform/quickdraw/Quickdraw.h"
#include "render/RenderServices.h"
#include "styles/StyleServices.h"

#include <cstring>
#include <initializer_list>

Rect gImageSrcReferenceRect;
Rect gCropSrcReferenceRect;

namespace {

constexpr unsigned kImageFillKind = 2;
constexpr unsigned kImageTileKind = 2;
constexpr UInt8 kImageFillLowByte = 0x42;

void set_image_texture(FillInfo& info)
{
    info.set_fillKind(kImageFillKind);
    info.set_tileKind(kImageTileKind);
}

// Only the low byte changes: 0x1203 becomes 0x1242.
void set_image_texture_byte(FillInfo& info) { info.bits = UInt16((info.bits & 0xFF00) | kImageFillLowByte); }

void load_first_library_style(StyleRecord* style)
{
    StyleRecord entry;
    CopyStyleLibraryEntry(0, &entry);
    ConvertStyleRecordToCurrent(style, &entry);
}

// The panel's shapes from its rectangle: straight edges, the Fixed twin and its bounds.
void reshape_from_rect(ObjectRecHandle h)
{
    PanelObjectData* p = lv::panel_data(h);
    p->shape.IsCircleRec = 0;
    Rect r = (*h)->rect;
    InitDistortionRec(&p->shape, &r);
    p->docShape = p->shape;
    // The conversion works on local copies and the panel data is looked up again afterwards,
    // because the block behind a handle can move while other routines run.
    DistortionRec shape = p->shape;
    DistortionRecF shapeF {};
    ConvertDistortionRecToF(&shape, &shapeF, nullptr);
    GetFixedShapeBounds(&shapeF, &shapeF.boundsF);
    lv::panel_data(h)->shapeF = shapeF;
}

void mark_caches(ObjectRecHandle h)
{
    (*h)->set_needsCacheReMade(1);
    (*h)->set_needsShadowCacheReMade(1);
}

// A picture or image object becomes a panel filled with its picture.
void picture_object_to_panel(ObjectRecHandle h, Boolean transparent)
{
    // Allocated before anything changes, so a failure leaves the object as it was.
    Handle content = NewHandleClear(kPanelObjectDataSize);
    if (!content)
        return;
    // The picture handle moves to the style's main fill and thePicHandle is then cleared, so the
    // object refers to it in one place only.
    Handle picture = (*h)->thePicHandle;
    // The old content of a picture or image object is not a styled record.
    if ((*h)->dataHandle)
        DisposeHandle((*h)->dataHandle);
    (*h)->dataHandle = content;
    (*h)->set_type(kPanelObject);
    PanelObjectData* p = lv::panel_data(h);
    // The library style has to come first, or it would overwrite the texture and image set next.
    load_first_library_style(&p->style);
    set_image_texture(p->style.mainFillTextureType);
    p->style.mainFillImage = SInt32(picture.ref());
    (*h)->thePicHandle = nullptr;
    (*h)->set_convertedPictObject(1);
    (*h)->set_makeTransparentPict(transparent ? 1 : 0);
    mark_caches(h);
    reshape_from_rect(h);
}

}

void ConvertPictureToPanel(ObjectRecHandle h, Boolean force, Boolean transparent)
{
    if (lv::kind_of(h) != kPictureObject)
        return;
    // Without force, only pictures already flagged as converted are turned into panels.
    if (!force && !(*h)->convertedPictObject())
        return;
    if (!(*h)->thePicHandle)
        return;
    picture_object_to_panel(h, transparent);
}

void ConvertImageObjectToPanel(ObjectRecHandle h, Boolean transparent)
{
    if (lv::kind_of(h) != kImageObjectA || !(*h)->thePicHandle)
        return;
    picture_object_to_panel(h, transparent);
}

void MakeImageFillPanel(ObjectRecHandle h, SInt32 imageIndex, Boolean transparent)
{
    if (lv::kind_of(h) != kPanelObject || !lv::panel_data(h))
        return;
    PanelObjectData* p = lv::panel_data(h);
    load_first_library_style(&p->style);
    set_image_texture(p->style.mainFillTextureType);
    p->style.mainFill = SInt16(imageIndex);
    // The complement is negative even for index 0: 0 gives -1 and 5 gives -6, and applying ~ again
    // gives the index back.
    p->style.mainFillImage = ~imageIndex;
    (*h)->thePicHandle = nullptr;
    (*h)->set_convertedPictObject(0);
    (*h)->set_makeTransparentPict(transparent ? 1 : 0);
    mark_caches(h);
    reshape_from_rect(h);
}

// gWorkshopPage chooses the main (0) or shadow (1) elements, and gWorkshopElement the fill (0),
// pinstripe (1) or outline (2). Another page leaves the style alone, though the object's picture
// fields are still reset and it becomes active.
void SetElementImageFill(ObjectRecHandle h, SInt32 imageIndex, Boolean transparent)
{
    PanelObjectData* p = lv::styled_prefix(h);
    if (!p)
        return;
    StyleRecord& s = p->style;
    SInt16 index = SInt16(imageIndex);
    SInt32 image = ~imageIndex;
    if (gWorkshopPage == 0) {
        switch (gWorkshopElement) {
        case 0:
            s.mainFillImage = image;
            s.mainFill = index;
            s.shaderFillInfo.set_fillShader_OnOff(0);
            set_image_texture_byte(s.mainFillTextureType);
            break;
        case 1:
            s.mainPinStripeImage = image;
            s.mainPinStripe = index;
            s.shaderFillInfo.set_inlineShader_OnOff(0);
            set_image_texture_byte(s.mainPinStripeTextureType);
            break;
        case 2:
            s.mainOutlineImage = image;
            s.mainOutline = index;
            s.shaderFillInfo.set_outlineShader_OnOff(0);
            set_image_texture_byte(s.mainOutlineTextureType);
            break;
        }
    } else if (gWorkshopPage == 1) {
        switch (gWorkshopElement) {
        case 0:
            s.shadowFillImage = image;
            s.ShadowFill = index;
            set_image_texture_byte(s.shadowFillTextureType);
            break;
        case 1:
            s.shadowPinStripeImage = image;
            s.ShadowPinStripe = index;
            set_image_texture_byte(s.shadowPinStripeTextureType);
            break;
        case 2:
            s.shadowOutlineImage = image;
            s.ShadowOutline = index;
            set_image_texture_byte(s.shadowOutlineTextureType);
            break;
        }
        // Outside the switch, so the shadow is turned on whichever element was chosen.
        s.set_shadowOnOffSwitch(1);
    }
    (*h)->thePicHandle = nullptr;
    (*h)->set_convertedPictObject(0);
    (*h)->set_makeTransparentPict(transparent ? 1 : 0);
    mark_caches(h);
    SetActiveObject(h);
    RefreshWorkshopFillTypeButtons();
}

void SetFillSeriesImage(ObjectRecHandle h, SInt32 imageIndex, SInt32 slot)
{
    if (!h || !*h)
        return;
    if (TextObjectData* t = lv::text_data(h)) {
        // Slots run from 0 to 14 and hold the plain index, not its complement. Another slot stores
        // nothing, yet the object is still marked and made active.
        if (slot >= 0 && slot < 15)
            t->fillSeriesImages[slot] = UInt32(imageIndex);
    }
    mark_caches(h);
    SetActiveObject(h);
}

void ConvertTextPathToPanel(ObjectRecHandle h)
{
    TextObjectData* t = lv::text_data(h);
    if (!t || !(*h)->customPathHandle)
        return;
    // Saved now, because the record is resized and becomes a panel's below.
    const DistortionRecF shapeF = t->shapeF;
    const bool fused = (t->textFlags & 0x8000) != 0;
    if (t->teHandle) {
        // The globals let go of the text and kerning handles before these are disposed of, so that
        // neither is left pointing at freed memory.
        if (gCurTEHandle == t->teHandle)
            gCurTEHandle = nullptr;
        TEDispose(TEHandle(t->teHandle));
        lv::text_data(h)->teHandle = nullptr;
    }
    t = lv::text_data(h);
    if (t->kernTable) {
        if (gCurKernTable == t->kernTable)
            gCurKernTable = nullptr;
        DisposeHandle(t->kernTable);
        lv::text_data(h)->kernTable = nullptr;
    }
    ReleaseObjectText(h);
    // The first 1012 bytes (style and shape records) are the same in both records.
    SetHandleSize((*h)->dataHandle, kPanelObjectDataSize);
    // The type changes only after the resize has succeeded, so the panel kind is not set on a
    // record of the wrong size.
    if (MemError() != noErr)
        return;
    (*h)->set_type(kPanelObject);
    PanelObjectData* p = lv::panel_data(h);
    p->panelShapeKind = 10;
    p->panelFlags = UInt16(fused ? 0x8000 : 0);
    p->panelFixedRect = MyFixedRect {};
    p->shapeF = shapeF;
    SetActiveObject(h);
}

// Makes the present rendered bounds the starting point for later remaps, so it has to run before
// the object changes.
void UpdateImageSrcReferenceRect(ObjectRecHandle h)
{
    PanelObjectData* p = lv::styled_prefix(h);
    if (!p)
        return;
    Rect r;
    GetObjectRenderedBounds(h, &r, true);
    gCropSrcReferenceRect = r;
    lv::styled_prefix(h)->style.imageSrcReferenceRect = r;
    gImageSrcReferenceRect = r;
}

// Applies to the image rectangle the scaling that took the object's old bounds to its new ones.
// With old bounds 0 to 100 across, an image at 10 to 60 and new bounds 0 to 200, the image goes to
// 20 to 120. The new bounds then become the base of the next remap.
void RemapImageSrcReferenceRect(ObjectRecHandle h)
{
    if (!lv::styled_prefix(h))
        return;
    Rect r;
    GetObjectRenderedBounds(h, &r, true);
    Rect mapped = gImageSrcReferenceRect;
    const Rect from = gCropSrcReferenceRect;
    MapRect(&mapped, &from, &r);
    gImageSrcReferenceRect = mapped;
    PanelObjectData* p = lv::styled_prefix(h);
    p->style.imageSrcReferenceRect = mapped;
    p->style.cropSrcReferenceRect = r;
    gCropSrcReferenceRect = r;
}

// imageID is compared with the fields as stored, so catalogue index 5 is counted by passing -6. An
// image used for both fill and shadow fill counts twice.
SInt32 CountImageUsesInStyle(ObjectRecHandle h, SInt32 imageID)
{
    if (!h || !*h || (*h)->type() < 7 || (*h)->type() > 10 || !(*h)->dataHandle || imageID == 0)
        return 0;
    const StyleRecord& s = reinterpret_cast<const PanelObjectData*>(*(*h)->dataHandle)->style;
    SInt32 n = 0;
    for (SInt32 id : { s.mainFillImage, s.mainOutlineImage, s.mainPinStripeImage, s.shadowFillImage,
             s.shadowOutlineImage, s.shadowPinStripeImage })
        n += id == imageID ? 1 : 0;
    return n;
}
