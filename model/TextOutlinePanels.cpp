#include "model/TextOutlinePanels.h"

#include "cocoa/text/CocoaTypes.h"
#include "model/ActiveObject.h"
#include "model/CurrentObject.h"
#include "model/ImageFills.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "model/PathShapes.h"
#include "model/Undo.h"
#include "render/RenderServices.h"
#include "model/WindowRefresh.h"

namespace {

bool refuses(ObjectRecHandle text)
{
    return !text || !*text || !IsTextKind((*text)->type()) || IsContainedPureTypeText(text)
        || (*text)->groupingLevel() != 0 || (*text)->customPathHandle;
}

void select_only(ObjectRecHandle object)
{
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        (*h)->set_active(h == object ? 1 : 0);
    SetActiveObject(object);
}

}

void ConvertTextToOutlinePanel(ObjectRecHandle text, Boolean redraw)
{
    if (refuses(text))
        return;
    // Edits still in the editor belong to the text that is converted.
    CloseCocoaTextEditor(true);
    select_only(text);
    PrepareUndo(kUndoSnapshot, 0, 0, 0);
    // The whole text's outline, every glyph in one path, becomes the object's path.
    if (RebuildObjectPathGeometry(text, false, 0) == 0)
        return;
    ConvertTextPathToPanel(text);
    if (!IsPanelKind((*text)->type())) {
        // The panel's content could not be made: the text comes back as it was.
        PerformUndo();
        return;
    }
    select_only(text);
    MarkObjectChanged(text, true);
    if (redraw)
        InvalidateFrontDocumentWindow(0);
}
