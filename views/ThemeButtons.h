// The small theme buttons the custom views draw inside their own faces with Quartz: the
// small check box of the object list's rows, the mini radio buttons of its template row
// and the small radio button that serves the rotation dials as their knob.
#pragma once

#include "platform/quartz/CGContext.h"

enum ThemeButtonLook : UInt8 {
    kThemeLookSmallCheckBox,
    kThemeLookSmallRadioButton,
    kThemeLookMiniRadioButton,
};

// Draws the button centred in `box` (the view's y-down coordinates), ticked or dotted when
// `on`, darker while `pressed`.
void DrawThemeButtonFace(CGContextRef context, CGRect box, ThemeButtonLook look, bool on, bool pressed);
