/*
 * Shows a text resource and its picture in a window and prints them page by page, using one
 * TextEdit record and one printing session kept in gTextPrinting. SetUpTextWindow has to fill the
 * record before anything is drawn or printed. PrintTextDocument opens a session if none is
 * waiting, has CountTextPages lay the record out for the paper, then calls DrawTextPage, which
 * depends on that layout. Window drawing borrows the same record and puts its layout back. The
 * remaining functions report page formats, join Pascal strings, release printing data and draw a
 * picture test.
 */
#include "postscript/TextPrinting.h"

#include "foundation/QDStateSavers.h"
#include "foundation/strings/ThemeText.h"
#include "model/CurrentDocument.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/fonts/Fonts.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Sound.h"
#include "platform/toolbox/TextEditDrawing.h"
#include "postscript/PageFormats.h"
#include "postscript/PrintingState.h"
#include "foundation/AlertRequests.h"
#include "render/page/WindowPort.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

void draw_at(SInt16 h, SInt16 v, const std::string& text)
{
    Str255 p;
    lv::set_pstring(p, text);
    MoveTo(h, v);
    DrawString(p);
}

// The label is drawn twice: the first pair fills the left half of the report and the second the
// right half, which the report uses for adjusted and unadjusted values.
void draw_pair_row(const char* label, SInt16 y, SInt32 a1, SInt32 b1, SInt32 a2, SInt32 b2)
{
    Str255 p;
    lv::set_pstring(p, label);
    DrawLabelAndPair(p, 20, y, a1, 190, y, b1);
    DrawLabelAndPair(p, 320, y, a2, 490, y, b2);
}

// The clamp keeps the conversion inside 32 bits, where an out-of-range double would be undefined.
// The fraction is cut off, so 611.9 gives 611.
SInt32 whole(double v) { return SInt32(std::clamp(v, -2.0e9, 2.0e9)); }

// The text of the window's record set in the port's current text state: font, size,
// line height and ascent.
void set_record_font(TEHandle te, SInt16 font, SInt16 size, SInt16 lineHeight)
{
    // The port gets the font first because the metrics below are asked for without naming one.
    // This changes the port, so callers hold a StSaveTextState.
    TextFont(font);
    TextSize(size);
    FontInfo info {};
    GetThemeFontInfo(&info);
    TERec& r = **te;
    r.txFont = font;
    r.txSize = size;
    r.txFace = 0;
    r.fontAscent = info.ascent;
    // A line height of 0 asks for the font's own: ascent 10, descent 3 and leading 1 give 14. The
    // minimum of 1 keeps the height usable as a divisor.
    r.lineHeight = lineHeight > 0 ? lineHeight : SInt16(std::max(1, info.ascent + info.descent + info.leading));
}

SInt32 lines_per_page(const TERec& r)
{
    // Only whole lines count: a height of 522 with lines of 13 gives 40. At least one line is
    // reported even when none fits, so page counts stay finite.
    return std::max(1, (r.destRect.bottom - r.destRect.top) / std::max<SInt16>(r.lineHeight, 1));
}

}

// A session of 0 means none is open. Every release below is followed by clearing the field, so a
// later step cannot release the same session again.
TextPrintingState gTextPrinting;

OSErr SetUpTextWindow(WindowRef window)
{
    TextPrintingState& t = gTextPrinting;
    t.window = window;
    if (!window)
        return paramErr;
    SetPortToWindow(Ref32<OpaqueWindowPtr> { lv::window_reference(window) });
    Rect bounds {};
    GetWindowPortBounds(window, &bounds);
    Rect r = bounds;
    InsetRect(&r, 4, 4);
    // Undoes the inset at the bottom only, so the text keeps a margin of 4 at the top and sides
    // but runs to the window's lower edge.
    r.bottom += 4;
    // Without its text or picture the window stays empty; the program goes on.
    Handle text = GetResource(lv::fourcc("TEXT"), kTextWindowTextID);
    PicHandle picture = text ? GetPicture(kTextWindowPictureID) : nullptr;
    if (!text || !picture) {
        SysBeep(10);
        return resNotFound;
    }
    // The old record goes only after both resources were found, so a missing one leaves the
    // earlier text in place. If TENew then fails, the field is null, which the drawing and
    // printing functions test for.
    TEDispose(t.textEdit);
    t.textEdit = TENew(&r, &r);
    if (!t.textEdit)
        return memFullErr;
    TESetText(*text, GetHandleSize(text), t.textEdit);
    t.picture = picture;
    InvalWindowRect(window, &bounds);
    return noErr;
}

void DrawTextWindow()
{
    TextPrintingState& t = gTextPrinting;
    if (!t.textEdit || !t.window)
        return;
    StSaveGWorld saved;
    SetPortToWindow(Ref32<OpaqueWindowPtr> { lv::window_reference(t.window) });
    StSaveTextState text;
    Rect bounds {};
    GetWindowPortBounds(t.window, &bounds);
    Rect r = bounds;
    InsetRect(&r, 4, 4);
    // The record may still carry the page layout of a print job, so its rectangles and font fields
    // are kept aside while the text is laid out for the window.
    const TERec kept = **t.textEdit;
    (*t.textEdit)->destRect = (*t.textEdit)->viewRect = r;
    set_record_font(t.textEdit, kFontIDGeneva, 10, 13);
    TECalText(t.textEdit);
    EraseRect(&bounds);
    TEUpdate(&r, t.textEdit);
    TERec& e = **t.textEdit;
    // Fields are put back one by one rather than the whole record, because TECalText has rewritten
    // the line starts since the copy was taken. The second TECalText then breaks the lines for the
    // restored width.
    e.destRect = kept.destRect;
    e.viewRect = kept.viewRect;
    e.txFont = kept.txFont;
    e.txSize = kept.txSize;
    e.lineHeight = kept.lineHeight;
    e.fontAscent = kept.fontAscent;
    TECalText(t.textEdit);
    if (t.picture) {
        // Rect lists top, left, bottom, right: the picture is scaled to 178 wide by 132 high and
        // drawn over the text.
        const Rect frame { 2, 2, 134, 180 };
        DrawPicture(t.picture, &frame);
    }
}

// On success the session stays open and belongs to the caller: RunTextPageSetup releases it after
// the dialog, PrintTextDocument after the job. On failure both the session and the page format are
// dropped, so the next attempt starts afresh.
OSStatus PrepareTextPageSetup()
{
    TextPrintingState& t = gTextPrinting;
    if (t.session)
        (void)PMRelease(t.session); // a session left over from an earlier step is replaced
    t.session = 0;
    OSStatus err = PMCreateSession(&t.session);
    if (err != noErr) {
        t.session = 0;
        return err;
    }
    UInt32 format = 0;
    // Remembers whether there was no page format beforehand. In that case a failure is reported as
    // kPMInvalidPageFormat; with an existing format the original error is kept.
    const bool made = GetPrintPageFormat(&t.printing) == 0;
    err = EnsurePageFormat(&t.printing, &format);
    if (err != noErr) {
        if (made)
            err = kPMInvalidPageFormat;
        (void)PMRelease(t.session); // the failure is answered
        t.session = 0;
        if (const UInt32 left = GetPrintPageFormat(&t.printing)) {
            ReleasePageFormat(left);
            SetPrintPageFormat(&t.printing, 0);
        }
    }
    return err;
}

OSStatus RunTextPageSetup()
{
    TextPrintingState& t = gTextPrinting;
    OSStatus err = PrepareTextPageSetup();
    if (err == noErr)
        err = RunPageSetupDialog(&t.printing, t.window);
    if (t.session)
        (void)PMRelease(t.session); // nothing more to report after the dialog
    t.session = 0;
    // Cleared whatever the dialog returned, even after an error. The page format stays in
    // t.printing for the next job.
    t.settingsValid = 0;
    return err;
}

// Besides counting, this leaves the record in the print font and page rectangle, and DrawTextPage
// reads both. It must therefore run before the first page is drawn. Without a record or page
// rectangle it answers 1.
SInt32 CountTextPages(const Rect* pageRect)
{
    TextPrintingState& t = gTextPrinting;
    if (!t.textEdit || !pageRect)
        return 1;
    StSaveTextState text;
    set_record_font(t.textEdit, t.textFont, t.textSize, 0);
    // The margins are 135 above and below and 90 at the sides. A page of 612 by 792 from 0, 0
    // leaves text from 135 to 657 down and 90 to 522 across; at 40 lines a page, 81 lines make (81
    // + 39) / 40 = 3 pages.
    Rect dest { SInt16(pageRect->top + 135), SInt16(pageRect->left + 90), SInt16(pageRect->bottom - 135),
        SInt16(pageRect->right - 90) };
    // On paper smaller than the margins the rectangle would turn inside out: a height of 200 gives
    // 135 to 65. It is opened to one line high, and below to one unit wide, so layout still works.
    if (dest.bottom <= dest.top)
        dest.bottom = SInt16(dest.top + (*t.textEdit)->lineHeight);
    if (dest.right <= dest.left)
        dest.right = SInt16(dest.left + 1);
    (*t.textEdit)->destRect = (*t.textEdit)->viewRect = dest;
    TECalText(t.textEdit);
    const TERec& r = **t.textEdit;
    // Whole pages: a text that fills its last page exactly needs no blank one after it.
    const SInt32 perPage = lines_per_page(r);
    return std::max<SInt32>(1, (r.nLines + perPage - 1) / perPage);
}

void DrawTextPage(SInt32 page, SInt32 pageCount, const Rect* pageRect)
{
    TextPrintingState& t = gTextPrinting;
    if (!t.textEdit || !pageRect || page < 1)
        return;
    StSaveTextState text;
    const TERec r = **t.textEdit;
    const SInt32 perPage = lines_per_page(r);
    const SInt32 firstLine = (page - 1) * perPage;
    const SInt32 endLine = page >= pageCount ? r.nLines : std::min<SInt32>(r.nLines, page * perPage);
    const SInt32 from = TEGetLineStart(t.textEdit, firstLine);
    const SInt32 to = TEGetLineStart(t.textEdit, endLine);
    if (to > from) {
        // The page's lines laid out again on their own: the same breaks, from the top.
        TEHandle lines = TENew(&r.destRect, &r.destRect);
        if (lines) {
            // The slice is copied out first, because TESetText allocates and a pointer into a
            // handle's block may not stay valid while memory moves.
            std::vector<char> bytes(*r.hText + from, *r.hText + to);
            TESetText(bytes.data(), to - from, lines);
            TERec& e = **lines;
            // The new record took its font from the port, so the page's font and line metrics are
            // copied in, and TECalText breaks the lines again with them. With the same font and
            // width the breaks match those the pages were counted by.
            e.txFont = r.txFont;
            e.txSize = r.txSize;
            e.txFace = r.txFace;
            e.lineHeight = r.lineHeight;
            e.fontAscent = r.fontAscent;
            TECalText(lines);
            TEUpdate(&r.destRect, lines);
            TEDispose(lines);
        }
    }
    if (page == 1 && t.picture) {
        Rect frame {};
        QDGetPictureBounds(t.picture, &frame);
        // The picture keeps its own size on paper, unlike in the window, and is shifted so that
        // its top-left corner meets that of the text.
        OffsetRect(&frame, SInt16(r.destRect.left - frame.left), SInt16(r.destRect.top - frame.top));
        DrawPicture(t.picture, &frame);
    }
    TextFont(t.textFont);
    TextSize(t.textSize);
    // The number sits in the bottom margin, clear of the text: on a page ending at 792 the text
    // stops at 657 and the number's baseline is at 767.
    draw_at(r.destRect.left, SInt16(pageRect->bottom - 25), std::to_string(page));
}

OSStatus PrintTextDocument(WindowRef window)
{
    TextPrintingState& t = gTextPrinting;
    if (!t.textEdit)
        return paramErr;
    StSaveGWorld saved;
    // A session left open by PrepareTextPageSetup is used for this job; otherwise one is made now.
    OSStatus err = t.session ? OSStatus(noErr) : PrepareTextPageSetup();
    UInt32 format = 0;
    if (err == noErr)
        err = EnsurePageFormat(&t.printing, &format);
    if (err != noErr) {
        if (t.session)
            (void)PMRelease(t.session); // the failure is answered
        t.session = 0;
        return err;
    }
    const PageFormatRec f = *PageFormatOf(format);
    // A first page of 0 is taken as 1, and the last page is trimmed below once the page count is
    // known.
    t.firstPage = std::max<UInt32>(t.settings.firstPage, 1);
    t.lastPage = t.settings.lastPage;
    t.copies = std::clamp<UInt32>(t.settings.copies, 1, 9999);
    PMRect adjusted {};
    GetAdjustedPageRect(f, &adjusted);
    // QuickDraw coordinates have 16 bits, so a bottom or right edge of 40000 is held at 32767
    // instead of wrapping to a negative number.
    const Rect pageRect { SInt16(adjusted.top), SInt16(adjusted.left), SInt16(std::min(adjusted.bottom, 32767.0)),
        SInt16(std::min(adjusted.right, 32767.0)) };
    if (window)
        SetPortToWindow(Ref32<OpaqueWindowPtr> { lv::window_reference(window) });
    // Lays the record out for this page, so it has to come before the loop and after the port is
    // set. The count also caps the range: a last page of 9999 in a text of 3 pages becomes 3.
    const SInt32 pages = CountTextPages(&pageRect);
    t.lastPage = std::min<UInt32>(t.lastPage, UInt32(pages));
    if (t.setPageRange) {
        t.settings.firstPage = t.firstPage;
        t.settings.lastPage = t.lastPage;
    }
    Str255 title {};
    if (window)
        GetWTitle(window, title);
    err = PMSessionSetJob(t.session, f.printer, lv::pstring_to_std(title), int(t.copies), f.media);
    if (err == noErr)
        err = PMSessionBeginDocument(t.session, format);
    // If the first page lies beyond the last, the loop does not run, yet the document is still
    // begun and ended.
    if (err == noErr) {
        // Pages before the range are not drawn at all: nothing of them would be printed.
        for (UInt32 page = t.firstPage; page <= t.lastPage; ++page) {
            // Asked before every page, so an error the session already holds stops the job before
            // another page is begun.
            if ((err = PMSessionError(t.session)) != noErr)
                break;
            if ((err = PMSessionBeginPage(t.session)) != noErr)
                break;
            CGrafPtr port = nullptr;
            if (PMSessionGetGraphicsContext(t.session, &port) == noErr) {
                // The page's port is current only inside this block; the earlier port is back
                // before PMSessionEndPage is called.
                StSaveGWorld page_port(port);
                DrawTextPage(SInt32(page), pages, &pageRect);
            }
            if ((err = PMSessionEndPage(t.session)) != noErr)
                break;
        }
        // The document is ended even when a page failed, because it was begun. The first error
        // wins, and the result of ending counts only if the pages went well.
        const OSStatus ended = PMSessionEndDocument(t.session);
        if (err == noErr)
            err = ended;
    }
    (void)PMRelease(t.session); // the job's outcome is already in err
    t.session = 0;
    // Page range and copies serve one job only; the next one starts from the defaults. The page
    // format is left alone.
    t.settings = TextPrintSettings {};
    t.settingsValid = 0;
    return err;
}

void DrawLabelAndPair(ConstStr255Param label, SInt16 x1, SInt16 y1, SInt32 a, SInt16 x2, SInt16 y2, SInt32 b)
{
    MoveTo(x1, y1);
    DrawString(label);
    draw_at(x2, y2, "(" + std::to_string(a) + "," + std::to_string(b) + ")");
}

void DrawPageFormatReport(UInt32 pageFormat, const TextPrintSettings* settings)
{
    const PageFormatRec* format = PageFormatOf(pageFormat);
    if (!format)
        return;
    // Font, size and face are set without being saved, so a caller that needs its own text state
    // has to keep it.
    TextFont(0);
    TextSize(10);
    TextFace(bold);
    draw_at(20, 25, "From PMPageFormat Object:");
    TextFace(normal);
    PMRect paper {}, rawPaper {}, page {}, rawPage {};
    GetAdjustedPaperRect(*format, &paper);
    GetUnadjustedPaperRect(*format, &rawPaper);
    GetAdjustedPageRect(*format, &page);
    GetUnadjustedPageRect(*format, &rawPage);
    draw_pair_row("Paper Rectangle (top,left):", 45, whole(paper.top), whole(paper.left), whole(rawPaper.top),
        whole(rawPaper.left));
    draw_pair_row("Paper Rectangle (bottom,right):", 60, whole(paper.bottom), whole(paper.right),
        whole(rawPaper.bottom), whole(rawPaper.right));
    draw_pair_row("Page Rectangle (top,left):", 75, whole(page.top), whole(page.left), whole(rawPage.top),
        whole(rawPage.left));
    draw_pair_row("Page Rectangle (bottom,right):", 90, whole(page.bottom), whole(page.right), whole(rawPage.bottom),
        whole(rawPage.right));
    Rect frame { SInt16(whole(rawPaper.top)), SInt16(whole(rawPaper.left)), SInt16(whole(rawPaper.bottom)),
        SInt16(whole(rawPaper.right)) };
    // Moves the frame in by 2 on each side so that its lines fall inside the paper's edges.
    InsetRect(&frame, 2, 2);
    FrameRect(&frame);
    const std::string dpi = std::to_string(whole(format->resolution)) + " dpi";
    draw_at(20, 105, "Drawing Resolution (Vertical):");
    draw_at(190, 105, dpi);
    draw_at(20, 120, " Drawing Resolution (Horizontal):");
    draw_at(190, 120, dpi);
    draw_at(20, 135, "Scale:");
    draw_at(190, 135, std::to_string(whole(format->scale)) + "%");
    draw_at(20, 150, "Page Orientation:");
    draw_at(190, 150, format->orientation == kLandscapeOrientation ? "Landscape" : "Portrait");
    // Without settings the report ends after the page format part.
    if (!settings)
        return;
    TextFace(bold);
    draw_at(20, 170, "From PMPrintSettings Object:");
    TextFace(normal);
    const std::pair<const char*, UInt32> rows[] = { { "First Page:", settings->firstPage },
        { "Last Page:", settings->lastPage }, { "Number of Copies:", settings->copies } };
    SInt16 y = 190;
    for (auto [label, value] : rows) {
        draw_at(20, y, label);
        draw_at(190, y, std::to_string(value));
        y += 15;
    }
}

void AppendPStringLimited(Str255 destination, ConstStr255Param source)
{
    // A Pascal string holds at most 255 characters, its length being one byte. With 250 in place
    // and 10 to add, 5 are copied and the rest is dropped without notice.
    const std::size_t room = 255 - destination[0];
    const std::size_t n = std::min<std::size_t>(source[0], room);
    std::memcpy(destination + 1 + destination[0], source + 1, n);
    destination[0] = UInt8(destination[0] + n);
}

void ShowPrintingManagerError(OSStatus error)
{
    // A cancelled job (128) is no error, as everywhere else in printing.
    ShowLocalizedAlert(error, "Carbon Printing Manager Error %d");
}

OSStatus ReleasePrintingData(ZQPrintingData* data)
{
    if (!data)
        return noErr;
    if (data->pageFormat.ref)
        ReleasePageFormat(data->pageFormat.ref);
    // Print settings live only for one job and PDF documents with their window: the
    // references are dropped so that nothing releases them twice.
    data->pageFormat.ref = 0;
    data->printSettings.ref = 0;
    data->pdfDoc.ref = 0;
    return noErr;
}

void DrawPictureCopiesTest(SInt16 h, SInt16 v)
{
    PicHandle picture = GetPicture(kPictureCopiesTestID);
    Rect frame {};
    if (picture)
        QDGetPictureBounds(picture, &frame);
    // Moves the picture's bounds to 0, 0, so that right and bottom can serve as width and height
    // further down.
    OffsetRect(&frame, SInt16(-frame.left), SInt16(-frame.top));
    GWorldPtr world = nullptr;
    // Temporary memory is tried first and the ordinary heap second. A missing picture, empty
    // bounds or both failures end in a beep with nothing drawn.
    if (!picture || EmptyRect(&frame)
        || (NewGWorld(&world, 32, &frame, nullptr, nullptr, useTempMem) != noErr
            && NewGWorld(&world, 32, &frame, nullptr, nullptr, 0) != noErr)) {
        SysBeep(10);
        return;
    }
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    // The caller's port is noted before the offscreen world becomes current, since the copies go
    // there.
    GetGWorld(&port, &device);
    {
        StSaveGWorld saved(world);
        EraseRect(&frame);
        DrawPicture(picture, &frame);
    }
    const SInt16 w = frame.right, ht = frame.bottom;
    // The copies step down a diagonal, each starting at the corner where the last one ended: two
    // at full size, then two at a quarter. For a picture of 100 by 80 at 0, 0 the left edges are
    // 0, 100, 200 and 225, and the last copy ends at 250, 200.
    const Rect copies[] = {
        { v, h, SInt16(v + ht), SInt16(h + w) },
        { SInt16(v + ht), SInt16(h + w), SInt16(v + 2 * ht), SInt16(h + 2 * w) },
        { SInt16(v + 2 * ht), SInt16(h + 2 * w), SInt16(v + 2 * ht + ht / 4), SInt16(h + 2 * w + w / 4) },
        { SInt16(v + 2 * ht + ht / 4), SInt16(h + 2 * w + w / 4), SInt16(v + 2 * ht + ht / 2),
            SInt16(h + 2 * w + w / 2) },
    };
    for (const Rect& r : copies)
        CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(port), &frame, &r, srcCopy, nullptr);
    DisposeGWorld(world);
}

void lv::reset_text_printing()
{
    TextPrintingState& t = gTextPrinting;
    // The record, session and page format are given up before the state is overwritten, because
    // the assignment below would lose the only references held here.
    TEDispose(t.textEdit);
    if (t.session)
        (void)PMRelease(t.session); // resetting: nothing to report
    if (const UInt32 format = GetPrintPageFormat(&t.printing))
        ReleasePageFormat(format);
    t = TextPrintingState {};
}
