// The object record (212 bytes, one handle per object of a document's list), its name
// and auxiliary block, and the content records of styled objects: TextObjectData (1546
// bytes, kinds 7-8) and PanelObjectData (1216 bytes, kinds 9-10). The document writer
// stores them byte for byte, so sizes, offsets and bit positions are a stored format.
#pragma once

#include "foundation/BitWord.h"
#include "foundation/geometry/FixedTypes.h"
#include "foundation/RecordRef.h"
#include "model/AlternateStateRec.h"
#include "paths/PathTypes.h"
#include "platform/core/MacTypes.h"
#include "platform/core/Memory.h"
#include "styles/StyleTypes.h"

#include <cstddef>

struct ObjectRec;
struct CustomPathRecord;
class CDrawObject;
class CShadowObject;
class ZQTextStorage;

using ObjectRecHandle = TypedHandle<ObjectRec>;

namespace lv {
// Counts every write of an object's list links, so that an index of the current list
// (ObjectIsInList) knows when it must be taken again.
inline UInt32 g_objectLinkEdits = 0;
}

#pragma pack(push, 2)
// A link of the object list: a handle whose every assignment is counted.
class ObjectListLink : public ObjectRecHandle {
public:
    ObjectListLink() = default;
    ObjectListLink(const ObjectListLink&) = default;
    ObjectListLink& operator=(const ObjectListLink& other) { return assign(other); }
    ObjectListLink& operator=(ObjectRecHandle h) { return assign(h); }
    ObjectListLink& operator=(std::nullptr_t) { return assign(ObjectRecHandle {}); }

private:
    ObjectListLink& assign(ObjectRecHandle h)
    {
        ObjectRecHandle::operator=(h);
        ++lv::g_objectLinkEdits;
        return *this;
    }
};
#pragma pack(pop)
static_assert(sizeof(ObjectListLink) == 4);

constexpr UInt32 kObjectRecSize = 212;
constexpr UInt32 kTextObjectDataSize = 1546;
constexpr UInt32 kPanelObjectDataSize = 1216;
// Text and panel content share their first 1012 bytes (style, shape records).
constexpr UInt32 kStyledContentPrefixSize = 1012;
constexpr UInt32 kObjectMagicNumber = FOUR_CHAR_CODE("QX01");
constexpr UInt32 kOldObjectMagicNumber = FOUR_CHAR_CODE("Q373");
constexpr int kUniStr23Capacity = 23;

#pragma pack(push, 2)

// An object's name: a length (0-23) and that many UTF-16 units.
struct UniStr23 {
    UInt16 length;
    UniChar unicode[kUniStr23Capacity];
};

// The `aux` block of styled objects (kinds 7-10).
struct ZQObjAuxInfo {
    UInt16 staticWackyResID;
    UInt16 animatedWackyResID;
    SInt16 wackyLevelSetting;
    SInt16 wackyOffsetSetting;
    SInt16 smallCapsHeightPerCent;
    UInt16 word10;
    Handle tempSavedHandle;

    LV_BITFIELD(word10, 0xFF00, numTweenFrames)
    LV_BITFIELD(word10, 0x00FF, extra8)
};

struct ObjectRec {
    UInt16 word0;
    UInt16 word2;
    UInt16 word4;
    Rect rect;       // view space
    Rect actualRect; // document space
    Handle dataHandle;
    UInt16 word26;
    union {
        Handle thePicHandle {};
        Handle thumbnailPictH;
    };
    UInt32 magicNumber;
    Point editorSize;
    Rect totalImageRect;
    ObjectListLink PrevObjectRecH;
    ObjectListLink NextObjectRecH;
    TypedHandle<AlternateStateRec> alternateStatesH;
    UInt16 word60;
    UInt16 word62;
    Ref32<CDrawObject> objectCache;
    Ref32<CShadowObject> shadowCache;
    Point curLastAlign;
    Point actualLastAlign;
    union {
        MyFixedRect displayRect_F {}; // kinds other than 7-10
        ZQObjAuxInfo zqExtraInfo;     // styled kinds 7-10
    };
    Handle undoHandle;
    union {
        TypedHandle<CustomPathRecord> customPathHandle {};
        Handle extThumbnailPictH;
    };
    UInt32 altStateIndex;
    UInt32 URLKey;
    union {
        AlternateStateRecTop96Bits alternateStateRecTop96Bits {};
        UInt32 tempStorage96Bits[3];
    };
    Handle lastGoodDataH;
    UInt16 word128;
    UInt16 word130;
    SInt32 zOrderIndex;
    UniStr23 objectName;
    ObjectRecHandle containerPartner;
    Ref32<void> tempData;
    union {
        Ref32<ZQTextStorage> nsTextStorage {};
        Ref32<void> extraPanelData;
    };
    Float32 rotateDegrees;
    SInt16 adjustedLineTightness;
    UInt8 lineFragmentPadding;
    UInt8 numLines;
    SInt32 extraField21;
    SInt32 extraField22;

    LV_BITFIELD(word0, 0x8000, needsPictMade)
    LV_BITFIELD(word0, 0x7000, paintTypeForPict)
    LV_BITFIELD(word0, 0x0800, weSubscribed)
    LV_BITFIELD(word0, 0x0400, matchSizeAsInTextEditor)
    LV_BITFIELD(word0, 0x0200, marked)
    LV_BITFIELD(word0, 0x0100, tempFlag)
    LV_BITFIELD(word0, 0x00FF, type)
    LV_BITFIELD(word2, 0x8000, isTempFlattenedObject)
    LV_BITFIELD(word2, 0x7000, imageSeriesType)
    LV_BITFIELD(word2, 0x0F80, old_URLKey)
    LV_BITFIELD(word2, 0x007F, old_altStateIndex)
    LV_BITFIELD(word4, 0x8000, urlIsAttached)
    LV_BITFIELD(word4, 0x4000, needsShadowBasicRender)
    LV_BITFIELD(word4, 0x3F80, durationSliderVal)
    LV_BITFIELD(word4, 0x007F, buttonIndex)
    LV_BITFIELD(word26, 0x8000, active)
    LV_BITFIELD(word26, 0x4000, locked)
    LV_BITFIELD(word26, 0x2000, hidden)
    LV_BITFIELD(word26, 0x1000, dirty)
    LV_BITFIELD(word26, 0x0800, deleted)
    LV_BITFIELD(word26, 0x0400, undoApplies)
    LV_BITFIELD(word26, 0x0300, paintType)
    LV_BITFIELD(word26, 0x00FF, groupingLevel)
    LV_BITFIELD(word60, 0x8000, tweenObjectIfNeeded)
    LV_BITFIELD(word60, 0x4000, undoIsShape)
    LV_BITFIELD(word60, 0x2000, undoIsPathEdit)
    LV_BITFIELD(word60, 0x1000, undoHandleIsValid)
    LV_BITFIELD(word60, 0x0800, tempSavedFlag)
    LV_BITFIELD(word60, 0x0700, overSampleRate)
    LV_BITFIELD(word60, 0x0080, styleModeActive)
    LV_BITFIELD(word60, 0x0040, shadowModeActive)
    LV_BITFIELD(word60, 0x0038, lastPartMode)
    LV_BITFIELD(word60, 0x0007, lastEffectMode)
    LV_BITFIELD(word62, 0x8000, convertedPictObject)
    LV_BITFIELD(word62, 0x4000, makeTransparentPict)
    LV_BITFIELD(word62, 0x2000, undoAlignIsLegal)
    LV_BITFIELD(word62, 0x1000, isReferenceFrame)
    LV_BITFIELD(word62, 0x0800, allCaps)
    LV_BITFIELD(word62, 0x0400, smallCaps)
    LV_BITFIELD(word62, 0x0200, needsCacheReMade)
    LV_BITFIELD(word62, 0x0100, needsShadowCacheReMade)
    LV_BITFIELD(word62, 0x0080, needsMainBasicRender)
    LV_BITFIELD(word62, 0x007F, loopingSliderVal)
    // The unit at 128: opacity in its high byte (stored byte 128), flags in its low byte.
    LV_BITFIELD(word128, 0xFF00, opacity)
    LV_BITFIELD(word128, 0x0080, canBeRenderedWithPureType)
    LV_BITFIELD(word128, 0x0040, isBackgroundObject)
    LV_BITFIELD(word128, 0x0020, backgroundObjectPrints)
    LV_BITFIELD(word128, 0x0010, isDieCutObject)
    LV_BITFIELD(word128, 0x0008, dieCutObjectPrints)
    LV_BITFIELD(word128, 0x0004, wasActiveBeforeHideOrLock)
    LV_BITFIELD(word128, 0x0002, objectHadUserEnteredName)
    LV_BITFIELD(word128, 0x0001, meshContourSource)
    LV_BITFIELD(word130, 0x8000, selectAllTextWhenEditing)
    LV_BITFIELD(word130, 0x4000, shapeDefinedByMainFillAlpha)
    LV_BITFIELD(word130, 0x2000, objectWasJustGrown)
    LV_BITFIELD(word130, 0x1800, hyphenationRadioSetting)
    LV_BITFIELD(word130, 0x07FF, topMarginInContainer)
};

// One cached swatch of a text object's fill series: its colour and two spare bytes.
struct FillSeriesSwatch {
    RGBColor rgb;
    UInt16 spare;
};

struct TextObjectData {
    SInt16 styleIndex;
    StyleRecord style;
    SInt16 shapeIndex;
    DistortionRec shape;    // view space; IsCircleRec 1 for kind 7
    DistortionRec docShape; // document space: the master geometry
    Handle teHandle;
    UInt8 frontToBack;
    UInt8 creationTextFlag;
    SInt32 letterSpacing;
    SInt32 wordSpacing;
    SInt32 lineSpacing;
    Handle kernTable;
    UInt16 reserved1034;
    // 0x8000: letters fused into one outline; bit (0x4000 >> i): swatch i's flag.
    UInt16 textFlags;
    // Fill-series cache: the top 4 bits of byte 0 are the swatch count; byte 1 + i is
    // swatch i's colour index or the low byte of its image id (i = 0..14).
    UInt8 fillSeriesCache[16];
    DistortionRecF shapeF;
    FillSeriesSwatch fillSeriesSwatches[15];
    UInt32 fillSeriesImages[15];
    UInt8 reserved1418[128];

    unsigned fillSeriesCount() const { return fillSeriesCache[0] >> 4; }
    void setFillSeriesCount(unsigned n) { fillSeriesCache[0] = UInt8((fillSeriesCache[0] & 0x0F) | ((n & 0x0F) << 4)); }
    UInt8& fillSeriesEntry(int i) { return fillSeriesCache[1 + i]; }
};

struct PanelObjectData {
    SInt16 styleIndex;
    StyleRecord style;
    SInt16 shapeIndex;
    DistortionRec shape;    // view space; IsCircleRec 1 for kind 10
    DistortionRec docShape; // document space
    SInt16 panelShapeKind;  // 0-18; 10 = a path object
    UInt16 panelFlags;      // 0x8000 fused flag of a converted text; low byte: shape option
    MyFixedRect panelFixedRect;
    DistortionRecF shapeF;
};

#pragma pack(pop)

static_assert(sizeof(UniStr23) == 48);
static_assert(sizeof(ZQObjAuxInfo) == 16);
static_assert(sizeof(ObjectRec) == kObjectRecSize);
static_assert(offsetof(ObjectRec, rect) == 6);
static_assert(offsetof(ObjectRec, actualRect) == 14);
static_assert(offsetof(ObjectRec, dataHandle) == 22);
static_assert(offsetof(ObjectRec, word26) == 26);
static_assert(offsetof(ObjectRec, thePicHandle) == 28);
static_assert(offsetof(ObjectRec, magicNumber) == 32);
static_assert(offsetof(ObjectRec, editorSize) == 36);
static_assert(offsetof(ObjectRec, totalImageRect) == 40);
static_assert(offsetof(ObjectRec, PrevObjectRecH) == 48);
static_assert(offsetof(ObjectRec, NextObjectRecH) == 52);
static_assert(offsetof(ObjectRec, alternateStatesH) == 56);
static_assert(offsetof(ObjectRec, word60) == 60);
static_assert(offsetof(ObjectRec, word62) == 62);
static_assert(offsetof(ObjectRec, objectCache) == 64);
static_assert(offsetof(ObjectRec, shadowCache) == 68);
static_assert(offsetof(ObjectRec, curLastAlign) == 72);
static_assert(offsetof(ObjectRec, actualLastAlign) == 76);
static_assert(offsetof(ObjectRec, zqExtraInfo) == 80);
static_assert(offsetof(ObjectRec, undoHandle) == 96);
static_assert(offsetof(ObjectRec, customPathHandle) == 100);
static_assert(offsetof(ObjectRec, altStateIndex) == 104);
static_assert(offsetof(ObjectRec, URLKey) == 108);
static_assert(offsetof(ObjectRec, alternateStateRecTop96Bits) == 112);
static_assert(offsetof(ObjectRec, lastGoodDataH) == 124);
static_assert(offsetof(ObjectRec, word128) == 128);
static_assert(offsetof(ObjectRec, word130) == 130);
static_assert(offsetof(ObjectRec, zOrderIndex) == 132);
static_assert(offsetof(ObjectRec, objectName) == 136);
static_assert(offsetof(ObjectRec, containerPartner) == 184);
static_assert(offsetof(ObjectRec, tempData) == 188);
static_assert(offsetof(ObjectRec, nsTextStorage) == 192);
static_assert(offsetof(ObjectRec, rotateDegrees) == 196);
static_assert(offsetof(ObjectRec, adjustedLineTightness) == 200);
static_assert(offsetof(ObjectRec, lineFragmentPadding) == 202);
static_assert(offsetof(ObjectRec, numLines) == 203);
static_assert(offsetof(ObjectRec, extraField21) == 204);
static_assert(offsetof(ObjectRec, extraField22) == 208);

static_assert(sizeof(TextObjectData) == kTextObjectDataSize);
static_assert(offsetof(TextObjectData, style) == 2);
static_assert(offsetof(TextObjectData, shapeIndex) == 814);
static_assert(offsetof(TextObjectData, shape) == 816);
static_assert(offsetof(TextObjectData, docShape) == 914);
static_assert(offsetof(TextObjectData, teHandle) == 1012);
static_assert(offsetof(TextObjectData, frontToBack) == 1016);
static_assert(offsetof(TextObjectData, letterSpacing) == 1018);
static_assert(offsetof(TextObjectData, kernTable) == 1030);
static_assert(offsetof(TextObjectData, reserved1034) == 1034);
static_assert(offsetof(TextObjectData, textFlags) == 1036);
static_assert(offsetof(TextObjectData, fillSeriesCache) == 1038);
static_assert(offsetof(TextObjectData, shapeF) == 1054);
static_assert(offsetof(TextObjectData, fillSeriesSwatches) == 1238);
static_assert(offsetof(TextObjectData, fillSeriesImages) == 1358);
static_assert(offsetof(TextObjectData, reserved1418) == 1418);

static_assert(sizeof(PanelObjectData) == kPanelObjectDataSize);
static_assert(offsetof(PanelObjectData, panelShapeKind) == kStyledContentPrefixSize);
static_assert(offsetof(PanelObjectData, panelFlags) == 1014);
static_assert(offsetof(PanelObjectData, panelFixedRect) == 1016);
static_assert(offsetof(PanelObjectData, shapeF) == 1032);
