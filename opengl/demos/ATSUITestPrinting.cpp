// Printing the ATSUI test: its own session and page format, Page Setup (the format it
// accepts kept flattened), and one page drawn as the window draws, sent to the printer
// or, without one, into a PDF file.
#include "opengl/demos/ATSUITest.h"

#include "foundation/QDStateSavers.h"
#include "model/CurrentDocument.h"
#include "platform/cf/CFString.h"
#include "platform/core/MacErrors.h"
#include "platform/files/FileSystem.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/Navigation.h"
#include "platform/toolbox/PdfSavePanel.h"
#include "platform/toolbox/Questions.h"
#include "postscript/PageFormats.h"
#include "postscript/PrintingState.h"

#include <algorithm>

namespace {

constexpr UInt32 kAllPages = 0xFFFFFFFF;

// The file the user names for the PDF; empty when cancelled.
std::string ask_pdf_path() { return lv::ask_pdf_save_path("ATSUITestApp.pdf"); }

// The session's page format: the one there, else a new default one.
OSStatus page_format(UInt32* format)
{
    ATSUITestState& s = gATSUITest;
    *format = 0;
    if (!s.printSession)
        return kPMInvalidSession;
    return EnsurePageFormat(&s.printing, format);
}

}

void InitPrinting()
{
    ATSUITestState& s = gATSUITest;
    if (!s.printSession && PMCreateSession(&s.printSession) != noErr)
        s.printSession = 0; // Page Setup and Print then answer the failure
    UInt32 format = 0;
    if (s.printSession)
        (void)page_format(&format); // a format that cannot be made is made again on use
}

void SaveFlattenedPageFormat(UInt32 pageFormat)
{
    ATSUITestState& s = gATSUITest;
    Handle flat = nullptr;
    if (PMFlattenPageFormat(pageFormat, &flat) != noErr)
        return; // the one saved before stays
    if (s.flatPageFormat)
        DisposeHandle(s.flatPageFormat);
    s.flatPageFormat = flat;
}

OSStatus RestoreFlattenedPageFormat(UInt32* pageFormat) { return PMUnflattenPageFormat(gATSUITest.flatPageFormat, pageFormat); }

void ProbeAdjustedPageRect(UInt32 pageFormat, Boolean* probed)
{
    PMRect page{};
    if (const PageFormatRec* f = PageFormatOf(pageFormat))
        GetAdjustedPageRect(*f, &page);
    if (probed)
        *probed = true;
}

OSStatus DoPageSetupDialog()
{
    ATSUITestState& s = gATSUITest;
    UInt32 format = 0;
    OSStatus err = page_format(&format);
    if (err == noErr)
        err = RunPageSetupDialog(&s.printing, ATSUITestWindow());
    // Cancel leaves the format as it was, so keeping it after either answer keeps the
    // format the user last accepted.
    if (err == noErr)
        SaveFlattenedPageFormat(GetPrintPageFormat(&s.printing));
    return err;
}

OSStatus DoPrintDialog()
{
    ATSUITestState& s = gATSUITest;
    UInt32 format = 0;
    if (OSStatus err = page_format(&format))
        return err;
    if (!s.haveSettings) {
        s.haveSettings = true;
        s.firstPage = 1;
        s.lastPage = kAllPages;
    }
    Boolean probed = false;
    ProbeAdjustedPageRect(format, &probed);
    const PageFormatRec& f = *PageFormatOf(format);
    const std::string printer = f.printer.empty() ? lv::default_printer(lv::g_print_dialog_printers()) : f.printer;
    const std::string where = printer.empty() ? "No printer is set up; the page can be saved as a PDF file."
                                              : "The page goes to the printer \u201c" + printer + "\u201d.";
    const int answer =
        lv::ask_question("Print the ATSUI test (1 page)?", where,
                         printer.empty() ? std::vector<std::string>{ "Save as PDF\u2026", "Cancel" }
                                         : std::vector<std::string>{ "Print", "Save as PDF\u2026", "Cancel" },
                         ATSUITestWindow());
    const bool toFile = printer.empty() ? answer == 0 : answer == 1;
    if (!toFile && (printer.empty() || answer != 0))
        return kPMCancel;
    std::string pdf;
    if (toFile && (pdf = ask_pdf_path()).empty())
        return kPMCancel;
    return PMSessionSetPDFDestination(s.printSession, pdf);
}

OSStatus PrintTestPages()
{
    ATSUITestState& s = gATSUITest;
    UInt32 format = 0;
    OSStatus err = page_format(&format);
    if (err != noErr)
        return err;
    const PageFormatRec& f = *PageFormatOf(format);
    err = PMSessionSetJob(s.printSession, f.printer, "ATSUITestApp", 1, f.media);
    const UInt32 first = std::max<UInt32>(s.firstPage, 1);
    const UInt32 last = std::min<UInt32>(s.lastPage, 1); // the test has one page
    PMRect page{};
    GetAdjustedPageRect(f, &page);
    const Rect frame{ 0, 0, SInt16(std::clamp(page.bottom, 1.0, 8000.0)), SInt16(std::clamp(page.right, 1.0, 8000.0)) };
    // The page is drawn off screen and copied in: a page records only what QuickDraw
    // draws, and the test draws through Quartz as well.
    GWorldPtr world = nullptr;
    if (err == noErr && (NewGWorld(&world, 32, &frame, nullptr, nullptr, 0) != noErr || !world))
        err = memFullErr;
    if (err == noErr)
        err = PMSessionBeginDocument(s.printSession, format);
    if (err == noErr) {
        DrawTestWindow(nullptr, world);
        for (UInt32 number = first; number <= last; ++number) {
            if ((err = PMSessionError(s.printSession)) != noErr || (err = PMSessionBeginPage(s.printSession)) != noErr)
                break;
            CGrafPtr port = nullptr;
            if (PMSessionGetGraphicsContext(s.printSession, &port) == noErr) {
                StSaveGWorld saved(port);
                ForeColor(blackColor);
                BackColor(whiteColor);
                CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(port), &frame, &frame, srcCopy, nullptr);
            }
            if ((err = PMSessionEndPage(s.printSession)) != noErr)
                break;
        }
        const OSStatus ended = PMSessionEndDocument(s.printSession);
        if (err == noErr)
            err = ended;
    }
    if (world)
        DisposeGWorld(world);
    (void)PMSessionSetPDFDestination(s.printSession, {}); // the next print asks again
    if (err != noErr)
        lv::ask_question("The ATSUI test could not be printed.", lv::last_print_send_message(), { "OK" },
                         ATSUITestWindow());
    return err;
}

void DisposeTestPrinting()
{
    ATSUITestState& s = gATSUITest;
    if (const UInt32 format = GetPrintPageFormat(&s.printing))
        ReleasePageFormat(format);
    SetPrintPageFormat(&s.printing, 0);
    if (s.printSession)
        (void)PMRelease(s.printSession); // nothing is printing now
    s.printSession = 0;
    if (s.flatPageFormat)
        DisposeHandle(s.flatPageFormat);
    s.flatPageFormat = nullptr;
    s.haveSettings = false;
}
