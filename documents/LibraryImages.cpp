#include "documents/LibraryImages.h"

#include "foundation/QDStateSavers.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "foundation/files/LibraryFiles.h"
#include "render/LibraryPictures.h"

#include <cstring>
#include <string>

UInt8 gUseBuiltInImageNames = 0;

namespace {

constexpr ResID kImageListID = 256;
constexpr std::size_t kHeadSize = 10;
constexpr std::size_t kEntryNameOffset = 18;
// The image list cells: the first 22 show the template list from its sixth entry on.
constexpr SInt16 kTemplateCells = 22;
constexpr SInt32 kFirstTemplateEntry = 5;

// The picture lookup's flag for each list: the application list is its secondary file.
constexpr Boolean kApplicationList = true;
constexpr Boolean kTemplateList = false;

ResFileRefNum list_file(Boolean application) { return application ? gImageLibraryRefNum2 : gImageLibraryRefNum; }

// Calls fn(index, name) for each entry of the file's list, in order, while fn answers
// true; answers the number of entries walked. The Resource Manager's flipper has put the
// list in host order; it is read only as far as it holds whole entries, whatever count it
// claims.
template <typename Fn>
SInt32 walk_images(SInt16 refNum, Fn fn)
{
    if (refNum < 0)
        return 0;
    Handle list = nullptr;
    {
        StSaveResFile saved;
        UseResFile(refNum);
        list = Get1Resource(FOUR_CHAR_CODE("imgL"), kImageListID);
    }
    if (!list)
        return 0;
    const std::size_t size = std::size_t(GetHandleSize(list));
    const UInt8* p = reinterpret_cast<const UInt8*>(*list);
    UInt32 count = 0;
    std::size_t at = size;
    const std::size_t start = kHeadSize + 1 + (size > kHeadSize ? p[kHeadSize] : 0);
    if (size > kHeadSize && start <= size && size - start >= 4) {
        at = start;
        std::memcpy(&count, p + at, 4);
        at += 4;
    }
    SInt32 walked = 0;
    for (UInt32 i = 0; i < count && size - at >= kEntryNameOffset + 1; ++i) {
        const UInt8* name = p + at + kEntryNameOffset;
        const std::size_t entrySize = kEntryNameOffset + 1 + name[0];
        if (entrySize > size - at)
            break;
        ++walked;
        if (!fn(SInt32(i), name))
            break;
        at += entrySize;
    }
    ReleaseResource(list);
    return walked;
}

SInt32 count_entries(SInt16 refNum)
{
    return walk_images(refNum, [](SInt32, const UInt8*) { return true; });
}

}

SInt32 CountImageLibraryEntries(Boolean includeTemplates)
{
    SInt32 count = count_entries(list_file(kApplicationList));
    if (includeTemplates)
        count += count_entries(list_file(kTemplateList));
    return count;
}

SInt32 CountLibraryImages(SInt32 both)
{
    // The workshop's image list names the pictures that a choice of its rows fills with
    // (part setting 286 + row): the application list's.
    SInt32 count = count_entries(list_file(kApplicationList));
    if (both)
        count += count_entries(list_file(kTemplateList));
    return count;
}

void GetLibraryImageName(SInt16 index, Str255 outName)
{
    outName[0] = 0;
    if (index < 0 || index >= CountLibraryImages(0))
        return;
    if (gUseBuiltInImageNames) {
        lv::set_pstring(outName, "Image " + std::to_string(index + 1), 255);
        return;
    }
    walk_images(list_file(kApplicationList), [&](SInt32 i, const UInt8* name) {
        if (i != index)
            return true;
        std::memcpy(outName, name, std::size_t(name[0]) + 1);
        return false;
    });
}

Boolean GetImageLibraryCellPicture(SInt16 cell, const Rect* frame)
{
    Boolean application = kApplicationList;
    SInt32 entry = 0;
    if (cell < kTemplateCells) {
        application = kTemplateList;
        entry = kFirstTemplateEntry + (cell < 0 ? 0 : cell);
        if (entry >= count_entries(list_file(kTemplateList)))
            return false;
    } else {
        entry = cell - kTemplateCells;
        if (entry >= count_entries(list_file(kApplicationList)))
            entry = 0;
    }
    SInt16 kind = 0;
    PicHandle picture = GetLibraryPicture(entry, false, application, &kind, nullptr, nullptr);
    if (!picture)
        return false;
    if (frame)
        DrawPicture(picture, frame);
    ReleaseResource(Handle(picture));
    return true;
}
