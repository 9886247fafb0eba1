/*
 * Writes the marks that surround the artwork as PostScript text into the output stream.
 * WritePrintMarks chooses between two sets: boundary lines, white bands and labels for a tiled
 * layout, or trim, crop marks, registration marks and plate labels for a single sheet. The tiled
 * set reads gPrintTileLayout, so a tile must have been placed before. What differs between tiles
 * is gathered in one padded line of definitions, whose position is kept in gTileVariablesOffset;
 * the PostScript after it uses the names, so rewriting that line is enough to show another tile.
 */
#include "postscript/PrintMarks.h"

#include "documents/DocumentContentsFile.h"
#include "foundation/strings/MessageStrings.h"
#include "platform/core/PascalStrings.h"
#include "postscript/PostScriptColors.h"
#include "postscript/PostScriptDocument.h"
#include "postscript/PostScriptNumbers.h"
#include "postscript/PostScriptOperators.h"
#include "postscript/PostScriptOutputState.h"
#include "postscript/PostScriptStream.h"
#include "postscript/PrintLayout.h"
#include "render/page/PageGeometry.h"
#include "styles/DocumentColorList.h"

// Where the line of tile variables starts in the output stream, or -1 while no tile marks have
// been written since the reset.
SInt32 gTileVariablesOffset = -1;

namespace {

constexpr SInt16 kPlateLabelMessage = 111;
constexpr SInt16 kSpotPlateLabelMessage = 112;
constexpr SInt16 kFileLabelMessage = 113;
constexpr SInt16 kTileFileLabelMessage = 465;
// The length of the variables line in bytes, its closing carriage return included.
constexpr SInt32 kTileVariablesWidth = 255;

// A number of tenths of a point as points.
std::string tenths(SInt32 v) { return lv::ps_number(v / 10.0); }

std::string point(SInt32 x, SInt32 y) { return tenths(x) + " " + tenths(y); }

// The inside of a PostScript string literal: the text escaped, without its parentheses.
std::string escaped(const std::string& text)
{
    const std::string literal = lv::ps_string_literal(text);
    return literal.substr(1, literal.size() - 2);
}

// A label's start, which opens its string; a missing message still opens one.
std::string message(SInt16 id)
{
    GetMessageString(id);
    // Copied out at once, since gMessageString is shared and the next message replaces it.
    const std::string text = lv::pstring_to_std(gMessageString);
    return text.empty() || text[0] != '(' ? "(" : text;
}

}

// The position is in tenths of a point. The regismark procedure must already be defined in the
// output, which WritePrintMarks does when gRegistrationMarks is on.
void WriteRegistrationMark(SInt32 x, SInt32 y) { lv::ps_line(point(x, y) + " regismark"); }

void lv::reset_print_marks()
{
    gTileVariablesOffset = -1;
}

void FormatTileVariables(SInt16 width, std::string& out)
{
    const PrintTileLayout& t = gPrintTileLayout;
    auto def = [](const char* name, const std::string& value) { return std::string("/") + name + " " + value + " def"; };
    auto n = [](double v) { return lv::ps_number(v); };
    const bool last = t.tileRow + 1 == t.tilesDown && t.tileColumn + 1 == t.tilesAcross;
    // The layout counts from 0, the labels from 1. In landscape cl takes the row and rw the
    // column, and ht becomes the page width, since that side then runs down the artwork.
    const SInt32 column = t.tileColumn + 1, row = t.tileRow + 1;
    const std::string parts[] = { def("tx", n(t.tileTranslateX)), def("ty", n(t.tileTranslateY)),
        def("h1", n(t.clipLeft)), def("h2", n(t.clipRight)), def("v1", n(t.clipTop)), def("v2", n(t.clipBottom)),
        def("h4", n(t.tileRight)), def("v3", n(t.tileTop)), def("v4", n(t.tileBottom)), def("x1", "32000"),
        def("ov", n(t.tileOverlap)), def("cl", std::to_string(t.landscape ? row : column)),
        def("rw", std::to_string(t.landscape ? column : row)), def("sc", std::to_string(t.scalePercent)),
        def("ht", std::to_string(SInt32(t.landscape ? t.pageWidth : t.pageHeight))), def("by", last ? "1" : "0"),
        def("lh", t.moreRowsBelow ? "1" : "0"), def("lv", t.moreColumnsRight ? "1" : "0") };
    out.clear();
    for (const std::string& part : parts)
        out += (out.empty() ? "" : " ") + part;
    // Padding to width - 1 plus the carriage return makes the line width bytes long whatever the
    // numbers are, so it can be overwritten in place. Longer text is not cut, so the definitions
    // must fit in width - 1 bytes.
    if (SInt32(out.size()) < width - 1)
        out.append(std::size_t(width - 1) - out.size(), ' ');
    out += '\r';
}

void WriteDocumentNameLabel(Boolean which)
{
    std::string name = gPSExportTarget.title;
    static constexpr std::string_view kDocumentSuffix = ".zqdx";
    if (name.size() >= kDocumentSuffix.size() && name.ends_with(kDocumentSuffix))
        name.resize(name.size() - kDocumentSuffix.size());
    // The message supplies the opening parenthesis and this line the closing one; the name between
    // them is escaped so that a parenthesis in it cannot unbalance the string.
    lv::ps_line(message(which ? kFileLabelMessage : kTileFileLabelMessage) + escaped(name) + "    ) show");
}

namespace {

// The boundary lines of the current tile, the white bands over its overlap and the
// labels of a tiled sheet, drawn at actual size whatever the print scale.
void write_tile_marks()
{
    const PrintTileLayout& t = gPrintTileLayout;
    // The save comes after the dictionary is opened, so at the end restore has to precede end. It
    // takes back the scale, colours and definitions made in between.
    lv::ps_line("LettrovaneDict begin save");
    lv::ps_write("/s 128 string def /sshow {s cvs show} def ");
    lv::ps_line("0 setlinewidth");
    const std::string scale = lv::ps_fixed3(t.printScale);
    // Cancels the print scale: at a scale of 2 both axes are multiplied by 0.5, so line widths and
    // type keep their size on paper.
    lv::ps_line("1.000 " + scale + " div 1.000 " + scale + " div scale");
    // Must be taken directly before the variables are written; output added in between would leave
    // the offset pointing at the wrong bytes.
    gTileVariablesOffset = gPSOutputStream.length;
    std::string variables;
    FormatTileVariables(kTileVariablesWidth, variables);
    WritePSBytes(variables.data(), SInt32(variables.size()));
    static const char* const colours[] = { "1 0 0", "0 1 0", "0 0 1", "0 1 1", "1 0 1", "1 1 0", "0 0 0" };
    const SInt32 colourItem = gPrintOptions.marksChoiceA, widthItem = gPrintOptions.marksChoiceB;
    // Items 10 to 16 pick a colour from the table, 10 being red and 16 black. Other values, the
    // initial 9 among them, give dark grey.
    const char* colour = colourItem >= 10 && colourItem <= 16 ? colours[colourItem - 10] : ".25 .25 .25";
    // The left and top edges (h1, v1) are dashed, the right and bottom ones (h2, v2) solid. An
    // edge without a neighbour is at -32000 or 32000 and so falls outside the sheet.
    lv::ps_line(std::string(" /curlines { ") + colour
        + " setrgbcolor [3 3] 0 setdash newpath h1 x1 neg m h1 x1 l x1 neg v1 m x1 v1 l stroke [] 0 setdash newpath"
          " x1 neg v2 m x1 v2 l h2 x1 neg m h2 x1 l stroke  } def");
    // Width 0, also used for the initial item 18, is the thinnest line the device can draw.
    const char* width = widthItem == 19 ? "0.1" : widthItem == 20 ? "0.5" : widthItem == 21 ? "1" : "0";
    lv::ps_line(std::string(width) + " setlinewidth 0 setgray  curlines");
    // Column, row and scale are read from the variables while printing, so the labels follow when
    // the variables line is rewritten.
    const std::string overlap = "(*** OVERLAP ***    Column: ) show cl sshow (  Row: ) show rw sshow"
                                "  (  Scaling %: ) show sc sshow (    ) show ";
    // The line is 18 wide and centred on v2 + ov: with v2 at 774 and an overlap of 18 it whitens
    // 783 to 801, across the edge of a 792 point sheet. In the last row or column the limit is
    // 32000 and the band misses the sheet.
    lv::ps_line("18 setlinewidth 1 setgray x1 neg v2 ov add m x1 v2 ov add l h2 ov add x1 neg m h2 ov add x1 l stroke");
    lv::ps_line("lh 1 eq { 0 1 0 setrgbcolor gsave 1 -1 scale /Courier findfont 7 scalefont setfont ");
    // The flipped y axis keeps the text upright, so heights are negated. With v4 at 774 the
    // baseline is 774 + 18 - 2 = 790, which lies on the white band 2 points above the sheet's
    // lower edge.
    lv::ps_line(" tx neg v4 ov add 2 sub neg m");
    lv::ps_line(overlap);
    WriteDocumentNameLabel(false);
    WriteDateLine(false, false);
    lv::ps_line("} if ");
    // Only the last tile has by set to 1. It has no row below and thus no overlap label, so this
    // label takes that place: v3 + ht is the sheet's lower edge.
    lv::ps_line(" by 1 eq {gsave 0 setgray 1 -1 scale /Courier findfont 7 scalefont setfont ");
    lv::ps_line(" tx neg v3 ht add 2 sub neg m");
    lv::ps_line("(  Made with Lettrovane   ) show");
    WriteDocumentNameLabel(true);
    lv::ps_line("( Scaling %: ) show sc sshow (   ) show ");
    WriteDateLine(false, true);
    lv::ps_line("} if ");
    // Painted again to cover bottom labels that ran into the right band, and before the label that
    // belongs on that band.
    lv::ps_line("18 setlinewidth 1 setgray h2 ov add x1 neg m h2 ov add x1 l stroke");
    lv::ps_line("lv 1 eq { 0 0 1 setrgbcolor gsave 1 -1 scale /Courier findfont 7 scalefont setfont 90 rotate ");
    // FormatTileVariables puts the row into cl in landscape, so either name tests for the first
    // row of tiles.
    std::string move = t.landscape ? " cl" : " rw";
    lv::ps_line(move.append(" 1 eq {v4} {v3 ht add ov sub} ifelse neg h4 ov add 2 sub neg m"));
    lv::ps_line(overlap);
    WriteDocumentNameLabel(false);
    WriteDateLine(false, false);
    lv::ps_line("} if ");
    lv::ps_line("restore end");
}

}

void WritePrintMarks(const Rect& artwork)
{
    // A tiled layout gets only its tile marks, even when crop marks, registration marks or
    // separations are on.
    if (gPrintTileLayout.multiPage) {
        write_tile_marks();
        return;
    }
    // From here on coordinates are tenths of a point, which point() divides again when writing.
    const SInt32 T = artwork.top * 10, L = artwork.left * 10, B = artwork.bottom * 10, R = artwork.right * 10;
    lv::ps_line("gsave");
    if (gRegistrationMarks) {
        lv::ps_write(" /regismark {/y exch def /x exch def 0 setgray newpath x y 8 0 360 arc x 10 sub y moveto"
                     " 20 0 rlineto -10 -10 rmoveto 0 20 rlineto stroke");
        lv::ps_line(" newpath x y 4 0 360 arc fill newpath x 4 sub y moveto 8 0 rlineto -4 -4 rmoveto"
                    " 0 8 rlineto 1 setgray stroke 0 setgray} def");
    }
    lv::ps_line("0.3 setlinewidth");
    if (!EqualRect(&gPageRect, &gPaperRect)) {
        // The paper outside the artwork, or outside its bleed of 12 points, is painted
        // white: what overhangs the page is trimmed away on every plate.
        const SInt32 a = gPrintBleed ? 120 : 0;
        // With systemdict on top, the built-in setgray is found before a redefinition in another
        // dictionary.
        lv::ps_line("systemdict begin 1 setgray end");
        // The path holds the clip area and the artwork rectangle. Under the even-odd rule of
        // eofill the inside of the rectangle counts twice and stays unpainted, so only the
        // surroundings turn white.
        lv::ps_line("newpath clippath");
        lv::ps_line(point(L - a, T - a) + " moveto " + point(L - a, B + a) + " lineto " + point(R + a, B + a)
            + " lineto " + point(R + a, T - a) + " lineto");
        lv::ps_line("closepath eofill");
    }
    if (gCropMarks) {
        lv::ps_line(" systemdict begin 0 setgray end newpath");
        // Each mark runs from 62 to 15 points outside a corner, which leaves the 12 point bleed
        // clear. They follow the white fill, which would otherwise cover them.
        const SInt32 marks[8][4] = { { L - 620, T, L - 150, T }, { L, T - 620, L, T - 150 }, { R + 620, T, R + 150, T },
            { R, T - 620, R, T - 150 }, { L - 620, B, L - 150, B }, { L, B + 620, L, B + 150 },
            { R + 620, B, R + 150, B }, { R, B + 620, R, B + 150 } };
        for (const auto& m : marks)
            lv::ps_line(point(m[0], m[1]) + " moveto " + point(m[2], m[3]) + " lineto");
        lv::ps_line(" stroke");
    }
    if (gRegistrationMarks) {
        const SInt32 cx = (L + R) / 2, cy = (T + B) / 2;
        // Marks sit 25 points outside the artwork. A side shorter than 180 points gets one in its
        // middle, a longer one two, 45 points in from the corners: at a width of 612, x is 45 and
        // 567.
        for (SInt32 y : { T - 250, B + 250 }) {
            if (R - L < 1800)
                WriteRegistrationMark(cx, y);
            else {
                WriteRegistrationMark(L + 450, y);
                WriteRegistrationMark(R - 450, y);
            }
        }
        for (SInt32 x : { L - 250, R + 250 }) {
            if (B - T < 1800)
                WriteRegistrationMark(x, cy);
            else {
                WriteRegistrationMark(x, T + 450);
                WriteRegistrationMark(x, B - 450);
            }
        }
    }
    if (gPrintSeparations || gPrintSpotSeparation) {
        // The label below the artwork, the page being drawn with y down.
        const SInt32 below = B + 150, x = L + 50;
        // The matrix mirrors the glyphs vertically, as they would stand upside down on a page with
        // y down.
        lv::ps_line(" 0 setgray /Courier findfont 7 scalefont [1 0 0 -1 0 0] makefont setfont");
        std::string plate;
        if (gPrintSpotSeparation) {
            Str255 name;
            plate = message(kSpotPlateLabelMessage) + escaped(GetColorListName(gSpotPlateIndex, name)
                                                              ? lv::pstring_to_std(name) : std::string()) + ")";
        } else {
            static const char* const inks[] = { "cyan)", "magenta)", "yellow)", "black)" };
            // The ink names carry the closing parenthesis of the string the message opened. A
            // plate number outside 0 to 3 is labelled black.
            plate = message(kPlateLabelMessage) + inks[gSeparationPlate >= 0 && gSeparationPlate <= 3 ? gSeparationPlate : 3];
        }
        lv::ps_line(point(x, below + 270) + " moveto " + plate + " show");
        lv::ps_line(point(x, below + 370) + " moveto " + message(kFileLabelMessage) + escaped(gPSExportTarget.title)
            + ") show");
    }
    lv::ps_line("grestore");
}
