/*
 * Collects independent helpers for heap blocks, viewport records, string copies, byte order and
 * frame pixels, plus the export of offscreen worlds as numbered JPEG files. The helpers share no
 * state. The export finds its folder from the bundle's location and writes one world at a time,
 * stopping at the first error.
 */
#include "foundation/FrameCapture.h"

#include "foundation/files/ProgramFolders.h"
#include "foundation/WorldPixels.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Files.h"
#include "platform/media/RasterFiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
// The most snapshots one folder takes before the names are considered used up.
constexpr int kMaxSnapshotNumber = 100000;
constexpr int kSnapshotQuality = 100;
}

void* AllocateBytes(std::size_t size) { return size ? std::malloc(size) : nullptr; }

Boolean FreeBytes(void* block)
{
    if (!block)
        return false;
    std::free(block);
    return true;
}

// The halves are whole-number divisions stored as doubles: a width of 101 gives 50.0, not 50.5.
void RectToViewportRecord(const Rect* r, ViewportRecord* viewport)
{
    viewport->x = r->left;
    viewport->y = r->bottom;
    viewport->width = SInt32(r->right) - r->left;
    viewport->height = SInt32(r->bottom) - r->top;
    viewport->halfWidth = double(UInt32(viewport->width) / 2);
    viewport->halfHeight = double(UInt32(viewport->height) / 2);
}

// Not the inverse of RectToViewportRecord, which puts the bottom in y and sizes in width and
// height.
void ViewportRecordToRect(const ViewportRecord* viewport, Rect* r)
{
    r->left = SInt16(viewport->x);
    r->top = SInt16(viewport->y);
    r->right = SInt16(viewport->width);
    r->bottom = SInt16(viewport->height);
}

char* PStringToNewCString(ConstStr255Param source)
{
    auto* out = static_cast<char*>(std::malloc(std::size_t(source[0]) + 1));
    if (!out)
        return nullptr;
    std::memcpy(out, source + 1, source[0]);
    out[source[0]] = '\0';
    return out;
}

StringPtr CStringToNewPString(const char* source)
{
    const std::size_t n = std::strlen(source);
    auto* out = static_cast<StringPtr>(std::malloc(n + 1));
    if (!out)
        return nullptr;
    // A 300-character source gets length byte 44, though all 300 characters are copied after it.
    out[0] = UInt8(n % 256);
    std::memcpy(out + 1, source, n);
    return out;
}

void SwapBytes16(UInt16* value) { *value = UInt16(*value << 8 | *value >> 8); }

// 0x11223344 becomes 0x44332211.
void SwapBytes32(UInt32* value)
{
    const UInt32 v = *value;
    *value = v << 24 | (v & 0xFF00) << 8 | (v >> 8 & 0xFF00) | v >> 24;
}

Boolean ReverseRowsAndReorderPixels(UInt8* pixels, std::size_t size, std::size_t rowBytes)
{
    // The buffer must be whole rows of whole 4-byte pixels. A size of 0 passes and changes
    // nothing.
    if (!pixels || !rowBytes || size % rowBytes || rowBytes % 4)
        return false;
    std::vector<UInt8> scratch;
    try {
        scratch.resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Rows are flipped into the scratch copy first and the bytes reordered on the way back, so no
    // source byte is overwritten before it is read.
    const std::size_t rows = size / rowBytes;
    for (std::size_t y = 0; y < rows; ++y)
        std::memcpy(scratch.data() + y * rowBytes, pixels + (rows - 1 - y) * rowBytes, rowBytes);
    // Bytes 1, 2, 3, 4 of a pixel come out as 4, 1, 2, 3.
    for (std::size_t i = 0; i < size; i += 4) {
        pixels[i] = scratch[i + 3];
        pixels[i + 1] = scratch[i];
        pixels[i + 2] = scratch[i + 1];
        pixels[i + 3] = scratch[i + 2];
    }
    return true;
}

OSErr SaveGWorldsAsJPEGSnapshots(SInt32 count, const GWorldPtr* worlds)
{
    FSSpec bundle {};
    OSErr err = GetBundleFSSpec(&bundle);
    if (err != noErr) {
        std::printf("ERROR: %i in GetBundleFSSpec()\n", int(err));
        return err;
    }
    const std::string folder = lv::parent_path_of(lv::path_from_spec(bundle));
    // The number carries on from world to world, so the search never starts over. With Snapshot0
    // and Snapshot2 already there, two worlds become Snapshot1 and Snapshot3.
    int number = 0;
    // A null array or a count of 0 or less writes nothing and returns noErr.
    for (SInt32 i = 0; worlds && i < count; ++i) {
        std::string path;
        // A name that is taken, or cannot be looked at, is passed over.
        for (; number < kMaxSnapshotNumber; ++number) {
            path = lv::join_path(folder, "Snapshot" + std::to_string(number) + ".jpg");
            if (lv::path_is_free(path))
                break;
        }
        if (number >= kMaxSnapshotNumber) {
            std::printf("ERROR: %i in FSMakeFSSpec()\n", int(ioErr));
            return ioErr;
        }
        std::vector<UInt32> words;
        std::size_t width = 0, height = 0;
        if (!lv::world_words(worlds[i], words, width, height, true)) {
            std::printf("ERROR: %i in GraphicsExportSetInputGWorld()\n", int(paramErr));
            return paramErr;
        }
        lv::RasterWriteOptions options;
        options.jpegQuality = kSnapshotQuality;
        options.keepAlpha = false;
        err = lv::write_raster_file(lv::RasterFormat::JPEG, { words.data(), width, height, width }, options, path);
        // Files written for earlier worlds stay in the folder when a later one fails.
        if (err != noErr) {
            std::printf("ERROR: %i in GraphicsExportDoExport()\n", int(err));
            return err;
        }
        ++number;
    }
    return noErr;
}

SInt32 GetStandardRenderScale() { return 100; }
