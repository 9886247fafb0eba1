#include "platform/files/LoadableLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <map>

namespace lv {

namespace {

std::mutex g_replacedMutex;
std::map<std::string, std::string>& replaced_files()
{
    static std::map<std::string, std::string> files;
    return files;
}
// Raised by each replacement and each restore, so that every library loads again.
std::atomic<unsigned> g_generation { 1 };

std::string file_for(const std::string& key, const std::string& own)
{
    std::lock_guard lock(g_replacedMutex);
    const auto found = replaced_files().find(key);
    return found == replaced_files().end() ? own : found->second;
}

}

LoadableLibrary::LoadableLibrary(std::string key, std::string file, std::initializer_list<LibraryEntry> entries)
    : m_key(std::move(key))
    , m_file(std::move(file))
    , m_entries(entries)
{
    for (const LibraryEntry& entry : m_entries)
        *entry.slot = nullptr;
}

// The library stays open: its code may still run (threads it started, handlers it
// registered to run at exit).
LoadableLibrary::~LoadableLibrary() = default;

bool LoadableLibrary::available()
{
    std::lock_guard lock(m_mutex);
    if (m_loadedGeneration != g_generation.load())
        load_locked();
    return m_available;
}

std::string LoadableLibrary::error()
{
    std::lock_guard lock(m_mutex);
    if (m_loadedGeneration != g_generation.load())
        load_locked();
    return m_error;
}

void LoadableLibrary::load_locked()
{
    m_loadedGeneration = g_generation.load();
    m_available = false;
    m_error.clear();
    for (const LibraryEntry& entry : m_entries)
        *entry.slot = nullptr;
    const std::string file = file_for(m_key, m_file);
    // Each library keeps its symbols to itself: they are reached only through the table.
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        m_error = "The library " + file + " cannot be loaded (" + (why ? why : "not found") + ").";
        return;
    }
    m_handle = handle;
    std::vector<void*> found;
    found.reserve(m_entries.size());
    for (const LibraryEntry& entry : m_entries) {
        ::dlerror();
        void* address = ::dlsym(handle, entry.name);
        if (!address) {
            m_error = "The library " + file + " lacks " + entry.name + " (another version than this program was built with).";
            return;
        }
        found.push_back(address);
    }
    // The table is filled only when it is whole: a caller never meets a null entry.
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        *m_entries[i].slot = found[i];
    m_available = true;
}

ReplacedLibraryFile::ReplacedLibraryFile(const std::string& key, const std::string& file)
    : m_key(key)
{
    {
        std::lock_guard lock(g_replacedMutex);
        replaced_files()[key] = file;
    }
    ++g_generation;
}

ReplacedLibraryFile::~ReplacedLibraryFile()
{
    {
        std::lock_guard lock(g_replacedMutex);
        replaced_files().erase(m_key);
    }
    ++g_generation;
}

}
