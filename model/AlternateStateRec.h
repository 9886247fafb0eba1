// The record of an alternate-state series (button states, animation frames, a target
// series): a 22-byte header shared by every state of the series, then one ObjectRec
// handle per slot. The handle's size is always 22 + 4 x numOfAlternateStates.
#pragma once

#include "foundation/BitWord.h"
#include "platform/core/MacTypes.h"
#include "platform/core/Memory.h"

#include <cstddef>

struct ObjectRec;

constexpr UInt32 kAlternateStateRecHeaderSize = 22;

#pragma pack(push, 2)

// The first twelve bytes of the header; the same type is the `extra` union of ObjectRec
// and travels in the object records of the contents file.
struct AlternateStateRecTop96Bits {
    UInt16 word0;
    UInt8 targetGroupID;
    UInt8 loopingSliderVal;
    UInt32 numOfAlternateStates; // readers use its low 16 bits as a signed count
    UInt32 curAlternateStateIndex;

    LV_BITFIELD(word0, 0xF800, imageSeriesType)
    LV_BITFIELD(word0, 0x07FF, extraKeyFlag11)
};

struct AlternateStateRec {
    UInt16 word0;
    UInt8 targetGroupID;
    UInt8 loopingSliderVal;
    UInt32 numOfAlternateStates;
    UInt32 curAlternateStateIndex;
    UInt8 reserved12;
    UInt8 savedTargetGroupID;
    UInt32 savedStateIndex;
    UInt32 exportStateIndex;
    TypedHandle<ObjectRec> states[1]; // numOfAlternateStates slots

    LV_BITFIELD(word0, 0xF800, imageSeriesType)
    LV_BITFIELD(word0, 0x07FF, extraKeyFlag11)

    AlternateStateRecTop96Bits& top96Bits() { return *reinterpret_cast<AlternateStateRecTop96Bits*>(this); }
    // The slot count as readers take it: the low 16 bits, signed.
    SInt16 stateCount() const { return SInt16(numOfAlternateStates & 0xFFFF); }
};

#pragma pack(pop)

constexpr UInt32 AlternateStateRecSize(UInt32 slots) { return kAlternateStateRecHeaderSize + 4 * slots; }

static_assert(sizeof(AlternateStateRecTop96Bits) == 12);
static_assert(offsetof(AlternateStateRec, numOfAlternateStates) == 4);
static_assert(offsetof(AlternateStateRec, reserved12) == 12);
static_assert(offsetof(AlternateStateRec, savedTargetGroupID) == 13);
static_assert(offsetof(AlternateStateRec, savedStateIndex) == 14);
static_assert(offsetof(AlternateStateRec, exportStateIndex) == 18);
static_assert(offsetof(AlternateStateRec, states) == kAlternateStateRecHeaderSize);
static_assert(sizeof(AlternateStateRec) == AlternateStateRecSize(1));
