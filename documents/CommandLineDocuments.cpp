/*
 * Opens each given path as a document of its own, reports the outcome in one line and tears the
 * document down before the next. The control block, the image catalog and the untitled package are
 * set up before OpenDocumentFile loads into them, and one temporary folder serves the whole run.
 */
#include "documents/CommandLineDocuments.h"

#include "documents/DocumentContentsFile.h"
#include "documents/DocumentPackage.h"
#include "documents/ImageCatalog.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectList.h"
#include "render/ObjectRendering.h"
#include "model/PageViewState.h"
#include "model/WindowControlBlock.h"
#include "platform/files/FileSystem.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>

int lv::open_command_line_documents(int count, const char* const* paths, std::FILE* report)
{
    int failures = 0;
    CreateTemporaryFolder();
    for (int i = 0; i < count; ++i) {
        const std::string resolved = lv::resolved_path(paths[i] ? paths[i] : "");
        if (resolved.empty()) {
            std::fprintf(report, "%s: no such file or folder\n", paths[i]);
            ++failures;
            continue;
        }
        auto block = std::make_unique<WindowControlBlock>();
        block->wWindowKind = kDocumentWindowKind;
        MakeDocumentCurrent(block.get(), false);
        NewImageCatalog(block.get());
        // A Pascal string: the first byte, hex 0a, is the length 10 of the name that follows.
        static const UInt8 kUntitled[] = "\x0aUntitled-1";
        InitNewDocumentPackage(kUntitled);
        FSRef item;
        OSErr err = ref_from_path(resolved, &item);
        if (!err)
            err = OpenDocumentFile(nullptr, &item, false, false, true);
        if (err) {
            std::fprintf(report, "%s: cannot be opened (error %d%s%s)\n", paths[i], int(err),
                *last_contents_error() ? ": " : "", last_contents_error());
            ++failures;
        } else {
            std::fprintf(report, "%s: %d objects\n", paths[i], int(CountObjects()));
        }
        // Runs after a failed open too, since objects may have been read by then. It must finish
        // while block is alive, and the reset globals let the next document start afresh.
        DeleteAllObjects();
        DeleteDocumentWorkingCopy(block.get());
        DisposeImageCatalog(block.get());
        lv::reset_object_model_globals();
    }
    release_temporary_folder();
    return failures ? 1 : 0;
}
