/*
 * Converts rectangles between local and global coordinates, reads window bounds, and wraps cursor,
 * handle, resource and stop alert calls. The coordinate conversions all rest on port_offset, which
 * works from whichever port is current, so the right port must be set before they are called.
 */
#include "foundation/ui/WindowAlertResourceUtilities.h"

#include "platform/core/PascalStrings.h"
#include "platform/core/SafeMath.h"
#include "platform/files/Resources.h"
#include "foundation/files/ApplicationResourceFile.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Cursors.h"

#include <string>

namespace {
constexpr SInt16 kStopMessages = 1228;
constexpr SInt16 kStopAlert = 1228;
constexpr SInt16 kStopAlertWithNumber = 1229;
}

namespace {
// Global = local + the offset of the current port: a window's content top-left, or
// QuickDraw's own conversion for other ports.
Point port_offset()
{
    GrafPtr port = nullptr;
    GetPort(&port);
    if (WindowRef w = GetWindowFromPort(port)) {
        Rect content;
        GetWindowBounds(w, kWindowContentRgn, &content);
        Rect bounds;
        GetPortBounds(port, &bounds);
        // With content top at 122 and port bounds top at 0 the offset is 122; a port scrolled to
        // bounds top 50 gives 72.
        return Point { SInt16(content.top - bounds.top), SInt16(content.left - bounds.left) };
    }
    Point p { 0, 0 };
    // Converting the local origin yields the offset itself.
    LocalToGlobal(&p);
    return p;
}
}

void LocalToGlobalRect(Rect* rect)
{
    Point o = port_offset();
    OffsetRect(rect, o.h, o.v);
}

void ConvertRectLocalToGlobal(Rect* rect) { LocalToGlobalRect(rect); }

void ConvertRectGlobalToLocal(Rect* rect)
{
    Point o = port_offset();
    OffsetRect(rect, SInt16(-o.h), SInt16(-o.v));
}

Point GetWindowOriginGlobal(WindowRef window)
{
    GrafPtr saved = nullptr;
    GetPort(&saved);
    // port_offset reads the current port, so the window's port is made current for the call and
    // the caller's port is put back afterwards.
    SetPort(GetWindowPort(window));
    Rect bounds;
    GetPortBounds(GetWindowPort(window), &bounds);
    Point o = port_offset();
    SetPort(saved);
    return Point { SInt16(bounds.top + o.v), SInt16(bounds.left + o.h) };
}

void SetCursorFromResource(SInt16 id)
{
    CursHandle h = id ? GetCursor(id) : CursHandle();
    if (h)
        SetCursor(*h);
    else
        InitCursor();
}

OSErr InteractWithUserIfPossible()
{
    if (gSystemVersion < 0x0700)
        return noErr;
    // No other process can hold the user's attention for this one.
    return noErr;
}

Rect GetVisibleWindowStructureRect(WindowRef window)
{
    Rect r { 0, 0, 0, 0 };
    // A null or hidden window leaves the rectangle all zero.
    if (window && IsWindowVisible(window))
        GetWindowBounds(window, kWindowStructureRgn, &r);
    return r;
}

SInt8 LockHandleHigh(Handle handle)
{
    // The state is read before locking, so restoring it later also brings back the earlier lock
    // setting.
    SInt8 state = HGetState(handle);
    MoveHHi(handle);
    HLock(handle);
    return state;
}

Handle Get1ResourceFromAppFile(ResType type, ResID id, OSErr* error)
{
    SInt16 saved = CurResFile();
    // Get1Resource searches the current resource file only, so the program's own file is made
    // current first.
    UseResFile(gAppResFile);
    Handle h = Get1Resource(type, id);
    // The error is taken before UseResFile runs again, since that call sets ResError too.
    if (error)
        *error = ResError();
    UseResFile(saved);
    return h;
}

void ShowStopMessage(SInt16 index)
{
    Str255 message;
    GetIndString(message, kStopMessages, index);
    // ParamText fills the alert's ^0 placeholder, so it must come before StopAlert.
    ParamText(message, nullptr, nullptr, nullptr);
    StopAlert(kStopAlert, nullptr);
}

void ShowStopMessageNumber(SInt16 index, long number)
{
    Str255 message, text;
    GetIndString(message, kStopMessages, index);
    lv::set_pstring(text, std::to_string(number));
    // The message replaces ^0 and the number ^1.
    ParamText(message, text, nullptr, nullptr);
    StopAlert(kStopAlertWithNumber, nullptr);
}

void PositionRectByFraction(const Rect* outer, Rect* inner, Fixed horizontal, Fixed vertical)
{
    int width = inner->right - inner->left, height = inner->bottom - inner->top;
    // A Fixed 0x8000 is one half: an outer width of 100 and an inner width of 40 leave 60, so the
    // inset is 30. An inner rectangle larger than the outer gives a negative inset.
    double h = double(outer->right - outer->left - width) * horizontal / 65536.0;
    double v = double(outer->bottom - outer->top - height) * vertical / 65536.0;
    inner->left = SInt16(outer->left + lv::saturating_trunc<SInt16>(h));
    inner->top = SInt16(outer->top + lv::saturating_trunc<SInt16>(v));
    inner->right = SInt16(inner->left + width);
    inner->bottom = SInt16(inner->top + height);
}
