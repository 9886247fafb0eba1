/*
 * Builds the main page of the workshop window, where a style's fill, inline and outline are
 * edited, and carries values between its controls and the current style settings. The three
 * elements are numbered 0, 1 and 2, and that number picks the style part, the shader bit, the pane
 * and the controls. A choice is written to gCurrentStyleSettings first; the controls are then
 * refreshed from there, and for a new kind, type, direction or width the selected object is
 * restyled through the live apply. What fills an element is not stored as one value but worked out
 * from its shader bit, its part's setting and the fill type, so these have to change together.
 * gWorkshopElement must be set before a pane is shown or refreshed, because both steps read it.
 */
#include "palettes/workshop/WorkshopMainPage.h"

#include "foundation/strings/MessageStrings.h"
#include "model/CurrentObject.h"
#include "model/ObjectKinds.h"
#include "palettes/popups/FillPreview.h"
#include "palettes/popups/PopupWindows.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "palettes/workshop/StyleWorkshopWindow.h"
#include "palettes/workshop/WorkshopControls.h"
#include "palettes/workshop/WorkshopDiagrams.h"
#include "palettes/workshop/WorkshopEffectsPage.h"
#include "palettes/workshop/WorkshopElementTabs.h"
#include "palettes/workshop/WorkshopLayouts.h"
#include "palettes/workshop/WorkshopLiveApply.h"
#include "palettes/workshop/WorkshopOpacityButtons.h"
#include "palettes/workshop/WorkshopPages.h"
#include "palettes/workshop/WorkshopShadowPage.h"
#include "palettes/workshop/WorkshopWidthReadout.h"
#include "platform/quartz/CGContext.h"
#include "platform/toolbox/Appearance.h"
#include "render/LibraryPictures.h"
#include "tools/state/ModeDependentSettings.h"
#include "views/CustomPopupButton.h"
#include "views/DialView.h"

namespace {

// Hands out a reference, so a write through it lands in the global settings that the live apply
// later stores in the object's style.
CurrentStyleSettings& s() { return gCurrentStyleSettings; }

// The style part of each main element.
constexpr int kMainPart[3] = { kPartMainFill, kPartMainPinStripe, kPartMainOutline };

// The element is used as an index without a check: callers must pass 0, 1 or 2. ElementFillKind
// tests the range before it comes here.
CurrentStylePart& part_of(SInt32 element) { return s().parts[kMainPart[element]]; }

UInt8 shader_bit(SInt32 element)
{
    const ShaderFillInfo& x = s().shaderFillInfo;
    return element == 0 ? x.fillShader_OnOff() : element == 1 ? x.inlineShader_OnOff() : x.outlineShader_OnOff();
}

// Changes the bit alone. The part's setting and fill kind stay as they were, so a caller that
// wants another kind of fill must set those as well.
void set_shader_bit(SInt32 element, UInt8 on)
{
    ShaderFillInfo& x = s().shaderFillInfo;
    if (element == 0)
        x.set_fillShader_OnOff(on);
    else if (element == 1)
        x.set_inlineShader_OnOff(on);
    else
        x.set_outlineShader_OnOff(on);
}

// The swatch button and the tabs show the edited fills but hold no value that would make them
// redraw, so they are marked by hand after a change. Either may be null while the page is not
// built.
void redraw_kind_button_and_tabs(SInt32 element)
{
    if (gElementKindButtons[element])
        HIViewSetNeedsDisplay(gElementKindButtons[element], true);
    if (gElementTabs)
        HIViewSetNeedsDisplay(gElementTabs, true);
}

// An image fill of the default picture: entry 22 of the application's image list.
void make_default_image_fill(CurrentStylePart& p)
{
    // The setting, the image id and the list entry name the same picture and must agree: entry 22
    // has id -23, and PartSettingForImage(-23) gives 258 + 23 = 281. As 281 is above 257,
    // ElementFillKind answers 4 for it once the shader bit is off.
    p.partValue = 281;
    p.fillInfo.set_fillKind(2);
    p.fillInfo.set_tileKind(UInt16(GetImageListEntryKind(22, false) & 7));
    p.imageID = -23;
}

// Makes the three boxes act as one choice: the shader bit wins, then a setting above 257 counts as
// an image, and what is left is plain colour. With the shader bit on, a setting of 281 still
// checks only the shader box. An element that is off (setting 0) without a shader shows plain
// colour.
void set_source_checks(SInt32 element)
{
    const CurrentStylePart& p = part_of(element);
    const UInt8 shader = shader_bit(element);
    const bool texture = p.partValue > 257 && !shader;
    SetWorkshopValue(gElementTextureChecks[element], texture ? 1 : 0);
    SetWorkshopValue(gElementShaderChecks[element], shader);
    SetWorkshopValue(gElementUseColorChecks[element], shader || texture ? 0 : 1);
}

ControlRef make_source_check(WindowRef window, HIViewRef pane, const Rect& r, const char* command)
{
    return MakeWorkshopCheck(window, pane, r, "", WorkshopCommandID(command), 0);
}

HIViewRef make_swatch_button(HIViewRef pane, const Rect& r, const char* command, CustomPopupButtonKind kind)
{
    return MakeWorkshopSwatchButton(pane, r, WorkshopCommandID(command), kind, 0);
}

// The source group: the source and shader swatch buttons and the three source check boxes,
// placed from the group's frame and the check boxes' column.
void build_source_group(WindowRef window, HIViewRef pane, SInt32 element, const Rect& group, const Rect& column,
    const char* const commands[5])
{
    // Everything hangs from the group's bottom right corner, except the check boxes' left edge,
    // which comes from the column. With bottom 100 and right 200 the source button is 48 to 100
    // down and 141 to 204 across, and the shader button 76 to 132 across.
    const SInt16 T = group.top, B = group.bottom, R = group.right;
    const Rect kindRect = { SInt16(B - 52), SInt16(R - 59), B, SInt16(R + 4) };
    const Rect shaderRect = { SInt16(B - 52), SInt16(R - 124), B, SInt16(R - 68) };
    (void)T;
    gElementKindButtons[element] = make_swatch_button(pane, kindRect, commands[0], kSwatchFillKind);
    gElementShaderButtons[element] = make_swatch_button(pane, shaderRect, commands[1], kSwatchShader);
    // The vertical middle of the 52-pixel buttons. The shader box spans 8 above it to 5 below, the
    // image box sits 66 to the right on the same line, and the plain colour box another 1 right
    // and 39 down.
    const SInt16 c = SInt16(kindRect.top + 26);
    Rect shaderCheck = { SInt16(c - 8), SInt16(column.left - 3), SInt16(c + 5), SInt16(column.left + 9) };
    Rect textureCheck = shaderCheck;
    OffsetRect(&textureCheck, 66, 0);
    Rect useColorCheck = textureCheck;
    OffsetRect(&useColorCheck, 1, 39);
    gElementShaderChecks[element] = make_source_check(window, pane, shaderCheck, commands[2]);
    gElementTextureChecks[element] = make_source_check(window, pane, textureCheck, commands[3]);
    gElementUseColorChecks[element] = make_source_check(window, pane, useColorCheck, commands[4]);
    // The boxes are made unchecked, so their first values have to be taken from the settings here.
    set_source_checks(element);
}

ControlActionUPP width_action() { return NewControlActionUPP(ElementWidthSliderAction); }

// The pane is also its own draw handler's user data, which is how the handler knows which
// element's readout it is drawing.
ControlRef make_width_pane(WindowRef window, HIViewRef parent, const Rect& frame)
{
    ControlRef pane = MakeWorkshopPane(window, parent, frame);
    InstallWorkshopDrawHandler(pane, DrawWidthPaneHandler, pane);
    return pane;
}

// Reads the layout table by fixed entry numbers, so a change to the order of gMainFillPaneRects
// must be matched here and in draw_element_pane. The table must already have been shifted to the
// tabs' content area, which BuildMainPage does first.
void build_fill_pane(WindowRef window)
{
    const Rect* F = gMainFillPaneRects;
    HIViewRef pane = gFillPane;
    gElementForeButtons[0] = make_swatch_button(pane, F[11], "OBFC", kSwatchForeColor);
    gElementBackButtons[0] = make_swatch_button(pane, F[12], "OBBC", kSwatchBackColor);
    static const char* const kOpacityCommands[5] = { "OBOP", "OOIO", "OOOO", "OFBL", "OFNO" };
    MakeElementOpacityRow(pane, F, 13, 0, kOpacityCommands);
    // The popup's value is the fill type itself, with no offset: TakeFillTypeFromPopup stores the
    // chosen value straight back in mainFillType.
    gFillTypeMenuPopup = MakeWorkshopPopup(window, pane, F[7], 193, FOUR_CHAR_CODE("SWFP"), s().mainFillType);
    gFillInOutPopup = MakeWorkshopPopup(window, pane, F[8], 197, FOUR_CHAR_CODE("SWIO"), s().mainInOut);
    const ControlID dialID = { FOUR_CHAR_CODE("dial"), 1 };
    const WorkshopDirectionControls direction = MakeWorkshopDirectionControls(window, pane, F, FOUR_CHAR_CODE("MFDR"),
        &dialID, NewControlActionUPP(DirectionArrowsAction), true);
    gFillDirectionDial = direction.dial;
    gReverseCheck = direction.reverse;
    gFillDirectionArrows = direction.arrows;
    gFillDirectionWell = direction.well;
    gFillDirectionText = direction.text;
    gElementWidthSliders[0] = MakeWorkshopSlider(window, pane, F[22], 1, 0, 40, width_action());
    gElementWidthTexts[0] = MakeWorkshopText(window, pane, F[23], "0");
    gElementWidthPanes[0] = make_width_pane(window, pane, F[24]);
    gFillCheck = MakeWorkshopCheck(window, pane, F[26], "Fill", FOUR_CHAR_CODE("OFOO"), 0);
    gFillFillRadio = MakeWorkshopRadio(window, pane, F[28], "Fill ", FOUR_CHAR_CODE("OFKF"), s().fillIsStroke ? 0 : 1);
    gFillStrokeRadio = MakeWorkshopRadio(window, pane, F[30], "Stroke", FOUR_CHAR_CODE("OFKS"), s().fillIsStroke);
    static const char* const kCommands[5] = { "OBFK", "OBSH", "OFSH", "OFTI", "OFUC" };
    build_source_group(window, pane, 0, F[9], F[10], kCommands);
}

// Serves both line elements: 1 takes the inline table, pane and commands, and any other number the
// outline ones. The two tables share their numbering up to entry 21; after that the inline has one
// radio button more, because only it can lie on the inner side.
void build_line_pane(WindowRef window, SInt32 element)
{
    const bool isInline = element == 1;
    const Rect* I = isInline ? gMainPinStripePaneRects : gMainOutlinePaneRects;
    HIViewRef pane = isInline ? gInlinePane : gOutlinePane;
    gElementForeButtons[element] = make_swatch_button(pane, I[8], isInline ? "OBIC" : "OBFC", kSwatchForeColor);
    gElementBackButtons[element] = make_swatch_button(pane, I[9], isInline ? "OBIC" : "OBFC", kSwatchBackColor);
    static const char* const kOpacityCommands[5] = { "OOOP", "OOIO", "OOOO", "OOBL", "OONO" };
    MakeElementOpacityRow(pane, I, 10, element, kOpacityCommands);
    gElementWidthSliders[element] = MakeWorkshopSlider(window, pane, I[15], 1, 0, 40, width_action());
    gElementWidthTexts[element] = MakeWorkshopText(window, pane, I[16], "0");
    gElementWidthPanes[element] = make_width_pane(window, pane, I[17]);
    if (isInline) {
        gInlineCheck = MakeWorkshopCheck(window, pane, I[19], "Inline", FOUR_CHAR_CODE("OINL"), 0);
        gInlineCenterRadio = MakeWorkshopRadio(window, pane, I[21], "Center", FOUR_CHAR_CODE("OIKC"), 0);
        gInlineInnerRadio = MakeWorkshopRadio(window, pane, I[22], "Inner", FOUR_CHAR_CODE("OIKI"), 0);
        gInlineOuterRadio = MakeWorkshopRadio(window, pane, I[23], "Outer", FOUR_CHAR_CODE("OIKO"), 0);
        static const char* const kCommands[5] = { "OBIK", "OBSI", "OISH", "OITI", "OIUC" };
        build_source_group(window, pane, 1, I[6], I[7], kCommands);
    } else {
        gOutlineCheck = MakeWorkshopCheck(window, pane, I[19], "Outline", FOUR_CHAR_CODE("OOUT"), 0);
        gOutlineCenterRadio = MakeWorkshopRadio(window, pane, I[21], "Center", FOUR_CHAR_CODE("OOKC"), 0);
        gOutlineOuterRadio = MakeWorkshopRadio(window, pane, I[22], "Outer", FOUR_CHAR_CODE("OOKO"), 0);
        static const char* const kCommands[5] = { "OBFK", "OBSO", "OOSH", "OOTI", "OOUC" };
        build_source_group(window, pane, 2, I[6], I[7], kCommands);
    }
}

// Captions and separators of an element pane, drawn in the window's port.
OSStatus draw_element_pane(EventHandlerCallRef, EventRef event, void* userData)
{
    // The user data is the element number itself packed in a pointer, as BuildMainPage installed
    // it; it must not be dereferenced.
    const auto element = SInt32(reinterpret_cast<intptr_t>(userData));
    ControlRef pane = element == 0 ? gFillPane : element == 1 ? gInlinePane : gOutlinePane;
    if (!pane)
        return noErr;
    // The captions are drawn in window coordinates and need the pane's place added to each entry.
    // The lines and diagrams below go through the event's context with the table's own pane
    // coordinates, so nothing is added there.
    const Rect at = WorkshopViewRectInWindow(pane);
    const Rect* r = element == 0 ? gMainFillPaneRects : element == 1 ? gMainPinStripePaneRects : gMainOutlinePaneRects;
    DrawWorkshopCaption(390, SInt16(at.left + r[1].left + 2), SInt16(at.top + r[1].top), 130);
    DrawWorkshopCaption(element == 0 ? 392 : 394, SInt16(at.left + r[3].left + 2), SInt16(at.top + r[3].top), 130);
    if (element != 0)
        DrawWorkshopCaption(389, SInt16(at.left + r[5].left + 2), SInt16(at.top + r[5].top), 130);
    DrawOpacityRowCaptions(r, element == 0 ? 13 : 10, at);
    if (CGContextRef context = WorkshopDrawContext(event)) {
        // A grey line with a white one just under it looks like an engraved groove. The half-unit
        // offsets put each stroke in the middle of a pixel row; on whole coordinates it would
        // straddle two rows and blur.
        const Rect line = r[4];
        CGContextSetRGBStrokeColor(context, 0.55, 0.55, 0.55, 1);
        CGContextMoveToPoint(context, line.left, line.top + 0.5);
        CGContextAddLineToPoint(context, line.right, line.top + 0.5);
        CGContextStrokePath(context);
        CGContextSetRGBStrokeColor(context, 1, 1, 1, 1);
        CGContextMoveToPoint(context, line.left, line.top + 1.5);
        CGContextAddLineToPoint(context, line.right, line.top + 1.5);
        CGContextStrokePath(context);
        if (element == 0)
            DrawFillStrokeDiagram(context, r);
        else
            DrawStrokePositionDiagram(context, r, element == 1);
    }
    return noErr;
}

// Choosing the tab already shown does nothing, so open drawers stay open. Otherwise the new
// element is stored before the pane is shown, since ShowCurrentElementPane reads gWorkshopElement,
// and the drawers opened for the old element are closed.
void select_element(SInt32 page, SInt32 element)
{
    (void)page;
    if (UInt32(element) == gWorkshopElement)
        return;
    gWorkshopElement = UInt32(element);
    CloseWorkshopDrawers();
    ShowCurrentElementPane();
}

}

// Turns an image id into the part setting that stands for it. Image ids are negative; zero or
// above means no image and gives 1, the plain colour setting. Library pictures down to -2000 map
// to 258 + n, so -23 gives 281 and -2000 gives 2258.
SInt16 PartSettingForImage(SInt32 imageID)
{
    if (imageID >= 0)
        return 1;
    // From here n is positive. Ids below -2000 lose only their sign and one: -2005 gives 2004. The
    // largest accepted n, 32766, gives 32765 and still fits an SInt16; 32501 and anything above
    // 32766 fall through to 1.
    const SInt32 n = -imageID;
    if (n <= 2000)
        return SInt16(258 + n);
    // Album pictures keep their picture: their settings run from 2000 up.
    if (n <= 32500 || (n >= 32502 && n <= 32766))
        return SInt16(n - 1);
    return 1;
}

// Answers 1 for colour, 2 for blend, 3 for shader and 4 for image; an element outside 0 to 2
// counts as colour. The order of the tests matters: a shader hides an image setting left under it,
// and an image hides the fill type. Only the main fill can answer 2.
SInt32 ElementFillKind(SInt32 element)
{
    if (element < 0 || element > 2)
        return 1;
    if (shader_bit(element))
        return 3;
    if (part_of(element).partValue > 257)
        return 4;
    if (element == 0)
        return s().mainFillType < 2 ? 1 : 2;
    return 1;
}

// Makes the page in a fixed order: the page pane, the tabs, the three element panes in the tabs'
// content area, then the controls. If the page pane cannot be made it stops there, and the refresh
// functions do nothing while gMainPagePane is null.
void BuildMainPage(WindowRef window)
{
    const Rect page = gWorkshopPageRects[0];
    gMainPagePane = MakeWorkshopPane(window, gWorkshopPageContainer,
        { 0, 0, SInt16(page.bottom - page.top), SInt16(page.right - page.left) });
    if (!gMainPagePane)
        return;
    Rect content {};
    gElementTabs = MakeElementTabs(window, gMainPagePane, gMainFillPaneRects[0], 0, select_element, &content);
    // The three panes cover the same rectangle, so at most one may be visible at a time;
    // ShowCurrentElementPane sees to that.
    gFillPane = MakeWorkshopPane(window, gElementTabs, content);
    gInlinePane = MakeWorkshopPane(window, gElementTabs, content);
    gOutlinePane = MakeWorkshopPane(window, gElementTabs, content);
    InstallWorkshopDrawHandler(gFillPane, draw_element_pane, reinterpret_cast<void*>(intptr_t(0)));
    InstallWorkshopDrawHandler(gInlinePane, draw_element_pane, reinterpret_cast<void*>(intptr_t(1)));
    InstallWorkshopDrawHandler(gOutlinePane, draw_element_pane, reinterpret_cast<void*>(intptr_t(2)));

    // The fill-kind selector above the tabs.
    static const char* const kKindTitles[4] = { "Colour", "Blend", "Shader", "Image" };
    static const char* const kKindCommands[4] = { "MFKC", "MFKB", "MFKP", "MFKI" };
    const Rect tabs = gMainFillPaneRects[0];
    const SInt32 kind = ElementFillKind(0);
    // Radio k stands for kind k + 1. The cells are 68 wide at steps of 70, which leaves a gap of
    // 2; the fourth starts 218 to the right of the tabs' left edge.
    for (int k = 0; k < 4; ++k) {
        const SInt16 left = SInt16(tabs.left + 8 + 70 * k);
        const Rect cell = { SInt16(tabs.top - 30), left, SInt16(tabs.top - 10), SInt16(left + 68) };
        gFillKindRadios[k] = MakeWorkshopRadio(window, gMainPagePane, cell, kKindTitles[k], WorkshopCommandID(kKindCommands[k]),
            kind == k + 1 ? 1 : 0);
    }

    // This has to come after MakeElementTabs, which fills in `content`, and before the build
    // functions, which place their controls by these entries. Entry 0 is the frame of the tabs and
    // has already been used above.
    OffsetLayoutEntries(gMainFillPaneRects, 1, 30, content.left, content.top);
    OffsetLayoutEntries(gMainPinStripePaneRects, 1, 23, content.left, content.top);
    OffsetLayoutEntries(gMainOutlinePaneRects, 1, 22, content.left, content.top);
    build_fill_pane(window);
    build_line_pane(window, 1);
    build_line_pane(window, 2);
    // Comes last because it hides two panes and fills the controls of the third, which must exist
    // by now.
    ShowCurrentElementPane();
}

// Tab values run from 1 to 3 while gWorkshopElement runs from 0 to 2. Missing tabs or a value
// outside the range count as the first tab.
SInt32 CurrentElementTabValue(ControlRef tabs)
{
    const SInt32 v = tabs ? GetControl32BitValue(tabs) : 1;
    return v >= 1 && v <= 3 ? v : 1;
}

// Hides the other panes before showing the current one, as they lie on top of each other. An
// element number above 2 shows the fill pane. The tabs are set to the element plus one, so the
// outline (2) selects tab 3.
void ShowCurrentElementPane()
{
    ControlRef panes[3] = { gFillPane, gInlinePane, gOutlinePane };
    const UInt32 element = gWorkshopElement <= 2 ? gWorkshopElement : 0;
    for (UInt32 i = 0; i < 3; ++i)
        if (i != element)
            ShowWorkshopControl(panes[i], false);
    ShowWorkshopControl(panes[element], true);
    SetWorkshopValue(gElementTabs, SInt32(element + 1));
    RefreshCurrentElementPane(true);
}

// Fills the visible pane's controls from the settings; it does nothing when another page is shown
// or this one is not built. refreshOnOff matters only for the fill's check box: the inline and
// outline boxes are set either way.
void RefreshCurrentElementPane(Boolean refreshOnOff)
{
    if (gWorkshopPage != 0 || !gMainPagePane)
        return;
    // toggle_element reads this cache to tell whether the element was off, so it has to follow the
    // element now shown.
    gCurElementSettingCache = GetCurrentElementSetting();
    const SInt32 element = SInt32(gWorkshopElement);
    if (element == 0) {
        if (refreshOnOff)
            SetWorkshopValue(gFillCheck, s().parts[kPartMainFill].partValue > 0 ? 1 : 0);
        // Only types 2 and 4 have an angle, so only they show the dial, arrows, well, text and
        // reverse box. Type 3 shows the in/out popup instead, and the other types show neither.
        const bool directed = s().mainFillType == 2 || s().mainFillType == 4;
        if (directed)
            gPreviewBlendDirection = s().mainFillDirection;
        ShowWorkshopControl(gFillInOutPopup, s().mainFillType == 3);
        for (ControlRef c : { gFillDirectionDial, gReverseCheck, gFillDirectionArrows, gFillDirectionWell, gFillDirectionText })
            ShowWorkshopControl(c, directed);
        // A fill has a width only when it is drawn as a stroke, and the controls are also hidden
        // while the style casts a shadow. The slider is still given its value, so it is right when
        // it appears again.
        const bool width = s().fillIsStroke && !s().castShadow;
        SetWorkshopValue(gElementWidthSliders[0], s().parts[kPartMainFill].thickness);
        ShowWidthReadout(gElementWidthPanes[0]);
        ShowWorkshopControl(gElementWidthSliders[0], width);
        ShowWorkshopControl(gElementWidthTexts[0], width);
        ShowWorkshopControl(gElementWidthPanes[0], width);
    } else if (element == 1) {
        SetWorkshopValue(gInlineCheck, s().parts[kPartMainPinStripe].partValue > 0 ? 1 : 0);
        SetWorkshopValue(gElementWidthSliders[1], s().parts[kPartMainPinStripe].thickness);
        ShowWidthReadout(gElementWidthPanes[1]);
        SetInlinePositionRadios(s().inlineStrokeType);
    } else if (element == 2) {
        SetWorkshopValue(gOutlineCheck, s().parts[kPartMainOutline].partValue > 0 ? 1 : 0);
        SetWorkshopValue(gElementWidthSliders[2], s().parts[kPartMainOutline].thickness);
        ShowWidthReadout(gElementWidthPanes[2]);
        SetOutlinePositionRadios(s().outlineIsStroke);
    }
    redraw_kind_button_and_tabs(element <= 2 ? element : 0);
}

// The fill type buttons are refreshed even when another page is shown; the rest waits until this
// page is visible and built.
void RefreshMainPageFromSettings()
{
    RefreshWorkshopFillTypeButtons();
    if (gWorkshopPage != 0 || !gMainPagePane)
        return;
    if (gElementTabs)
        HIViewSetNeedsDisplay(gElementTabs, true);
    RefreshFillKindRadios();
    for (SInt32 e = 0; e < 3; ++e)
        set_source_checks(e);
    RefreshCurrentElementPane(true);
    SetWorkshopValue(gFillTypeMenuPopup, s().mainFillType);
    if ((s().mainFillType == 2 || s().mainFillType == 4) && !s().useFillSeriesSpec) {
        // The setting is 1 or 2 and the box 0 or 1, hence the minus one: 2 checks the box.
        // SetDirectionDialValue also writes the angle back to the settings, brought into 0 to 359.
        // A series fill skips both.
        SetWorkshopValue(gReverseCheck, s().mainInOut - 1);
        SetDirectionDialValue(gFillDirectionDial, s().mainFillDirection);
    }
    SetFillStrokeRadios(s().fillIsStroke);
}

void RefreshFillKindRadios()
{
    const SInt32 kind = ElementFillKind(0);
    for (int k = 0; k < 4; ++k)
        SetWorkshopValue(gFillKindRadios[k], kind == k + 1 ? 1 : 0);
    redraw_kind_button_and_tabs(0);
}

// Moves the main fill to kind 1 to 4 by changing shader bit, setting, fill kind and type together,
// so that ElementFillKind answers the new kind afterwards. The same kind or one out of range
// changes no settings; only the radio buttons are put back to match them.
void SelectMainFillKind(SInt32 kind)
{
    if (ElementFillKind(0) == kind || kind < 1 || kind > 4) {
        RefreshFillKindRadios();
        return;
    }
    CurrentStylePart& fill = s().parts[kPartMainFill];
    switch (kind) {
    case 1:
        s().shaderFillInfo.set_fillShader_OnOff(0);
        fill.fillInfo.set_fillKind(1);
        // Settings 1 and 2 are kept; anything higher becomes 1. An image's 281 left here would
        // make ElementFillKind go on answering 4.
        if (fill.partValue > 2)
            fill.partValue = 1;
        s().mainFillType = 1;
        break;
    case 2:
        s().shaderFillInfo.set_fillShader_OnOff(0);
        fill.fillInfo.set_fillKind(1);
        s().mainFillType = 2;
        // Settings up to 257 are kept under a blend. Only an image setting is replaced, because it
        // would be tested before the fill type and hide the blend.
        if (fill.partValue > 257)
            fill.partValue = 1;
        break;
    case 3:
        s().shaderFillInfo.set_fillShader_OnOff(1);
        fill.fillInfo.set_fillKind(1);
        // The type goes back to 1, so unchecking the shader box later leads to plain colour and
        // not to a blend.
        s().mainFillType = 1;
        break;
    default:
        s().shaderFillInfo.set_fillShader_OnOff(0);
        s().mainFillType = 1;
        make_default_image_fill(fill);
        break;
    }
    // A kind chosen for a fill that was off turns it on.
    if (fill.partValue == 0)
        fill.partValue = 1;
    SetWorkshopValue(gFillTypeMenuPopup, s().mainFillType);
    RefreshFillKindRadios();
    // A kind can be chosen while another tab is showing, so the fill becomes the current element
    // before its pane is brought up.
    gWorkshopElement = 0;
    ShowCurrentElementPane();
    set_source_checks(0);
    RefreshCurrentElementPane(true);
    // Stores the result in the selected object. Without a selected, styled, drawable object it
    // returns at once, which is why the controls are refreshed above and not left to it.
    ApplyTileSettingsToActiveObject(true);
}

namespace {
// The line elements' counterpart of SelectMainFillKind, without blends: a kind other than 3 or 4
// is taken as plain colour. A line that is off stays off for colour and shader, because its
// setting of 0 is kept; the image kind turns it on by storing 281.
void switch_line_kind(SInt32 element, SInt32 kind)
{
    if (ElementFillKind(element) == kind)
        return;
    CurrentStylePart& p = part_of(element);
    if (kind == 3) {
        set_shader_bit(element, 1);
        p.fillInfo.set_fillKind(1);
    } else if (kind == 4) {
        set_shader_bit(element, 0);
        make_default_image_fill(p);
    } else {
        set_shader_bit(element, 0);
        p.fillInfo.set_fillKind(1);
        if (p.partValue > 2)
            p.partValue = 1;
    }
    gWorkshopElement = UInt32(element);
    ShowCurrentElementPane();
    set_source_checks(element);
    RefreshCurrentElementPane(true);
    ApplyTileSettingsToActiveObject(true);
}

// Switches an element on or off to match its check box, which must already hold the new state. It
// changes the settings and redraws the swatch and tabs but does not touch the object; the caller
// has to apply the change.
void toggle_element(SInt32 element, ControlRef check)
{
    CurrentStylePart& p = part_of(element);
    const UInt32 saved = gWorkshopElement;
    // The element is made current only while the cache is read again; the old value is put back
    // below, so the pane on show does not change.
    gWorkshopElement = UInt32(element);
    if (WorkshopValue(check)) {
        // The setting is rebuilt from the image id: -23 gives 281 again, and an id of 0 gives 1.
        if (p.fillInfo.fillKind() == 2)
            p.partValue = PartSettingForImage(p.imageID);
        else if (gCurElementSettingCache == 0 || p.partValue == 0)
            p.partValue = 1;
    } else {
        // Turning an element off also forgets its image, so it comes back on as setting 1 and not
        // as the old picture. The shader bit is left alone, so a shader does come back.
        CloseWorkshopDrawers();
        p.partValue = 0;
        p.imageID = 0;
        p.fillInfo.set_fillKind(1);
    }
    gCurElementSettingCache = GetCurrentElementSetting();
    gWorkshopElement = saved;
    redraw_kind_button_and_tabs(element);
}

// The three source check boxes of an element: shader, image and plain colour.
void take_shader_check(SInt32 element)
{
    if (element == 0) {
        SelectMainFillKind(WorkshopValue(gElementShaderChecks[0]) ? 3 : (s().mainFillType == 1 ? 1 : 2));
    } else {
        // Only the bit changes for a line, so an image setting under the shader survives: with 281
        // stored, unchecking the shader box shows the image again.
        set_shader_bit(element, WorkshopValue(gElementShaderChecks[element]) ? 1 : 0);
        set_source_checks(element);
        ApplyTileSettingsToActiveObject(true);
    }
    set_source_checks(element);
    redraw_kind_button_and_tabs(element);
}

// Unchecking the image box of the fill falls back to colour or blend by its fill type, and that of
// a line to colour.
void take_texture_check(SInt32 element)
{
    const bool on = WorkshopValue(gElementTextureChecks[element]) != 0;
    if (element == 0)
        SelectMainFillKind(on ? 4 : (s().mainFillType == 1 ? 1 : 2));
    else
        switch_line_kind(element, on ? 4 : 1);
    // SelectMainFillKind and switch_line_kind return early when the kind is unchanged and leave
    // these boxes as clicked, so they are set from the settings once more.
    set_source_checks(element);
    redraw_kind_button_and_tabs(element);
}

// One of the three sources is always in force, so unchecking plain colour has to pick another: the
// shader.
void take_use_color_check(SInt32 element)
{
    const bool on = WorkshopValue(gElementUseColorChecks[element]) != 0;
    if (element == 0)
        SelectMainFillKind(on ? 1 : 3);
    else
        switch_line_kind(element, on ? 1 : 3);
    set_source_checks(element);
    redraw_kind_button_and_tabs(element);
}
}

void SwitchInlineKind(SInt32 kind) { switch_line_kind(1, kind); }
void SwitchOutlineKind(SInt32 kind) { switch_line_kind(2, kind); }

// Lets a change of width turn on an element that was off. The box is checked first because
// toggle_element reads it to learn which way to go. An element number above 2 counts as the fill,
// and a box that is missing or already checked ends it.
void EnsureCurrentElementOn()
{
    if (gWorkshopPage != 0)
        return;
    ControlRef checks[3] = { gFillCheck, gInlineCheck, gOutlineCheck };
    const UInt32 element = gWorkshopElement <= 2 ? gWorkshopElement : 0;
    if (!checks[element] || WorkshopValue(checks[element]) != 0)
        return;
    SetWorkshopValue(checks[element], 1);
    toggle_element(SInt32(element), checks[element]);
}

void ToggleFillElement() { toggle_element(0, gFillCheck); }
void ToggleInlineElement() { toggle_element(1, gInlineCheck); }
void ToggleOutlineElement() { toggle_element(2, gOutlineCheck); }
void TakeFillUseColorCheck() { take_use_color_check(0); }
void TakeFillShaderCheck() { take_shader_check(0); }
void TakeFillTextureCheck() { take_texture_check(0); }
void TakeInlineUseColorCheck() { take_use_color_check(1); }
void TakeInlineShaderCheck() { take_shader_check(1); }
void TakeInlineTextureCheck() { take_texture_check(1); }
void TakeOutlineUseColorCheck() { take_use_color_check(2); }
void TakeOutlineShaderCheck() { take_shader_check(2); }
void TakeOutlineTextureCheck() { take_texture_check(2); }
void RefreshFillSourceChecks() { set_source_checks(0); }
void RefreshInlineSourceChecks() { set_source_checks(1); }
void RefreshOutlineSourceChecks() { set_source_checks(2); }

void SetFillStrokeRadios(SInt32 value) { lv::set_pane_fill_stroke_radios(gMainPane, value); }

void SetInlinePositionRadios(SInt32 value) { lv::set_pane_inline_position_radios(gMainPane, value); }

void SetOutlinePositionRadios(SInt32 value) { lv::set_pane_outline_position_radios(gMainPane, value); }

UInt8 GetReverseCheckValue() { return UInt8(WorkshopValue(gReverseCheck) & 0xFF); }

void TakeFillTypeFromPopup()
{
    const SInt16 type = SInt16(WorkshopValue(gFillTypeMenuPopup));
    s().mainFillType = type;
    CurrentStylePart& fill = s().parts[kPartMainFill];
    const bool panel = gCurObjectHandle && *gCurObjectHandle && IsPanelObject(gCurObjectHandle);
    if (panel && type > 6)
        return;
    // From 6 up the value picks a series: 6 stores series 0 with the series switched off, and 8
    // stores series 2 with it switched on. The part's setting is not touched on this path.
    if (type >= 6) {
        s().fillSeriesType = SInt16(type - 6);
        s().useFillSeriesSpec = type > 6 ? 1 : 0;
        RedrawWorkshopPreview(false);
        return;
    }
    s().useFillSeriesSpec = 0;
    // Choosing a type turns on a fill that was off. An image gives way to setting 1 when the type
    // is above 1, since an image setting would hide the blend; type 1 leaves the image in place.
    if (fill.partValue == 0) {
        fill.partValue = 1;
        gCurElementSettingCache = 1;
    } else if (fill.fillInfo.fillKind() > 1 && type > 1) {
        fill.fillInfo.set_fillKind(1);
        fill.partValue = 1;
        gCurElementSettingCache = 1;
    }
    if (s().shadowFillIsStroke && s().shadowFillType > 4)
        s().shadowFillType = 1;
    AdjustModeDependentSetting();
    RefreshFillKindRadios();
    RedrawWorkshopPreview(false);
}

void TakeInOutFromPopup()
{
    s().mainInOut = SInt16(WorkshopValue(gFillInOutPopup));
    if (gWorkshopPage != 0 || TestCurrentFillMode())
        return;
    gCurElementSettingCache = GetCurrentElementSetting();
    RedrawWorkshopPreview(false);
}

// The dial is read whenever there is one, and the arrows only when it is missing. A step of the
// arrows therefore has to reach the dial first, which is why DirectionArrowsAction passes it on
// with the new angle.
void TakeDirectionFromDial()
{
    // The dial and the arrows carry the same command: whichever moved last holds the angle.
    const SInt32 angle = gFillDirectionDial ? GetControl32BitValue(gFillDirectionDial) : WorkshopValue(gFillDirectionArrows);
    gPreviewBlendDirection = s().mainFillDirection = SInt16(angle);
    RedrawWorkshopPreview(false);
}

// Shows an angle on a dial and stores it as the direction of the fill or the shadow, whichever the
// dial belongs to. It does not restyle the object.
void SetDirectionDialValue(HIViewRef dial, SInt32 value)
{
    // The remainder of a negative number is negative in C++, so 360 is added before the second
    // remainder: -90 becomes 270, 360 becomes 0 and 725 becomes 5.
    value = ((value % 360) + 360) % 360;
    if (dial && dial == gFillDirectionDial) {
        gPreviewBlendDirection = s().mainFillDirection = SInt16(value);
        SetWorkshopValue(gFillDirectionArrows, value);
        SetWorkshopNumberText(gFillDirectionText, value);
    } else if (SetShadowDirectionDialValue(dial, value)) {
        gPreviewBlendDirection = s().shadowFillDirection = SInt16(value);
    }
    if (dial) {
        SetControl32BitValue(dial, value);
        HIViewSetNeedsDisplay(dial, true);
    }
}

// Runs while the arrows are held down; part 0 means the mouse is on no part. It changes only the
// previewed angle and the dial with its text, and the fill's stored direction follows in
// TakeDirectionFromDial.
void DirectionArrowsAction(ControlRef control, ControlPartCode part)
{
    if (!control || part == 0)
        return;
    const SInt32 v = StepDirectionArrows(control, part);
    gPreviewBlendDirection = SInt16(v);
    if (control == gFillDirectionArrows)
        ShowWorkshopDirection(gFillDirectionDial, gFillDirectionText, v);
}

// Takes a drag of a slider's thumb; other parts are ignored. The caller supplies the sliders,
// readouts and hook, and beforeChange must not be null. The hook runs before the width is stored,
// so an element that was off is on by the time it gets its width.
void TakeElementWidthSlider(ControlRef control, ControlPartCode part, ControlRef const sliders[3],
    ControlRef const readouts[3], void (*beforeChange)())
{
    if (part != kControlIndicatorPart)
        return;
    for (SInt32 e = 0; e < 3; ++e) {
        if (control != sliders[e])
            continue;
        beforeChange();
        SetCurrentElementThickness(SInt16(GetControl32BitValue(control)));
        ShowWidthReadout(readouts[e]);
    }
    // Runs at every call of a drag, yet the drag makes one step of undo: note_edit takes a
    // snapshot only when the object differs from that of the current run.
    RedrawWorkshopPreview(false);
}

void ElementWidthSliderAction(ControlRef control, ControlPartCode part)
{
    TakeElementWidthSlider(control, part, gMainPane.widthSliders, gMainPane.widthPanes, EnsureCurrentElementOn);
}

void GetElementWidthReadoutControls(HIViewRef pane, ControlRef* text, ControlRef* slider)
{
    lv::pane_width_readout_controls(gMainPane, pane, text, slider);
}

// Empties the stored records of the pages, so that no control reference of a window that is gone
// is used again. BuildMainPage has to run before the main page can be refreshed after this.
void lv::forget_workshop_pages()
{
    gMainPane = {};
    gWorkshopWindowState.mainPage = {};
    lv::forget_opacity_rows();
    lv::forget_element_tabs();
    lv::forget_shadow_page();
    lv::forget_effects_page();
}
