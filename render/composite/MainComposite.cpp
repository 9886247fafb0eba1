// The main composite of a styled object: the part masks of RenderBasicMasks become the
// object's colour image and mask by the recipe for its part mix and stroke mode, and the
// finished pair that a redraw copies to the destination.
#include "render/composite/CompositeRecipes.h"
#include "foundation/QDStateSavers.h"
#include "render/DrawObject.h"
#include "render/composite/LightingEffects.h"
#include "render/composite/MaskOperations.h"
#include "render/composite/PixelCompositing.h"
#include "render/composite/StyledLayers.h"

#include "model/ObjectList.h"
#include "styles/CurrentStyleSettings.h"

#include <algorithm>

namespace {

UInt8* plane_of(const CObjectCache* c, int slot)
{
    return slot < 0 ? nullptr : reinterpret_cast<UInt8*>(c->SlotBase(slot));
}

// The style part of a recipe part, counted from the object's first part (the main fill
// or the shadow fill).
int style_part(int recipePart, int firstPart)
{
    return firstPart
        + (recipePart == kRecipeFill        ? kPartMainFill
              : recipePart == kRecipeOutline ? kPartMainOutline
                                             : kPartMainPinStripe);
}

// A fuzz whose half reaches beyond the margin is limited to what the margin holds.
SInt16 limit_fuzz(SInt32 fuzz, SInt32 margin)
{
    fuzz = std::max<SInt32>(fuzz, 0);
    if (fuzz / 2 > margin)
        fuzz = std::max<SInt32>(2 * margin - 4, 0);
    return SInt16(std::min<SInt32>(fuzz, 32767));
}

// Every pixel of a 32-bit world made transparent black.
void clear_world32(GWorldPtr world)
{
    PixMapHandle pm = GetGWorldPixMap(world);
    const Rect b = (*pm)->bounds;
    const long rowBytes = GetPixRowBytes(pm);
    for (SInt32 y = 0; y < b.bottom - b.top; ++y)
        std::fill_n(reinterpret_cast<UInt32*>(GetPixBaseAddr(pm) + y * rowBytes), b.right - b.left, 0u);
}

} // namespace

void ApplyPartOpacity(CDrawObject* drawObject, const OpacityInfo& opacity, UInt8* a, UInt8* b, UInt8* d,
    Boolean twoMasks, Boolean force)
{
    if (!drawObject || !a || !d || (twoMasks && !b))
        return;
    if (opacity.maskIndex() != 0) {
        PaintOpacityRamp(drawObject, &opacity, drawObject->opacityRampExtent);
        if (const UInt8* ramp = plane_of(drawObject, 3))
            CopyThroughMasks(drawObject, ramp, a, b, d, false, twoMasks);
        return;
    }
    if (!force && opacity.startValue() >= 100)
        return;
    FillLevelThroughMasks(drawObject, std::min<SInt32>(opacity.startValue(), 100), a, b, d, false, twoMasks);
}

void CopyMaskedToPort(GWorldPtr source, GWorldPtr mask, CGrafPtr destination, const Rect* sourceRect,
    const Rect* maskRect, const Rect* destRect, SInt16 mode, RgnHandle maskRegion)
{
    if (!source || !mask || !destination)
        return;
    PixMapHandle s = GetGWorldPixMap(source), m = GetGWorldPixMap(mask), d = GetGWorldPixMap(destination);
    const SInt32 w = sourceRect->right - sourceRect->left, h = sourceRect->bottom - sourceRect->top;
    const bool sameSize = w == maskRect->right - maskRect->left && w == destRect->right - destRect->left
        && h == maskRect->bottom - maskRect->top && h == destRect->bottom - destRect->top;
    // The direct blend reads the mask at the source's coordinates.
    const bool maskAlongSource = EqualRect(sourceRect, maskRect) && EqualRect(&(*s)->bounds, &(*m)->bounds);
    if (d && GetPixDepth(s) == 32 && GetPixDepth(d) == 32 && GetPixDepth(m) == 8 && sameSize && w <= 4000
        && maskAlongSource && !maskRegion) {
        CompositeThroughMask32(s, m, d, sourceRect, destRect);
        return;
    }
    StSaveGWorld port;
    SetGWorld(destination, nullptr);
    ForeColor(blackColor);
    BackColor(whiteColor);
    CopyDeepMask(GetPortBitMapForCopyBits(source), GetPortBitMapForCopyBits(mask), GetPortBitMapForCopyBits(destination),
        sourceRect, maskRect, destRect, mode, maskRegion);
}

OSErr CDrawObject::CompositeObject(Boolean recomposite)
{
    for (int slot : { 0, 1, 2, 3, 4, 5, 6, 10, 11 })
        if (!SlotBase(slot))
            return memFullErr;
    const CurrentStyleSettings& s = gCurrentStyleSettings;
    const bool fused = objectHandle && IsFusedTextObject(objectHandle);
    const int fillPart = style_part(kRecipeFill, firstPart), outlinePart = style_part(kRecipeOutline, firstPart),
              pinStripePart = style_part(kRecipePinStripe, firstPart);

    // The stroke mode. A pinstripe that is no stroke of its own makes the outline no
    // stroke for this render only: the style itself is left as the user made it.
    const StrokeModes modes = CompositeStrokeModes();
    RecipeInputs in;
    in.fill = drawMainFill;
    in.pinStripe = drawMainPinStripe;
    in.outline = drawMainOutline;
    in.fillIsStroke = modes.fillIsStroke;
    in.inlineStrokeType = modes.inlineStrokeType;
    in.fusedText = fused;
    bool outlineIsStroke = modes.outlineIsStroke;
    if (!in.fillIsStroke) {
        const bool inside = in.inlineStrokeType == 2 || fused;
        const bool ownStroke = in.inlineStrokeType == 1 && !inside;
        if (drawMainPinStripe && !ownStroke)
            outlineIsStroke = false;
    }
    in.outlineIsStroke = outlineIsStroke;

    const int drawn = int(drawMainFill != 0) + int(drawMainOutline != 0) + int(drawMainPinStripe != 0);
    outlineFuzz = drawMainOutline ? limit_fuzz(ScaleByRenderPercent(s.parts[outlinePart].fuzziness), worldMargin) : 0;
    pinStripeFuzz
        = drawMainPinStripe ? limit_fuzz(ScaleByRenderPercent(s.parts[pinStripePart].fuzziness), worldMargin) : 0;
    fillFuzz
        = drawMainFill && drawn == 1 ? limit_fuzz(ScaleByRenderPercent(s.parts[fillPart].fuzziness), worldMargin) : 0;
    RampWidths widths;
    widths.tf = ScaleByRenderPercent(s.parts[fillPart].thickness);
    widths.to = ScaleByRenderPercent(s.parts[outlinePart].thickness);
    widths.tp = ScaleByRenderPercent(s.parts[pinStripePart].thickness);
    widths.zf = fillFuzz;
    widths.zo = outlineFuzz;
    widths.zp = pinStripeFuzz;

    const CompositeRecipe* recipe = SelectCompositeRecipe(in);
    lastRecipe = recipe;
    PixMapHandle image = GetGWorldPixMap(worldSlot[10]);
    Rect colourBounds = (*image)->bounds;

    // A blur of a part mask with its level range kept across the pieces of the object.
    auto blur = [&](int source, int destination, SInt32 fuzz, bool stretch, int kept) {
        if (drawnInPieces && pieceIndex > 0)
            std::copy_n(levelRanges[kept], 2, levelRanges[kCurrentLevelRange]);
        BlurMaskIntoWorld(this, worldSlot[source], worldSlot[destination], fuzz, stretch, false);
        if (drawnInPieces && pieceIndex == 0)
            std::copy_n(levelRanges[kCurrentLevelRange], 2, levelRanges[kept]);
    };
    for (const RecipeStep& step : recipe->steps) {
        UInt8* a = plane_of(this, step.a);
        UInt8* b = plane_of(this, step.b);
        switch (step.op) {
        case RecipeOp::Layer: {
            const int part = style_part(step.part, firstPart);
            GWorldPtr world = worldSlot[step.a];
            PaintPartLayer(part, world);
            AddNoise32(GetGWorldPixMap(world), &colourBounds, s.parts[part].noise.noiseValue());
            break;
        }
        case RecipeOp::Composite:
            CompositeThroughMask32(GetGWorldPixMap(worldSlot[11]), GetGWorldPixMap(worldSlot[step.a]), image,
                &colourBounds, &colourBounds);
            break;
        case RecipeOp::KeepFill:
            if (recomposite)
                CopyPlane(this, plane_of(this, 4), plane_of(this, 1));
            else
                CopyPlane(this, plane_of(this, 1), plane_of(this, 4));
            break;
        case RecipeOp::BlurFill:
            if (fillFuzz > 0 && !recomposite)
                blur(7, 1, fillFuzz, false, kFillLevelRange);
            break;
        case RecipeOp::BlurPinStripe:
            if (recomposite) {
                CopyPlane(this, plane_of(this, 5), plane_of(this, 2));
            } else {
                blur(8, 2, pinStripeFuzz, true, kPinStripeLevelRange);
                CopyPlane(this, plane_of(this, 2), plane_of(this, 5));
            }
            break;
        case RecipeOp::BlurOutline:
        case RecipeOp::BlurOutlineEarly:
            if (recomposite && step.op == RecipeOp::BlurOutline) {
                // Plane 0 is left as the steps before made it: the outline copied over it
                // would drop the pinstripe's area from recipe A's mask, and every other
                // recipe clears or replaces plane 0 before reading it.
                CopyPlane(this, plane_of(this, 6), plane_of(this, 2));
            } else {
                blur(9, 2, outlineFuzz, true, kOutlineLevelRange);
                CopyPlane(this, plane_of(this, 2), plane_of(this, 6));
            }
            break;
        case RecipeOp::Copy:
            CopyPlane(this, a, b);
            break;
        case RecipeOp::Cut:
            AddInverseProduct(this, a, b);
            break;
        case RecipeOp::Unite:
            if (recomposite && step.a == 6 && step.b == 0) {
                CopyPlane(this, a, plane_of(this, 2));
                CopyPlane(this, a, b);
            } else {
                MinPlanes(this, a, b);
            }
            break;
        case RecipeOp::Screen:
            ScreenPlanes(this, a, b);
            break;
        case RecipeOp::Clear:
            FillPlane(this, 0, a);
            break;
        case RecipeOp::ThroughMask:
            CopyThroughMask(this, a, b, plane_of(this, step.c), false);
            break;
        case RecipeOp::Opacity:
            opacityRampExtent = SInt16(recipe->RampExtent(step.part, widths, in.fillIsStroke));
            ApplyPartOpacity(this, s.parts[style_part(step.part, firstPart)].opacity, a, b, plane_of(this, step.c), step.twoMasks,
                !step.onlyWhenSeen);
            break;
        }
    }
    SelectWorkingWorlds(recipe->resultMask == 2, drawn == 1);
    cachedSourceWorld = worldSlot[recipe->resultColour];
    cachedMaskWorld = worldSlot[recipe->resultMask];
    if (drawn == 0) {
        // Nothing is drawn: the fill mask is kept in plane 4 for the passes that read it,
        // and the result covers nothing. The planes and the colour world start with
        // whatever the worlds held, which must never reach the destination as a box.
        FillPlane(this, 255, plane_of(this, recipe->resultMask));
        clear_world32(cachedSourceWorld);
        return MakeFinishedImagePair();
    }
    // Lighting goes onto the composed colour of the object (never of its shadow), by
    // priority; the masks are built once a render and reused when recompositing.
    if (firstPart == kPartMainFill && (s.doEmboss || s.doBevel || s.doTexture || s.doGloss)) {
        EnsureLightingDrawPriorities(this);
        for (SInt16 priority = 1; priority <= 4; ++priority)
            ApplyLightingEffectsOfPriority(this, cachedSourceWorld, nullptr, worldRect, priority, true);
    }
    return MakeFinishedImagePair();
}

OSErr CDrawObject::MakeFinishedImagePair()
{
    // The finished pair: the image and the mask that put the object onto a destination.
    OSErr err = noErr;
    DisposeFinishedImagePair();
    GWorldPtr maskWorld = lv::new_cache_world(8, worldRect, &err);
    if (!maskWorld)
        return err;
    const UInt8* mask = reinterpret_cast<const UInt8*>(GetPixBaseAddr(GetGWorldPixMap(cachedMaskWorld)));
    lv::copy_plane_into_world(this, mask, maskWorld);
    finishedMaskWorld = maskWorld;
    finishedImageWorld = lv::new_cache_world(32, worldRect, &err);
    if (!finishedImageWorld) {
        DisposeFinishedImagePair();
        return err;
    }
    {
        StSaveGWorld port;
        SetGWorld(finishedImageWorld, nullptr);
        ForeColor(blackColor);
        BackColor(whiteColor);
        CopyBits(GetPortBitMapForCopyBits(cachedSourceWorld), GetPortBitMapForCopyBits(finishedImageWorld), &worldRect,
            &worldRect, srcCopy, nullptr);
    }
    MaskToAlpha32(GetGWorldPixMap(finishedImageWorld), GetGWorldPixMap(finishedMaskWorld), &worldRect, false);
    finishedImageRect = worldRect;
    FindMaskContentBounds(this, mask, &maskContentBounds, 2, rowBytes8, &worldRect);
    return noErr;
}
