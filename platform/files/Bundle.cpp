/*
 * Finds the folder that holds the program's resources and builds paths inside it. The override and
 * the environment are consulted at each call, so a change to them takes effect at once, while the
 * search from the executable runs at most once and its result is kept, even when it found nothing.
 */
#include "platform/files/Bundle.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {
std::string& bundle_override()
{
    static std::string path;
    return path;
}

std::string find_beside_executable()
{
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return "";
    // Installed: <prefix>/bin/lettrovane -> <prefix>/share/lettrovane. Build tree: the
    // executable sits in build/ and the tests deeper down, so look a few levels up.
    auto dir = exe.parent_path();
    // For /a/build/tests/x the tries are /a/build/tests/share/lettrovane,
    // /a/build/share/lettrovane, /a/share/lettrovane and so on upwards.
    for (int level = 0; level < 6 && !dir.empty(); ++level) {
        auto candidate = dir / "share" / "lettrovane";
        if (std::filesystem::is_directory(candidate, ec))
            return candidate.string();
        // The root is its own parent, so without this check it would be tried again until the
        // levels ran out.
        if (dir == dir.parent_path())
            break;
        dir = dir.parent_path();
    }
    return "";
}
}

namespace lv {

std::string bundle_directory()
{
    if (!bundle_override().empty())
        return bundle_override();
    if (const char* env = std::getenv("LETTROVANE_BUNDLE_DIR"); env && *env)
        return env;
    static const std::string found = find_beside_executable();
    return found;
}

void set_bundle_directory(const std::string& path) { bundle_override() = path; }

std::string application_resource_path()
{
    std::string dir = bundle_directory();
    return dir.empty() ? "" : dir + "/" + kApplicationResourceFileName;
}

std::string bundle_resource_path(const std::string& name, const std::string& type)
{
    const std::string file = type.empty() ? name : name + "." + type;
    // A non-empty name makes file non-empty too, so file[0] is a real character here.
    if (name.empty() || file.find('/') != std::string::npos || file.find('\0') != std::string::npos || file[0] == '.')
        return "";
    const std::string dir = bundle_directory();
    if (dir.empty())
        return "";
    const std::string path = dir + "/" + file;
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) ? path : "";
}

}
