#include "export/PhotoshopLayers.h"

#include "export/PackBitsChunks.h"
#include "documents/ConstructionTemplate.h"
#include "foundation/BusyCursorState.h"
#include "foundation/ParallelBands.h"
#include "foundation/QDStateSavers.h"
#include "foundation/ResetRegistry.h"
#include "foundation/strings/MessageStrings.h"
#include "model/ActiveObject.h"
#include "model/CurrentDocument.h"
#include "model/ObjectAccess.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "model/ObjectListUtilities.h"
#include "model/StableObjectList.h"
#include "model/WindowControlBlock.h"
#include "foundation/ScopedChange.h"
#include "foundation/OutputState.h"
#include "platform/files/Resources.h"
#include "platform/media/PhotoshopFormat.h"
#include "platform/media/RasterFiles.h"
#include "platform/quickdraw/Quickdraw.h"
#include "render/page/DocumentRendering.h"
#include "render/ObjectRendering.h"
#include "render/composite/PixelCompositing.h"
#include "render/page/PageBackground.h"
#include "render/page/PageGeometry.h"
#include "foundation/ProgressState.h"
#include "render/page/RenderScale.h"
#include "render/page/TemplateDrawingGlobals.h"
#include "styles/ColorUsage.h"
#include "styles/StyleRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

SInt16 gPhotoshopLayerCount = 0;
Rect gPhotoshopDocBounds {};
UInt8 gPhotoshopCompressLayers = 1;
UInt8 gExportRenderFlag = 0;
UInt8 gExportDieLinesLayer = 0;

namespace {

// The channel selectors in file order and where each sits in a 0xAARRGGBB word.
constexpr int kChannels = 4;
constexpr SInt16 kChannelIds[kChannels] = { -1, 0, 1, 2 };
constexpr int kChannelShift[kChannels] = { 24, 16, 8, 0 };
constexpr SInt32 kMaxPhotoshopSide = SInt32(lv::kMaxPhotoshopSide);
constexpr ResType kImageResourcesType = FOUR_CHAR_CODE("irBK");
constexpr ResID kImageResourcesID = 1000;
constexpr SInt16 kShadowSuffixMessage = 227;

struct Layer {
    PhotoshopLayerRecord record;
    std::vector<UInt8> data[kChannels]; // compression word, count table, rows
    // A raw layer keeps its pixels as they came, straight 0xAARRGGBB words row by row, and
    // its channels are split out only when a file is written: the raster export only
    // composites its layers, and splitting a page-sized layer into channels and joining
    // them again cost two passes over it.
    std::vector<UInt32> words;
    // A layer made by the writer itself (the bottom layers merged) names itself; every
    // other layer is named after its object.
    std::string name;
};

// The layer count is a signed 16-bit field of the file: a file holds at most this many
// layers, and a document that gives more has its bottom layers merged into one.
constexpr std::size_t kMaxFileLayers = 32767;

// Rows of a pass over a page-sized image go to the worker threads in bands of at least
// this many.
constexpr int kMinBandRows = 16;

// One band of a layer rendered in several: the packed rows it contributes, per channel.
struct Band {
    Rect bandRect {};
    std::vector<std::vector<UInt8>> rows[kChannels];
};

struct LayeredExport {
    bool open = false;
    std::vector<Layer> layers;
    std::vector<PhotoshopLayerRecord> records;
    std::vector<Band> bands;
    SInt16 bandCount = 0;
};

LayeredExport g_export;
unsigned g_accepted = 0;

SInt32 width_of(const Rect& r) { return SInt32(r.right) - r.left; }
SInt32 height_of(const Rect& r) { return SInt32(r.bottom) - r.top; }

void put16(std::string& out, UInt32 v)
{
    out.push_back(char(v >> 8));
    out.push_back(char(v));
}

void put32(std::string& out, UInt32 v)
{
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}

void put_bytes(std::vector<UInt8>& out, const std::vector<UInt8>& more) { out.insert(out.end(), more.begin(), more.end()); }

// The pixels of a 32-bit world, row by row.
struct WorldPixels {
    const UInt8* base = nullptr;
    SInt32 rowBytes = 0, width = 0, height = 0;
    UInt32 at(SInt32 x, SInt32 y) const
    {
        UInt32 p;
        std::memcpy(&p, base + std::size_t(y) * rowBytes + std::size_t(x) * 4, 4);
        return p;
    }
};

bool world_pixels(GWorldPtr world, WorldPixels& out, Rect& bounds)
{
    PixMapHandle pm = GetGWorldPixMap(world);
    if (!pm || !*pm || (*pm)->pixelSize != 32 || !GetPixBaseAddr(pm))
        return false;
    GetPortBounds(world, &bounds);
    out.base = reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm));
    out.rowBytes = GetPixRowBytes(pm);
    out.width = width_of(bounds);
    out.height = height_of(bounds);
    return out.width > 0 && out.height > 0 && out.width <= kMaxPhotoshopSide && out.height <= kMaxPhotoshopSide;
}

// Byte c of each pixel of row y, packed.
void pack_row(const WorldPixels& px, int c, SInt32 y, std::vector<UInt8>& row, std::vector<UInt8>& packed)
{
    row.resize(std::size_t(px.width));
    for (SInt32 x = 0; x < px.width; ++x)
        row[std::size_t(x)] = UInt8(px.at(x, y) >> kChannelShift[c]);
    packed.clear();
    PackBitsInChunks(row.data(), row.size(), packed);
}

// A channel from rows already packed: compression 1, the count table, the rows.
std::vector<UInt8> packed_channel(const std::vector<std::vector<UInt8>>& rows)
{
    std::vector<UInt8> out { 0, 1 };
    std::size_t total = 0;
    for (const auto& r : rows) {
        out.push_back(UInt8(r.size() >> 8));
        out.push_back(UInt8(r.size()));
        total += r.size();
    }
    out.reserve(out.size() + total);
    for (const auto& r : rows)
        put_bytes(out, r);
    return out;
}

// Channel c of rows [top, bottom) of the world.
std::vector<UInt8> write_channel(const WorldPixels& px, int c, SInt32 top, SInt32 bottom, bool packed)
{
    std::vector<UInt8> row, pack;
    if (!packed) {
        std::vector<UInt8> out(2 + std::size_t(bottom - top) * std::size_t(px.width));
        UInt8* to = out.data() + 2;
        const int shift = kChannelShift[c];
        for (SInt32 y = top; y < bottom; ++y) {
            const auto* row = reinterpret_cast<const UInt32*>(px.base + std::size_t(y) * std::size_t(px.rowBytes));
            for (SInt32 x = 0; x < px.width; ++x)
                *to++ = UInt8(row[x] >> shift);
        }
        return out;
    }
    std::vector<std::vector<UInt8>> rows;
    for (SInt32 y = top; y < bottom; ++y) {
        pack_row(px, c, y, row, pack);
        rows.push_back(pack);
    }
    return packed_channel(rows);
}

// The pixels a raw layer keeps, seen as a world's.
WorldPixels words_of(const Layer& layer)
{
    WorldPixels px;
    px.base = reinterpret_cast<const UInt8*>(layer.words.data());
    px.width = width_of(layer.record.bounds);
    px.height = height_of(layer.record.bounds);
    px.rowBytes = px.width * 4;
    return px;
}

// Channel c of a layer as stored in the file.
std::vector<UInt8> stored_channel(const Layer& layer, int c)
{
    if (layer.words.empty())
        return layer.data[c];
    const WorldPixels px = words_of(layer);
    return write_channel(px, c, 0, px.height, false);
}

// Channel data back into a plane of width x height bytes; false when it is damaged.
bool read_channel(const std::vector<UInt8>& data, SInt32 width, SInt32 height, std::vector<UInt8>& plane)
{
    const std::size_t w = std::size_t(width), h = std::size_t(height);
    plane.assign(w * h, 0);
    if (data.size() < 2)
        return false;
    const UInt16 compression = UInt16(data[0] << 8 | data[1]);
    if (compression == lv::kPhotoshopRawData) {
        if (data.size() != 2 + w * h)
            return false;
        std::memcpy(plane.data(), data.data() + 2, w * h);
        return true;
    }
    if (compression != lv::kPhotoshopPackBitsData || data.size() < 2 + 2 * h)
        return false;
    std::size_t at = 2 + 2 * h;
    for (std::size_t y = 0; y < h; ++y) {
        const std::size_t count = std::size_t(data[2 + 2 * y] << 8 | data[3 + 2 * y]);
        std::size_t used = 0;
        if (count > data.size() - at || !UnpackBitsInChunks(data.data() + at, count, plane.data() + y * w, w, &used))
            return false;
        at += count;
    }
    return true;
}

// Keeps a finished layer: its record and the four channels.
OSErr keep_layer(const Rect& bounds, ObjectRecHandle object, bool isShadow, SInt16 bandCount,
    std::vector<UInt8> (&channels)[kChannels], std::vector<UInt32> words = {})
{
    Layer layer;
    layer.record.bounds = bounds;
    layer.record.object = object;
    layer.record.isShadow = isShadow ? 1 : 0;
    layer.record.bandCount = std::max<SInt16>(bandCount, 1);
    const std::size_t rawLength = 2 + std::size_t(width_of(bounds)) * std::size_t(height_of(bounds));
    for (int c = 0; c < kChannels; ++c) {
        layer.record.channelLength[c] = UInt32(words.empty() ? channels[c].size() : rawLength);
        layer.data[c] = std::move(channels[c]);
    }
    layer.words = std::move(words);
    g_export.records.push_back(layer.record);
    g_export.layers.push_back(std::move(layer));
    gPhotoshopLayerCount = SInt16(std::min(g_export.layers.size(), kMaxFileLayers));
    return noErr;
}

OSErr add_whole_layer(const WorldPixels& px, const Rect& bounds, ObjectRecHandle object, bool isShadow)
{
    std::vector<UInt8> channels[kChannels];
    if (gPhotoshopCompressLayers == 0) {
        std::vector<UInt32> words(std::size_t(px.width) * std::size_t(px.height));
        lv::for_each_band(px.height, kMinBandRows, 1, [&](int first, int end) {
            for (SInt32 y = first; y < end; ++y)
                std::memcpy(words.data() + std::size_t(y) * std::size_t(px.width),
                    px.base + std::size_t(y) * std::size_t(px.rowBytes), std::size_t(px.width) * 4);
        });
        return keep_layer(bounds, object, isShadow, 1, channels, std::move(words));
    }
    for (int c = 0; c < kChannels; ++c)
        channels[c] = write_channel(px, c, 0, px.height, true);
    return keep_layer(bounds, object, isShadow, 1, channels);
}

OSErr add_band(const WorldPixels& px, const Rect& port, SInt16 bandCount, SInt16 bandIndex, const Rect& bandRect,
    ObjectRecHandle object, bool isShadow)
{
    // Bands are always packed; they come in order, each inside its world.
    if (bandIndex == 0) {
        g_export.bands.assign(std::size_t(bandCount), Band {});
        g_export.bandCount = bandCount;
    }
    if (g_export.bandCount != bandCount || bandIndex < 0 || bandIndex >= bandCount
        || std::size_t(bandIndex) >= g_export.bands.size() || bandRect.top < port.top || bandRect.bottom > port.bottom
        || bandRect.left != port.left || bandRect.right != port.right || bandRect.bottom <= bandRect.top)
        return paramErr;
    if (bandIndex > 0 && g_export.bands[std::size_t(bandIndex - 1)].bandRect.bottom != bandRect.top)
        return paramErr;
    Band& band = g_export.bands[std::size_t(bandIndex)];
    band.bandRect = bandRect;
    std::vector<UInt8> row, pack;
    for (int c = 0; c < kChannels; ++c)
        for (SInt32 y = bandRect.top - port.top; y < bandRect.bottom - port.top; ++y) {
            pack_row(px, c, y, row, pack);
            band.rows[c].push_back(pack);
        }
    if (bandIndex != bandCount - 1)
        return noErr;
    // The last band joins them all, channel by channel, into one layer.
    Rect bounds = g_export.bands.front().bandRect;
    bounds.bottom = bandRect.bottom;
    std::vector<UInt8> channels[kChannels];
    for (int c = 0; c < kChannels; ++c) {
        std::vector<std::vector<UInt8>> rows;
        for (Band& b : g_export.bands)
            for (auto& r : b.rows[c])
                rows.push_back(std::move(r));
        channels[c] = packed_channel(rows);
    }
    g_export.bands.clear();
    g_export.bandCount = 0;
    return keep_layer(bounds, object, isShadow, bandCount, channels);
}

OSErr add_layer(GWorldPtr world, bool isShadow, SInt16 dx, SInt16 dy, SInt16 bandCount, SInt16 bandIndex,
    const Rect* bandRect, ObjectRecHandle object)
{
    WorldPixels px;
    Rect port;
    if (!world || !world_pixels(world, px, port))
        return paramErr;
    ++g_accepted;
    if (!g_export.open)
        return noErr;
    try {
        if (bandCount <= 1) {
            Rect bounds = port;
            if (isShadow)
                OffsetRect(&bounds, dx, dy);
            return add_whole_layer(px, bounds, object, isShadow);
        }
        if (!bandRect)
            return paramErr;
        return add_band(px, port, bandCount, bandIndex, *bandRect, object, isShadow);
    } catch (const std::bad_alloc&) {
        return memFullErr;
    }
}

bool skipped(ObjectRecHandle h, bool markedOnly)
{
    const unsigned kind = lv::kind_of(h);
    return kind == kGroupBeginMarker || kind == kGroupEndMarker || (*h)->deleted() || (markedOnly && !(*h)->marked());
}

// The image resources section: the template with the resolution put in, and the block
// of two bytes a layer that ends it. An empty section without the template.
void write_image_resources(std::string& out, double resolution, UInt32 layerCount)
{
    Handle h = GetResource(kImageResourcesType, kImageResourcesID);
    const Size size = h ? GetHandleSize(h) : 0;
    if (!h || !*h || size < 4) {
        put32(out, 0);
        return;
    }
    std::string section(*h, *h + size);
    ReleaseResource(h);
    const UInt32 length = UInt32(size) + 2 * layerCount;
    for (int i = 0; i < 4; ++i)
        section[std::size_t(i)] = char(length >> (24 - 8 * i));
    static const char kResolutionInfo[] = { '8', 'B', 'I', 'M', 0x03, char(0xED) };
    const std::size_t o = section.find(std::string(kResolutionInfo, 6));
    if (o != std::string::npos && o + 24 <= section.size()) {
        const UInt32 fixed = UInt32(std::lround(std::clamp(resolution, 1.0, 32767.0) * 65536.0));
        for (std::size_t at : { o + 12, o + 20 })
            for (int i = 0; i < 4; ++i)
                section[at + std::size_t(i)] = char(fixed >> (24 - 8 * i));
    }
    out += section;
    put32(out, 2 * layerCount);
    for (UInt32 i = 0; i < layerCount; ++i)
        put16(out, 0);
}

void write_layer_record(std::string& out, const Layer& layer)
{
    const Rect& b = layer.record.bounds;
    const Rect& d = gPhotoshopDocBounds;
    put32(out, UInt32(SInt32(b.top) - d.top));
    put32(out, UInt32(SInt32(b.left) - d.left));
    put32(out, UInt32(SInt32(b.bottom) - d.top));
    put32(out, UInt32(SInt32(b.right) - d.left));
    put16(out, kChannels);
    for (int c = 0; c < kChannels; ++c) {
        put16(out, UInt16(kChannelIds[c]));
        put32(out, layer.record.channelLength[c]);
    }
    out += "8BIMnorm";
    out.push_back(char(255)); // opacity
    out.push_back(0); // clipping
    out.push_back(0); // flags
    out.push_back(0); // filler
    const std::string name = layer.name.empty() ? lv::photoshop_layer_name(layer.record.object, layer.record.isShadow != 0)
                                                : layer.name;
    put32(out, UInt32(48 + name.size()));
    put32(out, 0); // no layer mask
    put32(out, 40);
    for (int i = 0; i < 10; ++i)
        put32(out, 0x0000FFFF);
    out += name;
}


// The shadow of an object: the whole render with the render without the shadow taken
// out (straight colours: whole = main over shadow). Where the object covers its shadow
// fully, the shadow is not seen and stays empty.
OSErr add_shadow_layer(GWorldPtr whole, GWorldPtr main, ObjectRecHandle h)
{
    WorldPixels wp, mp;
    Rect wr, mr;
    if (!world_pixels(whole, wp, wr) || !world_pixels(main, mp, mr))
        return paramErr;
    GWorldPtr shadow = nullptr;
    if (NewGWorld(&shadow, 32, &wr, nullptr, nullptr, 0) != noErr || !shadow)
        return memFullErr;
    PixMapHandle pm = GetGWorldPixMap(shadow);
    auto* base = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm));
    const SInt32 rowBytes = GetPixRowBytes(pm);
    lv::for_each_band(wp.height, kMinBandRows, 1, [&](int first, int end) {
    for (SInt32 y = first; y < end; ++y)
        for (SInt32 x = 0; x < wp.width; ++x) {
            const UInt32 f = wp.at(x, y);
            const SInt32 mx = x + wr.left - mr.left, my = y + wr.top - mr.top;
            const UInt32 m = (mx >= 0 && my >= 0 && mx < mp.width && my < mp.height) ? mp.at(mx, my) : 0;
            const double af = (f >> 24) / 255.0, am = (m >> 24) / 255.0;
            UInt32 out = 0;
            if (am < 1.0 && af > am) {
                const double as = (af - am) / (1.0 - am);
                out = UInt32(std::lround(as * 255)) << 24;
                for (int c = 1; c < kChannels; ++c) {
                    const double cf = (f >> kChannelShift[c]) & 0xFF, cm = (m >> kChannelShift[c]) & 0xFF;
                    const double cs = (cf * af - cm * am) / (as * (1.0 - am));
                    out |= UInt32(std::lround(std::clamp(cs, 0.0, 255.0))) << kChannelShift[c];
                }
            }
            std::memcpy(base + std::size_t(y) * std::size_t(rowBytes) + std::size_t(x) * 4, &out, 4);
        }
    });
    const OSErr err = add_layer(shadow, true, 0, 0, 1, 0, nullptr, h);
    DisposeGWorld(shadow);
    return err;
}
}

// The renderer draws through Quartz, which keeps its colours multiplied by their alpha;
// a layer holds them straight, as every reader of the file (and the composite) blends
// them. Left multiplied, a see-through pixel would be darkened by its alpha twice.
void StraightenRenderedWorld(GWorldPtr world)
{
    PixMapHandle pm = world ? GetGWorldPixMap(world) : nullptr;
    if (!pm || !*pm || (*pm)->pixelSize != 32 || !GetPixBaseAddr(pm))
        return;
    Rect bounds;
    GetPortBounds(world, &bounds);
    const SInt32 width = width_of(bounds), height = height_of(bounds), rowBytes = GetPixRowBytes(pm);
    auto* base = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm));
    lv::for_each_band(height, kMinBandRows, 1, [&](int first, int end) {
        for (SInt32 y = first; y < end; ++y) {
            auto* row = reinterpret_cast<UInt32*>(base + std::size_t(y) * std::size_t(rowBytes));
            for (SInt32 x = 0; x < width; ++x) {
                const UInt32 p = row[x], a = p >> 24;
                if (a == 255 || a == 0)
                    continue;
                UInt32 out = a << 24;
                for (int shift : { 16, 8, 0 })
                    out |= std::min<UInt32>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a) << shift;
                row[x] = out;
            }
        }
    });
}

GWorldPtr RenderObjectLayerWorld(ObjectRecHandle h, SInt32 percent, Boolean force, OSErr* err)
{
    OSErr result = noErr;
    GWorldPtr world = nullptr;
    SInt32 scale = percent;
    const bool rendered = h && *h && RenderDocumentToCGContext(&world, nullptr, &scale, h, 32, force, true, true);
    if (gCancelLatched)
        result = userCanceledErr;
    else if (!rendered || !world)
        result = memFullErr;
    if (result != noErr && world) {
        DisposeGWorld(world);
        world = nullptr;
    }
    if (world)
        StraightenRenderedWorld(world);
    if (err)
        *err = result;
    return world;
}

SInt16 CountPhotoshopLayers(Boolean markedOnly)
{
    SInt32 count = 0;
    for (ObjectRecHandle h = GetLastObject(); h && *h; h = lv::prev_of(h)) {
        if (skipped(h, markedOnly))
            continue;
        count += ObjectHasShadowLayer(h) ? 2 : 1;
    }
    return SInt16(std::min<SInt32>(count, 32767));
}

Boolean ObjectHasShadowLayer(ObjectRecHandle h)
{
    if (!h || !*h || !IsStyledObject(h) || IsContainedPureTypeText(h))
        return false;
    const StyleRecord* style = lv::style_of(h);
    return style && style->shadowOnOffSwitch()
        && (style->ShadowFill != 0 || style->ShadowOutline != 0 || style->ShadowPinStripe != 0);
}

OSErr WritePhotoshopLayer(GWorldPtr world, SInt16 isShadow, SInt16 dx, SInt16 dy, SInt16 bandCount,
    SInt16 bandIndex, const Rect* bandRect, ObjectRecHandle object)
{
    return add_layer(world, isShadow != 0, dx, dy, bandCount, bandIndex, bandRect, object);
}

namespace {

// The name of the layer that carries the document template.
constexpr const char* kDieLinesLayerName = "ZQX Document Template";

std::string padded_layer_name(std::string name);

// A layer of its own over the page at the export scale, named `name`: `draw` paints it
// into a transparent world whose corner is the page's (y down, page units at the export
// scale from the context's origin) and answers whether it drew anything; nothing drawn,
// no layer.
template <typename Draw>
OSErr add_page_layer(const char* name, Draw&& draw)
{
    const Rect page = gPageViewRect; // the page at the export scale while the layers render
    const SInt32 w = width_of(page), h = height_of(page);
    if (w <= 0 || h <= 0)
        return noErr;
    if (w > kMaxPhotoshopSide || h > kMaxPhotoshopSide)
        return paramErr;
    std::vector<UInt32> buffer;
    try {
        buffer.assign(std::size_t(w) * std::size_t(h), 0);
    } catch (const std::bad_alloc&) {
        return memFullErr;
    }
    GWorldPtr world = nullptr;
    if (NewGWorldFromPtr(&world, k32ARGBPixelFormat, &page, nullptr, nullptr, 0, Ptr(buffer.data()), w * 4) != noErr
        || !world)
        return memFullErr;
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    CGContextRef ctx = CGBitmapContextCreate(buffer.data(), std::size_t(w), std::size_t(h), 8, std::size_t(w) * 4,
        space, kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
    CGColorSpaceRelease(space);
    OSErr err = ctx ? OSErr(noErr) : OSErr(memFullErr);
    if (ctx) {
        CGContextTranslateCTM(ctx, 0, h);
        CGContextScaleCTM(ctx, 1, -1);
        const bool drawn = draw(ctx, page);
        CGContextRelease(ctx);
        if (drawn) {
            StraightenRenderedWorld(world);
            err = add_layer(world, false, 0, 0, 1, 0, nullptr, nullptr);
            if (err == noErr && g_export.open && !g_export.layers.empty())
                g_export.layers.back().name = padded_layer_name(name);
        }
    }
    DisposeGWorld(world);
    return err;
}

// The page's die lines, drawn by the page view's own drawing of the template into a
// transparent world over the page at the export scale, as one layer. Nothing is added
// when the current window has no page view to draw them for.
OSErr add_die_lines_layer(SInt32 percent)
{
    const WindowControlBlock* block = gCurDocControlBlock;
    ScalingScrollerData* pageView = block && block->wWindowKind == kDocumentWindowKind
        ? ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData)
        : nullptr;
    if (!pageView)
        return noErr;
    return add_page_layer(kDieLinesLayerName, [&](CGContextRef ctx, const Rect& page) {
        // Page coordinates, as the page view's.
        CGContextTranslateCTM(ctx, -page.left, -page.top);
        // The template is drawn where the page is: not lifted as for the zoomed output
        // of the window's own drawing.
        const lv::ScopedChange zoomed(gOutputZoomActive, UInt8(0));
        // Half a point wide, as the page view draws them at 100 %.
        DrawDocKindTemplateCG(0.5f, float(percent) / 100.0f, pageView, ctx, 0);
        return true;
    });
}

// The name of the layer that carries the visualizer's label pictures.
constexpr const char* kBoxFaceLayerName = "Box Face Image";

// The label pictures the visualizer puts on a box or bag, drawn by the visualizer into a
// transparent world over the page at the export scale, as one layer under the objects.
// Nothing is added when no label is drawn (no label shown).
OSErr add_box_face_layer(SInt32 percent)
{
    return add_page_layer(kBoxFaceLayerName, [&](CGContextRef ctx, const Rect& page) {
        // The labels lie on the die lines of the template's layer, which is drawn where
        // the page is, not lifted as the printed window's drawing is.
        const lv::ScopedChange printing(gPrintingInProgress, UInt8(0));
        return lv::draw_visualizer_image(ctx, CGRectMake(0, 0, width_of(page), height_of(page)), true,
                   float(percent) / 100.0f)
            > 0;
    });
}

}

OSErr RenderPhotoshopLayers(SInt32* percent, Boolean markedOnly, Boolean shadowLayers)
{
    EndPhotoshopLayers();
    const bool dieLines = gExportDieLinesLayer != 0;
    // A box's or bag's label pictures make a layer of their own even on an empty page.
    const bool boxFace = IsFoldUpDocKind() && lv::draw_visualizer_image.routine();
    if (!percent || *percent <= 0 || (CountPhotoshopLayers(markedOnly) == 0 && !dieLines && !boxFace))
        return paramErr;
    if (gCancelLatched)
        return userCanceledErr;
    // One scale for every layer: the one at which the largest object stays within the
    // output limit.
    *percent = LimitOutputScale(*percent, true);
    BeginPhotoshopLayers();
    gExportRenderFlag = 1;
    OSErr err = noErr;
    // The document goes to the export scale once and each object is rendered by its own
    // layer's render only; the screen's caches come back untouched afterwards.
    const lv::OutputScaleSession session(*percent);
    // No object joins or leaves the list while the layers are rendered: the renders' many
    // questions of membership are answered from one index.
    const lv::StableObjectListScope stable;
    const bool dieLinesOver = gCurDocTemplate.drawContructionTemplateInOverlay() != 0;
    if (dieLines && !dieLinesOver)
        err = add_die_lines_layer(*percent);
    // Over the die lines and under the artwork, as the page view shows them.
    if (err == noErr && boxFace)
        err = add_box_face_layer(*percent);
    for (ObjectRecHandle h = GetLastObject(); err == noErr && h && *h; h = lv::prev_of(h)) {
        if (skipped(h, markedOnly))
            continue;
        GWorldPtr whole = RenderObjectLayerWorld(h, *percent, false, &err);
        GWorldPtr main = nullptr;
        // The renderer draws an object whole, its shadow included: the shadow layer is
        // what the whole object has beyond a render without the shadow, and lies below.
        if (whole && shadowLayers && ObjectHasShadowLayer(h)) {
            StyleRecord* style = lv::style_of(h);
            // The bounds come from the render itself: recomputing them here, with the
            // document at the export scale, would move the object.
            style->set_shadowOnOffSwitch(0);
            MarkObjectChanged(h, false);
            main = RenderObjectLayerWorld(h, *percent, true, &err);
            style = lv::style_of(h);
            style->set_shadowOnOffSwitch(1);
            MarkObjectChanged(h, false);
            if (main)
                err = add_shadow_layer(whole, main, h);
        }
        if (err == noErr && whole)
            err = add_layer(main ? main : whole, false, 0, 0, 1, 0, nullptr, h);
        if (main)
            DisposeGWorld(main);
        if (whole)
            DisposeGWorld(whole);
    }
    if (err == noErr && dieLines && dieLinesOver)
        err = add_die_lines_layer(*percent);
    gExportRenderFlag = 0;
    if (err == noErr && g_export.layers.empty())
        err = paramErr;
    if (err != noErr)
        EndPhotoshopLayers();
    return err;
}

void BeginPhotoshopLayers()
{
    EndPhotoshopLayers();
    g_export.open = true;
}

void EndPhotoshopLayers()
{
    g_export = LayeredExport {};
    gPhotoshopLayerCount = 0;
    gExportRenderFlag = 0;
}

const std::vector<PhotoshopLayerRecord>& PhotoshopLayerRecords() { return g_export.records; }

namespace {

// One layer blended over rows [first, end) of its own into the page, straight colours
// over what lies below; `words` are its pixels, row by row.
void blend_layer_rows(const UInt32* words, const Rect& b, const Rect& d, SInt32 first, SInt32 end, UInt32* page)
{
    const SInt32 lw = width_of(b), w = width_of(d);
    for (SInt32 y = first; y < end; ++y) {
        const UInt32* from = words + std::size_t(y) * std::size_t(lw);
        UInt32* to = page + std::size_t(SInt32(b.top) - d.top + y) * std::size_t(w) + std::size_t(SInt32(b.left) - d.left);
        for (SInt32 x = 0; x < lw; ++x) {
            const UInt32 p = from[x], at = p >> 24;
            if (at == 0)
                continue;
            if (at == 255) {
                to[x] = p;
                continue;
            }
            const UInt32 dst = to[x], ab = dst >> 24;
            UInt32 out = ((at * 255 + (255 - at) * ab + 127) / 255) << 24;
            for (int c = 1; c < kChannels; ++c) {
                const UInt32 top = (p >> kChannelShift[c]) & 0xFF, bottom = (dst >> kChannelShift[c]) & 0xFF;
                out |= ((top * at + (255 - at) * bottom + 127) / 255) << kChannelShift[c];
            }
            to[x] = out;
        }
    }
}

// Layers [first, end) blended bottom to top into `pixels`, rows of the rectangle d, which
// holds them: straight colours over what lies below, as over transparent white.
OSErr blend_layers(std::size_t first, std::size_t end, const Rect& d, std::vector<UInt32>& pixels)
{
    std::vector<UInt8> planes[kChannels];
    std::vector<UInt32> unpacked;
    for (std::size_t i = first; i < end; ++i) {
        const Layer& layer = g_export.layers[i];
        const Rect& b = layer.record.bounds;
        const SInt32 lw = width_of(b), lh = height_of(b);
        const UInt32* words = layer.words.data();
        if (layer.words.empty()) {
            for (int c = 0; c < kChannels; ++c)
                if (!read_channel(layer.data[c], lw, lh, planes[c]))
                    return codecBadDataErr;
            unpacked.resize(std::size_t(lw) * std::size_t(lh));
            for (std::size_t p = 0; p < unpacked.size(); ++p)
                unpacked[p] = UInt32(planes[0][p]) << 24 | UInt32(planes[1][p]) << 16 | UInt32(planes[2][p]) << 8
                    | planes[3][p];
            words = unpacked.data();
        }
        lv::for_each_band(lh, kMinBandRows, 1,
            [&](int top, int bottom) { blend_layer_rows(words, b, d, top, bottom, pixels.data()); });
    }
    return noErr;
}

// The union of the bounds of layers [first, end).
Rect bounds_of_layers(std::size_t first, std::size_t end)
{
    Rect u = g_export.layers[first].record.bounds;
    for (std::size_t i = first + 1; i < end; ++i)
        UnionRect(&u, &g_export.layers[i].record.bounds, &u);
    return u;
}

// The layers blended bottom to top over transparent white, over gPhotoshopDocBounds
// (made their union): colours multiplied into a white matte, alpha the coverage.
OSErr composite_over_white(std::vector<UInt32>& pixels)
{
    if (g_export.layers.empty())
        return paramErr;
    gPhotoshopDocBounds = bounds_of_layers(0, g_export.layers.size());
    const Rect& d = gPhotoshopDocBounds;
    const SInt32 w = width_of(d), h = height_of(d);
    if (w <= 0 || h <= 0 || w > kMaxPhotoshopSide || h > kMaxPhotoshopSide)
        return paramErr;
    try {
        // Transparent white, as the blend expects below the first layer.
        pixels.assign(std::size_t(w) * std::size_t(h), 0x00FFFFFFu);
        return blend_layers(0, g_export.layers.size(), d, pixels);
    } catch (const std::bad_alloc&) {
        return memFullErr;
    }
}

// Pixels blended over white made straight again: the white taken out of the colours.
void take_out_white(std::vector<UInt32>& pixels, SInt32 width, SInt32 height)
{
    lv::for_each_band(height, kMinBandRows, 1, [&](int first, int end) {
        const std::size_t w = std::size_t(width);
        for (std::size_t i = std::size_t(first) * w; i < std::size_t(end) * w; ++i) {
            const UInt32 p = pixels[i], a = p >> 24;
            if (a == 0 || a == 255)
                continue;
            UInt32 out = a << 24;
            for (int c = 1; c < kChannels; ++c) {
                const double x = (p >> kChannelShift[c]) & 0xFF;
                const double v = std::trunc(x * 255.0 / a + 255.0 - 65025.0 / a);
                out |= UInt32(std::clamp(v, 0.0, 255.0)) << kChannelShift[c];
            }
            pixels[i] = out;
        }
    });
}

// Layer names as stored: the text, then spaces until the length byte and the text fill
// a multiple of 4 bytes.
std::string padded_layer_name(std::string name)
{
    name.resize(std::min<std::size_t>(name.size(), 251));
    while ((name.size() + 1) % 4)
        name.push_back(' ');
    return char(name.size()) + name;
}

// The bottom `count` layers as one layer, as they look together: the layer a file gets in
// their place when the document gives more layers than a file can hold. Every layer above
// keeps its own, so the page looks as it did and the upper objects stay apart.
OSErr merge_bottom_layers(std::size_t count, Layer& merged)
{
    const Rect b = bounds_of_layers(0, count);
    const SInt32 w = width_of(b), h = height_of(b);
    try {
        merged.words.assign(std::size_t(w) * std::size_t(h), 0x00FFFFFFu);
        if (OSErr err = blend_layers(0, count, b, merged.words))
            return err;
    } catch (const std::bad_alloc&) {
        return memFullErr;
    }
    take_out_white(merged.words, w, h);
    merged.record.bounds = b;
    const UInt32 rawLength = UInt32(2 + std::size_t(w) * std::size_t(h));
    for (UInt32& length : merged.record.channelLength)
        length = rawLength;
    merged.name = padded_layer_name("Merged layers ");
    return noErr;
}

}

OSErr CompositePhotoshopLayers(std::vector<UInt32>& pixels)
{
    const OSErr err = composite_over_white(pixels);
    if (err != noErr)
        return err;
    // The blend leaves the colours premultiplied over white; take the white out again.
    take_out_white(pixels, width_of(gPhotoshopDocBounds), height_of(gPhotoshopDocBounds));
    return noErr;
}

OSErr WritePhotoshopContents(double resolution, std::string& bytes)
{
    bytes.clear();
    // The merged image is the one a reader shows when it draws the file flat (a viewer, a
    // thumbnail, a program without layers): its colours lie on white, as the format keeps
    // them, and the negative layer count below says that its fourth channel is the
    // merged image's transparency. A reader that shows the colours alone sees the page on
    // white; one that reads the transparency takes the white out again. Straight colours
    // there drew a 60 % shadow at full strength.
    std::vector<UInt32> merged;
    OSErr err = composite_over_white(merged);
    if (err != noErr)
        return err;
    const Rect& d = gPhotoshopDocBounds;
    const SInt32 w = width_of(d), h = height_of(d);
    // A file holds at most kMaxFileLayers layers: beyond that the bottom layers go into
    // one, so that the count field stays true and every reader opens the file whole.
    std::vector<const Layer*> written;
    Layer bottom;
    std::size_t first = 0;
    if (g_export.layers.size() > kMaxFileLayers) {
        first = g_export.layers.size() - kMaxFileLayers + 1;
        if ((err = merge_bottom_layers(first, bottom)) != noErr)
            return err;
        written.push_back(&bottom);
    }
    for (std::size_t i = first; i < g_export.layers.size(); ++i)
        written.push_back(&g_export.layers[i]);
    const UInt32 layerCount = UInt32(written.size());
    try {
        bytes.append(lv::kPhotoshopSignature, 4);
        put16(bytes, lv::kPhotoshopVersion);
        bytes.append(6, '\0');
        put16(bytes, kChannels);
        put32(bytes, UInt32(h));
        put32(bytes, UInt32(w));
        put16(bytes, 8);
        put16(bytes, lv::kPhotoshopRGBMode);
        put32(bytes, 0); // no colour mode data
        write_image_resources(bytes, resolution, layerCount);

        // Layer and mask section; the layer info is padded to an even length.
        std::string info;
        put16(info, UInt32(-SInt32(layerCount)) & 0xFFFF);
        for (const Layer* layer : written)
            write_layer_record(info, *layer);
        for (const Layer* layer : written)
            for (int c = 0; c < kChannels; ++c) {
                const std::vector<UInt8> channel = stored_channel(*layer, c);
                info.append(channel.begin(), channel.end());
            }
        if (info.size() % 2)
            info.push_back('\0');
        put32(bytes, UInt32(4 + info.size() + 4));
        put32(bytes, UInt32(info.size()));
        bytes += info;
        put32(bytes, 0); // global layer mask info

        // The merged image: red, green, blue, then transparency, packed.
        put16(bytes, lv::kPhotoshopPackBitsData);
        std::vector<std::vector<UInt8>> rows;
        std::vector<UInt8> row(std::size_t(w), 0);
        constexpr int kMergedOrder[kChannels] = { 1, 2, 3, 0 };
        for (int c : kMergedOrder)
            for (SInt32 y = 0; y < h; ++y) {
                for (SInt32 x = 0; x < w; ++x)
                    row[std::size_t(x)] = UInt8(merged[std::size_t(y) * std::size_t(w) + std::size_t(x)] >> kChannelShift[c]);
                std::vector<UInt8> pack;
                PackBitsInChunks(row.data(), row.size(), pack);
                rows.push_back(std::move(pack));
            }
        for (const auto& r : rows)
            put16(bytes, UInt32(r.size()));
        for (const auto& r : rows)
            bytes.append(r.begin(), r.end());
    } catch (const std::bad_alloc&) {
        bytes.clear();
        return memFullErr;
    }
    return noErr;
}

OSErr WritePhotoshopFile(const FSSpec* fsSpec, SInt32 resolution, SInt32 percent, Boolean markedOnly)
{
    if (!fsSpec || resolution <= 0 || percent <= 0)
        return paramErr;
    const SInt32 asked = percent;
    OSErr err = RenderPhotoshopLayers(&percent, markedOnly);
    if (err == noErr) {
        // A lowered scale has fewer pixels to the inch: the file says so.
        const double dpi = double(resolution) * percent / asked;
        std::string bytes;
        err = WritePhotoshopContents(dpi, bytes);
        if (err == noErr)
            err = lv::write_file_atomically(lv::path_from_spec(*fsSpec), bytes);
    }
    EndPhotoshopLayers();
    return err;
}

namespace lv {

unsigned photoshop_layer_count() { return g_accepted; }

void reset_photoshop_layers()
{
    EndPhotoshopLayers();
    g_accepted = 0;
    gPhotoshopDocBounds = {};
    gPhotoshopCompressLayers = 1;
}
const lv::RegisterReset g_reset_photoshop_layers("photoshop layers", 40, reset_photoshop_layers);

std::string photoshop_layer_name(ObjectRecHandle object, bool isShadow)
{
    std::string name;
    if (object && *object) {
        const UniStr23& n = (*object)->objectName;
        const int length = std::min<int>(n.length, kUniStr23Capacity);
        for (int i = 0; i < length; ++i)
            name.push_back(char(n.unicode[i] & 0xFF));
    }
    name.push_back(' ');
    if (isShadow) {
        GetMessageString(kShadowSuffixMessage);
        name.append(reinterpret_cast<const char*>(gMessageString + 1), gMessageString[0]);
        name.push_back(' ');
    }
    return padded_layer_name(std::move(name));
}

}

OSErr RenderObjectToPhotoshopLayer(ObjectRecHandle h, Boolean whiteTransparent)
{
    if (!h || !*h)
        return paramErr;
    const bool startedCursor = !gBusyCursorActive;
    if (startedCursor)
        PrepareBusyCursor();
    const SInt32 savedMode = gObjectCacheMode;
    StSaveGWorld saved;
    SetActiveObject(h);
    // Rendered and made straight as every other layer is: the renderer's colours are
    // multiplied by their alpha, a layer's are not.
    OSErr err = noErr;
    GWorldPtr world = RenderObjectLayerWorld(h, gRenderScalePercent, true, &err);
    if (world) {
        if (whiteTransparent) {
            Rect bounds;
            GetPortBounds(world, &bounds);
            AlphaFromWhite32(GetGWorldPixMap(world), &bounds, false);
        }
        Rect piece;
        GetPortBounds(world, &piece);
        err = WritePhotoshopLayer(world, 0, 0, 0, 1, 0, &piece, h);
    }
    if (world)
        DisposeGWorld(world);
    gObjectCacheMode = savedMode;
    if (startedCursor)
        StopBusyCursor();
    return err;
}
