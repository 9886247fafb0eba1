/*
 * Encodes palette-indexed pixel buffers as a GIF89a byte stream, either a still image or a series
 * of frames. The output file comes from SetGifOutputFile; WriteGifFile then writes the header and
 * first image, and WriteGifAnimationFrames the later ones. Both go through WriteGifImage to
 * CompressGifImage, which pulls palette indices from NextGifPixel and pushes codes through
 * EmitGifCode into sub-blocks. Scan position, bit buffer and string table live in the shared
 * gEncoder, whose size and pixel count must be set before an image is written; the pixel buffers
 * and the frame's position belong to the caller's GifWriterState.
 */
#include "export/GifWriter.h"

#include "export/AnimationTimeline.h"
#include "export/FrameTiming.h"
#include "export/GifExportSettings.h"
#include "foundation/QDStateSavers.h"
#include "foundation/ZQArray.h"
#include "foundation/ZQImageArray.h"
#include "model/ImageSeries.h"
#include "model/ObjectList.h"
#include "platform/files/Files.h"
#include "platform/quickdraw/Quickdraw.h"

#include <algorithm>
#include <cstring>

SInt32 gCurrentFrameTime = 0;

namespace {

// A prime above the 4096 possible codes: the string table cannot fill up, and a probe with any
// nonzero step reaches every slot, so the search in CompressGifImage ends.
constexpr SInt32 kHashSize = 5003;
constexpr SInt32 kMaxCodeBits = 12;
constexpr SInt32 kCodeLimit = 1 << kMaxCodeBits;
// Every full data sub-block holds 254 bytes.
constexpr SInt32 kSubBlockBytes = 254;

// Entry n has its low n bits set. EmitGifCode uses it to keep just the pending bits of the
// accumulator.
constexpr UInt32 kBitMasks[17] = { 0x0000, 0x0001, 0x0003, 0x0007, 0x000F, 0x001F, 0x003F, 0x007F, 0x00FF, 0x01FF,
    0x03FF, 0x07FF, 0x0FFF, 0x1FFF, 0x3FFF, 0x7FFF, 0xFFFF };

// The LZW coder's state. Only one GIF is written at a time; the tables are static so that
// compressing allocates nothing.
struct GifEncoderState {
    // freeCode is the next code to hand out, and maxCode the value it may reach before EmitGifCode
    // widens the codes. clearCode and endCode sit directly below the first free code.
    SInt32 freeCode = 0, endCode = 0, clearCode = 0, maxCode = 0;
    SInt32 codeWidth = 0, clearFlag = 0, initialWidth = 0;
    // Bits wait here low end first. At most 7 remain between codes, so a 12-bit code brings the
    // total to 19 and 32 bits are enough.
    UInt32 accumulator = 0;
    SInt32 bitCount = 0;
    // Sub-block data without its length byte, which flush_block writes ahead of it from blockFill.
    UInt8 block[256] {};
    SInt32 blockFill = 0;
    SInt16 refNum = 0;
    // x and y name the next pixel to read and pass the interlace pass, 0 to 3. The image ends when
    // pixelsLeft reaches 0, not at a position.
    SInt32 interlace = 0, width = 0, height = 0, x = 0, y = 0, pass = 0, pixelsLeft = 0;
    SInt32 hashSize = kHashSize, maxBits = kMaxCodeBits, codeLimit = kCodeLimit, inputCount = 1;
    // An open-addressed table: hash holds the key of a string, or -1 for a free slot, and codes
    // holds its LZW code at the same index. codes needs no clearing, because it is read only after
    // hash has matched.
    SInt32 hash[kHashSize] {};
    UInt16 codes[kHashSize] {};
};

GifEncoderState gEncoder;

// Readies the coder for another image but keeps refNum, so that later frames go to the same file.
// The hash table is left as it is; CompressGifImage clears it.
void reset_encoder()
{
    const SInt16 refNum = gEncoder.refNum;
    gEncoder.freeCode = gEncoder.endCode = gEncoder.clearCode = gEncoder.maxCode = 0;
    gEncoder.codeWidth = gEncoder.clearFlag = gEncoder.initialWidth = 0;
    gEncoder.accumulator = 0;
    gEncoder.bitCount = 0;
    gEncoder.blockFill = 0;
    gEncoder.interlace = gEncoder.width = gEncoder.height = 0;
    gEncoder.x = gEncoder.y = gEncoder.pass = gEncoder.pixelsLeft = 0;
    gEncoder.hashSize = kHashSize;
    gEncoder.maxBits = kMaxCodeBits;
    gEncoder.codeLimit = kCodeLimit;
    gEncoder.inputCount = 1;
    gEncoder.refNum = refNum;
}

OSErr write_bytes(const void* bytes, SInt32 count)
{
    // FSWrite changes n to the number of bytes it wrote, so a short write that reports no error is
    // still turned into ioErr.
    SInt32 n = count;
    OSErr err = FSWrite(gEncoder.refNum, &n, bytes);
    if (err == noErr && n != count)
        err = ioErr;
    return err;
}

OSErr write_byte(UInt8 b) { return write_bytes(&b, 1); }

// GIF stores 16-bit numbers low byte first: 300 (0x012C) goes out as 2C 01.
OSErr write_short(SInt32 v)
{
    const UInt8 bytes[2] = { UInt8(v & 0xFF), UInt8((v >> 8) & 0xFF) };
    return write_bytes(bytes, 2);
}

// An empty block writes nothing, because a zero length byte would end the image data;
// WriteGifImage writes that terminator itself. The fill returns to 0 even when a write fails.
OSErr flush_block()
{
    if (gEncoder.blockFill <= 0)
        return noErr;
    OSErr err = write_byte(UInt8(gEncoder.blockFill));
    if (err == noErr)
        err = write_bytes(gEncoder.block, gEncoder.blockFill);
    gEncoder.blockFill = 0;
    return err;
}

OSErr append_byte(UInt8 b)
{
    gEncoder.block[gEncoder.blockFill++] = b;
    return gEncoder.blockFill >= kSubBlockBytes ? flush_block() : OSErr(noErr);
}

void clear_hash() { std::fill(std::begin(gEncoder.hash), std::end(gEncoder.hash), -1); }

// Moves the scan to the next row: straight down, or through the four interlace passes.
void advance_row()
{
    gEncoder.x = 0;
    if (!gEncoder.interlace) {
        ++gEncoder.y;
        return;
    }
    // For 10 rows the order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9. When a step runs past
    // the bottom, kNextStart gives the first row of the following pass; the last pass has none and
    // is ended by pixelsLeft.
    static constexpr SInt32 kStep[4] = { 8, 8, 4, 2 };
    static constexpr SInt32 kNextStart[4] = { 4, 2, 1, 0 };
    gEncoder.y += kStep[gEncoder.pass];
    while (gEncoder.y >= gEncoder.height && gEncoder.pass < 3) {
        gEncoder.y = kNextStart[gEncoder.pass];
        ++gEncoder.pass;
    }
}

UInt8 pixel(const UInt8* base, SInt32 rowBytes, SInt32 x, SInt32 y) { return base[size_t(y) * size_t(rowBytes) + size_t(x)]; }

OSErr write_header(SInt32 width, SInt32 height, SInt32 bitsPerPixel, SInt32 backgroundIndex, const SInt32* red,
    const SInt32* green, const SInt32* blue)
{
    OSErr err = write_bytes("GIF89a", 6);
    if (err == noErr)
        err = write_short(width);
    if (err == noErr)
        err = write_short(height);
    // The packed byte announces a global colour table and gives both colour depth and table size
    // as bits minus one: 8 bits give 0xF7 and a table of 256 entries.
    const UInt8 screen[3] = { UInt8(0x80 | ((bitsPerPixel - 1) << 4) | (bitsPerPixel - 1)), UInt8(backgroundIndex), 0 };
    if (err == noErr)
        err = write_bytes(screen, 3);
    const SInt32 entries = 1 << bitsPerPixel;
    UInt8 table[3 * 256] {};
    // The three arrays must hold 1 << bitsPerPixel entries, used or not, since the table's length
    // in the file has to match the size announced above.
    for (SInt32 i = 0; i < entries; ++i) {
        table[3 * i] = UInt8(red[i]);
        table[3 * i + 1] = UInt8(green[i]);
        table[3 * i + 2] = UInt8(blue[i]);
    }
    if (err == noErr)
        err = write_bytes(table, 3 * entries);
    return err;
}

// The delay and loop count an object's animation settings give a frame. The loop slider
// of an animation is kept with its series (where the animation frames dialog shows and
// stores it); an object without one has its own.
void settings_from_object(ObjectRecHandle object, SInt32* delay, SInt32* loopCount)
{
    // The object's own slider is the starting value. The series replaces it only when its slider
    // is nonzero.
    SInt16 slider = SInt16((*object)->loopingSliderVal());
    if (HasAlternateStates(object)) {
        TypedHandle<AlternateStateRec> series = GetAlternateStates(object);
        if (series && *series && (*series)->loopingSliderVal)
            slider = SInt16((*series)->loopingSliderVal);
    }
    *loopCount = LoopCountFromSlider(slider);
    // 0 stands for endless looping, so very large counts become endless too.
    if (*loopCount > 32766)
        *loopCount = 0;
    // A delay the timeline has already given wins over the duration slider.
    if (*delay == 0)
        *delay = DurationFromSlider(SInt16((*object)->durationSliderVal()));
}

SInt32 time_item(ZQArray* times, long index)
{
    SInt32 value = 0;
    times->ReadItem(index, &value);
    return value;
}

}

void SetGifOutputFile(SInt16 refNum) { gEncoder.refNum = refNum; }

UInt8 GetGifFramePixel(const GifWriterState* state, SInt32 x, SInt32 y) { return pixel(state->frameBase, state->rowBytes, x, y); }

UInt8 GetGifPreviousPixel(const GifWriterState* state, SInt32 x, SInt32 y)
{
    return pixel(state->previousBase, state->rowBytes, x, y);
}

void SetGifFrameSources(GifWriterState* state, ZQArray* frameTimes, ZQImageArray* imageSource, GifProgressProc progressProc)
{
    state->frameTimes = frameTimes;
    state->imageSource = imageSource;
    state->progressProc = progressProc;
    state->sliceRecord = nullptr;
}

// Reads from the top-left corner of frameBase using the coder's position and size, which is why a
// cropped frame must first be moved to that corner.
SInt32 NextGifPixel(GifWriterState* state)
{
    if (gEncoder.pixelsLeft <= 0)
        return -1;
    const SInt32 value = pixel(state->frameBase, state->rowBytes, gEncoder.x, gEncoder.y);
    --gEncoder.pixelsLeft;
    if (++gEncoder.x >= gEncoder.width)
        advance_row();
    return value;
}

// Adds a code above the pending bits and writes out each complete byte. With 3 bits pending and a
// 9-bit code, 12 bits are held: one byte goes out and 4 bits stay.
OSErr EmitGifCode(SInt32 code)
{
    gEncoder.accumulator &= kBitMasks[gEncoder.bitCount];
    if (gEncoder.bitCount > 0)
        gEncoder.accumulator |= UInt32(code) << gEncoder.bitCount;
    else
        gEncoder.accumulator = UInt32(code);
    gEncoder.bitCount += gEncoder.codeWidth;
    while (gEncoder.bitCount >= 8) {
        if (OSErr err = append_byte(UInt8(gEncoder.accumulator & 0xFF)))
            return err;
        gEncoder.accumulator >>= 8;
        gEncoder.bitCount -= 8;
    }
    // The decoder widens its codes when its table passes the limit: so does the coder.
    if (gEncoder.freeCode > gEncoder.maxCode || gEncoder.clearFlag) {
        // The clear code itself has just gone out at the old width; the codes after it start again
        // at the initial width.
        if (gEncoder.clearFlag) {
            gEncoder.codeWidth = gEncoder.initialWidth;
            gEncoder.maxCode = (1 << gEncoder.codeWidth) - 1;
            gEncoder.clearFlag = 0;
        } else {
            // At 12 bits maxCode becomes 4096 rather than 4095. freeCode stops at 4096, so the
            // test above cannot ask for a 13th bit.
            ++gEncoder.codeWidth;
            gEncoder.maxCode = gEncoder.codeWidth == gEncoder.maxBits ? gEncoder.codeLimit : (1 << gEncoder.codeWidth) - 1;
        }
    }
    // Nothing follows the end code, so the last partial byte is written with zero bits on top and
    // the unfinished sub-block is flushed.
    if (code == gEncoder.endCode) {
        while (gEncoder.bitCount > 0) {
            if (OSErr err = append_byte(UInt8(gEncoder.accumulator & 0xFF)))
                return err;
            gEncoder.accumulator >>= 8;
            gEncoder.bitCount -= 8;
        }
        return flush_block();
    }
    return noErr;
}

// Codes below clearCode stand for single palette indices. With 9 initial bits the clear code is
// 256, the end code 257, the first free code 258, and widening comes once freeCode passes 511.
OSErr CompressGifImage(GifWriterState* state, SInt32 initialBits)
{
    gEncoder.initialWidth = gEncoder.codeWidth = initialBits;
    gEncoder.maxCode = (1 << initialBits) - 1;
    gEncoder.clearCode = 1 << (initialBits - 1);
    gEncoder.endCode = gEncoder.clearCode + 1;
    gEncoder.freeCode = gEncoder.clearCode + 2;
    gEncoder.clearFlag = 0;
    gEncoder.blockFill = 0;
    gEncoder.inputCount = 1;
    gEncoder.accumulator = 0;
    gEncoder.bitCount = 0;

    // ent is the code of the longest string matched so far; it starts as the first pixel's index.
    SInt32 ent = NextGifPixel(state);
    SInt32 shift = 0;
    for (SInt32 size = gEncoder.hashSize; size < 65536; size *= 2)
        ++shift;
    // For 5003 slots the loop doubles four times (5003 to 80048), leaving a shift of 4. An index
    // of at most 255 shifted by 4, XORed with a code below 4096, stays below 4096 and so inside
    // the table without a modulo.
    shift = 8 - shift;
    clear_hash();
    if (OSErr err = EmitGifCode(gEncoder.clearCode))
        return err;

    for (SInt32 c = NextGifPixel(state); c != -1; c = NextGifPixel(state)) {
        // The prefix code takes the low 12 bits and the next index the bits above, so two
        // different strings cannot share a key.
        const SInt32 fcode = (c << gEncoder.maxBits) + ent;
        SInt32 i = (c << shift) ^ ent;
        if (gEncoder.hash[i] == fcode) {
            ent = gEncoder.codes[i];
            continue;
        }
        bool found = false;
        if (gEncoder.hash[i] >= 0) {
            // The step depends on the first slot, so strings that collide at different slots
            // follow different paths. From slot 3 the step is 5000, and the next slot is 3 - 5000
            // + 5003 = 6.
            const SInt32 displacement = i == 0 ? 1 : gEncoder.hashSize - i;
            do {
                i -= displacement;
                if (i < 0)
                    i += gEncoder.hashSize;
                if (gEncoder.hash[i] == fcode) {
                    ent = gEncoder.codes[i];
                    found = true;
                    break;
                }
            } while (gEncoder.hash[i] > 0);
        }
        if (found)
            continue;
        // The extended string is unknown: its known prefix goes out, and matching restarts from
        // the current pixel.
        if (OSErr err = EmitGifCode(ent))
            return err;
        ent = c;
        if (gEncoder.freeCode < gEncoder.codeLimit) {
            // i is the free slot where the search ended. The code is handed out after the prefix
            // has been emitted, so the change of width shows at the next EmitGifCode call.
            gEncoder.codes[i] = UInt16(gEncoder.freeCode++);
            gEncoder.hash[i] = fcode;
        } else {
            // All 4096 codes are used, so coder and decoder start over together. clearFlag must be
            // set before the clear code is emitted, as EmitGifCode resets the width in that same
            // call.
            clear_hash();
            gEncoder.freeCode = gEncoder.clearCode + 2;
            gEncoder.clearFlag = 1;
            if (OSErr err = EmitGifCode(gEncoder.clearCode))
                return err;
        }
    }
    // An empty image has no first pixel: it is the clear code and the end code alone.
    if (ent != -1) {
        if (OSErr err = EmitGifCode(ent))
            return err;
    }
    return EmitGifCode(gEncoder.endCode);
}

OSErr WriteGifImage(GifWriterState* state, SInt32 transparentIndex, SInt32 delay, SInt32 loopCount)
{
    const bool animated = state->frameCount > 1;
    // 4 is the disposal method that leaves the image in place, which later frames need because
    // they store only what changed. Bit 0 says that the transparent index is valid.
    UInt8 packed = transparentIndex >= 0 ? 5 : 4;
    if (animated)
        packed += 2;
    const UInt8 control[4] = { 0x21, 0xF9, 4, packed };
    OSErr err = write_bytes(control, 4);
    if (err == noErr)
        err = write_short(delay);
    const UInt8 tail[2] = { UInt8(transparentIndex >= 0 ? transparentIndex & 0xFF : 0xFF), 0 };
    if (err == noErr)
        err = write_bytes(tail, 2);
    if (err == noErr && animated && loopCount != 1) {
        // The file stores repeats after the first showing: a count of 3 is written as 2, and 0
        // stays 0 for endless. A count of 1 needs no extension at all.
        const SInt32 repetitions = loopCount > 1 ? loopCount - 1 : loopCount;
        const UInt8 loop[19] = { 0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1,
            UInt8(repetitions & 0xFF), UInt8((repetitions >> 8) & 0xFF), 0 };
        err = write_bytes(loop, 19);
    }
    if (err == noErr)
        err = write_byte(0x2C);
    for (SInt32 v : { state->frameLeft, state->frameTop, gEncoder.width, gEncoder.height }) {
        if (err == noErr)
            err = write_short(v);
    }
    // The zero bits also say that there is no local colour table, so every frame uses the global
    // one.
    if (err == noErr)
        err = write_byte(gEncoder.interlace ? 0x40 : 0);
    if (err == noErr)
        err = write_byte(UInt8(state->codeSize));
    // One bit wider than the code size just written, to make room for the clear and end codes.
    if (err == noErr)
        err = CompressGifImage(state, state->codeSize + 1);
    // The zero-length sub-block that ends the image data.
    if (err == noErr)
        err = write_byte(0);
    return err;
}

OSErr WriteGifFile(GifWriterState* state, SInt32 width, SInt32 height, SInt32 interlace, SInt32 backgroundIndex,
    SInt32 transparentIndex, SInt32 bitsPerPixel, const SInt32* red, const SInt32* green, const SInt32* blue,
    ObjectRecHandle settingsObject, RgnHandle previousShapeRegion)
{
    // Sizes are stored as 16-bit numbers, hence the upper limit of 65535.
    if (!state || !state->frameBase || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
        return paramErr;
    bitsPerPixel = std::clamp<SInt32>(bitsPerPixel, 1, 8);
    // Must come before the size, interlace and pixel count are set, because it zeroes them.
    reset_encoder();
    // Interlacing a picture of four rows or fewer gains nothing.
    gEncoder.interlace = height <= 4 ? 0 : interlace;
    gEncoder.pixelsLeft = width * height;
    gEncoder.width = state->frameWidth = width;
    gEncoder.height = state->frameHeight = height;
    state->frameLeft = state->frameTop = 0;
    // GIF allows no code size below 2, so a two-colour image keeps its 2-entry table but is coded
    // with size 2.
    state->codeSize = std::max<SInt32>(bitsPerPixel, 2);

    OSErr err = write_header(width, height, bitsPerPixel, backgroundIndex, red, green, blue);
    if (err != noErr)
        return err;

    SInt32 delay = 0;
    if (state->frameCount > 1) {
        if (!state->frameTimes) {
            // A timeline that cannot be built would leave a file that stops after its
            // colour table: that is a failure, not an empty success.
            if (!BuildAnimationTimeline(false) || !gAnimationTimes)
                return memFullErr;
            state->frameTimes = gAnimationTimes;
        }
        // The timeline holds one time more than there are frames, counted from 1. Times 0, 10, 25,
        // 40 describe three frames, and item 2 gives the first one a delay of 10 hundredths.
        if (state->frameTimes->CountItems() >= 2)
            delay = time_item(state->frameTimes, 2);
    }

    // One loop count for the whole file, every frame's block carrying the same: the
    // settings object's loop slider whatever the frames are drawn from (ready-made images
    // included), else for ever.
    SInt32 loopCount = 0;
    if (settingsObject && *settingsObject)
        settings_from_object(settingsObject, &delay, &loopCount);
    // Neither timeline nor settings gave a delay: 12 hundredths of a second.
    if (delay == 0)
        delay = 12;

    state->loopCount = loopCount;
    err = WriteGifImage(state, transparentIndex, delay, loopCount);
    if (err == noErr && state->frameCount > 1) {
        if (!state->previousBase)
            return paramErr;
        // The first frame becomes the reference that FindChangedFrameRect compares the second one
        // with.
        for (SInt32 y = 0; y < height; ++y)
            std::memcpy(state->previousBase + size_t(y) * size_t(state->rowBytes),
                state->frameBase + size_t(y) * size_t(state->rowBytes), size_t(width));
        err = WriteGifAnimationFrames(state, width, height, transparentIndex, previousShapeRegion);
    }
    // The trailer byte closes the file; it is left out when anything before it failed.
    if (err == noErr)
        err = write_byte(0x3B);
    return err;
}

void FindChangedFrameRect(GifWriterState* state, Rect* outRect)
{
    const SInt32 width = state->width, height = state->height;
    // The box starts inside out, so the first changed pixel sets all four sides.
    SInt32 minX = width - 1, minY = height - 1, maxX = 0, maxY = 0;
    for (SInt32 y = 0; y < height; ++y) {
        UInt8* frame = state->frameBase + size_t(y) * size_t(state->rowBytes);
        UInt8* previous = state->previousBase + size_t(y) * size_t(state->rowBytes);
        for (SInt32 x = 0; x < width; ++x) {
            // The real colour is saved before the frame may be overwritten with the transparent
            // index. previous must receive this value, or the next comparison would run against
            // transparent marks instead of what is on screen.
            const UInt8 now = frame[x];
            if (now == previous[x]) {
                // Without a transparent index the unchanged pixel keeps its own colour,
                // so the frame still shows what it should.
                if (state->transparentIndex >= 0)
                    frame[x] = UInt8(state->transparentIndex);
            } else {
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
            previous[x] = now;
        }
    }
    // Nothing changed: the box becomes the whole frame, so an image still exists to carry the
    // delay.
    if (maxX < minX || maxY < minY) {
        minX = minY = 0;
        maxX = width - 1;
        maxY = height - 1;
    }
    *outRect = Rect { SInt16(state->sourceRect.top + minY), SInt16(state->sourceRect.left + minX),
        SInt16(state->sourceRect.top + maxY + 1), SInt16(state->sourceRect.left + maxX + 1) };
}

OSErr WriteGifAnimationFrames(GifWriterState* state, SInt32 width, SInt32 height, SInt32 transparentIndex,
    RgnHandle /*previousShapeRegion*/)
{
    // Fewer than three times means no second frame, and the first image is already written.
    ZQArray* times = state->frameTimes;
    if (!times || times->CountItems() < 3)
        return noErr;
    // Frames come from ready-made images here; frames rendered from the document's slice
    // states arrive with the web export.
    if (!state->imageSource)
        return paramErr;
    state->width = width;
    state->height = height;
    state->transparentIndex = transparentIndex;
    const long count = times->CountItems();
    // Image i + 1 is shown from time i + 1 to time i + 2, so the loop stops two short of the
    // count. Image 1 was written by WriteGifFile.
    for (long i = 1; i <= count - 2; ++i) {
        gCurrentFrameTime = time_item(times, i + 1);
        const SInt32 next = time_item(times, i + 2);
        reset_encoder();
        gEncoder.interlace = 0;

        // Frame i + 1 of the animation is image i + 1 of the source.
        if (i + 1 <= state->imageSource->CountItems()) {
            // When the source has fewer images than the timeline asks for, this call is skipped
            // and the source port is copied again as it stands.
            if (!state->imageSource->GetImage(reinterpret_cast<GWorldPtr>(state->sourcePort), i + 1))
                return ioErr;
        }
        if (gGifShapeTransparency)
            std::memset(state->frameBase, state->colorCount - 1, size_t(state->rowBytes) * size_t(height));
        {
            // The whole source is copied each time, because the previous round left transparent
            // marks and a shifted box in the frame buffer.
            StSaveGWorld saved(state->frameWorld);
            // With null arguments this rebuilds the current device's inverse colour table, so it
            // has to run while the frame world is current and before CopyBits maps colours.
            MakeITable(nullptr, nullptr, 5);
            CopyBits(GetPortBitMapForCopyBits(state->sourcePort), GetPortBitMapForCopyBits(state->frameWorld),
                &state->sourceRect, &state->sourceRect, gGifDither ? ditherCopy : srcCopy, nullptr);
        }

        Rect box;
        FindChangedFrameRect(state, &box);
        const SInt32 boxWidth = box.right - box.left, boxHeight = box.bottom - box.top;
        gEncoder.width = state->frameWidth = boxWidth;
        gEncoder.height = state->frameHeight = boxHeight;
        // The file wants positions relative to the logical screen, so the source's origin is taken
        // off. The row loop below uses them too; it runs downwards because each source row lies at
        // or below its destination, so no row is overwritten before it has been moved.
        state->frameLeft = box.left - state->sourceRect.left;
        state->frameTop = box.top - state->sourceRect.top;
        gEncoder.pixelsLeft = boxWidth * boxHeight;
        // The encoder reads the box from the buffer's top-left corner.
        for (SInt32 y = 0; y < boxHeight; ++y)
            std::memmove(state->frameBase + size_t(y) * size_t(state->rowBytes),
                state->frameBase + size_t(y + state->frameTop) * size_t(state->rowBytes) + size_t(state->frameLeft),
                size_t(boxWidth));

        // The delay is the distance between two times: with 0, 10, 25, 40 the second frame gets 25
        // - 10 = 15.
        if (OSErr err = WriteGifImage(state, transparentIndex, next - gCurrentFrameTime, state->loopCount))
            return err;
        if (state->progressProc)
            state->progressProc(SInt32(i), state->frameCount);
    }
    return noErr;
}
