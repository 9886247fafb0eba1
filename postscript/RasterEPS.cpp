#include "postscript/RasterEPS.h"

#include "export/ExportServices.h"
#include "foundation/OutputStateSaver.h"
#include "foundation/QDStateSavers.h"
#include "model/CurrentObject.h"
#include "model/ObjectList.h"
#include "paths/MaskTracer.h"
#include "paths/NodeListWalk.h"
#include "paths/PathEngineState.h"
#include "postscript/PostScriptImages.h"
#include "postscript/PostScriptNumbers.h"
#include "postscript/PostScriptOutputState.h"
#include "postscript/PostScriptPage.h"
#include "postscript/PostScriptStream.h"
#include "postscript/PrintLayout.h"
#include "postscript/PrintingState.h"
#include "render/page/PageGeometry.h"
#include "render/page/RenderScale.h"
#include "foundation/ProgressState.h"
#include "foundation/files/UniqueTempFile.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

UInt8 gEPSClipPath = 0;
UInt8 gPSRasterContent = 1;

namespace {

constexpr SInt32 kPSDHeaderSize = 26;
// Larger than any layered file the writer makes; a record claiming more is damage.
constexpr SInt32 kLargestSide = 30000;
// The writer makes a layer for every object, and the format counts them in 16 bits: a
// page of ten thousand objects is a sound file. Each record read is still held to the
// file's length.
constexpr SInt32 kLargestLayerCount = 32768;
// The mask world's margin around the image, so that the traced outline closes.
constexpr SInt16 kMaskMargin = 8;

bool read_exact(SInt16 refNum, void* buffer, SInt32 count)
{
    SInt32 n = count;
    return count >= 0 && FSRead(refNum, &n, buffer) == noErr && n == count;
}

bool read_u32(SInt16 refNum, UInt32* value)
{
    UInt8 b[4];
    if (!read_exact(refNum, b, 4))
        return false;
    *value = UInt32(b[0]) << 24 | UInt32(b[1]) << 16 | UInt32(b[2]) << 8 | b[3];
    return true;
}

bool read_u16(SInt16 refNum, UInt16* value)
{
    UInt8 b[2];
    if (!read_exact(refNum, b, 2))
        return false;
    *value = UInt16(b[0] << 8 | b[1]);
    return true;
}

bool seek(SInt16 refNum, SInt64 position)
{
    return position >= 0 && position <= 0x7FFFFFFF && SetFPos(refNum, fsFromStart, SInt32(position)) == noErr;
}

// One layer record: its bounds in file pixels and where its channels lie.
struct LayerEntry {
    SInt32 top, left, bottom, right;
    SInt16 channelId[4];
    UInt32 channelLength[4];
    SInt64 dataStart;
};

bool read_layer_records(SInt16 refNum, std::vector<LayerEntry>& layers)
{
    UInt32 sectionLength = 0, infoLength = 0;
    UInt16 rawCount = 0;
    if (!read_u32(refNum, &sectionLength) || !read_u32(refNum, &infoLength) || !read_u16(refNum, &rawCount))
        return false;
    const SInt32 count = std::abs(SInt32(SInt16(rawCount)));
    if (count > kLargestLayerCount)
        return false;
    layers.clear();
    for (SInt32 i = 0; i < count; ++i) {
        LayerEntry e {};
        UInt32 b[4];
        UInt16 channels = 0;
        for (UInt32& v : b)
            if (!read_u32(refNum, &v))
                return false;
        e.top = SInt32(b[0]);
        e.left = SInt32(b[1]);
        e.bottom = SInt32(b[2]);
        e.right = SInt32(b[3]);
        if (!read_u16(refNum, &channels) || channels != 4)
            return false;
        for (int c = 0; c < 4; ++c) {
            UInt16 id = 0;
            if (!read_u16(refNum, &id) || !read_u32(refNum, &e.channelLength[c]))
                return false;
            e.channelId[c] = SInt16(id);
        }
        UInt32 skip[3];
        for (UInt32& v : skip) // blend signature, blend key, opacity and flags
            if (!read_u32(refNum, &v))
                return false;
        UInt32 extra = 0;
        SInt32 here = 0;
        if (!read_u32(refNum, &extra) || GetFPos(refNum, &here) != noErr || !seek(refNum, SInt64(here) + extra))
            return false;
        if (e.bottom < e.top || e.right < e.left || e.bottom - e.top > kLargestSide || e.right - e.left > kLargestSide)
            return false;
        layers.push_back(e);
    }
    SInt32 here = 0;
    if (GetFPos(refNum, &here) != noErr)
        return false;
    SInt64 at = here;
    for (LayerEntry& e : layers) {
        e.dataStart = at;
        for (UInt32 length : e.channelLength)
            at += length;
    }
    return true;
}

// The byte of a channel in a 0xAARRGGBB word.
int channel_shift(SInt16 id)
{
    switch (id) {
    case -1: return 24;
    case 0: return 16;
    case 1: return 8;
    case 2: return 0;
    default: return -1;
    }
}

// Reads rows [y0, y1) (layer rows) of one channel into `plane` (layer width a row).
bool read_channel_rows(SInt16 refNum, SInt64 start, UInt32 length, SInt32 width, SInt32 height, SInt32 y0,
    SInt32 y1, std::vector<UInt8>& plane)
{
    if (!seek(refNum, start) || length < 2)
        return false;
    UInt16 compression = 0;
    if (!read_u16(refNum, &compression))
        return false;
    const SInt64 w = width;
    if (compression == 0) {
        if (SInt64(length) < 2 + w * height || !seek(refNum, start + 2 + w * y0))
            return false;
        return read_exact(refNum, plane.data(), SInt32(w * (y1 - y0)));
    }
    if (compression != 1)
        return false;
    std::vector<UInt8> counts(std::size_t(height) * 2);
    if (!read_exact(refNum, counts.data(), SInt32(counts.size())))
        return false;
    auto count_of = [&](SInt32 y) { return SInt32(counts[std::size_t(y) * 2] << 8 | counts[std::size_t(y) * 2 + 1]); };
    SInt64 at = start + 2 + SInt64(height) * 2;
    for (SInt32 y = 0; y < y0; ++y)
        at += count_of(y);
    if (!seek(refNum, at))
        return false;
    std::vector<UInt8> packed(PackBitsBound(std::size_t(width)));
    for (SInt32 y = y0; y < y1; ++y) {
        const SInt32 n = count_of(y);
        // A packed row longer than any row of this width is damage: the layer ends here.
        if (n > SInt32(packed.size()) || !read_exact(refNum, packed.data(), n))
            return false;
        std::size_t used = 0;
        if (!UnpackBitsInChunks(packed.data(), std::size_t(n), plane.data() + std::size_t(y - y0) * std::size_t(width),
                std::size_t(width), &used))
            return false;
    }
    return true;
}

struct WorldPixels {
    UInt32* base;
    long rowWords;
    Rect bounds;
};

WorldPixels pixels_of(GWorldPtr world)
{
    PixMapHandle pm = GetGWorldPixMap(world);
    return { reinterpret_cast<UInt32*>(GetPixBaseAddr(pm)), GetPixRowBytes(pm) / 4, (*pm)->bounds };
}

// Straight-alpha "over" of one pixel; in mask mode the alpha darkens a grey instead.
UInt32 composite(UInt32 dst, UInt32 src, bool maskMode)
{
    const UInt32 a = src >> 24;
    if (maskMode) {
        const UInt32 grey = std::min<UInt32>(dst & 0xFF, 255 - a);
        return 0xFF000000u | grey << 16 | grey << 8 | grey;
    }
    if (a == 0)
        return dst;
    UInt32 out = 0xFF000000u;
    for (int shift : { 16, 8, 0 }) {
        const UInt32 s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

// A white 32-bit world of the band's rows of the image, within its height.
GWorldPtr new_band_world(SInt32 width, SInt32 bandHeight, SInt32 band, SInt32 imageHeight, Rect* bandRect)
{
    const SInt32 top = band * bandHeight;
    const SInt32 bottom = std::min(imageHeight, top + bandHeight);
    if (width <= 0 || bottom <= top)
        return nullptr;
    *bandRect = { SInt16(top), 0, SInt16(bottom), SInt16(width) };
    Rect local { 0, 0, SInt16(bottom - top), SInt16(width) };
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 32, &local, nullptr, nullptr, 0) != noErr || !world)
        return nullptr;
    WorldPixels px = pixels_of(world);
    for (SInt32 y = 0; y < local.bottom; ++y)
        std::fill_n(px.base + y * px.rowWords, width, 0xFFFFFFFFu);
    return world;
}

// Renders band `band` of the layer section at `position` into a world of its own and,
// when that worked, hands it to body(world, bandRect); one band world at a time.
template <class Body>
OSErr with_band(SInt16 refNum, SInt32 position, SInt32 width, SInt32 bandHeight, SInt32 band, SInt32 imageHeight,
    Boolean maskMode, Body&& body)
{
    Rect bandRect {};
    GWorldPtr world = new_band_world(width, bandHeight, band, imageHeight, &bandRect);
    if (!world)
        return memFullErr;
    OSErr err = seek(refNum, position) ? ReadPSDLayersIntoBand(world, &bandRect, refNum, maskMode) : OSErr(ioErr);
    if (err == noErr)
        err = body(world, bandRect);
    DisposeGWorld(world);
    return err;
}

// Runs `body` on the layered file opened for reading, its header read; the file is closed after.
template <class Body>
OSErr with_layered_file(const FSSpec* file, Body&& body)
{
    SInt16 refNum = 0;
    if (!file || FSpOpenDF(file, fsRdPerm, &refNum) != noErr) {
        gRasterFileError = paramErr;
        return paramErr;
    }
    LayeredFileInfo info;
    OSErr err = ReadLayeredFileInfo(refNum, &info);
    if (err == noErr)
        err = body(refNum, info);
    const OSErr closed = FSClose(refNum);
    if (err == noErr)
        err = closed;
    gRasterFileError = err;
    return err;
}

SInt32 band_count(const LayeredFileInfo& info) { return (info.height + kRasterBandHeight - 1) / kRasterBandHeight; }

// Writes the bands from the last to the first (the image data runs bottom-up) with
// their share of the progress bar; stops at the first error or a cancel.
template <class WriteBand>
OSErr write_bands_bottom_up(const LayeredFileInfo& info, WriteBand&& write_band)
{
    const SInt32 n = band_count(info);
    const SInt32 share = n > 0 ? 100 / n : 100;
    if (gProgressShown)
        SetProgressMessage(204);
    for (SInt32 band = n - 1; band >= 0; --band) {
        if (gProgressShown)
            SetProgressRange(band * share, (band + 1) * share);
        if (OSErr err = write_band(band))
            return err;
    }
    return noErr;
}


// The outline traced around the image's non-white pixels as the clip of what follows.
void write_traced_clip(const LayeredFileInfo& info, SInt16 refNum)
{
    Rect maskRect { SInt16(-kMaskMargin), SInt16(-kMaskMargin), SInt16(info.height + kMaskMargin),
        SInt16(info.width + kMaskMargin) };
    GWorldPtr mask = nullptr;
    if (NewGWorld(&mask, 32, &maskRect, nullptr, nullptr, 0) != noErr || !mask)
        return;
    WorldPixels m = pixels_of(mask);
    const SInt32 mw = maskRect.right - maskRect.left, mh = maskRect.bottom - maskRect.top;
    for (SInt32 y = 0; y < mh; ++y)
        std::fill_n(m.base + y * m.rowWords, mw, 0xFFFFFFFFu);
    const Rect whole { 0, 0, SInt16(info.height), SInt16(info.width) };
    bool read = true;
    for (SInt32 band = band_count(info) - 1; band >= 0 && read; --band)
        read = ReadPSDBandMask(mask, &whole, refNum, info.layerPosition, info.width, kRasterBandHeight, band,
                   info.height)
            == noErr;
    if (read && TraceMaskToPaths(mask) == 0 && FirstPathNode() >= 0) {
        // Traced in mask pixels (the margin at 0, 0); written in image pixels, which the
        // image's scale then maps.
        const double scale = 72.0 / info.dpi;
        std::string text = "newpath";
        std::vector<MyFixedPoint> pending;
        lv::for_each_node<lv::FixedNodeList>([&](SInt32, PathNode* n) {
            const double x = (n->h / 65536.0 - kMaskMargin) * scale, y = (n->v / 65536.0 - kMaskMargin) * scale;
            const std::string pt = " " + lv::ps_number(x) + " " + lv::ps_number(y);
            switch (n->kind) {
            case kPathMove: text += pt + " moveto"; break;
            case kPathLine: text += pt + " lineto"; break;
            case kPathControl1:
            case kPathControl2: text += pt; break;
            case kPathCurveEnd: text += pt + " curveto"; break;
            case kPathClose: text += " closepath"; break;
            default: break;
            }
            if (text.size() > 200) {
                lv::ps_line(text);
                text.clear();
            }
        });
        lv::ps_line(text + " closepath eoclip newpath");
    }
    ResetPathNodeList();
    DisposeGWorld(mask);
}

// The file's image placed on the page: moved to its place, clipped when asked, scaled
// from pixels to points, then the image data of every band from the last to the first.
template <class WriteBand>
OSErr write_placed_image(const LayeredFileInfo& info, const RasterPlacement& placement, SInt16 refNum, bool withClip,
    SInt32 components, WriteBand&& write_band)
{
    const double k = 72.0 / info.dpi;
    lv::ps_write("\rLettrovaneDict begin save\r");
    lv::ps_line(lv::ps_number(placement.x) + " " + lv::ps_number(placement.y) + " translate");
    if (withClip)
        write_traced_clip(info, refNum);
    // The image ends a hair short of its last pixel's edge. Poppler (and the viewers built
    // on it) widen an image whose far edge falls exactly on a device pixel's boundary by
    // that whole pixel, so a raster of whole points was drawn a pixel wider than it is and
    // slid out from under the vector outlines towards its right. The hair is far below
    // any device pixel; Ghostscript and the others draw the image as before.
    constexpr double kFarEdgeHair = 0.002;
    lv::ps_line(lv::ps_number(info.width * k - kFarEdgeHair) + " " + lv::ps_number(info.height * k - kFarEdgeHair)
        + " scale");
    WriteColorImageHeader(info.width, info.height, components);
    const Rect whole { 0, 0, SInt16(info.height), SInt16(info.width) };
    const OSErr err = write_bands_bottom_up(info, [&](SInt32 band) { return write_band(band, whole); });
    const OSErr closed = lv::ps_write("\rrestore end\r");
    return err != noErr ? err : closed;
}

}

OSErr SkipPSDSection(SInt16 refNum)
{
    UInt32 length = 0;
    SInt32 here = 0;
    if (!read_u32(refNum, &length) || GetFPos(refNum, &here) != noErr)
        return ioErr;
    SInt32 eof = 0;
    if (GetEOF(refNum, &eof) != noErr || SInt64(here) + length > eof)
        return ioErr;
    return seek(refNum, SInt64(here) + length) ? noErr : ioErr;
}

OSErr ReadLayeredFileInfo(SInt16 refNum, LayeredFileInfo* info)
{
    UInt8 header[kPSDHeaderSize];
    if (!info || !seek(refNum, 0) || !read_exact(refNum, header, kPSDHeaderSize))
        return ioErr;
    auto be32 = [&](int at) { return UInt32(header[at]) << 24 | UInt32(header[at + 1]) << 16 | UInt32(header[at + 2]) << 8 | header[at + 3]; };
    if (std::string(reinterpret_cast<char*>(header), 4) != "8BPS" || header[5] != 1 || header[23] != 8
        || header[25] != 3)
        return paramErr;
    info->height = SInt32(be32(14));
    info->width = SInt32(be32(18));
    if (info->height <= 0 || info->width <= 0 || info->height > kLargestSide || info->width > kLargestSide)
        return paramErr;
    if (SkipPSDSection(refNum) != noErr) // colour mode data
        return ioErr;
    // The image resources: the resolution resource gives the pixels' size on paper.
    UInt32 length = 0;
    if (!read_u32(refNum, &length) || length > 1 << 20)
        return ioErr;
    std::vector<UInt8> resources(length);
    if (!read_exact(refNum, resources.data(), SInt32(length)))
        return ioErr;
    info->dpi = 72;
    for (std::size_t at = 0; at + 12 <= resources.size();) {
        if (std::string(reinterpret_cast<char*>(&resources[at]), 4) != "8BIM")
            break;
        const UInt16 id = UInt16(resources[at + 4] << 8 | resources[at + 5]);
        const std::size_t nameLength = resources[at + 6];
        std::size_t p = at + 6 + ((nameLength + 2) & ~std::size_t(1));
        if (p + 4 > resources.size())
            break;
        const UInt32 size = UInt32(resources[p]) << 24 | UInt32(resources[p + 1]) << 16 | UInt32(resources[p + 2]) << 8 | resources[p + 3];
        p += 4;
        if (id == 0x03ED && size >= 4 && p + 4 <= resources.size()) {
            const UInt32 fixed = UInt32(resources[p]) << 24 | UInt32(resources[p + 1]) << 16 | UInt32(resources[p + 2]) << 8 | resources[p + 3];
            if (fixed >= 0x10000)
                info->dpi = fixed / 65536.0;
        }
        at = p + ((size + 1) & ~UInt32(1));
    }
    SInt32 here = 0;
    if (GetFPos(refNum, &here) != noErr)
        return ioErr;
    info->layerPosition = here;
    return noErr;
}

OSErr ReadPSDLayersIntoBand(GWorldPtr destWorld, const Rect* bandRect, SInt16 refNum, Boolean maskMode)
{
    if (!destWorld || !bandRect)
        return paramErr;
    std::vector<LayerEntry> layers;
    if (!read_layer_records(refNum, layers))
        return ioErr;
    WorldPixels dst = pixels_of(destWorld);
    const SInt32 dw = dst.bounds.right - dst.bounds.left, dh = dst.bounds.bottom - dst.bounds.top;
    OSErr result = noErr;
    for (const LayerEntry& e : layers) {
        // The part of the band inside the layer; a layer outside the band costs nothing.
        const SInt32 top = std::max<SInt32>(e.top, bandRect->top), bottom = std::min<SInt32>(e.bottom, bandRect->bottom);
        const SInt32 left = std::max<SInt32>(e.left, bandRect->left), right = std::min<SInt32>(e.right, bandRect->right);
        if (bottom <= top || right <= left)
            continue;
        const SInt32 lw = e.right - e.left, lh = e.bottom - e.top;
        std::vector<UInt32> part;
        std::vector<UInt8> plane;
        try {
            part.assign(std::size_t(lw) * std::size_t(bottom - top), 0);
            plane.resize(std::size_t(lw) * std::size_t(bottom - top));
        } catch (const std::bad_alloc&) {
            result = memFullErr;
            continue;
        }
        SInt64 at = e.dataStart;
        bool ok = true;
        for (int c = 0; c < 4 && ok; ++c) {
            const int shift = channel_shift(e.channelId[c]);
            if (shift >= 0 && (!maskMode || shift == 24)) {
                ok = read_channel_rows(refNum, at, e.channelLength[c], lw, lh, top - e.top, bottom - e.top, plane);
                for (std::size_t i = 0; ok && i < part.size(); ++i)
                    part[i] |= UInt32(plane[i]) << shift;
            }
            at += e.channelLength[c];
        }
        if (!ok) {
            result = ioErr;
            continue;
        }
        for (SInt32 y = top; y < bottom; ++y) {
            const SInt32 wy = y - bandRect->top;
            if (wy < 0 || wy >= dh)
                continue;
            UInt32* row = dst.base + wy * dst.rowWords;
            const UInt32* src = part.data() + std::size_t(y - top) * std::size_t(lw);
            for (SInt32 x = left; x < right; ++x) {
                const SInt32 wx = x - bandRect->left;
                if (wx >= 0 && wx < dw)
                    row[wx] = composite(row[wx], src[x - e.left], maskMode);
            }
        }
    }
    return result;
}

OSErr DrawPSDBandPreview(CGrafPtr port, Point destOffset, SInt16 refNum, SInt32 position, SInt32 width,
    SInt32 bandHeight, SInt32 band, SInt32 imageHeight)
{
    return with_band(refNum, position, width, bandHeight, band, imageHeight, false, [&](GWorldPtr world, const Rect& bandRect) -> OSErr {
        if (!port)
            return noErr;
        Rect local { 0, 0, SInt16(bandRect.bottom - bandRect.top), SInt16(width) };
        Rect to = bandRect;
        OffsetRect(&to, destOffset.h, destOffset.v);
        StSaveGWorld saved;
        SetGWorld(port, nullptr);
        ForeColor(blackColor);
        BackColor(whiteColor);
        CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(port), &local, &to, srcCopy, nullptr);
        return noErr;
    });
}

OSErr ReadPSDBandMask(GWorldPtr maskWorld, const Rect* clipRect, SInt16 refNum, SInt32 position, SInt32 width,
    SInt32 bandHeight, SInt32 band, SInt32 imageHeight)
{
    return with_band(refNum, position, width, bandHeight, band, imageHeight, true, [&](GWorldPtr world, const Rect& bandRect) -> OSErr {
        Rect cut {};
        if (!maskWorld || !clipRect || !SectRect(&bandRect, clipRect, &cut))
            return noErr;
        WorldPixels src = pixels_of(world), dst = pixels_of(maskWorld);
        for (SInt32 y = cut.top; y < cut.bottom; ++y)
            for (SInt32 x = cut.left; x < cut.right; ++x) {
                const SInt32 my = y - dst.bounds.top, mx = x - dst.bounds.left;
                if (my < 0 || mx < 0 || my >= dst.bounds.bottom - dst.bounds.top || mx >= dst.bounds.right - dst.bounds.left)
                    continue;
                // Every colour but white is covered.
                const UInt32 p = src.base[(y - bandRect.top) * src.rowWords + x] & 0xFFFFFF;
                dst.base[my * dst.rowWords + mx] = p == 0xFFFFFF ? 0xFFFFFFFFu : 0xFF000000u;
            }
        return noErr;
    });
}

OSErr WritePSDBandImageData(SInt16 refNum, SInt32 position, SInt32 width, SInt32 bandHeight, SInt32 band,
    const Rect* clipRect, SInt32 imageHeight)
{
    return with_band(refNum, position, width, bandHeight, band, imageHeight, false, [&](GWorldPtr world, const Rect& bandRect) -> OSErr {
        Rect cut {};
        if (!clipRect || !SectRect(&bandRect, clipRect, &cut))
            return noErr;
        OffsetRect(&cut, 0, SInt16(-bandRect.top));
        return WritePSImageData(world, &cut);
    });
}

OSErr WritePSDBandSeparation(SInt16 plate, SInt16 refNum, SInt32 position, SInt32 width, SInt32 bandHeight,
    SInt32 band, const Rect* clipRect, SInt32 imageHeight)
{
    return with_band(refNum, position, width, bandHeight, band, imageHeight, false, [&](GWorldPtr world, const Rect& bandRect) -> OSErr {
        Rect cut {};
        if (!clipRect || !SectRect(&bandRect, clipRect, &cut))
            return noErr;
        OSErr err = noErr;
        const int index = plate >= 0 && plate <= 2 ? plate : 3;
        const double u = gUndercolorRemovalPercent / 100.0, bg = gBlackGenerationPercent / 100.0;
        WorldPixels px = pixels_of(world);
        std::vector<UInt8> row(std::size_t(cut.right - cut.left));
        std::string hex;
        static const char kHex[] = "0123456789abcdef";
        const SInt32 rows = cut.bottom - cut.top;
        for (SInt32 y = cut.bottom - 1; y >= cut.top && err == noErr; --y) {
            if (gProgressShown && !UpdateProgressBar(cut.bottom - y, rows))
                return OSErr(userCanceledErr);
            const UInt32* src = px.base + (y - bandRect.top) * px.rowWords;
            for (SInt32 x = cut.left; x < cut.right; ++x) {
                const UInt32 p = src[x];
                UInt8 cmyk[4];
                lv::rgb_to_cmyk_pixel(UInt8(p >> 16), UInt8(p >> 8), UInt8(p), u, bg, cmyk);
                row[std::size_t(x - cut.left)] = UInt8(255 - cmyk[index]);
            }
            if (gPSImageHexData) {
                hex.clear();
                for (UInt8 b : row) {
                    hex += kHex[b >> 4];
                    hex += kHex[b & 15];
                }
                err = lv::ps_line(hex);
            } else {
                err = WritePSBytes(row.data(), SInt32(row.size()));
            }
        }
        return err;
    });
}

void lv::raster_output_scale(SInt32 choice, SInt32* percent, SInt32* dpi)
{
    const SInt32 factor = choice >= 2 && choice <= 4 ? choice : 1;
    *percent = 100 * factor;
    *dpi = 72 * factor;
}

RasterPlacement lv::raster_placement(const Rect& docBounds, double dpi)
{
    const Point origin = OutputArtworkOrigin();
    const double k = 72.0 / (dpi > 0 ? dpi : 72.0);
    return { docBounds.left * k - origin.h, docBounds.top * k - origin.v };
}

OSErr WriteRasterEPSBody(const LayeredFileInfo& info, const RasterPlacement& placement, SInt16 refNum,
    Boolean withClip)
{
    const UInt8 savedPlanar = gImagePlanar;
    gImagePlanar = 0; // colorimage takes interleaved pixels
    const OSErr err = write_placed_image(info, placement, refNum, withClip, gImageCMYK ? 4 : 3, [&](SInt32 band, const Rect& whole) {
        return WritePSDBandImageData(refNum, info.layerPosition, info.width, kRasterBandHeight, band, &whole,
            info.height);
    });
    gImagePlanar = savedPlanar;
    return err;
}

OSErr WriteLayeredFileAsEPSImage(const FSSpec* file, CGrafPtr port, const RasterPlacement& placement, Boolean clipPath)
{
    return with_layered_file(file, [&](SInt16 refNum, const LayeredFileInfo& info) -> OSErr {
        if (!gPSOutputActive || !gPSRasterContent) {
            for (SInt32 band = 0; band < band_count(info); ++band)
                if (OSErr err = DrawPSDBandPreview(port, Point { 0, 0 }, refNum, info.layerPosition, info.width,
                        kRasterBandHeight, band, info.height))
                    return err;
            return noErr;
        }
        return WriteRasterEPSBody(info, placement, refNum, clipPath);
    });
}

OSErr WriteLayeredFileAsSeparation(const FSSpec* file, CGrafPtr port, const RasterPlacement& placement, SInt16 plate)
{
    return with_layered_file(file, [&](SInt16 refNum, const LayeredFileInfo& info) -> OSErr {
        if (!gPSOutputActive || !gPSRasterContent)
            return WriteLayeredFileAsEPSImage(file, port, placement, false);
        return write_placed_image(info, placement, refNum, false, 1, [&](SInt32 band, const Rect& whole) {
            return WritePSDBandSeparation(plate, refNum, info.layerPosition, info.width, kRasterBandHeight, band,
                &whole, info.height);
        });
    });
}

OSErr DrawRasterizedDocumentBands(const FSSpec* file, const Rect* destRect)
{
    CGrafPtr port = nullptr;
    GetPort(&port);
    const Point offset { destRect ? destRect->top : SInt16(0), destRect ? destRect->left : SInt16(0) };
    return with_layered_file(file, [&](SInt16 refNum, const LayeredFileInfo& info) -> OSErr {
        for (SInt32 band = 0; band < band_count(info); ++band)
            if (OSErr err = DrawPSDBandPreview(port, offset, refNum, info.layerPosition, info.width, kRasterBandHeight,
                    band, info.height))
                return err;
        return noErr;
    });
}

OSErr WriteRasterizedPageEPS(CGrafPtr port, Boolean markedOnly)
{
    SInt32 percent = 100, dpi = 72;
    lv::raster_output_scale(gOutputResolutionFactor, &percent, &dpi);
    gPhotoshopCompressLayers = 1;
    if (!markedOnly)
        MarkObjectsForOutput(0, 0, true);
    FSSpec layered {};
    OSErr err = CreateUniqueTempFile(&layered, lv::fourcc("PSBF"), lv::fourcc("ZQLR"), lv::fourcc("BUFF"));
    if (err != noErr) {
        gRasterFileError = err;
        return err;
    }
    // The layers are rendered as pixels: the painting code must draw, not write PostScript.
    // The output state, the render scale among it, is as it was after them.
    {
        const lv::OutputStateSaver output;
        gPSOutputActive = 0;
        // Rendering a layer without its shadow leaves the object's image bounds without
        // it: the page (and the next export's bounding box) must find them as they were.
        std::vector<std::pair<ObjectRecHandle, Rect>> bounds;
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
            bounds.emplace_back(h, (*h)->totalImageRect);
        err = WritePhotoshopFile(&layered, dpi, percent, true);
        for (const auto& [h, r] : bounds)
            if (h && *h)
                (*h)->totalImageRect = r;
    }
    if (err == noErr) {
        // The file's own resolution says how large its pixels are (a lowered scale has fewer).
        SInt16 refNum = 0;
        LayeredFileInfo info;
        if (FSpOpenDF(&layered, fsRdPerm, &refNum) == noErr) {
            err = ReadLayeredFileInfo(refNum, &info);
            (void)FSClose(refNum); // read only: closing cannot lose anything
        } else {
            err = ioErr;
        }
        if (err == noErr) {
            const RasterPlacement placement = lv::raster_placement(gPhotoshopDocBounds, info.dpi);
            err = gPrintSeparations ? WriteLayeredFileAsSeparation(&layered, port, placement, gSeparationPlate)
                                    : WriteLayeredFileAsEPSImage(&layered, port, placement, gEPSClipPath);
        }
    }
    (void)FSpDelete(&layered); // the result is what the export reports; a stray temporary file goes with the folder
    gRasterFileError = err;
    return err;
}
