// The style workshop's effects page: the four lighting effects of the current style
// (emboss, bevel, bump, gloss), each switched on by its check box and edited in its
// own pane (light colours and depth).
#pragma once

#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

extern ControlRef gEffectsPagePane;
// The on/off check boxes and the pane chooser, by effect kind - 1.
extern ControlRef gEffectChecks[4];
extern ControlRef gEffectTabRadios[4];
extern ControlRef gEffectPanes[4];
extern ControlRef gEffectDepthSliders[4];
extern ControlRef gEffectDepthTexts[4];
extern HIViewRef gEffectForeButtons[4], gEffectBackButtons[4];

// The lighting record of effect `kind` (1 emboss, 2 bevel, 3 bump, any other gloss) in
// the current settings.
struct LightingRec;
LightingRec& EffectRecord(SInt32 kind);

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
void EffectSliderAction(ControlRef control, ControlPartCode part);

namespace lv {
void forget_effects_page();
}
