#include "platform/media/RasterFiles.h"

#include "platform/files/LoadableLibrary.h"
#include "platform/files/SafeWrite.h"
#include "platform/media/PhotoshopFormat.h"
#include "platform/media/PhotoshopReader.h"
#include "platform/quartz/FastPng.h"

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace lv {

namespace {

constexpr double kInchesPerMetre = 39.3700787;
constexpr double kMetresPerInch = 0.0254;
constexpr double kCentimetresPerInch = 2.54;

// The smallest step of a TIFF resolution as its writer rounded it: 28 or 28.35 or 28.3465
// pixels a centimetre; 0 when it looks unrounded. A float holds about seven digits.
double decimal_step(double value)
{
    double step = 1;
    for (int digits = 0; digits <= 4; ++digits, step /= 10) {
        const double units = value / step;
        if (std::fabs(units - std::round(units)) <= units * 2e-7 + 1e-9)
            return step;
    }
    return 0;
}

bool view_ok(const RasterView& v)
{
    return v.pixels && v.width && v.height && v.rowWords >= v.width && v.width <= kMaxRasterSide
        && v.height <= kMaxRasterSide && v.width * v.height <= kMaxRasterPixels;
}

bool size_ok(std::size_t w, std::size_t h)
{
    return w && h && w <= kMaxRasterSide && h <= kMaxRasterSide && w * h <= kMaxRasterPixels;
}

// Why a size is refused: a side of no pixels is no image; a real size beyond the limits
// is an image too large for the program, which the user is told in other words.
OSErr size_error(std::size_t w, std::size_t h)
{
    return w && h ? kImageTooLargeErr : OSErr(codecBadDataErr);
}

// One row as bytes: R, G, B (and A) per pixel; without alpha the colour is put on white.
void row_bytes(const RasterView& v, std::size_t y, bool alpha, std::vector<uint8_t>& out)
{
    const uint32_t* row = v.pixels + y * v.rowWords;
    const std::size_t n = alpha ? 4 : 3;
    out.resize(v.width * n);
    for (std::size_t x = 0; x < v.width; ++x) {
        const uint32_t p = row[x];
        const unsigned a = p >> 24;
        unsigned c[3] = { (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF };
        if (!alpha)
            for (unsigned& k : c)
                k = (k * a + 255 * (255 - a) + 127) / 255;
        uint8_t* d = out.data() + x * n;
        d[0] = uint8_t(c[0]);
        d[1] = uint8_t(c[1]);
        d[2] = uint8_t(c[2]);
        if (alpha)
            d[3] = uint8_t(a);
    }
}

// ---- PNG ----

// The file is written here rather than through libpng's writer so that its one zlib
// stream can be made in bands of rows on several threads: each band is filtered and
// deflated on its own (no match reaches back across a band's start), ends on a byte
// boundary with a sync flush, and the last one ends the stream; the checksum of the
// whole is combined from the bands'. Without a task runner the whole image is one band.

void put_be32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

bool write_chunk(FILE* file, const char (&type)[5], const uint8_t* data, std::size_t size)
{
    if (size > 0x7FFFFFFFu)
        return false;
    std::vector<uint8_t> head;
    put_be32(head, uint32_t(size));
    head.insert(head.end(), type, type + 4);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    if (size)
        crc = crc32_z(crc, data, size);
    std::vector<uint8_t> tail;
    put_be32(tail, uint32_t(crc));
    return std::fwrite(head.data(), 1, head.size(), file) == head.size()
        && (size == 0 || std::fwrite(data, 1, size, file) == size)
        && std::fwrite(tail.data(), 1, tail.size(), file) == tail.size();
}

struct PngBand {
    std::size_t first = 0, end = 0; // rows
    std::vector<uint8_t> packed; // raw deflate data
    uLong adler = 1;
    std::size_t rawSize = 0;
    bool ok = false;
};

// Rows [first, end) filtered and deflated. Artwork pages are mostly flat areas, which the
// "up" filter turns into rows of zeros that a fast zlib level packs well; trying every
// filter on every row at the default level was most of a 300 dpi page's export (the file
// comes out some 40 % larger). The first row of the image has no row above: it is stored
// unfiltered, which is what "up" gives there.
void deflate_band(const RasterView& v, bool alpha, bool last, PngBand& band)
{
    z_stream z {};
    if (deflateInit2(&z, 3, Z_DEFLATED, -15, 8, Z_FILTERED) != Z_OK)
        return;
    std::vector<uint8_t> above, row, line;
    if (band.first > 0)
        row_bytes(v, band.first - 1, alpha, above);
    const std::size_t rowSize = v.width * (alpha ? 4 : 3);
    line.resize(rowSize + 1);
    band.packed.resize(deflateBound(&z, uLong((rowSize + 1) * (band.end - band.first))) + 64);
    z.next_out = band.packed.data();
    z.avail_out = uInt(band.packed.size());
    bool ok = true;
    for (std::size_t y = band.first; ok && y < band.end; ++y) {
        row_bytes(v, y, alpha, row);
        if (y == 0) {
            line[0] = 0;
            std::memcpy(line.data() + 1, row.data(), rowSize);
        } else {
            line[0] = 2;
            lv::png_filter_up(row.data(), above.data(), rowSize, line.data() + 1);
        }
        band.adler = lv::png_adler32(uint32_t(band.adler), line.data(), line.size());
        band.rawSize += line.size();
        z.next_in = line.data();
        z.avail_in = uInt(line.size());
        const bool final = y + 1 == band.end;
        const int flush = !final ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
        const int result = deflate(&z, flush);
        ok = result == (flush == Z_FINISH ? Z_STREAM_END : Z_OK) && z.avail_in == 0 && z.avail_out > 0;
        row.swap(above);
    }
    band.packed.resize(band.packed.size() - z.avail_out);
    deflateEnd(&z);
    band.ok = ok;
}

bool encode_png(const RasterView& v, const RasterWriteOptions& o, FILE* file)
{
    static const uint8_t kSignature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    std::vector<uint8_t> header;
    put_be32(header, uint32_t(v.width));
    put_be32(header, uint32_t(v.height));
    header.insert(header.end(), { 8, uint8_t(o.keepAlpha ? 6 : 2), 0, 0, 0 });
    std::vector<uint8_t> resolution;
    const auto ppm = uint32_t(std::lround(o.dpi * kInchesPerMetre));
    put_be32(resolution, ppm);
    put_be32(resolution, ppm);
    resolution.push_back(1); // pixels per metre

    // Bands of some 100 rows (a 300 dpi page makes about 32): enough for every thread to
    // take several, few enough that the lost matches at their starts cost little.
    std::size_t bandRows = v.height;
    if (o.runTasks)
        bandRows = std::max<std::size_t>(16, (v.height + 31) / 32);
    std::vector<PngBand> bands;
    for (std::size_t first = 0; first < v.height; first += bandRows)
        bands.push_back(PngBand { first, std::min(v.height, first + bandRows) });
    const auto task = [&](int i) { deflate_band(v, o.keepAlpha, std::size_t(i) + 1 == bands.size(), bands[std::size_t(i)]); };
    if (o.runTasks && bands.size() > 1)
        o.runTasks(int(bands.size()), task);
    else
        for (std::size_t i = 0; i < bands.size(); ++i)
            task(int(i));

    uLong adler = 1;
    for (const PngBand& band : bands) {
        if (!band.ok)
            return false;
        adler = adler32_combine(adler, band.adler, z_off_t(band.rawSize));
    }
    if (std::fwrite(kSignature, 1, sizeof kSignature, file) != sizeof kSignature
        || !write_chunk(file, "IHDR", header.data(), header.size())
        || !write_chunk(file, "pHYs", resolution.data(), resolution.size()))
        return false;
    // The zlib header (deflate, a 32 KB window, a fast level), the bands, the checksum;
    // one IDAT chunk a band.
    for (std::size_t i = 0; i < bands.size(); ++i) {
        std::vector<uint8_t>& data = bands[i].packed;
        if (i == 0)
            data.insert(data.begin(), { 0x78, 0x5E });
        if (i + 1 == bands.size())
            put_be32(data, uint32_t(adler));
        if (!write_chunk(file, "IDAT", data.data(), data.size()))
            return false;
    }
    return write_chunk(file, "IEND", nullptr, 0);
}

struct MemoryReader {
    const uint8_t* data;
    std::size_t size, at;
};

void png_read_memory(png_structp png, png_bytep out, png_size_t n)
{
    auto* m = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (m->size - m->at < n)
        png_error(png, "truncated");
    std::memcpy(out, m->data + m->at, n);
    m->at += n;
}

void png_quiet(png_structp, png_const_charp) {}

[[noreturn]] void png_fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

OSErr decode_png(const uint8_t* data, std::size_t size, RasterImage& out)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_fail, png_quiet);
    if (!png)
        return memFullErr;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return memFullErr;
    }
    MemoryReader m { data, size, 0 };
    // Everything the decoder touches lives before the jump point, so a jump back skips no
    // destructor.
    std::vector<uint8_t> all;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return codecBadDataErr;
    }
    png_set_read_fn(png, &m, png_read_memory);
    png_read_info(png, info);
    const std::size_t w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (!size_ok(w, h)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return size_error(w, h);
    }
    const int colourType = png_get_color_type(png, info);
    out.components = (colourType & PNG_COLOR_MASK_COLOR) ? 3 : 1;
    if ((colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS))
        ++out.components;
    png_uint_32 rx = 0, ry = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &rx, &ry, &unit) && unit == PNG_RESOLUTION_METER && rx && ry) {
        out.dpiX = dpi_from_density(rx, kMetresPerInch, 1);
        out.dpiY = dpi_from_density(ry, kMetresPerInch, 1);
    }
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Interlaced files need every row in memory at once.
    all.resize(w * h * 4);
    rows.resize(h);
    for (std::size_t y = 0; y < h; ++y)
        rows[y] = all.data() + y * w * 4;
    png_read_image(png, rows.data());
    // A file that ends before its end chunk is damaged, however many rows it gave.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    out.pixels.resize(w * h);
    for (std::size_t i = 0; i < w * h; ++i) {
        const uint8_t* s = all.data() + i * 4;
        out.pixels[i] = uint32_t(s[3]) << 24 | uint32_t(s[0]) << 16 | uint32_t(s[1]) << 8 | s[2];
    }
    out.width = w;
    out.height = h;
    return noErr;
}

// ---- JPEG ----

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void jpeg_fail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Warnings are counted, not printed: a counted warning marks the data as damaged.
void jpeg_quiet(j_common_ptr info, int level)
{
    if (level < 0)
        ++info->err->num_warnings;
}

bool encode_jpeg(const RasterView& v, const RasterWriteOptions& o, FILE* file)
{
    jpeg_compress_struct c {};
    JpegError err {};
    c.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpeg_fail;
    std::vector<uint8_t> row;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&c);
        return false;
    }
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, file);
    c.image_width = JDIMENSION(v.width);
    c.image_height = JDIMENSION(v.height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, std::clamp(o.jpegQuality, 1, 100), TRUE);
    c.write_JFIF_header = TRUE;
    c.density_unit = 1;
    c.X_density = c.Y_density = UINT16(std::clamp<long>(std::lround(o.dpi), 1, 65535));
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        row_bytes(v, c.next_scanline, false, row);
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&c, &p, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return true;
}

OSErr decode_jpeg(const uint8_t* data, std::size_t size, RasterImage& out, std::size_t minSide = 0)
{
    jpeg_decompress_struct d {};
    JpegError err {};
    d.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpeg_fail;
    err.mgr.emit_message = jpeg_quiet;
    std::vector<uint8_t> row;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&d);
        return codecBadDataErr;
    }
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&d, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&d);
        return codecBadDataErr;
    }
    if (!size_ok(d.image_width, d.image_height)) {
        jpeg_destroy_decompress(&d);
        return size_error(d.image_width, d.image_height);
    }
    out.components = d.num_components;
    if (d.saw_JFIF_marker && d.X_density && d.Y_density && (d.density_unit == 1 || d.density_unit == 2)) {
        const bool metric = d.density_unit == 2;
        out.dpiX = metric ? dpi_from_density(d.X_density, kCentimetresPerInch, 1) : d.X_density;
        out.dpiY = metric ? dpi_from_density(d.Y_density, kCentimetresPerInch, 1) : d.Y_density;
    }
    // Print work comes as CMYK (Photoshop writes it inverted, with its Adobe marker): the
    // decoder gives the inks and the pixels are made from them here, as the library has
    // no CMYK-to-RGB step.
    const bool cmyk = d.jpeg_color_space == JCS_CMYK || d.jpeg_color_space == JCS_YCCK;
    const bool inverted = cmyk && d.saw_Adobe_marker;
    d.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    if (minSide > 0) {
        // The decoder scales by 1/2, 1/4 or 1/8 in its inverse DCT, far cheaper than
        // decoding every pixel; the largest step that keeps the longer side at minSide.
        const std::size_t longer = std::max<std::size_t>(d.image_width, d.image_height);
        unsigned denom = 1;
        while (denom < 8 && longer / (denom * 2) >= minSide)
            denom *= 2;
        d.scale_num = 1;
        d.scale_denom = denom;
        d.dct_method = JDCT_IFAST;
        d.do_fancy_upsampling = FALSE;
    }
    jpeg_start_decompress(&d);
    const std::size_t w = d.output_width, h = d.output_height;
    out.pixels.assign(w * h, 0);
    row.resize(w * (cmyk ? 4 : 3));
    while (d.output_scanline < d.output_height) {
        const std::size_t y = d.output_scanline;
        JSAMPROW p = row.data();
        if (jpeg_read_scanlines(&d, &p, 1) != 1)
            break;
        if (cmyk) {
            for (std::size_t x = 0; x < w; ++x) {
                // What is left of white under each ink and the black.
                uint32_t left[4];
                for (int c = 0; c < 4; ++c)
                    left[c] = inverted ? row[x * 4 + c] : 255u - row[x * 4 + c];
                auto channel = [&](int c) { return (left[c] * left[3] + 127) / 255; };
                out.pixels[y * w + x] = 0xFF000000u | channel(0) << 16 | channel(1) << 8 | channel(2);
            }
        } else {
            for (std::size_t x = 0; x < w; ++x)
                out.pixels[y * w + x] = 0xFF000000u | uint32_t(row[x * 3]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3 + 2];
        }
    }
    // A stream that ends early is padded by the library with a warning; it is damaged.
    const bool damaged = err.mgr.num_warnings != 0;
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    if (damaged)
        return codecBadDataErr;
    out.width = w;
    out.height = h;
    return noErr;
}

// ---- TIFF ----

// libtiff, opened by the first TIFF read or written: start-up never loads it (nor the
// WebP, JBIG, LERC and deflate libraries it brings).
struct TiffCalls {
    decltype(&::TIFFClientOpen) TIFFClientOpen;
    decltype(&::TIFFClose) TIFFClose;
    decltype(&::TIFFDefaultStripSize) TIFFDefaultStripSize;
    decltype(&::TIFFGetField) TIFFGetField;
    decltype(&::TIFFGetFieldDefaulted) TIFFGetFieldDefaulted;
    decltype(&::TIFFOpen) TIFFOpen;
    decltype(&::TIFFReadRGBAImageOriented) TIFFReadRGBAImageOriented;
    decltype(&::TIFFSetErrorHandler) TIFFSetErrorHandler;
    decltype(&::TIFFSetField) TIFFSetField;
    decltype(&::TIFFSetWarningHandler) TIFFSetWarningHandler;
    decltype(&::TIFFWriteScanline) TIFFWriteScanline;
} g_tiff;

LoadableLibrary& tiff_library()
{
    static LoadableLibrary& library = *new LoadableLibrary("tiff", LV_SONAME_libtiff_4,
        { LV_LIBRARY_ENTRY(g_tiff, TIFFClientOpen), LV_LIBRARY_ENTRY(g_tiff, TIFFClose),
            LV_LIBRARY_ENTRY(g_tiff, TIFFDefaultStripSize), LV_LIBRARY_ENTRY(g_tiff, TIFFGetField),
            LV_LIBRARY_ENTRY(g_tiff, TIFFGetFieldDefaulted), LV_LIBRARY_ENTRY(g_tiff, TIFFOpen),
            LV_LIBRARY_ENTRY(g_tiff, TIFFReadRGBAImageOriented), LV_LIBRARY_ENTRY(g_tiff, TIFFSetErrorHandler),
            LV_LIBRARY_ENTRY(g_tiff, TIFFSetField), LV_LIBRARY_ENTRY(g_tiff, TIFFSetWarningHandler),
            LV_LIBRARY_ENTRY(g_tiff, TIFFWriteScanline) });
    return library;
}

void tiff_quiet(const char*, const char*, va_list) {}

void quiet_tiff()
{
    g_tiff.TIFFSetErrorHandler(tiff_quiet);
    g_tiff.TIFFSetWarningHandler(tiff_quiet);
}

bool encode_tiff(const RasterView& v, const RasterWriteOptions& o, const std::string& path)
{
    quiet_tiff();
    TIFF* t = g_tiff.TIFFOpen(path.c_str(), "w");
    if (!t)
        return false;
    const uint16_t samples = o.keepAlpha ? 4 : 3;
    g_tiff.TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(v.width));
    g_tiff.TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(v.height));
    g_tiff.TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples);
    g_tiff.TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    g_tiff.TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    g_tiff.TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    g_tiff.TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    g_tiff.TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    g_tiff.TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, g_tiff.TIFFDefaultStripSize(t, 0));
    g_tiff.TIFFSetField(t, TIFFTAG_XRESOLUTION, float(o.dpi));
    g_tiff.TIFFSetField(t, TIFFTAG_YRESOLUTION, float(o.dpi));
    g_tiff.TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    if (o.keepAlpha) {
        const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        g_tiff.TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    std::vector<uint8_t> row;
    bool ok = true;
    for (std::size_t y = 0; ok && y < v.height; ++y) {
        row_bytes(v, y, o.keepAlpha, row);
        ok = g_tiff.TIFFWriteScanline(t, row.data(), uint32_t(y), 0) == 1;
    }
    g_tiff.TIFFClose(t);
    return ok;
}

struct TiffMemory {
    const uint8_t* data;
    toff_t size, at;
};

tsize_t tiff_read(thandle_t h, tdata_t buf, tsize_t n)
{
    auto* m = static_cast<TiffMemory*>(h);
    const toff_t left = m->at < m->size ? m->size - m->at : 0;
    const toff_t k = std::min<toff_t>(left, toff_t(std::max<tsize_t>(n, 0)));
    std::memcpy(buf, m->data + m->at, k);
    m->at += k;
    return tsize_t(k);
}
tsize_t tiff_write(thandle_t, tdata_t, tsize_t) { return -1; }
toff_t tiff_seek(thandle_t h, toff_t off, int whence)
{
    auto* m = static_cast<TiffMemory*>(h);
    toff_t base = whence == SEEK_CUR ? m->at : whence == SEEK_END ? m->size : 0;
    m->at = base + off;
    return m->at;
}
int tiff_close(thandle_t) { return 0; }
toff_t tiff_size(thandle_t h) { return static_cast<TiffMemory*>(h)->size; }
int tiff_map(thandle_t, tdata_t*, toff_t*) { return 0; }
void tiff_unmap(thandle_t, tdata_t, toff_t) {}

OSErr decode_tiff(const uint8_t* data, std::size_t size, RasterImage& out)
{
    if (!tiff_library().available())
        return noCodecErr;
    quiet_tiff();
    TiffMemory m { data, toff_t(size), 0 };
    TIFF* t = g_tiff.TIFFClientOpen("memory", "rm", &m, tiff_read, tiff_write, tiff_seek, tiff_close, tiff_size, tiff_map,
        tiff_unmap);
    if (!t)
        return codecBadDataErr;
    uint32_t w = 0, h = 0;
    uint16_t samples = 0, unit = RESUNIT_INCH;
    float rx = 0, ry = 0;
    g_tiff.TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    g_tiff.TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    g_tiff.TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &samples);
    if (!size_ok(w, h)) {
        g_tiff.TIFFClose(t);
        return size_error(w, h);
    }
    out.components = samples;
    g_tiff.TIFFGetFieldDefaulted(t, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (g_tiff.TIFFGetField(t, TIFFTAG_XRESOLUTION, &rx) && g_tiff.TIFFGetField(t, TIFFTAG_YRESOLUTION, &ry) && rx > 0 && ry > 0
        && unit != RESUNIT_NONE) {
        const bool metric = unit == RESUNIT_CENTIMETER;
        out.dpiX = metric ? dpi_from_density(rx, kCentimetresPerInch, decimal_step(rx)) : rx;
        out.dpiY = metric ? dpi_from_density(ry, kCentimetresPerInch, decimal_step(ry)) : ry;
    }
    std::vector<uint32_t> raster(std::size_t(w) * h);
    const int ok = g_tiff.TIFFReadRGBAImageOriented(t, w, h, raster.data(), ORIENTATION_TOPLEFT, 1);
    g_tiff.TIFFClose(t);
    if (!ok)
        return codecBadDataErr;
    // The library gives premultiplied ABGR words; alpha is taken back out.
    out.pixels.resize(raster.size());
    for (std::size_t i = 0; i < raster.size(); ++i) {
        const uint32_t p = raster[i];
        const unsigned a = TIFFGetA(p);
        unsigned c[3] = { TIFFGetR(p), TIFFGetG(p), TIFFGetB(p) };
        if (a && a != 255)
            for (unsigned& k : c)
                k = std::min(255u, (k * 255 + a / 2) / a);
        out.pixels[i] = uint32_t(a) << 24 | c[0] << 16 | c[1] << 8 | c[2];
    }
    out.width = w;
    out.height = h;
    return noErr;
}

bool write_stdio(const std::string& path, bool (*encoder)(const RasterView&, const RasterWriteOptions&, FILE*),
    const RasterView& v, const RasterWriteOptions& o)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = encoder(v, o, file);
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

}

OSErr write_raster_file(RasterFormat format, const RasterView& view, const RasterWriteOptions& options,
    const std::string& path)
{
    if (!view_ok(view) || path.empty() || !(options.dpi > 0))
        return paramErr;
    if (format == RasterFormat::TIFF && !tiff_library().available())
        return noCodecErr;
    SafeFileWrite file(path);
    if (file.status() != noErr)
        return file.status();
    bool ok = false;
    switch (format) {
    case RasterFormat::PNG:
        ok = write_stdio(file.temporary_path(), encode_png, view, options);
        break;
    case RasterFormat::JPEG:
        ok = write_stdio(file.temporary_path(), encode_jpeg, view, options);
        break;
    case RasterFormat::TIFF:
        ok = encode_tiff(view, options, file.temporary_path());
        break;
    }
    if (!ok)
        return ioErr;
    return file.commit();
}

namespace {
void apply_orientation(RasterImage& img, int orientation);
}

OSErr read_raster_bytes(const uint8_t* data, std::size_t size, RasterImage& out)
{
    out = RasterImage {};
    if (!data || size < 8)
        return codecBadDataErr;
    OSErr err;
    try {
        if (std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0)
            err = decode_png(data, size, out);
        else if (data[0] == 0xFF && data[1] == 0xD8) {
            // A camera stores the sensor's rows and says in EXIF how to turn them: the
            // picture is what every viewer shows, upright.
            err = decode_jpeg(data, size, out);
            if (err == noErr)
                apply_orientation(out, jpeg_exif_orientation(data, size));
        } else if (std::memcmp(data, "II*\0", 4) == 0 || std::memcmp(data, "MM\0*", 4) == 0)
            err = decode_tiff(data, size, out);
        else if (std::memcmp(data, kPhotoshopSignature, 4) == 0)
            err = read_photoshop_bytes(data, size, out);
        else
            err = codecBadDataErr;
    } catch (const std::bad_alloc&) {
        err = memFullErr;
    }
    if (err != noErr)
        out = RasterImage {};
    return err;
}

OSErr read_raster_file(const std::string& path, RasterImage& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fnfErr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return read_raster_bytes(bytes.data(), bytes.size(), out);
}


// ---- thumbnails ----

namespace {

std::uint16_t read16(const uint8_t* p, bool little) { return little ? std::uint16_t(p[0] | p[1] << 8) : std::uint16_t(p[0] << 8 | p[1]); }
std::uint32_t read32(const uint8_t* p, bool little)
{
    return little ? std::uint32_t(p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24)
                  : std::uint32_t(std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
}

// Turns or mirrors the pixels as EXIF orientation 2-8 asks, so that they stand upright.
void apply_orientation(RasterImage& img, int orientation)
{
    if (orientation < 2 || orientation > 8 || img.pixels.empty())
        return;
    const std::size_t w = img.width, h = img.height;
    const bool swaps = orientation >= 5;
    const std::size_t ow = swaps ? h : w, oh = swaps ? w : h;
    std::vector<uint32_t> out(ow * oh);
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x) {
            std::size_t nx = x, ny = y;
            switch (orientation) {
            case 2: nx = w - 1 - x; ny = y; break;
            case 3: nx = w - 1 - x; ny = h - 1 - y; break;
            case 4: nx = x; ny = h - 1 - y; break;
            case 5: nx = y; ny = x; break;
            case 6: nx = h - 1 - y; ny = x; break;
            case 7: nx = h - 1 - y; ny = w - 1 - x; break;
            case 8: nx = y; ny = w - 1 - x; break;
            }
            out[ny * ow + nx] = img.pixels[y * w + x];
        }
    img.pixels = std::move(out);
    img.width = ow;
    img.height = oh;
}

// Averages blocks of pixels down so that the longer side is at most maxSide.
void shrink_to(RasterImage& img, std::size_t maxSide)
{
    const std::size_t w = img.width, h = img.height;
    const std::size_t longer = std::max(w, h);
    if (longer <= maxSide || w == 0 || h == 0)
        return;
    const std::size_t ow = std::max<std::size_t>(1, w * maxSide / longer), oh = std::max<std::size_t>(1, h * maxSide / longer);
    std::vector<uint32_t> out(ow * oh);
    for (std::size_t oy = 0; oy < oh; ++oy) {
        const std::size_t y0 = oy * h / oh, y1 = std::max(y0 + 1, (oy + 1) * h / oh);
        for (std::size_t ox = 0; ox < ow; ++ox) {
            const std::size_t x0 = ox * w / ow, x1 = std::max(x0 + 1, (ox + 1) * w / ow);
            std::uint64_t sum[4] = {};
            for (std::size_t y = y0; y < y1; ++y)
                for (std::size_t x = x0; x < x1; ++x) {
                    const uint32_t p = img.pixels[y * w + x];
                    for (int c = 0; c < 4; ++c)
                        sum[c] += (p >> (c * 8)) & 0xFF;
                }
            const std::uint64_t n = (y1 - y0) * (x1 - x0);
            uint32_t p = 0;
            for (int c = 0; c < 4; ++c)
                p |= uint32_t(sum[c] / n) << (c * 8);
            out[oy * ow + ox] = p;
        }
    }
    img.pixels = std::move(out);
    img.width = ow;
    img.height = oh;
}

}

int jpeg_exif_orientation(const uint8_t* data, std::size_t size)
{
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return 1;
    std::size_t at = 2;
    while (at + 4 <= size && data[at] == 0xFF) {
        const uint8_t marker = data[at + 1];
        if (marker == 0xD9 || marker == 0xDA)
            break; // the image data: no more headers
        const std::size_t length = std::size_t(data[at + 2]) << 8 | data[at + 3];
        if (length < 2 || at + 2 + length > size)
            break;
        const uint8_t* seg = data + at + 4;
        const std::size_t segSize = length - 2;
        if (marker == 0xE1 && segSize >= 14 && std::memcmp(seg, "Exif\0\0", 6) == 0) {
            const uint8_t* tiff = seg + 6;
            const std::size_t tiffSize = segSize - 6;
            const bool little = tiff[0] == 'I' && tiff[1] == 'I';
            if (!little && !(tiff[0] == 'M' && tiff[1] == 'M'))
                return 1;
            const std::uint32_t ifd = read32(tiff + 4, little);
            if (ifd > tiffSize || tiffSize - ifd < 2)
                return 1;
            const std::uint16_t count = read16(tiff + ifd, little);
            for (std::uint32_t i = 0; i < count; ++i) {
                const std::size_t entry = std::size_t(ifd) + 2 + std::size_t(i) * 12;
                if (entry + 12 > tiffSize)
                    return 1;
                if (read16(tiff + entry, little) == 0x0112) {
                    const int v = read16(tiff + entry + 8, little);
                    return v >= 1 && v <= 8 ? v : 1;
                }
            }
            return 1;
        }
        at += 2 + length;
    }
    return 1;
}

OSErr read_raster_thumbnail(const std::string& path, std::size_t maxSide, RasterImage& out)
{
    out = RasterImage {};
    if (maxSide == 0)
        return paramErr;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return fnfErr;
    // Read in one go: a camera's photo is megabytes, and byte-wise reading costs as much
    // as decoding it at an eighth.
    const std::streamoff size = in.tellg();
    if (size < 0)
        return fnfErr;
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(std::size_t(size));
    } catch (const std::bad_alloc&) {
        return memFullErr;
    }
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return fnfErr;
    OSErr err;
    int orientation = 1;
    if (bytes.size() >= 8 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
        orientation = jpeg_exif_orientation(bytes.data(), bytes.size());
        try {
            err = decode_jpeg(bytes.data(), bytes.size(), out, maxSide);
        } catch (const std::bad_alloc&) {
            err = memFullErr;
        }
        if (err != noErr)
            out = RasterImage {};
    } else {
        err = read_raster_bytes(bytes.data(), bytes.size(), out);
    }
    if (err != noErr)
        return err;
    try {
        apply_orientation(out, orientation);
        shrink_to(out, maxSide);
    } catch (const std::bad_alloc&) {
        out = RasterImage {};
        return memFullErr;
    }
    return noErr;
}

double dpi_from_density(double pixelsPerUnit, double unitsPerInch, double step)
{
    const double exact = pixelsPerUnit * unitsPerInch;
    if (!(exact > 0) || !std::isfinite(exact))
        return exact;
    // Every resolution the stored number could have been rounded from...
    const double low = (pixelsPerUnit - step / 2) * unitsPerInch, high = (pixelsPerUnit + step / 2) * unitsPerInch;
    // ...and of them the roundest: the common screen and print resolutions (72, 96, 150,
    // 300, 600) before other whole numbers, whole numbers before halves and tenths; of
    // equally round ones the nearest.
    for (const double grid : { 72.0, 100.0, 50.0, 24.0, 10.0, 2.0, 1.0, 0.5, 0.1, 0.01 }) {
        const double first = std::ceil(low / grid), last = std::floor(high / grid);
        if (first <= last && first > 0)
            return std::clamp(std::round(exact / grid), first, last) * grid;
    }
    return exact;
}

}
