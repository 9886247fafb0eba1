// Compiled into every benchmark program. The program's preferences, libraries, caches and
// runtime files go to folders of the benchmark's own, never the developer's: a start-up
// benchmark would otherwise write over the preferences and install the libraries of
// whoever runs it. The folders are removed when the benchmark ends.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include <unistd.h>

namespace {

std::string gHome;

const bool gPrivateHome = [] {
    std::error_code ec;
    std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    if (ec)
        tmp = "/tmp";
    std::string pattern = (tmp / "lv-bench-home-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return false;
    gHome = pattern;
    // The home folder too: the program makes its documents folder there on its first start.
    setenv("HOME", gHome.c_str(), 1);
    const std::pair<const char*, const char*> folders[]
        = { { "XDG_CONFIG_HOME", "config" }, { "XDG_DATA_HOME", "data" }, { "XDG_CACHE_HOME", "cache" } };
    for (const auto& [variable, folder] : folders) {
        const std::filesystem::path path = std::filesystem::path(gHome) / folder;
        std::filesystem::create_directories(path, ec);
        setenv(variable, path.c_str(), 1);
    }
    // With no runtime folder set, the window system's library and the program's own
    // instance socket fall back on folders of their own in /tmp, which would stay there.
    const std::filesystem::path runtime = std::filesystem::path(gHome) / "runtime";
    if (!std::getenv("XDG_RUNTIME_DIR") && std::filesystem::create_directory(runtime, ec)) {
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, ec);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(gHome, ignored);
    });
    return true;
}();

} // namespace
