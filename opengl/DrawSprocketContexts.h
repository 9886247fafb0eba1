// Whole-display GL contexts: the choices for a display, its mode list, the choice of a mode
// and pixel depth under a video-memory budget, the gamma fades and the reports of display
// errors. Here a display cannot be captured and its gamma cannot be faded: the mode list
// comes from the screen's own size (or a list given by tests), the fades only step their
// intensities, and a display context is a window covering the screen.
#pragma once

#include "opengl/GLSetup.h"

#include <vector>

struct GLDeviceSetupRec {
    SInt16 width = 0;
    SInt16 height = 0;
    bool sizeMust = false;
    SInt32 pixelDepth = 0;
    bool depthMust = false;
    bool fullScreen = false;
    bool acceleratedOnly = false;
    GLint attributes[64] = {};
    SInt32 requiredVRAM = 0;
    SInt32 requiredTextureRAM = 0;
    AGLPixelFormat pixelFormat = nullptr;
    SInt32 frequency = 0;
};

constexpr int kDisplayModeSlots = 64;
// Resolutions by area, smallest first, each with its refresh rate (16.16); empty slots,
// 0 by 0, all at the end.
struct DisplayModeList {
    SInt16 height[kDisplayModeSlots] = {};
    SInt16 width[kDisplayModeSlots] = {};
    Fixed rate[kDisplayModeSlots] = {};
};

// One mode a display offers.
struct DisplayModeOffer {
    SInt16 width;
    SInt16 height;
    Fixed rate;
};

// The display error codes: reports the code's text (none for -30448, which counts as
// success and answers 0) and answers the code.
OSStatus ReportDSpError(OSStatus code);
// The text a code reports; nil for codes without one.
const char* DSpErrorText(OSStatus code);
// The list from the modes offered, in their order: a resolution listed again takes the new
// rate when it had none, or when the new one is at most 75 Hz and higher.
void BuildDisplayModeListFromOffers(const std::vector<DisplayModeOffer>& offers, DisplayModeList* list);
// The device's list: its own size at 60 Hz.
void BuildDisplayModeList(GDHandle device, DisplayModeList* list);
// Chooses the mode, and where the budget (requiredVRAM − requiredTextureRAM) is too small
// the depth, a smaller mode or a smaller drawable; noErr, or paramErr with the report of
// what did not fit. With requiredVRAM 0 only the frequency is set.
OSStatus FitModeToVRAM(GLDeviceSetupRec* setup, const DisplayModeList* list, GLint depthModes);
// The gamma intensities (percent) of an n-step fade out and in.
std::vector<SInt32> FadeOutSteps(SInt32 steps);
std::vector<SInt32> FadeInSteps(SInt32 steps);
