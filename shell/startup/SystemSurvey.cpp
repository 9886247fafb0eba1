#include "shell/startup/SystemSurvey.h"

#include <algorithm>

#include <bit>
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/WindowHost.h"
#include "foundation/files/ApplicationResourceFile.h"
#include "shell/events/MainEventLoop.h"
#include "shell/window/SystemControls.h"
#include "foundation/SystemVersion.h"

#include <map>

namespace {

const SInt16 kProgramCursors[] = { 1, 4, 7013, 7004, 7011, 7026, 7009, 7025, 7031, 7032, 7033, 7034, 7035, 7036, 7037,
    7038, 7039, 7040, 7041, 7042, 7043, 7044, 7045, 7046, 7047, 7049, 7050, 7048, 7029, 7030, 7051, 7052, 7008, 7019,
    7053, 7054, 7055, 7056, 7021, 7020, 7014, 7018, 7015, 7016, 7001, 7012, 7027, 7060, 7061, 7062, 7063, 7064, 7065,
    7066, 7067, 7068 };

std::map<SInt16, CursHandle>& cursors()
{
    static std::map<SInt16, CursHandle> table;
    return table;
}

}

// The platform layer draws in colour with Quartz text everywhere, has no QuickTime but
// reads movies itself, and no separate text services; the version answers the program's
// requirement checks as a current system would.
void SurveySystemCapabilities()
{
    gColorQuickDraw = 1;
    gQuickTimePresent = 1;
    gAppearanceControls = 1;
    gKind11WindowEnabled = 1;
    gBoundsFlag = 1;
    gSystemVersionMajor = 10;
    gSystemVersionMinor = 6;
    gSystemVersionBugFix = 0;
    gSystemVersionBCD = UInt16(gSystemVersionMajor / 10 << 12 | gSystemVersionMajor % 10 << 8
        | std::min<SInt32>(gSystemVersionMinor, 15) << 4 | std::min<SInt32>(gSystemVersionBugFix, 15));
    gSystemVersion = gSystemVersionBCD;
    gDragImageSupport = 1;
    gTSMPresent = 0;
    gTSMTEPresent = 0;
    gMultipleScripts = 0;
    // Every system the program runs on has the system controls.
    gUseSystemControls = true;
    // Asking for a display here makes the screens known before any window is placed.
    lv::host_available();
}

void LoadCursors()
{
    for (SInt16 id : kProgramCursors) {
        if (CursHandle c = GetCursor(id)) {
            HNoPurge(Handle(c));
            cursors()[id] = c;
        }
    }
}

CursHandle ProgramCursor(SInt16 id)
{
    auto it = cursors().find(id);
    return it == cursors().end() ? CursHandle {} : it->second;
}

void ComputeScreenRects()
{
    GetAvailableWindowPositioningBounds(GetMainDevice(), &gScreenWorkRect);
    InsetRect(&gScreenWorkRect, 3, 3);
    if (gToolbarShown)
        gScreenWorkRect.top = SInt16(gScreenWorkRect.top + gToolbarHeight);
    gScreenDragRect = GetMainDevice()->gdRect;
    gScreenDragRect.left = SInt16(gScreenDragRect.left + 4);
    gScreenDragRect.right = SInt16(gScreenDragRect.right - 4);
    gScreenDragRect.bottom = SInt16(gScreenDragRect.bottom - 4);
    gScreenDragRect.top = SInt16(gScreenDragRect.top + 24);
}

SInt32 TestBit(SInt32 value, SInt16 bit) { return value & SInt32(1u << (bit & 31)); }
