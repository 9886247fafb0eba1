#include "panels/GlyphToolState.h"
#include "panels/GlyphBrowser.h"

#include "cocoa/CocoaController.h"
#include "cocoa/text/PlainFunctionBridge.h"
#include "palettes/ToolPalette.h"
#include "paths/PathEngineState.h"
#include "platform/appkit/BezierPath.h"
#include "platform/toolbox/Menus.h"
#include "text/FontLookup.h"

#include <optional>
#include <string>

UInt32 gGlyphToolPresetIndex = 0;
UInt16 gGlyphToolGlyph = 0;
UInt16 gGlyphFontMenuItem = 0;
UInt32 gGlyphFontMaxGlyph = 225;
UInt16 gGlyphToolSize = 0;

namespace {

struct SavedGlyphToolState {
    UInt16 glyph = 0;
    UInt32 presetIndex = 0;
    UInt16 fontMenuItem = 0;
    UInt32 paletteAuxSetting = 0;
    std::optional<NSFont> font;
};

SavedGlyphToolState gSavedGlyphTool;

// The family a font menu item names, at 100 points.
std::optional<NSFont> font_of_menu_item(UInt16 item)
{
    MenuRef menu = GetMenuHandle(kFontMenuID);
    if (!menu || item == 0 || item > CountMenuItems(menu))
        return std::nullopt;
    Str255 text {}, name {};
    GetMenuItemText(menu, item, text);
    SInt8 style = 0;
    SInt16 number = 0;
    ParseFontMenuItemText(text, name, &style, &number);
    if (name[0] == 0)
        return std::nullopt;
    return NSFont::named(std::string(reinterpret_cast<const char*>(name + 1), name[0]), 100.0);
}

}

void SaveGlyphToolState()
{
    gSavedGlyphTool.glyph = gGlyphToolGlyph;
    gSavedGlyphTool.presetIndex = gGlyphToolPresetIndex;
    gSavedGlyphTool.fontMenuItem = gGlyphFontMenuItem;
    gSavedGlyphTool.paletteAuxSetting = gToolPaletteAuxSetting;
    const NSFont* font = ZQController::sharedFontForGlyphPaths();
    gSavedGlyphTool.font = font ? std::optional<NSFont>(*font) : std::nullopt;
}

// The font is put back as it was rather than taken again from the preset: a glyph chosen
// in the browser belongs to the browser's font, and the next drag must make it again.
void RestoreGlyphToolState()
{
    gGlyphToolGlyph = gSavedGlyphTool.glyph;
    gGlyphToolPresetIndex = gSavedGlyphTool.presetIndex;
    gGlyphFontMenuItem = gSavedGlyphTool.fontMenuItem;
    gToolPaletteAuxSetting = gSavedGlyphTool.paletteAuxSetting;
    ZQController::setSharedFontForGlyphPaths(gSavedGlyphTool.font ? &*gSavedGlyphTool.font : nullptr);
}

void SelectGlyphPathFont(Boolean usePreset, UInt16 glyph)
{
    if (usePreset) {
        UInt16 presetGlyph = gGlyphToolGlyph;
        const std::optional<NSFont> font = GetGlyphPresetFont(&presetGlyph);
        if (!font)
            return; // no controller yet: the tool keeps its font and glyph
        gGlyphToolGlyph = presetGlyph;
        ZQController::setSharedFontForGlyphPaths(&*font);
        return;
    }
    const std::optional<NSFont> font = font_of_menu_item(gGlyphFontMenuItem);
    ZQController::setSharedFontForGlyphPaths(font ? &*font : nullptr);
    gGlyphToolGlyph = glyph;
}

UInt16 GlyphToolSizeSetting() { return gGlyphToolSize ? gGlyphToolSize : 85; }

Boolean HasGlyphPathFont() { return ZQController::sharedFontForGlyphPaths() != nullptr; }

SInt32 MakeGlyphPathWithSharedFont()
{
    const NSFont* font = ZQController::sharedFontForGlyphPaths();
    if (!font)
        return 0;
    NSBezierPath path;
    path.moveToPoint({ 0, 0 });
    path.appendBezierPathWithGlyph(gGlyphToolGlyph, *font);
    path.transform({ 1, 0, 0, -1, 0, 0 });
    bool drawn = false;
    for (std::size_t i = 0; i < path.elementCount() && !drawn; ++i)
        drawn = path.elementAtIndex(i).type != NSMoveToBezierPathElement;
    // A glyph without an outline (a space) leaves the list as it was.
    if (!drawn)
        return 0;
    if (ZQController* controller = ZQController::drawingTextController())
        (void)controller->convertNSBezierPathToRefinedZQPath_F(path); // a list that ran out of room keeps what it took
    return 0;
}

void lv::reset_glyph_tool_state()
{
    gGlyphToolPresetIndex = 0;
    gGlyphToolGlyph = 0;
    gGlyphFontMenuItem = 0;
    gGlyphFontMaxGlyph = 225;
    gGlyphToolSize = 0;
    gSavedGlyphTool = {};
    gSelectedGlyphCell = nullptr;
}
