/*
 * Copies one object's area from the back buffer to the front document window, at the same
 * coordinates in both, and logs the areas asked for. The log grows with each non-null request
 * until reset_copied_object_areas empties it.
 */
#include "render/WindowBackWorld.h"

#include "foundation/QDStateSavers.h"
#include "platform/toolbox/MacWindows.h"
#include "shell/WindowTable.h"

GWorldPtr gWindowBackWorld;
UInt8 gWindowBackWorldValid;

namespace {
std::vector<Rect> g_copied;
}

void CopyObjectAreaToWindow(const Rect* area, RgnHandle clip)
{
    if (!area)
        return;
    g_copied.push_back(*area);
    if (!gWindowBackWorldValid || !gWindowBackWorld || EmptyRect(area))
        return;
    WindowRef window = lv::window_from_reference(gFrontDocumentWindow.ref);
    CGrafPtr port = window ? GetWindowPort(window) : nullptr;
    if (!port)
        return;
    StSaveGWorld saved(port);
    // CopyBits tints its result with the port's colours; black on white leaves the pixels as they
    // are.
    ForeColor(blackColor);
    BackColor(whiteColor);
    PixMapHandle pixels = GetGWorldPixMap(gWindowBackWorld);
    LockPixels(pixels);
    CopyBits(GetPortBitMapForCopyBits(gWindowBackWorld), GetPortBitMapForCopyBits(port), area, area, ditherCopy,
        clip);
    UnlockPixels(pixels);
}

const std::vector<Rect>& lv::copied_object_areas() { return g_copied; }
void lv::reset_copied_object_areas() { g_copied.clear(); }
