/*
 * Copies a catalogue image between two folders of one document and recovers straight colour from
 * pixels blended over white. The two jobs share no state; the pixel work happens in the caller's
 * buffer.
 */
#include "views/lists/CatalogImages.h"

#include "documents/ImageCatalog.h"
#include "platform/core/Memory.h"
#include "platform/files/Files.h"
#include "model/WindowControlBlock.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr OSStatus kCatalogMissing = -4960;

std::string folder_of(const FSRefStorage& storage)
{
    static const FSRefStorage kEmpty {};
    // Storage whose bytes are all zero counts as no folder and gives an empty path, which the copy
    // reports as fnfErr.
    if (std::memcmp(&storage, &kEmpty, sizeof storage) == 0)
        return {};
    FSRef ref;
    std::memcpy(&ref, &storage, sizeof ref);
    return lv::path_from_ref(ref);
}

UInt32 unpremultiplied(UInt32 c, UInt32 a)
{
    // With a = 128 and c = 191 this is 380 + 255 - 508 = 127. With c = 100 it is 199 + 255 - 508 =
    // -54, hence the signed type and the clamp to 0. The alpha must not be 0.
    const SInt32 v = SInt32(c * 255 / a) + 255 - SInt32(65025 / a);
    return UInt32(std::clamp<SInt32>(v, 0, 255));
}

}

OSStatus CopyCatalogImageToTemplateFolder(WindowControlBlock* block, SInt16 imageID)
{
    if (!block)
        return kCatalogMissing;
    ImageCatalog* catalog = DocumentImageCatalog(block);
    if (!catalog)
        return kCatalogMissing;
    const auto it = catalog->images.find(imageID);
    if (it == catalog->images.end() || it->second.name.empty())
        return kCatalogMissing;
    const std::string& name = it->second.name;
    if (!lv::is_safe_package_name(name))
        return paramErr;
    // Both folders are the working copy's of the document given.
    const std::string source = folder_of(block->wDocumentWindow.wTempDocBundleFileContentsFSRef);
    const std::string destination = folder_of(block->wDocumentWindow.wTempDocBundleFileTemplateFSRef);
    if (source.empty() || destination.empty())
        return fnfErr;
    // The whole file is read before the destination is touched, so a failed read leaves the
    // template folder as it was.
    std::string bytes;
    if (OSErr err = lv::read_whole_file(source + "/" + name, &bytes))
        return err;
    return lv::write_file_atomically(destination + "/" + name, bytes);
}

void UnpremultiplyOverWhite(UInt32* colour, const UInt8* alpha, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const UInt32 a = alpha[i];
        // Also keeps the divisions below from dividing by zero.
        if (a == 0) {
            colour[i] = 0;
            continue;
        }
        const UInt32 p = colour[i];
        colour[i] = (a << 24) | (unpremultiplied((p >> 16) & 0xFF, a) << 16) | (unpremultiplied((p >> 8) & 0xFF, a) << 8)
            | unpremultiplied(p & 0xFF, a);
    }
}

void DisposePixelBufferReleaseProc(void*, const void* data, std::size_t)
{
    DisposePtr(Ptr(const_cast<void*>(data)));
}
