// The document drawn into a Quartz layer, and a check of it: a layer of an image file's
// size drawn twice into a context, small and large. Nothing in the program calls them
// yet; they serve as a diagnostic of drawing the page for output.
#pragma once

#include "platform/cf/CFURL.h"
#include "platform/quartz/CGLayer.h"

// A layer of width x height for the context holding every object of the current document
// as drawn at the output resolution (gOutputResolutionFactor x 100 percent), its page's
// top-left at the layer's top-left, on white. The document's zoom and object geometry are
// as they were afterwards; a beep when the objects could not be rendered at that scale.
// Null without a context, for an empty size, or when no layer or world can be had.
CGLayerRef CreateDocumentLayer(CGContextRef context, SInt32 width, SInt32 height);
// Reads the image the URL names (a local PNG, TIFF or JPEG file), prints its resolution
// to the standard output ("xdpi = 72, ydpi = 72"), makes a document layer of the image's
// size and draws it into the context at (100, 100, 128 x 130) and (200, 200, 308 x 320).
// An address that is no local file is refused, and nothing is fetched: a message on the
// error output and paramErr; a file that cannot be read or decoded answers fnfErr or
// codecBadDataErr the same way; no layer, memFullErr. noErr when both were drawn.
OSStatus DrawImageLayerTest(CGContextRef context, CFURLRef imageURL);
