/*
 * Reads an image file whole and decodes its bytes into a picture, giving null when there is no
 * path or the reading fails.
 */
#include "views/ImageFilePictures.h"

#include "foundation/ImagePictures.h"

#include <string>

namespace {

std::string path_of(const FSSpec* fileSpec, CFURLRef url)
{
    if (url) {
        UInt8 path[1024];
        // A URL with no file system path, or one too long for the buffer, falls back to the file
        // spec.
        if (CFURLGetFileSystemRepresentation(url, true, path, sizeof path))
            return reinterpret_cast<const char*>(path);
    }
    return fileSpec ? lv::path_from_spec(*fileSpec) : std::string();
}

}

PicHandle LoadImageFileAsPicture(const FSSpec* fileSpec, CFURLRef url)
{
    const std::string path = path_of(fileSpec, url);
    std::string bytes;
    // An album folder may hold links to its photos: they are followed.
    if (path.empty() || lv::read_whole_file(path, &bytes, true) != noErr)
        return nullptr;
    return lv::picture_from_image_bytes(bytes, Point { 0, 0 }, true, lv::kMaxPictureSide);
}
