// Makes the bundled contour documents: for each profile of the table, a document holding
// one path object (the profile from the axis outwards, open) marked as the mesh contour
// source, written by the program's own document writer into the bundle's Contours folder.
// The 3D views turn the path about its left edge, so every profile starts and ends on the
// axis; heights and radii are in inches (72 points).
//
//   lvcontours <folder>      writes the 22 packages into <folder>
#include "documents/DocumentPackage.h"
#include "foundation/DeviceWorlds.h"
#include "foundation/strings/MessageStrings.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectCreation.h"
#include "model/ObjectList.h"
#include "model/PageViewState.h"
#include "model/SizeLimits.h"
#include "model/WindowControlBlock.h"
#include "paths/PathNodeList.h"
#include "platform/quickdraw/Quickdraw.h"
#include "postscript/ContourDocuments.h"
#include "render/RenderServices.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<std::pair<double, double>>; // (radius, height) in inches, upwards

// A bottle: base, body, shoulder easing into a neck, a lip at the top.
Points bottle(double body, double height, double neck, double shoulder, double neckLength, double waist = 0)
{
    Points p { { 0, 0 }, { body * 0.92, 0 }, { body, 0.08 } };
    const double bodyTop = height - shoulder - neckLength;
    for (int i = 1; i <= 6; ++i) {
        const double t = i / 6.0;
        p.push_back({ body - waist * std::sin(t * 3.14159265), 0.08 + (bodyTop - 0.08) * t });
    }
    for (int i = 1; i <= 8; ++i) {
        const double t = i / 8.0;
        const double ease = 0.5 - 0.5 * std::cos(t * 3.14159265);
        p.push_back({ body + (neck - body) * ease, bodyTop + shoulder * t });
    }
    p.push_back({ neck, height - 0.12 });
    p.push_back({ neck * 1.15, height - 0.1 });
    p.push_back({ neck * 1.15, height });
    p.push_back({ 0, height });
    return p;
}

Points jar(double body, double height, double lid, double bulge)
{
    Points p { { 0, 0 }, { body * 0.9, 0 }, { body, 0.1 } };
    for (int i = 1; i <= 8; ++i) {
        const double t = i / 8.0;
        p.push_back({ body + bulge * std::sin(t * 3.14159265), 0.1 + (height - 0.5) * t });
    }
    p.push_back({ lid, height - 0.3 });
    p.push_back({ lid, height });
    p.push_back({ 0, height });
    return p;
}

Points can(double radius, double height)
{
    return { { 0, 0.02 }, { radius * 0.85, 0 }, { radius, 0.15 }, { radius, height - 0.18 }, { radius * 0.88, height - 0.02 },
        { radius * 0.9, height }, { 0, height } };
}

Points egg()
{
    Points p;
    for (int i = 0; i <= 24; ++i) {
        const double a = 3.14159265 * i / 24.0; // bottom to top
        const double z = 1.1 * (1 - std::cos(a));
        const double r = 0.8 * std::sin(a) * (1 - 0.12 * (z / 2.2));
        p.push_back({ i == 0 || i == 24 ? 0 : r, z });
    }
    return p;
}

std::vector<Points> profiles()
{
    return {
        bottle(0.55, 3.2, 0.18, 0.7, 0.8),  // classic
        bottle(0.45, 4.0, 0.16, 0.6, 1.1),  // tall
        bottle(0.8, 2.6, 0.2, 1.0, 0.5),    // round
        bottle(0.65, 2.4, 0.15, 0.5, 0.7),  // flask
        bottle(0.5, 3.8, 0.14, 0.5, 1.6),   // long neck
        bottle(0.75, 2.0, 0.22, 0.5, 0.4),  // squat
        bottle(0.6, 3.2, 0.18, 0.6, 0.7, 0.12), // waisted
        bottle(0.6, 3.0, 0.2, 0.3, 0.9),    // shoulder
        bottle(0.85, 3.0, 0.3, 1.2, 0.5),   // carafe
        bottle(0.3, 1.8, 0.12, 0.2, 0.4),   // vial
        bottle(0.9, 3.0, 0.3, 0.8, 0.4),    // jug
        bottle(0.6, 3.4, 0.15, 1.6, 0.6),   // tapered
        jar(0.8, 1.8, 0.75, 0),             // straight
        jar(0.8, 1.8, 0.65, 0.15),          // round
        jar(1.2, 1.4, 1.1, 0.05),           // wide
        jar(0.65, 2.6, 0.6, 0.05),          // tall
        jar(0.75, 2.0, 0.55, 0.3),          // bulged
        jar(0.9, 1.2, 0.95, -0.1),          // pot
        can(0.65, 2.4),                     // standard
        can(0.5, 3.1),                      // slim
        can(0.7, 1.6),                      // short
        egg(),
    };
}

constexpr double kAxisH = 150, kBaseV = 720;

bool make_contour(const Points& profile)
{
    ResetPathNodeList();
    bool first = true;
    for (const auto& [r, z] : profile) {
        const Fixed h = Fixed(std::lround((kAxisH + r * 72) * 65536));
        const Fixed v = Fixed(std::lround((kBaseV - z * 72) * 65536));
        if (!AppendPathNode(h, v, first ? kPathMove : kPathLine, false))
            return false;
        first = false;
    }
    if (!NewPathObject())
        return false;
    (*gTopObjectHandle)->set_meshContourSource(1);
    return true;
}

void clear_list()
{
    while (gTopObjectHandle && *gTopObjectHandle) {
        ObjectRecHandle h = gTopObjectHandle;
        UnlinkObject(h);
        DisposeObject(h);
    }
    gTopObjectHandle = nullptr;
    gCurObjectHandle = nullptr;
    StoreListInControlBlock();
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: lvcontours <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // What the document writer needs of a running program: the message list (object names),
    // the screen device and the renderer's tables (the package thumbnail), a page.
    GetMessageString(419);
    GetMainDevice();
    GetGreyRampTable();
    GetGreyTable4();
    InitPatternTable();
    gPageSize = { 792, 612 };
    gZoomPercent = 100;
    RecomputePageViewRects();
    auto block = std::make_unique<WindowControlBlock>();
    block->wWindowKind = kDocumentWindowKind;
    MakeDocumentCurrent(block.get(), false);
    AllocatePathNodeArrays();
    const std::vector<Points> table = profiles();
    int status = 0;
    for (int n = 0; n < kContourDocumentCount && status == 0; ++n) {
        const std::filesystem::path package = folder / ContourDocumentName(n);
        std::filesystem::remove_all(package, error);
        if (!make_contour(table[std::size_t(n)])) {
            std::fprintf(stderr, "lvcontours: contour %d could not be made\n", n);
            status = 1;
        } else if (OSErr err = WriteDocumentPackage(package.string(), 0)) {
            std::fprintf(stderr, "lvcontours: %s could not be written (error %d)\n", package.c_str(), int(err));
            status = 1;
        }
        clear_list();
    }
    ReleasePathNodeArrays();
    return status;
}
