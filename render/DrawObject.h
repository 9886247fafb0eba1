// The draw object and the shadow object: the render caches of one styled object. The
// draw object renders the object's fill, outline and pin stripe into its cached worlds
// and keeps the finished image and its mask, so that an unchanged object is redrawn by
// one masked copy; the shadow object renders the object's shadow from the draw object's
// silhouette and is drawn first.
#pragma once

#include "render/DrawObjectMaskFields.h"
#include "render/cache/ObjectCache.h"

#include <vector>

struct CompositeRecipe;

// value x output scale / 100, truncated toward zero.
SInt32 ScaleByRenderPercent(SInt32 value);

class CDrawObject : public CObjectCache {
public:
    CDrawObject() = default;
    ~CDrawObject() override;

    // Slots 0 to 3 and 5 to 13.
    OSErr RenderBasicMasks(Boolean full, const MaskRenderOptions& options) override;
    OSErr RerenderBasicMasks(Boolean full, const MaskRenderOptions& options) override;
    void DisposeWorlds(Boolean disposeFinishedImage) override;
    Boolean LockWorlds(Boolean onlyInUse) override;
    virtual void DecideNeededWorlds();
    virtual void NoteKeptWorlds();
    virtual void NoteValidWorlds();
    virtual OSErr MakeCachedWorlds();
    virtual void SelectWorkingWorlds(Boolean secondPass, Boolean fillOnly);
    virtual OSErr RenderObject();
    // Recompositing reuses the blurred part masks kept in planes 4 to 6.
    virtual OSErr CompositeObject(Boolean recomposite);
    virtual SInt32 ComputeStyleOutset(const StyleRecord* style);
    virtual void GetRenderedBounds(Rect* bounds);

    // False when the outline asked for could not be made.
    Boolean Init(ObjectRecHandle object, Boolean buildOutline, GWorldPtr saveAreaWorld, SInt16 dh, SInt16 dv);
    void DisposeFinishedImagePair();
    // Copies the finished image onto the current port through its mask, moved by the
    // placement offset.
    void DrawFinishedImage(CGrafPtr port, GWorldPtr maskWorld);
    Boolean HasFinishedImage() const { return finishedImageWorld && finishedMaskWorld; }
    // Decides whether the text's letters, grown by the style's outset, run into each
    // other: then each letter is drawn with its own fill, pinstripe and outline, one over
    // the other, instead of the whole text at once. Off for every other object.
    Boolean DecideLetterOverlap();
    // Hides every glyph of the outline but glyph n; -1 shows them all again.
    void SelectRenderedGlyph(SInt32 glyph);
    // The pass of the glyph-by-glyph composite each letter is rendered in, by outline part.
    std::vector<SInt32> GlyphPasses(Boolean frontToBack);
    // True when the finished mask covers the page point.
    Boolean CoversPoint(Point pt) const;

    GWorldPtr cachedSourceWorld = nullptr;
    GWorldPtr cachedMaskWorld = nullptr;
    GWorldPtr workingSourceWorld = nullptr;
    GWorldPtr workingMaskWorld = nullptr;
    SInt32 fillWidth = 1;
    SInt32 outlineWidth = 1;
    SInt32 pinStripeWidth = 1;
    UInt8 drawMainFill = 0;
    UInt8 drawMainPinStripe = 0;
    UInt8 drawMainOutline = 0;
    UInt8 letterOverlap = 0;
    // Fuzz widths of the parts at the render scale (0 for a part not drawn), and the ramp
    // extent the last opacity step painted its ramp with.
    SInt16 fillFuzz = 0;
    SInt16 outlineFuzz = 0;
    SInt16 pinStripeFuzz = 0;
    SInt16 opacityRampExtent = 0;
    // Lowest and highest level of each blur's stretch: the current one and the ones kept
    // for the fill, pinstripe and outline, so that every piece of an object drawn in
    // pieces stretches alike.
    UInt8 levelRanges[5][2] {};
    // Lighting masks built in this render: emboss, bevel, texture, gloss.
    UInt8 lightingBuilt[4] {};
    // The recipe of the last composite (null before the first).
    const CompositeRecipe* lastRecipe = nullptr;
    SInt16 savedShadowScalePercent = 100;
    SInt16 savedLineScalePercent = 100;
    // What the mask classes read and write of this object.
    DrawObjectMaskFields maskFields;

protected:
    // The stroke modes of the parts drawn: the main parts' or, for a shadow drawn as parts
    // of its own, the shadow parts'.
    struct StrokeModes {
        bool fillIsStroke = false;
        bool outlineIsStroke = false;
        SInt32 inlineStrokeType = 0; // 3 acts as 0
    };
    StrokeModes MaskStrokeModes() const;
    StrokeModes CompositeStrokeModes() const;
    // The style part of the fill whose fill, outline and pinstripe this object draws:
    // kPartMainFill, or kPartShadowFill for a shadow drawn as parts of its own.
    int firstPart = 0;
    // The drawn parts and their widths at the render scale, from the parts that start at
    // `first` (kPartMainFill or kPartShadowFill).
    void ChooseDrawnParts(int first);
    // The cached worlds made, the part masks rendered and composited into the finished
    // pair, with the parts and widths already chosen; glyph by glyph when letters meet.
    OSErr RenderChosenParts(Boolean letterByLetter);
    OSErr RenderPartMasks(Boolean shadow);
    OSErr MakeFinishedImagePair();
    // The masks and composite of every glyph in turn, each laid over the ones before.
    OSErr CompositeGlyphByGlyph();
    // Shows the letters of one pass and hides the others.
    void SelectRenderedPass(const std::vector<SInt32>& passes, SInt32 pass);
    Handle MakeScaledOutline(SInt32 rate);
    void PaintPartLayer(int part, GWorldPtr world);
    GWorldPtr scratchTarget = nullptr; // the supersampled 1-bit target of the mask classes
};

namespace lv {
// A locked world of the cache's kind (8-bit worlds on the grey ramp); null with *err set
// when it cannot be made.
GWorldPtr new_cache_world(SInt16 depth, const Rect& r, OSErr* err);
// Copies an 8-bit plane of the cache into an 8-bit world of the same size.
void copy_plane_into_world(const CObjectCache* c, const UInt8* plane, GWorldPtr world);
}

enum : int { kCurrentLevelRange = 0, kFillLevelRange, kPinStripeLevelRange, kOutlineLevelRange };

// One opacity step of a part on 8-bit planes: the part's ramp (with the object's ramp
// extent) or its start opacity brought through mask a (and b) into d. Without force a
// part at full opacity without a ramp is skipped.
void ApplyPartOpacity(CDrawObject* drawObject, const OpacityInfo& opacity, UInt8* a, UInt8* b, UInt8* d,
    Boolean twoMasks, Boolean force);
// The final copy: 32-bit source through the 8-bit mask, blended directly when the
// geometry allows, else by CopyDeepMask.
void CopyMaskedToPort(GWorldPtr source, GWorldPtr mask, CGrafPtr destination, const Rect* sourceRect,
    const Rect* maskRect, const Rect* destRect, SInt16 mode, RgnHandle maskRegion);

// The most silhouette copies a block or zoom shadow is made of.
constexpr SInt32 kMaxShadowSteps = 64;

enum : SInt16 { kShadowNone = 0, kShadowDrop = 1, kShadowBlock = 2, kShadowCast = 3, kShadowZoom = 4 };

// Draws the finished images of a shadow and of its object (either may be null) onto the
// port as one picture at `percent` opacity (below 100): the object lies over its shadow
// within the picture, so the shadow does not show through it. 0 draws nothing.
void DrawFinishedImagesAtOpacity(
    CGrafPtr port, GWorldPtr maskWorld, CDrawObject* shadow, CDrawObject* object, unsigned percent);

class CShadowObject : public CDrawObject {
public:
    OSErr RenderObject() override;
    OSErr CompositeObject(Boolean recomposite) override;
    SInt32 ComputeStyleOutset(const StyleRecord* style) override;
    void DecideNeededWorlds() override;

    // The kind of shadow the current style draws (kShadowNone without one).
    static SInt16 CurrentShadowKind();

    // The silhouettes of the object that make the shadow's mask.
    void StampShadowSilhouettes(GWorldPtr mask);
    // A cast shadow's outline: the object laid into its envelope with the top edge thrown
    // onto the page by the light. The object's shape records are put back.
    Boolean MakeCastOutline();
    // The cast outline filled into the mask, as wide as the object's silhouette reaches.
    void StampCastSilhouette(GWorldPtr mask);
    SInt32 CastSilhouetteWidth() const;

    // True when the shadow draws its own outline, pinstripe or stroked fill: a drop or cast
    // shadow is then rendered like a styled object of its own, with the shadow parts,
    // instead of as the object's silhouette.
    static Boolean DrawsOwnParts();
    // The outline the shadow's parts are drawn along: the object's outline moved by the
    // shadow offset (drop), or the cast outline.
    Boolean MakePartsOutline();
    // The shadow's fill, outline and pinstripe rendered and composited like the object's.
    OSErr RenderOwnParts();

    // The shadow fill's opacity ramp laid over the silhouette's coverage in the mask (255 is
    // empty): the ramp runs over the silhouette's own rectangle, grown by its softness.
    void ApplySilhouetteRamp(GWorldPtr mask);

    CDrawObject* mainDrawObject = nullptr;
    SInt16 shadowOffsetH = 0;
    SInt16 shadowOffsetV = 0;
    // Where the silhouette's shape lies (the object's own bounds moved by the offset, or
    // the cast outline's bounds), set by each render.
    Rect silhouetteBounds {};
};

// The object's draw and shadow objects (null when it has none).
CDrawObject* GetObjectDrawObject(ObjectRecHandle h);
CShadowObject* GetObjectShadowObject(ObjectRecHandle h);
// Deletes the object's render caches and clears its references.
void DeleteObjectRenderCachesNow(ObjectRecHandle h, Boolean drawCache, Boolean shadowCache);
// (DeleteObjectRenderCaches, the same for earlier folders, is in render/RenderServices.h.)
