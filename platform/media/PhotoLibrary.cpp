/*
 * Collects photos into albums from a Shotwell SQLite database or from a tree of picture folders,
 * and works out where those usually live. The two readers are independent and take their paths
 * from the caller; both leave out empty albums and stop at the shared album and photo limits.
 * Trouble such as a missing file or an unreadable folder gives fewer albums or none, not an error.
 * SQLite is reached through the pointers in g_sqlite, so sqlite_library().available() has to
 * succeed before any of them is called.
 */
#include "platform/media/PhotoLibrary.h"

#include "platform/files/LoadableLibrary.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace lv {

namespace {

namespace fs = std::filesystem;

// SQLite, opened when a photo library is first read: start-up never loads it.
struct SqliteCalls {
    // decltype only takes the type from the declaration in sqlite3.h, so each pointer fits its
    // function without the program linking to SQLite here.
    decltype(&::sqlite3_open_v2) sqlite3_open_v2;
    decltype(&::sqlite3_close) sqlite3_close;
    decltype(&::sqlite3_busy_timeout) sqlite3_busy_timeout;
    decltype(&::sqlite3_prepare_v2) sqlite3_prepare_v2;
    decltype(&::sqlite3_finalize) sqlite3_finalize;
    decltype(&::sqlite3_step) sqlite3_step;
    decltype(&::sqlite3_column_int64) sqlite3_column_int64;
    decltype(&::sqlite3_column_text) sqlite3_column_text;
} g_sqlite;

LoadableLibrary& sqlite_library()
{
    // Built on the first call and never deleted, so it stays usable during shutdown. A function
    // added to SqliteCalls needs an entry here too, or its pointer stays null.
    static LoadableLibrary& library = *new LoadableLibrary("sqlite3", LV_SONAME_sqlite3,
        { LV_LIBRARY_ENTRY(g_sqlite, sqlite3_open_v2), LV_LIBRARY_ENTRY(g_sqlite, sqlite3_close),
            LV_LIBRARY_ENTRY(g_sqlite, sqlite3_busy_timeout), LV_LIBRARY_ENTRY(g_sqlite, sqlite3_prepare_v2),
            LV_LIBRARY_ENTRY(g_sqlite, sqlite3_finalize), LV_LIBRARY_ENTRY(g_sqlite, sqlite3_step),
            LV_LIBRARY_ENTRY(g_sqlite, sqlite3_column_int64), LV_LIBRARY_ENTRY(g_sqlite, sqlite3_column_text) });
    return library;
}

std::string home_folder()
{
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/";
}

std::string xdg_folder(const char* variable, const char* fallback)
{
    // Only an absolute path is accepted from the variable; an unset, empty or relative one gives
    // the fallback below the home folder, such as /home/user/.local/share.
    const char* value = std::getenv(variable);
    if (value && *value == '/')
        return value;
    return home_folder() + "/" + fallback;
}

std::string column_text(sqlite3_stmt* statement, int column)
{
    // A NULL column gives a null pointer and becomes an empty string. The text is copied because
    // SQLite's own buffer lasts only until the statement moves on.
    const unsigned char* text = g_sqlite.sqlite3_column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

// A read-only statement over the database: the text is fixed, values go in as bound
// parameters only.
struct Statement {
    sqlite3_stmt* statement = nullptr;
    // A failed prepare, for instance over a missing column, leaves the pointer null. step() then
    // gives no rows, and finalizing null does nothing.
    Statement(sqlite3* db, const char* sql) { g_sqlite.sqlite3_prepare_v2(db, sql, -1, &statement, nullptr); }
    ~Statement() { g_sqlite.sqlite3_finalize(statement); }
    // An error or a lock that outlasts the timeout ends the rows just as the last row does.
    bool step() { return statement && g_sqlite.sqlite3_step(statement) == SQLITE_ROW; }
};

bool is_image_name(const fs::path& path)
{
    std::string ext = path.extension().string();
    // The cast to unsigned char matters: tolower is undefined for the negative values a plain char
    // can have in non-ASCII names.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".tif" || ext == ".tiff";
}

}

std::vector<PhotoAlbum> read_shotwell_albums(const std::string& databasePath, const std::string& thumbFolder)
{
    std::vector<PhotoAlbum> albums;
    std::error_code ec;
    // The file is checked first, so SQLite is not loaded where there is no database.
    if (databasePath.empty() || !fs::is_regular_file(databasePath, ec) || !sqlite_library().available())
        return albums;
    sqlite3* db = nullptr;
    if (g_sqlite.sqlite3_open_v2(databasePath.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // SQLite can hand out a connection even when opening fails, and it has to be closed as
        // well.
        g_sqlite.sqlite3_close(db);
        return albums;
    }
    // Waits up to 200 milliseconds for a lock held by another program, such as a running Shotwell,
    // before giving up.
    g_sqlite.sqlite3_busy_timeout(db, 200);
    // Maps an event's id to its album's index. The indexes hold only while no album is removed, so
    // empty ones are dropped after the photos are read.
    std::map<sqlite3_int64, std::size_t> byEvent;
    {
        Statement events(db, "SELECT id, name FROM EventTable ORDER BY id");
        while (events.step() && albums.size() < kMaxLibraryAlbums) {
            const sqlite3_int64 id = g_sqlite.sqlite3_column_int64(events.statement, 0);
            std::string name = column_text(events.statement, 1);
            if (name.empty())
                name = "Event " + std::to_string(id);
            byEvent[id] = albums.size();
            albums.push_back({ name, {} });
        }
    }
    {
        // Libraries of older versions have no exposure time; their photos go by id.
        Statement byTime(db, "SELECT id, filename, title, event_id FROM PhotoTable ORDER BY exposure_time, id");
        // The first query fails to prepare when the exposure_time column is absent, and this one
        // takes over. Otherwise it is a query without rows, there only so that both objects exist
        // for the reference below.
        Statement byId(db, byTime.statement ? "SELECT 1 WHERE 0" : "SELECT id, filename, title, event_id FROM PhotoTable ORDER BY id");
        Statement& photos = byTime.statement ? byTime : byId;
        std::size_t count = 0;
        while (photos.step() && count < kMaxLibraryPhotos) {
            const auto album = byEvent.find(g_sqlite.sqlite3_column_int64(photos.statement, 3));
            // A photo whose event is unknown, or fell beyond the album limit, is passed over and
            // does not count towards the photo limit.
            if (album == byEvent.end())
                continue;
            LibraryPhoto photo;
            photo.imagePath = column_text(photos.statement, 1);
            photo.caption = column_text(photos.statement, 2);
            photo.thumbPath = photo.imagePath;
            if (!thumbFolder.empty()) {
                char name[40];
                // The id is written as 16 hexadecimal digits: photo 26 becomes
                // thumb000000000000001a.jpg. That is 25 characters and the ending zero, well
                // within the buffer.
                std::snprintf(name, sizeof name, "thumb%016" PRIx64 ".jpg", uint64_t(g_sqlite.sqlite3_column_int64(photos.statement, 0)));
                const std::string thumb = thumbFolder + "/" + name;
                if (fs::is_regular_file(thumb, ec))
                    photo.thumbPath = thumb;
            }
            albums[album->second].photos.push_back(std::move(photo));
            ++count;
        }
    }
    // The blocks above have finalized their statements by now; sqlite3_close refuses to close a
    // connection that still has one.
    g_sqlite.sqlite3_close(db);
    albums.erase(std::remove_if(albums.begin(), albums.end(), [](const PhotoAlbum& a) { return a.photos.empty(); }),
        albums.end());
    return albums;
}

namespace {

// How deep below the Pictures folder albums are looked for: a camera's import folders
// (year, month, day) and a few of the user's own are well within it.
constexpr int kMaxPictureFolderDepth = 8;

bool hidden_name(const fs::path& path)
{
    const std::string name = path.filename().string();
    return name.empty() || name[0] == '.';
}

// The folder's images as an album named `name`, then each of its folders (by name; not
// hidden, not reached through a link, which could lead back up) as albums of their own
// named by their path below the top folder. `photos` counts every photo taken so far.
void read_picture_albums(const fs::path& folder, const std::string& name, int depth, std::size_t& photos,
    std::vector<PhotoAlbum>& albums)
{
    std::error_code ec;
    std::vector<std::string> images;
    std::vector<fs::path> folders;
    // The error_code forms are used so that an unreadable folder ends the loop instead of
    // throwing; entries found before the error are kept. increment() sets ec anew, so a failed
    // check on one entry does not stop the listing.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (hidden_name(it->path()))
            continue;
        // Links are tested first because is_directory and is_regular_file follow them, and a
        // linked folder would otherwise pass for a real one.
        if (it->is_symlink(ec)) {
            // A linked image is the user's photo as well; a linked folder is not entered.
            if (it->is_regular_file(ec) && is_image_name(it->path()))
                images.push_back(it->path().string());
        } else if (it->is_directory(ec)) {
            folders.push_back(it->path());
        } else if (it->is_regular_file(ec) && is_image_name(it->path())) {
            images.push_back(it->path().string());
        }
    }
    // A directory lists its entries in no particular order. The sort compares bytes, so capitals
    // come before small letters.
    std::sort(images.begin(), images.end());
    PhotoAlbum album { name, {} };
    for (const std::string& path : images) {
        // The count is shared by the whole recursion, so the limit holds for all albums together.
        if (photos >= kMaxLibraryPhotos)
            break;
        album.photos.push_back({ path, path, fs::path(path).stem().string() });
        ++photos;
    }
    if (!album.photos.empty() && albums.size() < kMaxLibraryAlbums)
        albums.push_back(std::move(album));
    // The top folder is depth 0. Folders at depth 8 still give their own images, but nothing below
    // them is looked at.
    if (depth >= kMaxPictureFolderDepth)
        return;
    std::sort(folders.begin(), folders.end());
    for (const fs::path& sub : folders) {
        if (albums.size() >= kMaxLibraryAlbums || photos >= kMaxLibraryPhotos)
            return;
        const std::string subName = sub.filename().string();
        // The top folder's name is left out of the path: Holidays below it is named "Holidays",
        // and Rome inside that "Holidays/Rome".
        read_picture_albums(sub, depth == 0 ? subName : name + "/" + subName, depth + 1, photos, albums);
    }
}

}

std::vector<PhotoAlbum> read_pictures_folder(const std::string& folder)
{
    std::vector<PhotoAlbum> albums;
    std::size_t photos = 0;
    read_picture_albums(fs::path(folder), fs::path(folder).filename().string(), 0, photos, albums);
    return albums;
}

std::string shotwell_database_path() { return xdg_folder("XDG_DATA_HOME", ".local/share") + "/shotwell/data/photo.db"; }

std::string shotwell_thumbnail_folder() { return xdg_folder("XDG_CACHE_HOME", ".cache") + "/shotwell/thumbs/thumbs128"; }

namespace {

// A folder of the user's (user-dirs.dirs, as xdg-user-dir reads it): `key` is the variable
// ("XDG_PICTURES_DIR"), `fallback` the folder under the home folder without one.
std::string user_folder(const std::string& key, const char* fallback)
{
    const std::string home = home_folder();
    // If the file cannot be opened, the first getline fails and the fallback is returned.
    std::ifstream dirs(xdg_folder("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs");
    std::string line;
    const std::string start = key + "=\"";
    while (std::getline(dirs, line)) {
        // The line must begin with the key, so comments and indented lines do not match. The size
        // test keeps the opening quote from being taken for the closing one.
        if (line.rfind(start, 0) != 0 || line.size() < start.size() + 1 || line.back() != '"')
            continue;
        // Cuts out the text between the quotes: XDG_PICTURES_DIR="$HOME/Bilder" has 31 characters,
        // 18 up to the opening quote and 1 for the closing one, which leaves the 12 of
        // $HOME/Bilder. With the home folder /home/user the result is /home/user/Bilder.
        std::string value = line.substr(start.size(), line.size() - start.size() - 1);
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        // A value that is not absolute is ignored and the search goes on, so the first usable line
        // wins.
        if (!value.empty() && value[0] == '/')
            return value;
    }
    return home + "/" + fallback;
}

}

std::string pictures_folder_path() { return user_folder("XDG_PICTURES_DIR", "Pictures"); }

std::string documents_folder_path() { return user_folder("XDG_DOCUMENTS_DIR", "Documents"); }

std::string music_folder_path() { return user_folder("XDG_MUSIC_DIR", "Music"); }

}
