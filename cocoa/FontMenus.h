// The font the font panel offers new text, and the font and size choices of the menus.
#pragma once

#include "cocoa/CocoaServices.h"  // what other folders call here is declared there
#include "platform/appkit/AttributedString.h"
#include "platform/core/MacTypes.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/quickdraw/QDTextStyle.h"
#include "platform/toolbox/Menus.h"

#include <memory>
#include <optional>

// Fills the Font menu with the installed fonts in nine script groups (FontScriptGroup
// order) parted by eight separator items "-", also around empty groups: within a group
// one item per family, sorted by name without regard to case or a leading '#' or '.'; a
// family with more than one face gets one item per face, "Family:Style" followed by two
// tabs (the form the menu's readers parse). Without the Font menu nothing happens.
void BuildFontFamilyMenus();

// The Font menu's script groups, in menu order.
enum class FontScriptGroup : SInt16 {
    Latin = 1,
    Japanese,
    TraditionalChinese,
    Korean,
    Arabic,
    Hebrew,
    Cyrillic,
    SimplifiedChinese,
    CentralEuropean,
};
constexpr SInt16 kFontScriptGroupCount = 9;
// What a face's group is told from: the languages it serves whole (fontconfig's
// orthographies) and how many letters it has of the English, Arabic and Hebrew alphabets.
struct FontScriptEvidence {
    bool japanese = false, traditionalChinese = false, korean = false, simplifiedChinese = false;
    bool english = false, cyrillic = false, centralEuropean = false;
    UInt32 englishLetters = 0, arabicLetters = 0, hebrewLetters = 0;
};
// A face made for Chinese, Japanese or Korean goes to that group; one without English
// that serves Russian, Ukrainian or Bulgarian to Cyrillic, Czech, Polish or Hungarian to
// Central European. The rest: more than 51 English letters is Latin, else more than 5
// Arabic letters Arabic, else more than 5 Hebrew letters Hebrew, else Latin.
FontScriptGroup ClassifyFontScript(const FontScriptEvidence& evidence);
// The group of an installed face, worked out once per face.
FontScriptGroup FontScriptGroupOf(const std::shared_ptr<const lv::Font>& face);
// The family and face an item of the Font menu names; false for no such item or an
// unknown family.
Boolean FontOfFontMenuItem(MenuItemIndex item, SInt16* family, Style* face);
// The face an item of the Font menu names, at 100 points; none for no such item.
std::optional<NSFont> FontForFontMenuItem(MenuItemIndex item);
