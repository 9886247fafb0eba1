/*
 * Builds the one shared font manager when first asked for it.
 */
#include "platform/appkit/FontManager.h"

NSFontManager& NSFontManager::sharedFontManager()
{
    static NSFontManager manager;
    return manager;
}
