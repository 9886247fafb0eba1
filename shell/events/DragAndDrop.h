// Drops into the program's windows. A document window takes: objects dragged within the
// program ('ZQLR': only where they landed is recorded, the tool that started the drag
// moves or copies them), pictures and PNG images (a picture object at the drop point),
// files (a document of the program adds its objects there, a PNG, TIFF or JPEG image
// file becomes a picture object of its size in points) and text (a headline at the drop
// point). A picture or image file dropped onto a styled object becomes that object's
// image instead.
#pragma once

#include "model/DropCalls.h"
#include "model/ObjectRecords.h"
#include "platform/toolbox/Drag.h"
#include "shell/window/DragState.h"

#include <string>

// Always true here: the Drag Manager is part of the toolbox.
Boolean IsDragManagerPresent();
OSErr DragTrackingHandler(DragTrackingMessage message, WindowRef window, void* refCon, DragRef drag);
OSErr DragReceiveHandler(WindowRef window, void* refCon, DragRef drag);
// The drop into the document of a visible document window (its first item only).
OSErr ReceiveDocumentDrop(WindowRef window, DragRef drag);
// The union of the bounds of the drag's items, in the current port's coordinates.
void GetDragItemsBounds(DragRef drag, Rect* bounds);
// The window's port less 15 pixels on each side (rulers and scroll bars); empty for nil.
void GetDocumentDropRect(WindowRef window, Rect* r);
// A document of this program: a package folder whose name ends in ".zqdx" (any case), or
// a contents file that starts like one.
Boolean IsNativeDocumentPath(const std::string& path);

namespace lv {
void reset_drag_and_drop();
}
