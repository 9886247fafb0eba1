#include "cocoa/DroppedText.h"

#include "cocoa/TextEditorWindow.h"
#include "cocoa/text/ContainerShapeTable.h"
#include "cocoa/text/ObjectTextBridge.h"
#include "cocoa/text/PlainFunctionBridge.h"
#include "foundation/ScopedChange.h"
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
#include "render/page/WindowPagePoints.h"
#include "tools/CreationTracking.h"
#include "tools/OverlayWindow.h"

#include <string>

UInt8 gSongListAsParagraph = 0;

namespace {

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
    gCurrentTool = kBodyTextTool;
    WindowControlBlock* block = window ? FindWindowControlBlock(window) : nullptr;
    if (!gCurDocControlBlock || !block)
        return 0;
    // A square of 340 points centred on the drop: its corners are taken at the view's zoom
    // from the drop point, so the frame lands where the text was let go at any zoom and
    // scroll.
    const SInt16 half = SInt16(gZoomPercent * 170 / 100);
    const Point topLeft = lv::window_to_page(block, Point { SInt16(at.v - half), SInt16(at.h - half) });
    const Point bottomRight = lv::window_to_page(block, Point { SInt16(at.v + half), SInt16(at.h + half) });
    const Rect r { topLeft.v, topLeft.h, bottomRight.v, bottomRight.h };
    SInt16 panelStyle = 0, level = 100;
    GetToolObjectDefaults(nullptr, nullptr, &panelStyle, nullptr, &level, nullptr, nullptr, nullptr);
    // The container's row names the library style of its panel: it is lent to the tool's
    // style choice for this panel only, so the toolbar keeps the user's own.
    {
        lv::ScopedChange row(gStyleListSelectedRow, panelStyle);
        SelectLibraryStyleForTool();
    }
    // The frame is made as the body-text tool makes one of the current container: its
    // panel shape, custom path, glyph outline or arc. The shape tool's own choices are
    // given back afterwards.
    const ContainerCreationState saved = BeginContainerCreation(r);
    gFeedbackRect = r;
    const ObjectRecHandle top = gTopObjectHandle;
    CreateObjectFromDrag(window, kBodyTextTool);
    EndContainerCreation(saved);
    gCurrentTool = kBodyTextTool;
    ObjectRecHandle panel = gTopObjectHandle;
    if (!panel || panel == top || !*panel || !IsPanelKind(lv::kind_of(panel)))
        return 0;
    (*panel)->set_opacity(UInt8(level & 0xFF));
    MarkObjectChanged(panel, true);
    gEditorContainerPanel = panel;
    InvalidateWindowContent(window);
    return 0;
}
