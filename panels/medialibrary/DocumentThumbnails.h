// Thumbnails of the documents tab, and the queue in which the grid's requests for them
// wait. A package shows its Quick Look picture ("QuickLook/Thumbnail.png"), else the first
// 'PICT' of its contents file's resource fork; an older single-file document the first
// 'PICT' of its own fork. Pictures come from files anywhere under the documents folder and
// are played by the hardened picture player, always scaled into a cell, never at the size
// the file claims.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

#include <cstddef>
#include <set>
#include <string>
#include <vector>

// The longest side of a thumbnail's picture: the grid's largest cells show it unscaled.
constexpr int kThumbnailSide = 240;

// The thumbnail of the document at `path`, owned by the caller; null when it has none.
PicHandle MakeDocumentThumbnail(const std::string& path);
// The picture preview of a file: the first 'PICT' of its resource fork (detached, owned by
// the caller). A fork without a picture gives the placeholder, an oval framed in (0, 0,
// 128, 128); a file without a fork gives null. The current resource file is kept.
PicHandle PicturePreviewOfFile(const std::string& path);
// The image file (PNG, JPEG, TIFF) made small: at most `maxSide` points on its longer side
// (a smaller image keeps its size), laid over white. A photo of many megapixels keeps only
// its thumbnail's pixels. Null for a file that is no readable image.
PicHandle ImageFileThumbnail(const std::string& path, int maxSide = kThumbnailSide);

// The paths waiting for a thumbnail, served newest first: the cells the grid asked for
// last are the ones in view. A path asked for again moves to the end.
class ThumbnailQueue {
public:
    // Queues the path (moving it to the end when it waits already). True when it was new
    // to the queue and is not being made.
    bool request(const std::string& path);
    // The newest path, moved to the set being made; false when none waits.
    bool take(std::string* path);
    // The path's thumbnail is made (or failed): it is no longer being made.
    void finished(const std::string& path) { m_making.erase(path); }
    void clear();
    std::size_t waiting() const { return m_waiting.size(); }
    bool making(const std::string& path) const { return m_making.count(path) != 0; }

private:
    std::vector<std::string> m_waiting;
    std::set<std::string> m_making;
};
