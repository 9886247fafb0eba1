// The style workshop's effects page: the four lighting effects of the current style
// (emboss, bevel, bump, gloss), each switched on by its check box and edited in its
// own pane: light and shade colours and saturations, depth (gloss: width, gleam and
// softness), the light's direction on a trackball, the emboss type and an options menu.
#pragma once

#include "platform/toolbox/HIView.h"
#include "platform/quartz/CGImage.h"
#include "platform/toolbox/MacWindows.h"

extern ControlRef gEffectsPagePane;
// The four tabs over the panes, one per effect, each with its name, its picture and its
// on/off check box; the value is the effect shown (1-4). A click on a tab's picture
// switches its effect on.
extern ControlRef gEffectTabs;
// The on/off check boxes and the panes, by effect kind - 1.
extern ControlRef gEffectChecks[4];
extern ControlRef gEffectPanes[4];
// The depth sliders of emboss, bevel and bump; the gloss pane's entry is its width slider.
extern ControlRef gEffectDepthSliders[4];
extern ControlRef gEffectDepthTexts[4];
extern ControlRef gGleamWidthSlider, gGleamWidthText;
extern ControlRef gGlossSoftnessSlider, gGlossSoftnessText;
extern HIViewRef gEffectForeButtons[4], gEffectBackButtons[4];
// The light-direction trackballs, by effect kind - 1.
extern HIViewRef gEffectTrackBalls[4];
// The emboss-type selectors of emboss, bevel and bump (null when their images are missing).
extern HIViewRef gEffectTypeSegments[3];
// The "... Options" buttons; a press pops up menu 195 for the pane's effect.
extern ControlRef gEffectOptionsButtons[4];

// The options menu and its items.
constexpr SInt16 kEffectOptionsMenuID = 195;
enum : SInt16 {
    kEffectOptionSwapLightAndShade = 1,
    kEffectOptionOppositeLight = 2,
    kEffectOptionDefaultLight = 3,
};

// The lighting record of effect `kind` (1 emboss, 2 bevel, 3 bump, any other gloss) in
// the current settings.
struct LightingRec;
LightingRec& EffectRecord(SInt32 kind);

// The tab of effect `kind` in the tabs' coordinates, and the frame of its picture.
Rect EffectTabRect(SInt32 kind);
Rect EffectTabImageRect(SInt32 kind);
// The picture of tab `index` (0 emboss, 1 bevel, 2 bump, any other gloss); null when it is
// missing. The caller releases it.
CGImageRef LoadEffectImage(SInt32 index);

void BuildEffectsPage(WindowRef window);
void ShowCurrentEffectPane();
// Turns the current effect on; true when it had been off.
Boolean EnsureCurrentEffectOn();
void TakeEmbossCheck();
void TakeBevelCheck();
void TakeBumpCheck();
void TakeGlossCheck();
// The four effects draw in the order of their priorities 1-4; any other set becomes
// emboss 4, bevel 3, bump 1, gloss 2.
void ValidateEffectDrawPriorities();
// Creates the four-way emboss-type selector at `r` in `window`: its value is the type
// (1 inside, 2 outside, 3 pillow, 4 full). paramErr when a segment image is missing,
// memFullErr when one cannot be decoded; the view is stored only on success.
OSStatus CreateEffectTypeSegments(const Rect* r, HIViewRef* outView, WindowRef window);
// Carries out item `item` of the options menu on the current effect.
void DoEffectOptionsItem(SInt16 item);
// The live-tracking action of the sliders: the value lands in the effect at once; the
// selected object follows during the drag only with the live-update preference on.
void EffectSliderAction(ControlRef control, ControlPartCode part);
// Stores a slider's value in its effect and shows it in the readout; with `redraw` the
// selected object follows at once.
void EffectSliderChanged(ControlRef slider, Boolean redraw);
OSStatus EffectSliderEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData);

namespace lv {
void forget_effects_page();
}
