/*
 * Turns a contour number into a package path inside the bundle and has the running program open it
 * by sending an event to itself. Each stage gives up quietly when the path, the package or its
 * file reference cannot be had, so no event goes out for a missing contour.
 */
#include "postscript/ContourDocuments.h"

#include "foundation/AppleEventLaunching.h"
#include "platform/files/Bundle.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Files.h"

namespace {

constexpr const char* kNames[kContourDocumentCount] = {
    "Bottle Classic.zqdx", "Bottle Tall.zqdx", "Bottle Round.zqdx", "Bottle Flask.zqdx",
    "Bottle Long Neck.zqdx", "Bottle Squat.zqdx", "Bottle Waisted.zqdx", "Bottle Shoulder.zqdx",
    "Bottle Carafe.zqdx", "Bottle Vial.zqdx", "Bottle Jug.zqdx", "Bottle Tapered.zqdx",
    "Jar Straight.zqdx", "Jar Round.zqdx", "Jar Wide.zqdx", "Jar Tall.zqdx", "Jar Bulged.zqdx", "Jar Pot.zqdx",
    "Can Standard.zqdx", "Can Slim.zqdx", "Can Short.zqdx",
    "Egg.zqdx",
};

// Keeps the table lookup in range: -1 and 22 both become 0 and so name "Bottle Classic.zqdx".
int clamp_index(int n) { return n < 0 || n >= kContourDocumentCount ? 0 : n; }

}

const char* ContourDocumentName(int n) { return kNames[clamp_index(n)]; }

std::string ContourDocumentPath(int n)
{
    std::string folder = lv::bundle_directory();
    if (folder.empty())
        return {};
    if (folder.back() != '/')
        folder += '/';
    return folder + "Contours/" + ContourDocumentName(n);
}

int LoadMeshContourDocument(int n)
{
    const std::string path = ContourDocumentPath(n);
    // A contour is a document package, which is a folder on disk, so a plain file of the same name
    // is refused.
    if (path.empty() || !lv::path_is_folder(path))
        return 0;
    FSSpec file {};
    if (lv::spec_from_path(path, &file) != noErr)
        return 0;
    (void)SendOpenDocumentsEvent(&kCurrentProcessPSN, &file, 1);
    return 0;
}
