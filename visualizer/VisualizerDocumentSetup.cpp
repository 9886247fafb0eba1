// Choosing a box or a bag in the visualizer makes the document that kind of package, as
// the document setup does: its fold-up template is worked out again and the page follows
// it. A change of kind is one undo step, which gives back the document's kind, page and
// construction with its objects.
#include "visualizer/ZQVisualizer.h"

#include "documents/records/PageSetupRecord.h"
#include "documents/records/RecordServices.h"
#include "documents/ui/DocumentSetupDialog.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectList.h"
#include "model/Undo.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"
#include "render/RenderServices.h"
#include "visualizer/ModelGallery.h"
#include "visualizer/records/FoldUpTemplateGeometry.h"

namespace {

// The bag keeps its own construction type; only its kind and the layout marks change.
constexpr UInt16 kBagHiddenMarks = 0x02C0;

void make_bag()
{
    DocTemplate& t = gCurDocTemplate;
    t.docSetupDocKind = kDocKindGiftBag;
    t.flags20 = UInt16(t.flags20 & ~kBagHiddenMarks);
}

// The template's new bounds become the page's, or an empty template takes the page's.
void fit_page_and_redraw()
{
    FitPageToTemplateBounds();
    InvalidateDocumentWindow(0);
    ClampPageToMaximumSize();
}

}

bool ZQVisualizer::setUpDocumentForModel(SInt16 model)
{
    WindowControlBlock* block = gCurDocControlBlock;
    if ((model != 2 && model != 3) || !block || block->wWindowKind != kDocumentWindowKind)
        return false;
    DocTemplate& t = gCurDocTemplate;
    const UInt8 kind = model == 2 ? kDocKindFoldUpBox : kDocKindGiftBag;
    const DocTemplate before = t;
    const bool newKind = t.docSetupDocKind != kind;
    if (newKind) {
        // Another kind: its default setup, as the document setup's kind buttons give it.
        SelectDocKindInSetupDialog(kind);
        if (t.docSetupDocKind != kind)
            (void)SetDocKind(kind); // the kind's saved setup was not found: its sizes stay
        // A document that never was a package has no sizes yet: it takes those of the
        // package the visualizer shows.
        ConstructionDescription& c = t.foldUpDescription;
        if (!(c.foldUpWidth > 0) || !(c.foldUpHeight > 0) || !(c.foldUpDepth > 0))
            GiveConstructionSampleSizes(kind, &c);
    } else if (kind == kDocKindFoldUpBox) {
        (void)SetDocKind(kind); // cannot fail for a kind of the list
    } else {
        make_bag();
    }
    ComputeFoldUpTemplateGeometry();
    // A construction without a size makes no fold-up: the document stays as it was, and
    // the last undo step stays the user's.
    if (t.docSetupDocKind != kind) {
        t = before;
        block->wDocumentWindow.wDocTemplate = before;
        UpdatePageGeometryFromSetup();
        return false;
    }
    if (newKind) {
        // The undo step keeps the setup as it was before the change.
        const DocTemplate after = t;
        t = before;
        PrepareUndo(kUndoSnapshot, 0, 0, 0);
        KeepPageSetupWithUndoSnapshot();
        t = after;
    }
    fit_page_and_redraw();
    gFileIsDirty = 1;
    SaveDocStateToControlBlock(block);
    // The artwork on the model is made again for the new page.
    BumpDocumentChangeCount();
    // The visualizer follows the kind it made itself: no reload of the settings, which
    // would put back the family's first model.
    m_docKind = kind;
    return true;
}
