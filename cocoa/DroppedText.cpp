#include "cocoa/DroppedText.h"

#include "cocoa/TextEditorWindow.h"
#include "cocoa/text/ContainerShapeTable.h"
#include "cocoa/text/ObjectTextBridge.h"
#include "cocoa/text/PlainFunctionBridge.h"
#include "foundation/ToolSelection.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "model/PageViewState.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"
#include "palettes/LibraryApply.h"
#include "platform/core/MacRoman.h"
#include "postscript/CustomPathLibrary.h"
#include "postscript/EPSPathReader.h"
#include "render/ObjectRendering.h"
#include "shell/pageview/CreationFromDrags.h"
#include "tools/OverlayWindow.h"

#include <string>

UInt8 gSongListAsParagraph = 0;

namespace {

// The panel shapes a container is made in: a rectangle, and the oval of the shape tool.
constexpr SInt32 kRectanglePanelShape = 0, kOvalPanelShape = 2;
// Container shape kinds of the shape table.
constexpr UInt32 kOvalShape = 3, kCustomPathShape = 7;

std::optional<std::u16string> decoded(std::string_view utf8)
{
    std::u16string text = lv::utf8_to_utf16(utf8);
    // Malformed bytes come back changed: such a drop carries no text.
    if (lv::utf16_to_utf8(text) != utf8)
        return std::nullopt;
    if (gSongListAsParagraph) {
        std::u16string joined;
        for (char16_t c : text) {
            if (c == u'\n')
                joined += u"  ";
            else
                joined += c;
        }
        text = std::move(joined);
    }
    return text;
}

}

SInt32 InsertGlyphPresetText(WindowRef window, std::string_view utf8, Point at)
{
    SetAllObjectsSelected(false);
    // A second drop before the editor opened replaces the first one's text.
    gPendingObjectText = decoded(utf8);
    const SInt16 half = SInt16(gZoomPercent * 170 / 100);
    const Rect r { SInt16(at.v - half), SInt16(at.h - half), SInt16(at.v + half), SInt16(at.h + half) };
    UInt32 kind = 0, number = 0;
    SInt16 panelStyle = 0, level = 100;
    GetToolObjectDefaults(&kind, &number, &panelStyle, nullptr, &level, nullptr, nullptr, nullptr);
    gCurrentShapeVariant = kind;
    gToolShapeIndex = 0;
    SelectLibraryStyleForTool();
    gCurrentTool = kBodyTextTool;
    if (!gCurDocControlBlock || !window)
        return 0;
    // The panel's shape comes from the shape tool's setting: it is lent for this panel only,
    // so the shape tool keeps the user's own choice.
    const SInt32 shapeBefore = gCurPanelShapeKind;
    gCurPanelShapeKind = kind == kOvalShape ? kOvalPanelShape : kRectanglePanelShape;
    gFeedbackRect = r;
    const ObjectRecHandle top = gTopObjectHandle;
    CreateObjectFromDrag(window, kBodyTextTool);
    gCurPanelShapeKind = shapeBefore;
    ObjectRecHandle panel = gTopObjectHandle;
    if (!panel || panel == top || !*panel || !IsPanelKind(lv::kind_of(panel)))
        return 0;
    if (kind == kCustomPathShape) {
        // The custom path shapes the new panel; a path that cannot be read leaves it a
        // rectangle.
        gCustomPathIndex = number;
        (void)LoadCustomPathLibrary(panel, nullptr);
    }
    (*panel)->set_opacity(UInt8(level & 0xFF));
    MarkObjectChanged(panel, true);
    gEditorContainerPanel = panel;
    InvalidateWindowContent(window);
    return 0;
}
