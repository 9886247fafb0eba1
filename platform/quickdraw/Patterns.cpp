// Pixel patterns: 8×8 patterns and colour patterns, and the 'ppat' byte layout.
#include "platform/quickdraw/QDInternal_p.h"

#include "platform/core/ByteOrder.h"

#include <cstring>
#include <vector>

using namespace lv;

PixPatHandle NewPixPat()
{
    Handle h = NewHandleClear(sizeof(PixPat));
    if (!h) {
        set_qd_error(memFullErr);
        return nullptr;
    }
    PixPatHandle pp(h);
    (*pp)->patType = 0;
    // All bits set, so a new pattern is solid until pat1Data is replaced.
    std::memset((*pp)->pat1Data.pat, 0xFF, 8);
    return pp;
}

void DisposePixPat(PixPatHandle pp)
{
    if (!pp || !*pp)
        return;
    // The pattern owns its pixel map, colour table and data. They are freed from the inside out,
    // because each handle is read from the block that holds it.
    PixMapHandle pm = (*pp)->patMap;
    if (pm) {
        CTabHandle t = (*pm)->pmTable;
        DisposeCTable(t);
        DisposePixMap(pm);
    }
    if ((*pp)->patData)
        DisposeHandle((*pp)->patData);
    DisposeHandle(pp);
}

// A one-pixel 32-bit colour pattern.
void MakeRGBPat(PixPatHandle pp, const RGBColor* rgb)
{
    if (!pp || !*pp)
        return;
    // An existing map and data block are reused, so one pattern can be recoloured repeatedly
    // without new allocations.
    if (!(*pp)->patMap) {
        PixMapHandle pm = NewPixMap();
        if (!pm)
            return;
        (*pp)->patMap = pm;
    }
    if (!(*pp)->patData) {
        Handle d = NewHandleClear(16);
        if (!d)
            return;
        (*pp)->patData = d;
    }
    PixMap* pm = *(*pp)->patMap;
    pm->rowBytes = kPixMapRowBytesFlag | 16;
    pm->bounds = { 0, 0, 1, 1 };
    pm->pixelSize = 32;
    pm->pixelType = 16;
    pm->cmpCount = 3;
    pm->cmpSize = 8;
    pm->pmTable = nullptr;
    // The data may come from a larger or smaller pattern, so it is set to the 16 bytes of the
    // single row. The pixel itself takes the first four.
    SetHandleSize((*pp)->patData, 16);
    UInt32 v = rgb_to_argb(to_rgb16(*rgb));
    std::memcpy(*(*pp)->patData, &v, 4);
    (*pp)->patType = 1;
}

namespace {
// Compares by subtraction so that offset + length cannot overflow. With size 100 and offset 90,
// length 10 passes and 11 fails.
bool in_range(long size, long offset, long length) { return offset >= 0 && length >= 0 && offset <= size && length <= size - offset; }
}

// Describes the pattern's pixels without copying them, so the view holds only while the pattern's
// data and table stay in place. Use out only when the result is true, as some fields may be filled
// before the size check fails.
bool lv::pixpat_view(PixPatHandle pp, PixView& out)
{
    if (!pp || !*pp || (*pp)->patType == 0 || !(*pp)->patMap || !*(*pp)->patMap || !(*pp)->patData)
        return false;
    PixMap* pm = *(*pp)->patMap;
    out.base = reinterpret_cast<UInt8*>(*(*pp)->patData);
    out.rowBytes = long(pm->rowBytes & kRowBytesMask);
    out.depth = pm->pixelSize;
    out.bounds = pm->bounds;
    out.table = pm->pmTable ? *pm->pmTable : nullptr;
    return out.width() > 0 && out.height() > 0 && GetHandleSize((*pp)->patData) >= out.rowBytes * out.height();
}

bool lv::pixpat_layout_ok(int depth, int w, int h, long rowBytes)
{
    const bool depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16 || depth == 32;
    // A row must hold all its pixels, counted in bits: 10 pixels at depth 4 need 40 bits, so at
    // least 5 bytes. The upper limits also keep rowBytes * h small, below 2^26.
    return depthOk && w > 0 && h > 0 && w <= 4096 && h <= 4096 && rowBytes <= 0x3FFF && rowBytes * 8 >= long(w) * depth;
}

// Builds a pattern from pixels already in native byte order; pixels must hold rowBytes * h bytes.
// The result owns copies of everything, and the caller frees it with DisposePixPat.
PixPatHandle lv::new_pixel_pattern(const Pattern& pat1, int depth, int w, int h, long rowBytes, const UInt8* pixels,
    const std::vector<ColorSpec>& table)
{
    // The error is set in advance, so the early return needs no call of its own; success clears it
    // at the end.
    set_qd_error(paramErr);
    if (!pixpat_layout_ok(depth, w, h, rowBytes) || (depth <= 8 && table.empty()))
        return nullptr;
    PixPatHandle pp = NewPixPat();
    PixMapHandle pm = NewPixMap();
    Handle data = NewHandle(Size(rowBytes * h));
    // Indexed depths get a table with one entry for each possible value, such as 16 at depth 4.
    // Direct colour has none.
    CTabHandle t = depth <= 8 ? NewColorTable(1 << depth) : nullptr;
    // Checked once after all four allocations. The pieces are not linked to pp yet, so each is
    // freed separately here and none twice.
    if (!pp || !pm || !data || (depth <= 8 && !t)) {
        DisposePixPat(pp);
        DisposePixMap(pm);
        if (data)
            DisposeHandle(data);
        DisposeCTable(t);
        set_qd_error(memFullErr);
        return nullptr;
    }
    std::memcpy(*data, pixels, std::size_t(rowBytes * h));
    PixMap* p = *pm;
    p->rowBytes = kPixMapRowBytesFlag | UInt32(rowBytes);
    p->bounds = { 0, 0, SInt16(h), SInt16(w) };
    p->pixelSize = SInt16(depth);
    p->pixelType = depth >= 16 ? 16 : 0;
    p->cmpCount = depth >= 16 ? 3 : 1;
    // Bits per component: 8 at depth 32, 5 at depth 16, and the whole pixel for indexed depths.
    p->cmpSize = SInt16(depth == 32 ? 8 : depth == 16 ? 5 : depth);
    for (const ColorSpec& c : table) {
        // Entries for values the depth cannot hold are left out.
        if (t && c.value >= 0 && c.value <= (*t)->ctSize)
            (*t)->ctTable[c.value] = c;
    }
    p->pmTable = t;
    (*pp)->patType = 1;
    (*pp)->patMap = pm;
    (*pp)->patData = data;
    (*pp)->pat1Data = pat1;
    set_qd_error(noErr);
    return pp;
}

// Reads a big-endian 'ppat' block. The offsets come from the data itself, so each part is
// range-checked before it is read.
PixPatHandle NewPixPatFromBytes(const void* data, long size)
{
    const auto* b = static_cast<const UInt8*>(data);
    set_qd_error(paramErr);
    // The fixed header is 28 bytes, ending with the 8×8 pattern at offset 20.
    if (!b || size < 28)
        return nullptr;
    SInt16 type = SInt16(load_be16(b));
    long mapOff = long(load_be32(b + 2)), dataOff = long(load_be32(b + 6));
    Pattern pat1;
    std::memcpy(pat1.pat, b + 20, 8);
    // Type 0 has only the 8×8 pattern, so the offsets are not used.
    if (type == 0) {
        PixPatHandle pp = NewPixPat();
        if (pp) {
            (*pp)->pat1Data = pat1;
            set_qd_error(noErr);
        }
        return pp;
    }
    if (type != 1 || !in_range(size, mapOff, 50))
        return nullptr;
    const UInt8* m = b + mapOff;
    // The mask drops the two high bits, which are flags and not part of the row length.
    long rowBytes = load_be16(m + 4) & 0x3FFF;
    Rect bounds = { SInt16(load_be16(m + 6)), SInt16(load_be16(m + 8)), SInt16(load_be16(m + 10)), SInt16(load_be16(m + 12)) };
    int depth = SInt16(load_be16(m + 32));
    long tableOff = long(load_be32(m + 42));
    int w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
    if (!pixpat_layout_ok(depth, w, h, rowBytes) || !in_range(size, dataOff, rowBytes * h))
        return nullptr;
    std::vector<ColorSpec> table;
    if (depth <= 8) {
        if (!in_range(size, tableOff, 8))
            return nullptr;
        // The table stores its last index, so 255 means 256 entries.
        int count = SInt16(load_be16(b + tableOff + 6)) + 1;
        if (count < 1 || count > 256 || !in_range(size, tableOff + 8, long(count) * 8))
            return nullptr;
        // With this flag set, the entries' own value fields are ignored and each entry's position
        // is its pixel value.
        const bool byPosition = load_be16(b + tableOff + 4) & 0x8000;
        for (int i = 0; i < count; ++i) {
            const UInt8* e = b + tableOff + 8 + i * 8;
            table.push_back({ SInt16(byPosition ? i : load_be16(e)), { load_be16(e + 2), load_be16(e + 4), load_be16(e + 6) } });
        }
    }
    // Swapping works in place, so it is done on a copy and the caller's data stays unchanged.
    // Depths up to 8 need no swap, as their pixels do not span bytes.
    std::vector<UInt8> pixels(b + dataOff, b + dataOff + rowBytes * h);
    if (depth == 32)
        lv::swap_in_place(pixels.data(), 4, int(rowBytes * h / 4));
    else if (depth == 16)
        lv::swap_in_place(pixels.data(), 2, int(rowBytes * h / 2));
    return lv::new_pixel_pattern(pat1, depth, w, h, rowBytes, pixels.data(), table);
}
