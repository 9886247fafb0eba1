/*
 * Stores a window's opacity in its toolbox record and has the host widget, if there is one, pick
 * it up.
 */
#include "platform/toolbox/WindowAlpha.h"

#include "platform/core/MacErrors.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Toolbox_p.h"

#include <cmath>

OSStatus SetWindowAlpha(WindowRef window, CGFloat alpha)
{
    if (!IsValidWindowPtr(window))
        return errInvalidWindowRef;
    // NaN fails both comparisons of the clamp below and would be stored.
    if (std::isnan(alpha))
        return paramErr;
    const float clamped = float(alpha < 0 ? 0 : alpha > 1 ? 1 : alpha);
    // Compared after clamping: 1.5 on an opaque window stops here, sparing a full redraw.
    if (window->alpha == clamped)
        return noErr;
    window->alpha = clamped;
    lv::host_window_changed(window);
    return noErr;
}

OSStatus GetWindowAlpha(WindowRef window, CGFloat* outAlpha)
{
    if (!IsValidWindowPtr(window))
        return errInvalidWindowRef;
    if (outAlpha)
        *outAlpha = window->alpha;
    return noErr;
}
