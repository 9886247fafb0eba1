#include "palettes/LibraryApply.h"

#include "cocoa/CocoaServices.h"
#include "documents/records/StyleRecordUpgrade.h"
#include "model/ActiveObject.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "paths/ShapeEnvelopes.h"
#include "model/Undo.h"
#include "palettes/PaletteRedraw.h"
#include "palettes/StyleLibraryResources.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "render/ObjectRendering.h"
#include "render/cache/PictureWorlds.h"
#include "render/SelectionServices.h"
#include "render/page/WindowPort.h"
#include "paths/ObjectShapeServices.h"
#include "model/PaletteNotices.h"
#include "paths/ShapePresets.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"
#include "styles/ColorPalettes.h"
#include "styles/StyleLibrary.h"
#include "styles/StyleRecordRepair.h"

namespace {
// The entry of the shape library that the creation tools' shape is copied into.
constexpr SInt16 kWorkingShapeSlot = kShapePresetCount - 1;
}

SInt16 gToolShapeIndex = 0;
SInt16 gStyleListSelectedRow = -1;

namespace {
// What an object's own style keeps of its geometry when a library style replaces it.
struct KeptShape {
    UInt8 numOfSides;
    UInt8 numOfSpikes;
    StarTweenData star;
    DesignerExtraData designer;
    bool oldFillIsStroke;
    SInt16 mainFillThickness;
    SInt16 shadowFillThickness;
};

KeptShape keep(const StyleRecord& s)
{
    KeptShape k {};
    k.numOfSides = UInt8(s.numOfSides());
    k.numOfSpikes = s.numOfSpikes;
    k.star = s.starTweenData;
    k.designer = s.designerExtraData;
    k.oldFillIsStroke = s.extraStyleInfo.fillIsStroke() != 0;
    k.mainFillThickness = s.mainFillThickness;
    k.shadowFillThickness = s.shadowFillThickness;
    return k;
}

void put_back(StyleRecord& s, const KeptShape& k, const StyleRecord& old)
{
    s.set_numOfSides(k.numOfSides);
    s.numOfSpikes = k.numOfSpikes;
    s.spikePerCent = old.spikePerCent;
    s.starTweenData.set_tweenIndex(k.star.tweenIndex());
    s.starTweenData.spikeWackyPercent = k.star.spikeWackyPercent;
    s.starTweenData.innerPointiness = k.star.innerPointiness;
    s.starTweenData.set_outerPointiness(k.star.outerPointiness());
    s.designerExtraData.set_polygonTweenIndex(k.designer.polygonTweenIndex());
    s.designerExtraData.set_polygonRotation(k.designer.polygonRotation());
}

Rect grown(Rect r, SInt16 by)
{
    InsetRect(&r, SInt16(-by), SInt16(-by));
    return r;
}
}

void ApplyLibraryStyleToSelection()
{
    if (IsCocoaTextEditorVisible()) {
        SetColorPanelTarget(1);
        RedrawCocoaTextEditor();
        return;
    }
    SetColorPanelTarget(0);
    const SInt16 count = StyleLibraryCount(gStyleLibrary);
    if (count <= 0)
        return;
    bool anySelected = false;
    for (ObjectRecHandle o = GetLastObject(); o && *o; o = (*o)->PrevObjectRecH)
        if ((*o)->active() && IsStyledKind((*o)->type()))
            anySelected = true;
    if (!anySelected)
        return;
    // The entry is taken before the undo snapshot: taking it makes the active object
    // active again, which loads that object's own style index into gCurStyleIndex.
    const SInt16 chosen = gCurStyleIndex >= 0 && gCurStyleIndex < count ? gCurStyleIndex : SInt16(0);
    // One step of undo for the whole application, taken before anything changes.
    PrepareUndo(kUndoSnapshot, 0, 0, 0);
    gCurStyleIndex = chosen;

    bool changed = false;
    for (ObjectRecHandle o = GetLastObject(); o && *o; o = (*o)->PrevObjectRecH) {
        if (!(*o)->active() || !IsStyledKind((*o)->type()))
            continue;
        PanelObjectData* prefix = lv::styled_prefix(o);
        if (!prefix)
            continue;
        const Rect oldBounds = (*o)->totalImageRect;
        const bool customPanel = (*o)->type() == 9 && (*o)->customPathHandle;

        Handle data = (*o)->dataHandle;
        const SInt8 state = HGetState(data);
        HLock(data);
        prefix = lv::styled_prefix(o);
        const StyleRecord old = prefix->style;
        const KeptShape kept = keep(old);
        StyleRecord entry = *StyleLibraryEntry(gStyleLibrary, chosen);
        ConvertStyleRecordToCurrent(&prefix->style, &entry);
        prefix->styleIndex = chosen;
        StyleRecord& s = prefix->style;
        if (customPanel && (s.extraStyleInfo.fillIsStroke() || kept.oldFillIsStroke)) {
            ExtraStyleInfo& x = s.extraStyleInfo;
            x.set_outlineIsStroke(1);
            x.set_shadowOutlineIsStroke(1);
            x.set_fillIsStroke(1);
            x.set_shadowFillIsStroke(1);
            x.set_inlineStrokeType(1);
            x.set_shadowInlineStrokeType(1);
            if (kept.oldFillIsStroke) {
                s.mainFillThickness = kept.mainFillThickness;
                s.shadowFillThickness = kept.shadowFillThickness;
            }
        }
        put_back(s, kept, old);
        HSetState(data, state);

        SetActiveObject(o);
        MarkObjectChanged(o, true);
        if (gCurDocControlBlock) {
            WindowRef window = lv::window_from_reference(gCurDocControlBlock->wWindow.ref);
            Rect area = oldBounds;
            if (window && gCurrentStyleSettings.castShadow)
                GetPortBounds(GetWindowPort(window), &area);
            area = grown(area, 200);
            if (window) {
                SetPortToWindow(gCurDocControlBlock->wWindow);
                (void)InvalWindowRect(window, &area); // the content view is invalidated below in any case
                InvalidateWindowContent(window);
            }
        }
        changed = true;
    }
    if (!changed)
        return;
    BumpDocumentChangeCount();
    gFileIsDirty = 1;
    SyncPalettesToColorList();
    RefreshAllPalettes();
    ResetStyleWorkshop();
    SendControlRedrawEvent(true);
    RedrawCocoaTextEditor();
}

void SelectLibraryStyleForTool()
{
    SelectAllObjects(false);
    SetColorPanelTarget(0);
    const SInt16 row = gStyleListSelectedRow;
    if (row >= 0 && row < StyleLibraryCount(gStyleLibrary)) {
        ResetStyleWorkshop();
        gCurrentStyleSettings.keepShapeSettings = 1;
        gCurStyleIndex = row;
        StyleRecord entry = *StyleLibraryEntry(gStyleLibrary, row);
        StyleRecord current;
        ConvertStyleRecordToCurrent(&current, &entry);
        RefreshWorkshopFromStyle(&current);
        gCurrentStyleSettings.keepShapeSettings = 0;
    }
    // The tool's shape goes into the library's working slot, which new objects take.
    if (gToolShapeIndex >= 0 && gToolShapeIndex < kShapePresetCount)
        gShapeDefaults[kWorkingShapeSlot] = gShapeDefaults[gToolShapeIndex];
    gCurShapeIndex = gToolShapeIndex;
}

void ApplyLibraryShapeToSelection(SInt16 item, SInt16 firstItem, Boolean* changed)
{
    ObjectRecHandle h = nullptr;
    const SInt16 n = SInt16(item - firstItem);
    if (!GetFirstSelectedStyledObject(&h) || !h || !*h || n < 0 || n >= kShapePresetCount)
        return;
    SetActiveObject(h);
    const unsigned kind = (*h)->type();
    const bool circle = IsCircleShapePreset(n);
    const bool text = kind == kCircleTextObject || kind == kTextObject;
    const bool panel = kind == kPanelObject || kind == kCirclePanelObject;
    // A text's kind follows its layout, which this change does not redo: a text takes only
    // entries of its own kind. An object drawn by its own path has no envelope to change.
    if ((!text && !panel) || (text && circle != (kind == kCircleTextObject)) || (*h)->customPathHandle)
        return;
    gCurShapeIndex = n;
    PrepareUndo(kUndoShape, 0, 8, 0);
    PanelObjectData* d = lv::styled_prefix(h);
    if (!d)
        return;
    d->shapeIndex = n;
    // The entry replaces the envelope and is fitted into the object's place.
    d->shape.customized = 0;
    d->style.set_customized(1);
    if (panel) {
        const unsigned newKind = circle ? kCirclePanelObject : kPanelObject;
        if (newKind != kind) {
            // The old envelope's points mean nothing under the other kind (a circle record
            // keeps its band in them): the entry is fitted into the place the object had.
            Rect place;
            GetDistortionRecBounds(&d->shape, &place);
            (*h)->set_type(newKind);
            d = lv::styled_prefix(h);
            d->shape = gShapeDefaults[n];
            d->shape.IsCircleRec = circle ? 1 : 0;
            lv::fit_envelope(&d->shape, place);
            d->shape.customized = 0;
            lv::panel_data(h)->panelShapeKind = 0;
            gCurPanelShapeKind = 0;
        }
        // Only a round-ended circle band is raised to its least arc; a plain envelope's
        // corners stay where the entry put them.
        if (!circle)
            EnsureMinimumRelativeToSize(&lv::styled_prefix(h)->shape);
        ApplyObjectTransformToSelection(n, true);
    } else {
        ApplyShapePresetToText(n, true);
    }
    gFileIsDirty = 1;
    BumpDocumentChangeCount();
    SyncPalettesToColorList();
    RefreshAllPalettes();
    if (changed)
        *changed = true;
}

void lv::reset_library_apply_globals()
{
    gToolShapeIndex = 0;
    gStyleListSelectedRow = -1;
}
