// What earlier folders may call in tools/: the page view's clicks with each canvas tool,
// the guide and ruler drags, the overlay window's rubber band, the option dialogs of the
// Object menu, the web link and the align palette. A folder earlier in the subsystem order
// includes this header (or tools/state/ToolTypes.h for the tool state the engine keeps),
// never the inner headers; the libraries above include the inner headers they use.
#pragma once

#include "tools/state/ToolTypes.h"
#include "model/ObjectRecords.h"
#include "platform/core/MacTypes.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/MacWindows.h"

#include <cstdint>

struct WindowControlBlock;

// ---- PathPointSelection.h ----

// The page view's click with the direct-selection (21) and convert-point (44, 45) tools:
// offered to the active path object, then to every path object from the front; nothing
// taken, a marquee selects points. `click` is window-local.
OSStatus HandleDirectSelectionClick(WindowRef window, EventRef event, Point click, Boolean shift);

// ---- PathCuttingTools.h ----

// The page view's click with the add-point or scissors tool (`click` window-local). 0.
SInt32 HandlePathToolClick(WindowRef window, EventRef event, Point click, Boolean shift);
// The page view's click with the delete-point tool (`click` window-local). 0.
SInt32 HandleDeletePointToolClick(WindowRef window, EventRef event, Point click, Boolean shift);

// ---- AlignPalette.h ----

// Builds it if needed, shows it and brings it to the front.
void ShowAlignPalette();

// ---- OptionsDialog.h ----

extern Str255 gDefaultWebLink;
// Runs the dialog on `text`: the object's link when it has one (an object without a link
// starts empty, on "No link"). 1 on OK with the link typed (empty for no link) in `text`;
// 0 on Cancel, `text` unchanged. OK with "Make this the default link" checked and a link
// typed makes it the default and writes the preferences.
SInt16 RunWebLinkDialog(ObjectRecHandle h, StringPtr text, WindowRef parent);
// The default link: from the current resource file (the preferences file) when the
// preferences are of this version and the factory default is not asked for; else the
// program's own; else a built-in address.
void GetDefaultWebLink(StringPtr dest, Boolean useFactoryDefault);
// Replaces 'STR ' 1000 of the current resource file (the preferences file) with the link;
// an empty link is never written. Errors are shown in the error alert and returned.
OSErr SaveDefaultWebLink(ConstStr255Param link);

// ---- GuideTracking.h ----

// Dragging the crosshair out of the ruler corner: the tracking lines follow the mouse
// (window-local `start`), and where it is let go becomes the rulers' zero point
// (gActualRulerOriginOffset, in document units). A drag that started in the corner does
// not auto-scroll until the mouse has once been inside the page area.
OSStatus TrackRulerOriginDrag(WindowRef window, Point start);
// `start` is the page point of the click; the slot's guide (a new one with isNew) takes
// the mouse's position in the document and zoomed guide arrays. noErr; paramErr for a
// slot out of range.
OSStatus TrackHorizontalGuideDrag(WindowRef window, EventRef event, Point start, SInt16 slot, Boolean isNew);
OSStatus TrackVerticalGuideDrag(WindowRef window, EventRef event, Point start, SInt16 slot, Boolean isNew);

// ---- OverlayWindow.h ----

// The current rubber band while a loop runs; its final rectangle in page coordinates when
// it ends.
extern Rect gFeedbackRect;
// Set while such a loop runs.
extern UInt8 gOverlayTrackingActive;
// While set, a mouse outside the auto-scroll rectangle does not scroll (guide drags set
// it until the mouse has once been inside).
extern UInt8 gAutoScrollSuppressed;
// Releases the block's overlay context and clears the overlay. False for a null block.
Boolean DisposeOverlayWindow(WindowControlBlock* block);
// Hides and shows again the current document's overlay window, with screen updates disabled.
void RefreshFrontOverlayWindow();
// The same after a drawing of the page whose content `pageKey` names (0: not known): the
// overlay is kept as it is when neither the page nor anything else its standing feedback
// shows changed since it was drawn, and nothing else drew into it since.
void RefreshFrontOverlayAfterPage(std::uint64_t pageKey);

// ---- PenPaths.h ----

// The page view's click with the pen; `click` is window-local.
void TrackPenTool(WindowRef window, EventRef event, Point click);
// A pen path of only its first anchor is given up (a key press or an Edit command while
// the pen, or a path tool, is current).
void CancelLonePenPoint();

// ---- RotateAngleDialog.h ----

// The Rotate by angle command: about `centre` (page point) or the selection's centre.
// With Option held the angle becomes the selected objects' rotation setting instead.
void RunSelectionParameterDialog(const Point* centre);

// ---- RotateTracking.h ----

// The centre back at the selection's centre: choosing a rotate tool does this.
void ResetRotateCenter();
// The rotate tools' click (tools 36 to 39): near the centre it drags the centre, anywhere
// else it turns the selection. True when the selection was turned.
Boolean TrackRotateToolClick(WindowRef window, EventRef event, WindowControlBlock* block, Point click);

// ---- ShaperHandleState.h ----

// The page view's click with the shaper: the handle or edge under the click (page
// coordinates of the window-local `click`) is dragged; a click that hits none changes
// nothing.
// A circle shape moves by its centre handle, turns its start or end angle by the handles
// on the middle of its band (Shift, the "l" key or the link option turn the arc as a
// whole; the "m" key or the mirror option open it equally on both sides), and changes its
// size or band by the outer and inner band edges. Shift on a circle text's centre sets
// the text inside or outside the arc. A Control-click shows the page view's contextual
// menu first, then goes on to the handles.
void TrackShaperTool(WindowRef window, EventRef event, WindowControlBlock* block, Point click);

// ---- CreationTracking.h ----

// Rubber-bands the outline of the object about to be made (the shape of the current shape
// variant; Shift makes a square) and leaves its rectangle in gFeedbackRect, in page
// coordinates: empty at the click when nothing was dragged. The caller makes the object.
// Body text takes the shape of the current container; without Option a click in a panel
// makes that panel the text's container (gTextContainerObject) instead of a drag.
// With Control held the page view's contextual menu is offered first, and a command
// chosen from it ends the click. 0, or eventNotHandledErr without a page view or when the
// menu took the click.
OSStatus TrackCreationDrag(WindowRef window, EventRef event, Point click);
// Rubber-bands a straight line and makes it a selected path object (a move and one
// curve whose control points lie on its ends). Nothing when it ends where it began or
// is cancelled. eventNotHandledErr, as the caller goes on.
OSStatus TrackLineTool(WindowRef window, EventRef event);
// Scrolls the page view with the mouse: the page moves by the offset from the mouse-down
// point, from the scroll position at the mouse-down. 0, or eventNotHandledErr without a
// page view.
OSStatus TrackHandTool(WindowRef window, EventRef event);
// Tool 34: zooms to a dragged rectangle more than 2 pixels on both sides, else one step in
// at its centre. Tool 35: one step out at the click.
OSStatus TrackMagnifyTool(WindowRef window, EventRef event, Point click);

// ---- SelectionTracking.h ----

// Set while TrackObjectDragWithOverlay runs (the renderer reads it).
extern UInt8 gObjectDragActive;
// Rubber-bands a rectangle from the start point (else the click point, else the mouse);
// leaves it in gFeedbackRect and on the event as 'zqNS'. A click without movement gives
// the empty rectangle at the click. eventNotHandledErr, as the caller goes on.
OSStatus TrackMarqueeWithOverlay(WindowRef window, EventRef event, const Point* clickPoint, const Point* startPoint);
// Drags handle `handleCode` (2-5 corners, 6-9 edge middles) of the selection's bounding
// rectangle gFeedbackRect (page coordinates); `anchor` is the opposite corner or edge
// middle (window-local). The selection is scaled live; the whole drag is one undo step.
// Shift at the start, or a circle object in the selection, keeps the proportions; Option
// with them keeps the centre.
OSStatus TrackSelectionResizeWithOverlay(WindowRef window, SInt16 handleCode, EventRef event, Point clickPoint,
    Point anchor);
// Drags the selected objects live: Option at the start duplicates them first; Shift keeps
// the move horizontal, vertical or diagonal; S held (or the cast-shadow drawer open) moves
// the active object's shadow instead, F its fill image. Out of the page view the objects
// go back to where they started and the drag goes on as the Drag Manager's
// (StartSelectionDragOut): let go in their window they land there, in another document's
// window a copy lands there (the mover's click makes it), in another program a copy.
// The whole drag is one undo step. eventNotHandledErr when it did not start.
OSStatus TrackObjectDragWithOverlay(WindowRef window, EventRef event, float clickX, float clickY);

// ---- PoofAnimation.h ----

// Plays the five frames of "ToolbarPoof.png" (a strip of equal frames) in a borderless
// window centred on the point (global coordinates), four ticks a frame, then closes the
// window. Nothing when the picture is missing or damaged.
void PlayPoofAnimation(Point where);
