#include "postscript/TextPrinting.h"

#include "platform/core/PascalStrings.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/quickdraw/Quickdraw.h"
#include "postscript/PageSetup.h"
#include "shell/ErrorAlerts.h"
#include "shell/WindowControlBlock.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

void draw_at(SInt16 h, SInt16 v, const std::string& text)
{
    Str255 p;
    lv::set_pstring(p, text);
    MoveTo(h, v);
    DrawString(p);
}

void draw_pair_row(const char* label, SInt16 y, SInt32 a1, SInt32 b1, SInt32 a2, SInt32 b2)
{
    Str255 p;
    lv::set_pstring(p, label);
    DrawLabelAndPair(p, 20, y, a1, 190, y, b1);
    DrawLabelAndPair(p, 320, y, a2, 490, y, b2);
}

SInt32 whole(double v) { return SInt32(std::clamp(v, -2.0e9, 2.0e9)); }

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
