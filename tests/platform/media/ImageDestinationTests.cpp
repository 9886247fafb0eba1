/*
 * Wraps small word arrays as bitmap images, sends them out through an image destination or
 * write_png_file, and checks what lands on disk. The success case goes through create, add,
 * finalize and release before the file is read back and compared as straight colour. The failure
 * case expects refusals and no partial file.
 */
#include "platform/media/ImageIO.h"
#include "support/ImagePredicate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using namespace lv::test;

// Premultiplied native words, as the program's bitmap contexts hold them.
CGImageRef image_of(std::vector<uint32_t>& words, size_t width, size_t height)
{
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    // The provider points at the vector's own storage and has no release callback, so words must
    // outlive the image and must not be resized meanwhile.
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, words.data(), words.size() * 4, nullptr);
    CGImageRef image = CGImageCreate(width, height, 8, 32, width * 4, space,
        kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host, provider, nullptr, false, kCGRenderingIntentDefault);
    CGDataProviderRelease(provider);
    CGColorSpaceRelease(space);
    return image;
}

TEST(ImageDestination, APNGDecodesInLibpngWithStraightColour)
{
    std::vector<uint32_t> words = { 0xFFFF0000, 0x80400000, 0x00000000, 0xFF00FF00, 0xFF0000FF, 0x40102030 };
    CGImageRef image = image_of(words, 3, 2);
    const std::string path = test_output_dir() + "/three-by-two.png";
    CFStringRef text = CFStringCreateWithCString(nullptr, path.c_str(), kCFStringEncodingUTF8);
    CFURLRef url = CFURLCreateWithFileSystemPath(nullptr, text, kCFURLPOSIXPathStyle, false);
    CFRelease(text);
    CGImageDestinationRef dest = CGImageDestinationCreateWithURL(url, kUTTypePNG, 1, nullptr);
    ASSERT_NE(dest, nullptr);
    CGImageDestinationAddImage(dest, image, nullptr);
    EXPECT_TRUE(CGImageDestinationFinalize(dest));
    CGImageDestinationRelease(dest);
    CFRelease(url);
    CGImageRelease(image);

    Image back;
    ASSERT_TRUE(read_png(path, back));
    ASSERT_EQ(back.width, 3);
    ASSERT_EQ(back.height, 2);
    // Colour comes back un-premultiplied; a fully transparent pixel is transparent black.
    const std::vector<uint32_t> expected = { 0xFFFF0000, 0x80800000, 0x00000000, 0xFF00FF00, 0xFF0000FF, 0x404080C0 };
    Image want(3, 2);
    want.pixels = expected;
    // Red 64 at alpha 128 becomes 64 × 255 / 128 = 127.5, which may round either way; the
    // tolerance of 1 takes 127 as well as 128.
    EXPECT_TRUE(ImagesMatch("three-by-two", back.view(), want.view(), 1));
}

TEST(ImageDestination, OtherTypesAndUnwritableFoldersFailWithoutAFile)
{
    std::vector<uint32_t> words(4, 0xFF000000);
    CGImageRef image = image_of(words, 2, 2);
    const std::string missing = test_output_dir() + "/no-such-folder/x.png";
    EXPECT_FALSE(lv::write_png_file(image, missing.c_str()));
    EXPECT_FALSE(std::filesystem::exists(missing + ".partial"));
    // An ordinary local path, so that the type is what gets the destination refused.
    CFURLRef url = CFURLCreateWithFileSystemPath(nullptr, CFSTR("/tmp/x.jpg"), kCFURLPOSIXPathStyle, false);
    EXPECT_EQ(CGImageDestinationCreateWithURL(url, CFSTR("public.jpeg"), 1, nullptr), nullptr);
    CFRelease(url);
    CGImageRelease(image);
}

}
