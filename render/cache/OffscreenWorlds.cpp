/*
 * Creates and resizes offscreen worlds, redirects drawing into one and copies it back, and raises
 * error alerts. BeginDrawingOffscreen keeps the caller's port and device in statics until
 * EndDrawingOffscreen is called with the same world, so one bracket at most is open. The bracket's
 * end and the plain copy share a helper that draws onto the port current at that moment.
 */
#include "render/cache/OffscreenWorlds.h"

#include "foundation/QDStateSavers.h"
#include "platform/core/PascalStrings.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/Sound.h"
#include "render/page/WindowPort.h"

namespace {

CGrafPtr s_savedPort;
GDHandle s_savedDevice;
GWorldPtr s_drawingWorld;
unsigned s_alerts;

const unsigned char kEmpty[1] = { 0 };

// The destination is whatever port is current, and both callers hold the world's pixels locked
// around the call.
void copy_world(GWorldPtr world, short mode, const Rect* dst)
{
    Rect bounds;
    GetPortBounds(world, &bounds);
    StSaveColors colours;
    ForeColor(blackColor);
    BackColor(whiteColor);
    CGrafPtr port;
    GDHandle device;
    GetGWorld(&port, &device);
    CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(port), &bounds, dst, mode, nullptr);
}

} // namespace

OSErr HasColorQuickDraw(Boolean* hasColour)
{
    *hasColour = true;
    return noErr;
}

OSErr NewOrUpdateGWorld(GWorldPtr* world, short depth, Ref32<OpaqueWindowPtr> window, const Rect* r)
{
    Rect rect = *r;
    // At depth 0 QuickDraw picks the depth from the screens the rectangle touches, so it must be
    // global. With the window's origin at global v 50, h 100, a local rectangle (0, 0, 20, 30)
    // becomes (50, 100, 70, 130).
    if (depth == 0 && window) {
        StSaveGWorld saved;
        SetPortToWindow(window);
        Point tl { rect.top, rect.left };
        Point br { rect.bottom, rect.right };
        LocalToGlobal(&tl);
        LocalToGlobal(&br);
        rect = { tl.v, tl.h, br.v, br.h };
    }
    if (!*world)
        return NewGWorld(world, depth, &rect, nullptr, nullptr, 0);
    // UpdateGWorld returns flags, not an error code. When gwFlagErr is set the code comes from
    // QDError, or is memFullErr if that reads zero.
    GWorldFlags result = UpdateGWorld(world, depth, &rect, nullptr, nullptr, 0);
    if (result & gwFlagErr)
        return QDError() ? QDError() : OSErr(memFullErr);
    return *world ? OSErr(noErr) : OSErr(memFullErr);
}

void SafeDisposeGWorld(GWorldPtr world)
{
    if (world)
        DisposeGWorld(world);
}

short GetMaxDeviceDepth(const Rect* globalRect)
{
    GDHandle device = GetMaxDevice(globalRect);
    // A rectangle that touches no screen has no device; 32 is then assumed.
    if (!device || !device->gdPMap)
        return 32;
    return short(GetPixDepth(device->gdPMap));
}

Boolean BeginDrawingOffscreen(GWorldPtr world)
{
    if (!world || s_drawingWorld)
        return false;
    // Locking comes before the port is saved and switched, so a failure leaves nothing to restore.
    if (!LockPixels(GetGWorldPixMap(world))) {
        Str255 message;
        CopyCStringToPascal("BeginDrawingOffscreen: LockPixels failed", message);
        ShowErrorMessageAlert(message);
        return false;
    }
    GetGWorld(&s_savedPort, &s_savedDevice);
    s_drawingWorld = world;
    SetGWorld(world, nullptr);
    return true;
}

void EndDrawingOffscreen(GWorldPtr world, short mode)
{
    // An End for a world other than the open one leaves the bracket open.
    if (!world || world != s_drawingWorld)
        return;
    // The port must be back before copy_world, which would otherwise copy the world onto itself.
    // The pixels stay locked until that copy is done.
    SetGWorld(s_savedPort, s_savedDevice);
    s_drawingWorld = nullptr;
    Rect bounds;
    GetPortBounds(world, &bounds);
    copy_world(world, mode, &bounds);
    UnlockPixels(GetGWorldPixMap(world));
}

void CopyOffscreenToPort(GWorldPtr world, short mode, const Rect* dst)
{
    if (!world || !LockPixels(GetGWorldPixMap(world)))
        return;
    copy_world(world, mode, dst);
    UnlockPixels(GetGWorldPixMap(world));
}

void ShowErrorMessageAlert(ConstStr255Param message)
{
    ++s_alerts;
    InitCursor();
    // All four parameters are set, so ^1 to ^3 cannot show text left by an earlier alert.
    ParamText(message, kEmpty, kEmpty, kEmpty);
    SysBeep(10);
    Alert(130, nullptr);
}

void ShowFatalErrorMessageAlert(ConstStr255Param message) { ShowErrorMessageAlert(message); }

namespace lv {
unsigned error_alert_count() { return s_alerts; }
}
