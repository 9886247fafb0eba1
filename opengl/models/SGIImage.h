// SGI RGB images (".rgb", ".sgi": a 512-byte big-endian header, then channel planes stored
// verbatim or run-length encoded, rows bottom-up) read over a byte span, and files beside
// the bundle folder. One byte per channel value is read; two-byte images are refused.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct SGIHeader {
    std::uint16_t magic = 0;
    std::uint16_t storage = 0; // high byte 1: run-length encoded
    std::uint16_t dimension = 0;
    std::uint16_t xsize = 0, ysize = 0, zsize = 0;
};

// A decoded image: width × height pixels of `channels` bytes (the order asked for), rows in
// the file's order (bottom row first); `error` says why there is none.
struct SGIImage {
    std::uint32_t width = 0, height = 0;
    std::uint32_t components = 0; // the file's channel count
    std::uint32_t channels = 0;   // bytes per pixel in `pixels`
    std::vector<std::uint8_t> pixels;
    std::string error;
};

enum class SGIPixels {
    Raw,  // the file's channels (at most 4) as they are
    RGBA, // four bytes, grey spread to R, G and B, alpha 255 where the file has none
    RGB,  // three bytes from channels 0, 1 and 2 (grey spread)
};

// The largest image taken: 16384 pixels a side and 256 MB of pixels.
SGIImage ReadSGIImageBytes(std::span<const std::uint8_t> bytes, SGIPixels form);
SGIImage ReadSGIImageFile(const std::string& path, SGIPixels form);

// Decodes one run-length row of `width` values from `packed` into `out`; false when the row
// ends before `width` values, runs past `packed`, or would write past `width`.
bool DecodeSGIRow(std::span<const std::uint8_t> packed, std::uint8_t* out, std::size_t width);

// The path of a file named `name` in the folder that holds the bundle folder; "" when the
// name is not one plain file name or the bundle folder is unknown.
std::string MakeBundleRelativePath(const std::string& name);

// The readers' classic entry points over files.
SGIImage gltxReadRGB(const std::string& bundleRelativeName);
SGIImage ReadSGIImageRaw(const std::string& path);
SGIImage ReadSGIImageRGBA(const std::string& path);

// Row converters: `count` pixels of grey, RGB or RGBA rows into RGBA (alpha 255 where the
// row has none).
void GreyRowToRGBA(const std::uint8_t* grey, std::uint8_t* out, std::size_t count);
void RGBRowToRGBA(const std::uint8_t* r, const std::uint8_t* g, const std::uint8_t* b, std::uint8_t* out, std::size_t count);
void RGBARowToRGBA(const std::uint8_t* r, const std::uint8_t* g, const std::uint8_t* b, const std::uint8_t* a,
    std::uint8_t* out, std::size_t count);
