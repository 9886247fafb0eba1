// Compiled into every benchmark program. The program's preferences, libraries and caches
// go to folders of the benchmark's own, never the developer's: a start-up benchmark would
// otherwise write over the preferences and install the libraries of whoever runs it. The
// folders are removed when the benchmark ends.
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
    const std::pair<const char*, const char*> folders[]
        = { { "XDG_CONFIG_HOME", "config" }, { "XDG_DATA_HOME", "data" }, { "XDG_CACHE_HOME", "cache" } };
    for (const auto& [variable, folder] : folders) {
        const std::filesystem::path path = std::filesystem::path(gHome) / folder;
        std::filesystem::create_directories(path, ec);
        setenv(variable, path.c_str(), 1);
    }
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(gHome, ignored);
    });
    return true;
}();

} // namespace
