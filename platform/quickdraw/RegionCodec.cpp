// The stored region format of pictures: a 10-byte header, then for each scan line where
// the region changes its v and the inversion points (where the row differs from the row
// above), each list ended by 0x7FFF, the whole ended by 0x7FFF.
#include "platform/quickdraw/RegionCodec_p.h"

#include "platform/core/ByteOrder.h"

#include <algorithm>
#include <map>

namespace lv {

namespace {
    using Points = std::vector<int>;

    // Both inputs must be sorted. A point found in both lists drops out, so {10, 20} against {10,
    // 30} gives {20, 30}. The encoder uses this to turn two rows into their inversion points, and
    // the decoder uses it to apply those points to the row above.
    Points symmetric_difference(const Points& a, const Points& b)
    {
        Points out;
        std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
        return out;
    }

    // Row boundaries per band of the region: (top, bottom, sorted boundary points).
    struct Band {
        int top, bottom;
        Points points;
    };

    // Relies on pixman listing boxes by band, top to bottom, and left to right within a band. That
    // lets one forward pass gather a band, and its points come out already sorted.
    std::vector<Band> bands_of(const Region& r)
    {
        std::vector<Band> bands;
        int n = 0;
        const pixman_box32_t* b = r.boxes(&n);
        for (int i = 0; i < n;) {
            Band band { b[i].y1, b[i].y2, {} };
            int j = i;
            while (j < n && b[j].y1 == band.top) {
                band.points.push_back(b[j].x1);
                band.points.push_back(b[j].x2);
                ++j;
            }
            // Adjacent boxes share a boundary that is no inversion.
            Points merged;
            for (int x : band.points) {
                if (!merged.empty() && merged.back() == x)
                    merged.pop_back();
                else
                    merged.push_back(x);
            }
            band.points = merged;
            bands.push_back(band);
            i = j;
        }
        return bands;
    }

    // Writes the high byte first. Masking keeps the two's complement bits of a negative
    // coordinate, so -1 becomes FF FF.
    void put16(std::vector<UInt8>& out, int v)
    {
        out.push_back(UInt8((v >> 8) & 0xFF));
        out.push_back(UInt8(v & 0xFF));
    }
}

std::vector<UInt8> encode_qd_region(const Region& r)
{
    std::vector<UInt8> out;
    pixman_box32_t e = r.extents();
    bool empty = r.empty();
    int n = 0;
    r.boxes(&n);
    // Already the right size for an empty or rectangular region; it is overwritten at the end when
    // scan lines follow.
    put16(out, 10);
    if (empty) {
        for (int i = 0; i < 4; ++i)
            put16(out, 0);
        return out;
    }
    put16(out, e.y1);
    put16(out, e.x1);
    put16(out, e.y2);
    put16(out, e.x2);
    if (n == 1)
        return out;
    Points prev;
    int prevBottom = e.y1;
    // Writes only what changed since the last emitted row; a row equal to the one above takes no
    // space.
    auto emit_line = [&](int y, const Points& row) {
        Points inv = symmetric_difference(prev, row);
        if (inv.empty())
            return;
        put16(out, y);
        for (int x : inv)
            put16(out, x);
        put16(out, 0x7FFF);
        prev = row;
    };
    for (const Band& band : bands_of(r)) {
        // A vertical gap between bands needs its own line that switches the previous band off, or
        // that band would run on to the next one.
        if (band.top != prevBottom)
            emit_line(prevBottom, {});
        emit_line(band.top, band.points);
        prevBottom = band.bottom;
    }
    // Closes the last band at the region's bottom edge.
    emit_line(prevBottom, {});
    put16(out, 0x7FFF);
    std::size_t size = out.size();
    out[0] = UInt8((size >> 8) & 0xFF);
    out[1] = UInt8(size & 0xFF);
    return out;
}

// Fails on truncated data or on scan lines that do not strictly descend the page. `used` is set
// once the size field passes its checks, so it can be set even when the result is false; `out` is
// written only on success.
bool decode_qd_region(std::span<const UInt8> data, std::size_t& used, Region& out)
{
    if (data.size() < 10)
        return false;
    std::size_t size = load_be16(data.data());
    if (size < 10 || size > data.size())
        return false;
    used = size;
    Rect bb { SInt16(load_be16(&data[2])), SInt16(load_be16(&data[4])), SInt16(load_be16(&data[6])), SInt16(load_be16(&data[8])) };
    if (size == 10) {
        out = Region(bb);
        return true;
    }
    std::size_t pos = 10;
    // Stops at the region's own size, not at the end of data, so it cannot run into whatever
    // follows the region.
    auto read16 = [&](int& v) {
        if (pos + 2 > size)
            return false;
        v = SInt16(load_be16(&data[pos]));
        pos += 2;
        return true;
    };
    Points row;
    int rowTop = 0;
    std::vector<pixman_box32_t> boxes;
    // Turns the current row into boxes from rowTop down to untilY, taking its points in pairs as
    // left and right edges.
    auto flush = [&](int untilY) {
        for (std::size_t k = 0; k + 1 < row.size(); k += 2)
            if (untilY > rowTop)
                boxes.push_back({ row[k], rowTop, row[k + 1], untilY });
    };
    // One below the smallest 16-bit value, so a first line at -32768 is accepted.
    int lastY = -32769;
    for (;;) {
        int y;
        if (!read16(y))
            return false;
        if (y == 0x7FFF)
            break;
        if (y <= lastY)
            return false;
        lastY = y;
        Points inv;
        for (;;) {
            int x;
            if (!read16(x))
                return false;
            if (x == 0x7FFF)
                break;
            if (!inv.empty() && x < inv.back())
                return false;
            inv.push_back(x);
        }
        // The old row holds down to y, so its boxes must be made before the inversions change it.
        flush(y);
        std::sort(inv.begin(), inv.end());
        row = symmetric_difference(row, inv);
        rowTop = y;
    }
    out = Region::from_boxes(boxes);
    return true;
}

// Encodes the whole region just to count bytes. The result can differ from the handle size: two
// boxes take 10 + 2 * 8 = 26 bytes in a handle, while the L-shaped pair described above encodes to
// 36.
long encoded_region_size(RgnHandle rgn) { return long(encode_qd_region(Region::from_handle(rgn)).size()); }

}
