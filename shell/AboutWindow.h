// The About window, which also serves as the splash screen while the program starts:
// the program's name, version and copyright, and two web links. As the splash it stays
// open for the start-up's status lines; as the About box it runs until the user clicks
// outside the links, or a link opens.
#pragma once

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

// The program's name, short version and copyright.
std::string GetBundleName();
std::string GetBundleShortVersion();
std::string GetBundleCopyright();

extern WindowRef gAboutWindow;
extern Rect gAboutLinkRect1, gAboutLinkRect2;
