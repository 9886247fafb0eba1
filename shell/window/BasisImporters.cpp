#include "shell/window/BasisImporters.h"

#include "foundation/ResetRegistry.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "render/page/PageBackground.h"

#include <unordered_map>

namespace {

// The importers by reference, and the next reference handed out (0 is none).
struct BasisImporterTable {
    std::unordered_map<UInt32, GraphicsImportComponent> importers;
    UInt32 next = 1;
};
BasisImporterTable g_basis_importers;

// The current document's background image: the page background renderer's call.
OSErr draw_current_basis_image(CGrafPtr port, const Rect* rect, Boolean followScrolling)
{
    GraphicsImportComponent importer = lv::document_basis_importer(gCurDocControlBlock);
    return importer ? DrawImageFileWithImporter(importer, port, rect, followScrolling) : OSErr(noErr);
}

const lv::InstallUpwardCall g_install_draw_basis_image(lv::draw_document_basis_image, draw_current_basis_image);

}

GraphicsImportComponent ResolveBasisImporter(Ref32<DocumentImporterObject> ref)
{
    auto it = g_basis_importers.importers.find(UInt32(ref.ref));
    return it == g_basis_importers.importers.end() ? nullptr : it->second;
}

namespace lv {

GraphicsImportComponent document_basis_importer(const WindowControlBlock* block)
{
    if (!block || block->wWindowKind != kDocumentWindowKind)
        return nullptr;
    return ResolveBasisImporter(block->wDocumentWindow.wDocumentState.wDocBasisImporter);
}

void set_document_basis_importer(WindowControlBlock* block, GraphicsImportComponent importer)
{
    if (!block || block->wWindowKind != kDocumentWindowKind) {
        (void)CloseGraphicsImporter(importer); // closing only frees
        return;
    }
    Ref32<DocumentImporterObject>& slot = block->wDocumentWindow.wDocumentState.wDocBasisImporter;
    if (auto it = g_basis_importers.importers.find(UInt32(slot.ref)); it != g_basis_importers.importers.end()) {
        (void)CloseGraphicsImporter(it->second); // closing only frees
        g_basis_importers.importers.erase(it);
    }
    slot = {};
    if (!importer)
        return;
    // A reference is never handed out twice, even after 2^32 images: 0 is skipped.
    UInt32 ref = g_basis_importers.next++;
    if (ref == 0)
        ref = g_basis_importers.next++;
    g_basis_importers.importers[ref] = importer;
    slot = { ref };
}

void reset_basis_importers()
{
    for (auto& [ref, importer] : g_basis_importers.importers)
        (void)CloseGraphicsImporter(importer); // closing only frees
    g_basis_importers = {};
}

std::size_t basis_importer_count() { return g_basis_importers.importers.size(); }

}

namespace {
// Before the shell's reset (50) clears the window records that refer to them.
const lv::RegisterReset g_reset_basis_importers("basis importers", 49, lv::reset_basis_importers);
}
