#include "tools/PasteAttributes.h"

#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "render/ObjectRendering.h"
#include "shell/EditCommands.h"

void PasteStyleToSelection()
{
    if (!gStyleClipboard.styleValid)
        return;
    bool changed = false;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH) {
        if (!(*h)->active())
            continue;
        StyleRecord* style = nullptr;
        if (TextObjectData* t = lv::text_data(h))
            style = &t->style;
        else if (PanelObjectData* p = lv::panel_data(h))
            style = &p->style;
        if (!style)
            continue;
        *style = gStyleClipboard.style;
        MarkObjectChanged(h, true);
        changed = true;
    }
    if (changed) {
        gFileIsDirty = 1;
        InvalidateDocumentWindow(0);
    }
}
