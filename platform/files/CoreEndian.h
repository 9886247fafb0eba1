// Byte-order flippers: per resource type, the routine that converts a resource's data
// between stored (big-endian) and native order when it moves between disk and memory.
#pragma once

#include "platform/core/MacTypes.h"

constexpr OSType kCoreEndianResourceManagerDomain = FOUR_CHAR_CODE("rsrc");
constexpr OSType kCoreEndianAppleEventManagerDomain = FOUR_CHAR_CODE("aevt");

// currentlyNative: true when the data is in native order and is about to be stored.
// A flipper checks every count and length against dataSize and returns an error
// (never reads past the end) when the data does not fit.
using CoreEndianFlipProc = OSStatus (*)(OSType dataDomain, OSType dataType, SInt16 id, void* dataPtr,
    ByteCount dataSize, Boolean currentlyNative, void* refcon);

// Installs (or, with a null proc, removes) the flipper for a type. Returns noErr.
OSStatus CoreEndianInstallFlipper(OSType dataDomain, OSType dataType, CoreEndianFlipProc proc, void* refcon);
// The installed flipper; errAEHandlerNotFound (-1717) when the type has none.
OSStatus CoreEndianGetFlipper(OSType dataDomain, OSType dataType, CoreEndianFlipProc* proc, void** refcon);
// Runs the installed flipper over the data; noErr when the type has none.
OSStatus CoreEndianFlipData(OSType dataDomain, OSType dataType, SInt16 id, void* data, ByteCount dataSize,
    Boolean currentlyNative);
