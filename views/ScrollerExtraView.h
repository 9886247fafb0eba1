// The views beside a document window's scroll bars: the horizontal and vertical ruler
// strips and the corner box where they meet. Each is a passive view that the shell's
// ruler routine draws; clicks go on to the content view, where the window's click
// interceptor hands them to the rulers.
#pragma once

#include "views/ViewServices.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

// The kind of a ruler view (0, 1 or 2), through its 'rKnd' data; -1 when it is none.
SInt32 GetScrollerExtraViewKind(HIViewRef view);
