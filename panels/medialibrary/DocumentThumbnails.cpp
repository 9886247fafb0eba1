#include "panels/medialibrary/DocumentThumbnails.h"

#include "foundation/QDStateSavers.h"
#include "panels/medialibrary/ZQLibraryFolderParser.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Files.h"
#include "platform/files/Resources.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "views/ImageFilePictures.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

constexpr Rect kPlaceholderFrame = { 0, 0, 128, 128 };

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The oval in a square that stands for a document whose fork holds no picture. Recorded
// in a scratch world of its own, so that no window is drawn into.
PicHandle placeholder_picture()
{
    GWorldPtr scratch = nullptr;
    const Rect one { 0, 0, 1, 1 };
    if (NewGWorld(&scratch, 32, &one, nullptr, nullptr, 0) != noErr || !scratch)
        return nullptr;
    PicHandle picture = nullptr;
    {
        StSaveGWorld saved(scratch);
        picture = OpenPicture(&kPlaceholderFrame);
        if (picture) {
            Rect oval = kPlaceholderFrame;
            FrameOval(&oval);
            ClosePicture();
        }
    }
    DisposeGWorld(scratch);
    return picture;
}

PicHandle quick_look_picture(const std::string& package)
{
    const std::string png = lv::join_path(lv::join_path(package, "QuickLook"), "Thumbnail.png");
    FSSpec spec {};
    if (!lv::path_is_file(png) || lv::spec_from_path(png, &spec) != noErr)
        return nullptr;
    return LoadImageFileAsPicture(&spec, nullptr);
}

}

PicHandle PicturePreviewOfFile(const std::string& path)
{
    FSSpec spec {};
    if (!lv::path_is_file(path) || lv::spec_from_path(path, &spec) != noErr)
        return nullptr;
    const ResFileRefNum saved = CurResFile();
    const ResFileRefNum file = FSpOpenResFile(&spec, fsRdPerm);
    if (file == -1) {
        UseResFile(saved);
        return nullptr;
    }
    UseResFile(file);
    Handle resource = Get1IndResource(FOUR_CHAR_CODE("PICT"), 1);
    PicHandle picture = nullptr;
    if (resource && *resource) {
        DetachResource(resource);
        picture = PicHandle(resource);
    } else {
        if (resource)
            ReleaseResource(resource);
        picture = placeholder_picture();
        if (!picture)
            std::fprintf(stderr, "Lettrovane: no pic preview\n");
    }
    CloseResFile(file);
    UseResFile(saved);
    return picture;
}

PicHandle MakeDocumentThumbnail(const std::string& path)
{
    if (lower(lv::extension_of(path)) == ".zqdx" && lv::path_is_folder(path)) {
        if (PicHandle picture = quick_look_picture(path))
            return picture;
        const std::string contents = lv::join_path(lv::join_path(path, "contents"), "ZQDoc.zqx");
        if (PicHandle picture = PicturePreviewOfFile(contents))
            return picture;
    }
    if (isPathZQ3Doc(path))
        return PicturePreviewOfFile(path);
    return nullptr;
}

bool ThumbnailQueue::request(const std::string& path)
{
    const auto at = std::find(m_waiting.begin(), m_waiting.end(), path);
    const bool waited = at != m_waiting.end();
    if (waited)
        m_waiting.erase(at);
    m_waiting.push_back(path);
    return !waited && !making(path);
}

bool ThumbnailQueue::take(std::string* path)
{
    if (m_waiting.empty())
        return false;
    *path = m_waiting.back();
    m_waiting.pop_back();
    m_making.insert(*path);
    return true;
}

void ThumbnailQueue::clear()
{
    m_waiting.clear();
    m_making.clear();
}
