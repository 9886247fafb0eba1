/*
 * Draws the current document's page into a buffer of 32-bit words and uploads it as a texture.
 * LoadZQTextureFromCurDocCGImage calls DrawCurrentDocumentArtwork, which picks a whole reduction
 * factor and lays a GWorld and a Quartz context over the same buffer, so both drawing systems
 * write the same pixels. The alpha is divided out only after both are gone. Object marks choose
 * what a die-cut pass draws, so they are saved before that and put back after.
 */
#include "visualizer/ArtworkTexture.h"

#include "foundation/QDStateSavers.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/DrawObjects.h"
#include "model/ObjectList.h"
#include "platform/gl/OpenGL.h"
#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "tools/ToolServices.h"

#include <algorithm>
#include <new>

SInt32 ArtworkReductionFactor(SInt32 width, SInt32 height, SInt32 maxSide)
{
    // The division rounds up, so the longest side never ends above the limit: 10000 by 3000 with a
    // limit of 4096 gives (10000 + 4095) / 4096 = 3. A limit of zero or less means no reduction.
    const SInt32 longest = std::max(width, height);
    if (maxSide <= 0 || longest <= maxSide)
        return 1;
    return (longest + maxSide - 1) / maxSide;
}

void UnpremultiplyWords(std::uint32_t* words, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t w = words[i];
        const std::uint32_t a = w >> 24;
        // Opaque words are already straight, and alpha 0 would divide by zero; both stay as they
        // are.
        if (a == 0 || a == 255)
            continue;
        // Rounds to nearest: alpha 128 and channel 64 give (16320 + 64) / 128 = 128. The cap at
        // 255 keeps a channel larger than its alpha from spilling into its neighbour.
        auto straight = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
        words[i] = (a << 24) | (straight((w >> 16) & 0xFF) << 16) | (straight((w >> 8) & 0xFF) << 8) | straight(w & 0xFF);
    }
}

namespace {

// Each object's mark, put back after a pass has marked the objects it draws (the marks
// also carry a saved selection).
class SavedMarks {
public:
    SavedMarks()
    {
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
            m_saved.push_back({ h, (*h)->marked() != 0 });
    }
    ~SavedMarks()
    {
        // A handle whose object has gone since the marks were taken holds null and is skipped.
        for (const Saved& s : m_saved)
            if (*s.h)
                (*s.h)->set_marked(s.marked);
    }
    SavedMarks(const SavedMarks&) = delete;
    SavedMarks& operator=(const SavedMarks&) = delete;

private:
    struct Saved {
        ObjectRecHandle h;
        bool marked;
    };
    std::vector<Saved> m_saved;
};

}

ArtworkImage DrawCurrentDocumentArtwork(bool dieCutPass)
{
    ArtworkImage image;
    const Rect page = gCurDocTemplate.overallBounds;
    const SInt32 pageWidth = SInt32(page.right) - page.left, pageHeight = SInt32(page.bottom) - page.top;
    if (pageWidth <= 0 || pageHeight <= 0)
        return image;
    const SInt32 f = ArtworkReductionFactor(pageWidth, pageHeight, kArtworkTextureMaxSide);
    // Both sides round up so no page edge is lost, then the width goes up to a multiple of 4. With
    // factor 3, 10000 by 3000 becomes 3336 by 1000. As 4096 is itself a multiple of 4, the limit
    // still holds.
    const SInt32 width = ((pageWidth + f - 1) / f + 3) & ~3, height = (pageHeight + f - 1) / f;
    try {
        image.words.assign(std::size_t(width) * std::size_t(height), 0);
    } catch (const std::bad_alloc&) {
        return image;
    }
    const SInt32 rowBytes = width * 4;
    GWorldPtr world = nullptr;
    Rect bounds = { 0, 0, SInt16(height), SInt16(width) };
    // The GWorld draws straight into the vector's memory, so the vector must not be resized until
    // the world is disposed of.
    if (NewGWorldFromPtr(&world, 32, &bounds, nullptr, nullptr, 0x0C, Ptr(image.words.data()), rowBytes) != noErr || !world) {
        image.words.clear();
        return image;
    }
    {
        StSaveGWorld saved;
        LockPixels(GetGWorldPixMap(world));
        SetGWorld(world, nullptr);
        CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
        CGContextRef ctx = CGBitmapContextCreate(image.words.data(), std::size_t(width), std::size_t(height), 8,
            std::size_t(rowBytes), space, kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
        CGColorSpaceRelease(space);
        if (ctx) {
            // Page point (h, v) lands on pixel ((h - left) / f, (v - top) / f), top row first.
            CGContextTranslateCTM(ctx, 0, height);
            CGContextScaleCTM(ctx, 1, -1);
            CGContextScaleCTM(ctx, 1.0 / f, 1.0 / f);
            CGContextTranslateCTM(ctx, -page.left, -page.top);
        }
        SetOrigin(page.left, page.top);
        if (!dieCutPass && CountLiveDieCutObjects() == 0) {
            DrawAllObjects(0, 0, world, nullptr, 0, false, false, nullptr, Point {}, 0, ctx);
        } else {
            // Must come before MarkDieCutObjects, which changes the marks being saved; they return
            // when this block ends.
            SavedMarks marks;
            MarkDieCutObjects(dieCutPass);
            DrawAllObjects(0, 0, world, nullptr, 0, false, true, nullptr, Point {}, 0, ctx);
        }
        if (ctx)
            CGContextRelease(ctx);
    }
    DisposeGWorld(world);
    UnpremultiplyWords(image.words.data(), image.words.size());
    // Set only on success, so every early return leaves a zero size along with empty words.
    image.width = width;
    image.height = height;
    image.factor = f;
    return image;
}

void LoadZQTextureFromCurDocCGImage(std::uint32_t textureName, bool, bool dieCutPass)
{
    if (gOverlayTrackingActive || !textureName)
        return;
    // Drawing the document can use GL contexts of its own (distorted image fills): the
    // view's context is made current again before the texture is touched.
    AGLContext context = aglGetCurrentContext();
    const ArtworkImage image = DrawCurrentDocumentArtwork(dieCutPass);
    aglSetCurrentContext(context);
    if (image.words.empty())
        return;
    const Rect& page = gCurDocTemplate.overallBounds;
    const SInt32 w = page.right - page.left, h = page.bottom - page.top;
    // Tested on the page's size, not the reduced image's: 1024 & 1023 is 0, while 1000 & 999 is
    // not.
    const bool powers = w > 0 && h > 0 && (w & (w - 1)) == 0 && (h & (h - 1)) == 0;
    glBindTexture(GL_TEXTURE_2D, textureName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, powers ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, powers ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    // The artwork is seen smaller or larger than drawn as the model turns: filter it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // This format and type pair reads each word as 0xAARRGGBB in the machine's own byte order,
    // matching the buffer.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
        image.words.data());
    (void)glGetError();
    glBindTexture(GL_TEXTURE_2D, 0);
}
