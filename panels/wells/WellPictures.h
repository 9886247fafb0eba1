// The pictures a well shows when it holds no image of the document: a preview picture
// of the fill library for a preview well, and for a series cell the picture the page
// draws in that cell's place (the cell's library picture, or its catalogue image).
#pragma once

#include "model/ModelTypes.h"
#include "platform/core/MacTypes.h"
#include "platform/quartz/CGContext.h"

// Draws into `rect` of the flipped context (inset a little) what well `index` stands for
// without a document image: 'PICT' index + 3000 of the fill library for a preview well;
// for a cell (index 1000-1014) the picture of the cell in the text's image series, or
// in the fill library's first image series when the text has none. False when nothing
// could be drawn (no such picture, no library).
Boolean DrawFillSeriesCellPreview(CGRect rect, SInt32 index, CGContextRef context, ObjectRecHandle text);

namespace lv {
// The part of `rect` a picture of `width` x `height` takes, fitted and centred.
CGRect fitted_picture_rect(CGRect rect, double width, double height);
}
