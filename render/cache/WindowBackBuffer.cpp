/*
 * Keeps the back buffer in shared globals: disposal nulls the pointer and clears the valid flag
 * together, but leaves the rectangle as it was.
 */
#include "render/cache/WindowBackBuffer.h"

GWorldPtr gWindowBackWorld;
UInt8 gWindowBackWorldValid;
Rect gWindowBackWorldRect;

lv::UpwardCall<void(const Rect*, RgnHandle)> lv::copy_object_area_to_window;

void DisposeWindowBackWorld()
{
    if (gWindowBackWorld)
        DisposeGWorld(gWindowBackWorld);
    gWindowBackWorld = nullptr;
    gWindowBackWorldValid = 0;
}

void CopyObjectAreaToWindow(const Rect* area, RgnHandle clip) { lv::copy_object_area_to_window(area, clip); }
