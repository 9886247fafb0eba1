// The document kind and page setup record (1332 bytes) with its fold-up construction
// description (140 bytes): 'docX' 257 in documents and preferences, 'docZ' saved setups.
#pragma once

#include "foundation/BitWord.h"
#include "platform/core/MacTypes.h"

#include <cstddef>

// The static_asserts at the end of the header tie both sizes to the structs. The page setup code
// copies exactly this many bytes in and out of resource handles, so a new member changes the
// stored format.
constexpr UInt32 kDocTemplateSize = 1332;
constexpr UInt32 kConstructionDescriptionSize = 140;
// Stamped into a record when it is written, and into a loaded one whose version lies outside 719
// to 900.
constexpr SInt16 kDocTemplateVersion = 822;
// Bytes of an older 'docC' record that are read.
constexpr UInt32 kOldDocTemplateSize = 52;

// The values run from 1 to 8 without a gap because eight-entry tables are indexed with the kind
// minus one: kDocKindVideo uses slot 7.
enum DocKind : UInt8 {
    kDocKindOnePage = 1,
    kDocKindPoster = 2,
    kDocKindBanner = 3,
    kDocKindLabels = 4,
    kDocKindGiftBag = 5,
    kDocKindFoldUpBox = 6,
    kDocKindWaterBottle = 7,
    kDocKindVideo = 8,
};

#pragma pack(push, 2)

// A UTF-16 name of up to 255 units with its length word (the layout of HFSUniStr255).
struct StoredUniStr255 {
    // Counts UTF-16 units, not bytes; 2 + 255 * 2 gives the asserted 512.
    UInt16 length;
    UniChar unicode[255];
};

// Fold-up geometry: lengths in inches (floats), ratios as plain factors.
struct ConstructionDescription {
    // SetDocKind sets this from the document kind: 12 for a gift bag, 1 for a fold-up box, 100 for
    // video and 0 for the others.
    SInt32 templateType;
    SInt32 measureUnitType;
    Float32 foldUpWidth;
    Float32 foldUpHeight;
    Float32 foldUpDepth;
    Float32 closureFlapLengthRatioOfWidth;
    Float32 closureFlapLengthRatioOfDepth;
    Float32 closureFlapSlitLengthRatioOfDepth;
    Float32 closureFlapTongueLengthRatioOfDepth;
    Float32 sideGlueTabLengthRatioOfDepth;
    Float32 actualClosureFlapTongueLength;
    Float32 actualTuckTabLength;
    Float32 actualGlueTabLength;
    Float32 totalTemplateWidth;
    Float32 totalTemplateHeight;
    // In the same coordinates as DocTemplate::overallBounds, since FitPageToTemplateBounds copies
    // one to the other.
    Rect templateBounds;
    // A percentage from 1 to 100. Loading replaces a value outside that range with 100.
    SInt32 templateOpacity;
    Float32 topFoldOverLengthRatioOfDepth;
    Float32 bottomFlapLengthRatioOfDepth;
    Float32 sideWingHorizontalLocRatioOfDepth;
    Float32 sideWingVerticalLocRatioOfDepth;
    Float32 bagOpeningRatio;
    Float32 handleWidthRatioOfWidth;
    Float32 handleThicknessRatioOfHandleWidth;
    Float32 holeCenterPosAsRatioOfHandleThickness;
    // One byte and three spare ones keep the floats that follow at offset 108.
    UInt8 dieCutHoleKind;
    UInt8 extraChar[3];
    Float32 extraFloat[8]; // extraFloat_9 ... extraFloat_16
};

// Copied whole with memcpy between resource handles and gCurDocTemplate, so it must stay trivially
// copyable, and the order of its members is the stored order.
struct DocTemplate {
    Rect overallBounds;
    Rect businessBounds;
    SInt16 version;
    SInt16 imageType;
    UInt16 flags20;
    UInt8 aspectRatioH;
    UInt8 aspectRatioV;
    UInt8 gridColumns;
    UInt8 gridRows;
    UInt8 measurementUnit;
    // ApplySavedSetup takes item 1 as the custom setup and finds the other items by their menu
    // text.
    UInt8 templateMenuItemNum;
    UInt8 docSetupDocKind;
    UInt8 extra8;
    UInt16 extra16;
    RGBColor foreColor;
    RGBColor backColor;
    SInt32 imageIDType;
    SInt32 imageID;
    StoredUniStr255 templateName;
    StoredUniStr255 backGroundMaskName;
    SInt32 posterMakerScalingX100;
    ConstructionDescription foldUpDescription;
    // Fills the record up to its size: 1220 + 28 * 4 = 1332. The field table lists these as raw
    // bytes, so a field placed here needs an entry of its own there to be converted.
    SInt32 extra256[28];

    // Three bits, so 0 to 7; the thirteen flags below take one bit each and use up the word.
    LV_BITFIELD(flags20, 0xE000, tileKind)
    LV_BITFIELD(flags20, 0x1000, showPrintableArea)
    LV_BITFIELD(flags20, 0x0800, templateIsExported)
    LV_BITFIELD(flags20, 0x0400, templateIsPrinted)
    LV_BITFIELD(flags20, 0x0200, showSafeAreas)
    LV_BITFIELD(flags20, 0x0100, customSizeDocBasis)
    LV_BITFIELD(flags20, 0x0080, showCenterMarks)
    LV_BITFIELD(flags20, 0x0040, showLayoutGrid)
    LV_BITFIELD(flags20, 0x0020, docIsVideoBased)
    LV_BITFIELD(flags20, 0x0010, pictureInDataFork)
    LV_BITFIELD(flags20, 0x0008, useTemplateFile)
    LV_BITFIELD(flags20, 0x0004, drawContructionTemplateInOverlay)
    LV_BITFIELD(flags20, 0x0002, useAsDefaultForDocKind)
    LV_BITFIELD(flags20, 0x0001, templateIsHidden)
};

#pragma pack(pop)

// These stop the build when packing or a member's type moves a stored offset. The two names show
// the chain: 52 + 512 = 564, and 564 + 512 = 1076.
static_assert(sizeof(StoredUniStr255) == 512);
static_assert(sizeof(ConstructionDescription) == kConstructionDescriptionSize);
static_assert(offsetof(ConstructionDescription, templateBounds) == 60);
static_assert(offsetof(ConstructionDescription, templateOpacity) == 68);
static_assert(offsetof(ConstructionDescription, dieCutHoleKind) == 104);
static_assert(offsetof(ConstructionDescription, extraFloat) == 108);
static_assert(sizeof(DocTemplate) == kDocTemplateSize);
static_assert(offsetof(DocTemplate, version) == 16);
static_assert(offsetof(DocTemplate, flags20) == 20);
static_assert(offsetof(DocTemplate, aspectRatioH) == 22);
static_assert(offsetof(DocTemplate, docSetupDocKind) == 28);
static_assert(offsetof(DocTemplate, extra16) == 30);
static_assert(offsetof(DocTemplate, foreColor) == 32);
static_assert(offsetof(DocTemplate, backColor) == 38);
static_assert(offsetof(DocTemplate, imageIDType) == 44);
static_assert(offsetof(DocTemplate, imageID) == 48);
static_assert(offsetof(DocTemplate, templateName) == 52);
static_assert(offsetof(DocTemplate, backGroundMaskName) == 564);
static_assert(offsetof(DocTemplate, posterMakerScalingX100) == 1076);
static_assert(offsetof(DocTemplate, foldUpDescription) == 1080);
static_assert(offsetof(DocTemplate, extra256) == 1220);
