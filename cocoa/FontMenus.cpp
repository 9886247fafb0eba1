#include "cocoa/FontMenus.h"

#include "cocoa/CocoaController.h"
#include "platform/appkit/FontManager.h"
#include "platform/fonts/Fonts.h"
#include "platform/toolbox/FontChooser.h"
#include "platform/toolbox/Menus.h"
#include "shell/FontLookup.h"
#include "shell/MenuEnabling.h"

void SetDefaultFontPanelFont(Boolean systemFont)
{
    if (gUserChangedFontPanelFont)
        return;
    // Without the named headline face the registry's nearest bold face stands in, so a
    // headline is never left in the fallback size.
    std::optional<NSFont> font = systemFont ? NSFont::systemFontOfSize(12) : NSFont::named("AmericanTypewriter-Bold", 24);
    if (font)
        NSFontManager::sharedFontManager().setSelectedFont(std::move(font));
}

void ShowCocoaFontPanel()
{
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
