// The byte-order flippers of the program's own resource types. The Resource Manager
// calls the flipper of a type whenever it moves such a resource between disk (stored,
// big-endian) and memory (host order). Every count that steers a flipper is checked
// against the resource's size: data that does not fit is refused with a Core Endian
// error and left unchanged.
#pragma once

#include "platform/core/MacTypes.h"
#include "documents/records/RecordServices.h"

// Installs them unless this process already did (for readers that may run before the
// start-up, as in tests and tools).
void EnsureResourceTypeFlippers();

// The flippers themselves (the Core Endian flipper signature).
OSStatus FlipColorListResource(OSType domain, OSType type, SInt16 id, void* data, ByteCount size, Boolean currentlyNative, void* refcon);
OSStatus FlipStyleLibraryResource(OSType domain, OSType type, SInt16 id, void* data, ByteCount size, Boolean currentlyNative, void* refcon);
OSStatus FlipLibraryVersionResource(OSType domain, OSType type, SInt16 id, void* data, ByteCount size, Boolean currentlyNative, void* refcon);
OSStatus FlipPreferencesResource(OSType domain, OSType type, SInt16 id, void* data, ByteCount size, Boolean currentlyNative, void* refcon);
OSStatus FlipDocTemplateResource(OSType domain, OSType type, SInt16 id, void* data, ByteCount size, Boolean currentlyNative, void* refcon);
OSStatus FlipOldDocTemplateResource(OSType domain, OSType type, SInt16 id, void* data, ByteCount size, Boolean currentlyNative, void* refcon);
OSStatus FlipImageListResource(OSType domain, OSType type, SInt16 id, void* data, ByteCount size, Boolean currentlyNative, void* refcon);
OSStatus FlipObjectPresetResource(OSType domain, OSType type, SInt16 id, void* data, ByteCount size, Boolean currentlyNative, void* refcon);
OSStatus FlipDistortionLibraryResource(OSType domain, OSType type, SInt16 id, void* data, ByteCount size, Boolean currentlyNative, void* refcon);
// 'clut': a colour table as a document stores its own (header and ctSize + 1 entries).
OSStatus FlipColorTableResource(OSType domain, OSType type, SInt16 id, void* data, ByteCount size, Boolean currentlyNative, void* refcon);
OSStatus FlipFillSeriesResource(OSType domain, OSType type, SInt16 id, void* data, ByteCount size, Boolean currentlyNative, void* refcon);

constexpr UInt32 kStyleLibraryHeaderSize = 1686;
constexpr UInt32 kShapeLibraryCount = 46;
constexpr UInt32 kPreferencesRecordSize = 108;
constexpr UInt32 kFillSeriesRecordSize = 196;
constexpr UInt32 kFillSeriesHeaderSize = 16;
constexpr UInt32 kFillSeriesEntrySize = 12;
constexpr UInt32 kFillSeriesMaxEntries = 15;
constexpr UInt32 kObjectPresetHeaderSize = 10;
constexpr UInt32 kObjectPresetRecordSize = 16;
constexpr UInt32 kDistortionFrameSize = 16;
constexpr UInt32 kColorTableHeaderSize = 8;
constexpr UInt32 kColorTableEntrySize = 8;
