// A small CPU image-filter library in the manner of Core Image.
//
// An image is a recipe, not pixels: it knows its extent and how to produce the pixels of
// any region on request. Nothing is computed until a context renders a region, and then
// only that region (plus whatever margin a filter reads around it) is computed, in
// premultiplied float RGBA.
//
// Coordinates are pixel coordinates with y growing downwards (row 0 is the top row of a
// loaded picture); a positive rotation angle therefore turns an image clockwise on screen.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

struct CIRect {
    double x = 0, y = 0, width = 0, height = 0;

    static CIRect infinite();
    bool isInfinite() const;
    bool isEmpty() const { return !(width > 0) || !(height > 0); }
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    CIRect intersection(const CIRect& other) const;
    CIRect unionWith(const CIRect& other) const;
    CIRect insetBy(double dx, double dy) const;
    // The smallest rectangle of whole pixels that holds this one.
    CIRect integral() const;
    bool operator==(const CIRect&) const = default;
};

// One colour, straight (not premultiplied) components 0…1.
struct CIColor {
    float red = 0, green = 0, blue = 0, alpha = 1;
    bool operator==(const CIColor&) const = default;
};

// x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct CIAffine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static CIAffine translation(double x, double y) { return { 1, 0, 0, 1, x, y }; }
    static CIAffine rotation(double radians);
    static CIAffine scale(double sx, double sy) { return { sx, 0, 0, sy, 0, 0 }; }
    // This transform followed by `then`.
    CIAffine concat(const CIAffine& then) const;
    CIAffine inverted() const;
    void apply(double x, double y, double& ox, double& oy) const;
    CIRect applyToRect(const CIRect& r) const;
};

// The pixels of one region: premultiplied RGBA floats, row after row.
struct CITile {
    CIRect rect; // whole pixels
    int width = 0, height = 0;
    std::vector<float> rgba;

    CITile() = default;
    explicit CITile(const CIRect& r);
    float* at(int x, int y) { return &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4]; }
    const float* at(int x, int y) const { return &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4]; }
    // The pixel at page coordinates (px, py), transparent outside the tile.
    void sample(int px, int py, float out[4]) const;
    // Bilinear sample at continuous page coordinates (pixel centres at .5).
    void sampleLinear(double px, double py, float out[4]) const;
};

// One channel of a region, row after row: the premultiplied red of each pixel, which is
// all a mask or a height field has. Filters that read gray images ask for it and so move
// a quarter of a tile's memory.
struct CIPlane {
    CIRect rect; // whole pixels
    int width = 0, height = 0;
    std::vector<float> values;

    float* row(int y) { return &values[std::size_t(y) * std::size_t(width)]; }
    const float* row(int y) const { return &values[std::size_t(y) * std::size_t(width)]; }
};

// Some rows of a region, handed on as soon as they are made: `rows` rows of `width`
// premultiplied RGBA pixels, row after row, the first of them the region's row `y` (0 is
// its top).
struct CIBand {
    int y = 0, rows = 0, width = 0;
    const float* rgba = nullptr;
};

class CIImage;
using CIImageRef = std::shared_ptr<const CIImage>;

class CIImage {
public:
    // Makes the pixels of the whole-pixel region `rect`; `out` arrives transparent.
    using Producer = std::function<void(CITile& out)>;
    // Makes the red channel of `out.rect` (whole pixels); `out` arrives zeroed.
    using PlaneProducer = std::function<void(CIPlane& out)>;
    // Takes the bands of a region. It is called from several threads at once, with bands
    // that do not overlap, in no particular order.
    using BandSink = std::function<void(const CIBand& band)>;
    // Makes every pixel of the whole-pixel region `rect` into `sink`, band by band.
    using BandProducer = std::function<void(const CIRect& rect, const BandSink& sink)>;

    // An image that can make its red channel alone (a gray picture, a height field) gives
    // `producePlane` too; every other image's plane is taken from its rendered pixels.
    // `writesEveryPixel`: its producers set every value of the region they are handed, so
    // the region need not be cleared first (a large render saves a pass over its memory).
    CIImage(CIRect extent, Producer produce, PlaneProducer producePlane = nullptr, bool writesEveryPixel = false);
    // An image whose last pass can hand its rows on as it makes them gives `produceBands`
    // too (before the image is shared), so that a large region drawn into a destination
    // never stands whole in floats: each band is drawn while it is still in the cache.
    void setBandProducer(BandProducer produceBands) { produceBands_ = std::move(produceBands); }

    // 8-bit RGBA rows, straight or premultiplied alpha; the pixels are copied.
    static CIImageRef imageWithRGBA8(const std::uint8_t* pixels, int width, int height, std::size_t rowBytes,
        bool premultiplied);
    // 8-bit gray rows (a mask): gray in all three channels, opaque.
    static CIImageRef imageWithGray8(const std::uint8_t* pixels, int width, int height, std::size_t rowBytes);
    // A PNG or TIFF picture; null when the file cannot be read.
    static CIImageRef imageWithContentsOfFile(const std::string& path);
    // 32-bit world words 0xAARRGGBB (premultiplied), as the offscreen worlds hold them.
    static CIImageRef imageWithARGB32Words(const std::uint32_t* words, int width, int height, std::size_t rowBytes);
    static CIImageRef imageWithColor(const CIColor& colour);
    static CIImageRef emptyImage();

    const CIRect& extent() const { return extent_; }
    // The pixels of `rect` (made whole); transparent where the image has none.
    CITile render(const CIRect& rect) const;
    // The same into `out`, whose memory is reused when it is large enough.
    void renderInto(const CIRect& rect, CITile& out) const;
    // The red channel of `rect` (made whole) into `out`, its memory reused; 0 where the
    // image has no pixels.
    void renderPlane(const CIRect& rect, CIPlane& out) const;
    // The pixels of `rect` (made whole) into `sink`, band by band, from several threads
    // at once; every row of the region is handed on once, transparent where the image has
    // none.
    void renderBands(const CIRect& rect, const BandSink& sink) const;

private:
    CIRect extent_;
    Producer produce_;
    PlaneProducer producePlane_;
    BandProducer produceBands_;
    bool writesEveryPixel_ = false;
};

// A vector holds a "CIVector" or the floats of an "NSData" (a colour cube's table).
using CIValue = std::variant<std::monostate, double, CIImageRef, std::vector<double>, CIColor, CIAffine>;

// What one input key takes, for a panel to build its rows from.
struct CIAttribute {
    std::string key;       // "inputRadius"
    std::string className; // "NSNumber", "CIImage", "CIVector", "CIColor", "NSAffineTransform", "NSData"
    std::string type;      // "CIAttributeTypeScalar", "CIAttributeTypeAngle", ... or empty
    std::string displayName;
    CIValue defaultValue;
    CIValue identityValue; // the value at which the filter changes nothing, when it has one
    double sliderMin = 0, sliderMax = 0, minimum = -std::numeric_limits<double>::infinity(),
           maximum = std::numeric_limits<double>::infinity();
};

struct CIFilterAttributes {
    std::string name;        // "CIGaussianBlur"
    std::string displayName; // "Gaussian Blur"
    std::vector<std::string> categories;
    std::vector<CIAttribute> inputs;
};

class CIFilter {
public:
    // Null for a name the library does not know.
    static std::unique_ptr<CIFilter> filterWithName(const std::string& name);
    static std::vector<std::string> filterNames();
    static std::vector<std::string> filterNamesInCategory(const std::string& category);

    const std::string& name() const { return attributes_->name; }
    const CIFilterAttributes& attributes() const { return *attributes_; }
    // Every input back to its default.
    void setDefaults();
    // False (and nothing set) for a key the filter does not have or a value of the wrong kind.
    bool setValue(const std::string& key, const CIValue& value);
    CIValue valueForKey(const std::string& key) const;
    double number(const std::string& key) const;
    CIImageRef image(const std::string& key) const;
    // The result; null when a needed input image is missing.
    CIImageRef outputImage() const;

    using Builder = CIImageRef (*)(const CIFilter&);
    CIFilter(const CIFilterAttributes* attributes, Builder build);

private:
    const CIFilterAttributes* attributes_;
    Builder build_;
    std::map<std::string, CIValue> values_;
};

// Renders images into destinations.
class CIContext {
public:
    // Writes `from` of the image into 32-bit world words (0xAARRGGBB premultiplied) with
    // its top-left pixel at (atX, atY), composited over what is there (source over).
    static void drawIntoARGB32(const CIImageRef& image, const CIRect& from, std::uint32_t* words, int width,
        int height, std::size_t rowBytes, int atX, int atY);
    // The same into a cairo context (`cairo_t*`), in its user space, source over.
    static void drawIntoCairo(const CIImageRef& image, void* cairoContext, double atX, double atY, const CIRect& from);
    // 8-bit straight RGBA rows of `rect`.
    static std::vector<std::uint8_t> renderRGBA8(const CIImageRef& image, const CIRect& rect);
    // `rect` of the image written as an 8-bit RGBA file; the file appears whole or not at
    // all (written beside it, then renamed). False when it cannot be written.
    static bool writePNG(const CIImageRef& image, const CIRect& rect, const std::string& path);
    static bool writeTIFF(const CIImageRef& image, const CIRect& rect, const std::string& path);
};
