#include "shell/DocumentSaving.h"

#include "documents/DocumentPackage.h"
#include "documents/DocumentServices.h"
#include "documents/ui/SaveQuestions.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectList.h"
#include "platform/files/FileSystem.h"
#include "render/RenderServices.h"
#include "shell/window/ErrorAlerts.h"
#include "shell/window/DocumentWindowViews.h"
#include "shell/window/SaveAsSheet.h"
#include "shell/menus/DocumentCommands.h"
#include "shell/menus/WindowCommands.h"
#include "model/WindowControlBlock.h"
#include "model/WindowRefresh.h"
#include "model/WindowTable.h"

namespace {

bool same_path(const std::string& a, const std::string& b)
{
    return !a.empty() && !b.empty() && (a == b || lv::paths_name_same_item(a, b));
}

}

Boolean DocumentFilesExist(WindowControlBlock* block)
{
    const std::string saved = lv::saved_package_path(block);
    lv::ItemInfo info;
    if (saved.empty() || !lv::lookup_item(saved, &info))
        return false;
    if (info.kind != lv::ItemKind::Folder)
        return true;
    const std::string contents = saved + "/" + kContentsFolderName + "/" + kContentsFileName;
    return lv::path_is_file(contents);
}

Boolean DocumentNeedsSaving()
{
    if (!gFileIsDirty)
        return false;
    return !lv::saved_package_path(gCurDocControlBlock).empty() || CountLiveObjects() > 0;
}

WindowControlBlock* FindOpenDocumentWindow(const std::string& path)
{
    for (auto& block : gWindowTable) {
        if (!block.wWindow.ref || block.wWindowKind != kDocumentWindowKind)
            continue;
        if (same_path(lv::saved_package_path(&block), path)) {
            SelectWindow(WindowOfBlock(&block));
            return &block;
        }
    }
    return nullptr;
}

Boolean ConfirmRevertToSaved()
{
    WindowControlBlock* block = gCurDocControlBlock;
    if (!IsControlBlockInUse(block) || !DocumentNeedsSaving())
        return false;
    if (block->wOverlayHideCount > 0)
        return false;
    WindowRef window = WindowOfBlock(block);
    BringToFront(window);
    SelectWindow(window);
    LayoutDocumentWindowViews(block, true);
    SInt16 answer = kAskAnswerCancel;
    // A question that could not be asked keeps the changes.
    if (AskSaveOrDiscardChanges(kNavSaveChangesOther, block, &answer, true) != noErr)
        return false;
    return answer == kAskAnswerDontSave;
}

OSErr SaveCurrentDocument()
{
    WindowControlBlock* block = gCurDocControlBlock;
    if (!IsControlBlockInUse(block))
        return paramErr;
    if (!DocumentFilesExist(block))
        return SaveCurrentDocumentAs();
    MakeDocumentCurrent(block, false);
    OSErr err = SaveDocumentPackage(block, lv::saved_package_path(block));
    if (err)
        ShowFileErrorAlert(err, 0, true);
    else
        SetWindowTitleWithZoom(block);
    return err;
}

OSErr SaveCurrentDocumentAs()
{
    WindowControlBlock* block = gCurDocControlBlock;
    if (!IsControlBlockInUse(block))
        return paramErr;
    // The save and export file records start from the untitled name again, so a name left
    // by an earlier export never stands for this document.
    InitDefaultNameStrings();
    if (OSStatus err = RunSaveAsDialog(block, 1))
        return OSErr(err);
    RunAppModalLoopForWindow(WindowOfBlock(block));
    return lv::last_save_as_result();
}

OSErr RevertCurrentDocument()
{
    WindowControlBlock* block = gCurDocControlBlock;
    if (!IsControlBlockInUse(block) || !ConfirmRevertToSaved())
        return userCanceledErr;
    FSRef saved {};
    OSErr err = lv::ref_from_path(lv::saved_package_path(block), &saved);
    // The open reads into a fresh copy and replaces the objects only when it succeeded.
    if (!err)
        err = OpenDocumentFile(nullptr, &saved, false, true, false);
    if (err) {
        ShowOSErrorAlert(err);
        return err;
    }
    gFileIsDirty = 0;
    block->wDocumentWindow.wDocumentState.wFileIsDirty = 0;
    // The saved page may differ in size from the one shown: the view is laid out and
    // centred for it as an opened document is, so no scroll left from the larger page
    // shows empty pasteboard where the page was.
    FitViewToDocumentSetup(block);
    SetWindowTitleWithZoom(block);
    InvalidateWindowContent(block->wWindow);
    return noErr;
}

bool lv::settle_changes_before_closing(WindowControlBlock* block)
{
    if (!DocumentNeedsSaving())
        return true;
    // A save that fails is reported and the question asked once more; a second failure
    // keeps the document open rather than asking for ever.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SInt16 answer = kAskAnswerCancel;
        if (AskSaveOrDiscardChanges(kNavSaveChangesClosingDocument, block, &answer, false) != noErr)
            return false;
        if (answer == kAskAnswerDontSave)
            return true;
        if (answer != kAskAnswerSave)
            return false;
        OSErr err = SaveCurrentDocument();
        if (!err)
            return true;
        if (err == userCanceledErr)
            return false;
    }
    return false;
}
