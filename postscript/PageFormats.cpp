/*
 * Keeps page formats in a table under numbers, and the printing data refers to its format by that
 * number. A format enters the table either as a default built from the printer's paper or by being
 * read back from flattened text. The rectangle functions work out paper and page from a record
 * without changing it. Records can be altered through the pointer PageFormatOf returns, so a
 * format already in the table is checked again when it is next asked for.
 */
#include "postscript/PageFormats.h"

#include "model/CurrentDocument.h"

#include <cmath>
#include <cstring>
#include <map>
#include <sstream>

lv::UpwardCall<OSErr(ZQPrintingData*, WindowRef)> lv::run_page_setup_dialog;

// The printer and paper lists are reached through these two pointers, so either source can be
// replaced without touching the code that builds a format.
std::vector<lv::PrinterDestination> (*lv::g_print_dialog_printers)() = lv::printer_destinations;
std::vector<lv::PrinterMedia> (*lv::g_print_dialog_papers)(const std::string&) = lv::printer_media;

namespace {

// A map keeps its records in place when others are added or erased, so a pointer from PageFormatOf
// survives both.
std::map<UInt32, PageFormatRec>& formats()
{
    static std::map<UInt32, PageFormatRec> table;
    return table;
}

// Numbering starts at 1 because 0 stands for no format in the printing data.
UInt32 g_nextFormat = 1;

// Papers offered when no printer answers, so a page can be set up on any machine.
std::vector<lv::PrinterMedia> standard_papers()
{
    return { { "na_letter_8.5x11in", 612, 792, "US Letter" }, { "na_legal_8.5x14in", 612, 1008, "US Legal" },
        { "iso_a4_210x297mm", 595.28, 841.89, "A4" }, { "iso_a3_297x420mm", 841.89, 1190.55, "A3" },
        { "na_ledger_11x17in", 792, 1224, "Tabloid" } };
}

// The result is never empty, which paper_by_default relies on when it falls back to the first
// paper.
std::vector<lv::PrinterMedia> papers_of(const std::string& printer)
{
    std::vector<lv::PrinterMedia> papers = printer.empty() ? std::vector<lv::PrinterMedia> {}
                                                           : lv::g_print_dialog_papers(printer);
    return papers.empty() ? standard_papers() : papers;
}

// The printer's own default paper; its first one when it names none.
const lv::PrinterMedia& paper_by_default(const std::vector<lv::PrinterMedia>& papers)
{
    // The result refers into the list passed in, so the caller must keep that list alive while
    // using it.
    for (const lv::PrinterMedia& p : papers)
        if (p.isDefault)
            return p;
    return papers.front();
}

std::string printer_by_default(const std::vector<lv::PrinterDestination>& printers)
{
    for (const auto& p : printers)
        if (p.isDefault)
            return p.name;
    return printers.empty() ? std::string() : printers.front().name;
}

// The margins must leave some page over: on paper 612 wide, left 300 and right 312 are refused
// because their sum is not below 612. A NaN size, margin or scale fails its comparison and is
// refused too. The resolution is not looked at here.
bool sane(const PageFormatRec& f)
{
    const double w = f.paperWidth, h = f.paperHeight;
    return w >= 18 && h >= 18 && w <= 32000 && h <= 32000 && f.marginLeft >= 0 && f.marginTop >= 0
        && f.marginRight >= 0 && f.marginBottom >= 0 && f.marginLeft + f.marginRight < w
        && f.marginTop + f.marginBottom < h && f.scale >= 1 && f.scale <= 10000
        && (f.orientation == kPortraitOrientation || f.orientation == kLandscapeOrientation);
}

}

std::vector<lv::PrinterMedia> lv::papers_of_printer(const std::string& printer) { return papers_of(printer); }
const lv::PrinterMedia& lv::default_paper(const std::vector<PrinterMedia>& papers) { return paper_by_default(papers); }
std::string lv::default_printer(const std::vector<PrinterDestination>& printers) { return printer_by_default(printers); }
bool lv::page_format_is_sane(const PageFormatRec& format) { return sane(format); }

OSErr EnsurePageFormat(ZQPrintingData* data, UInt32* pageFormat)
{
    *pageFormat = 0;
    UInt32 ref = GetPrintPageFormat(data);
    if (ref) {
        PageFormatRec* f = PageFormatOf(ref);
        if (!f || !sane(*f)) {
            if (f)
                ReleasePageFormat(ref);
            // With the reference back at 0, this call fails but the next one builds a fresh
            // default format.
            SetPrintPageFormat(data, 0);
            return paramErr;
        }
        *pageFormat = ref;
        return noErr;
    }
    PageFormatRec f;
    const std::vector<lv::PrinterDestination> printers = lv::g_print_dialog_printers();
    f.printer = printer_by_default(printers);
    // A new page format has the printer's default paper, as a new document's page does.
    const std::vector<lv::PrinterMedia> papers = papers_of(f.printer);
    const lv::PrinterMedia& paper = paper_by_default(papers);
    f.media = paper.name;
    f.paperName = paper.displayName.empty() ? paper.name : paper.displayName;
    f.paperWidth = paper.width;
    f.paperHeight = paper.height;
    // Only the size is replaced, by 612 x 792, when the printer's paper has a size out of range.
    if (!sane(f)) {
        f.paperWidth = 612;
        f.paperHeight = 792;
    }
    ref = g_nextFormat++;
    formats()[ref] = f;
    SetPrintPageFormat(data, ref);
    *pageFormat = ref;
    return noErr;
}

// Null for an unknown number, 0 included. The pointer leads to the stored record itself, and is
// good until that format is released or the table is reset.
PageFormatRec* PageFormatOf(UInt32 pageFormat)
{
    auto it = formats().find(pageFormat);
    return it == formats().end() ? nullptr : &it->second;
}

// An unknown number is ignored. Printing data that still holds the number is not changed, so the
// caller has to clear it.
void ReleasePageFormat(UInt32 pageFormat) { formats().erase(pageFormat); }

void GetUnadjustedPaperRect(const PageFormatRec& f, PMRect* r)
{
    // Rectangles are in the order top, left, bottom, right. The stored paper size is always the
    // portrait one: 612 x 792 turned to landscape gives a bottom of 612 and a right of 792.
    const bool landscape = f.orientation == kLandscapeOrientation;
    *r = { 0, 0, landscape ? f.paperWidth : f.paperHeight, landscape ? f.paperHeight : f.paperWidth };
}

void GetUnadjustedPageRect(const PageFormatRec& f, PMRect* r)
{
    // For 612 x 792 in landscape with margins top 18, left 36, bottom 54 and right 72, the page is
    // top 72, left 18, bottom 612 - 36 = 576, right 792 - 54 = 738.
    PMRect paper {};
    GetUnadjustedPaperRect(f, &paper);
    // A quarter turn to the left: the paper's left margin becomes the page's bottom one.
    if (f.orientation == kLandscapeOrientation)
        *r = { f.marginRight, f.marginTop, paper.bottom - f.marginLeft, paper.right - f.marginBottom };
    else
        *r = { f.marginTop, f.marginLeft, paper.bottom - f.marginBottom, paper.right - f.marginRight };
}

// The same page moved so that its top left corner is 0, 0: the landscape example becomes 504 high
// and 720 wide. The format's scale is not applied.
void GetAdjustedPageRect(const PageFormatRec& f, PMRect* r)
{
    PMRect page {};
    GetUnadjustedPageRect(f, &page);
    *r = { 0, 0, page.bottom - page.top, page.right - page.left };
}

// The paper as seen from the page's corner, so its top and left are zero or negative: in the same
// example -72, -18, 540, 774.
void GetAdjustedPaperRect(const PageFormatRec& f, PMRect* r)
{
    PMRect paper {}, page {};
    GetUnadjustedPaperRect(f, &paper);
    GetUnadjustedPageRect(f, &page);
    *r = { -page.top, -page.left, paper.bottom - page.top, paper.right - page.left };
}

OSErr RunPageSetupDialog(ZQPrintingData* data, WindowRef parent) { return lv::run_page_setup_dialog(data, parent); }

namespace {

constexpr char kFlatPageFormatTag[] = "Lettrovane page format 1";
constexpr OSStatus kInvalidPageFormat = -30870;

bool one_line(const std::string& text) { return text.find_first_of("\r\n") == std::string::npos; }

}

OSStatus PMFlattenPageFormat(UInt32 pageFormat, Handle* flat)
{
    if (!flat)
        return paramErr;
    *flat = nullptr;
    const PageFormatRec* f = PageFormatOf(pageFormat);
    if (!f)
        return kInvalidPageFormat;
    // Each name takes one line of the text, so a line break inside one would shift everything read
    // after it.
    if (!one_line(f->printer) || !one_line(f->media) || !one_line(f->paperName))
        return paramErr;
    std::ostringstream out;
    // Seventeen significant digits bring a double such as 595.28 back exactly.
    out.precision(17);
    out << kFlatPageFormatTag << '\n' << f->printer << '\n' << f->media << '\n' << f->paperName << '\n'
        << f->paperWidth << ' ' << f->paperHeight << ' ' << f->marginTop << ' ' << f->marginLeft << ' '
        << f->marginBottom << ' ' << f->marginRight << ' ' << f->orientation << ' ' << f->scale << ' '
        << f->resolution << '\n';
    const std::string bytes = out.str();
    Handle h = NewHandle(Size(bytes.size()));
    if (!h)
        return memFullErr;
    // No terminating zero is stored; the handle's size alone marks the end of the text.
    std::memcpy(*h, bytes.data(), bytes.size());
    *flat = h;
    return noErr;
}

OSStatus PMUnflattenPageFormat(Handle flat, UInt32* pageFormat)
{
    if (!pageFormat)
        return paramErr;
    *pageFormat = 0;
    if (!flat || !*flat)
        return kInvalidPageFormat;
    // The length comes from the handle; a negative size counts as empty, which then fails at the
    // tag.
    std::istringstream in(std::string(*flat, std::size_t(std::max<Size>(GetHandleSize(flat), 0))));
    std::string tag;
    PageFormatRec f;
    // The lines must be read in the order they were written. An empty printer name is valid, since
    // an empty line still reads successfully.
    if (!std::getline(in, tag) || tag != kFlatPageFormatTag || !std::getline(in, f.printer) || !std::getline(in, f.media)
        || !std::getline(in, f.paperName))
        return kInvalidPageFormat;
    in >> f.paperWidth >> f.paperHeight >> f.marginTop >> f.marginLeft >> f.marginBottom >> f.marginRight
        >> f.orientation >> f.scale >> f.resolution;
    // A missing or malformed number leaves the stream failed. The resolution is tested here
    // because sane does not cover it, and nothing enters the table before all of this holds.
    if (!in || !std::isfinite(f.resolution) || f.resolution <= 0 || !sane(f))
        return kInvalidPageFormat;
    // Each reading makes a new entry, so the same handle read twice gives two independent formats.
    const UInt32 ref = g_nextFormat++;
    formats()[ref] = f;
    *pageFormat = ref;
    return noErr;
}

void lv::reset_page_formats()
{
    formats().clear();
    // Numbers are given out again from 1, so a reference kept across a reset could come to name a
    // different format.
    g_nextFormat = 1;
}
