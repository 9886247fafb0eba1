// The music tab's playlists and the song lists made from them: a plain text of one line per
// track with its name and, as the user chooses, its number, artist and playing time, all
// in capitals or not. The playlists are the ".m3u" and ".xspf" files of the Music folder.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct MusicTrack {
    std::string name;
    std::string artist;
    double totalTime = 0;  // milliseconds
    std::string location;  // a file path (file URLs are turned into paths)
};

struct MusicPlaylist {
    std::string name;
    std::string path;  // the playlist file
    std::vector<MusicTrack> tracks;
};

// Which parts each line of a song list carries (the music tab's check boxes).
struct SongListOptions {
    bool trackNumber = false;
    bool artist = false;
    bool time = false;
    bool allCaps = false;
};

// Whole seconds of the playing time, halves rounded away from zero, as "m:ss"
// (59500 ms give "1:00", 245000 ms "4:05").
std::string FormatTrackTime(double milliseconds);
// The line of track `number` (from 1): name, " - ", artist, " - ", time as chosen, with
// "n. " before it when numbered, upper-cased when all in capitals.
std::string SongListLine(const MusicTrack& track, int number, const SongListOptions& options);
// The lines of every track joined by line feeds.
std::string SongListText(const MusicPlaylist& playlist, const SongListOptions& options);

namespace lv {
// The most tracks a playlist gives and the largest playlist file read.
constexpr std::size_t kMaxPlaylistTracks = 10000;
constexpr std::size_t kMaxPlaylistFileSize = 4u << 20;

// A playlist's tracks from its text: M3U (with or without "#EXTINF" lines) or XSPF. Paths
// in an M3U are taken relative to `folder`. Damaged or foreign text gives no tracks.
std::vector<MusicTrack> parse_m3u_playlist(const std::string& text, const std::string& folder);
std::vector<MusicTrack> parse_xspf_playlist(const std::string& text, std::string* title);
// The playlists (".m3u", ".m3u8", ".xspf") directly in the folder, by name.
std::vector<MusicPlaylist> read_music_playlists(const std::string& folder);
}
