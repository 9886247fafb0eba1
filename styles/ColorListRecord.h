// The document colour list: a count, then 44-byte entries, the same in memory and in
// 'CUCL' resources.
#pragma once

#include "foundation/BitWord.h"
#include "platform/core/MacTypes.h"

#include <cstddef>

constexpr UInt32 kColorListRecordSize = 44;
constexpr UInt32 kColorListHeaderSize = 2;
constexpr ResID kCUCLPreferencesID = 19523;
constexpr ResID kCUCLDocumentID = 19524;

enum : UInt16 {
    kColorModelRGB = 0,
    kColorModelCMY = 1,
    kColorModelCMYK = 2,
};

#pragma pack(push, 2)

struct ColorListRecord {
    UInt16 word0;
    UInt16 word2;
    UInt16 components[4];
    UInt8 colorName[28]; // length byte and up to 27 characters (Mac OS Roman)
    UInt8 paletteIndex;
    UInt8 colorID;
    UInt16 word42;

    LV_BITFIELD(word0, 0x8000, inUse)
    LV_BITFIELD(word0, 0x7000, screenShape)
    LV_BITFIELD(word0, 0x0FFF, linkIndex)
    LV_BITFIELD(word2, 0xFFF0, screenAngle)
    LV_BITFIELD(word2, 0x0008, spare)
    LV_BITFIELD(word2, 0x0007, colorModel)
    LV_BITFIELD(word42, 0x8000, inUseKept)
    LV_BITFIELD(word42, 0x4000, fromTableColor)
    LV_BITFIELD(word42, 0x3FFF, screenFrequency)
};

// The list block: `count` entries follow the count.
struct ColorList {
    SInt16 count;
    ColorListRecord entries[1];
};

#pragma pack(pop)

constexpr UInt32 ColorListSize(SInt32 count) { return kColorListHeaderSize + kColorListRecordSize * UInt32(count); }

static_assert(sizeof(ColorListRecord) == kColorListRecordSize);
static_assert(offsetof(ColorListRecord, components) == 4);
static_assert(offsetof(ColorListRecord, colorName) == 12);
static_assert(offsetof(ColorListRecord, paletteIndex) == 40);
static_assert(offsetof(ColorListRecord, colorID) == 41);
static_assert(offsetof(ColorListRecord, word42) == 42);
static_assert(offsetof(ColorList, entries) == kColorListHeaderSize);
