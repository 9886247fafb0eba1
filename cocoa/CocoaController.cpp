#include "cocoa/CocoaController.h"
#include "cocoa/TypesettingPalette.h"
#include "cocoa/FontMenus.h"
#include "cocoa/FontPanelClasses.h"

#include "cocoa/CocoaCursors.h"
#include "cocoa/ColorPanelBridge.h"
#include "cocoa/GlyphToolRenderer.h"
#include "cocoa/text/ObjectTextBridge.h"
#include "cocoa/text/PlainFunctionBridge.h"
#include "cocoa/TextEditorWindow.h"
#include "cocoa/text/TextOutlinePaths.h"
#include "model/ActiveObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/SelectionQueries.h"
#include "platform/appkit/FontManager.h"
#include "platform/appkit/GraphicsContext.h"
#include "platform/cf/CFArray.h"
#include "platform/cf/CFNumber.h"
#include "platform/cf/CFPreferences.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/core/FixMath.h"
#include "render/ObjectRendering.h"
#include "panels/PanelServices.h"
#include "model/PageViewState.h"
#include "model/WindowTable.h"

#include <algorithm>
#include <cmath>
#include <vector>

float gGuidesColor[4] = { 0, 0, 0, 0 };
UInt8 gPendingFontPanelAction = 0;

namespace {

// The panels and defaults of the start-up have been made (the controller itself may
// have been made earlier, for drawing text).
bool g_started = false;
// The application-target handler through which the floaters follow the program's
// activity; installed by the layer's start.
EventHandlerRef g_activationHandler = nullptr;

// The program became active or another program did: the floaters take their levels. Never
// handled, so the application's other handlers (the popup windows closing) see it too.
OSStatus HandleAppActivation(EventHandlerCallRef, EventRef event, void*)
{
    if (GetEventKind(event) == kEventAppActivated)
        NotifyCocoaAppActivated();
    else if (GetEventKind(event) == kEventAppDeactivated)
        NotifyCocoaAppDeactivated();
    return eventNotHandledErr;
}

}

void ZQController::buttonPressed()
{
    if (m_callBack)
        m_callBack(1);
}

SInt32 InitializeCocoaController(CocoaCallBackProc callBack)
{
    if (g_started)
        return 0;
    g_started = true;
    // The user's appearance defaults are the desktop's; the layer leaves them alone.
    ZQController* c = ZQController::drawingTextController();
    c->setCallBack(callBack);
    // The shared font panel is of the layer's own class.
    ZQFontPanel::installAsSharedFontPanelClass();
    // The drawing text system does not wait for the editor window: text objects are laid
    // out and drawn without it.
    c->initializeContainerTextDrawingSystem();
    // The presets come first: the glyph browser's grid takes preset 0's font and glyph.
    c->loadGlyphToolPresets();
    c->setSelectedGlyphToolPresetByIndex(SInt32(gGlyphToolPresetIndex), nullptr);
    c->makeGlyphBrowser();
    // The visualizer is made when the user first shows it (ShowHideCocoaVisualizerFloater):
    // asking whether it may run surveys the renderers, which loads the GL driver.
    c->makeStyleBrowser();
    c->makeMediaBrowser();
    c->textAttributesFloater = lv::make_typesetting_palette();
    std::optional<NSColor> guides = ZQController::userDefaultsColorForKey(CFSTR("GuidesColor"));
    if (!guides) {
        ZQController::userDefaultsSetColor({ 0.7, 0.0, 0.0, 0.5 }, CFSTR("GuidesColor"));
        guides = ZQController::userDefaultsColorForKey(CFSTR("GuidesColor"));
    }
    const NSColor g = guides.value_or(NSColor { 0.7, 0.0, 0.0, 0.5 });
    gGuidesColor[0] = float(g.red);
    gGuidesColor[1] = float(g.green);
    gGuidesColor[2] = float(g.blue);
    gGuidesColor[3] = float(g.alpha);
    MakeCocoaDropCursor();
    return 0;
}

std::optional<NSColor> ZQController::userDefaultsColorForKey(CFStringRef key)
{
    CFPropertyListRef value = CFPreferencesCopyAppValue(key, kCFPreferencesCurrentApplication);
    if (!value)
        return std::nullopt;
    std::optional<NSColor> colour;
    if (CFGetTypeID(value) == CFArrayGetTypeID() && CFArrayGetCount(CFArrayRef(value)) >= 4) {
        double c[4];
        bool numbers = true;
        for (CFIndex i = 0; i < 4 && numbers; ++i) {
            const void* item = CFArrayGetValueAtIndex(CFArrayRef(value), i);
            numbers = item && CFGetTypeID(item) == CFNumberGetTypeID()
                && CFNumberGetValue(CFNumberRef(item), kCFNumberDoubleType, &c[i]) && std::isfinite(c[i]);
        }
        if (numbers) // components out of range are held to it
            colour = NSColor { std::clamp(c[0], 0.0, 1.0), std::clamp(c[1], 0.0, 1.0), std::clamp(c[2], 0.0, 1.0),
                std::clamp(c[3], 0.0, 1.0) };
    }
    CFRelease(value);
    return colour;
}

void ZQController::userDefaultsSetColor(const NSColor& color, CFStringRef key)
{
    const double c[4] = { color.red, color.green, color.blue, color.alpha };
    const void* numbers[4];
    for (int i = 0; i < 4; ++i)
        numbers[i] = CFNumberCreate(nullptr, kCFNumberDoubleType, &c[i]);
    CFArrayRef array = CFArrayCreate(nullptr, numbers, 4, &kCFTypeArrayCallBacks);
    CFPreferencesSetAppValue(key, array, kCFPreferencesCurrentApplication);
    CFRelease(array);
    for (const void* n : numbers)
        CFRelease(n);
}

SInt32 HandleCocoaCallBack(SInt32 code)
{
    if (code == 1)
        if (ZQController* c = ZQController::sharedZQController())
            c->changeText(u"button pressed!");
    return 0;
}

SInt32 StartCocoaLayer()
{
    const SInt32 result = InitializeCocoaController(HandleCocoaCallBack);
    static const EventTypeSpec kActivation[] = { { kEventClassApplication, kEventAppActivated },
        { kEventClassApplication, kEventAppDeactivated } };
    // Without the handler the floaters keep their class's level: nothing worse.
    if (!g_activationHandler)
        (void)InstallApplicationEventHandler(HandleAppActivation, 2, kActivation, nullptr, &g_activationHandler);
    // The Font menu is the Cocoa layer's to fill, once its font manager stands.
    BuildFontFamilyMenus();
    GlyphFontMenuRebuilt();
    return result;
}
SInt32 ShutdownCocoaLayer() { return 0; }

void lv::reset_cocoa_layer()
{
    if (ZQController* c = ZQController::sharedZQController()) {
        // The windows went with the toolbox's reset; a request left waiting goes too.
        c->propertiesPanel = nullptr;
        c->forgetPendingRequests();
    }
    if (g_activationHandler)
        (void)RemoveEventHandler(g_activationHandler); // installed by the start
    g_activationHandler = nullptr;
    lv::reset_text_drawing_state();
    g_started = false;
    gPendingFontPanelAction = 0;
    lv::reset_color_panel_bridge();
    lv::reset_glyph_tool_state();
    lv::reset_glyph_tool_bitmap();
    lv::reset_cocoa_text_editor();
    // Start-up reads the defaults: a new start reads them afresh.
    lv::preferences_reset_cache();
}
