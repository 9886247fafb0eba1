#include "render/composite/StyledLayers.h"
#include "foundation/ResetRegistry.h"

#include "platform/files/Resources.h"
#include "render/ImageListLookup.h"
#include "render/LibraryPictures.h"
#include "render/page/PageBackground.h"

#include "foundation/geometry/PlaneGeometry.h"
#include "foundation/QDStateSavers.h"
#include "model/ObjectAccess.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "model/CurrentObject.h"
#include "model/ShapeOperations.h"
#include "platform/core/FixMath.h"
#include "platform/core/SafeMath.h"
#include "render/composite/BlendFills.h"
#include "render/DrawObject.h"
#include "render/OutlineLists.h"
#include "render/OutlinePointList.h"
#include "render/RectUtilities.h"
#include "render/page/RenderScale.h"
#include "styles/CurrentStyleSettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

UInt32 pixel_of(const RGBColor& c) { return 0xFF000000u | UInt32(c.red >> 8) << 16 | UInt32(c.green >> 8) << 8 | (c.blue >> 8); }

// The colour j/den of the way from a to b, each component truncated like the bands'.
UInt32 band_pixel(const RGBColor& a, const RGBColor& b, SInt32 j, SInt32 den)
{
    RGBColor c;
    BlendRGBColor(&c, &a, &b, j, den);
    return pixel_of(c);
}

// The band width of a blend `length` pixels long at the render scale: about 200 bands
// whatever the scale, one pixel wide when the blend is short.
SInt32 blend_band_width(SInt32 length, SInt32 divisor)
{
    const SInt32 s = std::max<SInt32>(gRenderScalePercent, 1);
    SInt32 w = (length * 100 / s) / divisor;
    if (w <= 1)
        w = 1;
    w = w * s / 100;
    return w <= 0 ? 1 : w;
}

// Where each pixel of the world lies along a linear blend: its whole-pixel offset from
// the start edge, and the blend's length. The start edge is the side the bands leave
// from; a turned blend's frame is the bounds' box in the turned frame, grown by a pixel.
struct BlendFrame {
    SInt32 length = 0;
    bool axis = true;
    // Axis frames: the offset is sign * coordinate + origin.
    bool horizontal = false;
    SInt32 sign = 1, origin = 0;
    // Turned frames: the offset is floor(x * dx + y * dy - start).
    double dx = 0, dy = 0, start = 0;

    SInt32 offset(SInt32 x, SInt32 y) const
    {
        if (axis)
            return sign * (horizontal ? x : y) + origin;
        return SInt32(std::floor((x + 0.5) * dx + (y + 0.5) * dy - start));
    }
};

BlendFrame blend_frame(const Rect& b, SInt32 direction)
{
    BlendFrame f;
    const SInt32 a = (direction + 180) % 360; // C remainder: below -180 a turns negative
    const SInt32 w = b.right - b.left, h = b.bottom - b.top;
    switch (a) {
    case 0: // downward
        f = { h, true, false, 1, -b.top };
        return f;
    case 90: // leftward
        f = { w, true, true, -1, b.right - 1 };
        return f;
    case 180: // upward
        f = { h, true, false, -1, b.bottom - 1 };
        return f;
    case 270: // rightward
        f = { w, true, true, 1, -b.left };
        return f;
    default:
        break;
    }
    // The bands advance along "down" turned clockwise on the screen by a.
    const double rad = a * M_PI / 180.0;
    f.axis = false;
    f.dx = -std::sin(rad);
    f.dy = std::cos(rad);
    double lo = 1e300, hi = -1e300;
    for (SInt32 x : { b.left, b.right })
        for (SInt32 y : { b.top, b.bottom }) {
            lo = std::min(lo, x * f.dx + y * f.dy);
            hi = std::max(hi, x * f.dx + y * f.dy);
        }
    f.start = lo - 1;
    f.length = SInt32(hi - lo + 2);
    return f;
}

void paint_linear(PixMapHandle pm, const Rect& bounds, SInt32 direction, bool mirrored, const RGBColor& a,
    const RGBColor& b)
{
    const Rect wb = (*pm)->bounds;
    const BlendFrame frame = blend_frame(bounds, direction);
    const SInt32 length = frame.length;
    const SInt32 n = SInt16(length / blend_band_width(length, 200));
    const SInt32 d = mirrored ? n & ~1 : n;
    // Band colours, and for every offset along the frame the band it falls in: band i of d
    // lies between i - 1 and i d-ths of the length, its edges truncated to whole pixels.
    std::vector<UInt32> colours;
    std::vector<SInt32> bandAt;
    const SInt32 den = std::max<SInt32>(d, 1);
    if (d <= 0 || (a.red == b.red && a.green == b.green && a.blue == b.blue)) {
        colours.assign(1, pixel_of(a));
        bandAt.assign(std::size_t(std::max<SInt32>(length, 1)), 0);
    } else {
        colours.resize(std::size_t(d));
        for (SInt32 i = 1; i <= d; ++i) {
            SInt32 j = i;
            if (mirrored)
                j = 2 * (i - 1) < n ? 2 * (i - 1) : 2 * n - 2 * (i - 1);
            colours[std::size_t(i - 1)] = band_pixel(a, b, j, den);
        }
        bandAt.resize(std::size_t(length));
        SInt32 from = 0;
        for (SInt32 i = 1; i <= d; ++i) {
            const SInt32 to = i == d ? length : SInt32(SInt64(i) * length / d);
            for (SInt32 k = from; k < to; ++k)
                bandAt[std::size_t(k)] = i - 1;
            from = std::max(from, to);
        }
    }
    const SInt32 last = SInt32(bandAt.size()) - 1;
    for (SInt32 y = wb.top; y < wb.bottom; ++y) {
        UInt32* row = reinterpret_cast<UInt32*>(GetPixBaseAddr(pm) + (y - wb.top) * GetPixRowBytes(pm));
        for (SInt32 x = wb.left; x < wb.right; ++x)
            row[x - wb.left] = colours[std::size_t(bandAt[std::size_t(std::clamp(frame.offset(x, y), 0, last))])];
    }
}

// Concentric circles from the outermost (through the bounds' corners) in to the centre,
// each painted over the larger ones.
void paint_radial(PixMapHandle pm, const Rect& bounds, const RGBColor& a, const RGBColor& b)
{
    const Rect wb = (*pm)->bounds;
    const SInt32 ch = (bounds.left + bounds.right) / 2, cv = (bounds.top + bounds.bottom) / 2;
    const SInt32 r = PointDistance(ch, bounds.right, cv, bounds.bottom);
    const SInt32 n = std::max<SInt32>(1, r / blend_band_width(r, 100));
    const double step = FixRatio(SInt16(std::min<SInt32>(r, 32767)), SInt16(std::min<SInt32>(n, 32767))) / 65536.0;
    const bool flat = a.red == b.red && a.green == b.green && a.blue == b.blue;
    std::vector<UInt32> colours(std::size_t(n) + 1);
    for (SInt32 i = 1; i <= n; ++i)
        colours[std::size_t(i)] = flat ? pixel_of(a) : band_pixel(a, b, i, n);
    for (SInt32 y = wb.top; y < wb.bottom; ++y) {
        UInt32* row = reinterpret_cast<UInt32*>(GetPixBaseAddr(pm) + (y - wb.top) * GetPixRowBytes(pm));
        for (SInt32 x = wb.left; x < wb.right; ++x) {
            const double dist = std::hypot(x + 0.5 - ch, y + 0.5 - cv);
            const SInt32 i = step > 0 ? SInt32(std::floor((r - dist) / step)) + 1 : 1;
            row[x - wb.left] = colours[std::size_t(std::clamp(i, SInt32(1), n))];
        }
    }
}

} // namespace

void PaintBandBlend(GWorldPtr world, const Rect& bounds, SInt16 kind, SInt32 direction, SInt32,
    const RGBColor& first, const RGBColor& second)
{
    PixMapHandle pm = world ? GetGWorldPixMap(world) : nullptr;
    if (!pm || GetPixDepth(pm) != 32 || EmptyRect(&bounds))
        return;
    if (kind == 3)
        paint_radial(pm, bounds, first, second);
    else
        paint_linear(pm, bounds, direction, kind == 4, first, second);
}


// ---- Patterns at the output scale ---------------------------------------------------------

namespace {

// The pattern's cells magnified by p / 100 into a 1-bit world of `r`, which then paints
// its set bits in the foreground colour and the rest in the background colour.
bool fill_magnified(const Rect& r, const Pattern* pattern, RgnHandle maskRegion)
{
    const SInt32 p = gRenderScalePercent;
    const SInt32 W = r.right - r.left, H = r.bottom - r.top;
    if (W <= 0 || H <= 0)
        return true;
    SInt32 w = std::max<SInt32>(1, W * 100 / p), h = std::max<SInt32>(1, H * 100 / p);
    while (w * p / 100 < W)
        ++w;
    while (h * p / 100 < H)
        ++h;
    const Rect reduced { r.top, r.left, SInt16(r.top + h), SInt16(r.left + w) };
    const Rect stretched { r.top, r.left, SInt16(r.top + h * p / 100), SInt16(r.left + w * p / 100) };
    GWorldPtr a = nullptr;
    CGrafPtr port = nullptr;
    {
        // The saver comes before the scratch worlds, so it never outlives one it made current.
        StSaveGWorld saved;
        port = saved.SavedPort();
        GWorldPtr b = nullptr;
        if (NewGWorld(&a, 1, &r, nullptr, nullptr, 0) != noErr || NewGWorld(&b, 1, &reduced, nullptr, nullptr, 0) != noErr) {
            if (a)
                DisposeGWorld(a);
            return false;
        }
        SetGWorld(b, nullptr);
        FillRect(&reduced, pattern);
        SetGWorld(a, nullptr);
        CopyBits(GetPortBitMapForCopyBits(b), GetPortBitMapForCopyBits(a), &reduced, &stretched, srcCopy, nullptr);
        DisposeGWorld(b);
    }
    CopyBits(GetPortBitMapForCopyBits(a), GetPortBitMapForCopyBits(port), &r, &r, srcCopy, maskRegion);
    DisposeGWorld(a);
    return true;
}

// A pattern whose 64 bits are all set or all clear looks the same at any scale.
bool uniform(const Pattern* pattern)
{
    const SInt32 clear = CountClearPatternBits(pattern);
    return clear == 0 || clear == 64;
}

} // namespace

void FillRectAtRenderScale(const Rect* r, const Pattern* pattern)
{
    if (!r || !pattern)
        return;
    if (gRenderScalePercent <= 100 || uniform(pattern) || !fill_magnified(*r, pattern, nullptr))
        FillRect(r, pattern);
}

void FillRgnAtRenderScale(RgnHandle region, const Pattern* pattern)
{
    if (!region || !pattern)
        return;
    Rect bounds;
    GetRegionBounds(region, &bounds);
    if (gRenderScalePercent <= 100 || uniform(pattern) || !fill_magnified(bounds, pattern, region))
        FillRgn(region, pattern);
}

// ---- Fill series ------------------------------------------------------------------------------

SInt16 gFillSeriesUnit = 0;
const lv::RegisterReset g_reset_fill_series_unit("fill-series unit", 380, [] { gFillSeriesUnit = 0; });

SInt16 FillSeriesUnitOfType(UInt16 type, SInt16 current)
{
    switch (type) {
    case 1:
    case 4:
        return 0;
    case 2:
    case 5:
        return 1;
    case 3:
    case 6:
        return 2;
    default:
        return current;
    }
}

SInt32 FillSeriesItemIndex(SInt32 n, SInt32 count, SInt32 start, SInt32 offset, Boolean repeat)
{
    if (count <= 0)
        return 0;
    if (!repeat && (n < start || n >= start + count))
        return (count + offset - 1) % 15;
    const SInt32 k = SInt32(lv::floor_mod<long long>((long long)n - start, count));
    return ((k % count) + offset) % 15;
}

namespace {

// The preset colour series, percent of red, green and blue, by glyph index mod 14.
constexpr UInt8 kPresetSeriesColours[14][3] = { { 85, 0, 14 }, { 0, 50, 20 }, { 50, 0, 60 }, { 85, 35, 0 },
    { 45, 25, 85 }, { 95, 0, 25 }, { 0, 45, 45 }, { 55, 20, 0 }, { 50, 0, 75 }, { 0, 50, 20 }, { 100, 0, 15 },
    { 45, 30, 80 }, { 85, 45, 0 }, { 25, 0, 40 } };

UInt16 percent_component(UInt8 percent) { return UInt16(UInt32(percent) * 65535 / 100); }

// The preset picture series, by glyph index mod 11: image-list id and whether it is the
// library's (secondary) list.
constexpr struct {
    SInt32 id;
    bool library;
} kPresetSeriesPictures[11] = { { 23, false }, { 7, true }, { 5, true }, { 22, false }, { 6, true }, { 24, false },
    { 9, true }, { 25, false }, { 13, true }, { 4, true }, { 26, false } };

// One glyph of a picture series: the item's picture (or the preset's) drawn into the
// glyph's box, clipped to the glyph; pictures of kind 0 and 1 repeat at their own size
// over the box grown by 1. Nothing when the picture cannot be had.
void paint_picture_series_glyph(RgnHandle glyph, SInt16 n, const StyleRecord* style, const TextObjectData* text,
    SInt32 count)
{
    SInt32 id = 0;
    bool library = false;
    if (count > 0 && style && text) {
        const SInt32 item = FillSeriesItemIndex(n, std::min<SInt32>(count, 15), style->fillSeriesStartPos(),
            style->fillSeriesOffset(), style->fillSeriesRepeat());
        id = SInt32(text->fillSeriesImages[item]);
        library = (text->textFlags & (0x4000u >> item)) != 0;
    } else {
        const auto& preset = kPresetSeriesPictures[((n % 11) + 11) % 11];
        id = preset.id;
        library = preset.library;
    }
    PicHandle picture = nullptr;
    SInt16 kind = 2;
    SInt16 index = 0;
    if (id > 2000) {
        // An image of the document's catalogue, or the missing picture in its place.
        picture = GetLibraryPicture(id, false, false, &kind, nullptr, nullptr);
    } else if (FindImageListIndexByID(id, &index, library)) {
        picture = GetLibraryPicture(index, false, library, &kind, nullptr, nullptr);
    }
    if (!picture || GetHandleSize(Handle(picture)) < Size(sizeof(Picture))) {
        ReleaseLibraryPicture(picture);
        return;
    }
    Rect box;
    GetRegionBounds(glyph, &box);
    if (kind < 2)
        InsetRect(&box, -1, -1);
    {
        StSaveClip clip(glyph);
        EraseRect(&box);
        DrawPictureInRect(picture, box, kind < 2, false, false, false, gRenderScalePercent);
    }
    ReleaseLibraryPicture(picture);
}

} // namespace

void PaintFillSeriesGlyph(CDrawObject* drawObject, RgnHandle glyph, SInt16 n)
{
    if (!glyph)
        return;
    const StyleRecord* style = nullptr;
    const TextObjectData* text = nullptr;
    if (drawObject && drawObject->objectHandle) {
        if (const PanelObjectData* prefix = lv::styled_prefix(drawObject->objectHandle))
            style = &prefix->style;
        text = lv::text_data(drawObject->objectHandle);
    }
    const UInt16 type = style ? style->fillSeriesType : 1;
    const SInt32 count = text ? SInt32(text->fillSeriesCount()) : 0;
    if (type >= 4 && type <= 6) {
        paint_picture_series_glyph(glyph, n, style, text, count);
        return;
    }
    if (type < 1 || type > 3)
        return;
    RGBColor colour;
    if (count > 0 && style) {
        const SInt32 item = FillSeriesItemIndex(n, std::min<SInt32>(count, 15), style->fillSeriesStartPos(),
            style->fillSeriesOffset(), style->fillSeriesRepeat());
        colour = text->fillSeriesSwatches[item].rgb;
    } else {
        const UInt8* c = kPresetSeriesColours[((n % 14) + 14) % 14];
        colour = { percent_component(c[0]), percent_component(c[1]), percent_component(c[2]) };
    }
    RGBColor fore;
    GetForeColor(&fore);
    RGBForeColor(&colour);
    PaintRgn(glyph);
    RGBForeColor(&fore);
}

// ---- The main fill --------------------------------------------------------------------------

namespace {

const Pattern* part_pattern(int part)
{
    InitPatternTable();
    // Selectors index the pattern table; selectors beyond its grey ramp without a user
    // pattern of their own paint solid.
    const SInt32 index = gCurrentStyleSettings.parts[part].partValue;
    if (index >= kGreyRampFirstEntry && index < kUserPatternFirstEntry)
        return &gPatternTable[index];
    if (index >= kUserPatternFirstEntry && index < kPatternTableEntries && CountClearPatternBits(&gPatternTable[index]) < 64)
        return &gPatternTable[index];
    return &gPatternTable[kBandPatternEntry];
}

// The blend dispatch: the region painted by the fill type in the port's colours.
void paint_blend_dispatch(RgnHandle region, SInt16 fillType, const Pattern* pattern, SInt32 direction, SInt32 inOut)
{
    switch (fillType) {
    case 1:
        FillRgnAtRenderScale(region, pattern);
        break;
    case 2:
        PaintBlendFill(region, direction, kBlendBands, pattern, 0);
        break;
    case 3:
        PaintBlendFillPreservingWorld(region, inOut == 1, kBlendBands, pattern);
        break;
    case 4:
        PaintBlendFill(region, direction, kBlendBands, pattern, inOut);
        break;
    default:
        break;
    }
}

Rect rounded_bounds(const MyFixedRect& f)
{
    return { SInt16(FixRound(f.top)), SInt16(FixRound(f.left)), SInt16(FixRound(f.bottom)), SInt16(FixRound(f.right)) };
}

// The bounds of one outline part's points (empty when it has none).
Rect part_box(Handle outline, const OutlinePartRecord& part)
{
    Fixed top = 0, left = 0, bottom = 0, right = 0;
    bool any = false;
    const SInt32 last = std::min(SInt32(part.lastIndex), OutlineLastIndex(outline));
    for (SInt32 i = std::max<SInt32>(0, SInt32(part.firstIndex)); i <= last; ++i) {
        const OutlinePointRecord* p = OutlineRecord(outline, i);
        if (!p)
            break;
        if (!any) {
            top = bottom = p->point.v;
            left = right = p->point.h;
            any = true;
        }
        top = std::min(top, p->point.v), bottom = std::max(bottom, p->point.v);
        left = std::min(left, p->point.h), right = std::max(right, p->point.h);
    }
    if (!any)
        return {};
    return rounded_bounds({ top, left, bottom, right });
}

// The pixels of the world outside r repeat r's nearest edge pixel: the mask's softened
// edges may reach past the painted area.
void extend_edges(GWorldPtr world, Rect r)
{
    PixMapHandle pm = GetGWorldPixMap(world);
    if (!pm || GetPixDepth(pm) != 32)
        return;
    const Rect b = (*pm)->bounds;
    SectRect(&r, &b, &r);
    if (EmptyRect(&r))
        return;
    auto row = [&](SInt32 y) { return reinterpret_cast<UInt32*>(GetPixBaseAddr(pm) + (y - b.top) * GetPixRowBytes(pm)); };
    for (SInt32 y = r.top; y < r.bottom; ++y) {
        UInt32* line = row(y);
        std::fill(line, line + (r.left - b.left), line[r.left - b.left]);
        std::fill(line + (r.right - b.left), line + (b.right - b.left), line[r.right - 1 - b.left]);
    }
    const std::size_t bytes = std::size_t(b.right - b.left) * 4;
    for (SInt32 y = b.top; y < r.top; ++y)
        std::memcpy(row(y), row(r.top), bytes);
    for (SInt32 y = r.bottom; y < b.bottom; ++y)
        std::memcpy(row(y), row(r.bottom - 1), bytes);
}

} // namespace

void PaintMainFillLayer(CDrawObject* d, GWorldPtr world, Boolean useWorldRect)
{
    const CurrentStyleSettings& s = gCurrentStyleSettings;
    const CurrentStylePart& part = s.parts[kPartMainFill];
    StSaveGWorld saved(world);
    const SInt32 p = gRenderScalePercent;
    const bool stroked = s.fillIsStroke != 0;
    const Pattern* pattern = part_pattern(kPartMainFill);
    Rect r = rounded_bounds(OutlineListBounds(d->outlineList));
    if (stroked) {
        const SInt16 g = SInt16(part.thickness * p / 100 / 2 + 1);
        InsetRect(&r, SInt16(-g), SInt16(-g));
    } else {
        InsetRect(&r, -1, -1);
        ++r.right;
    }
    if (!d->drawMainOutline && part.fuzziness > 0) {
        const SInt16 g = SInt16(part.fuzziness / 2 * p / 100);
        InsetRect(&r, SInt16(-g), SInt16(-g));
    }
    if (useWorldRect)
        r = d->worldRect;
    RGBForeColor(&part.fore.rgb);
    RGBBackColor(&part.back.rgb);

    const ObjectRecHandle h = d->objectHandle;
    const PanelObjectData* prefix = h ? lv::styled_prefix(h) : nullptr;
    const bool series = prefix && prefix->style.useFillSeriesSpec() && prefix->style.fillSeriesType >= 1
        && prefix->style.fillSeriesType <= 6;
    const bool text = h && IsTextKind((*h)->type());
    const bool oneRegion = !text || IsFusedTextObject(h) || (stroked && !series) || useWorldRect;
    RgnHandle region = NewRgn();
    if (!region)
        return;
    Rect worldBounds;
    GetPortBounds(world, &worldBounds);
    if (oneRegion) {
        RectRgn(region, &r);
        paint_blend_dispatch(region, s.mainFillType, pattern, s.mainFillDirection, s.mainInOut);
        extend_edges(world, r);
    } else {
        // Between and around the glyph boxes the layer holds the plain pattern, so that no
        // edge of the mask ever shows what the world held before.
        FillRectAtRenderScale(&worldBounds, pattern);
        SInt16 g = 1;
        if (stroked)
            g = SInt16(part.thickness * p / 100 / 2 + p * (part.fuzziness / 2) / 100 + 1);
        else if (!d->drawMainOutline && part.fuzziness > 0)
            g = SInt16(part.fuzziness / 2 * p / 100);
        const SInt32 parts = std::clamp<SInt32>(OutlinePartCount(d->outlineList), 0, kMaxOutlineParts);
        // The object's own series says what a unit is: the unit last laid out may be
        // another text's.
        const SInt16 unit = FillSeriesUnitOfType(prefix ? prefix->style.fillSeriesType : 0, gFillSeriesUnit);
        for (SInt32 i = 0; i < parts; ++i) {
            const OutlinePartRecord* glyph = OutlinePart(d->outlineList, i);
            if (!glyph || (glyph->flags & kOutlinePartHidden))
                continue;
            Rect box = part_box(d->outlineList, *glyph);
            if (EmptyRect(&box))
                continue;
            InsetRect(&box, SInt16(-g), SInt16(-g));
            RectRgn(region, &box);
            if (series) {
                // Letters, words or lines take the series' colours in turn.
                const SInt16 index = unit == 1 ? SInt16(glyph->attributes[1])
                    : unit == 2                ? SInt16(glyph->attributes[2])
                                               : SInt16(i);
                PaintFillSeriesGlyph(d, region, index);
            } else {
                paint_blend_dispatch(region, s.mainFillType, pattern, s.mainFillDirection, s.mainInOut);
            }
        }
    }
    DisposeRgn(region);
    ForeColor(blackColor);
    BackColor(whiteColor);
}

// ---- Textures ---------------------------------------------------------------------------------

Boolean PartTileSettingsNeedTexturing(int part)
{
    if (part < 0 || part >= kStylePartCount)
        return false;
    const TileInfo& t = gCurrentStyleSettings.parts[part].tile;
    if (t.tilingMethod() < 2)
        return false;
    return t.tileRotationAngle != 0 || (t.tileScale != 100 && t.tileScale != 0) || t.numHorTiles > 1
        || t.numVertTiles > 1 || t.horBias != 0 || t.vertBias != 0 || t.mirrorTiles();
}

void DrawWorldTextured(GWorldPtr source, const Rect& sourceRect, const TileInfo& tile, const Rect& destRect)
{
    CGrafPtr port;
    GDHandle device;
    GetGWorld(&port, &device);
    PixMapHandle spm = GetGWorldPixMap(source), dpm = GetGWorldPixMap(reinterpret_cast<GWorldPtr>(port));
    if (!spm || !dpm || GetPixDepth(spm) != 32 || GetPixDepth(dpm) != 32)
        return;
    const Rect sb = (*spm)->bounds, db = (*dpm)->bounds;
    const double sw = sourceRect.right - sourceRect.left, sh = sourceRect.bottom - sourceRect.top;
    const double dw = destRect.right - destRect.left, dh = destRect.bottom - destRect.top;
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return;
    // One tile is the rectangle divided by the tile counts, then scaled; the bias moves
    // the tiles by a share of a tile; the whole is turned about the rectangle's centre.
    const double columns = std::max<SInt32>(1, SInt32(tile.numHorTiles)), rows = std::max<SInt32>(1, SInt32(tile.numVertTiles));
    const double scale = (tile.tileScale > 0 ? tile.tileScale : 100) / 100.0;
    const double tw = dw / columns * scale, th = dh / rows * scale;
    const double angle = -tile.tileRotationAngle * M_PI / 180.0;
    const double ca = std::cos(angle), sa = std::sin(angle);
    const double cx = destRect.left + dw / 2, cy = destRect.top + dh / 2;
    const double bx = double(tile.horBias) * tw, by = double(tile.vertBias) * th;
    const bool mirror = tile.mirrorTiles();
    const Rect clip { std::max(destRect.top, db.top), std::max(destRect.left, db.left), std::min(destRect.bottom, db.bottom),
        std::min(destRect.right, db.right) };
    for (SInt32 y = clip.top; y < clip.bottom; ++y) {
        UInt32* out = reinterpret_cast<UInt32*>(GetPixBaseAddr(dpm) + (y - db.top) * GetPixRowBytes(dpm));
        for (SInt32 x = clip.left; x < clip.right; ++x) {
            const double px = x + 0.5 - cx, py = y + 0.5 - cy;
            // Back into the unturned frame, measured from the rectangle's top-left.
            const double ux = ca * px - sa * py + dw / 2 - bx, uy = sa * px + ca * py + dh / 2 - by;
            const double fx = std::floor(ux / tw), fy = std::floor(uy / th);
            double tx = ux / tw - fx, ty = uy / th - fy;
            if (mirror && (SInt64(fx) & 1))
                tx = 1 - tx;
            if (mirror && (SInt64(fy) & 1))
                ty = 1 - ty;
            const SInt32 sx = std::clamp<SInt32>(SInt32(sourceRect.left + tx * sw), sb.left, sb.right - 1);
            const SInt32 sy = std::clamp<SInt32>(SInt32(sourceRect.top + ty * sh), sb.top, sb.bottom - 1);
            out[x - db.left] = reinterpret_cast<const UInt32*>(GetPixBaseAddr(spm) + (sy - sb.top) * GetPixRowBytes(spm))[sx - sb.left];
        }
    }
}

// ---- The colour layer of a part ---------------------------------------------------------------

namespace {

// The plain layer: the fills with their blends, other parts with their pattern.
void paint_plain_layer(int part, GWorldPtr world, const Rect& blendBounds, CDrawObject* d)
{
    const CurrentStyleSettings& s = gCurrentStyleSettings;
    const CurrentStylePart& p = s.parts[part];
    if (part == kPartMainFill && d && d->outlineList) {
        PaintMainFillLayer(d, world, false);
        return;
    }
    SInt16 fillType = 1;
    SInt32 direction = 0;
    SInt32 inOut = 0;
    if (part == kPartMainFill) {
        fillType = s.mainFillType;
        direction = s.mainFillDirection;
        inOut = s.mainInOut;
    } else if (part == kPartShadowFill) {
        fillType = s.shadowFillType;
        direction = s.shadowFillDirection;
        inOut = s.shadowInOut;
    }
    if (fillType >= 2 && fillType <= 4) {
        // As the region blends: the background first, the foreground first when a
        // mirrored or radial blend is reversed.
        const bool foreFirst = fillType != 2 && (inOut & 0xFF) == 1;
        PaintBandBlend(world, blendBounds, fillType, direction, kBlendBands, foreFirst ? p.fore.rgb : p.back.rgb,
            foreFirst ? p.back.rgb : p.fore.rgb);
        return;
    }
    StSaveGWorld saved(world);
    RGBForeColor(&p.fore.rgb);
    RGBBackColor(&p.back.rgb);
    Rect r;
    GetPortBounds(world, &r);
    FillRectAtRenderScale(&r, part_pattern(part));
    ForeColor(blackColor);
    BackColor(whiteColor);
}

// Where a part's picture goes: the outline's bounds grown by the part's stroke reach.
Rect picture_rect(int part, CDrawObject* d, const Rect& blendBounds)
{
    const CurrentStyleSettings& s = gCurrentStyleSettings;
    const SInt32 p = gRenderScalePercent;
    Rect r = d && d->outlineList ? rounded_bounds(OutlineListBounds(d->outlineList)) : blendBounds;
    SInt32 g = 0;
    switch (part) {
    case kPartMainFill:
        if (s.fillIsStroke)
            g = s.parts[part].thickness * p / 100 / 2 + 1;
        else if (!(d && d->drawMainOutline) && s.parts[part].fuzziness > 0)
            g = s.parts[part].fuzziness / 2;
        break;
    case kPartMainOutline:
        g = (d ? d->outlineWidth : 0) + p / 100 + p * (s.parts[part].fuzziness / 2) / 100;
        break;
    case kPartMainPinStripe:
        g = (d ? d->pinStripeWidth : 0) + s.parts[part].fuzziness / 2
            + (s.fillIsStroke ? s.parts[kPartMainFill].thickness * p / 100 / 2 + 1 : 0);
        break;
    default:
        g = s.parts[part].fuzziness / 2 + 1;
        break;
    }
    InsetRect(&r, SInt16(-g), SInt16(-g));
    return r;
}

// The picture drawn once stretched over r, or repeated at its own size (times the output
// scale) from r's top-left.
void draw_picture(PicHandle picture, const Rect& r, bool repeat)
{
    if (!repeat) {
        DrawPicture(picture, &r);
        return;
    }
    Rect frame;
    QDGetPictureBounds(picture, &frame);
    const SInt32 p = gRenderScalePercent;
    const SInt32 w = std::max<SInt32>(1, (frame.right - frame.left) * p / 100);
    const SInt32 h = std::max<SInt32>(1, (frame.bottom - frame.top) * p / 100);
    StSaveClip clip(r);
    for (SInt32 y = r.top; y < r.bottom; y += h)
        for (SInt32 x = r.left; x < r.right; x += w) {
            Rect tile { SInt16(y), SInt16(x), SInt16(y + h), SInt16(x + w) };
            DrawPicture(picture, &tile);
        }
}

// A picture of the image libraries held for one layer: for a reference n up to 27 the
// program library's picture n - 1, beyond it the picture the part's fill index names
// when that is 2000 or more (an image of the document's catalogue), else the secondary
// library's picture n - 28.
struct LibraryPicture {
    PicHandle picture = nullptr;
    SInt16 kind = 0;
    LibraryPicture() = default;
    LibraryPicture(const LibraryPicture&) = delete;
    LibraryPicture& operator=(const LibraryPicture&) = delete;
    ~LibraryPicture() { ReleaseLibraryPicture(picture); }
    bool load(SInt32 n, SInt16 fillIndex)
    {
        const bool secondary = n >= 28;
        const SInt32 number = !secondary ? n - 1 : (fillIndex >= 2000 ? fillIndex : n - 28);
        picture = GetLibraryPicture(number, false, secondary, &kind, nullptr, nullptr);
        if (picture && GetHandleSize(Handle(picture)) < Size(sizeof(Picture))) {
            ReleaseLibraryPicture(picture);
            picture = nullptr;
        }
        return picture != nullptr;
    }
};

} // namespace

lv::UpwardCall<Boolean(PicHandle, Boolean, GWorldPtr, Rect, Rect, const TileInfo*)> lv::draw_picture_through_envelope;

void PaintPartColourLayer(int part, GWorldPtr world, const Rect& blendBounds, CDrawObject* d)
{
    if (part < 0 || part >= kStylePartCount || !world)
        return;
    const CurrentStyleSettings& s = gCurrentStyleSettings;
    const CurrentStylePart& p = s.parts[part];
    // An image fill shows the style's own picture, or a picture of the image libraries
    // (a negative reference), which repeats at its own size when its kind is 0 or 1.
    PicHandle picture = nullptr;
    LibraryPicture library;
    bool repeat = p.fillInfo.tileKind() <= 1;
    if (p.fillInfo.fillKind() == 2 && p.imageID > 0) {
        Handle h = Handle::from_ref(static_cast<UInt32>(p.imageID));
        if (lv::is_live_handle(h) && GetHandleSize(h) >= Size(sizeof(Picture)))
            picture = PicHandle(h);
    } else if (p.fillInfo.fillKind() == 2 && p.imageID < 0 && library.load(-p.imageID, p.partValue)) {
        picture = library.picture;
        repeat = library.kind <= 1;
    }
    const bool forcePlain = (part >= kPartShadowFill && s.shadowFillType >= 5) || s.useFillSeriesSpec;
    // Tiles that follow the envelope: a picture under an envelope that is not a plain
    // rectangle is warped into it. The object's own envelope is the current one while it
    // is drawn.
    const DistortionRec* shape = nullptr;
    const DistortionRecF* shapeF = nullptr;
    if (d && d->objectHandle) {
        if (const TextObjectData* t = lv::text_data(d->objectHandle))
            shape = &t->shape;
        else if (const PanelObjectData* panel = lv::panel_data(d->objectHandle))
            shape = &panel->shape;
        shapeF = lv::shape_f_of(d->objectHandle);
    }
    if (picture && !forcePlain && p.tile.distortTiles() && shape && shapeF && !IsRectangularDistortion(shape)) {
        StSaveGWorld saved(world);
        Rect worldBounds;
        GetPortBounds(world, &worldBounds);
        ForeColor(blackColor);
        BackColor(whiteColor);
        EraseRect(&worldBounds);
        const DistortionRec keep = gCurDistortion;
        const DistortionRecF keepF = gCurDistortionF;
        gCurDistortion = *shape;
        gCurDistortionF = *shapeF;
        const Rect r = picture_rect(part, d, blendBounds);
        const bool drawn = lv::draw_picture_through_envelope(picture, repeat, world, r, blendBounds, &p.tile);
        gCurDistortion = keep;
        gCurDistortionF = keepF;
        if (drawn)
            return;
    }
    const bool texture = !forcePlain && PartTileSettingsNeedTexturing(part);
    if (!picture && !texture) {
        paint_plain_layer(part, world, blendBounds, d);
        return;
    }
    StSaveGWorld saved;
    Rect worldBounds;
    GetPortBounds(world, &worldBounds);
    if (!texture) {
        SetGWorld(world, nullptr);
        ForeColor(blackColor);
        BackColor(whiteColor);
        EraseRect(&worldBounds);
        draw_picture(picture, picture_rect(part, d, blendBounds), repeat);
        return;
    }
    // Texturing: the content (the plain layer, or the picture) made once in a world of
    // its own, then laid over the layer by the tile settings.
    GWorldPtr content = nullptr;
    Rect r = worldBounds;
    if (picture) {
        QDGetPictureBounds(picture, &r);
        OffsetRect(&r, SInt16(-r.left), SInt16(-r.top));
        // A picture larger than the layer gains nothing from more pixels.
        r.right = std::min(r.right, SInt16(worldBounds.right - worldBounds.left));
        r.bottom = std::min(r.bottom, SInt16(worldBounds.bottom - worldBounds.top));
    }
    if (EmptyRect(&r) || NewGWorld(&content, 32, &r, nullptr, nullptr, 0) != noErr) {
        paint_plain_layer(part, world, blendBounds, d);
        return;
    }
    if (picture) {
        SetGWorld(content, nullptr);
        EraseRect(&r);
        DrawPicture(picture, &r);
    } else {
        paint_plain_layer(part, content, blendBounds, d);
    }
    SetGWorld(world, nullptr);
    EraseRect(&worldBounds);
    DrawWorldTextured(content, r, p.tile, picture ? picture_rect(part, d, blendBounds) : worldBounds);
    DisposeGWorld(content);
    ForeColor(blackColor);
    BackColor(whiteColor);
}
