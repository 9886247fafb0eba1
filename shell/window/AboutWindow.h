// The About window, which also serves as the splash screen while the program starts:
// its picture ('DATD' 152, which also gives the window its size), the program's version
// and copyright, and two web links. As the splash it stays open while start-up goes on; as
// the About box it plays the credits on its stage (the scene darkens, the credits scroll
// up over it, the scene comes back) until the user clicks outside the links, or a link
// opens.
#pragma once

#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/MacWindows.h"

#include <string>

// 1 when the window was shown. With splash set the window stays open in gSplashWindow.
SInt16 ShowAboutWindow(Boolean splash);
void DrawAboutWindowContent(WindowRef window);
// Draws one link, underlined, red while highlighted; fills *rect with its area.
void DrawAboutLink(ConstStr255Param text, SInt16 h, SInt16 v, Boolean highlighted, Rect* rect);
// Follows a press in a link until release; 1 when released inside and the address opened.
SInt16 TrackAboutLink(Point where, const Rect& link, SInt16 h, SInt16 v, ConstStr255Param text,
    ConstStr255Param address);
// Ask with dialog 491 or 490, then open web address slot 8 or 12.
void ConfirmAndOpenWebLink8();
void ConfirmAndOpenWebLink12();

// Repaints a band (1-3) of the About box's stage: mode 1 fills it with cyan, any other
// mode draws the window's picture so that the band holds the scene behind the stage.
void PaintAboutStageBackground(SInt16 band, SInt16 mode);

// The program's name, short version and copyright.
std::string GetBundleName();
std::string GetBundleShortVersion();
std::string GetBundleCopyright();

extern WindowRef gAboutWindow;
extern Rect gAboutLinkRect1, gAboutLinkRect2;
// The credits animation's phase: 0 waiting, 1 darkening, 2 scrolling, 3 waiting, 4 lightening.
extern SInt16 gAboutAnimPhase;

namespace lv {
// The About box's stage: one 32-bit world of three bands of 146 by 483 stacked (band 1 the
// scene behind the stage, band 2 scratch, band 3 what the window shows at left 8, top 72),
// and the credits world. Made for the About box, kept while it runs.
constexpr SInt16 kAboutBandHeight = 146, kAboutBandWidth = 483;
constexpr SInt16 kAboutStageLeft = 8, kAboutStageTop = 72;
// False when a world could not be made: the box then shows without animation.
bool make_about_stage(const Rect& windowBounds);
void dispose_about_stage();
GWorldPtr about_stage_world();
GWorldPtr about_credits_world();
// A band's rectangle in the stage world's coordinates (the window's, band 1 where the
// stage stands).
Rect about_stage_band(SInt16 band);
// One step of the credits animation at the given tick; true when band 3 changed and the
// window should show it.
bool step_about_stage(UInt32 now);
// Starts the animation again at phase 0 with its clock at the given tick.
void start_about_stage_clock(UInt32 now);
}
