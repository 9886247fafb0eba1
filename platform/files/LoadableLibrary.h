// System libraries the program opens when a feature first needs them instead of linking
// them: movies (FFmpeg), printing (CUPS), sounds (PulseAudio) and network reads (curl)
// bring some hundred further libraries between them, which the dynamic loader would
// otherwise map and relocate before the first window could appear.
//
// A wrapper lists the entry points it calls in a table of function pointers, typed from
// the library's own header:
//
//     struct Calls { decltype(&::curl_easy_init) curl_easy_init; ... } calls;
//     static auto& curl = *new lv::LoadableLibrary("curl", "libcurl.so.4",
//         { LV_LIBRARY_ENTRY(calls, curl_easy_init), ... });
//     if (!curl.available()) return error;   // curl.error() says why
//     calls.curl_easy_init();
//
// A wrapper's object lives for the whole run (made with new, never destroyed): a thread
// still calling through it while the program exits finds it whole.
//
// The file name is the library's soname, the one the program was built against, so the
// table's types and the structures in the header match what is loaded.
#pragma once

#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace lv {

struct LibraryEntry {
    const char* name; // the symbol
    void** slot; // where its address goes
};

// An entry of a table of calls: LV_LIBRARY_ENTRY(table, function).
#define LV_LIBRARY_ENTRY(table, function) ::lv::LibraryEntry { #function, reinterpret_cast<void**>(&(table).function) }

class LoadableLibrary {
public:
    // `key` is a short name tests use to replace the file ("avcodec"); `file` the name the
    // dynamic loader looks the library up by. Entries are filled by the first available().
    LoadableLibrary(std::string key, std::string file, std::initializer_list<LibraryEntry> entries);
    ~LoadableLibrary();
    LoadableLibrary(const LoadableLibrary&) = delete;
    LoadableLibrary& operator=(const LoadableLibrary&) = delete;

    // True when the library is open and every entry point was found. The first call opens
    // it (later calls only read the outcome); safe from any thread. A library that is
    // missing, or lacks an entry point, leaves every entry null and is not tried again.
    bool available();
    // Why the library is not available ("" while it is): names the library and what the
    // loader said.
    std::string error();
    const std::string& key() const { return m_key; }

private:
    void load_locked();

    std::string m_key, m_file;
    std::vector<LibraryEntry> m_entries;
    std::mutex m_mutex;
    unsigned m_loadedGeneration = 0; // the replacement generation the outcome is for; 0: never tried
    bool m_available = false;
    std::string m_error;
    void* m_handle = nullptr;
};

// Tests: while an object lives, the libraries with `key` look for `file` instead of their
// own (a name that does not exist shows what a computer without the library gets). The
// next available() of each such library loads again; so does the first after the object
// is gone.
class ReplacedLibraryFile {
public:
    ReplacedLibraryFile(const std::string& key, const std::string& file);
    ~ReplacedLibraryFile();
    ReplacedLibraryFile(const ReplacedLibraryFile&) = delete;
    ReplacedLibraryFile& operator=(const ReplacedLibraryFile&) = delete;

private:
    std::string m_key;
};

}
