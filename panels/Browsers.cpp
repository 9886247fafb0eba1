#include "panels/GlyphBrowser.h"
#include "panels/MediaBrowser.h"
#include "panels/StyleBrowser.h"

ZQGlyphBrowser* ZQGlyphBrowser::sharedGlyphBrowser()
{
    static ZQGlyphBrowser browser;
    return &browser;
}

ZQStyleBrowser* ZQStyleBrowser::sharedStyleBrowser()
{
    static ZQStyleBrowser browser;
    return &browser;
}

ZQMediaBrowserController* ZQMediaBrowserController::sharedBrowserWithDelegate(void* delegate)
{
    static ZQMediaBrowserController controller;
    if (!controller.m_delegate)
        controller.m_delegate = delegate;
    return &controller;
}
