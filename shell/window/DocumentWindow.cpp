/*
 * Creates windows of the various kinds and ties each to a control block from the window table.
 * CreateDocumentWindow takes a block and lets a builder for the kind supply the window; for a
 * document it sets up the globals and calls CreateDocumentWindowForBlock, which adds the scroll
 * view, rulers and event handlers. The current document lives partly in globals, so the previous
 * document is saved to its record before they are reused, and the new one is saved to its own at
 * the end. If building a document fails, abandon undoes the partial work and returns to the
 * previous document.
 */
#include "shell/window/DocumentWindow.h"

#include "documents/DocumentServices.h"
#include "foundation/QDStateSavers.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "palettes/PaletteServices.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/FlushPolicy.h"
#include "platform/toolbox/Debugging.h"
#include "render/RenderServices.h"
#include "foundation/files/ApplicationResourceFile.h"
#include "shell/window/DocumentWindowViews.h"
#include "model/DropCalls.h"
#include "shell/pageview/PageViewLayout.h"
#include "model/PageViewState.h"
#include "shell/pageview/PageZoom.h"
#include "shell/pageview/Rulers.h"
#include "shell/pageview/ScalingScroller.h"
#include "shell/pageview/PageViewCommands.h"
#include "model/WindowTable.h"
#include "views/ViewServices.h"

#include <algorithm>
#include <cstring>

lv::UpwardCall<WindowRef()> lv::new_texture_range_window;

namespace {

constexpr SInt16 kLastWindowKind = 50;
constexpr SInt16 kTextureRangeWindowKind = 50;

const EventTypeSpec kWindowEvents[] = {
    { kEventClassWindow, kEventWindowClose },
    { kEventClassWindow, kEventWindowActivated },
    { kEventClassWindow, kEventWindowDeactivated },
    { kEventClassWindow, kEventWindowGetClickActivation },
    { kEventClassWindow, kEventWindowDragStarted },
    { kEventClassWindow, kEventWindowDragCompleted },
    { kEventClassWindow, kEventWindowBoundsChanged },
};
const EventTypeSpec kCommandEvents[] = { { kEventClassCommand, kEventCommandProcess } };
const EventTypeSpec kClickEvents[] = { { kEventClassControl, kEventControlClick } };

void report(const char* text)
{
    Str255 message;
    lv::set_pstring(message, text);
    DebugStr(message);
}

// A record that got no window goes back to the table free; the document that was current
// before is current again, so the current document never names a free slot.
void abandon(WindowControlBlock* block, WindowControlBlock* previous)
{
    // The window and the scroller data are both found through the record, so they are released
    // before it is zeroed.
    if (WindowRef window = WindowOfBlock(block))
        DisposeWindow(window);
    lv::unregister_scaling_scroller(block->wDocumentWindow.wScalingScrollerData);
    std::memset(static_cast<void*>(block), 0, sizeof *block);
    // The globals still describe the failed document. They are cleared first, so that no document
    // is current when there is no usable previous record to return to.
    gCurDocControlBlock = nullptr;
    gWorkControlBlock = previous;
    gFrontDocumentWindow = {};
    gTopObjectHandle = nullptr;
    gCurObjectHandle = nullptr;
    if (IsControlBlockInUse(previous))
        MakeDocumentCurrent(previous, true);
}

// Needs the page view to exist already, since the rulers take their length from its bounds. The
// last argument tells the views apart: 1 for the horizontal ruler, 2 for the vertical one, 0 for
// the corner where they meet.
void add_rulers(WindowRef window, ScalingScrollerData* data)
{
    HIRect bounds {};
    HIViewGetBounds(data->wPageView, &bounds);
    CreateScrollerExtraView(window, HIRectMake(0, 0, bounds.size.width, kRulerThickness), &data->wHorizRuler, 1);
    CreateScrollerExtraView(window, HIRectMake(0, 0, kRulerThickness, bounds.size.height), &data->wVertRuler, 2);
    CreateScrollerExtraView(window, HIRectMake(0, 0, kRulerThickness, kRulerThickness), &data->wRulerCorner, 0);
}

// Resets globals that belong to whichever document is current; CreateDocumentWindow has saved the
// previous document to its record by the time this runs.
void new_document_state()
{
    gTopObjectHandle = nullptr;
    gCurObjectHandle = nullptr;
    gFileIsDirty = 0;
}

}

Rect NewDocumentWindowBounds()
{
    Rect area;
    GetAvailableWindowPositioningBounds(GetMainDevice(), &area);
    return area;
}

// Expects the block to be allocated, marked as a document and already current. A null answer can
// leave a window and handlers behind in the block, which the caller must clear away with abandon.
// With `show` false the finished window stays hidden.
WindowRef CreateDocumentWindowForBlock(WindowControlBlock* block, const DocTemplate* docTemplate, Boolean show)
{
    new_document_state();
    DocumentWindowInfo& doc = block->wDocumentWindow;
    doc.wDocumentState.wTopObjectHandle = nullptr;
    doc.wDocumentState.wCurObjectHandle = nullptr;
    doc.wDocumentState.wCurKernTable = nullptr;
    doc.wDocumentState.wCurNSTextStoragePtr = {};
    doc.wDocumentState.wDocBasisImporter = {};
    doc.wDocTemplate = *docTemplate;
    const Rect bounds = NewDocumentWindowBounds();
    WindowRef window = nullptr;
    if (CreateNewWindow(kDocumentWindowClass, kWindowStandardDocumentAttributes | kWindowCompositingAttribute
                | kWindowStandardHandlerAttribute | kWindowLiveResizeAttribute,
            &bounds, &window) != noErr
        || !window) {
        report("CreateNewWindow failed!");
        return nullptr;
    }
    // The whole window, frame and title bar included, takes the screen's usable area.
    SetWindowBounds(window, kWindowStructureRgn, &bounds);
    // The record holds 32-bit references, not pointers, so the window is turned into one before it
    // is stored.
    const UInt32 ref = lv::window_reference(window);
    block->wWindow = { ref };
    block->wSavedWindow = { ref };
    gFrontDocumentWindow = { ref };
    // The name is made before it is stored: the record, in use now, must not find itself.
    Str255 name;
    MakeUntitledDocumentName(name);
    // At most 63 characters are kept. A name of 70 copies 64 bytes, the length byte included, and
    // the next line corrects that length from 70 to 63.
    std::memcpy(doc.wDocumentName, name, std::min<std::size_t>(name[0], 63) + 1);
    doc.wDocumentName[0] = UInt8(std::min<int>(name[0], 63));
    // The handlers receive the block itself as their user data, so the record must stay at the
    // same address while the window exists.
    InstallWindowEventHandler(window, HandleDocumentWindowEvent, sizeof kWindowEvents / sizeof kWindowEvents[0],
        kWindowEvents, block, nullptr);
    InstallWindowEventHandler(window, HandleDocumentWindowCommand, 1, kCommandEvents, block, nullptr);
    (void)InstallDragHandlers(window, true); // a window without drops still works
    ScalingScrollerData* data = nullptr;
    // The order of the two tests matters: the scroller reference is resolved only after
    // CreatePageScrollView has succeeded.
    if (CreatePageScrollView(block) != noErr
        || !(data = ResolveScalingScrollerData(doc.wScalingScrollerData))) {
        report(" Create sScrollView failed");
        return nullptr;
    }
    HIViewRef content = nullptr;
    HIViewFindByID(HIViewGetRoot(window), kHIViewWindowContentID, &content);
    add_rulers(window, data);
    InstallControlEventHandler(content, HandleContentSubviewClick, 1, kClickEvents, block, nullptr);
    doc.wDocumentState.wDocBasisImporter = {};
    HIViewAddSubview(content, data->wScrollView);
    // The rulers draw above the scroll view.
    for (HIViewRef ruler : { data->wHorizRuler, data->wVertRuler, data->wRulerCorner })
        if (ruler)
            HIViewSetZOrder(ruler, kHIViewZOrderAbove, data->wScrollView);
    data->wRulersShown = gRulersVisible;
    LayoutDocumentWindowViews(block, true);
    UpdateScrollerBounds(data);
    ConvertDocumentRectToView(block, data);
    SetWindowTitleWithZoom(block);
    ConstrainWindowToScreen(window, kWindowStructureRgn, 0, nullptr, nullptr);
    // A docked toolbar window keeps the top of its screen: the new window goes below it.
    ConstrainToolbarWindowToScreen();
    block->wFileType = FOUR_CHAR_CODE("ZQDX");
    {
        // The new document's working copy is private scratch (a save flushes the package it
        // makes from it): flushing each of its files to the disk kept the first page waiting.
        lv::UnflushedWritesScope unflushed;
        PrepareUntitledDocument(doc.wDocumentName);
    }
    ScaleGuidesToZoom();
    // Saved after the steps above, so that the record holds the document state as they left it and
    // a later switch of documents does not start from the earlier values.
    SaveDocStateToControlBlock(block);
    if (show)
        ShowWindow(window);
    return window;
}

// Reports nothing to the caller. A kind outside 1 to 50, or a table with no free record, leaves
// everything as it was.
void CreateDocumentWindow(SInt16 kind, Boolean show)
{
    StSaveResFile savedResFile;
    if (gAppResFile != kResFileNotOpened)
        UseResFile(gAppResFile);
    if (kind < 1 || kind > kLastWindowKind)
        return;
    // Kept before the current block is replaced further down, because both the save and a failed
    // creation need the document that was current.
    WindowControlBlock* previous = gCurDocControlBlock;
    WindowControlBlock* block = AllocateWindowControlBlock();
    if (!block)
        return;
    gWorkControlBlock = block;
    block->wOverlayHideCount = 0;
    block->wWindowKind = kind;
    // Each builder from here on returns as soon as it has a window. One that fails drops through
    // to the test for kDocumentWindowKind, where the record is zeroed and so freed.
    if (kind == kToolPaletteWindowKind) {
        WindowRef palette = nullptr;
        if (CreateToolPaletteWindow(&palette) == noErr && palette) {
            block->wWindow = { lv::window_reference(palette) };
            return;
        }
    }
    if (kind == kStylesPopupWindowKind) {
        if (WindowRef popup = CreateStylesPopupWindow()) {
            block->wWindow = { lv::window_reference(popup) };
            return;
        }
    }
    if (kind == kTextureRangeWindowKind) {
        if (WindowRef window = lv::new_texture_range_window()) {
            block->wWindow = { lv::window_reference(window) };
            return;
        }
    }
    if (kind == kToolbarWindowKind) {
        // The toolbar window's builder stores its window into the record being filled.
        gCurrentWindow = block;
        const WindowRef toolbar = CreateToolbarWindow();
        // Cleared before the result is tested, so that after a failed build the global does not
        // point at a record that is about to be zeroed.
        gCurrentWindow = nullptr;
        if (toolbar)
            return;
    }
    // The slider and grid popups are made hidden; their buttons show them.
    struct Popup {
        // The create routines return nothing and leave their window in a global. The table
        // therefore holds the global's address, which is read only after the routine has run; null
        // there means failure.
        SInt16 kind;
        void (*create)();
        WindowRef* window;
    };
    static const Popup kPopups[] = {
        { kSecondarySliderPopupWindowKind, CreateSecondarySliderPopupWindow, &gSecondarySliderPopupWindow },
        { kPrimarySliderPopupWindowKind, CreatePrimarySliderPopupWindow, &gPrimarySliderPopupWindow },
        { kOpacityMaskPopupWindowKind, CreateOpacityMaskPopupWindow, &gOpacityMaskPopupWindow },
        { kBumpMapPopupWindowKind, CreateBumpMapPopupWindow, &gBumpMapPopupWindow },
    };
    for (const Popup& popup : kPopups) {
        if (kind == popup.kind) {
            popup.create();
            if (*popup.window) {
                block->wWindow = { lv::window_reference(*popup.window) };
                return;
            }
        }
    }
    // FIXME: the other palettes, popups, toolbar and Cocoa-backed windows are built by
    // their own code as it comes; until then only these are made here.
    if (kind != kDocumentWindowKind) {
        std::memset(static_cast<void*>(block), 0, sizeof *block);
        return;
    }
    // Has to come before the zoom, template and page geometry are set below: those are globals,
    // and saving later would put the new document's values into the old document's record.
    if (previous && IsControlBlockInUse(previous))
        SaveDocStateToControlBlock(previous);
    gCurDocControlBlock = block;
    gZoomPercent = 100;
    LoadDocTemplate(SInt16(1));
    gCurDocTemplate.set_useTemplateFile(0);
    RecomputeZoomedPageRects();
    UpdatePageGeometryFromSetup();
    // The global template is passed by pointer but copied into the record, so each document keeps
    // its own template from here on.
    if (!CreateDocumentWindowForBlock(block, &gCurDocTemplate, show)) {
        abandon(block, previous);
        return;
    }
    LayoutDocumentWindowViews(block, false);
}
