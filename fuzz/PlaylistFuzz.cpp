// Playlists of the user's Music folder read by the media library's music tab: M3U and
// XSPF text from anywhere, and the song-list lines made from what they give.
#include "panels/medialibrary/SongLists.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    MusicPlaylist playlist;
    playlist.tracks = lv::parse_m3u_playlist(text, "/music");
    (void)SongListText(playlist, { true, true, true, true });
    std::string title;
    playlist.tracks = lv::parse_xspf_playlist(text, &title);
    (void)SongListText(playlist, { true, true, true, false });
    return 0;
}
