// How a document was last shown in the 3D visualizer: models, label images, label
// rectangles, camera and colours. 326 bytes, the last member of the document's window
// record, stored byte for byte in the contents file header. The visualizer reads and
// fills it; it is kept here, beside the window record, so that record needs nothing of
// the visualizer, and so is the one question of it that earlier folders ask (whether the
// document's visualizer shows images of its own).
#pragma once

#include "foundation/BitWord.h"
#include "platform/core/MacTypes.h"

#include <cstddef>

constexpr UInt32 kVisualizerSettingsSize = 326;

#pragma pack(push, 2)

// A rectangle in percent of the label area.
struct VisualizerLabelRect {
    Float32 hSize;
    Float32 vSize;
    Float32 hPosition;
    Float32 vPosition;
};

// The flag bits of one label (high byte) and its image radio row (low byte).
struct VisualizerLabelFlags {
    UInt16 word;

    LV_BITFIELD(word, 0x8000, visible)
    LV_BITFIELD(word, 0x4000, showLabel)
    LV_BITFIELD(word, 0x2000, useISightCamera)
    LV_BITFIELD(word, 0x1000, freeze)
    LV_BITFIELD(word, 0x0800, mirror)
    LV_BITFIELD(word, 0x0700, extra3)
    LV_BITFIELD(word, 0x00FF, imageRadio)
};

struct VisualizerSettings {
    SInt32 labelImageKey[6]; // label1ImageKey ... label6ImageKey
    SInt32 reflectionImageKey;
    SInt32 orbitImageKey;
    SInt32 backdrop_A_ImageKey;
    SInt32 backdrop_B_ImageKey;
    SInt16 modelCategory;
    SInt16 modelSubCategory;
    SInt16 orbCategory;
    SInt16 orbSubCategory;
    UInt8 modelSize;
    UInt8 colorBlend;
    UInt8 labelShininess;
    UInt8 modelOpacity;
    UInt8 surfaceOpacity;
    UInt8 zqDocLabelImageOpacity;
    UInt8 labelImageOpacity[6]; // label1ImageOpacity ... label6ImageOpacity
    UInt8 orbSize;
    UInt8 orbLableReflection;
    UInt8 orbColorBlend;
    UInt8 orbImageOpacity;
    UInt8 orbOpacity;
    UInt8 floorReflectionStartOpacity;
    UInt8 floorReflectionDecayRate;
    SInt8 floorReflectionVerticalSeparation;
    VisualizerLabelRect zqDocLabelImage; // zqDocLabelImageHSize ... VPosition
    VisualizerLabelRect labelImage[6];   // label1ImageHSize ... label6ImageVPosition
    Float32 modelSpinRate;
    Float32 orbSpinRate;
    Float32 backdropBlendRatio;
    RGBColor backdropColor;
    RGBColor modelSurfaceColor;
    RGBColor orbSurfaceColor;
    Float32 zoom;
    Float32 pitch;
    Float32 angle;
    Float32 angleOrb;
    Float32 modelHPosition;
    Float32 modelVPosition;
    Float32 backdrop_A_TrackBall_xRot;
    Float32 backdrop_A_TrackBall_yRot;
    Float32 backdrop_A_TrackBall_zRot;
    Float32 backdrop_B_TrackBall_xRot;
    Float32 backdrop_B_TrackBall_yRot;
    Float32 backdrop_B_TrackBall_zRot;
    UInt16 word258;                     // document label flags, zqDocLabelImageRadio
    VisualizerLabelFlags labelFlags[6]; // 260 ... 271
    UInt16 word272;                     // reflection flags, reflectionImageRadio
    UInt16 word274;                     // orbit flags, orbitImageRadio
    UInt16 word276;                     // backdrop A flags, backdrop_A_ImageRadio
    UInt16 word278;                     // backdrop B flags, backdrop_B_ImageRadio
    UInt16 word280;                     // video flags, videoImageRadio
    UInt16 word282;                     // size bases of labels 1-4
    UInt16 word284;                     // size bases of labels 5-6 and the document label
    UInt8 backdrop_A_ProjectionIndex;
    UInt8 backdrop_B_ProjectionIndex;
    UInt8 backdrop_A_Zoom;
    UInt8 backdrop_B_Zoom;
    UInt16 word290;
    UInt8 extraBytes[34];

    LV_BITFIELD(word258, 0x8000, zqDocLabelVisible)
    LV_BITFIELD(word258, 0x4000, showModel)
    LV_BITFIELD(word258, 0x2000, wireFrame)
    LV_BITFIELD(word258, 0x1000, zqDocLabelFreeze)
    LV_BITFIELD(word258, 0x0800, zqDocLabelMirror)
    LV_BITFIELD(word258, 0x0400, invisibleModel)
    LV_BITFIELD(word258, 0x0200, orbLabelVisible)
    LV_BITFIELD(word258, 0x0100, zqDocLabelExtra1)
    LV_BITFIELD(word258, 0x00FF, zqDocLabelImageRadio)
    LV_BITFIELD(word272, 0x8000, reflectionVisible)
    LV_BITFIELD(word272, 0x4000, reflectionUseISightCamera)
    LV_BITFIELD(word272, 0x2000, reflectionUnused2)
    LV_BITFIELD(word272, 0x1000, reflectionFreeze)
    LV_BITFIELD(word272, 0x0800, reflectionMirror)
    LV_BITFIELD(word272, 0x0700, reflectionExtra)
    LV_BITFIELD(word272, 0x00FF, reflectionImageRadio)
    LV_BITFIELD(word274, 0x8000, orbitVisible)
    LV_BITFIELD(word274, 0x4000, showOrbitLabel)
    LV_BITFIELD(word274, 0x2000, showOrbitModel)
    LV_BITFIELD(word274, 0x1000, orbitFreeze)
    LV_BITFIELD(word274, 0x0800, orbitMirror)
    LV_BITFIELD(word274, 0x0400, tileOrbitImage)
    LV_BITFIELD(word274, 0x0200, spinModelSwitch)
    LV_BITFIELD(word274, 0x0100, spinOrbSwitch)
    LV_BITFIELD(word274, 0x00FF, orbitImageRadio)
    LV_BITFIELD(word276, 0x8000, backdrop_A_UseMediaSourceMixerForBackdrop)
    LV_BITFIELD(word276, 0x4000, backdrop_A_IncludeBackdropInSnapshots)
    LV_BITFIELD(word276, 0x2000, backdrop_A_UseISightCamera)
    LV_BITFIELD(word276, 0x1000, backdrop_A_Freeze)
    LV_BITFIELD(word276, 0x0800, backdrop_A_Mirror)
    LV_BITFIELD(word276, 0x0700, backdrop_A_Extra)
    LV_BITFIELD(word276, 0x00FF, backdrop_A_ImageRadio)
    LV_BITFIELD(word278, 0x8000, backdrop_B_Freeze)
    LV_BITFIELD(word278, 0x4000, backdrop_B_Mirror)
    LV_BITFIELD(word278, 0x2000, backdrop_B_UseISightCamera)
    LV_BITFIELD(word278, 0x1F00, backdrop_B_Unused)
    LV_BITFIELD(word278, 0x00FF, backdrop_B_ImageRadio)
    LV_BITFIELD(word280, 0x8000, videoVisible)
    LV_BITFIELD(word280, 0x1000, videoFreeze)
    LV_BITFIELD(word280, 0x0800, videoMirror)
    LV_BITFIELD(word280, 0x00FF, videoImageRadio)
    LV_BITFIELD(word282, 0xF000, label1SizeBasis)
    LV_BITFIELD(word282, 0x0F00, label2SizeBasis)
    LV_BITFIELD(word282, 0x00F0, label3SizeBasis)
    LV_BITFIELD(word282, 0x000F, label4SizeBasis)
    LV_BITFIELD(word284, 0xF000, label5SizeBasis)
    LV_BITFIELD(word284, 0x0F00, label6SizeBasis)
    LV_BITFIELD(word284, 0x00F0, docLabelSizeBasis)
    LV_BITFIELD(word284, 0x000F, extra4Bits)
    LV_BITFIELD(word290, 0x8000, visSettingInited)
    LV_BITFIELD(word290, 0x4000, visSettingCurrent)
    LV_BITFIELD(word290, 0x3FE0, backdropHueAngle)
    LV_BITFIELD(word290, 0x001F, backdropExtra5)
};

#pragma pack(pop)

static_assert(sizeof(VisualizerLabelRect) == 16);
static_assert(sizeof(VisualizerSettings) == kVisualizerSettingsSize);
static_assert(offsetof(VisualizerSettings, modelCategory) == 40);
static_assert(offsetof(VisualizerSettings, modelSize) == 48);
static_assert(offsetof(VisualizerSettings, labelImageOpacity) == 54);
static_assert(offsetof(VisualizerSettings, floorReflectionVerticalSeparation) == 67);
static_assert(offsetof(VisualizerSettings, zqDocLabelImage) == 68);
static_assert(offsetof(VisualizerSettings, labelImage) == 84);
static_assert(offsetof(VisualizerSettings, modelSpinRate) == 180);
static_assert(offsetof(VisualizerSettings, backdropColor) == 192);
static_assert(offsetof(VisualizerSettings, orbSurfaceColor) == 204);
static_assert(offsetof(VisualizerSettings, zoom) == 210);
static_assert(offsetof(VisualizerSettings, backdrop_A_TrackBall_xRot) == 234);
static_assert(offsetof(VisualizerSettings, backdrop_B_TrackBall_zRot) == 254);
static_assert(offsetof(VisualizerSettings, word258) == 258);
static_assert(offsetof(VisualizerSettings, labelFlags) == 260);
static_assert(offsetof(VisualizerSettings, word272) == 272);
static_assert(offsetof(VisualizerSettings, word282) == 282);
static_assert(offsetof(VisualizerSettings, backdrop_A_ProjectionIndex) == 286);
static_assert(offsetof(VisualizerSettings, word290) == 290);
static_assert(offsetof(VisualizerSettings, extraBytes) == 292);

struct WindowControlBlock;

// Null block: false. True when any of the ten image keys of the block's visualizer
// settings is non-zero. The document's state is left as it is.
bool VisualizerSettingsUseImages(WindowControlBlock* block);
