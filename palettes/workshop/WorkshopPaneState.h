// The style workshop window's record: the window, its page selector, and the controls of
// its pages. The main page and the shadow page lay out the same element panes (fill,
// inline, outline, each with its on/off check, width slider and readout, swatches, the
// fill type and in/out popups, the direction dial and the stroke and position radios), so
// both keep them in one pane record type, one instance per page; what only one page has
// sits beside it. The program's g-names of these controls are references to the fields.
// The record lives as long as the window; lv::reset_style_workshop_window() disposes of
// the window and clears it.
#pragma once

#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

class StyleWorkshopWindow;

// The element panes of one workshop page (element 0 fill, 1 inline, 2 outline).
struct WorkshopPaneState {
    ControlRef pagePane = nullptr; // the page under the page container
    ControlRef elementTabs = nullptr; // value 1 fill, 2 inline, 3 outline
    ControlRef elementPanes[3] = {};
    ControlRef elementChecks[3] = {}; // each element on or off
    ControlRef fillTypePopup = nullptr;
    ControlRef inOutPopup = nullptr;
    ControlRef directionDial = nullptr;
    ControlRef directionArrows = nullptr;
    ControlRef directionText = nullptr;
    ControlRef reverseCheck = nullptr;
    ControlRef fillFillRadio = nullptr;
    ControlRef fillStrokeRadio = nullptr;
    ControlRef inlineRadios[3] = {}; // inner, centre, outer (position 0, 1, 2)
    ControlRef outlineRadios[2] = {}; // outer, centre (position 0, 1)
    ControlRef widthSliders[3] = {};
    ControlRef widthTexts[3] = {};
    ControlRef widthPanes[3] = {}; // the readout panes beside the sliders
    HIViewRef kindButtons[3] = {}; // each element's source swatch
    HIViewRef foreButtons[3] = {};
    HIViewRef backButtons[3] = {};
};

// The main page's own controls beside its panes.
struct WorkshopMainPageExtras {
    ControlRef fillKindRadios[4] = {}; // colour, blend, shader, image
    ControlRef directionWell = nullptr;
    ControlRef shaderChecks[3] = {};
    ControlRef textureChecks[3] = {};
    ControlRef useColorChecks[3] = {};
    HIViewRef shaderButtons[3] = {};
    SInt16 previewBlendDirection = 0; // the blend direction the previews draw
};

// The shadow page's own controls beside its panes.
struct WorkshopShadowPageExtras {
    ControlRef onOffCheck = nullptr;
    ControlRef positionButton = nullptr; // "Shadow Position...": the cast shadow drawer
    ControlRef kindRadios[4] = {}; // drop, cast, block, zoom
    ControlRef kindImageViews[4] = {}; // their pictures
    ControlRef subKindPopup = nullptr;
    ControlRef scaleSlider = nullptr; // the zoom shadow's scale, 1-200 percent
    ControlRef densitySlider = nullptr; // and density, 1-100 percent
    ControlRef colorRadios[3] = {};
    ControlRef imageRadios[3] = {};
    HIViewRef offsetDial = nullptr; // on the cast shadow drawer, once it is built
};

struct WorkshopWindowState {
    StyleWorkshopWindow* window = nullptr; // made once, then hidden and shown
    ControlRef pageContainer = nullptr; // the image well framing the page area
    ControlRef pageSelectorButton = nullptr;
    SInt16 requestedPage = 0; // 0 main, 1 shadow, 2 effects
    Rect pageSegmentRects[3] = {}; // the selector's segments in its own coordinates
    SInt32 pageSegmentWidth = 0;
    WorkshopPaneState mainPane;
    WorkshopPaneState shadowPane;
    WorkshopMainPageExtras mainPage;
    WorkshopShadowPageExtras shadowPage;
};
extern WorkshopWindowState gWorkshopWindowState;

namespace lv {
// The fill's fill and stroke radios of a page (0 fill, 1 stroke).
void set_pane_fill_stroke_radios(const WorkshopPaneState& pane, SInt32 value);
// The inline's position radios of a page (0 inner, 1 centre, 2 outer).
void set_pane_inline_position_radios(const WorkshopPaneState& pane, SInt32 value);
// The outline's position radios of a page (0 outer, 1 centre).
void set_pane_outline_position_radios(const WorkshopPaneState& pane, SInt32 value);
// The readout text and slider beside a width readout pane of a page; the out arguments
// are left as they are for any other view.
void pane_width_readout_controls(const WorkshopPaneState& page, HIViewRef readout, ControlRef* text, ControlRef* slider);
}
