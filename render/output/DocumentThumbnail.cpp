#include "render/output/DocumentThumbnail.h"

#include "documents/DocumentServices.h"
#include "foundation/QDStateSavers.h"
#include "foundation/ScopedChange.h"
#include "model/DrawObjects.h"
#include "model/ObjectAccess.h"
#include "model/ObjectBounds.h"
#include "model/StableObjectList.h"
#include "platform/core/MacErrors.h"
#include "platform/files/FileSystem.h"
#include "platform/files/SafeWrite.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/FastPng.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "render/DrawObject.h"
#include "render/page/RenderScale.h"
#include "foundation/DeviceWorlds.h"
#include "foundation/ParallelBands.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<UInt8, FreeDeleter>;

// A zeroed (transparent) 32-bit buffer of the rows, or null when it cannot be had.
Buffer make_buffer(SInt32 height, SInt32 rowBytes)
{
    return Buffer(static_cast<UInt8*>(std::calloc(std::size_t(height), std::size_t(rowBytes))));
}

// A world over the buffer, made current while it lives.
class BufferWorld {
public:
    BufferWorld(UInt8* pixels, SInt32 width, SInt32 height, SInt32 rowBytes)
    {
        Rect r = { 0, 0, SInt16(height), SInt16(width) };
        if (NewGWorldFromPtr(&m_world, 32, &r, nullptr, nullptr, 0x0C, Ptr(pixels), rowBytes) != noErr)
            m_world = nullptr;
        if (m_world) {
            LockPixels(GetGWorldPixMap(m_world));
            SetGWorld(m_world, nullptr);
        }
    }
    // The saved world comes back after the buffer's world is gone (members end last).
    ~BufferWorld()
    {
        if (m_world)
            DisposeGWorld(m_world);
    }
    GWorldPtr world() const { return m_world; }
    BufferWorld(const BufferWorld&) = delete;
    BufferWorld& operator=(const BufferWorld&) = delete;

private:
    StSaveGWorld m_saved;
    GWorldPtr m_world = nullptr;
};

// What a draw writes into the objects it draws: their cache flags, rendered bounds and
// render caches. The thumbnail is drawn while a document is saved, and saving must not
// change the document: every object gets these back as they were, and caches made only
// for the thumbnail go again.
class ObjectDrawState {
public:
    ObjectDrawState()
    {
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
            m_saved.push_back({ h, **h });
    }
    ~ObjectDrawState()
    {
        for (const Saved& s : m_saved) {
            ObjectRec& o = **s.h;
            const bool newDraw = !s.rec.objectCache.ref && o.objectCache.ref;
            const bool newShadow = !s.rec.shadowCache.ref && o.shadowCache.ref;
            if (newDraw || newShadow)
                DeleteObjectRenderCachesNow(s.h, newDraw, newShadow);
            ObjectRec& r = **s.h;
            r.word0 = s.rec.word0;
            r.word2 = s.rec.word2;
            r.word4 = s.rec.word4;
            r.word26 = s.rec.word26;
            r.word60 = s.rec.word60;
            r.word62 = s.rec.word62;
            r.word128 = s.rec.word128;
            r.word130 = s.rec.word130;
            r.rect = s.rec.rect;
            r.totalImageRect = s.rec.totalImageRect;
        }
    }
    ObjectDrawState(const ObjectDrawState&) = delete;
    ObjectDrawState& operator=(const ObjectDrawState&) = delete;

private:
    struct Saved {
        ObjectRecHandle h;
        ObjectRec rec;
    };
    std::vector<Saved> m_saved;
};

// A styled object that will be drawn but has no finished render of its current state.
bool any_object_unrendered()
{
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH) {
        const ObjectRec& o = **h;
        if (IsStyledKind(o.type()) && !o.hidden() && !o.deleted()
            && (!o.objectCache.ref || o.needsCacheReMade() || o.needsShadowCacheReMade()))
            return true;
    }
    return false;
}

// Brings every object's render caches and drawn bounds up to date. A styled object given
// no port to draw into is rendered and not drawn; what draws itself (a picture) draws into
// the current world, one pixel here.
void render_without_drawing()
{
    UInt32 row[4] {};
    BufferWorld scratch(reinterpret_cast<UInt8*>(row), 1, 1, SInt32(sizeof row));
    if (scratch.world())
        DrawAllObjects(0, 0, nullptr, nullptr, 0, false, false, nullptr, Point {}, 0, nullptr);
}

}

SInt32 lv::thumbnail_row_bytes(SInt32 width)
{
    SInt32 rowBytes = (width * 4 + 15) & ~15;
    while (rowBytes > 0 && (rowBytes & (rowBytes - 1)) == 0)
        rowBytes += 16;
    return rowBytes;
}

lv::UpwardCall<bool(const char*)> lv::write_visualizer_thumbnail;

OSErr lv::write_document_thumbnail(const std::string& packagePath)
{
    if (packagePath.empty())
        return fnfErr;
    const std::string visualizerPath = lv::join_path(lv::join_path(packagePath, kThumbnailFolderName), kThumbnailFileName);
    if (lv::write_visualizer_thumbnail(visualizerPath.c_str()))
        return noErr;
    // The grey tables of the render caches' mask worlds live as long as the program.
    GetGreyRampTable();
    GetGreyTable4();
    ObjectDrawState unchanged;
    // Drawing the document for its thumbnail neither adds nor removes objects.
    lv::StableObjectListScope stable;
    // The thumbnail's drawing: every render it makes is let go, or marked stale, after it
    // (ObjectDrawState), so it may render text from a lighter outline.
    const lv::ScopedChange drawing(gDrawingThumbnail, UInt8(1));
    // An object no window has drawn yet knows only its shape's rectangle, not the outline
    // and shadow around it: render those first, or the picture would cut them off.
    if (any_object_unrendered())
        render_without_drawing();
    Rect bounds {};
    UnionObjectBounds(&bounds, true, true);
    if (EmptyRect(&bounds))
        return paramErr;
    const SInt32 width = SInt32(bounds.right) - bounds.left, height = SInt32(bounds.bottom) - bounds.top;
    const SInt32 rowBytes = thumbnail_row_bytes(width);
    Buffer full = make_buffer(height, rowBytes);
    if (!full)
        return memFullErr;
    {
        BufferWorld drawn(full.get(), width, height, rowBytes);
        if (!drawn.world())
            return memFullErr;
        CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
        CGContextRef ctx = CGBitmapContextCreate(full.get(), std::size_t(width), std::size_t(height), 8,
            std::size_t(rowBytes), space, kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
        CGColorSpaceRelease(space);
        if (ctx) {
            // Document point (h, v) lands on image pixel (h - left, v - top).
            CGContextTranslateCTM(ctx, 0, height);
            CGContextScaleCTM(ctx, 1, -1);
            CGContextTranslateCTM(ctx, -bounds.left, -bounds.top);
        }
        // The objects' view coordinates put them at the bounds' place: move the world there.
        Rect placed = bounds;
        SetOrigin(bounds.left, bounds.top);
        ClipRect(&placed);
        DrawAllObjects(0, 0, drawn.world(), nullptr, 0, false, false, nullptr, Point {}, 0, ctx);
        if (ctx)
            CGContextRelease(ctx);
    }

    // Very large documents give a thumbnail of at most kThumbnailMaxSide on its long side.
    SInt32 outWidth = width, outHeight = height, outRowBytes = rowBytes;
    Buffer out;
    if (std::max(width, height) > kThumbnailMaxSide) {
        const double f = double(kThumbnailMaxSide) / double(std::max(width, height));
        outWidth = std::max<SInt32>(1, SInt32(width * f));
        outHeight = std::max<SInt32>(1, SInt32(height * f));
        outRowBytes = thumbnail_row_bytes(outWidth);
        out = make_buffer(outHeight, outRowBytes);
        if (!out)
            return memFullErr;
        GWorldPtr src = nullptr;
        Rect sr = { 0, 0, SInt16(height), SInt16(width) };
        if (NewGWorldFromPtr(&src, 32, &sr, nullptr, nullptr, 0x0C, Ptr(full.get()), rowBytes) != noErr)
            return memFullErr;
        {
            BufferWorld small(out.get(), outWidth, outHeight, outRowBytes);
            if (!small.world()) {
                DisposeGWorld(src);
                return memFullErr;
            }
            Rect dr = { 0, 0, SInt16(outHeight), SInt16(outWidth) };
            ForeColor(blackColor);
            BackColor(whiteColor);
            CopyBits(GetPortBitMapForCopyBits(src), GetPortBitMapForCopyBits(small.world()), &sr, &dr, srcCopy, nullptr);
        }
        DisposeGWorld(src);
        full = std::move(out);
    }

    const std::string folder = lv::join_path(packagePath, kThumbnailFolderName);
    if (!lv::path_is_folder(folder) && lv::create_folder(folder, 0777) != 0)
        return dirNFErr;
    // Written straight from the buffer at zlib's fastest level (a thumbnail is made on
    // every save), through a temporary file: a failed write leaves the old thumbnail.
    lv::SafeFileWrite file(lv::join_path(folder, kThumbnailFileName));
    if (file.status() != noErr)
        return file.status();
    // Its rows are packed in bands on the workers: the buffer is the thumbnail's own.
    if (!lv::write_pixels_png_fast(reinterpret_cast<const uint32_t*>(full.get()), std::size_t(outWidth),
            std::size_t(outHeight), std::size_t(outRowBytes / 4), file.temporary_path().c_str(), true, lv::run_in_parallel))
        return ioErr;
    return file.commit();
}

void WriteDocumentThumbnail(WindowControlBlock* block)
{
    if (OSErr err = lv::write_document_thumbnail(lv::working_copy_path(block)); err != noErr && err != paramErr)
        std::fprintf(stderr, "Thumbnail not written: error %d\n", int(err));
}
