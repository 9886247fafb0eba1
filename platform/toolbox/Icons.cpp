// Icon Services: a registry of icons by creator and type, each one image.
#include "platform/toolbox/Icons.h"

#include "platform/core/ByteOrder.h"
#include "platform/files/Resources.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGImage.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

// A counted icon that owns one reference to its image. The count starts at one for the registry
// entry, and callers that are handed the icon add their own.
struct OpaqueIconRef {
    CGImageRef image = nullptr;
    UInt16 owners = 1;
};

namespace {

using IconKey = std::pair<OSType, OSType>;

// The table is allocated once and never destroyed, so it stays usable while other static objects
// are torn down at exit.
std::map<IconKey, IconRef>& registry()
{
    static auto* table = new std::map<IconKey, IconRef>;
    return *table;
}

// Takes over the caller's image reference; ReleaseIconRef gives it up together with the last
// owner.
IconRef make_icon(CGImageRef image)
{
    auto* icon = new OpaqueIconRef;
    icon->image = image;
    return icon;
}

constexpr std::uint8_t kPngSignature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };

bool is_png(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0;
}

CGImageRef png_image(std::span<const std::uint8_t> bytes)
{
    // The null release callback leaves the bytes with the caller, who remains responsible for
    // their storage.
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, bytes.data(), bytes.size(), nullptr);
    if (!provider)
        return nullptr;
    CGImageRef image = CGImageCreateWithPNGDataProvider(provider, nullptr, true, kCGRenderingIntentDefault);
    CGDataProviderRelease(provider);
    return image;
}

// The system icons are drawn here, 64 pixels square, in a y-up context.
CGImageRef draw_system_icon(OSType type)
{
    constexpr int kSide = 64;
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    CGContextRef c = CGBitmapContextCreate(nullptr, kSide, kSide, 8, kSide * 4, space,
        kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
    CGColorSpaceRelease(space);
    if (!c)
        return nullptr;
    if (type == kToolbarFavoritesIcon) {
        // A five-pointed gold star with a darker rim.
        CGContextBeginPath(c);
        // Ten corners, 36 degrees apart, alternate between the outer and inner radius, starting
        // straight up. Corner 0 lands at (32, 60) and corner 1 at about (24.6, 41.1), so the path
        // runs anticlockwise in this y-up space.
        for (int i = 0; i < 10; ++i) {
            const double radius = i % 2 == 0 ? 29.0 : 12.5;
            const double angle = M_PI / 2 + i * M_PI / 5;
            const double x = 32 + radius * std::cos(angle), y = 31 + radius * std::sin(angle);
            if (i == 0)
                CGContextMoveToPoint(c, x, y);
            else
                CGContextAddLineToPoint(c, x, y);
        }
        CGContextClosePath(c);
        CGContextSetRGBFillColor(c, 0.98, 0.78, 0.18, 1);
        CGContextSetRGBStrokeColor(c, 0.62, 0.42, 0.05, 1);
        CGContextSetLineWidth(c, 2.5);
        CGContextSetLineJoin(c, kCGLineJoinRound);
        CGContextDrawPath(c, kCGPathFillStroke);
    } else {
        // A blue globe: the disc, two meridians and three parallels.
        const CGRect disc = CGRectMake(5, 5, 54, 54);
        CGContextSetRGBFillColor(c, 0.25, 0.52, 0.86, 1);
        CGContextFillEllipseInRect(c, disc);
        CGContextSetRGBStrokeColor(c, 0.88, 0.94, 1.0, 1);
        CGContextSetLineWidth(c, 2);
        CGContextStrokeEllipseInRect(c, CGRectMake(19, 5, 26, 54));
        // Points are taken in pairs, one segment per pair: the middle meridian, then the parallels
        // at 32, 18 and 46. The outer parallels are shorter so that they stay inside the disc,
        // which spans about 9 to 55 at those heights.
        const CGPoint lines[] = { { 32, 5 }, { 32, 59 }, { 5, 32 }, { 59, 32 }, { 10, 18 }, { 54, 18 }, { 10, 46 },
            { 54, 46 } };
        CGContextStrokeLineSegments(c, lines, std::size(lines));
        CGContextSetRGBStrokeColor(c, 0.10, 0.28, 0.55, 1);
        // The rim is stroked last so that it covers the ends of the lines.
        CGContextStrokeEllipseInRect(c, disc);
    }
    CGImageRef image = CGBitmapContextCreateImage(c);
    CGContextRelease(c);
    return image;
}

}

CGImageRef lv::icon_image_from_file_bytes(std::span<const std::uint8_t> bytes)
{
    if (is_png(bytes))
        return png_image(bytes);
    // An 'icns' file: 'icns', the file length, then elements of (type, length with its
    // 8-byte header, data). Newer elements hold PNG data; the largest one wins.
    if (bytes.size() < 8 || std::memcmp(bytes.data(), "icns", 4) != 0)
        return nullptr;
    std::span<const std::uint8_t> best;
    std::size_t at = 8;
    // The walk stops at the smaller of the real size and the length the header states, so neither
    // a cut-off file nor an overstated length leads past the bytes.
    const std::size_t end = std::min<std::size_t>(bytes.size(), lv::load_be32(bytes.data() + 4));
    while (at + 8 <= end) {
        const std::size_t length = lv::load_be32(bytes.data() + at + 4);
        // A length under 8 would make length - 8 wrap around, and a zero would never advance. The
        // loop condition keeps end - at from going negative. Elements found before a bad one still
        // count.
        if (length < 8 || length > end - at)
            break;
        std::span<const std::uint8_t> data = bytes.subspan(at + 8, length - 8);
        // Size is measured in bytes of PNG data, not in pixels, and a tie keeps the earlier
        // element. An element at 8 with length 108 has its data in bytes 16 to 115, and the next
        // one starts at 116.
        if (is_png(data) && data.size() > best.size())
            best = data;
        at += length;
    }
    return best.empty() ? nullptr : png_image(best);
}

// The image is lent, with no reference added, so it must not be used after the icon's last owner
// has gone.
CGImageRef lv::icon_image(IconRef icon) { return icon ? icon->image : nullptr; }

// Hands out the registered icon, or draws one of the two built-in system icons on first request. A
// successful call adds an owner that the caller returns through ReleaseIconRef; on failure *out is
// null.
OSErr GetIconRef(SInt16, OSType creator, OSType iconType, IconRef* out)
{
    if (!out)
        return paramErr;
    *out = nullptr;
    auto it = registry().find({ creator, iconType });
    if (it != registry().end()) {
        ++it->second->owners;
        *out = it->second;
        return noErr;
    }
    if (creator != kSystemIconsCreator || (iconType != kToolbarFavoritesIcon && iconType != kGenericURLIcon))
        return noSuchIconErr;
    CGImageRef image = draw_system_icon(iconType);
    if (!image)
        return memFullErr;
    // The system icons stay registered once drawn.
    IconRef icon = make_icon(image);
    registry()[{ creator, iconType }] = icon;
    // A freshly drawn icon leaves here with two owners, the registry and the caller, so the
    // caller's release cannot destroy the registered one.
    ++icon->owners;
    *out = icon;
    return noErr;
}

// Replaces whatever is registered under the same creator and type. As with GetIconRef, the caller
// receives an owner of its own beside the registry's.
OSErr RegisterIconRefFromFSRef(OSType creator, OSType iconType, const FSRef* file, IconRef* out)
{
    if (!file || !out)
        return paramErr;
    *out = nullptr;
    UInt8 path[1024];
    if (FSRefMakePath(file, path, sizeof path) != noErr)
        return fnfErr;
    std::ifstream in(reinterpret_cast<const char*>(path), std::ios::binary);
    if (!in)
        return fnfErr;
    std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    // Decoding comes before the registry is touched, so an unreadable file leaves the earlier icon
    // registered.
    CGImageRef image = lv::icon_image_from_file_bytes(bytes);
    if (!image)
        return noSuchIconErr;
    (void)UnregisterIconRef(creator, iconType);  // nothing registered yet is no failure
    // The old entry was unregistered first because assigning over it would lose the registry's
    // owner and leak the icon. Callers still holding the old icon keep it and its image.
    IconRef icon = make_icon(image);
    registry()[{ creator, iconType }] = icon;
    ++icon->owners;
    *out = icon;
    return noErr;
}

OSErr RegisterIconRefFromIconFile(OSType creator, OSType iconType, const FSSpec* file, IconRef* out)
{
    FSRef ref;
    // A null file is a parameter error, while one that cannot be resolved counts as not found; a
    // null out is caught by the call below.
    if (!file || FSpMakeFSRef(file, &ref) != noErr)
        return file ? OSErr(fnfErr) : OSErr(paramErr);
    return RegisterIconRefFromFSRef(creator, iconType, &ref, out);
}

OSErr UnregisterIconRef(OSType creator, OSType iconType)
{
    auto it = registry().find({ creator, iconType });
    if (it == registry().end())
        return noSuchIconErr;
    // The pointer is saved and the entry erased before the release, which may delete the icon, so
    // the table never holds a dead pointer.
    IconRef icon = it->second;
    registry().erase(it);
    return ReleaseIconRef(icon);
}

OSErr AcquireIconRef(IconRef icon)
{
    if (!icon)
        return paramErr;
    ++icon->owners;
    return noErr;
}

OSErr ReleaseIconRef(IconRef icon)
{
    if (!icon || icon->owners == 0)
        return paramErr;
    // The last release frees both image and icon; after that the caller's pointer is dead.
    if (--icon->owners == 0) {
        CGImageRelease(icon->image);
        delete icon;
    }
    return noErr;
}

OSErr GetIconRefOwners(IconRef icon, UInt16* owners)
{
    if (!icon || !owners)
        return paramErr;
    *owners = icon->owners;
    return noErr;
}

OSStatus PlotIconRefInContext(CGContextRef context, const CGRect* rect, IconAlignmentType, IconTransformType transform,
    const RGBColor*, PlotIconRefFlags, IconRef icon)
{
    if (!context || !rect || !icon || !icon->image)
        return paramErr;
    // Saving the state keeps the half opacity of a disabled icon from affecting later drawing.
    CGContextSaveGState(context);
    if (transform & kTransformDisabled)
        CGContextSetAlpha(context, 0.5);
    CGContextDrawImage(context, *rect, icon->image);
    CGContextRestoreGState(context);
    return noErr;
}

// Draws a 16 by 16 one-bit icon from an 'ics#' resource into the current port, scaled to theRect.
// The resource is released before drawing, which works from the local copy.
OSErr PlotIconID(const Rect* theRect, IconAlignmentType, IconTransformType transform, SInt16 theResID)
{
    if (!theRect)
        return paramErr;
    constexpr Size kSmallIconBytes = 64; // the image's 32 bytes, then the mask's
    Handle h = GetResource(FOUR_CHAR_CODE("ics#"), theResID);
    if (!h || !*h || GetHandleSize(h) < kSmallIconBytes)
        return noSuchIconErr;
    // Copied out first: the resource may move while the copy allocates.
    UInt8 bits[kSmallIconBytes];
    std::memcpy(bits, *h, sizeof bits);
    ReleaseResource(h);
    // A disabled icon keeps its shape and loses every other pixel of its image.
    if (transform == kTransformDisabled)
        for (int row = 0; row < 16; ++row)
            for (int b = 0; b < 2; ++b)
                bits[row * 2 + b] &= (row % 2) ? 0x55 : 0xAA;
    // A row is 2 bytes, so the mask begins 32 bytes in. A disabled image row of 0xFF bytes has by
    // now become 0xAA on even rows and 0x55 on odd ones, a checkerboard; the mask is unchanged.
    BitMap image {reinterpret_cast<Ptr>(bits), 2, {0, 0, 16, 16}};
    BitMap mask {reinterpret_cast<Ptr>(bits + 32), 2, {0, 0, 16, 16}};
    CGrafPtr port = nullptr;
    GetPort(reinterpret_cast<GrafPtr*>(&port));
    if (!port)
        return paramErr;
    // CopyMask colours one-bit pixels with the port's fore and back colours. They are set to black
    // and white for the copy, then put back so that the caller's port keeps its own.
    RGBColor fore {}, back {};
    GetForeColor(&fore);
    GetBackColor(&back);
    ForeColor(blackColor);
    BackColor(whiteColor);
    const Rect src {0, 0, 16, 16};
    CopyMask(&image, &mask, GetPortBitMapForCopyBits(port), &src, &src, theRect);
    RGBForeColor(&fore);
    RGBBackColor(&back);
    return noErr;
}

namespace {

// Reads a big-endian 16-bit value without a bounds check, so callers must first make sure that
// both bytes exist.
std::uint32_t be16_at(std::span<const std::uint8_t> b, std::size_t at) { return std::uint32_t(b[at] << 8 | b[at + 1]); }

}

// Decodes a 'cicn' record into opaque ARGB pixels, with 0 where the mask is clear. After the fixed
// record come the mask rows, the bitmap rows, the colour table and the indexed pixels. Sizes are
// checked before the parts are read, and the outputs stay untouched when it returns false.
bool lv::colour_icon_pixels(std::span<const std::uint8_t> b, std::vector<std::uint32_t>& argb, int* width, int* height)
{
    // The record: pixel map (50 bytes), mask and bitmap headers (14 each), a data handle.
    constexpr std::size_t kRecord = 82;
    if (b.size() < kRecord)
        return false;
    // The top two bits of a row-bytes field are flags, not part of the length.
    const std::size_t pixRowBytes = be16_at(b, 4) & 0x3FFF;
    const int top = int(std::int16_t(be16_at(b, 6))), left = int(std::int16_t(be16_at(b, 8)));
    // Bounds are signed and need not start at zero: top -2 and bottom 14 give a height of 16.
    const int h = int(std::int16_t(be16_at(b, 10))) - top, w = int(std::int16_t(be16_at(b, 12))) - left;
    const unsigned depth = be16_at(b, 32);
    const std::size_t maskRowBytes = be16_at(b, 54) & 0x3FFF, bitsRowBytes = be16_at(b, 68) & 0x3FFF;
    // Rows must be long enough for the width: 10 pixels at depth 4 need 40 bits, so 5 bytes. The
    // bitmap's row length is not tested because its bits are skipped, never read.
    if (w <= 0 || h <= 0 || w > 256 || h > 256 || !(depth == 1 || depth == 2 || depth == 4 || depth == 8)
        || pixRowBytes * 8 < std::size_t(w) * depth || maskRowBytes * 8 < std::size_t(w))
        return false;
    // For a 16 by 16 icon with 2-byte mask and bitmap rows, the table starts at 82 + 4 * 16 = 146.
    const std::size_t mask = kRecord, table = mask + (maskRowBytes + bitsRowBytes) * std::size_t(h);
    if (b.size() < table + 8)
        return false;
    // The table stores its count less one: a stored 15 means 16 entries, which puts the pixels at
    // 146 + 8 + 128 = 282 in that same icon.
    const std::size_t colours = be16_at(b, table + 6) + 1;
    const std::size_t pixels = table + 8 + colours * 8;
    if (b.size() < pixels + pixRowBytes * std::size_t(h))
        return false;
    // The palette has a slot for each value the depth can express, so the lookup below stays in
    // range; slots the table does not fill stay opaque black.
    std::vector<std::uint32_t> palette(std::size_t(1) << depth, 0xFF000000u);
    for (std::size_t i = 0; i < colours; ++i) {
        const std::size_t e = table + 8 + i * 8;
        // The entry's value names its index; stored tables count up from 0.
        const std::size_t index = be16_at(b, e) < palette.size() ? be16_at(b, e) : i;
        // Components are 16 bits wide and keep their high byte, so FFFF, 8000, 0000 becomes
        // 0xFFFF8000. Entries beyond the palette are dropped.
        if (index < palette.size())
            palette[index] = 0xFF000000u | (be16_at(b, e + 2) >> 8) << 16 | (be16_at(b, e + 4) >> 8) << 8 | be16_at(b, e + 6) >> 8;
    }
    argb.assign(std::size_t(w) * std::size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The leftmost pixel is the highest bit: x = 10 tests 0x20 in the row's second byte.
            if (!(b[mask + std::size_t(y) * maskRowBytes + std::size_t(x) / 8] & (0x80 >> (x % 8))))
                continue;
            const std::size_t bit = std::size_t(x) * depth;
            const std::uint8_t byte = b[pixels + std::size_t(y) * pixRowBytes + bit / 8];
            // Pixels are packed from the high bits down. At depth 4, x = 2 starts at bit 8 and
            // shifts by 4 for the high half of byte 1, while x = 3 shifts by 0 for the low half.
            const unsigned value = (byte >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
            argb[std::size_t(y) * std::size_t(w) + std::size_t(x)] = palette[value];
        }
    }
    *width = w;
    *height = h;
    return true;
}

// Returns a private copy of the 'cicn' resource that the caller frees with DisposeCIcon, or null
// if it is absent, malformed or cannot be copied.
CIconHandle GetCIcon(SInt16 iconID)
{
    Handle h = GetResource(FOUR_CHAR_CODE("cicn"), iconID);
    if (!h || !*h)
        return nullptr;
    std::vector<std::uint32_t> check;
    int w = 0, ht = 0;
    // The decode serves purely as a check here; its pixels are thrown away.
    const bool sound = lv::colour_icon_pixels({ reinterpret_cast<const std::uint8_t*>(*h), std::size_t(GetHandleSize(h)) },
        check, &w, &ht);
    Handle copy = h;
    // HandToHand swaps the handle in copy for a duplicate, so h still names the resource and is
    // released on both paths.
    if (!sound || HandToHand(&copy) != noErr) {
        ReleaseResource(h);
        return nullptr;
    }
    ReleaseResource(h);
    return copy;
}

// Meant for the copies GetCIcon returns, which are no longer tied to a resource; null is ignored.
void DisposeCIcon(CIconHandle theIcon)
{
    if (theIcon)
        DisposeHandle(theIcon);
}
