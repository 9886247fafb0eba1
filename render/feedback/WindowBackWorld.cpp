/*
 * Keeps an offscreen copy of the front document window's content and moves pixels between the two
 * in both directions. The copy is described by three globals, the world, its rectangle and a valid
 * flag, which EnsureWindowBackWorld checks and renews. The copying functions do nothing unless the
 * world is valid and the window has a port, so the world has to be prepared first. Object areas
 * arrive through an installed call and are also logged in a list.
 */
#include "render/feedback/WindowBackWorld.h"

#include "foundation/QDStateSavers.h"
#include "foundation/ResetRegistry.h"
#include "model/MemoryEstimates.h"
#include "platform/toolbox/MacWindows.h"
#include "render/page/WindowPort.h"
#include "shell/window/DocumentWindowViews.h"
#include "model/WindowTable.h"

namespace {
std::vector<Rect> g_copied;

CGrafPtr front_document_port()
{
    WindowRef window = lv::window_from_reference(gFrontDocumentWindow.ref);
    return window ? GetWindowPort(window) : nullptr;
}
}

Boolean EnsureWindowBackWorld()
{
    Rect content {};
    GetDocumentContentRect(gFrontDocumentWindow, &content);
    // The old world serves as long as the content rectangle is unchanged; a window that was moved
    // within its coordinates or resized gets a new one.
    if (gWindowBackWorldValid && gWindowBackWorld && GetGWorldPixMap(gWindowBackWorld)
        && EqualRect(&gWindowBackWorldRect, &content))
        return true;
    DisposeWindowBackWorld();
    StSaveGWorld saved;
    GWorldPtr made = nullptr;
    // The content rectangle becomes the world's bounds, so world and window share coordinates and
    // the copies below can use one rectangle for both sides. Nothing is drawn into the new world
    // here.
    if (NewGWorldIfMemory(&made, 32, &content, nullptr, nullptr, 0) == noErr && made) {
        gWindowBackWorld = made;
        gWindowBackWorldRect = content;
        gWindowBackWorldValid = 1;
    }
    return gWindowBackWorldValid != 0;
}

Boolean PrepareWindowBackWorld(Boolean lock)
{
    if (!EnsureWindowBackWorld())
        return false;
    // A lock taken here is given back by ReleaseWindowBackWorld with dispose false.
    return !lock || LockPixels(GetGWorldPixMap(gWindowBackWorld));
}

Boolean ReleaseWindowBackWorld(Boolean dispose)
{
    if (dispose)
        DisposeWindowBackWorld();
    else if (gWindowBackWorldValid && gWindowBackWorld)
        UnlockPixels(GetGWorldPixMap(gWindowBackWorld));
    return true;
}

void CopyBackWorldToWindow(const Rect* r, RgnHandle mask)
{
    CGrafPtr port = front_document_port();
    if (!gWindowBackWorldValid || !gWindowBackWorld || !port)
        return;
    StSaveGWorld saved;
    SetPortToWindow(gFrontDocumentWindow);
    Rect bounds;
    if (!r)
        r = GetPortBounds(port, &bounds);
    if (EmptyRect(r))
        return;
    // CopyBits tints its result with the current port's colours; black on white leaves the pixels
    // as they are.
    ForeColor(blackColor);
    BackColor(whiteColor);
    PixMapHandle pixels = GetGWorldPixMap(gWindowBackWorld);
    LockPixels(pixels);
    CopyBits(GetPortBitMapForCopyBits(gWindowBackWorld), GetPortBitMapForCopyBits(port), r, r, ditherCopy, mask);
    UnlockPixels(pixels);
}

void SaveWindowToBackWorld(const Rect* r)
{
    CGrafPtr port = front_document_port();
    if (!gWindowBackWorldValid || !gWindowBackWorld || !port)
        return;
    Rect bounds;
    if (!r)
        r = GetPortBounds(port, &bounds);
    // The back world must be the current port before the colours are set, as it is the destination
    // this time.
    StSaveGWorld saved(gWindowBackWorld);
    ForeColor(blackColor);
    BackColor(whiteColor);
    CopyBits(GetPortBitMapForCopyBits(port), GetPortBitMapForCopyBits(gWindowBackWorld), r, r, srcCopy, nullptr);
}

void ShowWindowBackWorld(const Rect* r)
{
    if (PrepareWindowBackWorld(true))
        CopyBackWorldToWindow(r, nullptr);
}

namespace {
// A null area is stopped here because CopyBackWorldToWindow would take it as the whole port. Empty
// areas are logged too, though nothing is copied for them.
void copy_object_area(const Rect* area, RgnHandle clip)
{
    if (!area)
        return;
    g_copied.push_back(*area);
    if (!EmptyRect(area))
        CopyBackWorldToWindow(area, clip);
}
}

const lv::InstallUpwardCall g_install_copy_object_area(lv::copy_object_area_to_window, copy_object_area);

// This is the live list, not a copy: later object copies and the reset change what the caller
// sees.
const std::vector<Rect>& lv::copied_object_areas() { return g_copied; }
void lv::reset_copied_object_areas() { g_copied.clear(); }
const lv::RegisterReset g_reset_copied_object_areas("copied object areas", 140, lv::reset_copied_object_areas);
