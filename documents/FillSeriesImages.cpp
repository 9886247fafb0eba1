/*
 * Brings image files into a text's fill series and keeps the document's image catalogue in step
 * with their use. RegisterFillSeriesImage expects the file in the contents folder already: it gets
 * a key from RegisterImageInCatalog, puts it in a cell of the text, then has
 * UpdateImageCatalogUseCounts recount, prune and write the catalogue. FindImageInCatalog and
 * MakeUniqueImageName tell a caller beforehand whether the catalogue holds the file's bytes and
 * which name is free. Catalogue work goes by the block passed in, but objects can be counted only
 * in the current document.
 */
#include "documents/FillSeriesImages.h"

#include "documents/DocumentPackage.h"
#include "documents/ImageCatalog.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "model/ObjectRecords.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"
#include "platform/core/MacErrors.h"
#include "platform/files/FileSystem.h"
#include "render/RenderServices.h"
#include "styles/FillSeriesStyles.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

constexpr char kVariants[] = "123456789ABCDEF";

bool same_name(const std::string& a, const std::string& b)
{
    // Comparing the sizes first keeps std::equal from reading past the end of a shorter b. The
    // casts matter because tolower is undefined for negative char values, which bytes of UTF-8
    // names can be.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(UInt8(x)) == std::tolower(UInt8(y));
           });
}

void log_failure(const char* what, const std::string& path, int err)
{
    std::fprintf(stderr, "Lettrovane: %s \"%s\" failed (error %d).\n", what, path.c_str(), err);
}

}

SInt32 lv::visualizer_image_uses(const WindowControlBlock* block, SInt32 id)
{
    if (!block)
        return 0;
    const VisualizerSettings& v = block->wDocumentWindow.wVisualizerSettings;
    SInt32 n = 0;
    // The settings record is packed: its keys are read by copy, never through a reference.
    const char* keys = reinterpret_cast<const char*>(&v.labelImageKey);
    // The label keys form an array, walked here by byte offset. An image named by two labels
    // counts twice.
    for (std::size_t i = 0; i < sizeof v.labelImageKey / sizeof(SInt32); ++i) {
        SInt32 key;
        std::memcpy(&key, keys + i * sizeof key, sizeof key);
        n += key == id;
    }
    n += v.reflectionImageKey == id;
    n += v.orbitImageKey == id;
    n += v.backdrop_A_ImageKey == id;
    n += v.backdrop_B_ImageKey == id;
    return n;
}

std::string lv::document_contents_folder(WindowControlBlock* block)
{
    const std::string wc = lv::working_copy_path(block);
    return wc.empty() ? wc : wc + "/" + kContentsFolderName;
}

bool lv::same_file_bytes(const std::string& a, const std::string& b)
{
    std::uint64_t sa = 0, sb = 0;
    if (!lv::regular_file_size(a, &sa) || !lv::regular_file_size(b, &sb) || sa != sb)
        return false;
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    if (!fa || !fb)
        return false;
    char ba[65536], bb[65536];
    while (fa && fb) {
        fa.read(ba, sizeof ba);
        fb.read(bb, sizeof bb);
        if (fa.gcount() != fb.gcount() || !std::equal(ba, ba + fa.gcount(), bb))
            return false;
    }
    // Only two files that both ran to their end are equal; a read error stops the loop without eof
    // and counts as a difference. A file of exactly 65536 bytes takes a second pass that reads
    // nothing and sets eof.
    return fa.eof() && fb.eof();
}

Boolean FindImageInCatalog(WindowControlBlock* block, const ZQXFileSpec& file, Boolean* sameNameSameSize,
    Boolean* sameNameOtherSize, Boolean* exists)
{
    Boolean same = 0, other = 0, there = 0;
    Boolean found = 0;
    const ImageCatalog* catalog = block ? DocumentImageCatalog(block) : nullptr;
    const std::string contents = lv::document_contents_folder(block);
    if (catalog) {
        std::uint64_t size = 0;
        there = lv::regular_file_size(file.path(), &size) ? 1 : 0;
        for (const auto& [id, e] : catalog->images) {
            // A negative recorded size means unknown and matches nothing; cast unchecked, -1 would
            // become a huge unsigned number. A file that is not there matches nothing either, so
            // an entry of its name then counts as a different image.
            const bool sizeMatches = there && e.fileSize >= 0 && std::uint64_t(e.fileSize) == size;
            if (same_name(e.name, file.name)) {
                // The same name is the same image only when the bytes agree: a name and a
                // size say nothing of the content.
                const std::string catalogued = contents + "/" + e.name;
                if (sizeMatches
                    && (lv::paths_name_same_item(catalogued, file.path()) || lv::same_file_bytes(catalogued, file.path()))) {
                    same = 1;
                    // Undoes what an earlier entry of the same name with other bytes may have set.
                    other = 0;
                    found = 1;
                    break;
                }
                other = 1;
            } else if (sizeMatches) {
                same = 1;
            }
        }
    }
    if (sameNameSameSize)
        *sameNameSameSize = same;
    if (sameNameOtherSize)
        *sameNameOtherSize = other;
    if (exists)
        *exists = there;
    return found;
}

OSErr MakeUniqueImageName(const std::string& folder, std::string* name)
{
    if (!name || !lv::is_safe_package_name(*name))
        return bdNamErr;
    const std::size_t dot = name->rfind('.');
    // A leading dot starts no extension: "sky.png" is tried as "sky 1.png", but ".png" as ".png
    // 1".
    const std::size_t at = (dot == std::string::npos || dot == 0) ? name->size() : dot;
    for (const char* v = kVariants; *v; ++v) {
        std::string candidate = name->substr(0, at) + " " + *v + name->substr(at);
        if (lv::path_is_free(folder + "/" + candidate, false)) {
            *name = candidate;
            return noErr;
        }
    }
    // Every variant is taken: the caller must not write under any of them.
    return dupFNErr;
}

OSErr UpdateImageCatalogUseCounts(WindowControlBlock* block, Boolean, Boolean write)
{
    if (!block)
        return paramErr;
    ImageCatalog* catalog = DocumentImageCatalog(block);
    const std::string contents = lv::document_contents_folder(block);
    if (!catalog || contents.empty())
        return fnfErr;
    for (auto it = catalog->images.begin(); it != catalog->images.end();) {
        // Objects are counted only for the current document, so a zero for another block does not
        // prove the image unused; the removal below therefore asks for the current block as well.
        const SInt32 uses = (block == gCurDocControlBlock ? CountImageUses(it->first, false) : 0)
            + lv::visualizer_image_uses(block, it->first);
        if (uses == 0 && block == gCurDocControlBlock && lv::is_safe_package_name(it->second.name)) {
            const std::string file = contents + "/" + it->second.name;
            const int err = lv::remove_path(file);
            // A file that is already gone counts as removed. When it is still there, the entry
            // stays with a count of 0 and a later pass tries again.
            if (err == 0 || !lv::path_exists(file, false)) {
                it = catalog->images.erase(it);
                continue;
            }
            log_failure("Removing the unused image", file, err);
        }
        it->second.useCount = std::max<SInt32>(uses, 0);
        ++it;
    }
    // WriteImageCatalog serialises the current document's catalogue whatever folder it is given,
    // so writing for another block would put the wrong catalogue into that block's folder.
    if (!write || block != gCurDocControlBlock)
        return noErr;
    return WriteImageCatalog(contents);
}

OSErr RegisterFillSeriesImage(WindowControlBlock* block, const ZQXFileSpec& file, SInt32* imageKey, SInt32 cell,
    ObjectRecHandle object, Boolean)
{
    if (!block || !imageKey)
        return paramErr;
    ImageCatalog* catalog = DocumentImageCatalog(block);
    const std::string contents = lv::document_contents_folder(block);
    if (!catalog || contents.empty())
        return fnfErr;
    std::uint64_t size = 0;
    if (!lv::regular_file_size(file.path(), &size))
        return fnfErr;
    // The image becomes the text's series only once it has a key.
    std::string name = file.name;
    // A copy, so that the caller's key is untouched when registration fails.
    SInt32 id = *imageKey;
    Boolean added = 0;
    if (!RegisterImageInCatalog(catalog, &name, SInt32(std::min<std::uint64_t>(size, 0x7FFFFFFF)), &id, &added, contents)
        || id < 0)
        return dupFNErr;
    if (name != file.name) {
        // The catalogue found the name taken by another image; the file must follow the
        // name it was given, or the entry would point at the wrong bytes.
        catalog->images.erase(id);
        return dupFNErr;
    }
    *imageKey = id;
    TextObjectData* text = lv::text_data(object);
    if (!text)
        return -1;
    if (!(text->style.useFillSeriesSpec() && text->style.fillSeriesType > 3))
        (void)ApplyFillSeriesToStyle(Handle((*object)->dataHandle), 4);
    text = lv::text_data(object); // the series load may move the record
    if (text && cell >= 0 && cell < 15) {
        // The key must be in its cell before the counts are taken below: an image without a use
        // loses its entry and its file there.
        text->fillSeriesImages[cell] = UInt32(id);
        // Bit 14 belongs to cell 0 and bit 0 to cell 14; for cell 2 the bit cleared is 0x4000 >> 2
        // = 0x1000.
        text->textFlags &= UInt16(~(0x4000u >> cell)); // a catalogue image, not a library one
        // A cell past the series' length would never be drawn: the series grows to it.
        if (text->fillSeriesCount() <= unsigned(cell))
            text->setFillSeriesCount(unsigned(cell + 1));
    }
    (void)UpdateImageCatalogUseCounts(block, 1, 1);
    // The object takes the file's name, as far as its name field holds.
    UniStr23& objectName = (*object)->objectName;
    objectName.length = 0;
    for (unsigned char c : file.name) {
        if (objectName.length >= std::min<UInt16>(23, kUniStr23Capacity))
            break;
        // The name is walked byte by byte, so a character that takes two bytes in UTF-8 becomes
        // two underscores.
        objectName.unicode[objectName.length++] = UniChar(c < 0x80 ? c : '_');
    }
    MarkObjectChanged(object, true);
    InvalidateDocumentWindow(0);
    gFileIsDirty = 1;
    return noErr;
}
