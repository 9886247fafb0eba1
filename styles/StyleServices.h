// What earlier folders may call in styles/: the current style and its settings and rules,
// the style library, shape records, region painting, styled outlines, width scaling, the
// text height ratio, the workshop's selection, the document's colour list and the colour
// palettes. A folder earlier in the subsystem order includes this header (or StyleTypes.h
// for record types), never the inner headers; the libraries above include the inner
// headers they use.
#pragma once

#include "styles/StyleTypes.h"
#include "styles/CurrentStyle.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/RegionPainting.h"
#include "styles/ShapeRecords.h"
#include "styles/StyleLibrary.h"
#include "styles/StyleRecordLayout.h"
#include "styles/StyleSettingsRules.h"
#include "styles/StyleWidthScaling.h"
#include "styles/StyledOutlines.h"
#include "styles/TextHeightRatio.h"
#include "styles/WorkshopSelection.h"
#include "styles/DocumentColorList.h"
#include "styles/ColorPalettes.h"
#include "platform/toolbox/Dialogs.h"

// A dialog drawing helper of the style dialogs that other dialogs share.
// A group frame round `frame` with the text of `titleItem` set into its top edge: the
// top line leaves a gap where the title stands.
void FrameDialogItem(DialogRef dialog, const Rect* frame, DialogItemIndex titleItem);
