// The views beside a document window's scroll bars: the horizontal and vertical ruler
// strips and their corner. Each draws its part of the rulers; clicks go on to the
// content view, where the window's click interceptor hands them to the rulers.
//
// LV_STANDIN("views") FIXME: the least the document window needs; the view framework
// completes the class with its own tracking.
#pragma once

#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

// variant 0 the corner, 1 the horizontal strip, 2 the vertical strip; the view is made in
// the window's content view with the bounds as its frame and the command 'BEEP'.
OSStatus CreateScrollerExtraView(WindowRef window, HIRect bounds, HIViewRef* outView, SInt16 variant);
