// A small text window and its printing: the window shows 'TEXT' 128 with 'PICT' 128 in
// TextEdit; its own page setup, and a print loop that draws the text page by page (the
// picture on the first page, the page number at the foot of each) into a printing
// session's pages. Beside it, a report of a page format and print settings drawn into the
// current port, with the small helpers around it: a label with a pair of numbers, a
// length-limited Pascal string append, the printing error alert the release of a
// document's printing references, and a check of pictures copied at several sizes. Nothing in the program opens the window yet;
// it serves as a diagnostic of printing.
#pragma once

#include "platform/core/TextEdit.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/ToolboxTypes.h"
#include "model/WindowControlBlock.h"

constexpr UInt32 kPMPrintAllPages = 0xFFFFFFFF;
constexpr OSStatus kPMInvalidPageFormat = -30870;
constexpr SInt16 kTextWindowTextID = 128;    // 'TEXT'
constexpr SInt16 kTextWindowPictureID = 128; // 'PICT'
constexpr SInt16 kPictureCopiesTestID = 153; // 'PICT'

// Print settings of the text window: the pages to print and the copies.
struct TextPrintSettings {
    UInt32 firstPage = 1;
    UInt32 lastPage = kPMPrintAllPages;
    UInt32 copies = 1;
};

// The text window's state.
struct TextPrintingState {
    UInt32 session = 0;                 // the printing session, between page setup or printing calls
    ZQPrintingData printing {};         // its page format (postscript/PageFormats.h)
    TextPrintSettings settings;         // what the next print prints
    TEHandle textEdit;
    PicHandle picture = nullptr;        // 'PICT' 128, a resource
    WindowRef window = nullptr;
    SInt16 textFont = 0;
    SInt16 textSize = 12;
    UInt8 setPageRange = 0;             // write the printed range back into the settings
    UInt32 firstPage = 0, lastPage = 0, copies = 0; // as the last print read them
    UInt8 settingsValid = 0;            // cleared by page setup
};
extern TextPrintingState gTextPrinting;

// Keeps the window and shows the text in it: a TextEdit record over the window's port
// bounds inset by 4 (4 points more at the bottom) holding 'TEXT' 128, and 'PICT' 128.
// A missing resource beeps and is answered resNotFound (the window stays empty).
OSErr SetUpTextWindow(WindowRef window);
// Draws the window: the text in Geneva 10 points on lines of 13, then the picture at
// (2, 2, 180, 134); the record keeps its own settings.
void DrawTextWindow();
// A session, and the page format: the default one made, or the one there checked.
// On failure both are released and the error is answered.
OSStatus PrepareTextPageSetup();
// The Page Setup dialog for the text window's page format; the session is released and
// the settings are no longer valid.
OSStatus RunTextPageSetup();
// Lays the text out for pages of `pageRect` (90 points in from the left and right, 135
// from the top and bottom, in the text window's font and size, in the current port) and
// answers the number of pages, at least 1.
SInt32 CountTextPages(const Rect* pageRect);
// Draws page `page` of `pageCount` (as CountTextPages laid them out) into the current
// port: its lines, on page 1 the picture at the text's top-left, and the page number
// 25 points above the page's bottom.
void DrawTextPage(SInt32 page, SInt32 pageCount, const Rect* pageRect);
// Prints the text: the pages of the settings' range through a printing session on the
// page format's printer, paper and copies, titled by the window. Answers the first error.
OSStatus PrintTextDocument(WindowRef window);

// Draws `label` at (x1, y1) and "(a,b)" at (x2, y2).
void DrawLabelAndPair(ConstStr255Param label, SInt16 x1, SInt16 y1, SInt32 a, SInt16 x2, SInt16 y2, SInt32 b);
// The page format's paper and page rectangles (adjusted and unadjusted), resolution,
// scale and orientation, then the settings when given; nothing for a missing format.
void DrawPageFormatReport(UInt32 pageFormat, const TextPrintSettings* settings);
// Appends as much of `source` as fits in 255 characters.
void AppendPStringLimited(Str255 destination, ConstStr255Param source);
// A stop alert: "Carbon Printing Manager Error " and the number; nothing for 0 or for a
// cancelled job (128).
void ShowPrintingManagerError(OSStatus error);
// Releases the document's page format, print settings and PDF document and clears their
// references, so a second release finds nothing; null is accepted. Answers noErr.
OSStatus ReleasePrintingData(ZQPrintingData* data);
// Draws 'PICT' 153 into an offscreen world and copies it into the current port four
// times: at (h, v), one picture size further down and right, then at a quarter of the
// size twice more, continuing down and right. A beep when the picture or a world cannot
// be had.
void DrawPictureCopiesTest(SInt16 h, SInt16 v);
namespace lv {
// The text window forgotten: its record disposed, its session released, its page format
// and settings back to none.
void reset_text_printing();
}
