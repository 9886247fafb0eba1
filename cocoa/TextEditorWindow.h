// The styled-text editor as the rest of the program reaches it: opening it on a text
// object or container panel, following the current object, editing commands, zoom,
// the screen rectangle and closing it with or without writing the text back.
//
// The editor edits in place: while it is open its views are children of the current
// document window, over its page view: the canvas (the page dimmed around the text) and,
// in front, the text view where the object lies on the page, at the page's zoom and
// scroll. The document window stays shown; a click outside the text ends editing with the
// text kept. The views live in a window of their own, hidden, while the editor is closed,
// and open there when there is no document window.
#pragma once

#include "cocoa/CocoaServices.h"  // what other folders call here is declared there

#include "cocoa/text/EditorCalls.h"
#include "model/ObjectRecords.h"
#include "platform/appkit/AttributedString.h"
#include "platform/core/MacTypes.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/quickdraw/Quickdraw.h"

#include <string>

class ZQTextStorage;
class ZQTextView;
class LayoutCanvasView;

// The container panel whose text the editor edits (none for free text): the panel the
// body-text tool made or clicked (`gTextContainerObject`), one variable under both names
// so that the editor opens on the panel the tool chose. And an object named for the next
// opening of the editor, used once.
extern ObjectRecHandle& gEditorContainerPanel;
extern ObjectRecHandle gPendingEditorObject;
// The editor's window once it is made; null before.
extern WindowRef gCocoaTextEditingWindowRef;
// The editing box of a free text in points (0, 0, height, width).
extern Rect gEditorTextRect;

// Makes the editor's window once (the text system's drawing half with it); 0.
SInt32 CreateCocoaEditorDocumentWindow();
// The editor's window, made when it does not exist yet; null when it cannot be made.
WindowRef CreateCocoaTextEditingWindow();
// Gives the editor the object's shape: the panel's shape for contained text, else a
// rectangle of the text's editing box (grown to the text's height). With `load` the
// object's text is taken into the editor again. False without a text object or for a
// panel that is not a container panel.
Boolean SyncEditorContainerToObject(ObjectRecHandle text, ObjectRecHandle panel, Boolean load);
// The editor's container shape becomes the region (container coordinates); false when
// the block already held an equal region.
Boolean ChangeTextEditorContainerRegion(ObjectRecHandle text, ObjectRecHandle panel, RgnHandle region);
// Writes the edited text back into the editor's target object; the editor stays open. 0.
SInt32 SaveEditorTextToObject();
// Hides the editor and shows the document window again with the editor's bounds. 0.
SInt32 HideTextEditingWindow();

// Opens the editor on the text object (in `panel` when it flows in one): its text is
// copied in, all of it selected with `selectAll`, else the caret put at its end.
OSStatus ShowCocoaTextEditorForObject(ObjectRecHandle text, ObjectRecHandle panel, Boolean selectAll);
// Opens the editor on the pending object or the first selected plain text, or on the
// text of the selected container panel; eventNotHandledErr when there is nothing to edit.
OSStatus SyncCocoaTextEditorWindow();
// CreateCocoaWindowOfKind (CocoaServices.h) for a command-process event.
OSStatus HandleCocoaTextEditorWindowEvent(EventHandlerCallRef call, EventRef event, void* data);
// Zoom menu item 1 to 18: the editor's scale while it is open, else the page view's.
void ZoomCocoaTextEditor(SInt16 item);
// The editor's text rectangle on the screen; (0, 0, 400, 400) while it has none.
void GetCocoaTextEditorScreenRect(Rect* out);
// Where the page's top left lies in the editor's content (and in the document window's
// port): the page view's scroll position.
Point GetCocoaTextEditorPageOffset();
// From the document's origin to the centre of the editor's visible content, in pixels at
// the editor's scale, plus half of what the editor's content is wider (taller) than the
// document window's scroll area; each truncated toward zero. (0, 0) while closed.
void GetDocOriginToContentCenterOffset(SInt32* x, SInt32* y);

namespace lv {
// Shows or hides the editor (the editor's own code and tests).
void set_cocoa_text_editor_visible(bool visible);
// Times the editor was made to follow the current object, for tests.
unsigned cocoa_text_editor_sync_count();
// The text being edited (null while closed), its selection and the editor's scale.
ZQTextStorage* cocoa_text_editor_text();
NSRange cocoa_text_editor_selection();
double cocoa_text_editor_scale();
// The editor's text view (null before the window is made).
ZQTextView* cocoa_text_view();
// Whether the editor's text runs past its container's shape (the pages behind the one
// layout ended in are removed first); false while no editor exists.
bool cocoa_text_editor_overflows();
// While the editor is open in a document window: the page scrolls the least that brings
// the editing box (when it fits, else as much of it as fits from its start) and the caret
// (a rectangle in the text's layout points, as the text view reveals it) within the page
// view, a margin from its edges. Nothing happens when they are in sight already.
void keep_cocoa_text_editor_in_view(NSRect caret);
// The canvas behind the editor's text view; null before the editor is made.
LayoutCanvasView* cocoa_text_editor_canvas();
// The document window the editor lies in while it is open (null while closed, and while
// it is open on its own window for want of a document window).
WindowRef cocoa_text_editor_host_window();
void reset_cocoa_text_editor();
}
