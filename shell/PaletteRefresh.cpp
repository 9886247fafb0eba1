#include "shell/PaletteRefresh.h"

#include "cocoa/CocoaServices.h"
#include "model/ActiveObject.h"
#include "model/CurrentObject.h"
#include "model/Grouping.h"
#include "model/ObjectAccess.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "model/PaletteNotices.h"
#include "model/SelectionQueries.h"
#include "model/Undo.h"
#include "palettes/ColorPaletteWindows.h"
#include "palettes/PaletteServices.h"
#include "palettes/ToolPalette.h"
#include "palettes/shapes/ShapePopups.h"
#include "render/RenderServices.h"
#include "model/WindowTable.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/StyleRecord.h"
#include "styles/StyleServices.h"
#include "tools/ToolServices.h"

SInt16 gCurrentPanelKind = 0;

namespace {

unsigned g_refreshes;

// The palette of a panel kind value or of a variant of tool 32 (the same table read two
// ways); nil for kinds and variants that have none.
WindowRef palette_for_kind(SInt16 kind)
{
    switch (kind) {
    case 1:
    case 11:
        return gColorBlendPaletteWindow;
    case 2:
    case 7:
        return gColorSliderPaletteWindow;
    case 3:
        return gOpacityPaletteWindow;
    case 4:
    case 5:
        return gSpectrumPaletteWindow;
    default:
        return nullptr;
    }
}

WindowRef palette_for_variant(SInt32 variant)
{
    switch (variant) {
    case 0:
    case 1:
        return gColorBlendPaletteWindow;
    case 3:
    case 4:
        return gColorSliderPaletteWindow;
    case 5:
        return gOpacityPaletteWindow;
    case 6:
    case 7:
        return gSpectrumPaletteWindow;
    default:
        return nullptr;
    }
}

void refresh_from_library_entry()
{
    if (gNewObjectLibraryStyle < 0)
        return;
    StyleRecord style {};
    if (!CopyStyleLibraryEntry(gNewObjectLibraryStyle, &style))
        return; // beyond the library's count
    gCurStyleLibraryIndex = gNewObjectLibraryStyle;
    RefreshWorkshopFromStyle(&style);
}

// RefreshAllPalettes: every palette reloaded from the active object. After an undo the
// workshop stays where the user was editing (resetWorkshop false).
void refresh_palettes(bool resetWorkshop)
{
    ++g_refreshes;
    ObjectRecHandle active = gCurObjectHandle;
    const unsigned kind = active ? lv::kind_of(active) : 0;
    if (active && (IsTextKind(kind) || IsPanelKind(kind))) {
        SetActiveObject(active); // loads its style into the current settings
        if (PanelObjectData* panel = lv::panel_data(active))
            gCurrentPanelKind = panel->panelShapeKind;
        RefreshOpacityPalette(1);
        RefreshSpectrumPalette(1);
        RefreshColorBlendPalette(1);
        RefreshColorSliderPalette(1);
        RefreshToolBarOpacityPopup(1);
        if (resetWorkshop)
            ResetStyleWorkshop();
        if ((*active)->active() && !(*active)->deleted())
            LoadWorkshopFromSelection();
        else
            refresh_from_library_entry();
    } else {
        // The shape palettes still hide when no styled object is left to follow; with a
        // styled object the four refreshes above have done it.
        RefreshShapePalettes(1);
        if (resetWorkshop)
            ResetStyleWorkshop();
        refresh_from_library_entry();
    }
    RefreshStylePaletteWindow(0);
    SendControlRedrawEvent(1); // the object palette's list
    ObjectRecHandle text = nullptr;
    if (!GetFirstSelectedPlainText(&text))
        text = nullptr;
    SyncTypesettingPaletteToObject(text);
}

void refresh_all_palettes() { refresh_palettes(true); }
void refresh_palettes_after_undo() { refresh_palettes(false); }

const lv::InstallUpwardCall g_install_refresh_all_palettes(lv::refresh_all_palettes, refresh_all_palettes);
const lv::InstallUpwardCall g_install_refresh_after_undo(lv::refresh_palettes_after_undo, refresh_palettes_after_undo);

}

Boolean HideFloatingPaletteWindow(WindowRef clicked, WindowRef keep, WindowRef* outHidden)
{
    struct Row {
        WindowRef window;
        bool resetsButton;
    } const rows[] = {
        { gPopupWindows.opacityToolbarPopup, false },
        { gSpectrumPaletteWindow, true },
        { gColorBlendPaletteWindow, true },
        { gColorSliderPaletteWindow, true },
        { gOpacityPaletteWindow, true },
        { gPopupWindows.floatingPalettes[4], false }, // the styles popup
    };
    for (const Row& row : rows) {
        if (!row.window || row.window == keep || !IsWindowVisible(row.window))
            continue;
        HideWindow(row.window);
        if (outHidden)
            *outHidden = row.window;
        if (row.resetsButton && gToolbarPopupButton) {
            SetControlValue(gToolbarPopupButton, 0);
            HIViewSetNeedsDisplay(gToolbarPopupButton, true);
        }
        return row.window == clicked;
    }
    return false;
}

WindowRef GetActiveObjectToolCursor()
{
    if (gEffectiveTool == kShapeTool)
        return palette_for_variant(gCurrentShapeVariant);
    ObjectRecHandle selected = nullptr;
    if (!GetFirstSelectedStyledObject(&selected) || !selected)
        return nullptr;
    SetActiveObject(selected);
    PanelObjectData* panel = lv::panel_data(gCurObjectHandle);
    if (!panel)
        return nullptr;
    if (panel->shape.IsCircleRec)
        return gColorSliderPaletteWindow;
    return palette_for_kind(gCurrentPanelKind);
}

void ApplyColorToTextObjects(SInt16 kindValue, Boolean showAlerts)
{
    gCurrentPanelKind = kindValue;
    if (!ValidatePanelSelection(showAlerts))
        return;
    const CurrentStyleSettings saved = gCurrentStyleSettings;
    bool changed = false;
    for (ObjectRecHandle h = GetLastObject(); h; h = (*h)->PrevObjectRecH) {
        PanelObjectData* panel = lv::panel_data(h);
        if (!panel || !(*h)->active())
            continue;
        panel->panelShapeKind = kindValue;
        RefreshChangedSelectedObject(h);
        changed = true;
    }
    gCurrentStyleSettings = saved;
    if (changed)
        HandleToolPaletteClick(Point {}, 1, 0, 20, 0);
}

void RefreshChangedSelectedObject(ObjectRecHandle obj)
{
    MarkObjectChanged(obj, 1); // dirty, bounds recomputed
    if (gFrontDocumentWindow)
        InvalidateWindowContent(gFrontDocumentWindow);
    // The object is rebuilt from its own style. The style clipboard is not touched: a
    // panel kind or font change is no Copy Style of the user's.
    ObjectRecHandle remembered = gCurObjectHandle;
    gCurObjectHandle = obj;
    ComputeAllObjectsBounds(0, 1);
    // The undo record was taken before the change and could not restore it.
    ResetUndo();
    InvalidateDocumentWindow(0);
    gCurObjectHandle = remembered;
    UpdateGroupBounds();
}

void NoOpPaletteHook() { }

namespace lv {
unsigned palette_refresh_count() { return g_refreshes; }
void reset_palette_refresh()
{
    g_refreshes = 0;
    gCurrentPanelKind = 0;
    gNewObjectLibraryStyle = -1;
    gCurStyleLibraryIndex = 0;
}
}
