/*
 * Opens and closes document windows, fits the page view to its window, and carries out the
 * caching, background-object and printing commands. Most routines work on shared globals for the
 * current document: gCurDocControlBlock, gZoomPercent, gCurDocTemplate and gFileIsDirty. A routine
 * that may have to back out therefore saves the values it needs before it starts. Closing and a
 * cancelled New both end in discard_document, after which the front document is looked up again.
 * Two file-local routines are reached from outside through the InstallUpwardCall objects that
 * register them.
 */
#include "shell/menus/DocumentCommands.h"

#include "cocoa/CocoaServices.h"
#include "documents/DocumentPackage.h"
#include "documents/DocumentServices.h"
#include "documents/ui/DocumentSetupDialog.h"
#include "palettes/PaletteServices.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectDeletion.h"
#include "model/Undo.h"
#include "platform/toolbox/Sound.h"
#include "render/RenderServices.h"
#include "shell/DocumentSaving.h"
#include "foundation/strings/MessageStrings.h"
#include "model/ObjectBounds.h"
#include "model/ObjectList.h"
#include "platform/toolbox/Menus.h"
#include "shell/menus/MenuBar.h"
#include "shell/menus/MenuEnabling.h"
#include "shell/window/BasisImporters.h"
#include "shell/window/DocumentWindow.h"
#include "shell/window/DocumentWindowViews.h"
#include "shell/window/ToolPaletteWindow.h"
#include "shell/pageview/PageViewLayout.h"
#include "model/PageViewState.h"
#include "shell/pageview/PageZoom.h"
#include "shell/pageview/Rulers.h"
#include "shell/pageview/ScalingScroller.h"
#include "render/page/ZoomedPage.h"
#include "shell/menus/WindowCommands.h"
#include "model/WindowTable.h"
#include "tools/ToolServices.h"
#include "paths/PathServices.h"
#include "paths/ShapeOutlines.h"
#include "paths/GlyphOutlines.h"
#include "paths/commands/PathCommandServices.h"
#include "platform/fonts/Fonts.h"
#include "platform/print/PrintQueues.h"
#include "platform/core/Memory.h"
#include "postscript/PrintingState.h"
#include "postscript/PrintJob.h"
#include "postscript/ui/PrintOptionsDialog.h"

#include <cstdio>

#include <algorithm>

Rect gWindowSizeLimitRect;
bool (*lv::g_printer_accepts_mime)(const std::string&, const std::string&) = lv::printer_accepts_mime;

namespace {
// Must stay in ascending order: FitZoomStep keeps the last entry that is not above its percentage,
// and the first entry serves as the floor.
constexpr SInt32 kFitSteps[] = { 25, 50, 75, 100, 150, 200, 250, 300, 350, 400, 450, 500 };
// How far past an object's image a cache-mode change redraws.
constexpr SInt16 kCacheRedrawMargin = 32;

// Empties the document, closes its window, frees its block and deletes its private working
// copy (a document never saved has one too).
void discard_document(WindowControlBlock* block)
{
    // These three calls take no block and act on the current document, so the block passed in has
    // to be the current one and gCurDocControlBlock may be cleared only after them.
    ResetUndo();
    ClearAllGuides();
    DeleteAllObjects();
    // The reference is fetched while the block still has it; wWindow is emptied below, but
    // DisposeWindow needs the window at the end.
    WindowRef window = WindowOfBlock(block);
    DisposeOverlayWindow(block);
    lv::set_document_basis_importer(block, nullptr);
    block->wWindow = {};
    block->wSavedWindow = {};
    if (gFrontDocumentWindow.ref == lv::window_reference(window))
        gFrontDocumentWindow = {};
    // Cleared before the window goes, so nothing that runs while it is being disposed finds the
    // dying document as the current one.
    gCurDocControlBlock = nullptr;
    DisposeWindow(window);
    (void)DeleteDocumentWorkingCopy(block); // nothing is left to lose when it fails
    // Another document's window may carry the menus now; with none, their own window does.
    MoveToolPaletteBelowMenuBarWindow();
}
}

SInt32 SnapToZoomStep(SInt32* percent)
{
    *percent = FitZoomStep(*percent);
    return *percent;
}

void SetObjectCacheMode(SInt32 mode)
{
    if (mode == gObjectCacheMode)
        return;
    // Stored before the walk, so that whatever the loop calls already sees the new mode.
    gObjectCacheMode = mode;
    for (ObjectRecHandle h = GetLastObject(); h && *h; h = (*h)->PrevObjectRecH) {
        if (!IsStyledKind((*h)->type()))
            continue;
        // Only an object that holds a cache and is not already flagged for remaking gets marked.
        // In bypass mode none is marked, yet the area of each styled object is still redrawn.
        if (!IsCacheBypassMode() && (*h)->objectCache && !(*h)->needsCacheReMade())
            MarkObjectChanged(h, true);
        Rect around = (*h)->totalImageRect;
        // A negative inset enlarges the rectangle: edges at 100 and 200 become 68 and 232.
        InsetRect(&around, -kCacheRedrawMargin, -kCacheRedrawMargin);
        InvalidateDocumentRect(&around);
    }
    if (gCurDocControlBlock)
        InvalidateWindowContent(gCurDocControlBlock->wWindow);
}

void ToggleBackgroundObject()
{
    ObjectRecHandle h = GetLastObject();
    if (!h || !*h)
        return;
    // Both flags must be set for the object to be released. One that is merely locked takes the
    // other branch and becomes the background, which also deselects it and ends its role as a
    // die-cut object.
    if ((*h)->locked() && (*h)->isBackgroundObject()) {
        (*h)->set_locked(0);
        SelectAllObjects(false);
    } else {
        (*h)->set_locked(1);
        (*h)->set_active(0);
        (*h)->set_isBackgroundObject(1);
        (*h)->set_backgroundObjectPrints(1);
        (*h)->set_isDieCutObject(0);
        (*h)->set_dieCutObjectPrints(0);
    }
    if (WindowControlBlock* front = FindWindowControlBlock(FrontNonFloatingWindow()))
        InvalidateWindowContent(front->wWindow);
}

void NoOpExportHook(SInt32) { }
void NoOpStartupHookA() { }
void NoOpStartupHookB() { }
void NoOpStartupHookC() { }
void UpdateFontMenuForwarder() { UpdateFontMenuCheckMarks(); }
void ResetUndoForwarder() { ResetUndo(); }

namespace {
// Returns 1 only when the document is gone. It returns 0 with no block in use, while the block's
// overlay hide count is above zero, or when the changes were not settled.
SInt16 close_front_document()
{
    WindowControlBlock* block = gCurDocControlBlock;
    if (!IsControlBlockInUse(block) || block->wOverlayHideCount > 0)
        return 0;
    // The working globals hold the current document's latest state (its changed flag
    // among them): the record is brought up to date before it is read back.
    SaveDocStateToControlBlock(block);
    LoadDocStateFromControlBlock(block);
    // Cancelled, or a save that failed: the document stays open and unchanged.
    if (!lv::settle_changes_before_closing(block))
        return 0;
    discard_document(block);
    // The discard left no current document; this lets the one now in front take over, as after a
    // cancelled setup in NewDocument.
    GetFrontDocControlBlock();
    return 1;
}
}

const lv::InstallUpwardCall g_install_close_front_document(lv::close_front_document, close_front_document);

void NewDocument(Boolean askSetup)
{
    // Creating the window can change the global zoom, so the old value is kept for the two ways
    // out that leave no new document: a failed creation and a cancelled setup.
    const SInt32 zoom = gZoomPercent;
    CreateDocumentWindow(kDocumentWindowKind, true);
    WindowControlBlock* block = gCurDocControlBlock;
    if (!block || !block->wWindow.ref) {
        gZoomPercent = zoom;
        return;
    }
    // A fresh slot's record is all zeros, which would read as a move: the new page starts
    // in the empty state, with nothing to undo.
    ResetUndo();
    lv::name_tool_palette_item(kHideToolPaletteMessage);
    if (askSetup) {
        // The dialog works on the global template, so a copy is taken before it opens.
        const DocTemplate kept = gCurDocTemplate;
        if (DocumentSetupDialog()) {
            FitViewToDocumentSetup(block);
            if (gZoomPercent != 100)
                ScrollToShowRect(100, false);
        } else {
            discard_document(block);
            gZoomPercent = zoom;
            // The document that comes to the front keeps its own page; only with none left
            // does the page setup go back to the one the dialog started from.
            if (!GetFrontDocControlBlock())
                gCurDocTemplate = kept;
            return;
        }
    }
    if (gCurDocControlBlock && gCurDocControlBlock->wWindow.ref)
        InvalidateWindowContent(gCurDocControlBlock->wWindow);
}

void FitViewToDocumentSetup(WindowControlBlock* block)
{
    // The zoomed page is worked out first because the scroller's bounds and the view conversion
    // below follow from it. Without a block this is the only step done.
    RecalcPageZoom();
    if (!block)
        return;
    if (ScalingScrollerData* data = ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData)) {
        UpdateScrollerPageBounds(data);
        ConvertDocumentRectToView(block, data);
    }
}

namespace {

// ScrollToShowRect: the current document's page view zoomed to the percentage.
void scroll_to_show_rect(SInt32 percent, Boolean selectedOnly)
{
    if (gCurDocControlBlock) {
        SetPortToWindow(gCurDocControlBlock->wWindow);
        // gDocumentContentRect is shared by all documents, so it is refilled from the current
        // window before the zoom is applied.
        GetDocumentContentRect(gCurDocControlBlock->wWindow, &gDocumentContentRect);
    }
    ApplyZoomToDocument(percent, false, Point {}, Point {}, selectedOnly, false);
}

const lv::InstallUpwardCall g_install_scroll_to_show_rect(lv::scroll_to_show_rect, scroll_to_show_rect);

}

SInt32 FitZoomStep(SInt32 percent)
{
    // Starting from the lowest step gives 25 for anything smaller, zero and negative values
    // included. Otherwise the percentage is rounded down: 130 gives 100, and 900 gives 500.
    SInt32 step = kFitSteps[0];
    for (SInt32 s : kFitSteps)
        if (percent >= s)
            step = s;
    return step;
}

Boolean ZoomToFitWindow(Boolean centreOnly, SInt32 maxPercent, const Rect* r, SInt32)
{
    WindowControlBlock* block = gCurDocControlBlock;
    ScalingScrollerData* data = block ? ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData) : nullptr;
    if (!data)
        return false;
    GetDocumentContentRect(block->wWindow, &gDocumentContentRect);
    const SInt32 areaW = gDocumentContentRect.right - gDocumentContentRect.left;
    const SInt32 areaH = gDocumentContentRect.bottom - gDocumentContentRect.top;
    // Rect lists top, left, bottom, right, which is why the vertical page size comes before the
    // horizontal one.
    const Rect fit = r ? *r : Rect { 0, 0, gPageSize.v, gPageSize.h };
    // At least 1 each way, since both sizes are divisors below and an empty rectangle would divide
    // by zero.
    const SInt32 w = std::max(fit.right - fit.left, 1), h = std::max(fit.bottom - fit.top, 1);
    // The proportional fit, in integers: the smaller of the two scales wins.
    const SInt32 fittedW = std::min<SInt32>(areaW, w * areaH / h);
    // For a page 612 wide and 792 high in an area of 800 by 600, the fitted width is min(800, 463)
    // = 463, so p is 46300 / 612 = 75.
    SInt32 p = fittedW * 100 / w;
    // A given rectangle is measured at the current zoom, so its fit is relative to that: 200 at a
    // zoom of 50 means 100.
    if (r)
        p = p * data->wZoomPercent / 100;
    // Zero or a negative maximum means no cap. The cap comes before the snapping, so a maximum of
    // 120 ends at the 100 step.
    if (maxPercent > 0 && maxPercent < p)
        p = maxPercent;
    const SInt32 step = FitZoomStep(p);
    // Only a whole-page, centre-only request stops early at an unchanged step; the others go on to
    // centre the view again.
    if (!r && centreOnly && data->wZoomPercent == step)
        return false;
    // Zooming changes the view and not the document, so the flag is put back after the calls that
    // might set it.
    const UInt8 dirty = gFileIsDirty;
    const SInt32 before = data->wZoomPercent;
    Rect keep = gDocumentContentRect;
    SetPageZoomCentered(block, step / 100.0, &keep);
    ConvertDocumentRectToView(block, data);
    gFileIsDirty = dirty;
    // The zoom is read back from the scroller, so the answer reflects what was really applied and
    // not the step asked for.
    return data->wZoomPercent != before;
}

void MapPageSizePoint(Point* pt)
{
    // An empty rectangle gives no scale to map with; the point then stays as it is.
    if (pt && !EmptyRect(&gPageRect) && !EmptyRect(&gPageViewRect))
        MapPt(pt, &gPageRect, &gPageViewRect);
}

SInt32 ShowGlyphOutlineSamples()
{
    GrafPtr port = nullptr;
    GetPort(&port);
    if (!port)
        return 0;
    Rect bounds;
    GetPortBounds(port, &bounds);
    Str255 family;
    GetFontName(gCurTextFont, family);
    SInt32 drawn = 0;
    if (family[0] != 0 && SetUpGlyphOutlineFont(family, 0)) {
        for (UInt32 ch = 32; ch <= 200; ++ch) {
            // Each character starts from an empty node list, or its outline would be added to the
            // previous one.
            ResetPathNodeList();
            BuildGlyphSampleOutline(ch, false);
            drawn += DrawDemoGlyphOutline(&bounds, false);
        }
    }
    EraseRect(&bounds);
    return drawn;
}

void PrintFileIfPrinterAcceptsMime(const std::string& file, const std::string& mimeType)
{
    UInt32 session = 0;
    if (PMCreateSession(&session) != noErr)
        return;
    PrintJobOptions job;
    if (RunPrintOptionsDialog(&job) == kPrintOptionsPrint) {
        if (lv::g_printer_accepts_mime(job.printer, mimeType)) {
            // The job title is the file name without its folders: "/tmp/label.pdf" gives
            // "label.pdf", and a name without a slash is used whole.
            const auto slash = file.find_last_of('/');
            const std::string title = slash == std::string::npos ? file : file.substr(slash + 1);
            if (PMSessionSetJob(session, job.printer, title, job.copies, job.media) == noErr)
                (void)PMPrinterPrintWithFile(session, file); // a refused job was shown by the sender
        } else if (!mimeType.empty()) {
            std::printf("Mime type %s isn't supported by the printer\n", mimeType.c_str());
        } else {
            std::printf("Mime type wasn't supported by the printer\n");
        }
        // Standard output may be buffered; flushing makes the message appear at once.
        std::fflush(stdout);
    }
    (void)PMRelease(session); // the session was made here: its release cannot fail
}

void InitWorkingBuffers()
{
    CompactMem(-1);
    AllocatePathNodeArrays(kInitialNodeArraySize);
    const Rect screen = GetMainDevice()->gdRect;
    // On a screen of 1920 by 1080 this allows heights from 40 to 1056 and widths from 60 to 1916.
    gWindowSizeLimitRect = { 40, 60, SInt16(screen.bottom - screen.top - 24), SInt16(screen.right - screen.left - 4) };
}
