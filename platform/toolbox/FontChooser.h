// The system font panel: a floating chooser that stays open beside the documents. Each
// choice the user makes reaches the program as a font selection event ('font' 2) sent to
// the target named by SetFontInfoForSelection, else to the user focus window, else to the
// application.
#pragma once

#include "platform/fonts/ATSUnicode.h"
#include "platform/fonts/Fonts.h"
#include "platform/toolbox/CarbonEvents.h"

#include <string>

enum : UInt32 {
    kEventFontPanelClosed = 1,
    kEventFontSelection = 2,
};

enum : EventParamName {
    kEventParamATSUFontID = FOUR_CHAR_CODE("auid"),
    kEventParamATSUFontSize = FOUR_CHAR_CODE("ausz"),
    kEventParamFMFontFamily = FOUR_CHAR_CODE("fmfm"),
    kEventParamFMFontStyle = FOUR_CHAR_CODE("fmst"),
    kEventParamFMFontSize = FOUR_CHAR_CODE("fmsz"),
    kEventParamFontColor = FOUR_CHAR_CODE("fclr"),
};

enum : EventParamType {
    typeATSUFontID = FOUR_CHAR_CODE("auid"),
    typeATSUSize = FOUR_CHAR_CODE("ausz"),
    typeFMFontFamily = FOUR_CHAR_CODE("fmfm"),
    typeFMFontStyle = FOUR_CHAR_CODE("fmst"),
    typeFMFontSize = FOUR_CHAR_CODE("fmsz"),
    typeFontColor = FOUR_CHAR_CODE("fclr"),
};

// The kinds of style SetFontInfoForSelection is given.
enum : OSType {
    kFontSelectionATSUIType = FOUR_CHAR_CODE("astl"),
    kFontSelectionQDType = FOUR_CHAR_CODE("qstl"),
};

struct FMFontFamilyInstance {
    FMFontFamily fontFamily;
    FMFontStyle fontStyle;
};

struct FontSelectionQDStyle {
    UInt32 version;
    FMFontFamilyInstance instance;
    FMFontSize size;
    Boolean hasColor;
    UInt8 reserved;
    RGBColor color;
};

// Shows the panel when it is hidden, hides it when it is shown.
OSStatus FPShowHideFontPanel();
Boolean FPIsFontPanelVisible();
// Tells the panel the font of the selection (the first style of the list counts; none
// clears what it shows) and where its choices go (null: the user focus).
OSStatus SetFontInfoForSelection(OSType styleType, UInt32 numStyles, void* styles, EventTargetRef target);

namespace lv {
// What the panel shows: the family name and size of the selection's font ("" and 0 when
// none was given).
std::string font_panel_family();
// Its face (bold, italic) as the selection gave it.
Style font_panel_face();
SInt16 font_panel_size();
// Whether the panel takes choices while a modal dialog is shown: yes, unless the program
// says otherwise (its font panel class does, once, at start).
void set_font_panel_works_when_modal(bool works);
bool font_panel_works_when_modal();
// Whether a modal dialog or alert is shown now.
bool modal_window_shown();
// The user's choice of an installed family, face and size, as the panel reports it: the
// font selection event goes to the panel's target. paramErr for a family not installed;
// eventNotHandledErr, and nothing chosen, while a modal dialog is shown and the panel does
// not work when modal.
OSStatus font_panel_choose(const std::string& family, Style face, SInt16 size);
// Forgets the panel's target and selection and hides it (program reset).
void reset_font_panel();
}
