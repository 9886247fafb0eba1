#include "panels/GlyphToolState.h"
#include "panels/GlyphBrowser.h"

#include "cocoa/CocoaController.h"
#include "cocoa/FontMenus.h"
#include "cocoa/text/PlainFunctionBridge.h"
#include "palettes/ToolPalette.h"
#include "paths/PathEngineState.h"
#include "platform/appkit/BezierPath.h"
#include "platform/toolbox/Menus.h"
#include "text/FontLookup.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>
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
std::array<SInt16, kGlyphToolPresetCount> gGlyphPresetFontItems {};

// The face a font menu item names, at 100 points.
std::optional<NSFont> font_of_menu_item(UInt16 item) { return FontForFontMenuItem(item); }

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

void BuildGlyphPresetFontItemArray()
{
    ZQController* controller = ZQController::sharedZQController();
    MenuRef menu = GetMenuHandle(kFontMenuID);
    if (!controller || !menu)
        return;
    // Each item's face is looked up once, not once per preset.
    std::vector<std::string> names;
    for (MenuItemIndex item = 1, count = CountMenuItems(menu); item <= count; ++item) {
        const std::optional<NSFont> font = font_of_menu_item(item);
        names.push_back(font ? font->fontName() : std::string());
    }
    std::optional<NSFont> previous;
    for (UInt32 i = 0; i < kGlyphToolPresetCount; ++i) {
        const std::optional<NSFont> font = controller->setSelectedGlyphToolPresetByIndex(SInt32(i), nullptr);
        if (i > 0 && font && previous && font->face == previous->face) {
            gGlyphPresetFontItems[i] = gGlyphPresetFontItems[i - 1];
        } else if (font) {
            const auto found = std::find(names.begin(), names.end(), font->fontName());
            if (found != names.end())
                gGlyphPresetFontItems[i] = SInt16(found - names.begin() + 1);
        }
        previous = font;
    }
    // The look-up leaves the tool's own preset selected, not the last one looked at.
    controller->setSelectedGlyphToolPresetByIndex(SInt32(gGlyphToolPresetIndex), nullptr);
}

SInt16 GetGlyphToolTableEntry(UInt32 index)
{
    return gGlyphPresetFontItems[index < kGlyphToolPresetCount ? index : 0];
}

void lv::reset_glyph_tool_state()
{
    gGlyphPresetFontItems = {};
    gGlyphToolPresetIndex = 0;
    gGlyphToolGlyph = 0;
    gGlyphFontMenuItem = 0;
    gGlyphFontMaxGlyph = 225;
    gGlyphToolSize = 0;
    gSavedGlyphTool = {};
    gSelectedGlyphCell = nullptr;
}
