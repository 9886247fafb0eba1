#include "postscript/PrintLayout.h"

namespace {

PrintTileLayout letter_layout()
{
    PrintTileLayout layout {};
    layout.adjustedPaperRect = { 0, 0, 792, 612 };
    layout.adjustedPageRect = { 0, 0, 792, 612 };
    layout.contentSetting = 3;
    layout.pageWidth = 612;
    layout.printScale = 0x10000;
    return layout;
}

}

PrintTileLayout gPrintTileLayout = letter_layout();
SInt16 gBlackGenerationPercent = 100;
SInt16 gUndercolorRemovalPercent = 100;

void lv::reset_print_layout()
{
    gPrintTileLayout = letter_layout();
    gBlackGenerationPercent = 100;
    gUndercolorRemovalPercent = 100;
}
