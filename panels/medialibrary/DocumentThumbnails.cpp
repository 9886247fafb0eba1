/*
 * Makes the small pictures that stand for documents and image files in a grid, and keeps the order
 * in which they are to be made. MakeDocumentThumbnail tries a package's own preview image, then
 * the picture in its contents file, and goes to the file's own resource fork when the path is an
 * older document. Image files are averaged down into an offscreen world, and a CopyBits recorded
 * there becomes the picture. A queued path goes from waiting to being made through take(), and
 * stays there until finished() or clear().
 */
#include "panels/medialibrary/DocumentThumbnails.h"

#include "foundation/QDStateSavers.h"
#include "panels/medialibrary/ZQLibraryFolderParser.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Files.h"
#include "platform/files/Resources.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/media/RasterFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>

namespace {

constexpr Rect kPlaceholderFrame = { 0, 0, 128, 128 };

// The unsigned char parameter matters: a negative char passed to tolower is undefined behaviour.
std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The oval in a square that stands for a document whose fork holds no picture. Recorded
// in a scratch world of its own, so that no window is drawn into.
PicHandle placeholder_picture()
{
    GWorldPtr scratch = nullptr;
    const Rect one { 0, 0, 1, 1 };
    if (NewGWorld(&scratch, 32, &one, nullptr, nullptr, 0) != noErr || !scratch)
        return nullptr;
    PicHandle picture = nullptr;
    {
        // The inner block ends the saver's life before the world is disposed of.
        StSaveGWorld saved(scratch);
        picture = OpenPicture(&kPlaceholderFrame);
        if (picture) {
            Rect oval = kPlaceholderFrame;
            FrameOval(&oval);
            ClosePicture();
        }
    }
    DisposeGWorld(scratch);
    return picture;
}

// Null for a missing and for an unreadable image alike, so the caller can go on to the contents
// file.
PicHandle quick_look_picture(const std::string& package)
{
    const std::string png = lv::join_path(lv::join_path(package, "QuickLook"), "Thumbnail.png");
    return lv::path_is_file(png) ? ImageFileThumbnail(png) : nullptr;
}

// Colours count as not premultiplied, and 127 rounds the division: black at alpha 128 gives (0 +
// 32385 + 127) / 255 = 127.
UInt32 over_white(UInt32 pixel)
{
    const UInt32 a = pixel >> 24;
    UInt32 out = 0xFF000000u;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const UInt32 c = (pixel >> shift) & 0xFF;
        out |= ((c * a + 255 * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

// The mean of the source pixels that fall in destination pixel (x, y) of a w x h image.
UInt32 box_average(const lv::RasterImage& image, std::size_t x, std::size_t y, std::size_t w, std::size_t h)
{
    // Neighbouring ranges meet without gaps: 1000 pixels onto 240 give 0–4, 4–8 and at last
    // 995–1000. The x0 + 1 keeps a range from being empty, so n below is never 0.
    const std::size_t x0 = x * image.width / w, x1 = std::max(x0 + 1, (x + 1) * image.width / w);
    const std::size_t y0 = y * image.height / h, y1 = std::max(y0 + 1, (y + 1) * image.height / h);
    std::uint64_t sum[3] = {};
    for (std::size_t sy = y0; sy < y1; ++sy)
        for (std::size_t sx = x0; sx < x1; ++sx) {
            const UInt32 p = over_white(image.pixels[sy * image.width + sx]);
            sum[0] += (p >> 16) & 0xFF;
            sum[1] += (p >> 8) & 0xFF;
            sum[2] += p & 0xFF;
        }
    const std::uint64_t n = (x1 - x0) * (y1 - y0);
    return 0xFF000000u | UInt32((sum[0] / n) << 16) | UInt32((sum[1] / n) << 8) | UInt32(sum[2] / n);
}

}

PicHandle ImageFileThumbnail(const std::string& path, int maxSide)
{
    lv::RasterImage image;
    if (maxSide < 1 || lv::read_raster_file(path, image) != noErr || image.width == 0 || image.height == 0)
        return nullptr;
    const std::size_t longer = std::max(image.width, image.height);
    // 4000 x 3000 with a limit of 240 gives 240 x 180; the max with 1 keeps a 5000 x 10 strip from
    // getting height 0.
    const std::size_t side = std::min<std::size_t>(longer, std::size_t(maxSide));
    const std::size_t w = std::max<std::size_t>(1, image.width * side / longer);
    const std::size_t h = std::max<std::size_t>(1, image.height * side / longer);
    const Rect frame { 0, 0, SInt16(h), SInt16(w) };
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 32, &frame, nullptr, nullptr, 0) != noErr || !world)
        return nullptr;
    PixMapHandle pm = GetGWorldPixMap(world);
    auto* base = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm));
    const long rowBytes = GetPixRowBytes(pm);
    for (std::size_t y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<UInt32*>(base + long(y) * rowBytes);
        for (std::size_t x = 0; x < w; ++x)
            row[x] = box_average(image, x, y, w, h);
    }
    PicHandle picture = nullptr;
    {
        StSaveGWorld saved(world);
        picture = OpenPicture(&frame);
        if (picture) {
            const BitMap* bits = GetPortBitMapForCopyBits(world);
            // Copying the world onto itself changes no pixel but records them all in the open
            // picture, which then no longer needs the world.
            CopyBits(bits, bits, &frame, &frame, srcCopy, nullptr);
            ClosePicture();
        }
    }
    DisposeGWorld(world);
    return picture;
}

PicHandle PicturePreviewOfFile(const std::string& path)
{
    FSSpec fileSpec {};
    if (!lv::path_is_file(path) || lv::spec_from_path(path, &fileSpec) != noErr)
        return nullptr;
    const ResFileRefNum saved = CurResFile();
    const ResFileRefNum file = FSpOpenResFile(&fileSpec, fsRdPerm);
    if (file == -1) {
        UseResFile(saved);
        return nullptr;
    }
    // Get1IndResource searches the current resource file only.
    UseResFile(file);
    Handle resource = Get1IndResource(FOUR_CHAR_CODE("PICT"), 1);
    PicHandle picture = nullptr;
    if (resource && *resource) {
        // Closing the file frees the resources still attached to it, so the handle is detached
        // first.
        DetachResource(resource);
        picture = PicHandle(resource);
    } else {
        if (resource)
            ReleaseResource(resource);
        picture = placeholder_picture();
        if (!picture)
            std::fprintf(stderr, "Lettrovane: no pic preview\n");
    }
    CloseResFile(file);
    UseResFile(saved);
    return picture;
}

PicHandle MakeDocumentThumbnail(const std::string& path)
{
    if (lower(lv::extension_of(path)) == ".zqdx" && lv::path_is_folder(path)) {
        if (PicHandle picture = quick_look_picture(path))
            return picture;
        const std::string contents = lv::join_path(lv::join_path(path, "contents"), "ZQDoc.zqx");
        if (PicHandle picture = PicturePreviewOfFile(contents))
            return picture;
    }
    if (isPathZQ3Doc(path))
        return PicturePreviewOfFile(path);
    return nullptr;
}

// The end of the vector is the newest: with a, b waiting, a request for a leaves b, a and returns
// false.
bool ThumbnailQueue::request(const std::string& path)
{
    const auto at = std::find(m_waiting.begin(), m_waiting.end(), path);
    const bool waited = at != m_waiting.end();
    if (waited)
        m_waiting.erase(at);
    m_waiting.push_back(path);
    return !waited && !making(path);
}

bool ThumbnailQueue::take(std::string* path)
{
    if (m_waiting.empty())
        return false;
    *path = m_waiting.back();
    m_waiting.pop_back();
    // The caller must call finished() for the path afterwards, or making() goes on saying true.
    m_making.insert(*path);
    return true;
}

void ThumbnailQueue::clear()
{
    m_waiting.clear();
    m_making.clear();
}
