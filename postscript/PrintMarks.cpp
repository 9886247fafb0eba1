#include "postscript/PrintMarks.h"

#include "foundation/MessageStrings.h"
#include "platform/core/PascalStrings.h"
#include "postscript/PostScriptColors.h"
#include "postscript/PostScriptDocument.h"
#include "postscript/PostScriptNumbers.h"
#include "postscript/PostScriptOperators.h"
#include "postscript/PostScriptOutputState.h"
#include "postscript/PostScriptStream.h"
#include "styles/DocumentColorList.h"

namespace {

constexpr SInt16 kPlateLabelMessage = 111;
constexpr SInt16 kSpotPlateLabelMessage = 112;
constexpr SInt16 kFileLabelMessage = 113;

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
    const std::string text = lv::pstring_to_std(gMessageString);
    return text.empty() || text[0] != '(' ? "(" : text;
}

}

void WriteRegistrationMark(SInt32 x, SInt32 y) { lv::ps_line(point(x, y) + " regismark"); }

void WritePrintMarks(const Rect& artwork)
{
    const SInt32 T = artwork.top * 10, L = artwork.left * 10, B = artwork.bottom * 10, R = artwork.right * 10;
    lv::ps_line("gsave");
    if (gRegistrationMarks) {
        lv::ps_write(" /regismark {/y exch def /x exch def 0 setgray newpath x y 8 0 360 arc x 10 sub y moveto"
                     " 20 0 rlineto -10 -10 rmoveto 0 20 rlineto stroke");
        lv::ps_line(" newpath x y 4 0 360 arc fill newpath x 4 sub y moveto 8 0 rlineto -4 -4 rmoveto"
                    " 0 8 rlineto 1 setgray stroke 0 setgray} def");
    }
    lv::ps_line("0.3 setlinewidth");
    if (gCropMarks) {
        lv::ps_line(" 0 setgray newpath");
        const SInt32 marks[8][4] = { { L - 620, T, L - 150, T }, { L, T - 620, L, T - 150 }, { R + 620, T, R + 150, T },
            { R, T - 620, R, T - 150 }, { L - 620, B, L - 150, B }, { L, B + 620, L, B + 150 },
            { R + 620, B, R + 150, B }, { R, B + 620, R, B + 150 } };
        for (const auto& m : marks)
            lv::ps_line(point(m[0], m[1]) + " moveto " + point(m[2], m[3]) + " lineto");
        lv::ps_line(" stroke");
    }
    if (gRegistrationMarks) {
        const SInt32 cx = (L + R) / 2, cy = (T + B) / 2;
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
        lv::ps_line(" 0 setgray /Courier findfont 7 scalefont [1 0 0 -1 0 0] makefont setfont");
        std::string plate;
        if (gPrintSpotSeparation) {
            Str255 name;
            plate = message(kSpotPlateLabelMessage) + escaped(GetColorListName(gSpotPlateIndex, name)
                                                              ? lv::pstring_to_std(name) : std::string()) + ")";
        } else {
            static const char* const inks[] = { "cyan)", "magenta)", "yellow)", "black)" };
            plate = message(kPlateLabelMessage) + inks[gSeparationPlate >= 0 && gSeparationPlate <= 3 ? gSeparationPlate : 3];
        }
        lv::ps_line(point(x, below + 270) + " moveto " + plate + " show");
        lv::ps_line(point(x, below + 370) + " moveto " + message(kFileLabelMessage) + escaped(gPSExportTarget.title)
            + ") show");
    }
    lv::ps_line("grestore");
}
