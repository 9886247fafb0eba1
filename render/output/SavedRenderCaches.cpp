/*
 * Turns an object's rendered worlds into a stream of bytes and back again. The table kRecords ties
 * a world to its header bit, its pixel kind and its place in the stream. Saving fills a header
 * from the draw and shadow objects, appends it, then appends a record for the flagged worlds in
 * table order. Restoring decodes the header, builds and registers a new draw object, makes its
 * worlds from the object's own geometry, and reads the records by the same walk of the table. A
 * failed restore deletes the caches and marks the object to be rendered again.
 */
#include "render/output/SavedRenderCaches.h"

#include "export/ExportServices.h"
#include "model/ActiveObject.h"
#include "model/ObjectKinds.h"
#include "render/DrawObjectRegistry.h"
#include "render/composite/MaskOperations.h"
#include "platform/core/ByteOrder.h"
#include "render/composite/PixelCompositing.h"
#include "foundation/DeviceWorlds.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/StyleWidthScaling.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Which of an object's two cache objects holds the world; world_of is handed the matching one.
enum class Owner : UInt8 { Draw, Shadow };
// The finished worlds are members of their own, not elements of worldSlot, so they get negative
// numbers. Loops that ask SlotInUse or index worldSlot must leave these out, hence their tests for
// slot >= 0.
constexpr int kFinishedMask = -1;
constexpr int kFinishedImage = -2;

// One row of the stored order: where a world lives and which header bit announces its record. The
// stream holds no slot numbers, so a record is known only by its bit and its turn; moving a row
// changes the format. Draw slot 7, for instance, is bit 0x0400 of flagsA and a 4-bit record.
struct RecordSlot {
    Owner owner;
    int slot;
    int word; // 0 flagsA, 1 flagsB, 2 flagsC
    UInt16 bit;
    // Written as the record's first byte, and compared on reading with both that byte and the
    // depth of the world to be filled.
    UInt8 kind;
};

// In the stored order.
constexpr RecordSlot kRecords[] = {
    { Owner::Draw, kFinishedMask, 2, 0x1000, kCacheRecord8Bit },
    { Owner::Draw, kFinishedImage, 2, 0x2000, kCacheRecord32Bit },
    { Owner::Draw, 0, 0, 0x4000, kCacheRecord8Bit },
    { Owner::Draw, 1, 0, 0x2000, kCacheRecord8Bit },
    { Owner::Draw, 2, 0, 0x1000, kCacheRecord8Bit },
    { Owner::Draw, 3, 0, 0x0800, kCacheRecord8Bit },
    { Owner::Draw, 4, 1, 0x0010, kCacheRecord8Bit },
    { Owner::Draw, 5, 1, 0x0008, kCacheRecord8Bit },
    { Owner::Draw, 6, 1, 0x0004, kCacheRecord8Bit },
    { Owner::Draw, 7, 0, 0x0400, kCacheRecord4Bit },
    { Owner::Draw, 8, 0, 0x0200, kCacheRecord4Bit },
    { Owner::Draw, 9, 0, 0x0100, kCacheRecord4Bit },
    { Owner::Draw, 10, 0, 0x0080, kCacheRecord32Bit },
    { Owner::Draw, 11, 0, 0x0040, kCacheRecord32Bit },
    { Owner::Draw, 16, 0, 0x0020, kCacheRecord8Bit },
    { Owner::Draw, 17, 0, 0x0010, kCacheRecord8Bit },
    { Owner::Draw, 18, 0, 0x0008, kCacheRecord8Bit },
    { Owner::Draw, 19, 0, 0x0004, kCacheRecord8Bit },
    { Owner::Draw, 20, 0, 0x0002, kCacheRecord8Bit },
    { Owner::Draw, 21, 0, 0x0001, kCacheRecord8Bit },
    { Owner::Draw, 22, 1, 0x8000, kCacheRecord8Bit },
    { Owner::Draw, 23, 1, 0x4000, kCacheRecord8Bit },
    { Owner::Shadow, 0, 1, 0x2000, kCacheRecord8Bit },
    { Owner::Shadow, 1, 1, 0x1000, kCacheRecord8Bit },
    { Owner::Shadow, 2, 1, 0x0800, kCacheRecord8Bit },
    { Owner::Shadow, 3, 1, 0x0400, kCacheRecord8Bit },
    { Owner::Shadow, 4, 1, 0x0002, kCacheRecord8Bit },
    { Owner::Shadow, 5, 1, 0x0001, kCacheRecord8Bit },
    { Owner::Shadow, 6, 2, 0x8000, kCacheRecord8Bit },
    { Owner::Shadow, 7, 1, 0x0200, kCacheRecord4Bit },
    { Owner::Shadow, 8, 1, 0x0100, kCacheRecord4Bit },
    { Owner::Shadow, 9, 1, 0x0080, kCacheRecord4Bit },
    { Owner::Shadow, 10, 1, 0x0040, kCacheRecord32Bit },
    { Owner::Shadow, 11, 1, 0x0020, kCacheRecord32Bit },
};

// The largest world a stored cache may ask for: bigger than any object the page allows.
constexpr SInt64 kMaxStoredWorldPixels = SInt64(16384) * 16384;

// Gives a reference so that FillRenderCacheHeader can set bits through the table. Word numbers
// other than 0 and 1 mean flagsC.
UInt16& word_of(RenderCacheHeader& h, int word) { return word == 0 ? h.flagsA : word == 1 ? h.flagsB : h.flagsC; }
UInt16 word_of(const RenderCacheHeader& h, int word) { return word == 0 ? h.flagsA : word == 1 ? h.flagsB : h.flagsC; }

// Fills in a big-endian length whose four bytes were appended as zeros earlier, because a packed
// size is known only after packing. The bytes at..at + 3 must already exist.
void patch32(std::vector<UInt8>& out, std::size_t at, UInt32 v)
{
    out[at] = UInt8(v >> 24);
    out[at + 1] = UInt8(v >> 16);
    out[at + 2] = UInt8(v >> 8);
    out[at + 3] = UInt8(v);
}
// Big-endian whatever the host: bytes 12 34 (hex) give 0x1234. Neither reader checks a length, so
// the caller must have done so.
UInt16 get16(const UInt8* p) { return UInt16(p[0] << 8 | p[1]); }
UInt32 get32(const UInt8* p) { return UInt32(get16(p)) << 16 | get16(p + 2); }

// Null for a missing object as well as for a world that was not made, so callers test the result
// alone.
GWorldPtr world_of(CDrawObject* o, int slot)
{
    if (!o)
        return nullptr;
    if (slot == kFinishedMask)
        return o->finishedMaskWorld;
    if (slot == kFinishedImage)
        return o->finishedImageWorld;
    // Only real slot numbers get here; a negative one would turn into a huge index.
    return o->worldSlot[std::size_t(slot)];
}

// True when the finished image can stand for the whole object. Then just the two finished records
// are stored, and the layers and shadow worlds are left out.
bool finished_only(const CDrawObject* draw) { return draw && draw->HasFinishedImage() && !draw->finishedImageNeedsMasks; }

// A view of a world's pixels, owning nothing: it holds only while the world lives and stays
// locked.
struct Pixels {
    UInt8* base = nullptr;
    // Bytes from one row to the next, padding included, so rows * rowBytes covers the whole block.
    long rowBytes = 0;
    SInt32 rows = 0;
    SInt32 width = 0;
    SInt16 depth = 0;
};

// Locks the world and leaves it locked, since the base address is used after the return.
bool pixels_of(GWorldPtr world, Pixels& p)
{
    if (!world)
        return false;
    PixMapHandle pm = GetGWorldPixMap(world);
    if (!pm || !LockPixels(pm))
        return false;
    Rect b = (*pm)->bounds;
    p = { reinterpret_cast<UInt8*>(GetPixBaseAddr(pm)), GetPixRowBytes(pm), b.bottom - b.top, b.right - b.left,
        SInt16(GetPixDepth(pm)) };
    // Zero rows pass and give an empty block. A negative count is refused because it would become
    // enormous once cast to size_t.
    return p.base && p.rows >= 0;
}

UInt8 kind_for_depth(SInt16 depth) { return depth == 4 ? kCacheRecord4Bit : depth == 8 ? kCacheRecord8Bit : depth == 32 ? kCacheRecord32Bit : 0; }

// The 50-byte pixel-map record: the geometry of the world, no memory addresses.
void put_pixmap_record(std::vector<UInt8>& out, GWorldPtr world, const Pixels& p)
{
    PixMapHandle pm = GetGWorldPixMap(world);
    const PixMap& m = **pm;
    lv::append_be32(out, 0); // baseAddr
    // The top bit marks a pixel map rather than a bitmap in QuickDraw. The cap keeps a long row
    // out of the two top bits; the reader steps over this record, so a capped value does not
    // affect restoring.
    lv::append_be16(out, UInt16(0x8000 | std::min<long>(p.rowBytes, 0x3FFF)));
    for (SInt16 v : { m.bounds.top, m.bounds.left, m.bounds.bottom, m.bounds.right })
        lv::append_be16(out, UInt16(v));
    lv::append_be16(out, UInt16(m.pmVersion));
    lv::append_be16(out, UInt16(m.packType));
    lv::append_be32(out, UInt32(m.packSize));
    lv::append_be32(out, UInt32(m.hRes));
    lv::append_be32(out, UInt32(m.vRes));
    lv::append_be16(out, UInt16(m.pixelType));
    lv::append_be16(out, UInt16(m.pixelSize));
    lv::append_be16(out, UInt16(m.cmpCount));
    lv::append_be16(out, UInt16(m.cmpSize));
    lv::append_be32(out, m.pixelFormat);
    lv::append_be32(out, 0); // pmTable
    lv::append_be32(out, 0); // pmExt
}

} // namespace

// ---- Header ------------------------------------------------------------------------------

void FillRenderCacheHeader(CDrawObject* draw, CShadowObject* shadow, RenderCacheHeader* header)
{
    // Bits are only added below, so the header must come in zeroed. Without a draw object both
    // scales stay at 100 percent.
    header->savedLineScalePercent = header->savedShadowScalePercent = 100;
    if (draw) {
        header->drawOffsetH = draw->placeOffsetH;
        header->drawOffsetV = draw->placeOffsetV;
        header->savedLineScalePercent = draw->savedLineScalePercent;
        header->savedShadowScalePercent = draw->savedShadowScalePercent;
        // Restoring passes this width to ComputeWorldRects to get the world geometry back.
        header->drawBoundsWidth = SInt16(draw->objectBounds.right - draw->objectBounds.left);
        if (finished_only(draw)) {
            // Both finished bits at once, 0x1000 for the mask and 0x2000 for the image. The early
            // return leaves the layer bits and the shadow's fields untouched.
            header->flagsC |= 0x3000;
            return;
        }
        // Translates slots in use into header bits: draw slot 4 in use sets 0x0010 in flagsB. The
        // finished rows are skipped, since their bits are set only in the branch above.
        for (const RecordSlot& r : kRecords)
            if (r.owner == Owner::Draw && r.slot >= 0 && draw->SlotInUse(r.slot))
                word_of(*header, r.word) |= r.bit;
    }
    // DecodeRenderCacheHeader refuses a header with this bit set.
    header->flagsC &= UInt16(~0x4000);
    if (shadow) {
        header->shadowOffsetH = shadow->placeOffsetH;
        header->shadowOffsetV = shadow->placeOffsetV;
        header->shadowBoundsWidth = SInt16(shadow->objectBounds.right - shadow->objectBounds.left);
        for (const RecordSlot& r : kRecords)
            if (r.owner == Owner::Shadow && shadow->SlotInUse(r.slot))
                word_of(*header, r.word) |= r.bit;
    }
}

// Fills the header as well as returning a size. The size counts pixels unpacked, so it is an
// estimate and not the length of the stream that WriteObjectRenderCache produces.
SInt32 ComputeRenderCacheSize(ObjectRecHandle h, RenderCacheHeader* header)
{
    CDrawObject* draw = GetObjectDrawObject(h);
    // The header is left as it came. From SaveObjectRenderCache that means all zeros, and the
    // stream is the bare header; restoring it fails on the zero scales, and the object is rendered
    // afresh.
    if (!draw)
        return SInt32(kRenderCacheHeaderSize);
    CShadowObject* shadow = GetObjectShadowObject(h);
    FillRenderCacheHeader(draw, shadow, header);
    SInt64 size = SInt64(kRenderCacheHeaderSize);
    for (const RecordSlot& r : kRecords) {
        if (!(word_of(*header, r.word) & r.bit))
            continue;
        if (r.owner == Owner::Shadow && finished_only(draw))
            continue;
        Pixels p;
        // 66 is the 16 bytes in front of a record's body plus the 50-byte pixel-map record. A
        // world of 100 rows of 112 bytes counts as 66 + 11200 = 11266.
        if (pixels_of(world_of(r.owner == Owner::Draw ? draw : shadow, r.slot), p))
            size += 66 + SInt64(p.rows) * p.rowBytes;
    }
    // Summed in 64 bits and capped, so that many large worlds cannot wrap to a negative size.
    return SInt32(std::min<SInt64>(size, INT32_MAX));
}

// Eleven big-endian words, 22 bytes. The order here and the field list in DecodeRenderCacheHeader
// must change together.
void EncodeRenderCacheHeader(const RenderCacheHeader& h, std::vector<UInt8>& out)
{
    for (UInt16 v : { h.flagsA, h.flagsB, h.flagsC })
        lv::append_be16(out, v);
    for (SInt16 v : { h.drawOffsetH, h.drawOffsetV, h.shadowOffsetH, h.shadowOffsetV, h.savedLineScalePercent,
             h.savedShadowScalePercent, h.drawBoundsWidth, h.shadowBoundsWidth })
        lv::append_be16(out, UInt16(v));
}

// The fields are filled before the flags are judged, so after a false the header may hold values
// that must not be used.
Boolean DecodeRenderCacheHeader(std::span<const UInt8> in, RenderCacheHeader* h)
{
    if (in.size() < kRenderCacheHeaderSize)
        return false;
    const UInt8* p = in.data();
    h->flagsA = get16(p);
    h->flagsB = get16(p + 2);
    h->flagsC = get16(p + 4);
    SInt16* fields[] = { &h->drawOffsetH, &h->drawOffsetV, &h->shadowOffsetH, &h->shadowOffsetV,
        &h->savedLineScalePercent, &h->savedShadowScalePercent, &h->drawBoundsWidth, &h->shadowBoundsWidth };
    // The signed fields follow the three flag words: field 4, the line scale, is read at 6 + 2 * 4
    // = 14.
    for (int i = 0; i < 8; ++i)
        *fields[i] = SInt16(get16(p + 6 + 2 * i));
    // Bits the format never sets mark a damaged header.
    return (h->flagsC & 0x4FFF) == 0;
}

// ---- Records ------------------------------------------------------------------------------

OSErr WriteRenderCacheWorld(std::vector<UInt8>& out, UInt8 kind, GWorldPtr world, const Rect* rect, SInt16 shift)
{
    Pixels p;
    if (!pixels_of(world, p))
        return memFullErr;
    // Growing the vectors can throw; callers work with error codes, so it is turned into
    // memFullErr below.
    try {
        std::size_t start = out.size();
        out.push_back(kind);
        out.push_back(kCacheRecordHasPixMap | kCacheRecordHasPixels);
        Rect r = rect ? *rect : Rect {};
        // Without a rectangle the shift is stored as 0 too, whatever was passed.
        lv::append_be16(out, UInt16(rect ? shift : 0));
        for (SInt16 v : { r.top, r.left, r.bottom, r.right })
            lv::append_be16(out, UInt16(v));
        // Holds the place of the body's length, at offset 12 of the record, where the reader looks
        // for it.
        std::size_t countAt = out.size();
        lv::append_be32(out, 0);
        put_pixmap_record(out, world, p);

        const std::size_t rowBytes = std::size_t(p.rowBytes);
        // Every row is stored whole, its padding as it stands in memory, so that a world
        // comes back byte for byte (worlds start cleared, so the padding holds nothing
        // but what the program drew or zeros).
        const std::size_t total = std::size_t(p.rows) * rowBytes;
        if (kind == kCacheRecord32Bit && p.depth == 32) {
            // Three planes of red, green and blue in memory order; alpha is not stored.
            const std::size_t planeSize = total / 4;
            // PackBits shortens runs of equal bytes. Interleaved pixels of one colour seldom have
            // such runs, while a plane of one component does.
            std::vector<UInt8> planes[3];
            for (auto& plane : planes)
                plane.resize(planeSize);
            const UInt8* bytes = p.base;
            for (std::size_t i = 0; i < planeSize; ++i, bytes += 4) {
                // Read as a host-order word, so the shifts pick the components by value and not by
                // byte position.
                UInt32 px;
                std::memcpy(&px, bytes, 4);
                planes[0][i] = UInt8(px >> 16);
                planes[1][i] = UInt8(px >> 8);
                planes[2][i] = UInt8(px);
            }
            // Sixteen bytes in front of the planes: two zero words, then the three packed lengths
            // at offsets 4, 8 and 12, filled in as each plane is packed.
            std::size_t planeHeader = out.size();
            lv::append_be16(out, 0);
            lv::append_be16(out, 0);
            lv::append_be32(out, 0);
            lv::append_be32(out, 0);
            lv::append_be32(out, 0);
            for (int c = 0; c < 3; ++c) {
                std::size_t before = out.size();
                PackBitsInChunks(planes[c].data(), planeSize, out);
                patch32(out, planeHeader + 4 + 4 * std::size_t(c), UInt32(out.size() - before));
            }
        } else {
            PackBitsInChunks(p.base, total, out);
        }
        // The length leaves out its own four bytes: with countAt at 100 and the buffer ending at
        // 1154 it is 1050, that is 50 for the pixel-map record and 1000 of packed pixels.
        patch32(out, countAt, UInt32(out.size() - countAt - 4));
        (void)start;
    } catch (const std::bad_alloc&) {
        return memFullErr;
    }
    return noErr;
}

// Fills a world that already exists; the record cannot create or resize one. After an error the
// world may be partly overwritten, but the cursor has not moved.
OSErr ReadRenderCacheWorld(GWorldPtr world, UInt8 expectedKind, std::span<const UInt8> data, std::size_t* cursor,
    Rect* rectOut, SInt16* shiftOut)
{
    Pixels p;
    if (!pixels_of(world, p) || kind_for_depth(p.depth) != expectedKind)
        return paramErr;
    std::size_t at = *cursor;
    // The first test keeps the subtraction from wrapping below zero when the cursor lies past the
    // end.
    if (at > data.size() || data.size() - at < kRenderCacheRecordHeaderSize)
        return paramErr;
    const UInt8* head = data.data() + at;
    UInt8 kind = head[0], flags = head[1];
    UInt32 count = get32(head + 12);
    // Unknown flag bits are refused, because their data could not be stepped over correctly.
    if (kind != expectedKind || (flags & ~(kCacheRecordHasPixMap | kCacheRecordHasPixels)) != 0)
        return paramErr;
    at += kRenderCacheRecordHeaderSize;
    if (count > data.size() - at)
        return paramErr;
    std::span<const UInt8> body = data.subspan(at, count);
    std::size_t used = 0;
    // Only stepped over: the row length and row count come from the world itself, never from the
    // stored geometry.
    if (flags & kCacheRecordHasPixMap) {
        if (body.size() < kStoredPixMapSize)
            return paramErr;
        used = kStoredPixMapSize;
    }
    const std::size_t rowBytes = std::size_t(p.rowBytes);
    const std::size_t total = std::size_t(p.rows) * rowBytes;
    if (flags & kCacheRecordHasPixels) {
        std::span<const UInt8> packed = body.subspan(used);
        if (kind == kCacheRecord32Bit && p.depth == 32) {
            if (packed.size() < 16 || (get16(packed.data()) & 0x8000))
                return paramErr;
            UInt32 sizes[3] = { get32(packed.data() + 4), get32(packed.data() + 8), get32(packed.data() + 12) };
            // Added in 64 bits so that three large lengths cannot wrap to a small sum. As the sum
            // must equal the bytes after the plane header, the offsets used below stay inside the
            // data.
            UInt64 sum = UInt64(sizes[0]) + sizes[1] + sizes[2];
            if (sum != packed.size() - 16)
                return paramErr;
            const std::size_t planeSize = total / 4;
            std::vector<UInt8> plane;
            try {
                plane.resize(planeSize);
            } catch (const std::bad_alloc&) {
                return memFullErr;
            }
            std::size_t offset = 16;
            for (int c = 0; c < 3; ++c) {
                std::size_t consumed = 0;
                // A plane must use up exactly its stated length; otherwise the next one would
                // start at the wrong byte.
                if (!UnpackBitsInChunks(packed.data() + offset, sizes[c], plane.data(), planeSize, &consumed)
                    || consumed != sizes[c])
                    return paramErr;
                offset += sizes[c];
                // Red, green and blue go to bits 16, 8 and 0, matching the order in which the
                // writer split them.
                int shift = 16 - 8 * c;
                for (std::size_t i = 0; i < planeSize; ++i) {
                    UInt32& px = reinterpret_cast<UInt32*>(p.base)[i];
                    // Replaces one component per pass and leaves the other two alone. Alpha
                    // becomes 255 because it is not stored; for the finished image, restore takes
                    // it from the mask afterwards.
                    px = (px & ~(0xFFu << shift)) | (UInt32(plane[i]) << shift) | 0xFF000000u;
                }
            }
        } else {
            std::size_t consumed = 0;
            if (!UnpackBitsInChunks(packed.data(), packed.size(), p.base, total, &consumed) || consumed != packed.size())
                return paramErr;
        }
    } else if (used != body.size()) {
        // Without pixels the body may hold nothing but the pixel-map record; leftover bytes mean a
        // damaged record.
        return paramErr;
    }
    // The results and the cursor are set only now, once the whole record has been accepted.
    if (rectOut)
        *rectOut = { SInt16(get16(head + 4)), SInt16(get16(head + 6)), SInt16(get16(head + 8)), SInt16(get16(head + 10)) };
    if (shiftOut)
        *shiftOut = SInt16(get16(head + 2));
    *cursor = at + count;
    return noErr;
}

// ---- Objects -------------------------------------------------------------------------------

OSErr WriteObjectRenderCache(ObjectRecHandle h, std::vector<UInt8>& out, const RenderCacheHeader& header)
{
    // The header must be the one filled for this object in its present state: its bits alone
    // decide which records are written.
    CDrawObject* draw = GetObjectDrawObject(h);
    CShadowObject* shadow = GetObjectShadowObject(h);
    for (const RecordSlot& r : kRecords) {
        if (!(word_of(header, r.word) & r.bit))
            continue;
        // The shadow rows stand last in the table, so nothing is left to write.
        if (r.owner == Owner::Shadow && finished_only(draw))
            break;
        CDrawObject* owner = r.owner == Owner::Draw ? draw : shadow;
        GWorldPtr world = world_of(owner, r.slot);
        if (!world)
            continue;
        const Rect* rect = nullptr;
        // The finished mask and slots 0 to 6 carry the owner's content bounds; other records get
        // an empty rectangle. The restoring loop makes the same choice and must be kept in step.
        if (r.slot == kFinishedMask || (r.slot >= 0 && r.slot <= 6))
            rect = &owner->maskContentBounds;
        OSErr err = WriteRenderCacheWorld(out, r.kind, world, rect, 0);
        if (err != noErr)
            return err;
    }
    return noErr;
}

// Appends to the buffer, leaving what it already holds. The size is not needed here; the call is
// made for the header, which must be complete before it is encoded because its flags are not
// patched later.
OSErr SaveObjectRenderCache(ObjectRecHandle h, std::vector<UInt8>& out)
{
    RenderCacheHeader header {};
    ComputeRenderCacheSize(h, &header);
    EncodeRenderCacheHeader(header, out);
    return WriteObjectRenderCache(h, out, header);
}

namespace {

// Puts the line and shadow scale of the stored render back for the duration.
class ScopedStyleScale {
public:
    ScopedStyleScale(SInt16 line, SInt16 shadow)
        : m_line(gCurrentStyleSettings.lineWidthPercent)
        , m_shadow(gCurrentStyleSettings.shadowOffsetPercent)
    {
        gCurrentStyleSettings.lineWidthPercent = line;
        gCurrentStyleSettings.shadowOffsetPercent = shadow;
    }
    // Runs on leaving the scope, so the current settings return before restore goes on to compute
    // the world rectangles.
    ~ScopedStyleScale()
    {
        gCurrentStyleSettings.lineWidthPercent = m_line;
        gCurrentStyleSettings.shadowOffsetPercent = m_shadow;
    }
    ScopedStyleScale(const ScopedStyleScale&) = delete;
    ScopedStyleScale& operator=(const ScopedStyleScale&) = delete;

private:
    SInt16 m_line, m_shadow;
};

// Returns at the first error without tidying up: the new draw object is tied to the object early,
// and RestoreObjectRenderCache deletes whatever was built.
OSErr restore(ObjectRecHandle h, std::span<const UInt8> data)
{
    RenderCacheHeader header {};
    if (!DecodeRenderCacheHeader(data, &header))
        return paramErr;
    std::size_t cursor = kRenderCacheHeaderSize;
    if (header.flagsA & 0x8000) {
        // The image block belongs to the panel's image fill, which the document reader
        // restores; here it is only stepped over.
        if (data.size() - cursor < 16)
            return paramErr;
        // The block's length sits at offset 12 of its 16-byte head, as in a world record. It is
        // compared with what remains, so adding it cannot pass the end.
        UInt32 n = get32(data.data() + cursor + 12);
        cursor += 16;
        if (n > data.size() - cursor)
            return paramErr;
        cursor += n;
    }
    auto in_range = [](SInt16 v, SInt16 lo, SInt16 hi) { return v >= lo && v <= hi; };
    // Zero or negative scales and widths stop here, before they reach the style and geometry
    // calculations.
    if (!in_range(header.savedLineScalePercent, 1, 10000) || !in_range(header.savedShadowScalePercent, 1, 10000)
        || !in_range(header.drawBoundsWidth, 1, 16384))
        return paramErr;

    SetActiveObject(h);
    auto owned = std::make_unique<CDrawObject>();
    CDrawObject* draw = owned.get();
    // The registry takes ownership; the plain pointer was taken beforehand and keeps pointing at
    // the same object. A zero reference means it was not registered.
    UInt32 ref = lv::register_cache(std::move(owned));
    if (!ref)
        return memFullErr;
    (*h)->objectCache.ref = ref;
    if (!draw->Init(h, true, nullptr, 0, 0))
        return paramErr;
    draw->placeOffsetH = header.drawOffsetH;
    draw->placeOffsetV = header.drawOffsetV;
    draw->savedLineScalePercent = header.savedLineScalePercent;
    draw->savedShadowScalePercent = header.savedShadowScalePercent;
    {
        ScopedStyleScale scale(header.savedLineScalePercent, header.savedShadowScalePercent);
        ScaleCurrentStyleWidths();
        // Computed under the stored scales, so that the margin is that of the saved render and not
        // of the scale now in use.
        draw->worldMargin = draw->ComputeStyleOutset(nullptr);
    }
    // The world geometry is recomputed from the object, never taken from the file.
    draw->ComputeWorldRects(false, false, 0, 0, 0, header.drawBoundsWidth, false);
    const Rect& wr = draw->worldRect;
    // Multiplied in 64 bits: 20000 by 15000 is 300,000,000 pixels, over the limit of 268,435,456,
    // and is refused before memory is asked for.
    if (SInt64(wr.right - wr.left) * SInt64(wr.bottom - wr.top) > kMaxStoredWorldPixels || EmptyRect(&wr))
        return paramErr;

    // Wanted slots from the header, then the worlds made in one go.
    bool anySlot = false;
    for (const RecordSlot& r : kRecords)
        if (r.owner == Owner::Draw && r.slot >= 0 && (word_of(header, r.word) & r.bit)) {
            // Both marks are set before AllocateWorlds is called. A stream with only the finished
            // pair marks no slot and skips that call.
            draw->SetSlotWanted(r.slot, true);
            draw->SetSlotInUse(r.slot, true);
            anySlot = true;
        }
    if (anySlot && draw->AllocateWorlds(false, false, 0, 0, true, 0, true, true, true, false) != noErr)
        return memFullErr;

    OSErr err = noErr;
    bool finishedMask = false, finishedImage = false;
    for (const RecordSlot& r : kRecords) {
        if (!(word_of(header, r.word) & r.bit))
            continue;
        if (r.owner == Owner::Shadow) {
            if (finished_only(draw))
                break;
            // Shadow worlds are rendered again from the restored object.
            return paramErr;
        }
        GWorldPtr world = nullptr;
        if (r.slot == kFinishedMask || r.slot == kFinishedImage) {
            GWorldPtr& target = r.slot == kFinishedMask ? draw->finishedMaskWorld : draw->finishedImageWorld;
            if (!target) {
                CTabHandle table = nullptr;
                // The 8-bit mask needs a grey table; the 32-bit image has direct colours and takes
                // none.
                if (r.slot == kFinishedMask)
                    table = GetGreyRampTable();
                if (NewGWorld(&target, r.slot == kFinishedMask ? 8 : 32, &wr, table, nullptr, 0) != noErr)
                    return memFullErr;
            }
            world = target;
            (r.slot == kFinishedMask ? finishedMask : finishedImage) = true;
        } else {
            world = draw->worldSlot[std::size_t(r.slot)];
        }
        Rect rect {};
        SInt16 shift = 0;
        err = ReadRenderCacheWorld(world, r.kind, data, &cursor, &rect, &shift);
        if (err != noErr)
            return err;
        if (r.slot == kFinishedMask || (r.slot >= 0 && r.slot <= 6)) {
            // A stored content rectangle is kept only inside the world.
            Rect clipped;
            // In a world of 0, 0, 100, 100 (top, left, bottom, right) a stored -5, 10, 60, 120
            // becomes 0, 10, 60, 100, and one wholly outside becomes empty. Several records can
            // set this field; the last one read stands.
            draw->maskContentBounds = SectRect(&rect, &wr, &clipped) ? clipped : Rect {};
        }
    }
    // The data must be exactly one object's cache: bytes left over show that header and records
    // disagree.
    if (cursor != data.size())
        return paramErr;
    // The finished worlds are useful only as a pair, since the image was stored without its alpha.
    if (finishedMask != finishedImage)
        return paramErr;
    if (finishedMask) {
        draw->finishedImageRect = wr;
        MaskToAlpha32(GetGWorldPixMap(draw->finishedImageWorld), GetGWorldPixMap(draw->finishedMaskWorld), &wr, false);
    }
    // Reading left the worlds locked, as pixels_of does not unlock them.
    draw->UnlockWorlds();
    return noErr;
}

} // namespace

// Success brings back the draw cache alone, so the shadow stays marked for remaking. The data is
// either accepted whole or leaves the object without caches, to be rendered again.
OSErr RestoreObjectRenderCache(ObjectRecHandle h, std::span<const UInt8> data)
{
    if (!h || !*h || !IsStyledKind((*h)->type()))
        return paramErr;
    // The old caches go first, because restore overwrites the object's cache reference.
    DeleteObjectRenderCachesNow(h, true, true);
    OSErr err = restore(h, data);
    if (err != noErr) {
        // Removes the half-filled draw object, so that no partly read world can be drawn.
        DeleteObjectRenderCachesNow(h, true, true);
        (*h)->set_needsCacheReMade(1);
        (*h)->set_needsShadowCacheReMade(1);
        // Callers see two failures only: lack of memory, or data that cannot be used.
        return err == memFullErr ? err : OSErr(paramErr);
    }
    (*h)->set_needsCacheReMade(0);
    (*h)->set_needsShadowCacheReMade(1);
    return noErr;
}
