// Printing sessions and the printing side of the output state (foundation/OutputState.h
// holds the flags every painting level reads). A session is the one road from the
// program to a printer: files it is handed go to the session's printer as jobs, and the
// PostScript that pictures hand it while printing (PMSessionPostScriptHandle) collects in
// a spool file of its own that goes to the printer as one job when the document ends.
//
// A session can also print pages drawn through QuickDraw: between PMSessionBeginPage and
// PMSessionEndPage its graphics context is a port over the page format's imageable area,
// in points. What is drawn there is recorded as a picture; at the page's end the picture is
// rendered at kPrintedPageScale times the resolution and spooled as an image of the page,
// and PMSessionEndDocument sends the pages as one job.
#pragma once

#include "foundation/OutputState.h"
#include "foundation/PostScriptCalls.h"
#include "platform/core/MacTypes.h"
#include "platform/core/Memory.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/print/PrintQueues.h"

#include <functional>
#include <string>

constexpr OSStatus kPMInvalidSession = -30871;

// A new session with an empty spool; noErr or the error of making its spool file.
OSStatus PMCreateSession(UInt32* session);
// Its spool file deleted and its number given back; a second release is paramErr.
OSStatus PMRelease(UInt32 session);
// The first failure of a handle the session was given, or noErr.
OSStatus PMSessionError(UInt32 session);
// Where the session's jobs go: the printer (empty for the default one), the job title,
// copies and paper. A new session prints one copy on the default printer and paper.
OSStatus PMSessionSetJob(UInt32 session, const std::string& printer, const std::string& title, int copies,
    const std::string& media);
// PMSessionPostScriptHandle (foundation/PostScriptCalls.h) appends a handle of PostScript
// text to the session's spool.
// Sends a PostScript file to the session's printer as its own job, titled `title` when
// given (else the session's title).
OSStatus PMPrinterPrintWithFile(UInt32 session, const std::string& file, const std::string& title = {});
// Sends what the session's spool holds as one job (nothing when it is empty) and empties
// it. A session that failed to spool sends nothing: never a truncated job.
OSStatus PMSessionEndDocumentNoDialog(UInt32 session);
// The session's documents go into a PDF file at `pdfPath` instead of to the printer (an
// empty path sends them to the printer again). The file is replaced only once the new one
// is complete.
OSStatus PMSessionSetPDFDestination(UInt32 session, const std::string& pdfPath);
// Records a failure: the session sends nothing until its document ends.
OSStatus PMSessionSetError(UInt32 session, OSStatus error);

// Drawn pages are rendered at this many pixels a point (288 dpi).
constexpr SInt32 kPrintedPageScale = 4;
// Starts a document of drawn pages on the paper of `pageFormat` (a reference of
// postscript/PageFormats.h). kPMInvalidSession for an unknown session or one already in a
// document, paramErr for an unknown format.
OSStatus PMSessionBeginDocument(UInt32 session, UInt32 pageFormat);
// Starts a page: a blank port of the imageable area, origin at its top-left.
OSStatus PMSessionBeginPage(UInt32 session);
// The port of the page under way; kPMInvalidSession outside a page.
OSStatus PMSessionGetGraphicsContext(UInt32 session, CGrafPtr* port);
// Renders the page and spools it; the port is gone afterwards. A page that cannot be
// rendered fails the session (memFullErr), never a blank page sent for it.
OSStatus PMSessionEndPage(UInt32 session);
// Ends the document: the pages go to the printer as one job (nothing when no page was
// printed); a page still open is dropped. Answers the session's first failure.
OSStatus PMSessionEndDocument(UInt32 session);

namespace lv {
// What a send to the printer does: CUPS, or the test's own hook. The message is for the
// user when the send fails.
using PrintSender = std::function<OSErr(const PrintJobRequest& request, std::string* message)>;
void set_print_sender(PrintSender sender);
// The message of the last failed send.
const std::string& last_print_send_message();
// The session's spool so far, for tests ("" for no such session).
std::string print_session_postscript(UInt32 session);
// The number of sessions not yet released.
int open_print_sessions();
// Back to no printing under way: the output state cleared, every session released and
// the sender back to CUPS.
void reset_printing_state();
}
