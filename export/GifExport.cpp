/*
 * Turns rendered artwork into GIF files, either one image or a series of frames. RenderGifImage
 * does the common work: it reduces the source to 8-bit palette indexes, marks the pixels outside
 * the artwork, fills a GifWriterState and has WriteGifFile write to a temporary file that is
 * committed at the end. The animation route first builds one palette from all frames, then passes
 * the first frame as the source and the frame list for the writer to draw on. Colour tables and
 * worlds made here are disposed here, except the table BuildFramesColorTable returns, which its
 * caller owns.
 */
#include "export/GifExport.h"

#include "export/GifExportSettings.h"
#include "foundation/QDStateSavers.h"
#include "foundation/ZQArray.h"
#include "foundation/ZQImageArray.h"
#include "platform/files/SafeWrite.h"
#include "platform/quickdraw/PictUtils.h"
#include "platform/quickdraw/Quickdraw.h"
#include "model/CurrentDocument.h"
#include "styles/DocumentColorList.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kMaxColors = 256;

// The smallest bit depth, from 1 to 8, that can number the colours: 2 colours need 1 bit, 3 need 2
// and 200 need 8.
SInt32 bits_for(SInt32 colorCount)
{
    SInt32 bits = 1;
    while ((1 << bits) < colorCount && bits < 8)
        ++bits;
    return bits;
}

// With roomForTransparent one colour fewer is asked for, so a setting of 256 yields at most 255
// and leaves an index for the transparent entry. The caller disposes the table.
CTabHandle build_palette(GWorldPtr source, bool roomForTransparent)
{
    PictInfo info {};
    const SInt16 colours = SInt16(std::clamp<SInt32>(gGifColorCount - (roomForTransparent ? 1 : 0), 2, kMaxColors));
    if (GetPixMapInfo(GetGWorldPixMap(source), &info, returnColorTable, colours, popularMethod, 0) != noErr)
        return nullptr;
    return info.theColorTable;
}

}

// Puts the brightest colours first, by the sum of the three 16-bit channels; equally bright ones
// keep their order. Only the colours move, not the entries' value fields, and a new seed tells
// QuickDraw that the table has changed. Pixels already drawn with the table would change colour,
// so sort before drawing.
void SortColorTableByBrightness(CTabHandle colorTable)
{
    if (!colorTable || !*colorTable)
        return;
    const SInt32 n = (*colorTable)->ctSize + 1;
    std::vector<RGBColor> colours(std::size_t(std::max<SInt32>(n, 0)));
    for (SInt32 i = 0; i < n; ++i)
        colours[std::size_t(i)] = (*colorTable)->ctTable[i].rgb;
    const auto key = [](const RGBColor& c) { return UInt32(c.red) + c.green + c.blue; };
    std::stable_sort(colours.begin(), colours.end(), [&](const RGBColor& a, const RGBColor& b) { return key(a) > key(b); });
    for (SInt32 i = 0; i < n; ++i)
        (*colorTable)->ctTable[i].rgb = colours[std::size_t(i)];
    (*colorTable)->ctSeed = GetCTSeed();
}

void CopyBitsWithFreshInverseTable(const BitMap* source, const BitMap* destination, const Rect* sourceRect,
    const Rect* destinationRect, SInt16 mode, RgnHandle mask)
{
    // Null arguments mean the current device's colour table and inverse table, so the
    // destination's world has to be current before this call; 5 is the number of bits per channel
    // used for the lookup.
    MakeITable(nullptr, nullptr, 5);
    CopyBits(source, destination, sourceRect, destinationRect, mode, mask);
}

OSErr RenderGifImage(GWorldPtr sourceWorld, GWorldPtr maskWorld, const FSSpec* fsSpec, CTabHandle colorTable,
    Boolean transparent, ZQArray* frameTimes, ZQImageArray* images, SInt16 frameCount, ObjectRecHandle settingsObject)
{
    if (!sourceWorld || !fsSpec)
        return memFullErr;
    StSaveGWorld saved;
    Rect bounds;
    GetPortBounds(sourceWorld, &bounds);
    const SInt32 width = SInt32(bounds.right) - bounds.left, height = SInt32(bounds.bottom) - bounds.top;
    if (width <= 0 || height <= 0)
        return paramErr;
    // Stays null when the caller supplied a table, so the cleanup at the end disposes only a
    // palette made here.
    CTabHandle built = nullptr;
    if (!colorTable) {
        built = build_palette(sourceWorld, transparent);
        if (!built)
            return memFullErr;
        SortColorTableByBrightness(built);
        colorTable = built;
    }
    GWorldPtr frame = nullptr, previous = nullptr;
    // At 8 bits with this table each pixel byte is a palette index, which lets the transparency
    // loop write indexes straight into the frame.
    OSErr err = NewGWorld(&frame, 8, &bounds, colorTable, nullptr, 0);
    if (err == noErr && !frame)
        err = memFullErr;
    GifWriterState state;
    // Only an animation needs a second world of the same form for the previous frame, along with
    // the sources of the later frames.
    if (err == noErr && frameCount > 1) {
        err = NewGWorld(&previous, 8, &bounds, colorTable, nullptr, 0);
        if (err == noErr && !previous)
            err = memFullErr;
        if (err == noErr) {
            state.previousWorld = previous;
            state.previousPixMap = GetGWorldPixMap(previous);
            state.previousBase = reinterpret_cast<UInt8*>(GetPixBaseAddr(state.previousPixMap));
            state.frameCount = frameCount;
            SetGifFrameSources(&state, frameTimes, images, nullptr);
        }
    }
    // An index of -1 means that no colour is transparent.
    SInt32 colorCount = 0, transparentIndex = -1, background = 0;
    if (err == noErr) {
        PixMapHandle pm = GetGWorldPixMap(frame);
        state.frameWorld = frame;
        state.framePixMap = pm;
        state.frameBase = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm));
        state.rowBytes = SInt32(GetPixRowBytes(pm));
        state.sourceRect = bounds;
        state.sourcePort = sourceWorld;
        state.width = width;
        state.height = height;
        colorCount = (*colorTable)->ctSize + 1;
        SetGWorld(frame, nullptr);
        CopyBitsWithFreshInverseTable(GetPortBitMapForCopyBits(sourceWorld), GetPortBitMapForCopyBits(frame), &bounds,
            &bounds, gGifDither ? ditherCopy : srcCopy, nullptr);
        // The entry nearest the page's background colour is the GIF's background.
        SInt32 best = 0xFFFF;
        // Of equally near entries the first wins, as only a smaller distance replaces the best;
        // entry 0 stands when none comes under the starting limit.
        for (SInt32 i = 0; i < colorCount; ++i) {
            SInt32 d = 0;
            RGBColorDistance(&(*colorTable)->ctTable[i].rgb, &gCurDocTemplate.backColor, &d);
            if (d < best) {
                best = d;
                background = i;
            }
        }
        for (SInt32 i = 0; i < colorCount; ++i) {
            state.red[i] = (*colorTable)->ctTable[i].rgb.red >> 8;
            state.green[i] = (*colorTable)->ctTable[i].rgb.green >> 8;
            state.blue[i] = (*colorTable)->ctTable[i].rgb.blue >> 8;
        }
        // Without a mask a 32-bit source says by its own alpha what lies outside the
        // artwork (an image export's composite is transparent there).
        const bool alphaSource = !maskWorld && GetPixDepth(GetGWorldPixMap(sourceWorld)) == 32;
        // A full table of 256 has no index left, so the image is then written without
        // transparency.
        if (transparent && colorCount < kMaxColors && (maskWorld || alphaSource)) {
            // One more entry, of a colour no other entry has, for the pixels outside the
            // artwork.
            transparentIndex = colorCount++;
            state.red[transparentIndex] = state.green[transparentIndex] = state.blue[transparentIndex] = 254;
            // Each change of blue restarts the scan at entry 0, since the new colour may match an
            // entry already passed. With 254, 254, 254 and 254, 254, 255 both taken, blue goes
            // from 254 to 255 and then wraps to 0. The search ends because there are fewer than
            // 256 other entries.
            for (SInt32 i = 0; i < transparentIndex; ++i)
                if (state.red[i] == 254 && state.green[i] == 254 && state.blue[i] == state.blue[transparentIndex]) {
                    state.blue[transparentIndex] = (state.blue[transparentIndex] + 1) % 256;
                    i = -1;
                }
            PixMapHandle mask = GetGWorldPixMap(maskWorld ? maskWorld : sourceWorld);
            const auto* maskBase = reinterpret_cast<const UInt8*>(GetPixBaseAddr(mask));
            const SInt32 maskRow = SInt32(GetPixRowBytes(mask));
            for (SInt32 y = 0; y < height; ++y)
                for (SInt32 x = 0; x < width; ++x) {
                    const UInt8* row = maskBase + std::size_t(y) * std::size_t(maskRow);
                    // The mask is 255 where nothing is drawn; a source pixel less than
                    // half covered is left out.
                    UInt32 pixel = 0;
                    if (!maskWorld)
                        std::memcpy(&pixel, row + std::size_t(x) * 4, 4);
                    // The pixel's top byte is its alpha: 127 counts as outside, 128 as artwork.
                    const bool outside = maskWorld ? row[x] == 255 : (pixel >> 24) < 128;
                    if (outside)
                        state.frameBase[std::size_t(y) * std::size_t(state.rowBytes) + std::size_t(x)] = UInt8(transparentIndex);
                }
        }
        state.colorCount = colorCount;
        state.transparentIndex = transparentIndex;
    }
    if (err == noErr) {
        lv::SafeFileWrite file(lv::path_from_spec(*fsSpec));
        err = file.status();
        FSSpec temporary {};
        SInt16 refNum = 0;
        if (err == noErr) {
            const OSErr specErr = lv::spec_from_path(file.temporary_path(), &temporary);
            // A spec for a file not found is accepted here; if the file really cannot be opened,
            // the next step reports it.
            err = specErr == fnfErr ? OSErr(noErr) : specErr;
        }
        if (err == noErr)
            err = FSpOpenDF(&temporary, fsRdWrPerm, &refNum);
        if (err == noErr) {
            SetGifOutputFile(refNum);
            err = WriteGifFile(&state, width, height, 1, background, transparentIndex, bits_for(colorCount), state.red,
                state.green, state.blue, settingsObject, nullptr);
            SInt32 length = 0;
            if (err == noErr && GetEOF(refNum, &length) == noErr)
                gGifLastFileSize = length;
            // The file is closed whether or not writing succeeded, but a close error never hides
            // an earlier one. The commit below is reached only when both went well.
            const OSErr closeErr = FSClose(refNum);
            if (err == noErr)
                err = closeErr;
        }
        if (err == noErr)
            err = file.commit();
    }
    if (frame)
        DisposeGWorld(frame);
    if (previous)
        DisposeGWorld(previous);
    if (built)
        DisposeCTable(built);
    return err;
}

OSErr ExportGWorldAsGifFile(GWorldPtr sourceWorld, GWorldPtr maskWorld, const FSSpec* fsSpec, CTabHandle colorTable,
    Boolean transparent)
{
    // A frame count of 1 skips the previous-frame world, so the missing times and images are not
    // needed.
    return RenderGifImage(sourceWorld, maskWorld, fsSpec, colorTable, transparent, nullptr, nullptr, 1);
}

// Leaves the last image it read in frame, so a caller that needs another one must fetch it again.
// The result is null if any frame cannot be read, rather than a palette that lacks its colours.
CTabHandle BuildFramesColorTable(ZQImageArray* frames, GWorldPtr frame)
{
    if (!frames || !frame || frames->CountItems() < 1)
        return nullptr;
    const long count = frames->CountItems();
    Rect bounds;
    GetPortBounds(frame, &bounds);
    const SInt32 width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    // Rect coordinates are 16 bits wide: 68 frames of height 480 make 32640 and fit, while 69 make
    // 33120 and are refused.
    if (width <= 0 || height <= 0 || SInt64(height) * count > 0x7FFF)
        return nullptr;
    // One palette for every frame: the frames stacked into one tall world.
    Rect tall { 0, 0, SInt16(height * count), SInt16(width) };
    GWorldPtr stack = nullptr;
    if (NewGWorld(&stack, 32, &tall, nullptr, nullptr, 0) != noErr || !stack)
        return nullptr;
    bool complete = true;
    for (long i = 1; complete && i <= count; ++i) {
        if (!frames->GetImage(frame, i)) {
            complete = false;
            break;
        }
        StSaveGWorld saved(stack);
        // Images count from 1: with height 100, image 3 fills rows 200 to 300 of the stack.
        Rect to { SInt16(height * (i - 1)), 0, SInt16(height * i), SInt16(width) };
        CopyBits(GetPortBitMapForCopyBits(frame), GetPortBitMapForCopyBits(stack), &bounds, &to, srcCopy, nullptr);
    }
    CTabHandle palette = complete ? build_palette(stack, false) : nullptr;
    if (palette)
        SortColorTableByBrightness(palette);
    DisposeGWorld(stack);
    return palette;
}

OSErr ExportAnimationAsGifFile(ZQImageArray* frames, ZQArray* frameTimes, const FSSpec* fsSpec,
    ObjectRecHandle settingsObject)
{
    // The times need one entry more than the frames, so 3 frames need at least 4.
    if (!frames || !frameTimes || !fsSpec || frames->CountItems() < 1 || frameTimes->CountItems() < frames->CountItems() + 1)
        return paramErr;
    const long count = frames->CountItems();
    // The geometry of the frames: the first one's record.
    ZQImageFrame record {};
    if (!frames->ReadItem(1, &record))
        return memFullErr;
    const Rect bounds { 0, 0, record.height, record.width };
    if (EmptyRect(&bounds))
        return memFullErr;
    // The same limit as in BuildFramesColorTable, tested early so that too tall a stack gives
    // paramErr and not the memFullErr of a missing palette.
    if (SInt64(bounds.bottom) * count > 0x7FFF)
        return paramErr;
    GWorldPtr frame = nullptr;
    OSErr err = NewGWorld(&frame, 32, &bounds, nullptr, nullptr, 0);
    if (err == noErr && !frame)
        err = memFullErr;
    CTabHandle palette = nullptr;
    if (err == noErr && !(palette = BuildFramesColorTable(frames, frame)))
        err = memFullErr;
    // Building the palette ran every image through this world, so the first one is loaded again as
    // the source.
    if (err == noErr && !frames->GetImage(frame, 1))
        err = memFullErr;
    if (err == noErr)
        err = RenderGifImage(frame, nullptr, fsSpec, palette, false, frameTimes, frames, SInt16(std::min<long>(count, 0x7FFF)),
            settingsObject);
    if (palette)
        DisposeCTable(palette);
    if (frame)
        DisposeGWorld(frame);
    return err;
}
