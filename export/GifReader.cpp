/*
 * Reads a GIF file forward through a buffer and decodes its images into 8-bit worlds. All calls
 * share gReader: OpenGifFile resets it and reads the header, then NextGifImage and DecodeGifImage
 * take turns, each starting where the other stopped. During decoding, bytes pass from
 * next_file_byte through next_data_byte, which takes out the sub-block counts, to ReadGifCode,
 * which cuts them into codes. Opening or counting another file ends the read in progress.
 */
#include "export/GifReader.h"

#include "foundation/QDStateSavers.h"
#include "platform/core/Memory.h"
#include "platform/quickdraw/Quickdraw.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr SInt32 kBufferSize = 8192;
// Codes have at most 12 bits, which allows 4096 of them.
constexpr SInt32 kMaxCodes = 4096;

// The reader's state; one file is read at a time.
struct GifReaderState {
    SInt16 refNum = 0;
    bool open = false;
    // Bytes not yet read into buffer; those waiting in buffer are no longer counted here.
    SInt32 bytesLeft = 0;
    std::array<UInt8, kBufferSize> buffer {};
    SInt32 bufferPos = 0, bufferEnd = 0;
    bool ended = false; // the file has no more bytes
    // At 0, the next byte of the file is a sub-block count and not pixel data.
    UInt8 subBlockLeft = 0;
    bool inImageData = false;
    bool dataEnded = false; // a zero-length sub-block closed the image data
    // How many low bits of current are already used; 0 means that nothing of it is left over.
    UInt8 bitOffset = 0;
    UInt8 current = 0;
    SInt32 codeSize = 0, initCodeSize = 0;
    // freeCode is the next entry to fill, and maxCode the first code too large for codeSize bits:
    // with 9 bits, maxCode is 512 and readMask 511.
    SInt32 clearCode = 0, endCode = 0, firstFree = 0, freeCode = 0, maxCode = 0, readMask = 0;
    SInt32 colorCount = 0, colorMask = 0;
    bool hasColorMap = false;
    UInt8 screenFlags = 0, backgroundIndex = 0;
    UInt8 transparentIndex = 0;
    bool hasTransparency = false;
    UInt16 delay = 0;
    SInt16 imageLeft = 0, imageTop = 0;
    // Entry n stands for the pixels of code prefix[n] followed by the pixel suffix[n].
    std::array<UInt16, kMaxCodes> prefix {};
    std::array<UInt8, kMaxCodes> suffix {};
    // A code stands for at most 4096 pixels: the stack never needs more.
    std::array<UInt8, kMaxCodes + 1> stack {};
};

GifReaderState gReader;

// The next byte of the file, or false at its end: a truncated file stops here instead
// of reading the old buffer again.
bool next_file_byte(UInt8* out)
{
    if (gReader.bufferPos >= gReader.bufferEnd) {
        if (gReader.bytesLeft <= 0) {
            gReader.ended = true;
            return false;
        }
        SInt32 count = std::min(gReader.bytesLeft, kBufferSize);
        const OSErr err = FSRead(gReader.refNum, &count, gReader.buffer.data());
        // FSRead sets count to the bytes it delivered, so a short last read that reports eofErr is
        // still used.
        if ((err != noErr && err != eofErr) || count <= 0) {
            gReader.ended = true;
            return false;
        }
        gReader.bytesLeft -= count;
        gReader.bufferPos = 0;
        gReader.bufferEnd = count;
    }
    *out = gReader.buffer[size_t(gReader.bufferPos++)];
    return true;
}

// The next byte of image data, across sub-block boundaries; false at the end of the data.
bool next_data_byte(UInt8* out)
{
    // After the end no further count may be read, since the next byte belongs to the next block.
    if (gReader.dataEnded)
        return false;
    if (gReader.subBlockLeft == 0) {
        UInt8 count = 0;
        if (!next_file_byte(&count) || count == 0) {
            gReader.dataEnded = true;
            return false;
        }
        gReader.subBlockLeft = count;
    }
    --gReader.subBlockLeft;
    return next_file_byte(out);
}

bool read_short(UInt16* out)
{
    // The low byte comes first: 0x2C, 0x01 gives 0x012C, which is 300.
    UInt8 lo = 0, hi = 0;
    if (!next_file_byte(&lo) || !next_file_byte(&hi))
        return false;
    *out = UInt16(lo | (hi << 8));
    return true;
}

// Skips sub-blocks up to and including the zero count.
bool skip_sub_blocks()
{
    for (;;) {
        UInt8 count = 0;
        if (!next_file_byte(&count))
            return false;
        if (count == 0)
            return true;
        for (UInt8 i = 0; i < count; ++i) {
            UInt8 b;
            if (!next_file_byte(&b))
                return false;
        }
    }
}

// What is left of the current image's data, so that the block loop finds the next block.
bool skip_rest_of_image()
{
    // If the decoder already met the closing zero count, skipping on would eat the blocks that
    // follow.
    if (gReader.dataEnded)
        return true;
    // The current sub-block is finished first, because skip_sub_blocks must start at a count byte.
    while (gReader.subBlockLeft > 0) {
        UInt8 b;
        --gReader.subBlockLeft;
        if (!next_file_byte(&b))
            return false;
    }
    gReader.dataEnded = true;
    return skip_sub_blocks();
}

void ensure_table(CTabHandle table, SInt32 entries)
{
    // ColorTable already contains one ColorSpec, so 256 entries need room for 255 more. The caller
    // checks the size again, which is how it notices that the handle could not grow.
    const Size want = Size(sizeof(ColorTable) + sizeof(ColorSpec) * size_t(std::max<SInt32>(entries - 1, 0)));
    if (GetHandleSize(Handle(table)) < want)
        SetHandleSize(Handle(table), want);
}

}

// Serves both the file's global map and an image's own. Without bit 7 in flags it reads nothing
// and returns 0. With a null colorTable the bytes are still consumed, which CountGifImages needs
// to reach the image data.
SInt16 ReadGifColorMap(CTabHandle colorTable, UInt8 flags)
{
    if (!(flags & 0x80))
        return 0;
    // Flags 0x87 give 8 bits and 256 colours; 0x81 gives 2 bits and 4 colours.
    const SInt32 bits = (flags & 7) + 1;
    const SInt32 count = 1 << bits;
    if (count > 256)
        return kGifTableTooBig;
    gReader.colorCount = count;
    gReader.colorMask = count - 1;
    if (colorTable) {
        ensure_table(colorTable, count);
        if (GetHandleSize(Handle(colorTable)) < Size(sizeof(ColorTable) + sizeof(ColorSpec) * size_t(count - 1)))
            return kGifNoColorTable;
        (*colorTable)->ctSeed = GetCTSeed();
        (*colorTable)->ctFlags = 0;
        (*colorTable)->ctSize = SInt16(count - 1);
    }
    for (SInt32 i = 0; i < count; ++i) {
        UInt8 rgb[3];
        for (UInt8& c : rgb) {
            if (!next_file_byte(&c))
                return kGifTruncated;
        }
        if (colorTable) {
            ColorSpec& entry = (*colorTable)->ctTable[i];
            entry.value = SInt16(i);
            // Each 8-bit value goes into the high byte, so 0xFF is stored as 0xFF00.
            entry.rgb = RGBColor { UInt16(rgb[0] << 8), UInt16(rgb[1] << 8), UInt16(rgb[2] << 8) };
        }
    }
    gReader.hasColorMap = true;
    return 0;
}

// Leaves the reader at the first block after the header and global map. If it fails after
// FSpOpenDF succeeded, the file stays open until CloseGifFile.
SInt16 OpenGifFile(const FSSpec* fsSpec, CTabHandle colorTable)
{
    // Closing must come before the reset, which would lose refNum and leave the old file open.
    CloseGifFile();
    gReader = GifReaderState {};
    if (FSpOpenDF(fsSpec, fsRdPerm, &gReader.refNum) != noErr)
        return kGifNotOpened;
    gReader.open = true;
    SInt32 length = 0;
    if (GetEOF(gReader.refNum, &length) != noErr)
        return kGifNoLength;
    gReader.bytesLeft = length;
    UInt8 head[13];
    for (UInt8& b : head) {
        if (!next_file_byte(&b))
            return kGifNotAGif;
    }
    // Only four letters are compared, so GIF87a and GIF89a both pass.
    if (std::memcmp(head, "GIF8", 4) != 0)
        return kGifNotAGif;
    gReader.screenFlags = head[10];
    gReader.backgroundIndex = head[11];
    return ReadGifColorMap(colorTable, gReader.screenFlags);
}

void CloseGifFile()
{
    if (gReader.open)
        FSClose(gReader.refNum);
    gReader.open = false;
}

bool GifHasTransparency() { return gReader.hasTransparency; }
void GifImagePosition(SInt16* left, SInt16* top)
{
    *left = gReader.imageLeft;
    *top = gReader.imageTop;
}
UInt8 GifTransparentIndex() { return gReader.transparentIndex; }

// Returns 0 with the reader just behind an image's 0x2C byte; the caller must read that image to
// its end before calling again. Here kGifImageComplete means the file's end marker, and paramErr
// an unknown block.
SInt16 NextGifImage(UInt16* outDelay)
{
    for (;;) {
        UInt8 introducer = 0;
        if (!next_file_byte(&introducer))
            return kGifTruncated;
        switch (introducer) {
        case 0:
            continue;
        case 0x2C:
            if (outDelay)
                *outDelay = gReader.delay;
            return 0;
        case 0x3B:
            return kGifImageComplete;
        case 0x21: {
            UInt8 label = 0, size = 0;
            if (!next_file_byte(&label) || !next_file_byte(&size))
                return kGifTruncated;
            // The graphic control block: its delay is in hundredths of a second, and its index
            // counts only if bit 0 of packed is set.
            if (label == 0xF9 && size == 4) {
                UInt8 packed = 0, index = 0;
                UInt16 delay = 0;
                if (!next_file_byte(&packed) || !read_short(&delay) || !next_file_byte(&index))
                    return kGifTruncated;
                gReader.delay = delay;
                if (packed & 1) {
                    gReader.hasTransparency = true;
                    gReader.transparentIndex = index;
                }
            } else {
                for (UInt8 i = 0; i < size; ++i) {
                    UInt8 b;
                    if (!next_file_byte(&b))
                        return kGifTruncated;
                }
            }
            if (!skip_sub_blocks())
                return kGifTruncated;
            continue;
        }
        default:
            return SInt16(paramErr);
        }
    }
}

// Returns -1 when the data end before the code is whole. With 9-bit codes, the first call reads
// two bytes and leaves bitOffset at 1; the second starts with the 7 bits left in current, reads
// one byte and leaves 2.
SInt32 ReadGifCode()
{
    // Codes are packed from the low bits up, so a code of up to 12 bits spans at most
    // three bytes of data.
    SInt32 value = 0;
    SInt32 have = 0;
    if (gReader.bitOffset != 0) {
        value = gReader.current >> gReader.bitOffset;
        have = 8 - gReader.bitOffset;
    }
    while (have < gReader.codeSize) {
        UInt8 b = 0;
        if (!next_data_byte(&b))
            return -1;
        gReader.current = b;
        value |= SInt32(b) << have;
        have += 8;
    }
    // Of 16 bits read for a 9-bit code 7 are left, and (8 - 7) & 7 gives 1. With none left, the
    // mask turns 8 into 0.
    gReader.bitOffset = UInt8((8 - (have - gReader.codeSize)) & 7);
    return value & gReader.readMask;
}

// Call it after NextGifImage has returned 0. The caller owns *outWorld, which is null after an
// error, except that kGifTruncated can come with a partly decoded world.
SInt16 DecodeGifImage(CTabHandle colorTable, GWorldPtr* outWorld)
{
    *outWorld = nullptr;
    UInt16 left = 0, top = 0, width = 0, height = 0;
    UInt8 flags = 0;
    if (!read_short(&left) || !read_short(&top) || !read_short(&width) || !read_short(&height) || !next_file_byte(&flags))
        return kGifTruncated;
    const bool interlaced = flags & 0x40;
    // A position above 0x7FFF would turn negative as an SInt16, so 40000 becomes 32767.
    gReader.imageLeft = SInt16(std::min<UInt16>(left, 0x7FFF));
    gReader.imageTop = SInt16(std::min<UInt16>(top, 0x7FFF));
    if (SInt16 status = ReadGifColorMap(colorTable, flags))
        return status;
    if (!gReader.hasColorMap)
        return kGifNoColorTable;
    // The file's own numbers decide the allocation: check them first.
    if (width == 0 || height == 0 || width > kGifMaxSide || height > kGifMaxSide || SInt64(width) * height > kGifMaxPixels)
        return kGifTooLarge;

    GWorldPtr world = nullptr;
    const Rect bounds { 0, 0, SInt16(height), SInt16(width) };
    if (NewGWorld(&world, 8, &bounds, colorTable, nullptr, 0) != noErr || !world)
        return kGifNoWorld;
    PixMapHandle pm = GetGWorldPixMap(world);
    if (!LockPixels(pm)) {
        DisposeGWorld(world);
        return kGifNoWorld;
    }
    UInt8* base = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm));
    const SInt32 rowBytes = SInt32(GetPixRowBytes(pm));
    // Pixels that the data never reach keep the background index.
    std::memset(base, gReader.backgroundIndex, size_t(rowBytes) * height);

    UInt8 minimum = 0;
    if (!next_file_byte(&minimum)) {
        DisposeGWorld(world);
        return kGifTruncated;
    }
    // Codes start at minimum + 1 bits, so 11 is the largest value that stays within 12 bits.
    if (minimum < 2 || minimum > 11) {
        DisposeGWorld(world);
        return kGifCorruptCode;
    }
    // For minimum 8: clearCode 256, endCode 257, first free entry 258, 9-bit codes and maxCode
    // 512.
    gReader.clearCode = 1 << minimum;
    gReader.endCode = gReader.clearCode + 1;
    gReader.firstFree = gReader.freeCode = gReader.clearCode + 2;
    gReader.initCodeSize = gReader.codeSize = minimum + 1;
    gReader.maxCode = 1 << gReader.codeSize;
    gReader.readMask = gReader.maxCode - 1;
    gReader.bitOffset = 0;
    gReader.subBlockLeft = 0;
    gReader.dataEnded = false;

    SInt32 x = 0, y = 0, pass = 0;
    SInt16 status = 0;
    // Writes one pixel and steps to the next place. Finishing the last row sets status, which ends
    // the decoding loop and drops pixels still on the stack.
    auto output = [&](UInt8 index) {
        if (x >= width || y >= height) {
            status = kGifPixelOutside;
            return;
        }
        base[size_t(y) * size_t(rowBytes) + size_t(x)] = index;
        if (++x < width)
            return;
        x = 0;
        if (!interlaced) {
            ++y;
        } else {
            static constexpr SInt32 kStep[4] = { 8, 8, 4, 2 };
            static constexpr SInt32 kNextStart[4] = { 4, 2, 1, 0 };
            // At height 10 the interlaced rows come as 0, 8, then 4, then 2, 6, then 1, 3, 5, 7,
            // 9.
            y += kStep[pass];
            // This must be a loop, as a low image can have no row in a pass: at height 3, y goes
            // from 8 to 4, still outside, and then to 2.
            while (y >= height && pass < 3) {
                y = kNextStart[pass];
                ++pass;
            }
        }
        if (y >= height)
            status = kGifImageComplete;
    };

    // oldCode is the previous code, or -1 after a clear; finChar is the first pixel of the
    // previous code's string.
    SInt32 oldCode = -1, finChar = 0;
    while (status == 0) {
        const SInt32 code = ReadGifCode();
        if (code < 0) {
            // The data ended before the image did: the rows decoded so far stay.
            break;
        }
        if (code == gReader.endCode)
            break;
        // Old prefix and suffix entries need no wiping: with freeCode set back, codes above it are
        // refused until the entries are filled again.
        if (code == gReader.clearCode) {
            gReader.codeSize = gReader.initCodeSize;
            gReader.maxCode = 1 << gReader.codeSize;
            gReader.readMask = gReader.maxCode - 1;
            gReader.freeCode = gReader.firstFree;
            oldCode = -1;
            continue;
        }
        if (oldCode < 0) {
            // The first code after a clear is a pixel of its own.
            if (code > gReader.colorMask) {
                status = kGifCorruptCode;
                break;
            }
            finChar = code;
            oldCode = code;
            output(UInt8(code));
            continue;
        }
        SInt32 cur = code;
        size_t top = 0;
        // A code may name the entry about to be made, meaning the previous string plus its own
        // first pixel. With freeCode 258, codes 7 and 258 after a clear give 7, then 7 7. The
        // extra pixel comes last, so it is pushed first.
        if (code >= gReader.freeCode) {
            if (code > gReader.freeCode) {
                status = kGifCorruptCode;
                break;
            }
            cur = oldCode;
            gReader.stack[top++] = UInt8(finChar);
        }
        // The chain runs from the last pixel to the first, and the stack turns the order round for
        // output.
        while (cur > gReader.colorMask) {
            if (cur >= kMaxCodes || cur >= gReader.freeCode || top >= gReader.stack.size() - 1) {
                status = kGifCorruptCode;
                break;
            }
            gReader.stack[top++] = gReader.suffix[size_t(cur)];
            cur = gReader.prefix[size_t(cur)];
        }
        if (status != 0)
            break;
        finChar = cur & gReader.colorMask;
        gReader.stack[top++] = UInt8(finChar);
        while (top > 0 && status == 0)
            output(gReader.stack[--top]);
        // The new entry is the previous string plus the first pixel of this one. A full table
        // stays unchanged until a clear code.
        if (gReader.freeCode < kMaxCodes) {
            gReader.prefix[size_t(gReader.freeCode)] = UInt16(oldCode);
            gReader.suffix[size_t(gReader.freeCode)] = UInt8(finChar);
            ++gReader.freeCode;
            // Once entry 511 is filled, freeCode is 512 and the next code is read with 10 bits.
            if (gReader.freeCode >= gReader.maxCode && gReader.codeSize < 12) {
                ++gReader.codeSize;
                gReader.maxCode *= 2;
                gReader.readMask = gReader.maxCode - 1;
            }
        }
        oldCode = code;
    }
    if (status != 0 && status != kGifImageComplete) {
        DisposeGWorld(world);
        return status;
    }
    // Unread data are skipped so that NextGifImage starts at a block. If the image is already
    // whole, a missing end of its data is not reported here.
    if (!skip_rest_of_image() && status != kGifImageComplete) {
        // The file ended inside the image: what was decoded is kept, the caller learns
        // that nothing follows.
        *outWorld = world;
        return kGifTruncated;
    }
    *outWorld = world;
    return 0;
}

// Walks the images without decoding them. It takes over the shared reader, so it must not run
// during an import. Only a failure to open the file or get its length is returned; a file that is
// not a GIF gives 0 with a count of 0.
SInt16 CountGifImages(SInt32* outCount, const FSSpec* fsSpec)
{
    *outCount = 0;
    const SInt16 opened = OpenGifFile(fsSpec, nullptr);
    if (opened == kGifNotOpened || opened == kGifNoLength) {
        CloseGifFile();
        return opened;
    }
    if (opened == 0) {
        while (NextGifImage(nullptr) == 0) {
            UInt16 skip[4];
            UInt8 flags = 0;
            if (!read_short(&skip[0]) || !read_short(&skip[1]) || !read_short(&skip[2]) || !read_short(&skip[3])
                || !next_file_byte(&flags) || ReadGifColorMap(nullptr, flags) != 0)
                break;
            UInt8 minimum = 0;
            if (!next_file_byte(&minimum) || !skip_sub_blocks())
                break;
            // Counted only once its data are skipped to the end, so an image cut off by the end of
            // the file is left out.
            ++*outCount;
        }
    }
    CloseGifFile();
    return 0;
}
