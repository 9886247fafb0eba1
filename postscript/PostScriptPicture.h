// The output picture of the marked objects: a QuickDraw picture that shows them as a
// bitmap to every reader and, while the PostScript of the picture is wanted
// (gPSForPicture), also carries their PostScript in PostScript picture comments that
// place themselves where the picture is drawn (probe strokes at three of its corners).
#pragma once

#include "platform/quickdraw/Quickdraw.h"

// Set once the objects have been rendered for a picture: the comment writer writes
// nothing while it is clear.
extern UInt8 gClipboardPSWanted;

// Records a picture of the marked objects, drawn back to front, framed by their bounds
// (all objects or the selected ones); non-zero on success, *picture then the picture.
SInt16 MakePostScriptPicture(PicHandle* picture, SInt32 optionA, SInt32 optionB, SInt32 percent, SInt32 optionC,
    Boolean allObjects);
// The comment blocks of the picture being recorded for its frame (top-left, bottom-right):
// the placement probes, the objects' PostScript and the closing block.
OSErr WriteClipboardPostScriptComments(Point topLeft, Point bottomRight, SInt32 progressA, SInt32 progressB,
    SInt32 progressC);
