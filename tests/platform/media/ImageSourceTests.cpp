// Image sources over the raster readers: a file's pixels, size and resolution as a Quartz
// image and properties; files that give no image, and addresses that are no local file.
#include "platform/cf/CFNumber.h"
#include "platform/media/ImageIO.h"
#include "platform/media/RasterFiles.h"
#include "support/ImagePredicate.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace lv::test;

CFURLRef file_url(const std::string& path)
{
    // The text is only needed while the URL is made. The URL itself passes to the caller, who must
    // release it.
    CFStringRef text = lv::cfstring_create_utf8(path);
    CFURLRef url = CFURLCreateWithFileSystemPath(nullptr, text, kCFURLPOSIXPathStyle, false);
    CFRelease(text);
    return url;
}

double number(CFDictionaryRef d, CFStringRef key)
{
    // A missing key leaves -1, which no expected size or resolution equals. The check is an EXPECT
    // because gtest's fatal assertions cannot be used in a function that returns a value.
    double v = -1;
    auto n = CFNumberRef(CFDictionaryGetValue(d, key));
    EXPECT_NE(n, nullptr);
    if (n)
        CFNumberGetValue(n, kCFNumberDoubleType, &v);
    return v;
}

}

// Straight alpha in the file becomes the image's premultiplied words.
TEST(ImageSource, AFileGivesItsPixelsSizeAndResolution)
{
    const std::vector<uint32_t> words = { 0xFFFF0000, 0x80FF0000, 0x00000000, 0xFF00FF00, 0xFF0000FF, 0x40804020 };
    const std::string path = test_output_dir() + "/source-three-by-two.png";
    lv::RasterWriteOptions options;
    options.dpi = 300;
    ASSERT_EQ(lv::write_raster_file(lv::RasterFormat::PNG, { words.data(), 3, 2, 3 }, options, path), noErr);

    CFURLRef url = file_url(path);
    CGImageSourceRef source = CGImageSourceCreateWithURL(url, nullptr);
    // Released before the source is used: the source may not lean on the caller's reference.
    CFRelease(url);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(CGImageSourceGetStatus(source), kCGImageStatusComplete);
    EXPECT_EQ(CGImageSourceGetCount(source), 1u);
    EXPECT_EQ(lv::image_source_error(source), noErr);

    CGImageRef image = CGImageSourceCreateImageAtIndex(source, 0, nullptr);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(CGImageGetWidth(image), 3u);
    ASSERT_EQ(CGImageGetHeight(image), 2u);
    Image got(3, 2);
    // Copies 3 × 2 = 6 words in one run, which takes the rows to lie without padding. The copy has
    // to come before the image is released.
    got.pixels.assign(lv::image_pixels(image), lv::image_pixels(image) + 6);
    Image want(3, 2);
    // Each colour is scaled by alpha / 255. For 0x40804020 alpha is 64, so 128, 64 and 32 become
    // about 32, 16 and 8, giving 0x40201008.
    want.pixels = { 0xFFFF0000, 0x80800000, 0x00000000, 0xFF00FF00, 0xFF0000FF, 0x40201008 };
    EXPECT_TRUE(ImagesMatch("source-pixels", got.view(), want.view(), 1));
    CGImageRelease(image);

    CFDictionaryRef properties = CGImageSourceCopyPropertiesAtIndex(source, 0, nullptr);
    ASSERT_NE(properties, nullptr);
    // PNG keeps resolution as whole pixels per metre: 300 dpi is 11811.02, stored as 11811, which
    // reads back slightly under 300. Hence a tolerance here and exact values for the pixel sizes.
    EXPECT_NEAR(number(properties, kCGImagePropertyDPIWidth), 300, 0.5);
    EXPECT_NEAR(number(properties, kCGImagePropertyDPIHeight), 300, 0.5);
    EXPECT_EQ(number(properties, kCGImagePropertyPixelWidth), 3);
    EXPECT_EQ(number(properties, kCGImagePropertyPixelHeight), 2);
    CFRelease(properties);
    // The count is 1, so index 1 is the first one out of range; both calls must answer null and
    // leave nothing to release.
    EXPECT_EQ(CGImageSourceCreateImageAtIndex(source, 1, nullptr), nullptr);
    EXPECT_EQ(CGImageSourceCopyPropertiesAtIndex(source, 1, nullptr), nullptr);
    CGImageSourceRelease(source);
}

// A network address makes no source and is never fetched; a file that cannot be read
// makes a source with no image that says why.
TEST(ImageSource, AddressesAndFilesThatGiveNoImage)
{
    // The counter is compared with its value at the start, so fetches made earlier in the same
    // process do not matter.
    const unsigned fetches = lv::url_fetch_count();
    for (CFStringRef address : { CFSTR("https://example.com/a.png"), CFSTR("http://127.0.0.1:1/a.png") }) {
        CFURLRef url = CFURLCreateWithString(nullptr, address, nullptr);
        // The address must parse as a URL first; otherwise the null source below would prove
        // nothing about network addresses.
        ASSERT_NE(url, nullptr);
        EXPECT_EQ(CGImageSourceCreateWithURL(url, nullptr), nullptr);
        CFRelease(url);
    }
    EXPECT_EQ(CGImageSourceCreateWithURL(nullptr, nullptr), nullptr);
    EXPECT_EQ(lv::url_fetch_count(), fetches);

    const std::string text = test_output_dir() + "/not-an-image.png";
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // source opens it. The .png name makes the content, not the extension, decide.
    std::ofstream(text) << "plain text, no image";
    const struct {
        std::string path;
        OSErr error;
        CGImageSourceStatus status;
    } cases[] = {
        { test_output_dir() + "/no-such-file.png", fnfErr, kCGImageStatusReadingHeader },
        { text, codecBadDataErr, kCGImageStatusInvalidData },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CFURLRef url = file_url(c.path);
        CGImageSourceRef source = CGImageSourceCreateWithURL(url, nullptr);
        CFRelease(url);
        // Unlike a network address, an unreadable local file still yields a source, which carries
        // the error and status and must be released.
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(lv::image_source_error(source), c.error);
        EXPECT_EQ(CGImageSourceGetStatus(source), c.status);
        EXPECT_EQ(CGImageSourceGetCount(source), 0u);
        EXPECT_EQ(CGImageSourceCreateImageAtIndex(source, 0, nullptr), nullptr);
        EXPECT_EQ(CGImageSourceCopyPropertiesAtIndex(source, 0, nullptr), nullptr);
        CGImageSourceRelease(source);
    }
}
