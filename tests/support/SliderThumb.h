// Where a slider's thumb stands at a value: the point a scripted press or a pointer in a
// slider popup aims at.
#pragma once

#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/MacWindows.h"

namespace lv::test {

// The centre of the thumb with the slider at `value`, in the slider's port; the slider's
// value is left as it was.
inline Point slider_thumb_centre(ControlRef slider, SInt32 value)
{
    const SInt32 saved = GetControl32BitValue(slider);
    SetControl32BitValue(slider, value);
    RgnHandle rgn = NewRgn();
    GetControlRegion(slider, kControlIndicatorPart, rgn);
    Rect r {};
    GetRegionBounds(rgn, &r);
    DisposeRgn(rgn);
    SetControl32BitValue(slider, saved);
    return { SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2) };
}

// Scripts a drag of the slider's thumb from where it stands to where it stands at
// `value`; the caller runs the event loop to play it.
inline void script_slider_drag(ControlRef slider, SInt32 value)
{
    Rect content {};
    GetWindowBounds(GetControlOwner(slider), kWindowContentRgn, &content);
    auto global = [&](Point p) { return Point { SInt16(content.top + p.v), SInt16(content.left + p.h) }; };
    const Point from = global(slider_thumb_centre(slider, GetControl32BitValue(slider)));
    const Point to = global(slider_thumb_centre(slider, value));
    lv::input::mouse_down(from);
    lv::input::mouse_move(to);
    lv::input::mouse_up(to);
}

}
