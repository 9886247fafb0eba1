/*
 * Counts the requests for the font panel and declines font selection events.
 */
#include "shell/FontPanel.h"

namespace {
int g_requests = 0;
}

void ShowFontPanel() { ++g_requests; }

OSStatus HandleFontPanelSelection(EventRef) { return eventNotHandledErr; }

int lv::font_panel_requests() { return g_requests; }
