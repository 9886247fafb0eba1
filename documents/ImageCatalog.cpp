/*
 * Keeps a catalogue of package images for each window control block, from id to file name, size
 * and use count, and stores it as an XML property list in the contents folder. Objects name images
 * by id in the fields that for_each_image_field visits; counting and renumbering both go through
 * it. ReconcileImageCatalog drops unused images, MergeImageCatalogFrom brings in another package's
 * images and renumbers the merged objects, and CopyCatalogForSelection writes out the selection's
 * share. Reading, writing, merging and reconciling work on the current document, so
 * gCurDocControlBlock must be set first.
 */
#include "documents/ImageCatalog.h"

#include "documents/DocumentPackage.h"
#include "documents/FillSeriesImages.h"
#include "foundation/ImagePictures.h"
#include "foundation/ResetRegistry.h"
#include "model/AlternateStates.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "platform/cf/CoreFoundation.h"
#include "platform/core/MacErrors.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Files.h"
#include "platform/files/PackageSwap.h"
#include "model/WindowControlBlock.h"
#include "render/LibraryPictures.h"

#include <cstring>
#include <unordered_map>

namespace {

// Being local to a function, the map exists as soon as anything asks for it, even during static
// initialisation. Its elements do not move when it grows, so a pointer to a catalogue stays valid
// until its block's entry is erased or all are reset.
std::unordered_map<const WindowControlBlock*, ImageCatalog>& catalogues()
{
    static std::unordered_map<const WindowControlBlock*, ImageCatalog> all;
    return all;
}

// Gives -1 for a file that cannot be measured, and records sizes above 2147483647 as that value to
// fit the 32-bit field.
SInt32 file_size(const std::string& path)
{
    std::uint64_t size = 0;
    if (!lv::regular_file_size(path, &size))
        return -1;
    return size > 0x7FFFFFFF ? 0x7FFFFFFF : SInt32(size);
}

bool same_name(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(UInt8(a[i])) != std::tolower(UInt8(b[i])))
            return false;
    return true;
}

CFStringRef make_string(const std::string& utf8) { return lv::cfstring_create_utf8(utf8); }

CFNumberRef make_number(SInt32 v) { return CFNumberCreate(nullptr, kCFNumberSInt32Type, &v); }

// Takes over the caller's reference to the value: the dictionary retains its own, and both key and
// value are released here. Pass only objects the caller owns, and do not release them afterwards.
void set(CFMutableDictionaryRef dict, const char* key, CFTypeRef value)
{
    CFStringRef k = make_string(key);
    CFDictionarySetValue(dict, k, value);
    CFRelease(k);
    CFRelease(value);
}

// The value is borrowed from the dictionary, so only the key is released. A missing key, a value
// of another type or a number that does not fit gives -1; parse_entry rejects that as an id but
// keeps it as a count or size.
SInt32 get_long(CFDictionaryRef dict, const char* key)
{
    CFStringRef k = make_string(key);
    CFTypeRef v = CFDictionaryGetValue(dict, k);
    CFRelease(k);
    SInt32 out = -1;
    if (!v || CFGetTypeID(v) != CFNumberGetTypeID() || !CFNumberGetValue(CFNumberRef(v), kCFNumberSInt32Type, &out))
        return -1;
    return out;
}

std::string get_string(CFDictionaryRef dict, const char* key)
{
    CFStringRef k = make_string(key);
    CFTypeRef v = CFDictionaryGetValue(dict, k);
    CFRelease(k);
    if (!v || CFGetTypeID(v) != CFStringGetTypeID())
        return {};
    return lv::cfstring_utf8(CFStringRef(v));
}

std::string serialise(const ImageCatalog& catalog)
{
    CFMutableDictionaryRef root = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFMutableDictionaryRef images = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    for (const auto& [id, e] : catalog.images) {
        CFMutableDictionaryRef entry = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
        set(entry, "ImageID", make_number(e.imageID));
        set(entry, "Name", make_string(e.name));
        set(entry, "Use Count", make_number(e.useCount));
        set(entry, "File Size", make_number(e.fileSize));
        set(images, std::to_string(id).c_str(), entry);
    }
    set(root, "Application Version", make_string("10.0"));
    set(root, "images", images);
    // Adding the images to root gave up the last other reference to them, so releasing root frees
    // the whole tree. Without data the result stays empty, which the writers report as memFullErr.
    CFDataRef data = CFPropertyListCreateData(nullptr, root, kCFPropertyListXMLFormat_v1_0, 0, nullptr);
    CFRelease(root);
    std::string out;
    if (data) {
        out.assign(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), std::size_t(CFDataGetLength(data)));
        CFRelease(data);
    }
    return out;
}

struct ParseContext {
    ImageCatalog* catalog;
};

// Called once for each entry of the images dictionary; a bad entry is skipped and the others still
// load.
void parse_entry(const void* key, const void* value, void* context)
{
    auto* c = static_cast<ParseContext*>(context);
    if (!key || !value || CFGetTypeID(CFTypeRef(key)) != CFStringGetTypeID() || CFGetTypeID(CFTypeRef(value)) != CFDictionaryGetTypeID())
        return;
    auto dict = CFDictionaryRef(value);
    ImageCatalogEntry e;
    e.imageID = get_long(dict, "ImageID");
    e.name = get_string(dict, "Name");
    e.useCount = get_long(dict, "Use Count");
    e.fileSize = get_long(dict, "File Size");
    // The comparison below is of text, so a key such as "032765" is refused although it is the
    // same number.
    const std::string k = lv::cfstring_utf8(CFStringRef(key));
    // The key is the id's decimal text; entries that disagree or name no plain file in
    // the package are dropped.
    if (e.imageID < kLowestImageID || e.imageID > kHighestImageID || k != std::to_string(e.imageID))
        return;
    if (!lv::is_safe_package_name(e.name))
        return;
    c->catalog->images[e.imageID] = e;
}

ImageCatalog* current() { return DocumentImageCatalog(gCurDocControlBlock); }

std::string working_contents()
{
    std::string wc = lv::working_copy_path(gCurDocControlBlock);
    return wc.empty() ? wc : wc + "/" + kContentsFolderName;
}

// Calls fn on every image-id field of the object. A style element's image field follows
// a renumbered id, so that the element keeps naming the catalogue.
template<typename Fn>
void for_each_image_field(ObjectRecHandle h, Fn&& fn)
{
    // fn works on a copy of each value and returns true when the changed copy is to be written
    // back. The fields can also hold values that are no catalogue ids, so a caller that renumbers
    // has to check the range itself. An object without a style has no fields to visit.
    PanelObjectData* p = lv::styled_prefix(h);
    if (!p)
        return;
    StyleRecord& s = p->style;
    static constexpr struct {
        SInt16 StyleRecord::*index;
        SInt32 StyleRecord::*image;
    } kElements[] = {
        { &StyleRecord::mainFill, &StyleRecord::mainFillImage },
        { &StyleRecord::mainOutline, &StyleRecord::mainOutlineImage },
        { &StyleRecord::mainPinStripe, &StyleRecord::mainPinStripeImage },
        { &StyleRecord::ShadowFill, &StyleRecord::shadowFillImage },
        { &StyleRecord::ShadowOutline, &StyleRecord::shadowOutlineImage },
        { &StyleRecord::ShadowPinStripe, &StyleRecord::shadowPinStripeImage },
    };
    for (const auto& e : kElements) {
        const SInt32 old = s.*e.index;
        SInt32 v = old;
        if (fn(v)) {
            s.*e.index = SInt16(v);
            // The image field is a packed, unaligned 32-bit member: copied, not loaded.
            SInt32 image;
            std::memcpy(&image, &(s.*e.image), sizeof image);
            // The image field may repeat the element's id as its bitwise complement. Moving id
            // 32765 to 32760 turns -32766 into -32761; a field holding anything else is left
            // alone.
            if (image == ~old) {
                image = ~v;
                std::memcpy(&(s.*e.image), &image, sizeof image);
            }
        }
    }
    // All fifteen cells are visited whatever the length of the series, so an id in a cell past its
    // end still counts as a use and is still renumbered.
    if (TextObjectData* t = lv::text_data(h)) {
        for (int i = 0; i < 15; ++i) {
            SInt32 v = SInt32(t->fillSeriesImages[i]);
            if (fn(v))
                t->fillSeriesImages[i] = UInt32(v);
        }
    }
}

bool is_catalogue_id(SInt32 v) { return v >= kLowestImageID && v <= kHighestImageID; }

// Searches from the highest id down and gives -1 when the range is full.
SInt32 free_id(const ImageCatalog& catalog, const ImageCatalog* other)
{
    for (SInt32 id = kHighestImageID; id >= kLowestImageID; --id)
        if (!catalog.images.count(id) && (!other || !other->images.count(id)))
            return id;
    return -1;
}

}

bool lv::is_safe_package_name(const std::string& name)
{
    // The name is joined to a folder path and the file is then read, written or deleted, so
    // whatever could lead out of the folder is refused: a separator, "." and "..", and a zero
    // byte, which would cut the path short in C calls.
    return !name.empty() && name.size() <= 255 && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\0') == std::string::npos;
}

std::string lv::unique_name_in_folder(const std::string& folder, const std::string& name)
{
    std::string stem = name, ext;
    std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) {
        stem = name.substr(0, dot);
        ext = name.substr(dot);
    }
    // Room for the two added characters within 255.
    if (stem.size() + ext.size() > 253)
        stem.resize(253 > ext.size() ? 253 - ext.size() : 0);
    // "1" to "F" first, as older documents named them; then numbers, so that a folder
    // of many dropped pictures never runs out of names.
    auto free = [&](const std::string& suffix) {
        return lv::path_is_free(folder + "/" + stem + " " + suffix + ext, false);
    };
    for (char c : std::string("123456789ABCDEF"))
        if (free(std::string(1, c)))
            return stem + " " + c + ext;
    // The longest suffix is now a space and five digits, so at most 248 + 6 = 254 bytes result.
    // The count starts at 16 because fifteen single-character variants came before it.
    if (stem.size() + ext.size() > 248)
        stem.resize(248 > ext.size() ? 248 - ext.size() : 0);
    for (int n = 16; n < 100000; ++n)
        if (free(std::to_string(n)))
            return stem + " " + std::to_string(n) + ext;
    // An empty name means that nothing is free, and callers must refuse the image.
    return {};
}

// Asking for a block that has no catalogue yet creates an empty one. The pointer belongs to the
// map.
ImageCatalog* DocumentImageCatalog(WindowControlBlock* block) { return block ? &catalogues()[block] : nullptr; }

void NewImageCatalog(WindowControlBlock* block)
{
    if (block)
        catalogues()[block] = {};
}

void DisposeImageCatalog(WindowControlBlock* block) { catalogues().erase(block); }

void lv::reset_image_catalogues() { catalogues().clear(); }
const lv::RegisterReset g_reset_image_catalogues("image catalogues", 230, lv::reset_image_catalogues);

// The folder only says where the file goes; the catalogue written is the current document's, or an
// empty one when there is no document.
OSErr WriteImageCatalog(const std::string& contentsFolder)
{
    static const ImageCatalog kEmpty;
    const ImageCatalog* catalog = gCurDocControlBlock ? current() : &kEmpty;
    std::string xml = serialise(*catalog);
    if (xml.empty())
        return memFullErr;
    return lv::write_file_atomically(contentsFolder + "/" + kImageCatalogFileName, xml);
}

namespace {

// A catalogue lists at most the 266 image ids; a file far larger than any such list is
// not one, and is not read into memory.
constexpr std::uintmax_t kMaxCatalogueBytes = 8u << 20;

OSErr parse_catalogue(const std::string& contentsFolder, ImageCatalog* catalog)
{
    // Cleared before anything can fail, so an error leaves the catalogue empty and not as it was.
    // A caller that needs the old entries must save them first, as MergeImageCatalogFrom does.
    catalog->images.clear();
    const std::string path = contentsFolder + "/" + kImageCatalogFileName;
    if (std::uint64_t size = 0; lv::regular_file_size(path, &size) && size > kMaxCatalogueBytes)
        return coreFoundationUnknownErr;
    std::string bytes;
    if (OSErr err = lv::read_whole_file(path, &bytes))
        return err;
    CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), CFIndex(bytes.size()));
    CFPropertyListRef root = CFPropertyListCreateWithData(nullptr, data, kCFPropertyListImmutable, nullptr, nullptr);
    CFRelease(data);
    if (!root)
        return coreFoundationUnknownErr;
    OSErr err = noErr;
    if (CFGetTypeID(root) != CFDictionaryGetTypeID()) {
        err = coreFoundationUnknownErr;
    } else {
        CFStringRef k = lv::cfstring_create_utf8("images");
        // The images dictionary belongs to root, so root is released only after the entries have
        // been copied out.
        CFTypeRef images = CFDictionaryGetValue(CFDictionaryRef(root), k);
        CFRelease(k);
        if (!images || CFGetTypeID(images) != CFDictionaryGetTypeID()) {
            err = coreFoundationUnknownErr;
        } else {
            ParseContext context { catalog };
            CFDictionaryApplyFunction(CFDictionaryRef(images), parse_entry, &context);
        }
    }
    CFRelease(root);
    return err;
}

}

OSErr ReadImageCatalog(const std::string& contentsFolder)
{
    ImageCatalog* catalog = current();
    if (!catalog)
        return paramErr;
    return parse_catalogue(contentsFolder, catalog);
}

std::vector<std::string> lv::catalogue_file_names(const std::string& contentsFolder)
{
    ImageCatalog catalog;
    (void)parse_catalogue(contentsFolder, &catalog); // a damaged catalogue names no file
    std::vector<std::string> names;
    for (const auto& [id, e] : catalog.images)
        names.push_back(e.name);
    return names;
}

SInt32 CountImageUsesInObject(ObjectRecHandle h, SInt32 imageID)
{
    SInt32 count = 0;
    for_each_image_field(h, [&](SInt32& v) {
        if (v == imageID)
            ++count;
        // Returning false keeps the fields from being written, so counting changes no object.
        return false;
    });
    return count;
}

SInt32 CountImageUses(SInt32 imageID, Boolean selectedOnly)
{
    SInt32 count = 0;
    // Without selectedOnly deleted objects in the list are counted too, so an image that only they
    // use keeps its file. RestoreAlternateStates has to follow on each path out.
    FlattenAlternateStates();
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        if (!selectedOnly || ((*h)->active() && !(*h)->deleted()))
            count += CountImageUsesInObject(h, imageID);
    RestoreAlternateStates();
    return count;
}

SInt16 RegisterImageInCatalog(ImageCatalog* catalog, std::string* name, SInt32 fileSize, SInt32* imageID, Boolean* added,
    const std::string& folder)
{
    *added = 0;
    if (!catalog || !lv::is_safe_package_name(*name))
        return 0;
    // An entry of the same name and size is taken as the image itself and gains a use, with
    // nothing added. With another size the new image gets a free variant of the name, so the
    // caller has to use the name it gets back for the file.
    for (auto& [id, e] : catalog->images) {
        if (!same_name(e.name, *name))
            continue;
        if (e.fileSize == fileSize) {
            // A count of -1, as read from an entry without one, is taken as 0, so this use makes
            // it 1.
            e.useCount = (e.useCount < 0 ? 0 : e.useCount) + 1;
            *imageID = e.imageID;
            return 1;
        }
        std::string other = lv::unique_name_in_folder(folder, *name);
        if (other.empty())
            return 0;
        *name = other;
        break;
    }
    // The id passed in is a wish: it is kept when it is in range and free here, which lets merged
    // images keep their ids where possible. Otherwise the highest free id is used.
    SInt32 id = (*imageID >= kLowestImageID && *imageID <= kHighestImageID && !catalog->images.count(*imageID)) ? *imageID : free_id(*catalog, nullptr);
    if (id < 0) {
        // No id is free: the caller must not point an object at someone else's image.
        *imageID = -1;
        return 0;
    }
    catalog->images[id] = ImageCatalogEntry { id, *name, 1, fileSize };
    *imageID = id;
    *added = 1;
    return 1;
}

OSErr AddImageFileToPackage(const std::string& sourcePath, SInt32* imageID)
{
    const std::string contents = working_contents();
    if (contents.empty())
        return fnfErr;
    std::size_t slash = sourcePath.find_last_of('/');
    std::string name = slash == std::string::npos ? sourcePath : sourcePath.substr(slash + 1);
    Boolean added = 0;
    // Registration comes before the copy because it decides the name the file gets in the package.
    if (!RegisterImageInCatalog(current(), &name, file_size(sourcePath), imageID, &added, contents))
        return dupFNErr;
    if (!added)
        return noErr;
    OSErr err = lv::copy_file_with_forks(sourcePath, contents + "/" + name);
    if (err == dupFNErr)
        err = noErr;
    // Only an entry added just now gets this far, so undoing it cannot take away one that was
    // there before.
    if (err)
        current()->images.erase(*imageID);
    return err;
}

OSErr ReconcileImageCatalog(const std::string& contentsFolder, Boolean write)
{
    ImageCatalog* catalog = current();
    if (!catalog)
        return write ? WriteImageCatalog(contentsFolder) : OSErr(noErr);
    for (auto it = catalog->images.begin(); it != catalog->images.end();) {
        // The visualizer's pictures and movies are uses too: a save must not drop them.
        SInt32 uses = CountImageUses(it->first, false) + lv::visualizer_image_uses(gCurDocControlBlock, it->first);
        if (uses == 0) {
            std::string file = contentsFolder + "/" + it->second.name;
            // An entry goes only together with its file. When the file cannot be removed the entry
            // stays, with the count it had.
            if (lv::is_safe_package_name(it->second.name) && lv::remove_path(file) == 0) {
                (void)lv::remove_path(lv::sidecar_path(file));
                it = catalog->images.erase(it);
                continue;
            }
        } else {
            it->second.useCount = uses;
        }
        ++it;
    }
    return write ? WriteImageCatalog(contentsFolder) : OSErr(noErr);
}

OSErr MergeImageCatalogFrom(const std::string& otherContentsFolder, Boolean sameDocument, SInt32* lostImages)
{
    if (lostImages)
        *lostImages = 0;
    ImageCatalog* catalog = current();
    const std::string contents = working_contents();
    if (!catalog || contents.empty())
        return coreFoundationUnknownErr;
    // Read the other catalogue through the same checks as our own.
    ImageCatalog saved = *catalog;
    // ReadImageCatalog fills the current catalogue, so that one is saved before the call and put
    // back once the result has been copied.
    OSErr result = otherContentsFolder.empty() ? OSErr(fnfErr) : ReadImageCatalog(otherContentsFolder);
    ImageCatalog other = *catalog;
    *catalog = saved;
    // A catalogue that could not be read brings no images, but the merged objects are still walked
    // below and their references settled.
    if (result)
        other.images.clear();
    // Each id of the other catalogue that came along, and the id it has here.
    std::map<SInt32, SInt32> brought;
    for (const auto& [requested, e] : other.images) {
        SInt32 id = requested;
        std::string name = e.name;
        Boolean added = 0;
        const std::string source = otherContentsFolder + "/" + e.name;
        const SInt32 size = file_size(source);
        // Here and below, a failure is remembered only if it is the first, and the loop goes on so
        // that one bad image does not hold back the others.
        if (size < 0) {
            if (!result)
                result = fnfErr;
            continue;
        }
        if (!RegisterImageInCatalog(catalog, &name, size, &id, &added, contents)) {
            if (!result)
                result = dupFNErr;
            continue;
        }
        if (added) {
            if (OSErr copy = lv::copy_file_with_forks(source, contents + "/" + name); copy && copy != dupFNErr) {
                catalog->images.erase(id);
                if (!result)
                    result = copy;
                continue;
            }
        }
        // Recorded also when the id is unchanged or the image was already here, since being in
        // this map is what marks an image as arrived.
        brought[requested] = id;
    }
    // The merged objects (tempFlag) follow their images to the ids they have here: style
    // fills and the fill-series images of texts alike, each field renumbered once. An
    // image left behind is pointed at an id no image and no other object here uses.
    FlattenAlternateStates();
    std::map<SInt32, SInt32> lost;
    // Merged objects are left out of the search because their own fields are the ones being
    // renumbered. The walk calls CountImageUsesInObject directly, as the alternate states are
    // already flattened here.
    auto unused_id = [&] {
        for (SInt32 id = kHighestImageID; id >= kLowestImageID; --id) {
            if (catalog->images.count(id))
                continue;
            bool taken = false;
            // Ids already given to other lost images are taken as well, so that two different lost
            // images do not end up under one id.
            for (const auto& [from, to] : lost)
                taken = taken || to == id;
            for (ObjectRecHandle h = gTopObjectHandle; h && *h && !taken; h = (*h)->NextObjectRecH)
                taken = !(*h)->tempFlag() && CountImageUsesInObject(h, id) > 0;
            if (!taken)
                return id;
        }
        return SInt32(-1);
    };
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH) {
        if (!(*h)->tempFlag())
            continue;
        for_each_image_field(h, [&](SInt32& v) {
            if (!is_catalogue_id(v))
                return false;
            if (auto it = brought.find(v); it != brought.end()) {
                // If 32765 was taken here and the image was registered as 32764, each merged field
                // holding 32765 becomes 32764. An unchanged id needs no writing back.
                const bool moved = it->second != v;
                v = it->second;
                return moved;
            }
            // Within one document, an id that the catalogue still holds already names the right
            // image.
            if (sameDocument && catalog->images.count(v))
                return false;
            // Each lost id is settled once, so all fields that named the same image go on sharing
            // one id. It keeps its number unless an image here already has it.
            auto it = lost.find(v);
            if (it == lost.end())
                it = lost.emplace(v, catalog->images.count(v) ? unused_id() : v).first;
            // With every id taken the reference stays: there is nothing safer to name.
            if (it->second < 0 || it->second == v)
                return false;
            v = it->second;
            return true;
        });
    }
    RestoreAlternateStates();
    // Counts distinct ids, not the fields that named them.
    if (lostImages)
        *lostImages = SInt32(lost.size());
    // A reference without its image is an error for the caller even when each listed file was
    // copied.
    if (!result && !lost.empty())
        result = fnfErr;
    return result;
}

OSErr CopyCatalogForSelection(const std::string& destinationContents)
{
    ImageCatalog* catalog = current();
    const std::string contents = working_contents();
    ImageCatalog copy;
    OSErr result = noErr;
    if (catalog && !contents.empty()) {
        for (const auto& [id, e] : catalog->images) {
            // Counts active objects that are not deleted; the visualizer's images do not go along
            // unless such an object uses them too.
            const SInt32 uses = CountImageUses(id, true);
            if (uses == 0 || !lv::is_safe_package_name(e.name))
                continue;
            ImageCatalogEntry entry = e;
            entry.useCount = uses;
            copy.images[id] = entry;
            // The destination must be another folder than the document's own contents, because the
            // target is removed before the copy.
            const std::string target = destinationContents + "/" + e.name;
            (void)lv::remove_path(target); // the copy below needs the name free
            if ((result = lv::copy_file_with_forks(contents + "/" + e.name, target)) != noErr)
                break;
        }
    }
    const std::string xml = serialise(copy);
    if (xml.empty())
        return memFullErr;
    const OSErr written = lv::write_file_atomically(destinationContents + "/" + kImageCatalogFileName, xml);
    // A failed copy ends the loop, yet the catalogue is still written; the copy's error takes
    // precedence over the writing's.
    return result ? result : written;
}

Boolean SelectionUsesCatalogImages(WindowControlBlock* block)
{
    const ImageCatalog* catalog = DocumentImageCatalog(block);
    // The selection can be counted only in the current document, so another block gets 0.
    if (!catalog || block != gCurDocControlBlock)
        return 0;
    for (const auto& [id, e] : catalog->images)
        if (CountImageUses(id, true) > 0)
            return 1;
    return 0;
}

PicHandle GetCatalogImagePicture(WindowControlBlock* block, SInt32 imageID, SInt32)
{
    constexpr SInt16 kPlaceholderPicture = 12002;
    // Looked up with find, so that asking for a picture never creates a catalogue for an unknown
    // block.
    const auto found = catalogues().find(block);
    const ImageCatalog* catalog = block && found != catalogues().end() ? &found->second : nullptr;
    const std::string package = lv::working_copy_path(block);
    if (catalog && !package.empty()) {
        if (auto it = catalog->images.find(imageID); it != catalog->images.end() && lv::is_safe_package_name(it->second.name)) {
            std::string bytes;
            const std::string file = package + "/" + kContentsFolderName + "/" + it->second.name;
            if (lv::read_whole_file(file, &bytes) == noErr)
                if (PicHandle picture = lv::picture_from_image_bytes(bytes, Point { 0, 0 }, true))
                    return picture;
        }
    }
    // Reached when there is no block, package or entry, or when the file cannot be read or turned
    // into a picture.
    return GetPicture(kPlaceholderPicture);
}
const lv::InstallUpwardCall g_install_catalog_image_picture(lv::catalog_image_picture, GetCatalogImagePicture);
