/*
 * Copies offscreen pixels out to tightly packed words and back again, and flattens premultiplied
 * alpha onto white. Both copies go row by row because a world's rows may be padded while the words
 * are not: pixel (x, y) is word y * width + x.
 */
#include "foundation/WorldPixels.h"

#include <algorithm>

#include "platform/quickdraw/Quickdraw.h"

#include <cstring>

namespace lv {

bool world_words(GWorldPtr world, std::vector<UInt32>& words, std::size_t& width, std::size_t& height, bool opaque)
{
    // Cleared before the first check, so a false return leaves no stale pixels or sizes behind.
    words.clear();
    width = height = 0;
    PixMapHandle pm = world ? GetGWorldPixMap(world) : nullptr;
    if (!pm || !*pm || !GetPixBaseAddr(pm))
        return false;
    Rect bounds;
    GetPortBounds(world, &bounds);
    if (bounds.right <= bounds.left || bounds.bottom <= bounds.top)
        return false;
    GWorldPtr copy = nullptr;
    if ((*pm)->pixelSize != 32) {
        CGrafPtr savedPort;
        GDHandle savedDevice;
        // The current port and device are saved because drawing into the copy makes it current; a
        // failed NewGWorld returns before that switch, so nothing needs restoring there.
        GetGWorld(&savedPort, &savedDevice);
        if (NewGWorld(&copy, 32, &bounds, nullptr, nullptr, 0) != noErr || !copy)
            return false;
        SetGWorld(copy, nullptr);
        CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(copy), &bounds, &bounds, srcCopy, nullptr);
        SetGWorld(savedPort, savedDevice);
        pm = GetGWorldPixMap(copy);
        // CopyBits supplies no meaningful alpha here, so the caller's choice is overridden.
        opaque = true;
    }
    width = std::size_t(SInt32(bounds.right) - bounds.left);
    height = std::size_t(SInt32(bounds.bottom) - bounds.top);
    words.resize(width * height);
    const std::size_t rowBytes = std::size_t(GetPixRowBytes(pm));
    for (std::size_t y = 0; y < height; ++y)
        std::memcpy(words.data() + y * width, GetPixBaseAddr(pm) + y * rowBytes, width * 4);
    if (opaque)
        for (UInt32& p : words)
            p |= 0xFF000000u;
    if (copy)
        DisposeGWorld(copy);
    return true;
}

OSErr new_world_from_words(const UInt32* words, std::size_t width, std::size_t height, GWorldPtr* outWorld)
{
    if (!outWorld)
        return paramErr;
    *outWorld = nullptr;
    // Rect sides are signed 16-bit values, hence the limit of 32767.
    if (!words || !width || !height || width > 32767 || height > 32767)
        return paramErr;
    const Rect bounds { 0, 0, SInt16(height), SInt16(width) };
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) != noErr || !world)
        return memFullErr;
    PixMapHandle pm = GetGWorldPixMap(world);
    const std::size_t rowBytes = std::size_t(GetPixRowBytes(pm));
    for (std::size_t y = 0; y < height; ++y)
        std::memcpy(GetPixBaseAddr(pm) + y * rowBytes, words + y * width, width * 4);
    *outWorld = world;
    return noErr;
}

void flatten_world_on_white(GWorldPtr world)
{
    PixMapHandle pm = world ? GetGWorldPixMap(world) : nullptr;
    if (!pm || GetPixDepth(pm) != 32)
        return;
    const Rect b = (*pm)->bounds;
    auto* base = reinterpret_cast<UInt32*>(GetPixBaseAddr(pm));
    const long rowWords = GetPixRowBytes(pm) / 4;
    for (long y = 0; y < b.bottom - b.top; ++y)
        for (long x = 0; x < b.right - b.left; ++x) {
            UInt32& p = base[y * rowWords + x];
            // White shows through by 255 - alpha. With alpha 128 a channel of 64 becomes 64 + 127
            // = 191; alpha 0 and channel 0 give 255. The clamp stops a channel larger than its
            // alpha from spilling into the next one.
            const UInt32 rest = 255 - (p >> 24);
            UInt32 out = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8)
                out |= std::min<UInt32>(255, ((p >> shift) & 0xFF) + rest) << shift;
            p = out;
        }
}

}
