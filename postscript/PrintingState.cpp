/*
 * Keeps a table of printing sessions, each with a spool file on disk that collects PostScript
 * until the document ends and then becomes one job or one PDF. Text arrives ready-made through a
 * handle, or is made here from a page recorded as a QuickDraw picture, rendered to pixels and
 * written out as a compressed image. Drawn pages need a fixed order of calls: begin document, then
 * begin page, draw and end page for each page, then end document. The first failure stays in the
 * session and stops further spooling; ending the document returns it, empties the spool and clears
 * it.
 */
#include "postscript/PrintingState.h"

#include "foundation/ResetRegistry.h"
#include "postscript/PDFDocuments.h"
#include "postscript/PageFormats.h"
#include "postscript/PictureScan.h"
#include "postscript/PostScriptOutputState.h"
#include "postscript/PostScriptStream.h"
#include "postscript/PrintLayout.h"
#include "postscript/PrintMarks.h"
#include "postscript/SeparationSettings.h"
#include "postscript/TextPrinting.h"
#include "foundation/QDStateSavers.h"
#include "platform/files/Files.h"
#include "platform/print/PostScriptConversion.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "postscript/PostScriptNumbers.h"
#include "foundation/files/UniqueTempFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// A document of pages drawn through QuickDraw.
struct DrawnDocument {
    // True from PMSessionBeginDocument to PMSessionEndDocument; a second begin is refused
    // meanwhile.
    bool open = false;
    PageFormatRec format;
    GWorldPtr page = nullptr;   // the port of the page under way
    PicHandle picture = nullptr; // what was drawn on it
    SInt32 pages = 0;            // pages spooled
};

struct PrintSession {
    std::string spool;    // the spool file's path
    // Bytes appended since the spool was last emptied; at 0 the end of a document sends nothing.
    std::streamoff spooled = 0;
    // The first failure since the last document ended. While it is set, append_spool writes
    // nothing.
    OSStatus error = noErr;
    std::string printer, title, media;
    std::string pdf; // the file the documents go into instead of the printer
    int copies = 1;
    DrawnDocument drawn;
};

struct Sessions {
    std::map<UInt32, PrintSession> open;
    // The number to try for the next session; 0 is never given out, since it stands for no
    // session.
    UInt32 next = 1;
    lv::PrintSender sender;
    std::string message;
};

Sessions& sessions()
{
    // Built at the first call, so that static objects of other files may use it while the program
    // is still starting.
    static Sessions s;
    return s;
}

PrintSession* find_session(UInt32 session)
{
    // The pointer stays good while other sessions come and go, because a map does not move its
    // entries; erasing this session ends it.
    auto& open = sessions().open;
    auto it = open.find(session);
    return it == open.end() ? nullptr : &it->second;
}

// Appends to the session's spool; a spool missing a piece would print a damaged page, so
// a failed write fails the session.
OSStatus append_spool(PrintSession& p, const char* bytes, std::size_t count)
{
    if (p.error != noErr)
        return p.error;
    std::ofstream out(p.spool, std::ios::binary | std::ios::app);
    if (out && count > 0)
        out.write(bytes, std::streamsize(count));
    // Forces buffered bytes out before the stream is tested. Without it a full disk would show
    // only when the stream closes, where nobody looks.
    out.flush();
    if (!out) {
        p.error = ioErr;
        return p.error;
    }
    p.spooled += std::streamoff(count);
    return noErr;
}

OSStatus append_spool(PrintSession& p, const std::string& text) { return append_spool(p, text.data(), text.size()); }

// The page under way closed (a second ClosePicture does nothing) and thrown away.
void drop_page(DrawnDocument& d)
{
    if (d.picture) {
        // ClosePicture works on the current port, so the page's port must be current here, and it
        // may be disposed of only after the picture is closed.
        StSaveGWorld saved(d.page);
        ClosePicture();
        KillPicture(d.picture);
        d.picture = nullptr;
    }
    if (d.page) {
        DisposeGWorld(d.page);
        d.page = nullptr;
    }
}

// The imageable area in points: its width and height, and its lower-left corner on the
// paper in PostScript's coordinates (y up), the paper turned for landscape.
struct PageGeometry {
    SInt16 width = 0, height = 0;
    double left = 0, bottom = 0;
};

PageGeometry geometry_of(const PageFormatRec& format)
{
    PMRect paper {}, page {};
    GetUnadjustedPaperRect(format, &paper);
    GetUnadjustedPageRect(format, &page);
    PageGeometry g;
    // Whole points, rounded down. The upper limit keeps the rendered side within a Rect's 16 bits:
    // 8000 points at 4 pixels each are 32000, below 32767.
    g.width = SInt16(std::clamp(std::floor(page.right - page.left), 1.0, 8000.0));
    g.height = SInt16(std::clamp(std::floor(page.bottom - page.top), 1.0, 8000.0));
    g.left = page.left;
    // Turns a distance from the top into one from the bottom: a paper bottom of 792, a page top of
    // 18 and a height of 756 give 18. Any fraction of a point lost to rounding falls at the foot
    // of the page.
    g.bottom = paper.bottom - page.top - g.height;
    return g;
}

// The document's comments, prologue and paper. The page procedure reads one image of
// the page: run-length bytes in hexadecimal, both filters read to their ends afterwards
// so that the page's remaining lines are read as PostScript again.
std::string document_header(const PageFormatRec& format)
{
    const std::string w = lv::ps_number(format.paperWidth), h = lv::ps_number(format.paperHeight);
    // The page count is put off to the trailer because pages are spooled before their number is
    // known. The procedure takes the height off the stack first, so callers push width, then
    // height. Its matrix has a negative height because the rows come top first while PostScript's
    // y runs up. The page size is set under "stopped", so a device that refuses it still prints
    // the job.
    return "%!PS-Adobe-3.0\r%%Creator: Lettrovane\r%%Pages: (atend)\r%%BoundingBox: 0 0 "
        + std::to_string(SInt32(std::ceil(format.paperWidth))) + " " + std::to_string(SInt32(std::ceil(format.paperHeight)))
        + "\r%%EndComments\r%%BeginProlog\r"
          "/lvpageimage { /lvph exch def /lvpw exch def\r"
          " /lvhex currentfile /ASCIIHexDecode filter def /lvrle lvhex /RunLengthDecode filter def\r"
          " lvpw lvph 8 [lvpw 0 0 lvph neg 0 lvph] lvrle false 3 colorimage\r"
          " lvrle flushfile lvhex flushfile } bind def\r"
          "%%EndProlog\r%%BeginSetup\r{ << /PageSize [" + w + " " + h + "] >> setpagedevice } stopped pop\r"
          "%%EndSetup\r";
}

// One row of RGB bytes in PostScript's run-length form, as hexadecimal text.
void append_row_rle_hex(const std::vector<UInt8>& row, std::string& out)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::vector<UInt8> bytes;
    bytes.reserve(row.size() / 4 + 16);
    std::size_t i = 0;
    const std::size_t n = row.size();
    while (i < n) {
        std::size_t run = 1;
        while (i + run < n && run < 128 && row[i + run] == row[i])
            ++run;
        // A run is written as 257 minus its length, then the byte: five equal bytes give 252 and
        // the value. Runs of 2 to 128 give 255 down to 129, so 128, the filter's end mark, cannot
        // appear as a length.
        if (run >= 2) {
            bytes.push_back(UInt8(257 - run));
            bytes.push_back(row[i]);
            i += run;
            continue;
        }
        // Literal bytes up to the next run of three or more.
        std::size_t len = 0;
        while (i + len < n && len < 128) {
            // A pair inside a literal stretch stays in it, since breaking off for two bytes saves
            // nothing: 1 2 2 3 becomes the length byte 3 and the four bytes.
            if (i + len + 2 < n && row[i + len] == row[i + len + 1] && row[i + len] == row[i + len + 2])
                break;
            ++len;
        }
        // The first byte differs from its neighbour here, so the loop has taken at least one; the
        // minimum guarantees that i moves on.
        len = std::max<std::size_t>(len, 1);
        bytes.push_back(UInt8(len - 1));
        bytes.insert(bytes.end(), row.begin() + std::ptrdiff_t(i), row.begin() + std::ptrdiff_t(i + len));
        i += len;
    }
    // Breaks the text after 40 bytes, which is 80 digits, and at the row's end. The hexadecimal
    // filter skips the line ends.
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        out += kHex[bytes[k] >> 4];
        out += kHex[bytes[k] & 15];
        if (k % 40 == 39)
            out += '\r';
    }
    out += '\r';
}

// Renders the recorded page and spools it as the next page of the document.
OSStatus spool_page(PrintSession& p)
{
    DrawnDocument& d = p.drawn;
    const PageGeometry g = geometry_of(d.format);
    const SInt32 scale = kPrintedPageScale;
    const Rect big { 0, 0, SInt16(g.height * scale), SInt16(g.width * scale) };
    GWorldPtr world = nullptr;
    // A side over 32767 has already wrapped in the rectangle above, so it is refused before
    // anything uses that rectangle.
    if (g.height * scale > 32767 || g.width * scale > 32767
        || NewGWorld(&world, 32, &big, nullptr, nullptr, 0) != noErr || !world)
        return memFullErr;
    {
        StSaveGWorld saved(world);
        BackColor(whiteColor);
        ForeColor(blackColor);
        // The picture paints only what was drawn, so the paper must be white first. DrawPicture
        // then stretches the page's frame in points to the larger rectangle.
        EraseRect(&big);
        DrawPicture(d.picture, &big);
    }
    OSStatus err = noErr;
    // The header goes out with the first page, so a document without pages adds nothing to the
    // spool.
    if (d.pages == 0)
        err = append_spool(p, document_header(d.format));
    ++d.pages;
    const std::string number = std::to_string(d.pages);
    std::string text = "%%Page: " + number + " " + number + "\r/lvsave save def\r";
    // The sheet itself stays upright and the axes turn: a point (x, y) of the landscape page lands
    // at (paper width - y, x). On paper 612 wide its lower-left corner is the sheet's lower-right,
    // (612, 0).
    if (d.format.orientation == kLandscapeOrientation)
        text += lv::ps_number(d.format.paperWidth) + " 0 translate 90 rotate\r";
    // The image fills the unit square, so this scale stretches it over the imageable area. The
    // pixel width and height that follow are the procedure's operands, in that order.
    text += lv::ps_number(g.left) + " " + lv::ps_number(g.bottom) + " translate " + std::to_string(g.width) + " "
        + std::to_string(g.height) + " scale\r" + std::to_string(big.right) + " " + std::to_string(big.bottom)
        + " lvpageimage\r";
    PixMapHandle pm = GetGWorldPixMap(world);
    const UInt8* base = reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm));
    const long rowBytes = GetPixRowBytes(pm);
    std::vector<UInt8> row(std::size_t(big.right) * 3);
    for (SInt32 v = 0; v < big.bottom && err == noErr; ++v) {
        // Rows are stepped by the pixel map's row bytes, which may be more than the width needs.
        const UInt32* px = reinterpret_cast<const UInt32*>(base + v * rowBytes);
        for (SInt32 h = 0; h < big.right; ++h) {
            row[std::size_t(h) * 3] = UInt8(px[h] >> 16);
            row[std::size_t(h) * 3 + 1] = UInt8(px[h] >> 8);
            row[std::size_t(h) * 3 + 2] = UInt8(px[h]);
        }
        append_row_rle_hex(row, text);
        // Spools in pieces of about a million characters to bound memory: 612 by 792 points make
        // 2448 by 3168 pixels, some 23 million bytes before compression.
        if (text.size() > (1 << 20)) {
            err = append_spool(p, text);
            text.clear();
        }
    }
    DisposeGWorld(world);
    // 80 is the run-length filter's end mark (128) and > ends the hexadecimal. The procedure's two
    // flushfile calls stop there, so the restore after them is read as PostScript.
    text += "80>\rlvsave restore showpage\r";
    if (err == noErr)
        err = append_spool(p, text);
    return err;
}

OSErr send(const lv::PrintJobRequest& request)
{
    Sessions& s = sessions();
    // Cleared first, so a message from an earlier failure does not outlive a send that works.
    s.message.clear();
    if (s.sender)
        return s.sender(request, &s.message);
    int job = 0;
    return lv::print_postscript_file(request, &job, &s.message);
}

}

OSStatus PMCreateSession(UInt32* session)
{
    if (!session)
        return paramErr;
    *session = 0;
    FSSpec spool {};
    // The file is made before the table is touched, so a failure here leaves no session behind and
    // *session at 0.
    if (OSErr err = CreateUniqueTempFile(&spool, lv::fourcc("PRNT"), lv::fourcc("ZQLR"), lv::fourcc("TEXT")))
        return err;
    Sessions& s = sessions();
    // Matters once the counter wraps: it passes over 0 and the numbers of sessions still open.
    while (s.next == 0 || s.open.count(s.next))
        ++s.next;
    const UInt32 id = s.next++;
    s.open[id].spool = lv::path_from_spec(spool);
    *session = id;
    return noErr;
}

OSStatus PMRelease(UInt32 session)
{
    PrintSession* p = find_session(session);
    if (!p)
        return paramErr;
    // DrawnDocument has no destructor, so its port and picture must be given back by hand before
    // the entry is erased.
    drop_page(p->drawn);
    std::remove(p->spool.c_str());
    sessions().open.erase(session);
    if (gPrintSession == session)
        gPrintSession = 0;
    return noErr;
}

OSStatus PMSessionError(UInt32 session)
{
    const PrintSession* p = find_session(session);
    return p ? p->error : kPMInvalidSession;
}

OSStatus PMSessionSetJob(UInt32 session, const std::string& printer, const std::string& title, int copies,
    const std::string& media)
{
    PrintSession* p = find_session(session);
    if (!p)
        return kPMInvalidSession;
    // Checked before any field is set, so a refused call leaves the earlier settings whole.
    if (copies < 1 || copies > 9999)
        return paramErr;
    p->printer = printer;
    p->title = title;
    p->copies = copies;
    p->media = media;
    return noErr;
}

static OSStatus SessionPostScriptHandle(UInt32 session, Handle postScript)
{
    PrintSession* p = find_session(session);
    if (!p)
        return kPMInvalidSession;
    if (!postScript)
        return paramErr;
    // A negative size counts as empty; turned into an unsigned count it would be enormous.
    return append_spool(*p, *postScript, std::size_t(std::max<Size>(GetHandleSize(postScript), 0)));
}
const lv::InstallUpwardCall g_install_session_postscript(lv::session_postscript_handle, SessionPostScriptHandle);

OSStatus PMPrinterPrintWithFile(UInt32 session, const std::string& file, const std::string& title)
{
    const PrintSession* p = find_session(session);
    if (!p)
        return kPMInvalidSession;
    // The result goes to the caller and is not recorded in the session, so a failed send does not
    // block later spooling.
    return send({ p->printer, file, title.empty() ? p->title : title, p->copies, p->media });
}

OSStatus PMSessionEndDocumentNoDialog(UInt32 session)
{
    PrintSession* p = find_session(session);
    if (!p)
        return kPMInvalidSession;
    // With an error recorded neither branch below runs, yet the spool is still emptied and the
    // error returned.
    OSStatus err = p->error;
    if (err == noErr && p->spooled > 0 && !p->pdf.empty()) {
        Sessions& s = sessions();
        s.message.clear();
        err = lv::convert_postscript_to_pdf(p->spool, p->pdf, {}, &s.message);
    } else if (err == noErr && p->spooled > 0) {
        err = PMPrinterPrintWithFile(session, p->spool);
    }
    // The next document of the session starts from an empty spool.
    std::ofstream(p->spool, std::ios::binary | std::ios::trunc);
    p->spooled = 0;
    // From here PMSessionError answers noErr, so the caller must take the failure from this
    // function's result.
    p->error = noErr;
    return err;
}

OSStatus PMSessionSetPDFDestination(UInt32 session, const std::string& pdfPath)
{
    PrintSession* p = find_session(session);
    if (!p)
        return kPMInvalidSession;
    // Holds for the session's later documents too, until it is set again.
    p->pdf = pdfPath;
    return noErr;
}

OSStatus PMSessionSetError(UInt32 session, OSStatus error)
{
    PrintSession* p = find_session(session);
    if (!p)
        return kPMInvalidSession;
    // The first failure wins, and passing noErr does not clear one already recorded.
    if (p->error == noErr)
        p->error = error;
    return noErr;
}

OSStatus PMSessionBeginDocument(UInt32 session, UInt32 pageFormat)
{
    PrintSession* p = find_session(session);
    if (!p || p->drawn.open)
        return kPMInvalidSession;
    const PageFormatRec* format = PageFormatOf(pageFormat);
    if (!format)
        return paramErr;
    p->drawn = DrawnDocument {};
    p->drawn.open = true;
    // A copy, so the document keeps its paper even if the caller changes or releases the format.
    // An error already in the session is not refused here but at the first page.
    p->drawn.format = *format;
    return noErr;
}

OSStatus PMSessionBeginPage(UInt32 session)
{
    PrintSession* p = find_session(session);
    if (!p || !p->drawn.open || p->drawn.page)
        return kPMInvalidSession;
    if (p->error != noErr)
        return p->error;
    DrawnDocument& d = p->drawn;
    const PageGeometry g = geometry_of(d.format);
    const Rect frame { 0, 0, g.height, g.width };
    if (NewGWorld(&d.page, 32, &frame, nullptr, nullptr, 0) != noErr || !d.page) {
        d.page = nullptr;
        p->error = memFullErr;
        return p->error;
    }
    // Makes the page current only while recording is opened; the caller's port comes back on
    // return. To draw on the page the caller must switch to the port from
    // PMSessionGetGraphicsContext.
    StSaveGWorld saved(d.page);
    d.picture = OpenPicture(&frame);
    if (!d.picture) {
        drop_page(d);
        p->error = memFullErr;
        return p->error;
    }
    return noErr;
}

OSStatus PMSessionGetGraphicsContext(UInt32 session, CGrafPtr* port)
{
    // Cleared before the session is looked up, so a failed call does not leave an old port behind.
    if (port)
        *port = nullptr;
    PrintSession* p = find_session(session);
    if (!p || !p->drawn.page)
        return kPMInvalidSession;
    if (!port)
        return paramErr;
    *port = p->drawn.page;
    return noErr;
}

OSStatus PMSessionEndPage(UInt32 session)
{
    PrintSession* p = find_session(session);
    if (!p || !p->drawn.page)
        return kPMInvalidSession;
    DrawnDocument& d = p->drawn;
    {
        StSaveGWorld saved(d.page);
        // The recording has to be closed before spool_page can play it back.
        ClosePicture();
    }
    OSStatus err = p->error;
    if (err == noErr)
        err = spool_page(*p);
    // Only after spooling, which reads the picture, and whether or not it worked, so that the next
    // page can begin.
    drop_page(d);
    // append_spool records its own failures, but spool_page's memFullErr reaches the session only
    // here.
    if (err != noErr && p->error == noErr)
        p->error = err;
    return err;
}

OSStatus PMSessionEndDocument(UInt32 session)
{
    PrintSession* p = find_session(session);
    if (!p || !p->drawn.open)
        return kPMInvalidSession;
    DrawnDocument& d = p->drawn;
    drop_page(d);
    // Supplies the page count that the header put off.
    if (d.pages > 0)
        (void)append_spool(*p, "%%Trailer\r%%Pages: " + std::to_string(d.pages) + "\r%%EOF\r"); // a failure stays in the session's error
    // Reset before sending, so the session can begin a new document whatever the send answers.
    d = DrawnDocument {};
    return PMSessionEndDocumentNoDialog(session);
}

// An empty sender brings back printing through print_postscript_file.
void lv::set_print_sender(PrintSender sender) { sessions().sender = std::move(sender); }

const std::string& lv::last_print_send_message() { return sessions().message; }

std::string lv::print_session_postscript(UInt32 session)
{
    const PrintSession* p = find_session(session);
    if (!p)
        return {};
    // Each append closes its stream, so the file holds everything spooled so far.
    std::ifstream in(p->spool, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int lv::open_print_sessions() { return int(sessions().open.size()); }

void lv::reset_printing_state()
{
    // The text window first: it gives back its session and page format.
    lv::reset_text_printing();
    Sessions& s = sessions();
    // Does the work of PMRelease without erasing, which would break the loop over the map.
    for (auto& [id, session] : s.open) {
        drop_page(session.drawn);
        std::remove(session.spool.c_str());
    }
    s.open.clear();
    // Numbers start over, so one kept from before the reset may come to name a new session.
    s.next = 1;
    s.sender = nullptr;
    s.message.clear();
    lv::reset_postscript_stream();
    lv::reset_postscript_output_state();
    lv::reset_print_layout();
    lv::reset_print_marks();
    lv::reset_print_options();
    lv::reset_picture_scan();
    lv::reset_page_formats();
    lv::reset_separation_settings();
    lv::reset_pdf_documents();
}
const lv::RegisterReset g_reset_printing_state("printing state", 170, lv::reset_printing_state);
