/*
 * Images here are recipes: an extent plus callbacks that fill in pixels when some region is asked
 * for, so building an image from a colour or from grey bytes makes no float pixels yet. Pixels
 * travel as premultiplied RGBA floats in tiles whose rect places them in picture space. Drawing
 * runs from a context through renderBands to a producer, and the finished rows are blended into
 * 32-bit words; the PNG and TIFF writers instead render a whole tile and divide the alpha back
 * out. Large float buffers are borrowed from a pool kept per thread, and a borrowed buffer may
 * still hold old values, so clearing it is part of rendering.
 */
#include "platform/coreimage/CoreImage.h"
#include "platform/coreimage/CIFilterBuilders_p.h"
#include "platform/media/RasterFiles.h"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

#include <sched.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr double kHuge = 1e9; // an endless extent, far past any picture we render

} // namespace

// ---- geometry ---------------------------------------------------------------------------

CIRect CIRect::infinite() { return { -kHuge / 2, -kHuge / 2, kHuge, kHuge }; }
// One endless side is enough to count as infinite. Clipping an infinite rect against a finite one
// gives ordinary numbers again, which is how an endless colour becomes renderable.
bool CIRect::isInfinite() const { return width >= kHuge || height >= kHuge; }

CIRect CIRect::intersection(const CIRect& o) const
{
    const double x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const double x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
    // Rects that merely touch do not overlap: 0..10 against 10..20 gives x0 = x1 = 10 and an empty
    // result.
    if (x1 <= x0 || y1 <= y0)
        return {};
    return { x0, y0, x1 - x0, y1 - y0 };
}

CIRect CIRect::unionWith(const CIRect& o) const
{
    // An empty rect must not take part in the min and max below. An empty one at the origin joined
    // with (100, 100, 10, 10) would otherwise stretch the result to (0, 0, 110, 110).
    if (isEmpty())
        return o;
    if (o.isEmpty())
        return *this;
    const double x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    return { x0, y0, std::max(maxX(), o.maxX()) - x0, std::max(maxY(), o.maxY()) - y0 };
}

CIRect CIRect::insetBy(double dx, double dy) const
{
    // The infinite rect is recognised by its size, so shrinking it by even one unit would turn it
    // into a huge finite one.
    if (isInfinite())
        return *this;
    // Negative amounts grow the rect: (0, 0, 10, 10) inset by -3 becomes (-3, -3, 16, 16). An
    // inset of more than half the size stops at zero width or height instead of going negative.
    return { x + dx, y + dy, std::max(0.0, width - 2 * dx), std::max(0.0, height - 2 * dy) };
}

// Rounds outward to whole pixels, so a partly covered pixel is included: 1.2..3.5 becomes 1..4.
// Rects that are already whole come back unchanged, which lets callers round more than once along
// the way.
CIRect CIRect::integral() const
{
    if (isEmpty())
        return {};
    // The small tolerance absorbs arithmetic noise. Without it an edge at 10.0000000001 would
    // round up to 11 and add a column, and a left edge at 2.9999999999 would fall back to 2.
    const double x0 = std::floor(x + 1e-9), y0 = std::floor(y + 1e-9);
    return { x0, y0, std::ceil(maxX() - 1e-9) - x0, std::ceil(maxY() - 1e-9) - y0 };
}

CIAffine CIAffine::rotation(double r) { return { std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0 }; }

// Applies this transform first and `t` second, so order matters. Moving by 10 and then scaling by
// 2 gives tx = 20 and sends x = 1 to 22; scaling first and then moving sends it to 12.
CIAffine CIAffine::concat(const CIAffine& t) const
{
    return { a * t.a + b * t.c, a * t.b + b * t.d, c * t.a + d * t.c, c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx,
        tx * t.b + ty * t.d + t.ty };
}

CIAffine CIAffine::inverted() const
{
    const double det = a * d - b * c;
    // A matrix this close to singular cannot be divided through and comes back unchanged, so the
    // result is a true inverse only for determinants of at least 1e-12 in size, which for a
    // uniform scale means about 1e-6.
    if (std::fabs(det) < 1e-12)
        return *this;
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The translation is undone in the inverted axes, hence the products with ia..id. For a scale
    // of 2 and tx = 10 the inverse has scale 0.5 and tx = -5: x = 1 goes to 12, and back to 6 - 5
    // = 1.
    return { ia, ib, ic, id, -(tx * ia + ty * ic), -(tx * ib + ty * id) };
}

void CIAffine::apply(double x, double y, double& ox, double& oy) const
{
    ox = a * x + c * y + tx;
    oy = b * x + d * y + ty;
}

// Gives the upright box around the four moved corners, which for a slanted rotation is larger than
// the shape itself. A 4 × 2 rect at the origin turned by 90 degrees covers x from -2 to 0 and y
// from 0 to 4, give or take rounding that integral() absorbs.
CIRect CIAffine::applyToRect(const CIRect& r) const
{
    if (r.isInfinite())
        return r;
    double xs[4], ys[4];
    apply(r.x, r.y, xs[0], ys[0]);
    apply(r.maxX(), r.y, xs[1], ys[1]);
    apply(r.x, r.maxY(), xs[2], ys[2]);
    apply(r.maxX(), r.maxY(), xs[3], ys[3]);
    const double x0 = *std::min_element(xs, xs + 4), y0 = *std::min_element(ys, ys + 4);
    return { x0, y0, *std::max_element(xs, xs + 4) - x0, *std::max_element(ys, ys + 4) - y0 };
}

// ---- tiles ------------------------------------------------------------------------------

CITile::CITile(const CIRect& r)
    : rect(r.integral())
    , width(int(rect.width))
    , height(int(rect.height))
    , rgba(std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0)) * 4, 0.f)
{
}

void CITile::sample(int px, int py, float out[4]) const
{
    // Coordinates are in picture space, not relative to the tile, so the tile's origin comes off
    // first. Anything outside reads as transparent, and callers may step over the edge without a
    // check of their own.
    const int x = px - int(rect.x), y = py - int(rect.y);
    if (x < 0 || y < 0 || x >= width || y >= height) {
        out[0] = out[1] = out[2] = out[3] = 0;
        return;
    }
    const float* p = at(x, y);
    std::copy(p, p + 4, out);
}

void CITile::sampleLinear(double px, double py, float out[4]) const
{
    // Pixel centres lie at half coordinates. px = 3.5 gives fx = 3 and a weight of 0, so pixel 3
    // is returned exactly; px = 4.0 gives fx = 3.5, the even mix of pixels 3 and 4. Floor rather
    // than truncation keeps the weights within 0..1 left of the origin too.
    const double fx = px - 0.5, fy = py - 0.5;
    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    const float wx = float(fx - x0), wy = float(fy - y0);
    float p00[4], p10[4], p01[4], p11[4];
    // Neighbours beyond the tile come back as zeros, so the result fades to transparent along the
    // tile's border. A caller that wants true values there needs a tile with a pixel to spare on
    // that side.
    sample(x0, y0, p00);
    sample(x0 + 1, y0, p10);
    sample(x0, y0 + 1, p01);
    sample(x0 + 1, y0 + 1, p11);
    for (int c = 0; c < 4; ++c)
        out[c] = (p00[c] * (1 - wx) + p10[c] * wx) * (1 - wy) + (p01[c] * (1 - wx) + p11[c] * wx) * wy;
}

// ---- images -----------------------------------------------------------------------------

CIImage::CIImage(CIRect extent, Producer produce, PlaneProducer producePlane, bool writesEveryPixel)
    : extent_(extent)
    , produce_(std::move(produce))
    , producePlane_(std::move(producePlane))
    , writesEveryPixel_(writesEveryPixel)
{
}

CITile CIImage::render(const CIRect& rect) const
{
    // The tile starts out cleared by its constructor, so a region that misses the extent, or an
    // image without a producer, yields a transparent tile of the requested size.
    CITile tile(rect);
    if (tile.width > 0 && tile.height > 0 && !rect.intersection(extent_).isEmpty() && produce_)
        produce_(tile);
    return tile;
}

// Like render(), but reuses the memory `out` already owns. Rect, size and buffer length are all
// set anew, so whatever tile the caller passes in needs no preparation.
void CIImage::renderInto(const CIRect& rect, CITile& out) const
{
    out.rect = rect.integral();
    out.width = std::max(0, int(out.rect.width));
    out.height = std::max(0, int(out.rect.height));
    out.rgba.resize(std::size_t(out.width) * std::size_t(out.height) * 4);
    const bool produced = out.width > 0 && out.height > 0 && !rect.intersection(extent_).isEmpty() && produce_;
    // The resize above leaves old floats in place. Clearing may be skipped only when the producer
    // really runs and has promised to write every pixel; otherwise leftovers of an earlier render
    // would show through.
    if (!(produced && writesEveryPixel_))
        std::fill(out.rgba.begin(), out.rgba.end(), 0.f);
    if (produced)
        produce_(out);
}

// Renders a single channel. An image with a plane producer writes it directly; for the others a
// full tile is rendered and its first channel, red, is kept, so a plane producer has to deliver
// the same values as the red of its tile producer.
void CIImage::renderPlane(const CIRect& rect, CIPlane& out) const
{
    out.rect = rect.integral();
    out.width = std::max(0, int(out.rect.width));
    out.height = std::max(0, int(out.rect.height));
    out.values.resize(std::size_t(out.width) * std::size_t(out.height));
    const bool produced = out.width > 0 && out.height > 0 && !rect.intersection(extent_).isEmpty() && produce_;
    if (!(produced && producePlane_ && writesEveryPixel_))
        std::fill(out.values.begin(), out.values.end(), 0.f);
    if (!produced)
        return;
    if (producePlane_) {
        producePlane_(out);
        return;
    }
    CITile tile;
    // The scratch buffer arrives with unspecified contents; renderInto() clears it where needed.
    // It is moved into the tile and moved out again at the end, so nothing is copied and the pool
    // gets it back.
    tile.rgba = lv::ci::take_scratch(out.values.size() * 4);
    renderInto(out.rect, tile);
    for (std::size_t i = 0; i < out.values.size(); ++i)
        out.values[i] = tile.rgba[i * 4];
    lv::ci::give_scratch(std::move(tile.rgba));
}

// Hands the region to `sink` as bands of rows, with band.y counted from the top of the rounded
// region and not in picture space. The sink may be called from several threads at once, so it must
// keep to what belongs to its own rows. A region outside the extent still arrives, as transparent
// rows, when it is not empty.
void CIImage::renderBands(const CIRect& rect, const BandSink& sink) const
{
    const CIRect whole = rect.integral();
    const int width = std::max(0, int(whole.width)), height = std::max(0, int(whole.height));
    if (width == 0 || height == 0)
        return;
    if (produceBands_ && produce_ && !rect.intersection(extent_).isEmpty()) {
        produceBands_(whole, sink);
        return;
    }
    // The region whole, then handed on in runs of rows.
    lv::ci::Scratch pixels(std::size_t(width) * std::size_t(height) * 4);
    CITile tile;
    // The tile borrows the scratch memory for the render and returns it right after. The row
    // pointer is taken only then, from the place where the buffer stays until the bands are done.
    tile.rgba = std::move(pixels.values);
    renderInto(rect, tile);
    pixels.values = std::move(tile.rgba);
    const float* rgba = pixels.values.data();
    lv::ci::parallel_runs(height, 128, [&](int first, int end) {
        sink(CIBand { first, end - first, width, rgba + std::size_t(first) * std::size_t(width) * 4 });
    });
}

// ---- work spread over the cores ---------------------------------------------------------

void lv::ci::parallel_runs(int count, int grain, const std::function<void(int, int)>& work)
{
    // Splits 0..count into adjoining half-open runs and returns once they are all finished, so
    // `work` may refer to the caller's locals. It must tolerate being called from several threads
    // at once.
    if (count <= 0)
        return;
    // The cores this process may run on (a process pinned to one core gains nothing from
    // threads that take turns on it), at most eight.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int usable = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed)
                                                                          : int(std::thread::hardware_concurrency());
    // The lower bound also covers hardware_concurrency() answering 0 when the count is unknown.
    const int cores = std::clamp(usable, 1, 8);
    // Rounding down keeps runs at least a grain long: 400 rows with a grain of 128 make 3 runs,
    // given 3 cores, and anything under 256 stays on the calling thread.
    const int runs = std::clamp(count / std::max(1, grain), 1, cores);
    if (runs == 1) {
        work(0, count);
        return;
    }
    std::vector<std::thread> helpers;
    helpers.reserve(std::size_t(runs - 1));
    // Each run ends where the next begins, so no item is lost or done twice: 400 in 3 runs is cut
    // at 133 and 266. The product is taken in 64 bits because count * run can exceed an int.
    auto bounds = [&](int run) { return int(std::int64_t(count) * run / runs); };
    for (int run = 1; run < runs; ++run)
        helpers.emplace_back([&work, begin = bounds(run), end = bounds(run + 1)] { work(begin, end); });
    // The caller takes the first run itself, which is why one helper fewer than there are runs is
    // started.
    work(0, bounds(1));
    for (std::thread& t : helpers)
        t.join();
}

// ---- scratch memory -----------------------------------------------------------------------

namespace {

// What a thread keeps for its next render: a few buffers, at most this many floats in
// all (a page of 2550 × 3300 RGBA and its planes fit).
constexpr std::size_t kScratchBuffers = 8;
constexpr std::size_t kScratchFloats = std::size_t(96) << 20;
// Smaller buffers cost little to make afresh and are not kept.
constexpr std::size_t kScratchSmallest = std::size_t(1) << 16;

struct ScratchPool {
    std::vector<std::vector<float>> free;
};
// Being per thread, the pool needs no lock. It also ends with its thread, so what a short-lived
// helper from parallel_runs() gives back is not there for the next one.
thread_local ScratchPool t_scratch;

} // namespace

std::vector<float> lv::ci::take_scratch(std::size_t count)
{
    auto& pool = t_scratch.free;
    // The smallest kept buffer that holds `count` values.
    auto best = pool.end();
    // The tightest fit is chosen so that a small request does not use up a page-sized buffer that
    // a later, larger one would then have to allocate again.
    for (auto it = pool.begin(); it != pool.end(); ++it)
        if (it->capacity() >= count && (best == pool.end() || it->capacity() < best->capacity()))
            best = it;
    if (best == pool.end())
        return std::vector<float>(count);
    std::vector<float> buffer = std::move(*best);
    pool.erase(best);
    // The capacity was checked, so this does not reallocate. Values from the previous use may
    // remain, and the taker has to write or clear what it reads.
    buffer.resize(count);
    return buffer;
}

void lv::ci::give_scratch(std::vector<float>&& buffer)
{
    // Refusing a buffer that alone exceeds the limit also guarantees that the trimming below stops
    // with something left, since any single kept buffer fits both limits.
    if (buffer.capacity() < kScratchSmallest || buffer.capacity() > kScratchFloats)
        return;
    auto& pool = t_scratch.free;
    pool.push_back(std::move(buffer));
    auto total = [&] {
        std::size_t n = 0;
        for (const auto& b : pool)
            n += b.capacity();
        return n;
    };
    // Over the limits the smallest go first: the large ones are the costly ones to make.
    while (pool.size() > kScratchBuffers || total() > kScratchFloats) {
        auto smallest = std::min_element(pool.begin(), pool.end(),
            [](const std::vector<float>& a, const std::vector<float>& b) { return a.capacity() < b.capacity(); });
        pool.erase(smallest);
    }
}

namespace {

// An image over pixels already made (a loaded picture, a copied buffer).
CIImageRef image_over(std::shared_ptr<const CITile> pixels)
{
    const CIRect extent = pixels->rect;
    return std::make_shared<CIImage>(extent, [pixels](CITile& out) {
        // Row spans of the overlap copied whole; the rest stays transparent.
        const CIRect both = out.rect.intersection(pixels->rect);
        if (both.isEmpty())
            return;
        const int x0 = int(both.x), y0 = int(both.y), w = int(both.width), h = int(both.height);
        for (int y = y0; y < y0 + h; ++y) {
            const float* from = pixels->at(x0 - int(pixels->rect.x), y - int(pixels->rect.y));
            std::copy(from, from + std::size_t(w) * 4, out.at(x0 - int(out.rect.x), y - int(out.rect.y)));
        }
    });
}

} // namespace

CIImageRef CIImage::imageWithRGBA8(const std::uint8_t* pixels, int w, int h, std::size_t rowBytes, bool premultiplied)
{
    if (!pixels || w <= 0 || h <= 0)
        return emptyImage();
    auto tile = std::make_shared<CITile>(CIRect { 0, 0, double(w), double(h) });
    for (int y = 0; y < h; ++y) {
        // Rows are found through rowBytes, which may include padding after the w * 4 bytes of
        // pixels. The pixels are copied, so the caller's buffer is free once this returns.
        const std::uint8_t* row = pixels + std::size_t(y) * rowBytes;
        for (int x = 0; x < w; ++x) {
            float* p = tile->at(x, y);
            const float a = row[x * 4 + 3] / 255.f;
            // Straight colour is multiplied by its alpha here because the rest of the pipeline
            // expects it so: a channel of 200 at alpha 128 becomes 0.784 * 0.502, about 0.394.
            for (int c = 0; c < 3; ++c)
                p[c] = row[x * 4 + c] / 255.f * (premultiplied ? 1.f : a);
            p[3] = a;
        }
    }
    return image_over(tile);
}

CIImageRef CIImage::imageWithGray8(const std::uint8_t* pixels, int w, int h, std::size_t rowBytes)
{
    if (!pixels || w <= 0 || h <= 0)
        return emptyImage();
    // The bytes are kept as they are (a quarter of a float plane, a sixteenth of a tile)
    // and turned into floats for the region asked for.
    auto gray = std::make_shared<std::vector<std::uint8_t>>(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        std::copy(pixels + std::size_t(y) * rowBytes, pixels + std::size_t(y) * rowBytes + std::size_t(w),
            gray->data() + std::size_t(y) * std::size_t(w));
    const CIRect extent { 0, 0, double(w), double(h) };
    // Calls `row(y, x0, bytes, count)` for each row y of the region: its `count` values from
    // x0 on come from `bytes` (none where the row lies outside the picture), the rest are 0.
    // The producers write every value of the region themselves, so it need not be cleared.
    auto rows = [gray, w, h](const CIRect& region, auto&& row) {
        const int rx = int(region.x), ry = int(region.y), rw = int(region.width), rh = int(region.height);
        // The columns x0..x1 of the region lie over the picture. For a region starting at -3 and
        // 10 wide over a picture 5 wide, x0 = 3 and x1 = 8, so five bytes are read from column 0.
        // The inner clamp keeps x1 from falling below x0 when the region lies wholly to one side.
        const int x0 = std::clamp(-rx, 0, rw), x1 = std::clamp(w - rx, x0, rw);
        for (int y = 0; y < rh; ++y) {
            const int gy = ry + y;
            if (gy < 0 || gy >= h || x1 == x0)
                row(y, 0, nullptr, 0);
            else
                row(y, x0, gray->data() + std::size_t(gy) * std::size_t(w) + std::size_t(rx + x0), x1 - x0);
        }
    };
    // Both producers fill the columns left and right of the bytes with zeros, and a row with count
    // 0 is cleared entirely by the second fill. That is what backs the final `true`; dropping a
    // fill would let stale scratch values through. Pixels inside the picture are opaque, those
    // outside clear.
    return std::make_shared<CIImage>(
        extent,
        [rows](CITile& out) {
            rows(out.rect, [&](int y, int x0, const std::uint8_t* bytes, int count) {
                float* p = out.at(0, y);
                std::fill(p, p + std::size_t(x0) * 4, 0.f);
                for (int i = 0; i < count; ++i) {
                    float* q = p + std::size_t(x0 + i) * 4;
                    q[0] = q[1] = q[2] = bytes[i] / 255.f;
                    q[3] = 1.f;
                }
                std::fill(p + std::size_t(x0 + count) * 4, p + std::size_t(out.width) * 4, 0.f);
            });
        },
        [rows](CIPlane& out) {
            rows(out.rect, [&](int y, int x0, const std::uint8_t* bytes, int count) {
                float* p = out.row(y);
                std::fill(p, p + x0, 0.f);
                for (int i = 0; i < count; ++i)
                    p[x0 + i] = bytes[i] / 255.f;
                std::fill(p + x0 + count, p + out.width, 0.f);
            });
        },
        true);
}

CIImageRef CIImage::imageWithARGB32Words(const std::uint32_t* words, int w, int h, std::size_t rowBytes)
{
    if (!words || w <= 0 || h <= 0)
        return emptyImage();
    auto tile = std::make_shared<CITile>(CIRect { 0, 0, double(w), double(h) });
    for (int y = 0; y < h; ++y) {
        // The stride is in bytes, so the step to a row is made on a byte pointer before going back
        // to words.
        const std::uint32_t* row
            = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(words) + std::size_t(y) * rowBytes);
        for (int x = 0; x < w; ++x) {
            float* p = tile->at(x, y);
            // Alpha sits in the top byte, then red, green and blue. The channels are not
            // multiplied by alpha, so the words must already be premultiplied.
            p[0] = ((row[x] >> 16) & 0xFF) / 255.f;
            p[1] = ((row[x] >> 8) & 0xFF) / 255.f;
            p[2] = (row[x] & 0xFF) / 255.f;
            p[3] = (row[x] >> 24) / 255.f;
        }
    }
    return image_over(tile);
}

CIImageRef CIImage::imageWithColor(const CIColor& c)
{
    // Only alpha is clamped; colour components beyond 1 are kept and limited when drawn. Red at
    // alpha 0.5 is stored as (0.5, 0, 0, 0.5).
    const float a = std::clamp(c.alpha, 0.f, 1.f);
    const float px[4] = { c.red * a, c.green * a, c.blue * a, a };
    return std::make_shared<CIImage>(CIRect::infinite(), [=](CITile& out) {
        for (std::size_t i = 0; i < out.rgba.size(); i += 4)
            std::copy(px, px + 4, &out.rgba[i]);
    });
}

// There is no producer here, which is why the render methods test for one before calling it.
CIImageRef CIImage::emptyImage() { return std::make_shared<CIImage>(CIRect {}, nullptr); }

namespace {

CIImageRef load_png(const std::string& path)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return nullptr;
    image.format = PNG_FORMAT_RGBA;
    // The header's size is checked before memory is reserved for it. The limit also keeps the
    // later casts to int in range.
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
        png_image_free(&image);
        return nullptr;
    }
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return nullptr;
    }
    // libpng delivers straight alpha in this format, hence `false`, so that the colours are
    // multiplied on the way in.
    return CIImage::imageWithRGBA8(pixels.data(), int(image.width), int(image.height), image.width * 4, false);
}

// TIFF goes through the media layer's reader, which opens libtiff on the first TIFF, so
// start-up never maps it.
CIImageRef load_tiff(const std::string& path)
{
    lv::RasterImage raster;
    if (lv::read_raster_file(path, raster) != noErr || raster.width == 0 || raster.height == 0
        || raster.width > 16384 || raster.height > 16384)
        return nullptr;
    std::vector<std::uint8_t> rgba(raster.width * raster.height * 4);
    // The reader's words hold alpha in the top byte and blue in the lowest; they are spread out to
    // R, G, B, A bytes, and their colour is treated as straight.
    for (std::size_t i = 0; i < raster.width * raster.height; ++i) {
        const std::uint32_t p = raster.pixels[i];
        rgba[i * 4 + 0] = std::uint8_t(p >> 16);
        rgba[i * 4 + 1] = std::uint8_t(p >> 8);
        rgba[i * 4 + 2] = std::uint8_t(p);
        rgba[i * 4 + 3] = std::uint8_t(p >> 24);
    }
    return CIImage::imageWithRGBA8(rgba.data(), int(raster.width), int(raster.height), raster.width * 4, false);
}

} // namespace

// Chooses the decoder by the file's first bytes, whatever its name says. The result is null for a
// file that cannot be opened, is shorter than four bytes, is of another kind or fails to decode,
// so callers must test it.
CIImageRef CIImage::imageWithContentsOfFile(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return nullptr;
    unsigned char magic[4] = {};
    const std::size_t n = std::fread(magic, 1, 4, f);
    std::fclose(f);
    if (n == 4 && magic[0] == 0x89 && magic[1] == 'P')
        return load_png(path);
    // A TIFF begins with II or MM for its byte order. Other files can begin with the same letters;
    // those are left for the reader to turn down.
    if (n == 4 && ((magic[0] == 'I' && magic[1] == 'I') || (magic[0] == 'M' && magic[1] == 'M')))
        return load_tiff(path);
    return nullptr;
}

// ---- contexts ---------------------------------------------------------------------------

namespace {

// One row of premultiplied floats over a row of 32-bit world words, source over, the
// pixels' first column at word `at`; only the pixels' columns [x0, x1) are drawn.
void draw_row(const float* pixels, std::uint32_t* row, int at, int x0, int x1)
{
#if defined(__SSE2__)
    // Every pixel by the translucent pixel's sum, which gives the same words for the others:
    // an opaque pixel keeps nothing of what was there (its share is 0), a clear one all of it.
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.f), full = _mm_set1_ps(255.f), half = _mm_set1_ps(0.5f);
    const __m128i none = _mm_setzero_si128();
    for (int x = x0; x < x1; ++x) {
        std::uint32_t& word = row[at + x];
        // Blue, green, red, alpha: the order of a word's bytes from the lowest.
        const __m128 s = _mm_loadu_ps(pixels + std::size_t(x) * 4);
        // The shuffle swaps red and blue to match the word's byte order, and the clamp to 0..1
        // comes before alpha is read from the result, so `keep` stays in 0..1 as well.
        const __m128 source = _mm_min_ps(_mm_max_ps(_mm_shuffle_ps(s, s, _MM_SHUFFLE(3, 0, 1, 2)), zero), one);
        const __m128 keep = _mm_sub_ps(one, _mm_shuffle_ps(source, source, _MM_SHUFFLE(3, 3, 3, 3)));
        const __m128i bytes = _mm_cvtsi32_si128(int(word));
        const __m128 there = _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, none), none));
        // Source over with premultiplied colour: source + there * (1 - alpha). Half-transparent
        // red (0.5, 0, 0, 0.5) over opaque white gives red 127.5 + 127.5 = 255 and green 127.5,
        // rounded to 128, so the word becomes 0xFFFF8080.
        const __m128 sum = _mm_add_ps(_mm_mul_ps(source, full), _mm_mul_ps(there, keep));
        // The conversion truncates, so adding a half first rounds to nearest. The clamp to 255
        // must follow, or a full channel at 255.5 and sums above it would pass the byte range.
        const __m128i channels = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(_mm_add_ps(sum, half), zero), full));
        const __m128i packed = _mm_packs_epi32(channels, channels);
        word = std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(packed, packed)));
    }
#else
    for (int x = x0; x < x1; ++x) {
        std::uint32_t& word = row[at + x];
        const float* s = pixels + std::size_t(x) * 4;
        const float sa = std::clamp(s[3], 0.f, 1.f);
        if (sa >= 1.f) {
            // Opaque: what was there adds nothing (its share is 0), and need not be read.
            auto channel = [](float src, int shift) {
                return std::uint32_t(std::clamp(std::clamp(src, 0.f, 1.f) * 255.f + 0.5f, 0.f, 255.f)) << shift;
            };
            word = 0xFF000000u | channel(s[0], 16) | channel(s[1], 8) | channel(s[2], 0);
            continue;
        }
        // Alpha 0 alone is not enough to skip a pixel: premultiplied colour without alpha still
        // adds light to what is there.
        if (sa <= 0.f && s[0] <= 0.f && s[1] <= 0.f && s[2] <= 0.f)
            continue;
        const std::uint32_t d = word;
        const float keep = 1.f - sa;
        auto mix = [&](float src, int shift) {
            const float v = std::clamp(src, 0.f, 1.f) * 255.f + float((d >> shift) & 0xFF) * keep;
            return std::uint32_t(std::clamp(v + 0.5f, 0.f, 255.f)) << shift;
        };
        word = mix(sa, 24) | mix(s[0], 16) | mix(s[1], 8) | mix(s[2], 0);
    }
#endif
}

} // namespace

void CIContext::drawIntoARGB32(const CIImageRef& image, const CIRect& from, std::uint32_t* words, int width,
    int height, std::size_t rowBytes, int atX, int atY)
{
    if (!image || !words || from.isEmpty() || from.isInfinite())
        return;
    // Each band is drawn as soon as it is made, while its floats are still in the cache.
    image->renderBands(from, [&](const CIBand& band) {
        // Clips the columns to the target. With atX = -5, a band 20 wide and a target 10 wide,
        // columns 5..15 are drawn to words 0..9. If the image lies fully to one side, x0 equals x1
        // and nothing is drawn.
        const int x0 = std::clamp(-atX, 0, band.width), x1 = std::clamp(width - atX, x0, band.width);
        for (int i = 0; i < band.rows; ++i) {
            const int dy = atY + band.y + i;
            if (dy < 0 || dy >= height)
                continue;
            auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(words) + std::size_t(dy) * rowBytes);
            draw_row(band.rgba + std::size_t(i) * std::size_t(band.width) * 4, row, atX, x0, x1);
        }
    });
}

void CIContext::drawIntoCairo(const CIImageRef& image, void* cairoContext, double atX, double atY, const CIRect& from)
{
    auto* cr = static_cast<cairo_t*>(cairoContext);
    const CIRect r = from.integral();
    if (!image || !cr || r.isEmpty() || r.isInfinite())
        return;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(r.width), int(r.height));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return;
    }
    // cairo requires a flush before its pixel memory is touched directly and mark_dirty
    // afterwards. The new surface starts out transparent, so drawing over it leaves the image's
    // own premultiplied pixels, the form cairo's ARGB32 uses.
    cairo_surface_flush(surface);
    drawIntoARGB32(image, r, reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface)), int(r.width),
        int(r.height), std::size_t(cairo_image_surface_get_stride(surface)), 0, 0);
    cairo_surface_mark_dirty(surface);
    cairo_save(cr);
    cairo_set_source_surface(cr, surface, atX, atY);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
}

std::vector<std::uint8_t> CIContext::renderRGBA8(const CIImageRef& image, const CIRect& rect)
{
    // A missing image gives transparent bytes of the same size. The rect has to be finite, since
    // the whole tile is allocated at once; the file writers check that before calling.
    const CITile tile = image ? image->render(rect) : CITile(rect);
    std::vector<std::uint8_t> out(std::size_t(tile.width) * std::size_t(tile.height) * 4);
    for (std::size_t i = 0; i < out.size(); i += 4) {
        const float a = std::clamp(tile.rgba[i + 3], 0.f, 1.f);
        // Divides alpha back out to give straight colour, as the file formats here expect: 0.25 at
        // alpha 0.5 becomes 0.5 and is stored as 128. Where alpha is 0 there is no colour to
        // recover, and 0 is written instead of dividing.
        for (int c = 0; c < 3; ++c)
            out[i + std::size_t(c)] = std::uint8_t(
                std::clamp(a > 0 ? tile.rgba[i + std::size_t(c)] / a : 0.f, 0.f, 1.f) * 255.f + 0.5f);
        out[i + 3] = std::uint8_t(a * 255.f + 0.5f);
    }
    return out;
}

namespace {

bool replace_file(const std::string& temporary, const std::string& path, bool written)
{
    // The rename puts the finished file in place in one step, so a failed write leaves the
    // previous file as it was. In each failing case the temporary is removed.
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    std::remove(temporary.c_str());
    return false;
}

} // namespace

bool CIContext::writePNG(const CIImageRef& image, const CIRect& rect, const std::string& path)
{
    const CIRect r = rect.integral();
    if (!image || r.isEmpty() || r.isInfinite())
        return false;
    const std::vector<std::uint8_t> pixels = renderRGBA8(image, r);
    png_image png {};
    png.version = PNG_IMAGE_VERSION;
    png.width = std::uint32_t(r.width);
    png.height = std::uint32_t(r.height);
    png.format = PNG_FORMAT_RGBA;
    // The temporary lies in the target's own directory because a rename does not work across file
    // systems.
    const std::string temporary = path + ".part";
    const bool ok = png_image_write_to_file(&png, temporary.c_str(), 0, pixels.data(), 0, nullptr) != 0;
    png_image_free(&png);
    return replace_file(temporary, path, ok);
}

bool CIContext::writeTIFF(const CIImageRef& image, const CIRect& rect, const std::string& path)
{
    const CIRect r = rect.integral();
    if (!image || r.isEmpty() || r.isInfinite())
        return false;
    const std::vector<std::uint8_t> pixels = renderRGBA8(image, r);
    const auto w = std::size_t(r.width), h = std::size_t(r.height);
    std::vector<std::uint32_t> words(w * h);
    // Packs the bytes into the layout load_tiff() unpacks, alpha on top and colour still straight,
    // so a picture keeps its channels through writing and reading.
    for (std::size_t i = 0; i < w * h; ++i)
        words[i] = std::uint32_t(pixels[i * 4 + 3]) << 24 | std::uint32_t(pixels[i * 4 + 0]) << 16
            | std::uint32_t(pixels[i * 4 + 1]) << 8 | pixels[i * 4 + 2];
    // The media layer writes beside the target and renames, as the PNG writer here does.
    lv::RasterView view { words.data(), w, h, w };
    return lv::write_raster_file(lv::RasterFormat::TIFF, view, lv::RasterWriteOptions {}, path) == noErr;
}
