#include "shell/pageview/CreationFromDrags.h"

#include "cocoa/CocoaServices.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectCreation.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "model/ObjectNames.h"
#include "model/ObjectRegions.h"
#include "model/PaletteNotices.h"
#include "model/SizeLimits.h"
#include "model/StackingOrder.h"
#include "model/PathShapes.h"
#include "model/Undo.h"
#include "paths/PathServices.h"
#include "paths/PathGeometry.h"
#include "platform/quickdraw/Quickdraw.h"
#include "palettes/PaletteServices.h"
#include "render/RenderServices.h"
#include "shell/window/EventLoopState.h"
#include "shell/window/MenuTables.h"
#include "foundation/MenuCommandCalls.h"
#include "foundation/MenuCommandIDs.h"
#include "paths/ObjectShapeServices.h"
#include "model/PageViewState.h"
#include "paths/ShapePresets.h"
#include "model/WindowTable.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/StyleRecord.h"
#include "styles/StyleServices.h"
#include "tools/ToolServices.h"

ObjectRecHandle gTextContainerObject;
UInt8 gPlaceFileRequested;

namespace {

// Undo code of a creation: nothing to take back but the selection.
constexpr UInt16 kUndoNone = 21;

// A click (at most 11 x 11) takes the tool's default size from its top-left corner.
bool is_click_sized(const Rect& r) { return r.bottom - r.top <= 11 && r.right - r.left <= 11; }

void give_default_size(Rect* r, SInt16 width, SInt16 height)
{
    r->right = SInt16(r->left + width);
    r->bottom = SInt16(r->top + height);
}

// The tool's library entry; one past the library falls back to the first.
SInt32 tool_style_index()
{
    StyleRecord probe;
    return CopyStyleLibraryEntry(gCurStyleIndex, &probe) ? gCurStyleIndex : 0;
}

// A dragged rectangle large enough for an object at the current zoom; the user is told
// when it is not.
bool large_enough(const Rect& r, bool alert) { return CheckRectMinimumSize(&r, MinimumObjectSize(gZoomPercent), alert); }

// What both kinds of new object get once made: grown flag, library style, the shape
// preset the tool had when the drag began fitted into it, bounds and a name. Making the
// object active loaded its own (empty) shape index: the tool's comes back first.
void finish_new_object(ObjectRecHandle h, bool text, SInt16 shapeIndex)
{
    gCurShapeIndex = shapeIndex;
    if (PanelObjectData* d = lv::styled_prefix(h))
        d->shapeIndex = shapeIndex;
    SetObjectsJustGrown(false);
    (*h)->set_objectWasJustGrown(1);
    gCurStyleIndex = SInt16(tool_style_index());
    lv::copy_library_style(h, gCurStyleIndex, false);
    if (lv::list_is_empty())
        return;
    if (text)
        ApplyShapePresetToText(gCurShapeIndex, true);
    else
        ApplyObjectTransformToSelection(gCurShapeIndex, true);
    RecalcObjectBounds(h);
    (*h)->rect = (*h)->actualRect;
    SetDefaultObjectName(h);
}

// A custom panel or glyph panel: the outline the creation drag left in the working path,
// fitted into the panel's frame, becomes its stored path.
void shape_from_working_path(ObjectRecHandle h)
{
    if (gPathNodeCount == 0)
        return;
    ComputePathBounds();
    const MyFixedRect from { PathBounds.minV, PathBounds.minH, PathBounds.maxV, PathBounds.maxH };
    MyFixedRect to {};
    RectToFixedRect(&gFeedbackRect, &to);
    if (from.right > from.left && from.bottom > from.top)
        MapPathNodeListRect(&from, &to);
    (void)SetObjectShapeFromPath(h, false, 0); // always 1
    ResetPathNodeList();
}

// The tool's ending: the panel tools give the page back to the mover.
void end_creation(SInt32 tool)
{
    if (tool != kBodyTextTool && tool != kHeadlineTextTool) {
        gEffectiveTool = gCurrentTool = gSelectedPaletteTool = kMoverTool;
        DrawToolPalette();
    }
    gFileIsDirty = 1;
}

}

void lv::reset_creation_from_drags()
{
    gTextContainerObject = nullptr;
    gPlaceFileRequested = 0;
}

void CreateTextFromDrag(WindowRef window, Boolean defaultSized)
{
    if (!GetWindowControlBlock(window) || EmptyRect(&gFeedbackRect) || !large_enough(gFeedbackRect, true))
        return;
    // The new object is the one selected object, as the tools that fill it expect.
    SelectAllObjects(false);
    const SInt16 shapeIndex = gCurShapeIndex;
    const unsigned kind = IsCircleShapePreset(shapeIndex) ? kCircleTextObject : kTextObject;
    // A headline takes the headline font unless the user has chosen one.
    SetDefaultFontPanelFont(false);
    // Undo takes the new text away again, the document as it was kept before it is made.
    PrepareUndo(kUndoSnapshot, 0, 0, 0);
    if (!NewObject(gFeedbackRect, kind, nullptr, true, 0))
        return;
    ObjectRecHandle h = gTopObjectHandle;
    (*h)->set_matchSizeAsInTextEditor(defaultSized ? 1 : 0);
    finish_new_object(h, true, shapeIndex);
}

void CreatePanelFromDrag(WindowRef window)
{
    if (!GetWindowControlBlock(window) || EmptyRect(&gFeedbackRect) || !large_enough(gFeedbackRect, true))
        return;
    if (gCurrentShapeVariant == kArcVariant && gCurrentTool != kBodyTextTool)
        SquareUpRect(&gFeedbackRect);
    SelectAllObjects(false);
    // A star takes the star the tool drew (the current star settings as the drag left
    // them), not the library's, which making the object loads.
    const CurrentStyleSettings s = gCurrentStyleSettings;
    // The rounded rectangle's corner likewise: making the object loads the new panel's.
    const UInt8 cornerPercent = gRoundRectCornerPercent;
    // The arc variant and the shape table's circle entries make circle panels; the arc
    // variant's panel takes the arc settings.
    const bool arc = gCurrentShapeVariant == kArcVariant && gCurrentTool != kBodyTextTool;
    const SInt16 shapeIndex = gCurShapeIndex;
    const unsigned kind = arc || IsCircleShapePreset(shapeIndex) ? kCirclePanelObject : kPanelObject;
    // The body text the panel is made for takes the system font unless the user has
    // chosen one.
    if (gCurrentTool == kBodyTextTool)
        SetDefaultFontPanelFont(true);
    // Undo takes the new object away again.
    PrepareUndo(kUndoSnapshot, 0, 0, 0);
    if (!NewObject(gFeedbackRect, kind, nullptr, true, 0))
        return;
    ObjectRecHandle h = gTopObjectHandle;
    if (kind == kPanelObject && gCurPanelShapeKind == kShapePathObject)
        shape_from_working_path(h);
    finish_new_object(h, false, shapeIndex);
    PanelObjectData* p = lv::panel_data(h);
    if (p && p->panelShapeKind == 5) {
        p->style.numOfSpikes = s.numOfSpikes;
        p->style.spikePerCent = s.spikePerCent;
        p->style.starTweenData.set_tweenIndex(unsigned(s.starTweenIndex));
        p->style.starTweenData.spikeWackyPercent = s.spikeWackyPercent;
        p->style.starTweenData.innerPointiness = s.innerPointiness;
        p->style.starTweenData.set_outerPointiness(s.outerPointiness);
        (*h)->set_needsCacheReMade(1);
        (*h)->set_needsShadowCacheReMade(1);
    } else if (p && IsPanelShapeKind1or11to13(h)) {
        p->panelFlags = UInt16((p->panelFlags & 0xFF00) | cornerPercent);
        p->style.set_roundRectTweenIndex(gRoundRectTweenIndex);
        p->style.set_roundRectsUseSCurveCorners(gRoundRectUseSCurve);
        gRoundRectCornerPercent = cornerPercent;
        (*h)->set_needsCacheReMade(1);
        (*h)->set_needsShadowCacheReMade(1);
    }
}

void CreateObjectFromDrag(WindowRef window, SInt32 tool)
{
    Rect& r = gFeedbackRect;
    if (EmptyRect(&r) && tool == kBodyTextTool) {
        gTextEditorCommandPending = 1;
        return;
    }
    const bool clickSized = is_click_sized(r);
    // A click takes the tool's default size; a drag smaller than the page's one point at
    // this zoom makes nothing.
    if (!EmptyRect(&r) && !clickSized && !large_enough(r, true)) {
        r = {};
        return;
    }
    switch (tool) {
    case kHeadlineTextTool:
        if (clickSized)
            give_default_size(&r, 300, 100);
        CreateTextFromDrag(window, clickSized);
        PurgeDeletedObjects();
        gTextContainerObject = nullptr;
        gTextEditorCommandPending = 1;
        break;
    case kBodyTextTool:
        if (clickSized)
            give_default_size(&r, 300, 200);
        CreatePanelFromDrag(window);
        PurgeDeletedObjects();
        gTextContainerObject = lv::list_is_empty() ? nullptr : ObjectRecHandle(gTopObjectHandle);
        gTextEditorCommandPending = 1;
        break;
    case kShapeTool:
    case kPlaceTool:
        if (clickSized)
            give_default_size(&r, 200, 200);
        CreatePanelFromDrag(window);
        PurgeDeletedObjects();
        SendControlRedrawEvent(1);
        if (tool == kPlaceTool) {
            gPlaceFileRequested = 1;
            HandleMenuCommand(SInt32(kFileMenuID) << 16 | kFileImportItem);
        }
        break;
    default:
        return;
    }
    InvalidateWindowContent(window);
    end_creation(tool);
}
