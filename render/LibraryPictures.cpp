#include "render/LibraryPictures.h"

#include "foundation/QDStateSavers.h"
#include "model/CurrentObject.h"
#include "platform/files/Resources.h"
#include "foundation/files/LibraryFiles.h"

#include <cstring>

lv::UpwardCall<PicHandle(WindowControlBlock*, SInt32, SInt32)> lv::catalog_image_picture;

namespace {

constexpr ResType kImageListType = FOUR_CHAR_CODE("imgL");
constexpr ResType kPictureType = FOUR_CHAR_CODE("PICT");
constexpr ResID kImageListID = 256;
constexpr ResID kDefaultPictureID = 256;
constexpr SInt16 kFallbackPictureID = 12001;

// The Resource Manager's flipper hands the list over in host order.
UInt32 host32(const UInt8* p)
{
    UInt32 value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// The first entry's offset: the header's ten bytes, its name, the count.
std::size_t entries_start(const UInt8* bytes, std::size_t size)
{
    if (size < 11)
        return 0;
    const std::size_t start = 11 + std::size_t(bytes[10]) + 4;
    return start <= size ? start : 0;
}

// The two image library files start-up opens: the primary and the secondary.
ResFileRefNum library_file(Boolean secondary) { return secondary ? gImageLibraryRefNum2 : gImageLibraryRefNum; }

// The list of a library file, loaded and locked while it lives; released afterwards.
class ImageList {
public:
    explicit ImageList(Boolean secondary)
        : m_file(library_file(secondary))
    {
        if (m_file == kResFileNotOpened)
            return;
        UseResFile(m_file);
        m_list = Get1Resource(kImageListType, kImageListID);
        if (m_list) {
            HLock(m_list);
            m_size = std::size_t(GetHandleSize(m_list));
        }
    }
    ~ImageList()
    {
        if (m_list) {
            HUnlock(m_list);
            ReleaseResource(m_list);
        }
    }
    ImageList(const ImageList&) = delete;
    ImageList& operator=(const ImageList&) = delete;

    bool entry(SInt32 index, lv::ImageListEntry* e) const
    {
        return m_list && lv::read_image_list_entry(reinterpret_cast<const UInt8*>(*m_list), m_size, index, e);
    }
    SInt32 find(UInt32 imageID) const
    {
        return m_list ? lv::find_image_list_entry_in(reinterpret_cast<const UInt8*>(*m_list), m_size, imageID) : -1;
    }
    bool present() const { return m_list != nullptr; }

private:
    StSaveResFile m_saved; // the caller's file comes back last
    ResFileRefNum m_file;
    Handle m_list = nullptr;
    std::size_t m_size = 0;
};

} // namespace

namespace lv {

SInt32 image_list_count(const UInt8* bytes, std::size_t size)
{
    const std::size_t start = entries_start(bytes, size);
    if (!start)
        return 0;
    const UInt32 count = host32(bytes + start - 4);
    return count > 32767 ? 32767 : SInt32(count);
}

// Walks the entries in one pass until `stop` answers true for one; false when the list
// ends or is damaged first.
template <typename Stop>
bool walk_image_list(const UInt8* bytes, std::size_t size, Stop stop)
{
    const SInt32 count = image_list_count(bytes, size);
    std::size_t at = entries_start(bytes, size);
    for (SInt32 i = 0; i < count; ++i) {
        if (at + 19 > size)
            return false;
        const std::size_t length = 19 + std::size_t(bytes[at + 18]);
        if (at + length > size)
            return false;
        if (stop(i, ImageListEntry { bytes[at + 2], host32(bytes + at + 4), host32(bytes + at + 8) }))
            return true;
        at += length;
    }
    return false;
}

bool read_image_list_entry(const UInt8* bytes, std::size_t size, SInt32 index, ImageListEntry* entry)
{
    if (!bytes || index < 0)
        return false;
    return walk_image_list(bytes, size, [&](SInt32 i, const ImageListEntry& e) {
        if (i != index)
            return false;
        if (entry)
            *entry = e;
        return true;
    });
}

SInt32 find_image_list_entry_in(const UInt8* bytes, std::size_t size, UInt32 imageID)
{
    SInt32 found = -1;
    if (bytes)
        walk_image_list(bytes, size, [&](SInt32 i, const ImageListEntry& e) {
            if (e.imageID != imageID)
                return false;
            found = i;
            return true;
        });
    return found;
}

bool image_list_is_open(Boolean secondary) { return library_file(secondary) != kResFileNotOpened; }

SInt32 find_image_list_entry(UInt32 imageID, Boolean secondary)
{
    ImageList list(secondary);
    return list.find(imageID);
}

} // namespace lv

void ReleaseLibraryPicture(PicHandle picture)
{
    if (!picture)
        return;
    // A picture of the resource chain goes back to it; a converted one is ours.
    if (HGetState(Handle(picture)) & 0x20)
        ReleaseResource(Handle(picture));
    else
        KillPicture(picture);
}

PicHandle GetPictureFromFile(SInt16 pictureID, ResFileRefNum file)
{
    StSaveResFile saved;
    UseResFile(file);
    return GetPicture(pictureID);
}

PicHandle GetLibraryPicture(SInt32 n, Boolean useDefault, Boolean secondary, SInt16* kind, Str255 name, SInt16* resID)
{
    const SInt16 number = SInt16(n);
    if (number >= 2000 && number <= 32765) {
        if (kind)
            *kind = 2;
        // The image browser's pictures (2000 to 32499) are not held here.
        PicHandle picture = number >= kLowestImageID ? lv::catalog_image_picture(gCurDocControlBlock, number, 0) : nullptr;
        return picture ? picture : GetPicture(kFallbackPictureID);
    }
    ImageList list(secondary);
    if (!list.present())
        return nullptr;
    if (useDefault)
        return PicHandle(Get1Resource(kPictureType, kDefaultPictureID));
    lv::ImageListEntry e;
    if (!list.entry(number, &e))
        return nullptr;
    const ResFileRefNum home = library_file(e.source == 3);
    if (home == kResFileNotOpened)
        return nullptr;
    UseResFile(home);
    if (kind)
        *kind = e.kind;
    const ResID id = ResID(e.imageID & 0xFFFF);
    // With a name wanted the picture's data need not be read, only the resource's
    // information.
    if (name)
        SetResLoad(false);
    Handle picture = Get1Resource(kPictureType, id);
    if (name) {
        SetResLoad(true);
        name[0] = 0;
        if (picture) {
            ResID ignoredID;
            ResType ignoredType;
            GetResInfo(picture, &ignoredID, &ignoredType, name);
        }
    }
    if (resID)
        *resID = SInt16(id);
    return PicHandle(picture);
}

SInt16 GetImageListEntryKind(SInt32 index, Boolean secondary)
{
    ImageList list(secondary);
    lv::ImageListEntry e;
    return list.entry(index, &e) ? SInt16(e.kind) : 0;
}
