// Compiled into every test program.
#include <cstdlib>
#include <filesystem>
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

} // namespace

// A test program's settings folder: its own, never the developer's, and gone when the
// program ends. Tests that want an empty one point XDG_CONFIG_HOME elsewhere for a while;
// Qt's own settings stay here (tests/support/qt/QtSettingsFolder.cpp). Made on first
// call, so that whatever static asks first finds it; the folder is removed after the
// statics made later, Qt's among them, are gone.
const char* lv_test_config_home()
{
    static const std::string folder = [] {
        std::error_code ec;
        std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
        if (ec)
            tmp = "/tmp";
        std::string pattern = (tmp / "lv-test-config-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return std::string();
        return pattern;
    }();
    static const bool removed = [] {
        if (!folder.empty()) {
            setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
            std::atexit([] {
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
            });
        }
        return true;
    }();
    (void)removed;
    return folder.c_str();
}

namespace {

const bool gPrivateConfig = (lv_test_config_home(), true);

} // namespace
