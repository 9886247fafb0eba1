#include "shell/MenuCommands.h"

#include "cocoa/CocoaServices.h"
#include "foundation/BusyCursor.h"
#include "foundation/DialogAndControlUtilities.h"
#include "model/ActiveObject.h"
#include "model/AlternateStates.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectList.h"
#include "model/PathShapes.h"
#include "model/StateSeriesEditing.h"
#include "palettes/PaletteServices.h"
#include "paths/PathServices.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Menus.h"
#include "postscript/PostScriptServices.h"
#include "render/RenderServices.h"
#include "shell/AboutWindow.h"
#include "shell/DocumentCommands.h"
#include "shell/DocumentSaving.h"
#include "shell/DialogItems.h"
#include "shell/DocumentWindowViews.h"
#include "shell/EditCommands.h"
#include "shell/ExportSheet.h"
#include "shell/Keyboard.h"
#include "shell/MenuBar.h"
#include "shell/MenuEnabling.h"
#include "shell/OpenDialog.h"
#include "shell/PageViewLayout.h"
#include "shell/PageZoom.h"
#include "shell/ProgressDialog.h"
#include "shell/Rulers.h"
#include "shell/ScalingScroller.h"
#include "shell/WindowCommands.h"
#include "shell/WindowRefresh.h"
#include "shell/WindowTable.h"
#include "tools/ToolServices.h"

UInt8 gOptionKeyDown;
UInt8 gOpenAsTemplateFlag;
UInt8 gImportFlag;
UInt8 gImportObjectsFlag;
UInt8 gExportInProgress;

namespace {
SInt32 s_last = 0;

void close_editor() { CloseCocoaTextEditor(true); }

ScalingScrollerData* current_scroller()
{
    return gCurDocControlBlock ? ResolveScalingScrollerData(gCurDocControlBlock->wDocumentWindow.wScalingScrollerData)
                               : nullptr;
}

// Make paths: every selected styled object without a stored path becomes a path object,
// from the back of the list to the front.
void make_paths_of_selection()
{
    close_editor();
    lv::rebuild_selected_object_paths(true);
}

void application_menu(SInt16 item)
{
    if (item == 1) {
        close_editor();
        ShowAboutWindow(false);
        return;
    }
    MenuCommand command = 0;
    if (gMenuHandles[kAppleMenuSlot])
        (void)GetMenuItemCommandID(gMenuHandles[kAppleMenuSlot], MenuItemIndex(item), &command);
    if (item == 4 || command == kHICommandQuit) {
        // Preferences and Quit are HI commands: the application handlers and the standard
        // handler (which turns Quit into the quit Apple event) take them.
        close_editor();
        HICommand hi {};
        hi.commandID = command ? command : FOUR_CHAR_CODE("pref");
        ProcessHICommand(&hi);
    }
}

// The image and EPS exports: nothing to export in a document without live objects; the
// progress dialog and the cursor are put back whatever the sheet did.
void export_command(OSType fileType)
{
    if (CountLiveObjects() > 0 && gCurDocControlBlock) {
        gExportInProgress = 1;
        close_editor();
        // A sheet that could not start has said why; one that ran ends the window's loop.
        if (RunExportDialog(gCurDocControlBlock, 0, fileType) == noErr)
            RunAppModalLoopForWindow(WindowOfBlock(gCurDocControlBlock));
        gExportInProgress = 0;
    }
    CloseProgressDialog();
    StopBusyCursor();
}

OSType export_type_of_item(SInt16 item)
{
    switch (item) {
    case kFileExportEpsItem: return FOUR_CHAR_CODE("ILLU");
    case kFileExportJpegItem: return FOUR_CHAR_CODE("JPEG");
    case kFileExportPngItem: return FOUR_CHAR_CODE("PNGf");
    case kFileExportTiffItem: return FOUR_CHAR_CODE("TIFF");
    case kFileExportGifItem: return FOUR_CHAR_CODE("GIFf");
    default: return 0;
    }
}

void file_menu(SInt16 item)
{
    switch (item) {
    case kFileNewItem:
        close_editor();
        NewDocument(true);
        break;
    case kFileOpenItem:
    case kFileOpenTemplateItem:
    case kFileImportItem:
        close_editor();
        gOpenAsTemplateFlag = item == kFileOpenTemplateItem;
        gImportFlag = item == kFileImportItem;
        gImportObjectsFlag = 0;
        (void)RunOpenDialog(); // a dialog that could not run has said why
        break;
    case kFileCloseItem:
        CloseFrontDocument();
        break;
    case kFileSaveItem:
        close_editor();
        (void)SaveCurrentDocument(); // a failed save has been reported
        break;
    case kFileSaveAsItem:
        close_editor();
        (void)SaveCurrentDocumentAs();
        break;
    case kFileRevertItem:
        close_editor();
        (void)RevertCurrentDocument();
        break;
    case kFilePrintItem:
        close_editor();
        // A failed job has been reported; the alignment dialog comes instead of a print.
        if (RunPrintCommand(false).templateDialogWanted)
            (void)RunPrintCommand(true);
        break;
    case kFileSavePdfItem:
    case kFileExportPictItem:
        // No object count test: an empty page still makes a PDF or a picture.
        close_editor();
        if (gCurDocControlBlock && RunExportDialog(gCurDocControlBlock, 0,
                item == kFileSavePdfItem ? FOUR_CHAR_CODE("PDFf") : FOUR_CHAR_CODE("PICT")) == noErr)
            RunAppModalLoopForWindow(WindowOfBlock(gCurDocControlBlock));
        break;
    case kFileExportEpsItem:
    case kFileExportJpegItem:
    case kFileExportPngItem:
    case kFileExportTiffItem:
    case kFileExportGifItem:
        export_command(export_type_of_item(item));
        break;
    default:
        break;
    }
}

// A guide setting of the current document: its working global and its record agree.
void toggle_guide_flag(UInt8& global, UInt8 DocumentState::*field)
{
    if (!gCurDocControlBlock)
        return;
    global = !global;
    gCurDocControlBlock->wDocumentWindow.wDocumentState.*field = global;
}

// Zoom in or out about the centre of the front document window's view.
void zoom_about_centre(UInt32 command)
{
    close_editor();
    WindowControlBlock* block = gCurDocControlBlock;
    if (!block)
        return;
    Rect bounds;
    GetPortBounds(GetWindowPort(WindowOfBlock(block)), &bounds);
    Point centre { SInt16((bounds.top + bounds.bottom) / 2), SInt16((bounds.left + bounds.right) / 2) };
    ConvertViewPointToPage(block, &centre);
    SendZoomCommandEvent(block, command, &centre);
}

void view_menu(SInt16 item)
{
    WindowControlBlock* block = gCurDocControlBlock;
    switch (item) {
    case 1:
        close_editor();
        TileDocumentWindows(false);
        break;
    case 2:
        close_editor();
        StackDocumentWindows();
        break;
    case 4: zoom_about_centre(kZoomInCommand); break;
    case 5: zoom_about_centre(kZoomOutCommand); break;
    case 6:
        close_editor();
        if (!block)
            break;
        if (ZoomToFitWindow(true, 0, nullptr, 0))
            GetDocumentContentRect(block->wWindow, &gDocumentContentRect);
        else if (ScalingScrollerData* data = current_scroller())
            ConvertDocumentRectToView(block, data);
        break;
    case 7:
        close_editor();
        if (block && current_scroller() && current_scroller()->wZoomPercent != 100) {
            GetDocumentContentRect(block->wWindow, &gDocumentContentRect);
            Rect keep = gDocumentContentRect;
            SetPageZoomCentered(block, 1.0, &keep);
        }
        break;
    case 10: ToggleToolPaletteWindow(); break;
    case 12:
        close_editor();
        if (WindowControlBlock* front = FindWindowControlBlock(FrontNonFloatingWindow()))
            SendCommandEvent(kToggleRulersCommand, WindowOfBlock(front));
        break;
    case 13:
        close_editor();
        RunMeasurementUnitDialog();
        break;
    case 15:
        close_editor();
        toggle_guide_flag(gGuidesAreVisible, &DocumentState::wGuidesAreVisible);
        if (block)
            InvalidateWindowContent(block->wWindow);
        break;
    case 16: toggle_guide_flag(gSnapToGuides, &DocumentState::wSnapToGuides); break;
    case 17: toggle_guide_flag(gGuidesAreLocked, &DocumentState::wGuidesAreLocked); break;
    case 18:
        ClearAllGuides();
        if (block)
            InvalidateWindowContent(block->wWindow);
        break;
    default:
        break;
    }
}

// Object menu items 26-32: the path combine commands, when the selection can take part.
void path_combine_command(SInt16 item)
{
    if (!CanApplyPathOperationToSelection(true))
        return;
    switch (item) {
    case 26: UniteSelectedPaths(true); SendCommandEvent(FOUR_CHAR_CODE("COCR"), nullptr); break;
    case 27: IntersectSelectedPaths(); break;
    case 28: IntersectWithFrontPath(); break;
    case 29: SubtractFrontPath(true); SendCommandEvent(FOUR_CHAR_CODE("COCR"), nullptr); break;
    case 30: SubtractFrontFromUnion(true, true); break;
    case 31: KnockOutFrontPaths(); break;
    case 32: SubtractFrontFromUnion(true, false); break;
    default: break;
    }
}

// The Zoom submenu: items 1-18 are the zoom steps; the step in effect does nothing.
void zoom_menu(SInt16 item)
{
    WindowControlBlock* block = gCurDocControlBlock;
    ScalingScrollerData* data = current_scroller();
    if (!block || !data || item < 1 || item > kZoomStepCount)
        return;
    const SInt32 percent = kZoomSteps[item - 1];
    if (data->wZoomPercent != percent)
        SendCommandEvent(ZoomCommandForPercent(percent), WindowOfBlock(block));
}

}

void HandleMenuCommand(SInt32 menuResult)
{
    s_last = menuResult;
    const SInt16 menu = SInt16(menuResult >> 16);
    const SInt16 item = SInt16(menuResult & 0xFFFF);
    gOptionKeyDown = IsKeyDown(kVK_Option) ? 1 : 0;
    // The front document window's document becomes the current one (a list made without a
    // window, as the palettes keep theirs, stays current).
    if (gCurDocControlBlock && gCurDocControlBlock->wWindow.ref)
        GetFrontDocControlBlock();
    UpdateActiveContentHandle();
    switch (menu) {
    case kApplicationMenuID: application_menu(item); break;
    case kFileMenuID: file_menu(item); break;
    case kEditMenuID: HandleEditCommand(item); break;
    case kViewMenuID: view_menu(item); break;
    case kZoomMenuID: zoom_menu(item); break;
    case kObjectStatesMenuID: HandleObjectStatesMenu(item); break;
    case kStyleLibraryMenuID:
        if (item == 1)
            ToggleStyleWorkshopWindow(false);
        break;
    case kObjectMenuID:
        if (item == kObjectMenuMakePathsItem)
            make_paths_of_selection();
        else if (item >= 26 && item <= 32)
            path_combine_command(item);
        else if (item == kObjectMenuRotateItem && SelectionHasOnlyPathKinds())
            RunSelectionParameterDialog(nullptr);
        break;
    default:
        break;
    }
    HiliteMenu(0);
    AdjustMenus();
}

SInt32 lv::last_menu_command() { return s_last; }

void lv::reset_menu_commands()
{
    s_last = 0;
    gOptionKeyDown = 0;
    gOpenAsTemplateFlag = gImportFlag = gImportObjectsFlag = 0;
    gExportInProgress = 0;
}
