/*
 * Finds color profiles on disk and computes a color cube that shows on an sRGB display how a
 * chosen profile's device would render each color. A path from the listing can be given to the
 * cube builder, and both open profiles through the same helper, whose handles close themselves.
 * Unreadable profiles raise nothing: the listing skips them and the cube comes back empty.
 */
#include "platform/coreimage/CISoftProof.h"

#include <lcms2.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

struct ProfileCloser {
    void operator()(void* p) const { cmsCloseProfile(p); }
};
struct TransformDeleter {
    void operator()(void* t) const { cmsDeleteTransform(t); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;
using Transform = std::unique_ptr<void, TransformDeleter>;

// A damaged profile is reported by the calls' results; lcms2's own messages would only
// clutter standard error.
void quiet(cmsContext, cmsUInt32Number, const char*) { }

Profile open_profile(const std::string& path)
{
    // A static initializer runs once, so the handler is in place before the first profile is
    // opened.
    static const bool silenced = (cmsSetLogErrorHandler(quiet), true);
    (void)silenced;
    return Profile(cmsOpenProfileFromFile(path.c_str(), "r"));
}

}

std::vector<std::string> CIDefaultProfileFolders()
{
    std::vector<std::string> folders { "/usr/share/color/icc", "/usr/local/share/color/icc" };
    // An empty HOME is treated like a missing one; otherwise the paths would start at the file
    // system's root.
    if (const char* home = std::getenv("HOME"); home && *home) {
        folders.push_back(std::string(home) + "/.local/share/icc");
        folders.push_back(std::string(home) + "/.color/icc");
    }
    return folders;
}

std::vector<CIProfileInfo> CIListProfiles(const std::vector<std::string>& folders)
{
    namespace fs = std::filesystem;
    std::vector<CIProfileInfo> found;
    for (const std::string& folder : folders) {
        // Each folder has its own error code, so a missing or failing folder ends only its own
        // walk and earlier finds are kept.
        std::error_code ec;
        // A link that loops back is met again only as a file already seen, never walked.
        for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec))
                continue;
            const std::string path = it->path().string();
            // File extensions are not consulted; whatever lcms2 cannot open as a profile is passed
            // over.
            const Profile p = open_profile(path);
            if (!p)
                continue;
            CIProfileInfo info;
            info.path = path;
            info.profileClass = cmsGetDeviceClass(p.get());
            info.colorSpace = cmsGetColorSpace(p.get());
            char text[256] = {};
            // The returned size counts the terminating zero, so 1 means an empty description and
            // the file name is used instead.
            if (cmsGetProfileInfoASCII(p.get(), cmsInfoDescription, "en", "US", text, sizeof text) > 1)
                info.name = text;
            else
                info.name = it->path().filename().string();
            found.push_back(std::move(info));
        }
    }
    // The path breaks ties between equal names, making the order independent of how the folders
    // were walked.
    std::sort(found.begin(), found.end(), [](const CIProfileInfo& a, const CIProfileInfo& b) {
        return a.name != b.name ? a.name < b.name : a.path < b.path;
    });
    return found;
}

std::vector<double> CISoftProofCube(const std::string& profilePath, int grid)
{
    // At least 2 steps are needed because the ramp divides by n - 1; 64 steps already make 262144
    // entries of four doubles, 8 MB.
    if (grid < 2 || grid > 64)
        return {};
    const Profile device = open_profile(profilePath);
    const Profile srgb(cmsCreate_sRGBProfile());
    if (!device || !srgb)
        return {};
    // Without the soft proofing flag lcms2 would ignore the device profile and convert sRGB
    // straight to sRGB.
    const Transform proof(cmsCreateProofingTransform(srgb.get(), TYPE_RGB_16, srgb.get(), TYPE_RGB_16, device.get(),
        INTENT_PERCEPTUAL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_SOFTPROOFING));
    if (!proof)
        return {};
    const std::size_t n = std::size_t(grid);
    std::vector<cmsUInt16Number> in(n * n * n * 3), out(in.size());
    std::size_t i = 0;
    for (std::size_t b = 0; b < n; ++b)
        for (std::size_t g = 0; g < n; ++g)
            for (std::size_t r = 0; r < n; ++r) {
                // Red varies fastest and blue slowest. Multiplying before dividing makes the last
                // step exactly 65535: a grid of 3 gives 0, 32767 and 65535.
                in[i++] = cmsUInt16Number(r * 65535 / (n - 1));
                in[i++] = cmsUInt16Number(g * 65535 / (n - 1));
                in[i++] = cmsUInt16Number(b * 65535 / (n - 1));
            }
    cmsDoTransform(proof.get(), in.data(), out.data(), cmsUInt32Number(n * n * n));
    std::vector<double> cube;
    cube.reserve(n * n * n * 4);
    for (std::size_t p = 0; p < n * n * n; ++p)
        cube.insert(cube.end(), { out[p * 3] / 65535.0, out[p * 3 + 1] / 65535.0, out[p * 3 + 2] / 65535.0, 1.0 });
    return cube;
}
