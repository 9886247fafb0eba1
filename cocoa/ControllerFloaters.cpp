// The controller's floating windows shown and hidden by one rule, and the plain functions
// through which the menus and the toolbar toggle them.
#include "cocoa/CocoaController.h"
#include "cocoa/text/PlainFunctionBridge.h"
#include "cocoa/TypesettingPalette.h"
#include "cocoa/editor/DocumentPropertiesPanel.h"
#include "panels/PanelServices.h"
#include "visualizer/VisualizerServices.h"

#include "palettes/popups/PopupPlacement.h"
#include "palettes/popups/PopupWindows.h"
#include "palettes/ToolPalette.h"
#include "foundation/SystemCapabilities.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/WindowLevels.h"

#include <cstdio>

namespace {

// A floater about to show is brought wholly inside the screen's usable area, which starts
// below the docked toolbar: one placed near the top of the screen would open with its
// title bar under the toolbar, out of the mouse's reach, and one the user left hanging
// over an edge of the screen (or a screen that has since become smaller) would come back
// mostly out of sight. A resizable one that has grown taller or wider than the area is
// shrunk to it, down to its own limits; one the user left in the open stays where it is.
void bring_onto_screen(WindowRef window)
{
    WindowAttributes attributes = kWindowNoAttributes;
    (void)GetWindowAttributes(window, &attributes); // a valid window always answers
    const UInt32 options = kWindowConstrainMoveRegardlessOfFit
        | ((attributes & kWindowResizableAttribute) ? kWindowConstrainMayResize : 0u);
    (void)ConstrainWindowToScreen(window, kWindowStructureRgn, options, nullptr,
        nullptr); // a valid window is always constrained
}

void show_hide_floater(WindowRef floater, Boolean keepShown, Boolean forceHide)
{
    if (!floater || !IsValidWindowPtr(floater))
        return;
    if (IsWindowVisible(floater)) {
        if (!keepShown)
            HideWindow(floater);
        return;
    }
    if (forceHide)
        return;
    bring_onto_screen(floater);
    ShowWindow(floater);
    // Brought above the document windows and made active, as the window manager layers
    // the program's windows.
    BringToFront(floater);
    (void)ActivateWindow(floater, true); // a shown window can always be activated
}

// A browser shown takes the keyboard, so that its grid answers the arrow keys at once;
// hidden, it gives it back to the document.
void show_hide_browser(WindowRef floater, Boolean keepShown, Boolean forceHide)
{
    show_hide_floater(floater, keepShown, forceHide);
    if (!floater || !IsValidWindowPtr(floater))
        return;
    if (IsWindowVisible(floater))
        (void)SetUserFocusWindow(floater); // a shown window is valid
    else if (GetUserFocusWindow() == floater)
        (void)SetUserFocusWindow(nullptr); // null is always accepted
}

} // namespace

void ZQController::ShowHideCocoaNewMediaBrowserFloater(Boolean keepShown, Boolean forceHide)
{
    // Its first showing puts it where the other browsers first stand: below the current
    // document's title and menu bars and clear of the tool palette, so that it covers no
    // menu title; afterwards it stays where the user leaves it.
    if (!forceHide && newMediaBrowserFloater && IsValidWindowPtr(newMediaBrowserFloater)
        && !IsWindowVisible(newMediaBrowserFloater) && m_placedMediaBrowser != newMediaBrowserFloater) {
        m_placedMediaBrowser = newMediaBrowserFloater;
        MoveWindowBelowDocumentBars(newMediaBrowserFloater);
    }
    show_hide_floater(newMediaBrowserFloater, keepShown, forceHide);
}

void ZQController::ShowHideCocoaGlyphBrowser(Boolean keepShown, Boolean forceHide, const Rect*)
{
    if (glyphBrowserController && glyphBrowserController->browserWindow() && !forceHide)
        glyphBrowserController->browserWindow()->placeForFirstShowing();
    show_hide_browser(glyphBrowserFloater, keepShown, forceHide);
}

void ZQController::ShowHideCocoaStyleBrowser(Boolean keepShown, Boolean forceHide, const Rect*)
{
    if (styleBrowserController && styleBrowserController->browserWindow() && !forceHide)
        styleBrowserController->browserWindow()->placeForFirstShowing();
    show_hide_browser(styleBrowserFloater, keepShown, forceHide);
    // Its controls were made before the Font menu was filled: shown, they name the
    // font popup's item.
    if (styleBrowserController && styleBrowserFloater && IsValidWindowPtr(styleBrowserFloater)
        && IsWindowVisible(styleBrowserFloater))
        styleBrowserController->refresh();
}

void ZQController::ShowHideCocoaVisualizerFloater(Boolean keepShown, Boolean forceHide)
{
    // The visualizer itself, and its window (and its GL), are made the first time the user
    // shows it where it can run, and again after a reset let them go.
    if (!zqVisualizer && !forceHide && IsGPUCapable())
        zqVisualizer = ZQVisualizer::sharedZQVisualizer();
    if (zqVisualizer && !forceHide && (!zqVisualizerFloater || !IsValidWindowPtr(zqVisualizerFloater)))
        zqVisualizerFloater = zqVisualizer->makeWindow();
    show_hide_floater(zqVisualizerFloater, keepShown, forceHide);
    if (zqVisualizer)
        zqVisualizer->windowVisibilityChanged();
}

void ZQController::ShowHideCocoaTextAttributesFloater(Boolean keepShown, Boolean forceHide)
{
    if (!forceHide && textAttributesFloater == lv::typesetting_palette_window())
        lv::place_typesetting_palette_for_first_showing();
    show_hide_floater(textAttributesFloater, keepShown, forceHide);
}

void ZQController::ShowHideCocoaPanelAttributesFloater(Boolean keepShown, Boolean forceHide)
{
    show_hide_floater(panelAttributesFloater, keepShown, forceHide);
}

namespace {
void set_floater_level(WindowRef floater, CGWindowLevelKey key)
{
    if (floater && IsValidWindowPtr(floater))
        lv::set_window_level(floater, CGWindowLevelForKey(key));
}
}

void ZQController::setForAppActivated()
{
    set_floater_level(zqVisualizerFloater, kCGFloatingWindowLevelKey);
    set_floater_level(textAttributesFloater, kCGFloatingWindowLevelKey);
}

void ZQController::setForAppDeactivated()
{
    set_floater_level(zqVisualizerFloater, kCGNormalWindowLevelKey);
    set_floater_level(textAttributesFloater, kCGNormalWindowLevelKey);
}

Boolean ZQController::visualizerIsVisible(Boolean* visible, Boolean* controlsVisible) const
{
    const Boolean shown = zqVisualizerFloater && IsValidWindowPtr(zqVisualizerFloater)
        && IsWindowVisible(zqVisualizerFloater);
    if (visible)
        *visible = shown;
    if (controlsVisible)
        *controlsVisible = false;
    return shown;
}

static Boolean VisualizerIsShown()
{
    const ZQController* c = ZQController::sharedZQController();
    return c && c->visualizerIsVisible(nullptr, nullptr);
}
const lv::InstallUpwardCall g_install_visualizer_visibility(lv::visualizer_visibility, VisualizerIsShown);

void ToggleCocoaMediaBrowser(Boolean keepShown)
{
    if (ZQController* c = ZQController::sharedZQController())
        c->ShowHideCocoaNewMediaBrowserFloater(keepShown, false);
}

void ToggleCocoaGlyphBrowser(const Rect* buttonBounds, Boolean keepShown)
{
    ZQController* c = ZQController::sharedZQController();
    if (!c)
        return;
    HidePopupWindowsExcept(nullptr, nullptr, nullptr);
    // The browser's glyphs are made by the glyph variant of the shape tool (column 1, row 5).
    HandleToolPaletteClick(Point {}, true, 1, 5, false);
    c->ShowHideCocoaGlyphBrowser(keepShown, false, buttonBounds);
}

void ToggleCocoaStyleBrowser(const Rect* buttonBounds, Boolean keepShown)
{
    ZQController* c = ZQController::sharedZQController();
    if (!c)
        return;
    HidePopupWindowsExcept(nullptr, nullptr, nullptr);
    c->ShowHideCocoaStyleBrowser(keepShown, false, buttonBounds);
}

void ToggleCocoaVisualizer(Boolean keepShown)
{
    if (ZQController* c = ZQController::sharedZQController())
        c->ShowHideCocoaVisualizerFloater(keepShown, false);
}

void ToggleCocoaTextAttributesPanel(Boolean keepShown)
{
    if (ZQController* c = ZQController::sharedZQController())
        c->ShowHideCocoaTextAttributesFloater(keepShown, false);
}

void ToggleCocoaPanelAttributesPanel(Boolean keepShown)
{
    if (ZQController* c = ZQController::sharedZQController())
        c->ShowHideCocoaPanelAttributesFloater(keepShown, false);
}

void NotifyCocoaAppActivated()
{
    if (ZQController* c = ZQController::sharedZQController())
        c->setForAppActivated();
}

void NotifyCocoaAppDeactivated()
{
    if (ZQController* c = ZQController::sharedZQController())
        c->setForAppDeactivated();
}

// ---- the visualizer on request and the properties panel ----

void ZQController::showVisualizerDelayed()
{
    m_visualizerPending = false;
    ShowHideCocoaVisualizerFloater(true, false);
}

void ZQController::togglePropertiesPanel()
{
    if (!propertiesPanel || !IsValidWindowPtr(propertiesPanel)) {
        propertiesPanel = lv::editor::make_document_properties_panel();
        if (!propertiesPanel) {
            std::fprintf(stderr, "Failed to load DocumentProperties.nib\n");
            return;
        }
    }
    if (IsWindowVisible(propertiesPanel)) {
        // What was typed goes into the document as the panel goes.
        (void)lv::editor::apply_document_properties();
        lv::editor::unfocus_document_properties();
        HideWindow(propertiesPanel);
        return;
    }
    lv::editor::load_document_properties();
    bring_onto_screen(propertiesPanel);
    ShowWindow(propertiesPanel);
    BringToFront(propertiesPanel);
    (void)ActivateWindow(propertiesPanel, true); // a shown window can always be activated
    lv::editor::focus_document_properties();
}

static void QueueVisualizerShow()
{
    if (ZQController* c = ZQController::sharedZQController())
        c->showVisualizerIfNeeded();
}
const lv::InstallUpwardCall g_install_show_visualizer(lv::show_visualizer_if_needed, QueueVisualizerShow);

void lv::run_pending_controller_requests()
{
    ZQController* c = ZQController::sharedZQController();
    if (c && c->visualizerPending())
        c->showVisualizerDelayed();
}
