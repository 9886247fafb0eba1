// Documents with images in their catalogue, for tests of what carries images from one
// document to another: the current document gets a working copy and a catalogue, and
// PNGs of one colour are written and added to it.
#pragma once

#include "documents/DocumentPackage.h"
#include "documents/ImageCatalog.h"
#include "model/CurrentDocument.h"
#include "platform/files/PackageSwap.h"
#include "platform/media/RasterFiles.h"
#include "support/ImagePredicate.h"

#include <gtest/gtest.h>

#include <string>

namespace lv::test {

// Makes `block` current with an empty catalogue and a working copy under the name (a
// length-prefixed string).
inline void start_document_package(WindowControlBlock* block, const char* name)
{
    MakeDocumentCurrent(block, false);
    NewImageCatalog(block);
    ASSERT_EQ(InitNewDocumentPackage(reinterpret_cast<ConstStr255Param>(name)), noErr);
}

// A PNG of one colour written as `dir`/`name` and added to the current document's
// catalogue; its id there (-1 on failure). The file's bytes go to `bytes` when given.
inline SInt32 add_catalogue_image(const std::string& dir, const std::string& name, UInt32 colour, int width,
    std::string* bytes = nullptr)
{
    Image image(width, 16);
    for (UInt32& p : image.pixels)
        p = colour;
    const std::string path = dir + "/" + name;
    const RasterView view { image.pixels.data(), std::size_t(image.width), std::size_t(image.height),
        std::size_t(image.width) };
    EXPECT_EQ(write_raster_file(RasterFormat::PNG, view, {}, path), noErr);
    if (bytes) {
        EXPECT_EQ(read_whole_file(path, bytes), noErr);
    }
    SInt32 id = -1;
    EXPECT_EQ(AddImageFileToPackage(path, &id), noErr);
    return id;
}

}
