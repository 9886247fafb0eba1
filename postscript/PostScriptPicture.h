// The output picture of the marked objects: a QuickDraw picture other programs can draw.
//
// LV_STANDIN("postscript") FIXME: the least the clipboard needs: the marked objects' pixels as one
// copied image; the PostScript writer completes it with the embedded PostScript.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

// Records a picture of the marked objects, drawn back to front, framed by their bounds
// (all objects or the selected ones); non-zero on success, *picture then the picture.
SInt16 MakePostScriptPicture(PicHandle* picture, SInt32 optionA, SInt32 optionB, SInt32 percent, SInt32 optionC,
    Boolean allObjects);
