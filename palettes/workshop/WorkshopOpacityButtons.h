// The opacity row of the workshop's element panes, on the main and the shadow page: the
// opacity-mask button and four slider popup buttons (opacity start and end, fuzziness and
// noise) that edit the part of the element shown; and the bump pane's bump-map button.
// Every pick lands in the current style settings and then in the selected object.
#pragma once

#include "platform/toolbox/HIView.h"

struct ElementOpacityButtons {
    HIViewRef mask = nullptr;
    HIViewRef start = nullptr;
    HIViewRef end = nullptr;
    HIViewRef fuzziness = nullptr;
    HIViewRef noise = nullptr;
};

// The rows of the fill, inline and outline panes of the main page (0-2) and of the shadow
// page (3-5).
extern ElementOpacityButtons gElementOpacityRows[6];
extern HIViewRef gBumpMapButton;
// The highlight and shade saturation buttons of the effects panes, by effect kind - 1.
extern HIViewRef gEffectSaturationButtons[4][2];

// Makes row `row` in `pane`: the mask button at r[first], the four slider buttons at
// r[first + 1] to r[first + 4], with the commands of `commands` (mask, start, end,
// fuzziness, noise), and binds them.
void MakeElementOpacityRow(HIViewRef pane, const Rect* r, SInt32 first, SInt32 row, const char* const commands[5]);
void MakeBumpMapButton(HIViewRef pane, const Rect& r);
// The effect pane of `kind`'s two saturation buttons, at `hi` and `lo`.
void MakeEffectSaturationButtons(HIViewRef pane, const Rect& hi, const Rect& lo, SInt32 kind);
// The row's captions, in the window's port: "Opacity" over the slider buttons and each
// button's name at its right. `at` is the pane's rectangle in the window.
void DrawOpacityRowCaptions(const Rect* r, SInt32 first, const Rect& at);
// Binds the two grid popups to the current element's opacity mask and the bump texture.
void BindWorkshopGridPopups();

// The values the buttons show and store, for the part the workshop edits (tests read
// them as the buttons do).
SInt32 ReadOpacityRowValue(SInt32 which);

namespace lv {
void forget_opacity_rows();
}
