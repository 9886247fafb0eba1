// The open dialog of File Open, Open as Template and Import: it offers folders, the
// program's documents and the images and files it reads, and hands the chosen items to
// the program's own open-documents event. Choosing a file only looks at its first bytes:
// nothing is decoded or played to decide whether it is offered.
#pragma once

#include "platform/toolbox/Navigation.h"

#include <string>

// Runs the dialog until the user has chosen or cancelled; the status of the last
// Navigation call (0 when the dialog ran).
OSStatus RunOpenDialog();
void OpenDialogEventProc(NavEventCallbackMessage message, NavCBRecPtr parms, void* context);
// The dialog's preview: the last selected item drawn into the preview rectangle; false
// when the procedure drew nothing and the dialog's own picture of the file stands.
Boolean OpenDialogPreviewProc(NavCBRecPtr parms, void* context);
Boolean DrawOpenPreview(NavDialogRef dialog, WindowRef window, const Rect* rect, const std::string& path);
// Whether the item (a one-file list) is offered.
Boolean FilterOpenDialogItem(AEDesc* item, void* info, void* context, NavFilterModes mode);
// Queues an open-documents event with the dialog's selection; userCanceledErr when the
// user cancelled.
OSStatus SendOpenDocumentsForReply(NavDialogRef dialog);

namespace lv {
// The judgement of FilterOpenDialogItem on a path.
bool open_dialog_offers(const std::string& path);
}
