// The media-library panel: a floating window with three tabs over one thumbnail grid.
// Documents shows the user's documents of this program under "Lettrovane Documents" in
// the Documents folder and opens or imports them; Photos shows the desktop's photo library
// (Shotwell's, else the Pictures folder) and opens or imports a photo, or places it into
// the selected object; Music lists the playlists of the Music folder and places one as a
// song list. Open and import go through an open-documents event to the program itself,
// after the open-mode flags are set, the road a document opened from the desktop takes.
#pragma once

#include "panels/GridBrowserWindow.h"
#include "panels/medialibrary/SongLists.h"
#include "panels/medialibrary/ZQLibraryFolderParser.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/MacWindows.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class MediaBrowserWindow;
class ThumbnailQueue;

class ZQMediaBrowserController : public GridBrowserWindow::Client {
public:
    enum class Tab { Documents, Photos, Music };

    // One thing the grid shows: a folder, album or playlist to enter or choose, or a
    // document or photo.
    struct Entry {
        enum class Kind { Folder, Document, Album, Photo, Playlist } kind = Kind::Document;
        std::string caption;
        std::string path;       // the document, the photo's file, the playlist file
        std::string thumbPath;  // the picture the cell shows (documents: the path itself)
        std::size_t index = 0;  // the child, album, photo or playlist it stands for
    };

    // The one controller, made on first use with its delegate (kept, not owned) and its
    // hidden window.
    static ZQMediaBrowserController* sharedBrowserWithDelegate(void* delegate);
    // The controller when it has been made, else null.
    static ZQMediaBrowserController* sharedBrowser();
    ~ZQMediaBrowserController() override;
    ZQMediaBrowserController(const ZQMediaBrowserController&) = delete;
    ZQMediaBrowserController& operator=(const ZQMediaBrowserController&) = delete;

    void* delegate() const { return m_delegate; }
    // The panel's window; none when it could not be made.
    WindowRef window() const;

    // Shows a tab, reading its library when it is shown for the first time.
    void showTab(Tab tab);
    Tab currentTab() const { return m_tab; }
    // Reads the libraries again (the next showing of each tab) and forgets the thumbnails.
    void reload();

    // What the grid shows now, in order: folders (albums, playlists) first.
    const std::vector<Entry>& entries() const { return m_entries; }
    // The documents (or photos) of the visible list, and its count line ("1 document",
    // "3 documents"; photos and playlists likewise).
    UInt32 imageCount() const;
    std::string imageCountString() const;
    // The search string: only documents and photos whose caption or path holds it (any
    // case) are shown; empty shows all.
    void setSearchString(const std::string& text);
    // Goes into the folder (album) of entry `index`, or back up one level.
    bool enterEntry(UInt32 index);
    bool goUp();
    // The level shown, as "Lettrovane Documents > Letters".
    std::string levelTitle() const;

    SInt32 selectedEntry() const { return m_selected; }
    bool selectEntry(SInt32 index);

    // Documents tab: opens the document of entry `index` in a window, or imports it into
    // the current document. False, sending nothing, for an entry that is no document or a
    // path that names nothing.
    bool openOrImportZQDoc(UInt32 index, bool forImport);
    // Photos tab: opens the photo as a new document, as a template (the text editor is
    // closed first, keeping its text), or imports it into the current one.
    bool openOrImportImageToZQDoc(UInt32 index, bool forImport, bool forOpenAsTemplate = false);
    // The files of the selected photos (none on other tabs).
    std::vector<std::string> selectedPhotoPaths() const;

    // Music tab: the parts of each song-list line, and whether the lines are joined into
    // one paragraph when placed.
    void setSongListOptions(const SongListOptions& options) { m_songOptions = options; }
    const SongListOptions& songListOptions() const { return m_songOptions; }
    // The song list of the selected playlist; empty without one.
    std::string songListText() const;
    // Places the song list into the front document as a new text container. False without
    // a playlist or a document.
    bool placeSongList();

    // The thumbnail of entry `index`: the cached picture, or null while it is being made
    // (it is asked for then, and the grid is drawn again when it comes).
    PicHandle thumbnailForEntry(UInt32 index);
    // Makes the waiting thumbnails, newest first: at most `count` of them. True when any
    // was made.
    bool drainThumbnails(std::size_t count);
    void clearCache();
    // Where the libraries are read from (tests): empty paths take the user's folders.
    void setLibraryFolders(const std::string& documents, const std::string& photoDatabase,
        const std::string& pictures, const std::string& music);

    // The grid's client.
    UInt32 itemCount() const override { return UInt32(m_entries.size()); }
    SInt32 selectedItem() const override { return m_selected; }
    void drawItem(UInt32 index, const Rect& cell) override;
    void chooseItem(UInt32 index, UInt32 clicks) override;
    bool doubleClickChooses() const override { return true; }
    void headerClicked(Point) override { (void)goUp(); } // nothing to go up to: no change
    std::string headerText() const override;
    SInt16 footerHeight() const override;

private:
    ZQMediaBrowserController();
    void refilter();
    void refresh();
    void loadTab();
    const LibraryFolderNode* currentNode() const;
    bool sendOpen(const std::string& path, bool forImport, bool asTemplate = false);

    void* m_delegate = nullptr;
    MediaBrowserWindow* m_window = nullptr;
    Tab m_tab = Tab::Documents;
    std::string m_search;
    std::vector<Entry> m_entries;
    SInt32 m_selected = -1;

    // Where the libraries are read from; empty for the user's folders.
    std::string m_documentsFolder, m_photoDatabase, m_picturesFolder, m_musicFolder;
    // Documents: the tree and the children taken from the root to the folder shown.
    std::unique_ptr<LibraryFolderNode> m_root;
    bool m_documentsRead = false;
    std::vector<std::size_t> m_nodePath;
    // Photos: the albums and the one shown (-1: the album list).
    std::vector<lv::PhotoAlbum> m_albums;
    bool m_photosRead = false;
    SInt32 m_album = -1;
    // Music.
    std::vector<MusicPlaylist> m_playlists;
    bool m_musicRead = false;
    SongListOptions m_songOptions;

    // Thumbnails by picture path; a path whose thumbnail could not be made maps to null.
    std::map<std::string, PicHandle> m_cache;
    std::unique_ptr<ThumbnailQueue> m_queue;
};

namespace lv {
// Closes the media-library panel and forgets it; the next use makes it anew.
void reset_media_browser();
}
