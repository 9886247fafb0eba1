/*
 * Shows an offscreen image in a window of its own, one at a time. ShowPreviewImage, installed as
 * lv::document_preview_shower's handler, takes over the image it is given, and
 * lv::reset_document_preview closes the window and frees that image.
 */
#include "export/ui/DocumentPreviewWindow.h"

#include "foundation/QDStateSavers.h"
#include "foundation/ResetRegistry.h"
#include "platform/core/PascalStrings.h"
#include "platform/quickdraw/Quickdraw.h"

#include <algorithm>

WindowRef gDocumentPreviewWindow = nullptr;

namespace {

GWorldPtr s_image = nullptr;

}

static void ShowPreviewImage(GWorldPtr image)
{
    // Comes before the null test, so a null image just closes the current preview.
    lv::reset_document_preview();
    if (!image)
        return;
    Rect src {};
    GetPortBounds(image, &src);
    // The window is no larger than a screen; a larger image is shown from its top left.
    const SInt16 w = SInt16(std::min(src.right - src.left, 1200)), h = SInt16(std::min(src.bottom - src.top, 800));
    // Rect order is top, left, bottom, right: a 1500 x 600 image gives {60, 40, 660, 1240}.
    Rect content {60, 40, SInt16(60 + h), SInt16(40 + w)};
    if (CreateNewWindow(kDocumentWindowClass, kWindowCloseBoxAttribute, &content, &gDocumentPreviewWindow) != noErr
        || !gDocumentPreviewWindow) {
        // The image is already owned here, so failure must free it; s_image stays null.
        gDocumentPreviewWindow = nullptr;
        DisposeGWorld(image);
        return;
    }
    s_image = image;
    Str255 title {};
    lv::set_pstring(title, "Document Window");
    SetWTitle(gDocumentPreviewWindow, title);
    ShowWindow(gDocumentPreviewWindow);
    StSaveGWorld saved;
    CGrafPtr port = GetWindowPort(gDocumentPreviewWindow);
    SetPort(port);
    // Same size as the destination, so CopyBits crops without scaling.
    const Rect shown {src.top, src.left, SInt16(src.top + h), SInt16(src.left + w)};
    const Rect to {0, 0, h, w};
    CopyBits(GetPortBitMapForCopyBits(image), GetPortBitMapForCopyBits(port), &shown, &to, srcCopy, nullptr);
}

void lv::reset_document_preview()
{
    if (gDocumentPreviewWindow)
        DisposeWindow(gDocumentPreviewWindow);
    // Cleared so that a repeated reset disposes nothing twice.
    gDocumentPreviewWindow = nullptr;
    if (s_image)
        DisposeGWorld(s_image);
    s_image = nullptr;
}

const lv::InstallUpwardCall g_install_document_preview(lv::document_preview_shower, ShowPreviewImage);
const lv::RegisterReset g_reset_document_preview("document preview", 490, lv::reset_document_preview);
