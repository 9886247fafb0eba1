#include "palettes/LibraryShapeApply.h"

#include "model/ActiveObject.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/Undo.h"
#include "paths/ShapeEnvelopes.h"
#include "shell/ObjectShapeServices.h"
#include "shell/ShapePresets.h"
#include "shell/WindowTable.h"

void ApplyLibraryShapeToSelection(SInt16 item, SInt16 firstItem, Boolean* changed)
{
    const SInt16 index = SInt16(item - firstItem);
    ObjectRecHandle h = nullptr;
    if (GetFirstSelectedStyledObject(&h) && h && index >= 0 && index < kShapePresetCount) {
        SetActiveObject(h);
        PanelObjectData* d = lv::styled_prefix(h);
        // A path object's outline is its stored path: no preset reshapes it.
        if (d && !(*h)->customPathHandle) {
            PrepareUndo(6, 0, 8, 0);
            const bool text = lv::text_data(h) != nullptr;
            const bool circle = IsCircleShapePreset(index);
            Rect bounds;
            GetDistortionRecBounds(&d->shape, &bounds);
            DistortionRec shape = gShapeDefaults[index];
            // The band keeps the object's thickness when it already was an arc.
            if (circle && d->shape.IsCircleRec)
                shape.topPt2.v = d->shape.topPt2.v;
            lv::fit_envelope(&shape, bounds);
            shape.set_shapeHeightChar(d->shape.shapeHeightChar());
            d->shape = shape;
            (*h)->set_type(text ? (circle ? kCircleTextObject : kTextObject)
                                : (circle ? kCirclePanelObject : kPanelObject));
            gCurShapeIndex = index;
            // The preset is in place: the object's Fixed envelope and bounds follow it.
            if (text)
                ApplyShapePresetToText(index, true);
            else
                ApplyObjectTransformToSelection(index, true);
            *changed = true;
        }
    }
    BumpDocumentChangeCount();
}
