// The page the export benchmarks work on: its objects drawn once, as the window's first
// paint draws them (so every object's caches exist before the timing starts), a scratch
// folder for the files they write, and everything taken away at the end.
#pragma once

#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/DrawObjects.h"
#include "model/ObjectCreation.h"
#include "model/ObjectList.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "render/page/PageGeometry.h"

#include <filesystem>
#include <string>

#include <unistd.h>

namespace lv::bench {

inline void draw_page_once()
{
    Rect r = gPageViewRect;
    GWorldPtr world = nullptr;
    NewGWorld(&world, 32, &r, nullptr, nullptr, 0);
    DrawAllObjects(0, 0, world, nullptr, 0, false, false, nullptr, Point {}, 0, nullptr);
    DisposeGWorld(world);
}

// A folder of this process's own: two benchmark runs at once never share (and remove) one.
inline std::filesystem::path scratch_folder(const std::string& name)
{
    const std::filesystem::path folder
        = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

inline void dispose_all_objects()
{
    while (gTopObjectHandle && *gTopObjectHandle) {
        ObjectRecHandle h = gTopObjectHandle;
        UnlinkObject(h);
        DisposeObject(h);
    }
}

}
