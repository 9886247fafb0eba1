/*
 * Supplies the small steps around saving and importing: default export names, EPS output of a
 * page, the import file filter and the save dialog's folder buttons. The name and EPS functions
 * meet in the global gFileReply: MakeExportDefaultName puts the file name there, and
 * WriteScaledPageEPS writes to the file it describes. The folder hook keeps its progress in the
 * caller's SaveDialogFolders, so the same record must be passed for the whole life of one dialog.
 */
#include "export/ExportGlue.h"

#include "documents/records/DocumentTypes.h"
#include "render/page/BackgroundPicture.h"
#include "documents/records/DistortionLibrary.h"
#include "documents/DocumentPackage.h"
#include "documents/records/DocumentRenderScale.h"
#include "documents/records/StoredRecordConverters.h"
#include "documents/records/StyleRecordUpgrade.h"
#include "foundation/files/SupportFolder.h"
#include "documents/records/UndoSnapshots.h"
#include "model/ObjectRecords.h"
#include "documents/records/DocTemplate.h"
#include "documents/records/ResourceFlippers.h"
#include "documents/UntitledDocuments.h"
#include "documents/records/PageSetupRecord.h"
#include "documents/DocumentContentsFile.h"
#include "documents/DocumentExport.h"
#include "documents/records/DocumentLinkResources.h"
#include "documents/ImageCatalog.h"
#include "documents/ObjectPresets.h"
#include "documents/FrontDocumentPrinting.h"
#include "model/ImageFills.h"
#include "render/DrawObject.h"
#include "platform/toolbox/Navigation.h"
#include "foundation/files/FolderWalk.h"
#include "foundation/strings/MessageStrings.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/QDStateSavers.h"
#include "model/CurrentObject.h"
#include "platform/core/SafeMath.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/Sound.h"
#include "postscript/PostScriptExport.h"
#include "render/page/PageGeometry.h"
#include "model/WindowControlBlock.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Copies a Pascal string, cutting it to limit bytes: with limit 12 a 20-byte name gets length byte
// 12 and its first 12 bytes. The destination needs limit + 1 bytes, the limit may not pass 255,
// and the two strings must not overlap.
void copy_cut(StringPtr destination, const UInt8* source, std::size_t limit)
{
    const std::size_t n = std::min<std::size_t>(source[0], limit);
    destination[0] = UInt8(n);
    std::memcpy(destination + 1, source + 1, n);
}

}

// Kinds 4 and 5, 9 and 10, and 15 and 20 share a message; unlisted kinds such as 2 and 7 fall to
// 80.
SInt16 ExportNameMessage(SInt16 kind)
{
    switch (kind) {
    case 1: return 81;
    case 3: return 170;
    case 4:
    case 5: return 82;
    case 6: return 164;
    case 8: return 84;
    case 9:
    case 10: return 83;
    case 11: return 171;
    case 12: return 457;
    case 13: return 305;
    case 14: return 322;
    case 15:
    case 20: return 331;
    case 16: return 341;
    case 17: return 459;
    case 18: return 461;
    case 19: return 463;
    default: return 80;
    }
}

void MakeExportDefaultName(SInt16 kind, ConstStr255Param documentName, HFSUniStr255* uniName)
{
    Str255 name = { 0 };
    if (documentName)
        copy_cut(name, documentName, 255);
    else if (gCurDocControlBlock)
        copy_cut(name, gCurDocControlBlock->wDocumentWindow.wDocumentName, 63);
    GetMessageString(ExportNameMessage(kind));
    Str255 suffix;
    // gMessageString is a shared buffer, so the text is copied out before it is used twice below.
    CopyPString(gMessageString, suffix);
    AppendPString(name, suffix);
    // The cut comes after the suffix is added, so a long name costs the suffix its end: 60
    // characters plus a suffix of 6 keep only 3 of the suffix.
    copy_cut(gFileReply.sfFile.name, name, 63);
    if (uniName)
        AppendPStringToUniName(suffix, uniName);
}

void PrepareLayeredImageExport()
{
    gFileReply.sfType = FOUR_CHAR_CODE("8BPS");
    MakeExportDefaultName(11);
    SysBeep(1);
}

OSErr WriteScaledPageEPS(const Rect* pageRect, ConstStr255Param title, SInt32 printScalePercent, Boolean landscape,
    Rect* area)
{
    if (!pageRect)
        return paramErr;
    StSaveGWorld saved;
    Point origin = { 0, 0 };
    // Carries the page's zero point from page coordinates into view coordinates; the offset below
    // then moves the rectangle there without changing its size.
    MapPt(&origin, &gPageRect, &gPageViewRect);
    Rect r = *pageRect;
    OffsetRect(&r, SInt16(origin.h - r.left), SInt16(origin.v - r.top));
    // The part of the page from its origin, as large as the page rectangle (turned when
    // landscape), written at the print scale.
    SInt32 width = SInt32(r.right) - r.left, height = SInt32(r.bottom) - r.top;
    if (landscape)
        std::swap(width, height);
    // Rect lists top, left, bottom, right, so the height comes first. A 612 by 792 page in
    // landscape gives bottom 612 and right 792; sides too large for 16 bits are held at the limit.
    const Rect part = { 0, 0, lv::saturating_trunc<SInt16>(double(height)), lv::saturating_trunc<SInt16>(double(width)) };
    const SInt32 scale = printScalePercent > 0 ? printScalePercent : 100;
    if (printScalePercent > 0) {
        // The added half turns the truncation into rounding for positive results: start 10, size
        // 612 at 33 percent is 10 + 201.96 + 0.5 = 212.46, stored as 212.
        const auto scaled = [printScalePercent](SInt32 start, SInt32 size) {
            return lv::saturating_trunc<SInt16>(start + size * double(printScalePercent) / 100.0 + 0.5);
        };
        r.right = scaled(r.left, width);
        r.bottom = scaled(r.top, height);
    }
    // Filled before the writer runs, so the caller has the area even when writing fails.
    if (area)
        *area = r;
    return WriteDocumentEPS(gFileReply.sfFile, part, scale, title);
}

OSErr WriteDocumentWindowEPS(const Rect* pageRect, SInt32 printScalePercent, Boolean landscape, Rect* area)
{
    // The length byte 15 stands in its own literal because the D that follows is a hex digit and
    // would be read as part of the escape.
    static const UInt8 title[] = "\x0F" "Document Window";
    return WriteScaledPageEPS(pageRect, title, printScalePercent, landscape, area);
}

Boolean FilterFilesByImportKind(const CInfoPBRec* fileInfo, SInt32 importKind)
{
    if (!fileInfo)
        return true;
    // Only kind 1 looks at this flag; for the other kinds the file type alone decides.
    const bool folder = (fileInfo->ioFlAttrib & kioFlAttribDirMask) != 0;
    const OSType type = fileInfo->ioFlFndrInfo.fdType;
    const auto is = [type](const char (&code)[5]) { return type == FOUR_CHAR_CODE(code); };
    switch (importKind) {
    case 1:
        return !(folder || is("PNTG") || is("PICT") || is("EPSF") || is("ZQDC") || is("ZQDX") || is("JPEG")
            || is("GIFf") || is("PNGf") || is("TIFF")
            || (is("TEXT") && fileInfo->ioFlFndrInfo.fdCreator == FOUR_CHAR_CODE("ART5")));
    case 3: return !(is("ZQDC") || is("ZQDX"));
    case 4: return !is("PICT");
    case 5: return !is("EPSF");
    case 6: return !is("GIFf");
    case 7: return !is("JPEG");
    case 9: return !is("PNTG");
    case 10: return !is("PNGf");
    case 11: return !is("TIFF");
    default: return true;
    }
}

namespace {

struct FolderCollector {
    DialogRef dialog;
    SaveDialogFolders* state;
};

// Called by the folder walk for each item. Plain files and items without a name are passed over;
// the first folder beyond the eighth ends the walk.
void collect_folder(const CInfoPBRec* item, Boolean* quit, void* data)
{
    auto* c = static_cast<FolderCollector*>(data);
    if (!(item->ioFlAttrib & kioFlAttribDirMask) || !item->ioNamePtr)
        return;
    SaveDialogFolders& s = *c->state;
    if (s.count >= kFolderButtonCount) {
        *quit = true;
        return;
    }
    // The spec names the folder inside its parent, so parID is the parent's directory and not the
    // folder's own.
    FSSpec& folder = s.folders[s.count];
    folder.vRefNum = item->ioVRefNum;
    folder.parID = item->ioFlParID;
    copy_cut(folder.name, item->ioNamePtr, 63);
    // The title: the name cut to 12 characters and an ellipsis (U+2026 in UTF-8).
    Str255 title;
    copy_cut(title, item->ioNamePtr, 12);
    static const UInt8 ellipsis[] = { 3, 0xE2, 0x80, 0xA6 };
    AppendPString(title, ellipsis);
    ControlRef button = nullptr;
    if (c->dialog && GetDialogItemAsControl(c->dialog, SInt16(kFirstFolderButton + s.count), &button) == noErr)
        SetControlTitle(button, title);
    // Counted even when the dialog has no such button, which keeps folders[i] paired with item
    // kFirstFolderButton + i.
    ++s.count;
}

}

SInt16 SaveDialogFolderHook(DialogRef dialog, SInt16 itemHit, SaveDialogFolders* state)
{
    if (!state)
        return itemHit;
    ControlRef box = nullptr;
    const bool hasBox = dialog && GetDialogItemAsControl(dialog, kSaveOptionCheckBox, &box) == noErr;
    if (!state->started) {
        state->started = true;
        if (WindowRef window = dialog ? GetDialogWindow(dialog) : nullptr)
            GetWindowBounds(window, kWindowStructureRgn, &state->dialogBounds);
        if (hasBox)
            SetControlValue(box, state->saveOption ? 1 : 0);
        state->count = 0;
        FSSpec documents {};
        if (FindOrInstallDocumentsFolder(&documents) != -1) {
            FolderCollector collector { dialog, state };
            // A folder that cannot be listed leaves the buttons untitled.
            (void)IterateFolderTree(&gAppDocumentsFolderSpec, 1, collect_folder, &collector);
        }
        // Runs once the folders are known. The request is cleared before returning, and the answer
        // replaces whatever item this first call was given.
        if (state->openFirstFolder && state->count > 0) {
            state->openFirstFolder = false;
            state->current = state->folders[0];
            return kSaveHookFolderChanged;
        }
    }
    if (itemHit == kSaveOptionCheckBox) {
        state->saveOption = !state->saveOption;
        if (hasBox)
            SetControlValue(box, state->saveOption ? 1 : 0);
        return itemHit;
    }
    // Item 16 is index 2. A button beyond the folders found fails the range test, and its item
    // number goes back unchanged.
    const SInt16 index = SInt16(itemHit - kFirstFolderButton);
    if (index >= 0 && index < state->count) {
        state->current = state->folders[index];
        return kSaveHookFolderChanged;
    }
    return itemHit;
}
