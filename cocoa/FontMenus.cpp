#include "cocoa/FontMenus.h"

#include "cocoa/CocoaController.h"
#include "cocoa/TextEditorWindow.h"
#include "cocoa/ZQTextView.h"
#include "foundation/strings/FontScript.h"
#include "model/CurrentObject.h"
#include "panels/PanelServices.h"
#include "shell/window/FontPanel.h"
#include "platform/appkit/FontManager.h"
#include "platform/cf/CFString.h"
#include "platform/fonts/ATSFonts.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/fonts/Fonts.h"
#include "platform/fonts/FontCoverage.h"
#include "platform/toolbox/FontChooser.h"
#include "platform/toolbox/Menus.h"
#include "text/FontLookup.h"
#include "foundation/MenuCommandCalls.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace {

// Family names compare without a leading '#' or '.' and without regard to case.
std::string sort_key(const std::string& family)
{
    std::string key = !family.empty() && (family[0] == '#' || family[0] == '.') ? family.substr(1) : family;
    for (char& c : key)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

std::string style_name(ATSUFontID font)
{
    char bytes[256];
    ByteCount length = 0;
    if (ATSUFindFontName(font, kFontStyleName, kFontMacintoshPlatform, kFontRomanScript, kFontEnglishLanguage,
            sizeof bytes, bytes, &length, nullptr) != noErr)
        return {};
    return std::string(bytes, std::min<ByteCount>(length, sizeof bytes));
}

}

FontScriptGroup ClassifyFontScript(const FontScriptEvidence& e)
{
    if (e.japanese)
        return FontScriptGroup::Japanese;
    if (e.traditionalChinese)
        return FontScriptGroup::TraditionalChinese;
    if (e.korean)
        return FontScriptGroup::Korean;
    if (e.simplifiedChinese)
        return FontScriptGroup::SimplifiedChinese;
    if (!e.english && e.cyrillic)
        return FontScriptGroup::Cyrillic;
    if (!e.english && e.centralEuropean)
        return FontScriptGroup::CentralEuropean;
    if (e.englishLetters > 51)
        return FontScriptGroup::Latin;
    if (e.arabicLetters > 5)
        return FontScriptGroup::Arabic;
    if (e.hebrewLetters > 5)
        return FontScriptGroup::Hebrew;
    return FontScriptGroup::Latin;
}

namespace {

// A language the face has every letter of (a big one, all but a fiftieth).
bool serves(const lv::Font& face, std::string_view language)
{
    const UInt32 size = lv::language_size(language);
    return size > 0 && UInt64(lv::language_coverage(face, language)) * 50 >= UInt64(size) * 49;
}

FontScriptEvidence evidence_of(const lv::Font& face)
{
    FontScriptEvidence e;
    e.japanese = serves(face, "ja");
    e.traditionalChinese = serves(face, "zh-tw");
    e.korean = serves(face, "ko");
    e.simplifiedChinese = serves(face, "zh-cn");
    e.english = serves(face, "en");
    e.cyrillic = serves(face, "ru") || serves(face, "uk") || serves(face, "bg");
    e.centralEuropean = serves(face, "cs") || serves(face, "pl") || serves(face, "hu");
    for (char32_t c = 'A'; c <= 'Z'; ++c)
        e.englishLetters += (face.glyph_for(c) != 0) + (face.glyph_for(c + 32) != 0);
    e.arabicLetters = lv::language_coverage(face, "ar");
    e.hebrewLetters = lv::language_coverage(face, "he");
    return e;
}

}

FontScriptGroup FontScriptGroupOf(const std::shared_ptr<const lv::Font>& face)
{
    // Faces live for the run: each is looked at once.
    static std::map<const lv::Font*, FontScriptGroup> known;
    if (!face)
        return FontScriptGroup::Latin;
    auto [it, added] = known.try_emplace(face.get(), FontScriptGroup::Latin);
    if (added)
        it->second = ClassifyFontScript(evidence_of(*face));
    return it->second;
}

void BuildFontFamilyMenus()
{
    MenuRef menu = GetMenuHandle(kFontMenuID);
    if (!menu)
        return;
    ItemCount count = 0;
    if (ATSUFontCount(&count) != noErr)
        count = 0;
    std::vector<ATSUFontID> ids(count);
    if (count && ATSUGetFontIDs(ids.data(), count, &count) != noErr)
        count = 0;
    ids.resize(count);
    // The faces of each family, in the font list's order (plain, bold, italic, bold italic).
    std::map<std::string, std::pair<std::string, std::vector<ATSUFontID>>> families;
    for (ATSUFontID id : ids) {
        short number = 0;
        Style face = 0;
        if (ATSUFontIDtoFOND(id, &number, &face) != noErr)
            continue;
        Str255 name {};
        GetFontName(number, name);
        if (name[0] == 0)
            continue;
        const std::string family(reinterpret_cast<const char*>(name + 1), name[0]);
        auto& entry = families[sort_key(family) + '\0' + family];
        entry.first = family;
        entry.second.push_back(id);
    }
    // Each item's text in its script's group, the groups in menu order.
    std::vector<std::string> groups[kFontScriptGroupCount];
    for (const auto& [key, entry] : families) {
        const auto& [family, faces] = entry;
        for (ATSUFontID id : faces) {
            short number = 0;
            Style style = 0;
            (void)ATSUFontIDtoFOND(id, &number, &style); // it answered above
            const SInt16 group = SInt16(FontScriptGroupOf(lv::font_for_number(number, style)));
            std::string text = family;
            if (faces.size() > 1) {
                const std::string name = style_name(id);
                text += ":" + (name.empty() ? std::string("Regular") : name) + "\t\t";
            }
            groups[std::clamp<SInt16>(group, 1, kFontScriptGroupCount) - 1].push_back(text);
            if (faces.size() == 1)
                break;
        }
    }
    while (CountMenuItems(menu) > 0)
        DeleteMenuItem(menu, CountMenuItems(menu));
    for (SInt16 g = 0; g < kFontScriptGroupCount; ++g) {
        if (g > 0)
            (void)AppendMenuItemTextWithCFString(menu, CFSTR("-"), 0, 0, nullptr); // a separator that cannot be added only joins two groups
        for (const std::string& text : groups[g]) {
            if (CFStringRef string = CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8)) {
                (void)AppendMenuItemTextWithCFString(menu, string, 0, 0, nullptr); // a name that cannot be added leaves one family out
                CFRelease(string);
            }
        }
    }
}

void RebuildFontMenus()
{
    BuildFontFamilyMenus();
    GlyphFontMenuRebuilt();
}

namespace {
// The family number and QuickDraw face of a font: the member of its family that it is.
bool family_and_face(const NSFont& font, SInt16* number, Style* face)
{
    const SInt16 n = lv::font_number(font.familyName());
    if (n < 0)
        return false;
    *number = n;
    *face = 0;
    for (Style candidate : { Style(0), Style(bold), Style(italic), Style(bold | italic) }) {
        auto member = lv::font_for_number(n, candidate);
        if (member && !member->synthetic_bold() && !member->synthetic_italic()
            && member->postscript_name() == font.fontName()) {
            *face = candidate;
            break;
        }
    }
    return true;
}
}

void SetDefaultFontPanelFont(Boolean systemFont)
{
    if (gUserChangedFontPanelFont)
        return;
    // Without the named headline face the registry's nearest bold face stands in, so a
    // headline is never left in the fallback size.
    std::optional<NSFont> font = systemFont ? NSFont::systemFontOfSize(12) : NSFont::named("AmericanTypewriter-Bold", 24);
    if (!font)
        return;
    // A new text's record names the font its letters are drawn in: a document read again
    // (or a step undone) draws the text from its record.
    SInt16 number = 0;
    Style face = 0;
    if (family_and_face(*font, &number, &face)) {
        gCurTextFont = number;
        gCurTextFace = face;
    }
    NSFontManager::sharedFontManager().setSelectedFont(std::move(font));
}

void ShowCocoaFontPanel()
{
    // The panel opens on the current text font and face, so that its style list offers
    // that family's weights and slants.
    SetFontPanelSelection(nullptr);
    if (!FPIsFontPanelVisible())
        (void)FPShowHideFontPanel(); // a panel that cannot show leaves the program as it was
}

void UpdateFontMenuCheckMarks()
{
    MenuRef menu = GetMenuHandle(kFontMenuID);
    if (!menu)
        return;
    UncheckAllMenuItems(menu);
    const std::optional<NSFont>& selected = NSFontManager::sharedFontManager().selectedFont();
    if (!selected)
        return;
    const std::string wanted = selected->familyName();
    for (MenuItemIndex item = 1, count = CountMenuItems(menu); item <= count; ++item) {
        // An item names its family, alone or followed by a style ("Family:Bold\t\t"); the
        // first item of the selected font's family is its item.
        Str255 text {}, name {};
        GetMenuItemText(menu, item, text);
        SInt8 style = 0;
        SInt16 number = 0;
        ParseFontMenuItemText(text, name, &style, &number);
        Str255 family {};
        GetFontName(number, family);
        if (number == 0 || family[0] == 0)
            continue;
        const std::optional<NSFont> font = NSFont::named(std::string(reinterpret_cast<const char*>(family + 1), family[0]), 24);
        if (font && font->familyName() == wanted) {
            CheckMenuItem(menu, item, true);
            return;
        }
    }
}

Boolean FontOfFontMenuItem(MenuItemIndex item, SInt16* family, Style* face)
{
    MenuRef menu = GetMenuHandle(kFontMenuID);
    if (!menu || item < 1 || item > CountMenuItems(menu))
        return false;
    Str255 text {}, name {};
    GetMenuItemText(menu, item, text);
    SInt8 style = 0;
    SInt16 number = 0;
    ParseFontMenuItemText(text, name, &style, &number);
    if (number == 0)
        return false;
    *family = number;
    *face = Style(style & (bold | italic));
    // A member listed by its own style name ("Oblique", "Book") is the face of the family
    // that answers that name; the style words alone read only Bold and Italic.
    const std::string item_text(reinterpret_cast<const char*>(text + 1), text[0]);
    const std::size_t colon = item_text.rfind(':');
    if (colon == std::string::npos || item_text.size() < colon + 3)
        return true;
    const std::string wanted = item_text.substr(colon + 1, item_text.size() - colon - 3);
    for (Style candidate : { Style(0), Style(bold), Style(italic), Style(bold | italic) }) {
        ATSUFontID id = 0;
        if (ATSUFONDtoFontID(number, candidate, &id) != noErr)
            continue;
        const std::string found = style_name(id);
        if (found == wanted || (found.empty() && wanted == "Regular")) {
            *face = candidate;
            break;
        }
    }
    return true;
}

std::optional<NSFont> FontForFontMenuItem(MenuItemIndex item)
{
    SInt16 family = 0;
    Style face = 0;
    if (!FontOfFontMenuItem(item, &family, &face))
        return std::nullopt;
    auto chosen = lv::font_for_number(family, face);
    if (!chosen)
        return std::nullopt;
    return NSFont { std::move(chosen), 100.0 };
}

void ApplyFontMenuItemToText(MenuItemIndex item)
{
    SInt16 family = 0;
    Style face = 0;
    if (!FontOfFontMenuItem(item, &family, &face))
        return;
    auto chosen = lv::font_for_number(family, face);
    if (!chosen)
        return;
    NSFontManager& manager = NSFontManager::sharedFontManager();
    const double size = manager.selectedFont() ? manager.selectedFont()->pointSize : 24.0;
    manager.setSelectedFont(NSFont { chosen, size });
    gUserChangedFontPanelFont = 1;
    ZQController* controller = ZQController::sharedZQController();
    if (controller && controller->textEditingWindowIsVisible()) {
        if (ZQTextView* view = lv::cocoa_text_view()) {
            gEditorAttributeChange = { 1, 0 };
            view->changeFont();
        }
        return;
    }
    // The selected texts take the font in their records as well as in their letters, as a
    // choice in the font panel gives it, so that the panel and a saved document agree.
    const TextEncoding oldScript = TextEncoding(gCurrentFontScript);
    gCurTextFont = family;
    gCurTextFace = face;
    gCurrentFontScript = kFontRomanScript;
    (void)ApplyFontToSelectedTexts(family, face, oldScript); // nothing selected changes nothing
}
