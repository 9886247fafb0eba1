#include "model/BoxFaceAndPrerender.h"

#include "documents/StyleRecordUpgrade.h"
#include "model/AlternateStates.h"
#include "model/CurrentDocument.h"
#include "model/ObjectAccess.h"
#include "model/ObjectCreation.h"
#include "model/ObjectList.h"
#include "model/StackingOrder.h"
#include "render/DocumentRendering.h"
#include "render/ObjectRendering.h"
#include "styles/StyleLibrary.h"
#include "tools/OverlayWindow.h"

void NewBoxFaceImageObject()
{
    SetAllObjectsSelected(false);
    gCurPanelShapeKind = 0;
    RecomputePageViewRects();
    if (!NewObject(gDocPageRect, kPanelObject, nullptr, true, 0))
        return;
    ObjectRecHandle h = gTopObjectHandle;
    PanelObjectData* p = lv::panel_data(h);
    StyleRecord entry;
    CopyStyleLibraryEntry(0, &entry);
    ConvertStyleRecordToCurrent(&p->style, &entry);
    ExtraStyleInfo& extra = p->style.extraStyleInfo;
    extra.set_outlineIsStroke(1);
    extra.set_shadowOutlineIsStroke(1);
    extra.set_fillIsStroke(1);
    extra.set_shadowFillIsStroke(1);
    extra.set_inlineStrokeType(1);
    extra.set_shadowInlineStrokeType(1);
    (*h)->set_opacity(50);
    (*h)->set_marked(1);
    gBoxFaceImageObjectExists = true;
    static const char name[] = "Box Face Image";
    (*h)->objectName.length = sizeof name - 1;
    for (size_t i = 0; i + 1 < sizeof name; ++i)
        (*h)->objectName.unicode[i] = UInt8(name[i]);
    SendSelectionToBack();
    SaveDocStateToControlBlock(gCurDocControlBlock);
}

void PrerenderAllObjects()
{
    FlattenAlternateStates();
    CGrafPtr savedPort;
    GDHandle savedDevice;
    GetGWorld(&savedPort, &savedDevice);
    GWorldPtr world = nullptr;
    // A failed offscreen renders nothing; the caches are then made on demand.
    RenderDocumentToPort(&world, 100, 32);
    if (world)
        DisposeGWorld(world);
    SetGWorld(savedPort, savedDevice);
    RestoreAlternateStates();
}

void RefreshDocumentOverlay()
{
    if (gCurDocControlBlock)
        RefreshFrontOverlayWindow();
}
