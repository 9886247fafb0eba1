#include "styles/StyleWidthScaling.h"

void ScaleCurrentStyleWidths()
{
    // The stored widths are the effective ones until the style code scales them.
}
