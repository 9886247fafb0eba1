// Picture Utilities: colour histograms of pictures and pixel maps.
#include "platform/quickdraw/PictUtils.h"
#include "platform/quickdraw/QDInternal_p.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>

namespace {

// Sums of the full 16-bit channels, so that the reported colour is the average of the pixels and
// not the coarse key. A bucket exists only once a pixel has been added, so count is at least 1
// when it is used as a divisor.
struct Bucket {
    UInt64 count = 0, r = 0, g = 0, b = 0;
};

struct Collector {
    SInt16 verb = 0;
    SInt16 colorsRequested = 0;
    // The bounds or frame of the first item recorded; later ones leave it alone unless it is still
    // empty.
    Rect sourceRect { 0, 0, 0, 0 };
    SInt16 depth = 0;
    SInt32 pixMapCount = 0;
    std::map<UInt16, Bucket> buckets; // key: 5 bits a channel
};

std::map<PictInfoID, std::unique_ptr<Collector>>& collectors()
{
    static std::map<PictInfoID, std::unique_ptr<Collector>> m;
    return m;
}

// Starts at 1, so the 0 that NewPictInfo stores on failure is not the number of a record.
PictInfoID g_nextID = 1;

Collector* find(PictInfoID id)
{
    auto it = collectors().find(id);
    return it == collectors().end() ? nullptr : it->second.get();
}

void add_color(Collector& c, lv::Rgb16 rgb)
{
    // Keeps the top 5 bits of each channel: pure red gives 31 << 10 = 0x7C00. Channels from 0 to
    // 0x07FF all count as 0, so near-black pixels share key 0 with black.
    UInt16 key = UInt16(((rgb.r >> 11) << 10) | ((rgb.g >> 11) << 5) | (rgb.b >> 11));
    Bucket& b = c.buckets[key];
    ++b.count;
    b.r += rgb.r;
    b.g += rgb.g;
    b.b += rgb.b;
}

void record_view(Collector& c, const lv::PixView& v)
{
    for (int y = 0; y < v.height(); ++y)
        for (int x = 0; x < v.width(); ++x)
            add_color(c, lv::value_to_rgb(v, lv::read_value(v, x, y)));
    // With several items recorded the deepest one is reported.
    c.depth = std::max<SInt16>(c.depth, SInt16(v.depth));
}

}

OSErr NewPictInfo(PictInfoID* id, SInt16 verb, SInt16 colorsRequested, SInt16, SInt16 version)
{
    if (!id)
        return paramErr;
    *id = 0;
    if (version != 0)
        return pictInfoVersionErr;
    if ((verb & (returnColorTable | returnPalette)) && (colorsRequested < 1 || colorsRequested > 256))
        return colorsRequestedErr;
    auto c = std::make_unique<Collector>();
    c->verb = verb;
    c->colorsRequested = colorsRequested;
    *id = g_nextID++;
    collectors()[*id] = std::move(c);
    return noErr;
}

OSErr RecordPixMapInfo(PictInfoID id, PixMapHandle pm)
{
    Collector* c = find(id);
    if (!c)
        return pictInfoIDErr;
    if (!pm || !*pm || !(*pm)->baseAddr)
        return paramErr;
    lv::PixView v = lv::view_of(pm);
    record_view(*c, v);
    ++c->pixMapCount;
    if (EmptyRect(&c->sourceRect))
        c->sourceRect = (*pm)->bounds;
    return noErr;
}

OSErr RecordPictInfo(PictInfoID id, PicHandle pic)
{
    Collector* c = find(id);
    if (!c)
        return pictInfoIDErr;
    Rect frame;
    QDGetPictureBounds(pic, &frame);
    if (EmptyRect(&frame))
        return pictureDataErr;
    // The subtraction is done in int, so a tall frame cannot overflow 16 bits. Each side is
    // limited separately: a frame 3000 wide and 1000 high is drawn into 2048 by 1000, and its
    // scaled pixels are the ones counted.
    Rect r = { 0, 0, SInt16(std::min(frame.bottom - frame.top, 2048)), SInt16(std::min(frame.right - frame.left, 2048)) };
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 32, &r, nullptr, nullptr, 0) != noErr)
        return memFullErr;
    CGrafPtr savedPort;
    GDHandle savedDevice;
    GetGWorld(&savedPort, &savedDevice);
    SetGWorld(world, nullptr);
    // Pixels that the picture leaves untouched are counted as well, so they need a defined colour.
    EraseRect(&r);
    DrawPicture(pic, &r);
    // Read before the port is switched back, so that it reflects the drawing. The old port is
    // restored on failure too.
    OSErr err = QDError();
    SetGWorld(savedPort, savedDevice);
    if (err == noErr) {
        record_view(*c, lv::view_of(GetGWorldPixMap(world)));
        if (EmptyRect(&c->sourceRect))
            c->sourceRect = frame;
    }
    DisposeGWorld(world);
    return err;
}

OSErr RetrievePictInfo(PictInfoID id, PictInfo* info, SInt16 colorsRequested)
{
    Collector* c = find(id);
    if (!c)
        return pictInfoIDErr;
    if (!info)
        return paramErr;
    *info = PictInfo {};
    info->hRes = info->vRes = 72 << 16;
    info->depth = c->depth;
    info->sourceRect = c->sourceRect;
    info->pixMapCount = c->pixMapCount;
    // Counts buckets, not exact colours, and includes black and white even when they are kept out
    // of the table.
    info->uniqueColors = SInt32(c->buckets.size());
    // The fields above are already filled in, so a request without a colour table succeeds here.
    if (!(c->verb & returnColorTable))
        return noErr;
    if (colorsRequested < 1 || colorsRequested > 256)
        return colorsRequestedErr;
    std::vector<Bucket> sorted;
    for (const auto& [key, b] : c->buckets) {
        // These keys cover every colour that rounds to black or white at 5 bits, not just the
        // exact two.
        bool blackOrWhite = key == 0 || key == 0x7FFF;
        if ((c->verb & suppressBlackAndWhite) && blackOrWhite)
            continue;
        sorted.push_back(b);
    }
    // The map yields its keys in ascending order and the sort is stable, so equally frequent
    // colours come out in the same order each time.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Bucket& a, const Bucket& b) { return a.count > b.count; });
    CTabHandle t = NewColorTable(colorsRequested);
    if (!t)
        return memFullErr;
    for (int i = 0; i < colorsRequested; ++i) {
        RGBColor rgb { 0, 0, 0 };
        // The table always has the requested length; when there are fewer buckets, the remaining
        // entries stay black.
        if (std::size_t(i) < sorted.size()) {
            const Bucket& b = sorted[std::size_t(i)];
            rgb = { UInt16(b.r / b.count), UInt16(b.g / b.count), UInt16(b.b / b.count) };
        }
        (*t)->ctTable[i] = { SInt16(i), rgb };
    }
    // The record keeps no reference to the table, so it outlives DisposePictInfo.
    info->theColorTable = t;
    return noErr;
}

OSErr DisposePictInfo(PictInfoID id)
{
    if (!collectors().erase(id))
        return pictInfoIDErr;
    return noErr;
}

namespace {
// Runs a whole record for a single item. Once the record exists it is disposed of on success and
// failure alike, and the first error is the one returned.
template<typename Record>
OSErr one_shot(Record record, PictInfo* info, SInt16 verb, SInt16 colorsRequested, SInt16 method, SInt16 version)
{
    PictInfoID id = 0;
    OSErr err = NewPictInfo(&id, verb, colorsRequested, method, version);
    if (err != noErr)
        return err;
    err = record(id);
    if (err == noErr)
        err = RetrievePictInfo(id, info, colorsRequested);
    DisposePictInfo(id);
    return err;
}
}

OSErr GetPictInfo(PicHandle pic, PictInfo* info, SInt16 verb, SInt16 colorsRequested, SInt16 method, SInt16 version)
{
    return one_shot([&](PictInfoID id) { return RecordPictInfo(id, pic); }, info, verb, colorsRequested, method, version);
}

OSErr GetPixMapInfo(PixMapHandle pm, PictInfo* info, SInt16 verb, SInt16 colorsRequested, SInt16 method, SInt16 version)
{
    return one_shot([&](PictInfoID id) { return RecordPixMapInfo(id, pm); }, info, verb, colorsRequested, method, version);
}
