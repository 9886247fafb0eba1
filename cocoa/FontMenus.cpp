#include "cocoa/FontMenus.h"

#include "cocoa/CocoaController.h"
#include "platform/appkit/FontManager.h"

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
