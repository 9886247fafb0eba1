// The desktop's photo library as albums of photos: Shotwell's library database when there
// is one (read only, its events as albums), else the user's Pictures folder as one album.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lv {

struct LibraryPhoto {
    std::string imagePath;
    std::string thumbPath;  // the library's thumbnail, or the image itself without one
    std::string caption;
};

struct PhotoAlbum {
    std::string name;
    std::vector<LibraryPhoto> photos;
};

// The most albums and photos a library gives; a larger library is read up to them.
constexpr std::size_t kMaxLibraryAlbums = 4096;
constexpr std::size_t kMaxLibraryPhotos = 200000;

// The albums of a Shotwell database (events with at least one photo, in event order;
// photos in the order they were taken). `thumbFolder` holds Shotwell's thumbnails
// ("thumbXXXXXXXXXXXXXXXX.jpg" by photo id); empty when none. No albums when the file is
// not such a database, or SQLite (loaded by the first read) is not installed.
std::vector<PhotoAlbum> read_shotwell_albums(const std::string& databasePath, const std::string& thumbFolder);
// The images (PNG, JPEG, TIFF by their names) directly in the folder, by name, as an
// album named after the folder; then, by name and to eight levels down, each folder below
// it that holds images as an album of its own, named by its path below the folder
// ("Holidays/Rome"). Hidden files and folders are left out, and linked folders are not
// entered. No album when no image is found.
std::vector<PhotoAlbum> read_pictures_folder(const std::string& folder);

// Where the user's library lives: Shotwell's database and thumbnails under the XDG data
// and cache folders, and the XDG Pictures folder (user-dirs.dirs, else ~/Pictures).
std::string shotwell_database_path();
std::string shotwell_thumbnail_folder();
std::string pictures_folder_path();
// The user's Documents and Music folders the same way (XDG_DOCUMENTS_DIR, XDG_MUSIC_DIR
// in user-dirs.dirs, else ~/Documents and ~/Music).
std::string documents_folder_path();
std::string music_folder_path();

}
