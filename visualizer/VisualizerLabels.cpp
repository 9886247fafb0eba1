/*
 * Keeps the picture for each of the six labels, works out where each label lies on the fold-up
 * template, and draws them flat on the page, into a layered export or into a PDF or PNG file. The
 * picture drawn is the label's newest media frame when that gives an image, and otherwise the
 * chosen picture held in g_labels. A label's sliders and size basis become fractions of the
 * template with v running up, and those become points with y running down, which is the space the
 * drawing loop works in. The page view and the export share that loop, so both place labels alike.
 * VisualizerImageKey hashes the same inputs, so it must be extended whenever the drawing starts to
 * depend on something new.
 */
#include "visualizer/VisualizerLabels.h"

#include "foundation/OutputState.h"
#include "foundation/ResetRegistry.h"
#include "model/CurrentDocument.h"
#include "model/ObjectListUtilities.h"
#include "platform/files/SafeWrite.h"
#include "platform/quartz/CGColor.h"
#include "platform/quartz/CGPDFContext.h"
#include "render/page/PageBackground.h"
#include "visualizer/MediaAssignment.h"
#include "visualizer/PackagingModelGeometry.h"
#include "visualizer/ZQVisualizer.h"
#include "visualizer/records/FoldUpTemplateGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Holds one reference to each non-null entry of both picture arrays, so replacing an entry means
// releasing the old one. The arrays share one index, the label 0..5.
struct LabelImages {
    std::array<CGImageRef, kVisualizerLabelCount> image {};
    std::array<std::uint32_t, kVisualizerLabelCount> generation {};
    // The last media frame each label was drawn from, and its picture.
    std::array<std::shared_ptr<const MediaFrame>, kVisualizerLabelCount> mediaFrame {};
    // Null when there is no frame or when the frame could not be made into a picture;
    // label_picture then falls back to the chosen picture.
    std::array<CGImageRef, kVisualizerLabelCount> mediaImage {};
};
LabelImages g_labels;

// Media pictures are released before the frames they were made from, so the frames' words outlast
// them.
void reset_label_images()
{
    for (CGImageRef& image : g_labels.image) {
        if (image)
            CGImageRelease(image);
        image = nullptr;
    }
    g_labels.generation = {};
    for (CGImageRef& image : g_labels.mediaImage) {
        if (image)
            CGImageRelease(image);
        image = nullptr;
    }
    g_labels.mediaFrame = {};
}
const lv::RegisterReset g_reset_label_images("visualizer label pictures", 47, reset_label_images);

bool valid_label(int label) { return label >= 0 && label < kVisualizerLabelCount; }

// A bitmap of w × h premultiplied device RGB words, as every label picture is made.
CGContextRef new_label_bitmap(std::size_t w, std::size_t h)
{
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    // Alpha first in host byte order makes each pixel one 32-bit word 0xAARRGGBB, the layout
    // word() builds. The caller owns the context and must handle null.
    CGContextRef c = CGBitmapContextCreate(nullptr, w, h, 8, w * 4, rgb,
        CGBitmapInfo(kCGImageAlphaPremultipliedFirst) | kCGBitmapByteOrder32Host);
    CGColorSpaceRelease(rgb);
    return c;
}

// A small hash for the glass's droplets: the same picture every time.
std::uint32_t mix(std::uint32_t x)
{
    // The unsigned multiplications wrap by definition, so the result is the same on every
    // platform. Zero maps to zero.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Packs an opaque pixel; with full alpha, premultiplied and straight colour are the same. Each
// channel is clamped and rounded, so 0.5 gives 128 and word(0, 0.5, 0.5) is 0xFF008080.
std::uint32_t word(double r, double g, double b)
{
    auto c = [](double v) { return std::uint32_t(std::clamp(v, 0.0, 1.0) * 255 + 0.5); };
    return 0xFF000000u | (c(r) << 16) | (c(g) << 8) | c(b);
}

}

// The reference is borrowed: a caller that keeps the picture beyond the next change must retain
// it.
CGImageRef VisualizerLabelImage(int label) { return valid_label(label) ? g_labels.image[std::size_t(label)] : nullptr; }

void SetVisualizerLabelImage(int label, CGImageRef image)
{
    if (!valid_label(label))
        return;
    CGImageRef& slot = g_labels.image[std::size_t(label)];
    // Retain comes before release because the new picture may be the one already in the slot, and
    // releasing first could destroy it.
    if (image)
        CGImageRetain(image);
    if (slot)
        CGImageRelease(slot);
    slot = image;
    // Counts even when the same picture, or null, is set again.
    ++g_labels.generation[std::size_t(label)];
}

std::uint32_t VisualizerLabelImageGeneration(int label)
{
    return valid_label(label) ? g_labels.generation[std::size_t(label)] : 0;
}

const char* VisualizerLabelImageRowTitle(int row)
{
    static const char* const kTitles[kVisualizerLabelImageRowCount] = { "None", "Gradient", "Condensed glass", "Camera",
        "Movie", "Composition", "Own picture…" };
    return row >= 0 && row < kVisualizerLabelImageRowCount ? kTitles[row] : "";
}

CGImageRef CreateMirroredVisualizerLabelImage(CGImageRef image)
{
    if (!image)
        return nullptr;
    const std::size_t w = CGImageGetWidth(image), h = CGImageGetHeight(image);
    CGContextRef c = new_label_bitmap(w, h);
    if (!c)
        return nullptr;
    // Together these two steps send x to w - x, so the left edge lands on the right edge. Without
    // the translation the flipped picture would fall outside the bitmap.
    CGContextTranslateCTM(c, CGFloat(w), 0);
    CGContextScaleCTM(c, -1, 1);
    CGContextDrawImage(c, CGRectMake(0, 0, CGFloat(w), CGFloat(h)), image);
    CGImageRef mirrored = CGBitmapContextCreateImage(c);
    CGContextRelease(c);
    return mirrored;
}

CGImageRef CreateVisualizerStockLabelImage(int label, int row)
{
    if (!valid_label(label) || (row != kLabelImageGradient && row != kLabelImageGlass))
        return nullptr;
    constexpr int kSize = 256;
    CGContextRef c = new_label_bitmap(kSize, kSize);
    if (!c)
        return nullptr;
    auto* pixels = static_cast<std::uint32_t*>(CGBitmapContextGetData(c));
    // The stride is read back from the context, since a row may be longer than the 256 words that
    // are drawn.
    const std::size_t rowWords = CGBitmapContextGetBytesPerRow(c) / 4;
    // Label 1 runs from black to white, the others from teal to white; the glass takes
    // a tint of its own for each label.
    static const double kGlass[kVisualizerLabelCount][3] = { { 0.25, 0.6, 0.3 }, { 0.75, 0.5, 0.15 },
        { 0.2, 0.4, 0.8 }, { 0.75, 0.2, 0.2 }, { 0.5, 0.35, 0.2 }, { 0.45, 0.5, 0.4 } };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Runs from exactly 0 in the first row to exactly 1 in row 255.
            const double t = double(y) / (kSize - 1);
            std::uint32_t w;
            if (row == kLabelImageGradient) {
                w = label == 0 ? word(t, t, t) : word(t, 0.5 + 0.5 * t, 0.5 + 0.5 * t);
            } else {
                const double* g = kGlass[label];
                // Droplets on a cell grid: each cell one bead, lit at its upper left.
                const int cell = 16, cx = x / cell, cy = y / cell;
                // The hash depends only on the cell and the label, so all 256 pixels of a cell
                // agree on one bead. In the first cell of label 0 the input is 0, the hash is 0,
                // and the bead has radius 3 and its centre at (4, 4).
                const std::uint32_t h = mix(std::uint32_t(cx * 7919 + cy * 104729 + label * 31));
                const double r = 3 + double(h % 5);
                // Radius is 3..7 and the centre lies 4..11 pixels into the cell. A large bead near
                // an edge is cut off there, because the neighbouring pixels follow their own
                // cell's bead.
                const double bx = cx * cell + 4 + double((h >> 8) % 8), by = cy * cell + 4 + double((h >> 16) % 8);
                // Distance in units of the radius: 0 at the centre, 1 at the rim.
                const double d = std::hypot(x - bx, y - by) / r;
                // The ground is 0.55 at the top and bottom and swells to 0.75 halfway down.
                double shade = 0.55 + 0.2 * std::sin(t * 3.14159);
                // Both terms carry (1 - d), so the bead fades into the ground at its rim without a
                // step. The second is positive up and left of the centre and negative down and
                // right of it, which gives the lit side.
                if (d < 1)
                    shade += 0.35 * (1 - d) - 0.15 * ((x - bx) + (y - by)) / r * (1 - d);
                // A strong channel can pass 1 here: 0.8 * 1.4 does so once shade is above about
                // 0.89. word() clamps it.
                w = word(g[0] * shade * 1.4, g[1] * shade * 1.4, g[2] * shade * 1.4);
            }
            pixels[std::size_t(y) * rowWords + std::size_t(x)] = w;
        }
    CGImageRef image = CGBitmapContextCreateImage(c);
    CGContextRelease(c);
    return image;
}

bool VisualizerLabelRowCanMirror(int label, int row)
{
    if (row == kLabelImageCamera)
        return true;
    return label == 0 && (row == kLabelImageGradient || row == kLabelImageGlass);
}

int LabelSizeBasisFromPopupItem(int item)
{
    // Item 2 is the separator and falls back to the sliders. The regions therefore sit one item
    // above their basis: item 3 is basis 2, item 8 is basis 7.
    static const int kBasis[9] = { 0, 1, 0, 2, 3, 4, 5, 6, 7 };
    return item >= 0 && item < 9 ? kBasis[item] : 0;
}

int PopupItemFromLabelSizeBasis(int basis)
{
    // The inverse of the table above, skipping item 2. Change both together, or a stored basis
    // will show as a different item.
    static const int kItem[8] = { 0, 1, 3, 4, 5, 6, 7, 8 };
    return basis >= 0 && basis < 8 ? kItem[basis] : 0;
}

const char* LabelSizeBasisPopupTitle(int item)
{
    static const char* const kTitles[9] = { "By the sliders", "Whole template", "-", "Front", "Side", "Back",
        "Other side", "Top", "Bottom" };
    return item >= 0 && item < 9 ? kTitles[item] : "";
}

VisualizerLabelFractions LabelRectForSizeBasis(const VisualizerLabelSliders& sliders, int sizeBasis)
{
    if (sizeBasis == 0)
        return LabelFractionsFromSliders(sliders);
    // Basis 1, a basis out of range and a document without a fold-up template all answer this
    // default, the full 0..1 rectangle.
    VisualizerLabelFractions whole;
    if (sizeBasis < 2 || sizeBasis > 7 || !IsFoldUpDocKind())
        return whole;
    Float32 regions[6][4] = {};
    ComputeTemplateLabelRegions(regions);
    float left = 0, bottom = 0, right = 1, top = 1;
    GetLabelBoundsForSizeBasis(&regions[0][0], sizeBasis, &left, &bottom, &right, &top);
    // A template not laid out yet has no regions: the label takes the whole artwork.
    if (!(right > left && top > bottom))
        return whole;
    VisualizerLabelFractions r;
    // The low edges are clamped first because they are the lower limits for the high ones, so the
    // result is never inverted. Edges of -0.1 and 0.4 become 0 and 0.4; a region wholly beyond 1
    // shrinks to zero width and is skipped when drawing.
    r.hLow = std::clamp(left, 0.0f, 1.0f);
    r.vLow = std::clamp(bottom, 0.0f, 1.0f);
    r.hHigh = std::clamp(right, r.hLow, 1.0f);
    r.vHigh = std::clamp(top, r.vLow, 1.0f);
    return r;
}

bool SettleLabelSizeBasis(VisualizerLabelSliders* sliders, int* sizeBasis)
{
    // The rectangle below is worked out from the old basis, so the basis may be cleared only after
    // the sliders are set.
    if (*sizeBasis == 0)
        return false;
    *sliders = LabelSlidersFromFractions(LabelRectForSizeBasis(*sliders, *sizeBasis));
    *sizeBasis = 0;
    return true;
}

bool VisualizerLabelTemplateSize(CGFloat* width, CGFloat* height)
{
    if (!IsFoldUpDocKind())
        return false;
    const ConstructionDescription& d = gCurDocTemplate.foldUpDescription;
    // Template sizes are in inches and 72 points make an inch: 8.5 becomes 612.
    const double w = d.totalTemplateWidth * 72.0, h = d.totalTemplateHeight * 72.0;
    // Written as a negated test so that NaN is refused too. On false the outputs are left
    // untouched.
    if (!(w >= 1 && h >= 1 && w < 1e5 && h < 1e5))
        return false;
    *width = w;
    *height = h;
    return true;
}

CGRect LabelRectOnTemplate(const VisualizerLabelFractions& r, CGFloat W, CGFloat H)
{
    // The top edge vHigh becomes the smaller y. With v from 0.5 to 0.75 on a template 400 points
    // high, the rectangle starts at y = 100 and is 100 high.
    return CGRectMake(r.hLow * W, (1 - r.vHigh) * H, (r.hHigh - r.hLow) * W, (r.vHigh - r.vLow) * H);
}

namespace {

// A frame's straight-alpha words as a picture (which keeps its own premultiplied copy).
CGImageRef image_of_frame(const MediaFrame& f)
{
    // The sizes are checked for sign before the casts, and the word count guards against reading
    // past the end of the frame.
    if (f.width <= 0 || f.height <= 0 || f.words.size() < std::size_t(f.width) * std::size_t(f.height))
        return nullptr;
    // The null release callback leaves the words in the frame's ownership; the provider never
    // frees them.
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, f.words.data(), f.words.size() * 4, nullptr);
    if (!provider)
        return nullptr;
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    CGImageRef image = CGImageCreate(std::size_t(f.width), std::size_t(f.height), 8, 32, std::size_t(f.width) * 4, rgb,
        CGBitmapInfo(kCGImageAlphaFirst) | kCGBitmapByteOrder32Host, provider, nullptr, true, kCGRenderingIntentDefault);
    CGColorSpaceRelease(rgb);
    CGDataProviderRelease(provider);
    return image;
}

// What the label shows on the package: the frame its movie, camera, composition or
// package fed it last, else the picture chosen for it.
CGImageRef label_picture(int label)
{
    // Frames are compared by pointer. Keeping the last frame in g_labels holds it alive, so a new
    // frame cannot turn up at the same address and be mistaken for it. The picture returned is
    // borrowed.
    const std::size_t k = std::size_t(label);
    std::shared_ptr<const MediaFrame> frame = SharedVisualizerMedia().labelFrame(label);
    if (frame != g_labels.mediaFrame[k]) {
        if (g_labels.mediaImage[k])
            CGImageRelease(g_labels.mediaImage[k]);
        // Must come before the move below, which empties frame. A frame that has gone away clears
        // the cached picture as well.
        g_labels.mediaImage[k] = frame ? image_of_frame(*frame) : nullptr;
        g_labels.mediaFrame[k] = std::move(frame);
    }
    return g_labels.mediaImage[k] ? g_labels.mediaImage[k] : VisualizerLabelImage(label);
}

}

int DrawVisualizerLabelImages(CGContextRef c, const VisualizerControls& controls, CGFloat originX, CGFloat originY,
    CGFloat scale)
{
    CGFloat W = 0, H = 0;
    if (!c || !VisualizerLabelTemplateSize(&W, &H))
        return 0;
    CGContextSaveGState(c);
    CGContextTranslateCTM(c, originX, originY);
    CGContextScaleCTM(c, scale, scale);
    CGContextSetBlendMode(c, kCGBlendModeNormal);
    int drawn = 0;
    // Label 6 first, so that label 1 lies on top where they overlap.
    for (int i = kVisualizerLabelCount - 1; i >= 0; --i) {
        const std::size_t k = std::size_t(i);
        CGImageRef image = label_picture(i);
        // The picture is fetched before visibility is tested, so a hidden label's cached frame is
        // kept up to date too.
        if (!image || !controls.labelVisible[k])
            continue;
        // The same rectangle the model shows the label in.
        const VisualizerLabelFractions r = LabelRectForSizeBasis(controls.labels[k], controls.labelSizeBasis[k]);
        const CGRect rect = LabelRectOnTemplate(r, W, H);
        if (!(rect.size.width > 0 && rect.size.height > 0))
            continue;
        CGContextSaveGState(c);
        CGContextSetAlpha(c, std::clamp(controls.labelOpacity[k], 0, 100) / 100.0);
        // The picture's top row at the rectangle's top: y runs down here, up in the picture.
        CGContextTranslateCTM(c, rect.origin.x, rect.origin.y + rect.size.height);
        // CGContextDrawImage expects y upwards, so the origin moves to the rectangle's bottom edge
        // and y is flipped. For a rectangle at y = 100 and 50 high, the picture's bottom lands at
        // 150 and its top at 100.
        CGContextScaleCTM(c, 1, -1);
        CGContextDrawImage(c, CGRectMake(0, 0, rect.size.width, rect.size.height), image);
        // Drops this label's opacity and flip before the next label is placed.
        CGContextRestoreGState(c);
        ++drawn;
    }
    CGContextRestoreGState(c);
    return drawn;
}

CGPoint VisualizerImageOrigin(Boolean forPhotoshop, float scale)
{
    // trunc cuts towards zero to whole units: a scale of 1.5 gives (1, -24).
    if (forPhotoshop && gPrintingInProgress)
        return CGPointMake(CGFloat(std::trunc(scale)), CGFloat(std::trunc(-16 * scale)));
    if (forPhotoshop)
        return CGPointMake(0, 0);
    return CGPointMake(gPageViewRect.left, gPageViewRect.top);
}

int DrawVisualizerImageToCGContext(CGContextRef c, CGRect, Boolean forPhotoshop, float scale)
{
    ZQVisualizer* v = ZQVisualizer::sharedZQVisualizer();
    // A visualizer never shown has shown no label on the package.
    if (!c || !v || !v->window())
        return 0;
    const CGPoint origin = VisualizerImageOrigin(forPhotoshop, scale);
    return DrawVisualizerLabelImages(c, v->controls(), origin.x, origin.y, scale);
}

std::uint64_t VisualizerImageKey()
{
    ZQVisualizer* v = ZQVisualizer::sharedZQVisualizer();
    if (!v || !v->window())
        return 0;
    const VisualizerControls& c = v->controls();
    // FNV-1a over everything DrawVisualizerLabelImages reads but the template, which the
    // page's key holds already.
    std::uint64_t h = 0xcbf29ce484222325ull;
    // Hashes raw bytes, so it suits only values without padding; the slider record is four floats
    // and has none.
    auto mix = [&h](const void* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ static_cast<const UInt8*>(p)[i]) * 0x100000001b3ull;
    };
    for (int i = 0; i < kVisualizerLabelCount; ++i) {
        const std::size_t k = std::size_t(i);
        const bool visible = c.labelVisible[k];
        // Hashed before the skip, so switching a label on or off changes the key, while edits to a
        // hidden label do not.
        mix(&visible, sizeof visible);
        if (!visible)
            continue;
        // The place follows from these and the template, whose geometry the page's key holds.
        mix(&c.labels[k], sizeof c.labels[k]);
        mix(&c.labelSizeBasis[k], sizeof c.labelSizeBasis[k]);
        mix(&c.labelOpacity[k], sizeof c.labelOpacity[k]);
        const CGImageRef image = VisualizerLabelImage(i);
        mix(&image, sizeof image);
        // The address alone is not enough, since a new picture may be allocated where a released
        // one lay. The generation tells them apart.
        mix(&g_labels.generation[k], sizeof g_labels.generation[k]);
        const std::uint64_t frame = SharedVisualizerMedia().labelFrameSerial(i);
        mix(&frame, sizeof frame);
    }
    // Setting the low bit keeps the key from being 0, which is the answer for no shown visualizer.
    return h | 1;
}

namespace {
// These two objects hand the functions over during static initialisation, before main runs.
const lv::InstallUpwardCall g_install_draw_visualizer_image(lv::draw_visualizer_image, DrawVisualizerImageToCGContext);
const lv::InstallUpwardCall g_install_visualizer_image_key(lv::visualizer_image_key, VisualizerImageKey);
}

OSErr ExportVisualizerLabelImages(const char* path, const VisualizerControls& controls, CGFloat pixelsPerPoint)
{
    CGFloat W = 0, H = 0;
    if (!path || !*path || !VisualizerLabelTemplateSize(&W, &H))
        return paramErr;
    // Settled before the file is opened, so an export with nothing to show writes no blank page.
    bool any = false;
    for (int i = 0; i < kVisualizerLabelCount; ++i)
        any = any || (label_picture(i) && controls.labelVisible[std::size_t(i)]);
    if (!any)
        return paramErr;
    const std::string name(path);
    // Only the all-lower and all-upper spellings select PDF; any other ending, such as ".Pdf",
    // gives a PNG.
    const bool pdf = name.size() >= 4 && (name.compare(name.size() - 4, 4, ".pdf") == 0 || name.compare(name.size() - 4, 4, ".PDF") == 0);
    if (pdf) {
        const CGRect page = CGRectMake(0, 0, W, H);
        CGContextRef c = lv::pdf_context_create(path, &page);
        if (!c)
            return ioErr;
        CGPDFContextBeginPage(c, nullptr);
        // The page's y runs up: the template's top-left is the page's top-left corner.
        CGContextTranslateCTM(c, 0, H);
        CGContextScaleCTM(c, 1, -1);
        DrawVisualizerLabelImages(c, controls, 0, 0, 1);
        CGPDFContextEndPage(c);
        // Closing reports whether the file was written, so its answer is taken before the context
        // is released.
        const bool written = lv::pdf_context_close(c);
        CGContextRelease(c);
        return written ? OSErr(noErr) : OSErr(ioErr);
    }
    const double s = std::clamp(double(pixelsPerPoint), 0.05, 8.0);
    // Rounded up so that a partial pixel at the edge is kept, and at least 1: 612.4 points at
    // scale 1 need 613 pixels.
    const std::size_t w = std::size_t(std::max(1.0, std::ceil(W * s))), h = std::size_t(std::max(1.0, std::ceil(H * s)));
    if (w > 16384 || h > 16384)
        return paramErr;
    CGContextRef c = new_label_bitmap(w, h);
    if (!c)
        return memFullErr;
    // Flipped about the bitmap's own height h rather than H * s, so the template's top meets the
    // first row exactly and the rounding remainder falls at the bottom.
    CGContextTranslateCTM(c, 0, CGFloat(h));
    CGContextScaleCTM(c, 1, -1);
    DrawVisualizerLabelImages(c, controls, 0, 0, s);
    CGImageRef image = CGBitmapContextCreateImage(c);
    CGContextRelease(c);
    if (!image)
        return memFullErr;
    lv::SafeFileWrite file(name);
    OSErr err = file.status();
    // The temporary file takes the target's place only after the PNG was written in full; the
    // first error is the one returned.
    if (err == noErr)
        err = lv::write_image_png(image, file.temporary_path().c_str()) ? file.commit() : OSErr(ioErr);
    CGImageRelease(image);
    return err;
}
