// The geometry of a print job: the paper and its imageable page, the print scale and
// the tile being printed, and the ink settings of separations.
#pragma once

#include "platform/core/MacTypes.h"

// A rectangle in points as the printing system reports it (doubles).
struct PMRect {
    double top, left, bottom, right;
};

struct PrintTileLayout {
    // The paper relative to the imageable page (negative top and left margins), and the
    // imageable page with its origin at its top-left corner.
    PMRect adjustedPaperRect;
    PMRect adjustedPageRect;
    // 1 raster template plus vector objects, 2 raster only, 3 vector objects.
    SInt16 contentSetting;
    UInt8 mirror;
    UInt8 landscape;
    UInt8 multiPage;
    double tileTranslateX;
    double tileTranslateY;
    SInt16 tileRow;
    double pageWidth;
    Fixed printScale;
};

extern PrintTileLayout gPrintTileLayout;
// Black generation and undercolour removal of process separations, in percent.
extern SInt16 gBlackGenerationPercent;
extern SInt16 gUndercolorRemovalPercent;

namespace lv {
// A US Letter page at 100 percent, vector objects, no tiles.
void reset_print_layout();
}
