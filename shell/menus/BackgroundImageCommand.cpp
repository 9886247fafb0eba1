#include "shell/menus/BackgroundImageCommand.h"

#include "documents/DocumentPackage.h"
#include "documents/DocumentServices.h"
#include "documents/ImageCatalog.h"
#include "export/ImageFileWrappers.h"
#include "foundation/AlertRequests.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/WindowTable.h"
#include "platform/files/FileSystem.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/Navigation.h"
#include "render/RenderServices.h"
#include "render/page/BackgroundPicture.h"
#include "render/page/PageBackground.h"
#include "shell/menus/DocumentCommands.h"
#include "shell/window/BasisImporters.h"

#include <cstring>

namespace {

constexpr const char* kUnreadableImage
    = "The picture could not be read as a page background (error %d). The page keeps its background.";
constexpr const char* kUncopiedImage
    = "The picture could not be copied into the document (error %d). The page keeps its background.";

// The file the user chooses in an open dialog; false when cancelled.
bool choose_image_file(std::string* path)
{
    NavDialogCreationOptions options;
    if (NavGetDefaultDialogCreationOptions(&options) != noErr)
        return false;
    options.windowTitle = CFSTR("Choose a Background Image");
    NavDialogRef dialog = nullptr;
    if (NavCreateGetFileDialog(&options, nullptr, nullptr, nullptr, nullptr, nullptr, &dialog) != noErr)
        return false;
    NavReplyRecord reply;
    bool chosen = false;
    if (NavDialogRun(dialog) == noErr && NavDialogGetReply(dialog, &reply) == noErr) {
        if (reply.validRecord) {
            const std::vector<std::string> paths = lv::file_list_paths(reply.selection);
            if (!paths.empty()) {
                *path = paths.front();
                chosen = true;
            }
        }
        (void)NavDisposeReply(&reply); // the reply's paths are copied
    }
    NavDialogDispose(dialog);
    return chosen;
}

// The image copied into the working package's contents folder under its own name, as
// the save copies it; the copy's location. A file of that name already there is
// replaced whole or not at all.
OSErr copy_into_package(const WindowControlBlock* block, const std::string& source, FSSpec* copy)
{
    const std::string package = lv::working_copy_path(block);
    const std::string name = source.substr(source.find_last_of('/') + 1);
    if (package.empty() || !lv::is_safe_package_name(name))
        return paramErr;
    const std::string target = package + "/" + kContentsFolderName + "/" + name;
    if (target != source) {
        std::string bytes;
        if (OSErr err = lv::read_whole_file(source, &bytes, true))
            return err;
        if (OSErr err = lv::write_file_atomically(target, bytes))
            return err;
    }
    return lv::spec_from_path(target, copy);
}

// The page takes the image's size in points; the image is the page background.
void take_image_page(WindowControlBlock* block, GraphicsImportComponent importer)
{
    DocTemplate& t = gCurDocTemplate;
    const Rect page = GetImporterNaturalBounds(importer);
    t.overallBounds = page;
    t.businessBounds = page;
    t.imageType = 2;
    t.imageIDType = kFileBackgroundIDType;
    t.set_customSizeDocBasis(0);
    block->wDocumentWindow.wDocTemplate = t;
    // A library picture of the former background would be drawn instead of the file.
    lv::reset_background_picture();
    UpdatePageGeometryFromSetup();
    FitViewToDocumentSetup(block);
}

}

OSErr SetDocumentBackgroundImage(const FSSpec* file)
{
    WindowControlBlock* block = gCurDocControlBlock;
    if (!IsControlBlockInUse(block) || block->wWindowKind != kDocumentWindowKind)
        return paramErr;
    std::string path;
    if (file)
        path = lv::path_from_spec(*file);
    else if (!choose_image_file(&path))
        return userCanceledErr;
    // The new image is read and copied before anything of the old one goes: a file that
    // fails leaves the document as it was.
    FSSpec chosen {}, copy {};
    OSErr err = lv::spec_from_path(path, &chosen);
    // Only a regular file is read: the image readers are not made for folders or devices.
    lv::ItemInfo item;
    if (err == noErr && (!lv::lookup_item(path, &item) || item.kind != lv::ItemKind::File))
        err = fnfErr;
    GraphicsImportComponent importer = err ? nullptr : OpenImageFileImporter(&chosen, &err);
    if (!importer) {
        if (err == noErr)
            err = paramErr;
        ShowLocalizedAlert(err, kUnreadableImage);
        return err;
    }
    if (const Rect size = GetImporterNaturalBounds(importer); EmptyRect(&size)) {
        (void)CloseGraphicsImporter(importer); // closing only frees
        ShowLocalizedAlert(paramErr, kUnreadableImage);
        return paramErr;
    }
    if ((err = copy_into_package(block, path, &copy)) != noErr) {
        (void)CloseGraphicsImporter(importer); // closing only frees
        ShowLocalizedAlert(err, kUncopiedImage);
        return err;
    }
    lv::set_document_basis_importer(block, importer);
    static_assert(sizeof(FSSpecStorage) == sizeof(FSSpec));
    std::memcpy(&block->wDocumentWindow.wBackgroundFSSpec, &copy, sizeof copy);
    take_image_page(block, importer);
    // A new background is a change the user would lose by closing without saving.
    gFileIsDirty = 1;
    block->wDocumentWindow.wDocumentState.wFileIsDirty = 1;
    InvalidateWindowContent(block->wWindow);
    return noErr;
}
