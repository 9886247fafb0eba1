#include "shell/menus/MenuCommands.h"

#include "cocoa/CocoaServices.h"
#include "foundation/ui/BusyCursor.h"
#include "documents/DocumentServices.h"
#include "documents/ui/DocumentSetupDialog.h"
#include "documents/ui/PhotoshopPutDialog.h"
#include "shell/menus/BackgroundImageCommand.h"
#include "foundation/ui/DialogAndControlUtilities.h"
#include "foundation/SmallStateRoutines.h"
#include "model/ActiveObject.h"
#include "model/AlternateStates.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "model/Grouping.h"
#include "model/ObjectAccess.h"
#include "model/ObjectListUtilities.h"
#include "model/PaletteNotices.h"
#include "model/ShapeConversions.h"
#include "model/ShapeHandles.h"
#include "model/ShapeOperations.h"
#include "model/ObjectRegions.h"
#include "model/PathShapes.h"
#include "model/SelectionQueries.h"
#include "model/StackingOrder.h"
#include "model/Undo.h"
#include "model/StateSeriesEditing.h"
#include "palettes/PaletteServices.h"
#include "paths/PathServices.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Menus.h"
#include "postscript/ui/TemplateAlignmentDialog.h"
#include "postscript/ui/PageSetup.h"
#include "render/RenderServices.h"
#include "shell/window/AboutWindow.h"
#include "text/FontLookup.h"
#include "shell/menus/DocumentCommands.h"
#include "shell/DocumentSaving.h"
#include "shell/window/DialogItems.h"
#include "shell/window/DocumentWindowViews.h"
#include "shell/menus/EditCommands.h"
#include "shell/window/ErrorAlerts.h"
#include "shell/window/ExportSheet.h"
#include "shell/window/FontPanel.h"
#include "shell/events/InternetConfig.h"
#include "foundation/Keyboard.h"
#include "shell/menus/MenuBar.h"
#include "shell/menus/MenuEnabling.h"
#include "shell/menus/ObjectMenu.h"
#include "shell/window/OpenDialog.h"
#include "shell/PaletteRefresh.h"
#include "shell/pageview/PageViewLayout.h"
#include "shell/pageview/PageZoom.h"
#include "shell/window/ProgressDialog.h"
#include "shell/pageview/Rulers.h"
#include "shell/pageview/ScalingScroller.h"
#include "shell/menus/WindowCommands.h"
#include "styles/StyleServices.h"
#include "styles/ui/DistortionOptionsSheet.h"
#include "model/WindowRefresh.h"
#include "model/WindowTable.h"
#include "tools/ToolServices.h"

#include <algorithm>
#include <initializer_list>

UInt8 gOptionKeyDown;
UInt8 gExportInProgress;

namespace {
SInt32 s_last = 0;

void close_editor() { CloseCocoaTextEditor(true); }

// Composition media deliver no frames while a command's modal window is up.
struct CompositionsSuspended {
    CompositionsSuspended() { SuspendCompositionRendering(); }
    ~CompositionsSuspended() { ResumeCompositionRendering(); }
    CompositionsSuspended(const CompositionsSuspended&) = delete;
    CompositionsSuspended& operator=(const CompositionsSuspended&) = delete;
};

// Runs a sheet that was started on the current document's window until it ends.
void run_sheet(OSErr started)
{
    // A sheet that could not start has said why; one that ran ends the window's loop.
    if (started == noErr && gCurDocControlBlock)
        RunAppModalLoopForWindow(WindowOfBlock(gCurDocControlBlock));
}

ScalingScrollerData* current_scroller()
{
    return gCurDocControlBlock ? ResolveScalingScrollerData(gCurDocControlBlock->wDocumentWindow.wScalingScrollerData)
                               : nullptr;
}

void application_menu(SInt16 item)
{
    if (item == 1) {
        const CompositionsSuspended bracket;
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
        run_sheet(OSErr(RunExportDialog(gCurDocControlBlock, 0, fileType)));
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

// Document Setup: an accepted setup resizes the page and its view; a cancelled one puts
// back the page the command started from while its document is still the current one.
void document_setup_command()
{
    WindowControlBlock* block = gCurDocControlBlock;
    const DocTemplate kept = gCurDocTemplate;
    close_editor();
    if (DocumentSetupDialog())
        FitViewToDocumentSetup(block);
    else if (gCurDocControlBlock == block)
        gCurDocTemplate = kept;
    else
        RecalcPageZoom();
    WindowControlBlock* front = FindWindowControlBlock(FrontNonFloatingWindow());
    if (front && front->wWindowKind == kDocumentWindowKind && IsWindowVisible(WindowOfBlock(front)))
        InvalidateWindowContent(front->wWindow);
}

// While a window of the text editor's own documents is in front, Close, Save and Save As
// act on its document ('TFCL', 'TFSV', 'TFSA' answer eventNotHandledErr otherwise).
bool text_document_item(SInt16 item)
{
    const UInt32 command = item == kFileCloseItem ? FOUR_CHAR_CODE("TFCL")
        : item == kFileSaveItem                   ? FOUR_CHAR_CODE("TFSV")
        : item == kFileSaveAsItem                 ? FOUR_CHAR_CODE("TFSA")
                                                  : 0;
    return command && HandleCocoaTextEditorCommand(command) == noErr;
}

void file_menu(SInt16 item)
{
    if (text_document_item(item))
        return;
    switch (item) {
    case kFileNewItem: {
        const CompositionsSuspended bracket;
        close_editor();
        NewDocument(true);
        break;
    }
    case kFileOpenItem:
    case kFileOpenTemplateItem:
    case kFileImportItem:
        close_editor();
        gOpenAsTemplateFlag = item == kFileOpenTemplateItem;
        gImportFlag = item == kFileImportItem;
        gImportObjectsFlag = 0;
        (void)RunOpenDialog(); // a dialog that could not run has said why
        break;
    case kFileMediaBrowserItem:
        close_editor();
        ToggleCocoaMediaBrowser(false);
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
    case kFileRevertItem: {
        const CompositionsSuspended bracket;
        close_editor();
        (void)RevertCurrentDocument();
        break;
    }
    case kFilePrintItem: {
        const CompositionsSuspended bracket;
        close_editor();
        // Failed jobs have been reported. The answers are taken in the command's order:
        // the system's print dialog (the job as it stands, there being no such dialog
        // here), then the alignment dialog, which comes instead of a print.
        const PrintCommandResult printed = RunPrintCommand(false);
        if (printed.systemDialogWanted)
            (void)PrintFrontDocument(true);
        if (printed.templateDialogWanted)
            (void)RunPrintCommand(true);
        break;
    }
    case kFileSaveCopyItem:
        close_editor();
        if (WindowControlBlock* block = gCurDocControlBlock) {
            run_sheet(RunPutFileDialog(block, 0));
            // The copy leaves the document's own name and file as they were.
            if (IsControlBlockInUse(block))
                SetWindowTitleWithZoom(block);
        }
        break;
    case kFileSavePdfItem:
    case kFileExportPictItem:
        // No object count test: an empty page still makes a PDF or a picture.
        close_editor();
        if (gCurDocControlBlock)
            run_sheet(OSErr(RunExportDialog(gCurDocControlBlock, 0,
                item == kFileSavePdfItem ? FOUR_CHAR_CODE("PDFf") : FOUR_CHAR_CODE("PICT"))));
        break;
    case kFilePageSetupItem: {
        const CompositionsSuspended bracket;
        close_editor();
        GetDefaultPageRect(&gDefaultPageSetup.pageRect);
        if (gCurDocControlBlock)
            (void)RunPageSetup(gCurDocControlBlock); // its failure has been reported
        break;
    }
    case kFileDocumentSetupItem:
        document_setup_command();
        break;
    case kFileBackgroundImageItem:
        close_editor();
        (void)SetDocumentBackgroundImage(nullptr); // a failure has been reported, a cancel needs nothing
        break;
    case kFileExportEpsItem:
    case kFileExportJpegItem:
    case kFileExportPngItem:
    case kFileExportTiffItem:
    case kFileExportGifItem:
        export_command(export_type_of_item(item));
        break;
    default: {
        // The items the menu bar adds after the resource's (the text editor's documents
        // and preferences) go by their command IDs.
        MenuCommand command = 0;
        if (gMenuHandles[kFileMenuSlot] && GetMenuItemCommandID(gMenuHandles[kFileMenuSlot], MenuItemIndex(item), &command) == noErr
            && command)
            (void)HandleCocoaTextEditorCommand(command);
        break;
    }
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
    case 20:
        close_editor();
        (void)CreateCocoaWindowOfKind(FOUR_CHAR_CODE("CIT2")); // always 0: a window that cannot be made stays away
        break;
    case 21:
        close_editor();
        (void)CreateCocoaWindowOfKind(FOUR_CHAR_CODE("IMGD")); // always 0: a cancelled choice opens nothing
        break;
    default:
        break;
    }
}

// The active object's envelope, when the active object is a text or a panel.
DistortionRec* active_shape()
{
    PanelObjectData* d = gCurObjectHandle ? lv::styled_prefix(gCurObjectHandle) : nullptr;
    return d ? &d->shape : nullptr;
}

// The envelope options (link, mirror and curve settings) go into the active envelope.
void copy_shape_option_flags(DistortionRec* shape)
{
    shape->set_linkTopAndBot(gLinkTopAndBot);
    shape->set_mirrorTopAndBot(gMirrorTopAndBot);
    shape->set_linkLeftAndRight(gLinkLeftAndRight);
    shape->set_mirrorLeftAndRight(gMirrorLeftAndRight);
    shape->set_parallelCharacters(gParallelCharacters);
    shape->set_squareShapeSides(gSquareShapeSides);
    shape->set_precisionMapping(gPrecisionMapping);
    shape->set_curveStraightLines(gCurveStraightLines);
}

// The end of every shape command that changed the active object: it is redrawn from its
// new envelope.
void finish_shape_change(bool changed, bool markChanged)
{
    if (changed && gCurObjectHandle) {
        if (markChanged && IsStyledKind((*gCurObjectHandle)->type()) && !gShaperEditing)
            MarkObjectChanged(gCurObjectHandle, true);
        InvalidateDocumentWindow(0);
    }
    if (gCurObjectHandle)
        RecalcObjectBounds(gCurObjectHandle);
}

// The shape options sheet for the active text or panel: on OK its envelope takes the
// option flags the sheet left and is refitted.
bool run_shape_options_sheet()
{
    MakeObjectRegion(gInvalRgn, false, false, 0, false, false);
    if (!RunDistortionOptionsSheet())
        return false;
    Handle content = gCurObjectHandle && *gCurObjectHandle ? Handle((*gCurObjectHandle)->dataHandle) : nullptr;
    ConstrainShapeHandleDrag(false, content);
    DistortionRec* shape = active_shape();
    if (!shape || !IsSingleStyledSelection())
        return true;
    copy_shape_option_flags(shape);
    ConstrainShapeHandleDrag(false, content);
    if ((shape = active_shape()))
        if (DistortionRecF* f = lv::shape_f_of(gCurObjectHandle)) {
            ConvertDistortionRecToF(shape, f, nullptr);
            GetFixedShapeBounds(f, &f->boundsF);
        }
    return true;
}

void shape_menu(SInt16 item)
{
    Boolean changed = false;
    if (item == 1) {
        close_editor();
        if (!IsSingleStyledSelection())
            ShowDelayedAlert(472, false);
        else
            changed = run_shape_options_sheet();
    } else if (item >= 2 && CheckSingleStyledSelection(SInt16(item - kFirstShapeEntryItem))) {
        ApplyLibraryShapeToSelection(item, kFirstShapeEntryItem, &changed);
    }
    if (changed && !lv::list_is_empty() && CountSelectedObjects() == 1)
        finish_shape_change(true, true);
    SendControlRedrawEvent(true);
}

// Envelope options: the first four toggle link and mirror of the edges (a link and a
// mirror of the same edges exclude each other); curves and double Beziers reshape the
// active envelope.
void shape_options_menu(SInt16 item)
{
    if (!IsSingleStyledSelection()) {
        ShowDelayedAlert(437, false);
        return;
    }
    DistortionRec* shape = active_shape();
    if (!shape)
        return;
    bool changed = false, markChanged = true;
    auto toggle = [](UInt8& flag, UInt8& excluded) {
        flag = !flag;
        if (flag)
            excluded = 0;
    };
    switch (item) {
    case 1: gLinkTopAndBot = gMirrorTopAndBot = gLinkLeftAndRight = gMirrorLeftAndRight = 0; break;
    case 2: toggle(gLinkTopAndBot, gMirrorTopAndBot); break;
    case 3: toggle(gMirrorTopAndBot, gLinkTopAndBot); break;
    case 4: toggle(gLinkLeftAndRight, gMirrorLeftAndRight); break;
    case 5: toggle(gMirrorLeftAndRight, gLinkLeftAndRight); break;
    case 7:
    case 8: {
        // With Option both edges change together.
        const bool link = gOptionKeyDown && !gShaperEditing;
        gOptionKeyDown = link;
        MakeObjectRegion(gInvalRgn, false, false, 0, false, false);
        UInt8& edge = item == 7 ? shape->curveTop : shape->curveBottom;
        UInt8& other = item == 7 ? shape->curveBottom : shape->curveTop;
        edge = !edge;
        if (link)
            other = edge;
        if (edge) {
            ResetEdgeControlPoints(shape, item == 7 || link, item == 8 || link);
            markChanged = false;
        }
        changed = true;
        break;
    }
    case 10:
        MakeObjectRegion(gInvalRgn, false, false, 0, false, false);
        if (!shape->doubleBeziers()) {
            SplitEdgesIntoDoubleBeziers(shape);
            shape->set_smoothCurveJoins(1);
            markChanged = false;
        } else {
            CollapseDoubleBeziers(shape);
        }
        changed = true;
        break;
    case 11:
        if (!shape->doubleBeziers())
            break;
        MakeObjectRegion(gInvalRgn, false, false, 0, false, false);
        if (!shape->smoothCurveJoins()) {
            SmoothDoubleJoints(shape);
        } else {
            ClearSmoothJoins(shape);
            markChanged = false;
        }
        changed = true;
        break;
    case 13:
        shape_menu(1);
        return;
    default:
        break;
    }
    if (!IsSingleStyledSelection())
        return;
    copy_shape_option_flags(shape);
    SyncShapeFlagsToFixedShape();
    // The Fixed envelope takes the reshaped edges too.
    if (DistortionRecF* f = lv::shape_f_of(gCurObjectHandle); f && changed) {
        ConvertDistortionRecToF(shape, f, nullptr);
        GetFixedShapeBounds(f, &f->boundsF);
    }
    finish_shape_change(changed, markChanged);
}

// The Style Library menu: the workshop, the style browser, then the library's styles.
void style_library_menu(SInt16 item)
{
    if (item == 1) {
        ToggleStyleWorkshopWindow(false);
    } else if (item == 2) {
        Rect scratch {};
        ToggleCocoaStyleBrowser(&scratch, false);
    } else if (item >= 3) {
        if (CheckStyledSelection(SInt16(item - 4))) {
            gCurStyleIndex = SInt16(item - 4);
            ApplyLibraryStyleToSelection();
        } else {
            RefreshAllPalettes();
        }
    }
}

// Every selected text object, from the head of the list.
template <class Action> void for_each_selected_text(Action action)
{
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        if ((*h)->active() && IsTextKind((*h)->type()))
            action(h);
}

// A text whose look changed is drawn again from its text.
void redraw_changed_text(ObjectRecHandle h)
{
    if ((*h)->objectCache) {
        (*h)->set_needsCacheReMade(1);
        (*h)->set_needsShadowCacheReMade(1);
    }
    MarkObjectChanged(h, true);
    Rect around = (*h)->totalImageRect;
    InsetRect(&around, -32, -32);
    InvalidateDocumentRect(&around);
    if (gCurDocControlBlock)
        InvalidateWindowContent(gCurDocControlBlock->wWindow);
}

// Normal case, all capitals or small capitals for the selected texts; nothing happens when
// the active text already has the case asked for.
void set_text_case(bool allCaps, bool smallCaps)
{
    ObjectRecHandle target = nullptr;
    if (!gCurObjectHandle || !GetSelectedTextTarget(gCurObjectHandle, &target) || !target)
        return;
    if (bool((*target)->allCaps()) == allCaps && bool((*target)->smallCaps()) == smallCaps)
        return;
    for_each_selected_text([&](ObjectRecHandle h) {
        (*h)->set_allCaps(allCaps);
        (*h)->set_smallCaps(smallCaps);
        if (smallCaps)
            (*h)->zqExtraInfo.smallCapsHeightPerCent = SmallCapsPercent(0);
        (void)SyncTypesettingPaletteToObject(h); // the palette only shows the text's settings
        redraw_changed_text(h);
    });
}

void text_effects_menu(SInt16 item)
{
    switch (item) {
    case 1: ShowFontPanel(); break;
    case 2: SendCommandEvent(FOUR_CHAR_CODE("chrp"), nullptr); break;
    case kTypesettingPaletteItem:
    case 4: ToggleCocoaTextAttributesPanel(false); break;
    case 8: set_text_case(false, false); break;
    case 9: set_text_case(true, false); break;
    case 10: set_text_case(false, true); break;
    default:
        if (item >= 12 && item <= 18) {
            ObjectRecHandle text = nullptr;
            if (GetFirstSelectedPlainText(&text) && text) {
                SetActiveObjectOrFallback(text);
                if (item == 12)
                    (void)ClearTextColorAndRefresh(false, 1, false); // it redraws what it changed
                else
                    (void)ClearTextColorAndRefresh(true, SInt16(item - 12), false);
            }
        } else if (item > 19 && gCurObjectHandle && CheckTextSelection(true, true)) {
            // A text effect: its resource id is the item number plus 980.
            const UInt16 effect = UInt16(item + 980);
            if (IsTextKind((*gCurObjectHandle)->type()) && (*gCurObjectHandle)->zqExtraInfo.staticWackyResID == effect)
                break;
            for_each_selected_text([&](ObjectRecHandle h) {
                ZQObjAuxInfo& aux = (*h)->zqExtraInfo;
                aux.staticWackyResID = effect;
                aux.wackyOffsetSetting = 0;
                aux.wackyLevelSetting = 100;
                redraw_changed_text(h);
                (void)SyncTypesettingPaletteToObject(h);
            });
        }
        break;
    }
    SendControlRedrawEvent(true);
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

namespace {

void handle_menu_command(SInt32 menuResult)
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
    case kDeveloperMenuID: lv::developer_menu_command(item); break;
    case kObjectStatesMenuID: HandleObjectStatesMenu(item); break;
    case kStyleLibraryMenuID: style_library_menu(item); break;
    case kShapeMenuID: shape_menu(item); break;
    case kShapeOptionsMenuID: shape_options_menu(item); break;
    case kTextEffectsMenuID: text_effects_menu(item); break;
    case kFontMenuID:
        if (ValidateTextSelection())
            ApplyFontMenuItemToText(MenuItemIndex(item));
        break;
    case kObjectMenuID: HandleObjectMenuCommand(item); break;
    case kHelpMenuID: {
        // The program's Help items are commands (Check for Updates, the progress panel's
        // check), answered by the application's handlers.
        MenuCommand command = 0;
        MenuRef help = GetMenuHandle(kHelpMenuID);
        if (help && GetMenuItemCommandID(help, MenuItemIndex(item), &command) == noErr && command) {
            HICommand hi {};
            hi.commandID = command;
            ProcessHICommand(&hi);
        }
        break;
    }
    default:
        break;
    }
    HiliteMenu(0);
    AdjustMenus();
}

const lv::InstallUpwardCall g_install_handle_menu_command(lv::handle_menu_command, handle_menu_command);

}

SInt32 lv::last_menu_command() { return s_last; }

void lv::reset_menu_commands()
{
    s_last = 0;
    gOptionKeyDown = 0;
    gOpenAsTemplateFlag = gImportFlag = gImportObjectsFlag = 0;
    gExportInProgress = 0;
}
