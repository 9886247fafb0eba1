// Compiled into every test program.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

// The window host decides once, on first use, whether a display exists. A test that
// reaches it before any test has reset the program state would otherwise settle it
// "headless" for the rest of the run when the program is run by hand, so later tests
// that need windows would fail or pass depending on the order. ctest sets the same.
const bool gOffscreenByDefault = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return true;
}();

// A death test's child is this program started again (Google Test's "threadsafe" style)
// to run the one statement that must die. It dies without its exit handlers, so it makes
// no folders of its own: it works in its parent's, which it inherits with the environment.
bool is_death_test_child()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string args((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return args.find("--gtest_internal_run_death_test") != std::string::npos;
}

} // namespace

// A test program's settings folder: its own, never the developer's, and gone when the
// program ends. Tests that want an empty one point XDG_CONFIG_HOME elsewhere for a while;
// Qt's own settings stay here (tests/support/qt/QtSettingsFolder.cpp). Beside it a cache
// folder, and the program's runtime folder, where the sound server's client would
// otherwise make a folder in /tmp for every test program. Made on first call, so that
// whatever static asks first finds them; removed after the statics made later, Qt's
// among them, are gone.
const char* lv_test_config_home()
{
    static const std::string inherited = [] {
        const char* parents = is_death_test_child() ? std::getenv("XDG_CONFIG_HOME") : nullptr;
        return std::string(parents ? parents : "");
    }();
    if (!inherited.empty())
        return inherited.c_str();
    static const std::string home = [] {
        std::error_code ec;
        std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
        if (ec)
            tmp = "/tmp";
        std::string pattern = (tmp / "lv-test-home-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return std::string();
        return pattern;
    }();
    static const std::string config = home.empty() ? home : home + "/config";
    static const bool made = [] {
        if (home.empty())
            return false;
        std::error_code ec;
        std::filesystem::create_directory(config, ec);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        // The OpenGL library keeps its compiled shaders in the cache folder.
        const std::string cache = home + "/cache";
        std::filesystem::create_directory(cache, ec);
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        const std::string runtime = home + "/runtime";
        if (!std::getenv("XDG_RUNTIME_DIR") && std::filesystem::create_directory(runtime, ec)) {
            std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, ec);
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(home, ignored);
        });
        return true;
    }();
    (void)made;
    return config.c_str();
}

namespace {

const bool gPrivateConfig = (lv_test_config_home(), true);

} // namespace
