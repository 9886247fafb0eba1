/*
 * Reads playlist files into tracks and turns playlists into plain text. Reading starts with the
 * folder scan, which picks files by extension and size, hands their text to the M3U or XSPF parser
 * and sorts the results by path. Both parsers store times in milliseconds and locations as paths,
 * so the formatting functions need not know which format a track came from. The text side builds a
 * list from single lines and keeps no state between calls.
 */
#include "panels/medialibrary/SongLists.h"

#include "platform/files/FileSystem.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::string upper(std::string s)
{
    // The parameter is an unsigned char because toupper is undefined for negative values, which a
    // plain char can hold for bytes above 127. The change goes byte by byte, so letters stored as
    // several UTF-8 bytes are not capitalised as letters.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// "file:///a%20b" gives "/a b"; anything that is no file URL is kept as it stands.
std::string path_of_location(const std::string& location)
{
    if (location.rfind("file://", 0) != 0)
        return location;
    std::string rest = location.substr(7);
    if (!rest.empty() && rest[0] != '/') {
        const auto slash = rest.find('/');  // a host name ("localhost") before the path
        rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    }
    std::string out;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // Both digits must exist and be hexadecimal, otherwise the percent sign is kept as text:
        // "50%" and "%zz" pass through unchanged, while "%41" becomes "A".
        if (rest[i] == '%' && i + 2 < rest.size() && hex_digit(rest[i + 1]) >= 0 && hex_digit(rest[i + 2]) >= 0) {
            const char c = char(hex_digit(rest[i + 1]) * 16 + hex_digit(rest[i + 2]));
            if (c == '\0')
                return {};  // a path cannot hold a NUL
            out += c;
            i += 2;
        } else {
            out += rest[i];
        }
    }
    return out;
}

std::string xml_text(const std::string& s)
{
    static const std::pair<const char*, char> kEntities[]
        = { { "&amp;", '&' }, { "&lt;", '<' }, { "&gt;", '>' }, { "&quot;", '"' }, { "&apos;", '\'' } };
    std::string out;
    // A single pass, so decoded text is not decoded again: "&amp;lt;" gives "&lt;", not "<".
    // References outside the table, such as numeric ones, stay as written.
    for (std::size_t i = 0; i < s.size(); ++i) {
        bool replaced = false;
        if (s[i] == '&') {
            for (const auto& [entity, c] : kEntities) {
                const std::size_t n = std::char_traits<char>::length(entity);
                if (s.compare(i, n, entity) == 0) {
                    out += c;
                    i += n - 1;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += s[i];
    }
    return trimmed(out);
}

// The text of the first <tag>…</tag> in [from, to); empty when there is none.
std::string element(const std::string& text, const std::string& tag, std::size_t from, std::size_t to)
{
    // The opening tag must match exactly; one with attributes or inner spaces is not found.
    const std::string open = "<" + tag + ">", close = "</" + tag + ">";
    const auto start = text.find(open, from);
    if (start == std::string::npos || start >= to)
        return {};
    const auto end = text.find(close, start + open.size());
    if (end == std::string::npos || end > to)
        return {};
    return xml_text(text.substr(start + open.size(), end - start - open.size()));
}

// Leading number of the text, ignoring whatever follows it. Text without a number, negative
// values, infinities and NaN give 0, so a length written as -1 becomes 0.
double number_of(const std::string& s)
{
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    return end != s.c_str() && std::isfinite(v) && v >= 0 ? v : 0;
}

}

std::string FormatTrackTime(double milliseconds)
{
    if (!std::isfinite(milliseconds) || milliseconds < 0)
        milliseconds = 0;
    // The cap keeps the rounded value well inside the range of long long. Hours are not split off:
    // 3725000 ms are 3725 seconds and print as "62:05".
    const long long seconds = std::llround(std::min(milliseconds / 1000.0, 1e12));
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%.2lld", seconds / 60, seconds % 60);
    return text;
}

std::string SongListLine(const MusicTrack& track, int number, const SongListOptions& options)
{
    std::string line = track.name;
    if (options.artist)
        line += " - " + track.artist;
    if (options.time)
        line += " - " + FormatTrackTime(track.totalTime);
    // The number goes on after the other parts because it stands in front of them, and capitals
    // come last so that they cover the whole line. An empty artist still leaves its separator.
    if (options.trackNumber)
        line = std::to_string(number) + ". " + line;
    return options.allCaps ? upper(line) : line;
}

std::string SongListText(const MusicPlaylist& playlist, const SongListOptions& options)
{
    std::string text;
    int number = 1;
    for (const MusicTrack& track : playlist.tracks) {
        // Line feeds go between lines only, so the text has no trailing one and an empty playlist
        // gives an empty string.
        if (number > 1)
            text += '\n';
        text += SongListLine(track, number++, options);
    }
    return text;
}

std::vector<MusicTrack> lv::parse_m3u_playlist(const std::string& text, const std::string& folder)
{
    std::vector<MusicTrack> tracks;
    // Data from an "#EXTINF" line waits here until the next path line takes it; hasInfo tells
    // whether it is still unused.
    MusicTrack pending;
    bool hasInfo = false;
    std::size_t at = 0;
    while (at < text.size() && tracks.size() < kMaxPlaylistTracks) {
        auto end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = trimmed(text.substr(at, end - at));
        // After a last line without a line feed this lies beyond the text, which ends the loop.
        at = end + 1;
        if (line.empty())
            continue;
        if (line.rfind("#EXTINF:", 0) == 0) {
            // "#EXTINF:seconds,Artist - Title"
            const auto comma = line.find(',');
            pending = {};
            // The prefix is 8 characters long. In "#EXTINF:245,Ann - Blue" the comma is at 11, so
            // 3 characters, "245", are read and become 245000 ms.
            pending.totalTime = number_of(line.substr(8, comma == std::string::npos ? std::string::npos : comma - 8)) * 1000.0;
            const std::string title = comma == std::string::npos ? std::string() : trimmed(line.substr(comma + 1));
            // The first separator splits the title, so "A - B - C" gives artist "A" and name "B -
            // C".
            const auto dash = title.find(" - ");
            if (dash != std::string::npos) {
                pending.artist = title.substr(0, dash);
                pending.name = title.substr(dash + 3);
            } else {
                pending.name = title;
            }
            hasInfo = true;
            continue;
        }
        // Other comment lines are skipped without dropping a pending "#EXTINF".
        if (line[0] == '#')
            continue;
        MusicTrack track = hasInfo ? pending : MusicTrack {};
        std::string path = path_of_location(line);
        // Only relative paths are joined to the folder. The test for "://" looks at the original
        // line, so web addresses stay whole.
        if (!path.empty() && path[0] != '/' && line.find("://") == std::string::npos)
            path = lv::join_path(folder, path);
        track.location = path;
        if (track.name.empty()) {
            const std::string file = lv::file_name_of(path);
            const auto dot = file.rfind('.');
            // A dot in first place starts a hidden file's name, not an extension, so such a name
            // is kept whole.
            track.name = dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
        }
        tracks.push_back(std::move(track));
        // Without this, a following path that has no "#EXTINF" would inherit this track's name and
        // time.
        hasInfo = false;
    }
    return tracks;
}

std::vector<MusicTrack> lv::parse_xspf_playlist(const std::string& text, std::string* title)
{
    std::vector<MusicTrack> tracks;
    const auto list = text.find("<trackList>");
    if (text.find("<playlist") == std::string::npos || list == std::string::npos)
        return tracks;
    // The search stops at the track list, so a track's title is not mistaken for the playlist's.
    // For text that is no playlist, the caller's string is left untouched.
    if (title)
        *title = element(text, "title", 0, list);
    std::size_t at = list;
    while (tracks.size() < kMaxPlaylistTracks) {
        const auto start = text.find("<track>", at);
        if (start == std::string::npos)
            break;
        const auto end = text.find("</track>", start);
        // An unclosed track ends the reading; the tracks before it are kept.
        if (end == std::string::npos)
            break;
        MusicTrack track;
        track.name = element(text, "title", start, end);
        track.artist = element(text, "creator", start, end);
        // XSPF durations are already in milliseconds, unlike the seconds of M3U, so nothing is
        // multiplied.
        track.totalTime = number_of(element(text, "duration", start, end));
        track.location = path_of_location(element(text, "location", start, end));
        if (track.name.empty())
            track.name = lv::file_name_of(track.location);
        tracks.push_back(std::move(track));
        // Continues behind "</track>", which is 8 characters long.
        at = end + 8;
    }
    return tracks;
}

std::vector<MusicPlaylist> lv::read_music_playlists(const std::string& folder)
{
    std::vector<MusicPlaylist> playlists;
    for (const lv::FolderItem& item : lv::folder_items(folder)) {
        const std::string ext = lower(lv::extension_of(item.path));
        if (ext != ".m3u" && ext != ".m3u8" && ext != ".xspf")
            continue;
        std::uint64_t size = 0;
        // The size is checked before reading, so an oversized file is never loaded.
        if (!lv::regular_file_size(item.path, &size) || size > kMaxPlaylistFileSize)
            continue;
        const std::string text = lv::read_file_start(item.path, std::size_t(size));
        MusicPlaylist playlist;
        playlist.path = item.path;
        const std::string file = lv::file_name_of(item.path);
        // Lowering the extension did not change its length, so it can be cut by size: "Mix.M3U"
        // gives 7 - 4 = 3 characters, "Mix".
        playlist.name = file.substr(0, file.size() - ext.size());
        if (ext == ".xspf") {
            std::string title;
            playlist.tracks = parse_xspf_playlist(text, &title);
            if (!title.empty())
                playlist.name = title;
        } else {
            playlist.tracks = parse_m3u_playlist(text, folder);
        }
        playlists.push_back(std::move(playlist));
    }
    std::sort(playlists.begin(), playlists.end(),
        [](const MusicPlaylist& a, const MusicPlaylist& b) { return a.path < b.path; });
    return playlists;
}
