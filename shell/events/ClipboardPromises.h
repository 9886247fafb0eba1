// The desktop's clipboard after a Copy or Cut. The objects themselves travel as the
// program's own flavour 'ZQLR' (the selection in the document contents format, which
// the reader checks like any file); the kept picture is promised as 'PICT' and as a PNG
// image, and the texts of the selection as plain text. A promise is kept when another
// program (or Paste here) asks for it, so nothing is rendered that nobody wants.
#pragma once

#include "foundation/ClipboardFlavors.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Scrap.h"

#include <string>

// The scrap this program last wrote; another reference means another program has put
// something on the clipboard since.
extern ScrapRef gKnownScrap;
// Set while the promised picture flavours have not been delivered yet.
extern UInt8 gScrapPromisePending;

// Takes the selection as the clipboard will carry it (its objects and its plain text);
// called before Cut removes it.
void CaptureSelectionForClipboard();
// Clears the clipboard and declares the flavours of the last copy: the objects now, the
// picture, its PNG and the text as promises. Returns the first failure; on a failure
// nothing is promised.
OSStatus DeclareScrapPromises();
// Called by Cut and Copy once the kept picture is made.
void OfferClipboardToDesktop();
// Delivers the promised flavour asked for; 0 in every case (a flavour that cannot be
// made stays undelivered, and the reader sees it missing).
OSStatus ScrapPromiseKeeper(ScrapRef scrap, ScrapFlavorType flavor, void* userData);

namespace lv {
// The objects of the last copy in the contents format (empty when none).
const std::string& clipboard_objects();
void reset_clipboard_promises();
}
