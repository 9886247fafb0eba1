// What earlier folders may call in cocoa/. A folder earlier in the subsystem order
// includes this header (or CocoaTypes.h for record types), never the inner headers.
#pragma once

#include "cocoa/text/CocoaTypes.h"
#include "model/ObjectRecords.h"
#include "platform/cf/CFString.h"
#include "platform/core/MacTypes.h"
#include "platform/files/Files.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Menus.h"

#include <string>
#include <vector>

namespace lv {
struct PrinterDestination;  // platform/print/PrintQueues.h
struct PrinterMedia;
}

// ---- AboutBoxCredits.h ----

// The height of the credits set for the width; *bounds becomes (0, 0, height, width).
SInt16 MeasureAboutBoxCredits(Rect* bounds, SInt16 width);
// Draws the credits in black into the world, centred in the rectangle's width from its top.
// The caller erases the world first.
void DrawAboutBoxCredits(GWorldPtr world, const Rect* rect);

// ---- DelayedAlerts.h ----

namespace lv {
// The first alert waiting to be shown after the current event (0 when none); taking it
// removes it. ShowCocoaAlertDelayed (model/StateSeriesCalls.h) queues a request.
SInt16 take_pending_cocoa_alert();
// Runs what the controller was asked to do after the current event (showing the
// visualizer); the event loop calls it at each idle pass.
void run_pending_controller_requests();
// The localized title, message and button of alert 399 or 400, shown as an alert panel
// with one OK button; false for any other number or one without a title, which the
// caller shows as the numbered alert.
struct TitledAlert {
    std::string title;
    std::string message;
    std::string button;
};
bool titled_cocoa_alert(SInt16 alertID, TitledAlert* alert);
}

// ---- CocoaController.h ----

// Starting and ending the layer.
SInt32 StartCocoaLayer();
namespace lv {
// Ends the layer and forgets its state, as a new process would start (tests).
void reset_cocoa_layer();
}

// ---- TypesettingPalette.h ----

// The pointer rests on item `item` of a menu: when it is the fill-series kind or the
// letter shape menu, the typesetting palette's preview well of it shows that item.
// Answers 0.
SInt32 ShowCocoaMenuItemPreview(MenuRef menu, SInt16 item);

// ---- ProgressPanel.h ----

// The progress panel's own check (the Help menu): the panel steps from 0.1 to 1.0, and
// Cancel stops it. Answers the steps shown.
int RunProgressTest();

// ---- CocoaCursors.h ----

// Makes the drop cursor current; before the layer has made it, the black-and-white drop
// cursor of the resources.
void SetCocoaDropCursor();
// While the text editor is visible: the I-beam over its text rectangle, else the arrow,
// and true; false while it is closed.
Boolean AdjustCursorForCocoaTextEditor(Point globalMouse);

// ---- ColorPanelBridge.h ----

// Requests 0-3 are stored as they are. A larger request resolves: the text editor while
// it is shown; otherwise 5 stays 5, and anything else is the style when the active object
// is a selected styled object, else nothing.
void SetColorPanelTarget(UInt32 target);
// Loads the panel, when it is shown, from the current part's fore (1) or back (0) colour.
void SetColorPanelFromColorSpec(UInt8 fore);
// Shows the shared panel (with alpha; continuous unless workshop previews wait for the
// release) and loads it from the colour the workshop edits.
void ShowColorPanelForWorkshop();

// ---- FontMenus.h ----

// The font new text takes: unless the user has chosen a font through the panel or the
// menus, the 12-point system font (`systemFont` true: start-up and body text) or the
// bold 24-point headline font. Works before the Cocoa layer has started.
void SetDefaultFontPanelFont(Boolean systemFont);
// Orders the font panel to the front, where it stays beside the documents; its choices
// come back as font selection events.
void ShowCocoaFontPanel();
// Builds the font menus again after the installed fonts changed.
void RebuildFontMenus();
// Unchecks every Font menu item, then checks the first item that names the font new text
// takes (the font manager's selected font), when there is one.
void UpdateFontMenuCheckMarks();
// The Font menu's choice: the font of that item at the selected font's size becomes the
// font new text takes, and goes to the editor's selection while the editor is open, else
// to the selected texts.
void ApplyFontMenuItemToText(MenuItemIndex item);

// ---- GlyphToolRenderer.h ----

// Draws the glyph tool's current glyph into destRect of the port, on a light grey back
// (lightBack), a darker grey one (darkBack, the chosen tool's look) or white. The glyph is
// drawn at width × height pixels, fitted to destRect's proportions; the bitmap is made on
// the first call and keeps that call's size for the run. No glyph is drawn until the
// glyph browser has its selected-glyph cell, nor when there is no glyph-path font.
void RenderGlyphToGWorld(CGrafPtr port, const Rect* destRect, SInt32 width, SInt32 height, Boolean lightBack,
    Boolean darkBack);

// ---- PhotoLibraryImport.h ----

// Imports photo `imageIndex` (from 0) of the current album into the front document as the
// image of the target's element being edited (the style workshop's page and element).
// Nothing happens for an index outside the album, a target that is not a styled object,
// or a photo whose file is missing or not a readable image.
void ImportIPhotoImageRecord(SInt32 imageIndex, ObjectRecHandle target);
// The FSSpec of the item at a POSIX path (UTF-8). fnfErr, leaving *fileSpec as it
// was, when nothing is there; paramErr for no path.
OSStatus MakeFSSpecFromPath(CFStringRef path, FSSpec* fileSpec);
// Imports the image file at `path` as the image of the target's element being edited, as
// ImportIPhotoImageRecord does for a photo of the album. False when nothing was imported.
Boolean ImportPhotoFileIntoObject(const std::string& path, ObjectRecHandle target);
// Imports the photo selected in the media library's photos tab into the target (a panel or
// text object), keeping the style workshop's page and element. Nothing happens without a
// selected photo or for another kind of target.
void ImportMediaBrowserSelection(ObjectRecHandle target);

// ---- PrinterPopupMenus.h ----

// The measurements of a custom paper, in points, and the printer it was defined for.
struct CustomPaperInfo {
    double height, width, top, left, bottom, right;
    std::string printer;
};
// The menu holds the printers; *current the item of `currentPrinter` (compared without
// regard to case; 0 when it is not among them). No printers: the menu is left as it was.
void FillPrinterPopupMenu(MenuRef menu, const std::vector<lv::PrinterDestination>& printers,
    const std::string& currentPrinter, MenuItemIndex* current);
// The printer's papers, then the custom papers of the list file between separators and
// "Other".
void FillPaperSizePopupMenu(MenuRef menu, const std::vector<lv::PrinterMedia>& papers, const std::string& customList);
// The measurements of the custom paper named by the menu item; noErr, or fnfErr when the
// list cannot be read or holds no paper of that name (the out values are then untouched).
OSStatus GetCustomPaperInfo(MenuRef menu, MenuItemIndex item, CustomPaperInfo* info);
namespace lv {
// The user's custom paper list file.
std::string custom_paper_list_path();
}

// ---- TextEditorWindow.h ----

// Chooses container shape `shapeIndex` for the panel being edited: its shape is rebuilt
// and the editor follows it.
void OpenCocoaEditorForPanelObject(SInt16 shapeIndex);
// The editor's commands ('CRW1', 'CRW2', 'COTE'); eventNotHandledErr for any other.
OSStatus HandleCocoaTextEditorCommand(UInt32 command);
// The windows of the image tools by request code: 'CIT2' the effect window, 'IMGD' an
// image document opened from a file the user chooses. 0 for every code; an unknown code
// does nothing.
OSStatus CreateCocoaWindowOfKind(UInt32 code);
// 1 selects the whole text; 0 selects nothing (the caret stays where the selection began).
SInt32 SelectAllInCocoaTextEditor(Boolean select = true);
SInt32 DeleteInCocoaTextEditor();
// The Edit menu's text commands while the editor is open: they act on the editor's text,
// never on the document behind it. False while the editor is closed.
enum class EditorEditCommand { Undo, Redo, Cut, Copy, Paste };
Boolean EditInCocoaTextEditor(EditorEditCommand command);
// Whether the editor's text has an edit to undo (or, with `redo`, to redo).
Boolean CanUndoInCocoaTextEditor(Boolean redo);
// The name of the editor's step that Undo (or Redo) would take back ("Typing", "Paste",
// "Font", ...); empty when there is none or it has no name.
std::string CocoaTextEditorUndoActionName(Boolean redo);
// Redraws the document window's content and the open editor.
void RedrawCocoaTextEditor();

// ---- editor/EditorDocumentCommands.h ----

// The File menu's commands of the text editor's own documents, as the editor's command
// handler passes them on; eventNotHandledErr for a command that is not one of them, or
// that has nothing to act on.
OSStatus HandleEditorDocumentCommand(UInt32 command);
// Quitting with changed editor documents: a single one is asked about on its own (Save,
// Don't Save, Cancel); with several, the user first chooses to review them one by one,
// to discard all the changes, or to cancel. False when the quit is cancelled (a
// document's Cancel, or a save that failed); the documents reviewed so far stay saved.
Boolean ReviewEditorDocumentsBeforeQuit();
// Files the desktop hands the program that are the text editor's own documents (".rtf",
// ".rtfd", ".doc", ".webarchive"): they open in the editor, not as drawings.
Boolean IsEditorDocumentFile(const std::string& path);
// Opens such a file as an editor document (its window comes to the front when it is open
// already); with `print` its pages then go to the default printer without a question, and
// *printed says whether they did. noErr, or the failure with its reason on the console.
OSErr OpenEditorDocumentFile(const std::string& path, Boolean print, Boolean* printed);

// ---- CircleView.h ----

// Help > Text on a Circle: the sample window of text set on a turning circle (made on
// first use), brought to the front; its circle turns only while it is shown.
void ShowCircleViewWindow();
// Draws the newest circle view into a context (y down) with its bounds; nothing before a
// view exists. Answers 0.
OSStatus DrawCircleViewIntoContext(CGContextRef context);

// ---- TypesettingPalette.h ----

// ResetTypesettingPalette (EditorCalls.h) puts the palette into its no-active-object state.
// Loads the palette from a text object; nothing for nil. Answers 0.
SInt32 SyncTypesettingPaletteToObject(ObjectRecHandle text);
