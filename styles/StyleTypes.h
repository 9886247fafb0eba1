// What earlier folders may use of styles/ in their own headers: its record types, and the
// current style settings record into which a style record is unpacked for drawing.
#pragma once

#include "styles/StyleRecord.h"

// One resolved colour slot (a foreground or background of a part).
struct CurrentColorSlot {
    UInt8 isSpot = 0;
    SInt16 colorIndex = 0;
    UInt16 tint = 100;
    UInt8 isSpec = 0;
    UInt16 specType = 0;
    ZQXColorSpec colorSpec {};
    RGBColor rgb {};
    SInt16 qdColor = -1;
    UInt8 swapped = 0;
};

enum : int {
    kPartMainFill = 0,
    kPartMainOutline,
    kPartMainPinStripe,
    kPartShadowFill,
    kPartShadowOutline,
    kPartShadowPinStripe,
    kStylePartCount
};

struct CurrentStylePart {
    SInt16 partValue = 0;
    SInt16 thickness = 0;
    FillInfo fillInfo {};
    SInt32 imageID = 0;
    OpacityInfo opacity {};
    NoiseInfo noise {};
    TileInfo tile {};
    SInt16 fuzziness = 0;
    UInt8 overPrint = 0;
    CurrentColorSlot fore;
    CurrentColorSlot back;
};

struct CurrentStyleSettings {
    CurrentStylePart parts[kStylePartCount];

    SInt16 mainFillTypeEffective = 1;
    SInt16 mainFillType = 1;
    SInt16 shadowFillType = 1;
    SInt16 threeDKind = 0;
    SInt16 mainInOut = 0;
    SInt16 shadowInOut = 0;
    SInt16 mainTaper = 0;
    SInt16 shadowTaper = 0;
    SInt16 mainFillDirection = 0;
    SInt16 shadowFillDirection = 0;
    UInt8 fillIsStroke = 0;
    UInt8 shadowFillIsStroke = 0;
    UInt8 outlineIsStroke = 0;
    UInt8 shadowOutlineIsStroke = 0;
    SInt32 inlineStrokeType = 0;
    SInt32 shadowInlineStrokeType = 0;
    UInt8 scaleShadowWithObject = 0;
    UInt8 scaleLinesWithObject = 0;
    SInt16 lineJoinType = 0;
    SInt16 miterLimit = 100;
    SInt16 backgroundFillIndex = 0;
    UInt8 customized = 0;
    ExtraStyleInfo extraStyleInfo {};
    UInt8 doEmboss = 0;
    UInt8 doBevel = 0;
    UInt8 doTexture = 0;
    UInt8 doGloss = 0;
    ShaderFillInfo shaderFillInfo {};
    Rect imageSrcReferenceRect {};
    Rect cropSrcReferenceRect {};

    SInt16 shadowHorOffset = 0;
    SInt16 shadowVertOffset = 0;
    float shadowOffsetAngle = 0;
    float shadowOffsetDistance = 0;
    SInt16 shadowScale = 0;
    SInt16 shadowDensity = 0;
    UInt8 shadowOn = 0;
    UInt8 castShadow = 0;
    UInt8 flipContour = 0;
    Fixed lightDistance = 0x30000;
    UInt16 perspectiveBalance = 0;
    SInt32 castShadowAzimuth = 0;
    SInt32 castShadowElevation = 0;

    UInt8 useFillSeriesSpec = 0;
    SInt16 fillSeriesType = 0;
    SInt16 fillSeriesOffset = 0;
    SInt16 fillSeriesStartPos = 0;
    SInt16 paletteFillSeriesOffset = 0;
    SInt16 paletteFillSeriesStartPos = 0;
    UInt8 fillSeriesRepeat = 0;

    UInt8 numOfSpikes = 45;
    UInt8 spikePerCent = 40;
    UInt8 numOfSides = 6;
    SInt16 starTweenIndex = 0;
    SInt8 spikeWackyPercent = 0;
    UInt8 innerPointiness = 0;
    UInt8 outerPointiness = 0;
    SInt16 polygonTweenIndex = 0;
    SInt16 polygonRotation = 0;
    UInt8 keepShapeSettings = 0;
    // The star interpolation parameters T1..T8 and its inner and outer sharpness (16.16).
    Fixed starTween[8] {};
    Fixed starInnerSharpness = 0;
    Fixed starOuterSharpness = 0;

    // Scale inputs for ScaleCurrentStyleWidths, set by whoever draws.
    SInt16 lineWidthPercent = 100;
    SInt16 shadowOffsetPercent = 100;
    // Device widths and shadow offset for this drawing, left by ScaleCurrentStyleWidths.
    SInt16 scaledMainFillWidth = 0;
    SInt16 scaledMainOutlineWidth = 0;
    SInt16 scaledMainPinStripeWidth = 0;
    SInt16 scaledShadowFillWidth = 0;
    SInt16 scaledShadowOutlineWidth = 0;
    SInt16 scaledShadowPinStripeWidth = 0;
    SInt16 scaledShadowHorOffset = 0;
    SInt16 scaledShadowVertOffset = 0;
    // The stroke split of the last SplitMainStrokeWidth or SplitShadowStrokeWidth.
    SInt16 pinStripeOuter = 0; // pin stripe width beyond the shape's edge
    SInt16 pinStripeInner = 0; // pin stripe width within it
    SInt16 outlineReach = 0;   // outline width plus pinStripeOuter; 0 with the outline off
    SInt16 strokeReach = 0;    // outlineReach when above 0, else pinStripeOuter (main split)
};
