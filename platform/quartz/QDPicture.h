// QuickDraw pictures drawn into Quartz contexts: the picture is played into a 32-bit
// world at the size the rectangle has on the device, then drawn as an image, so its
// untouched pixels stay transparent.
#pragma once

#include "platform/cf/CFURL.h"
#include "platform/quartz/CGContext.h"

struct QDPict;
using QDPictRef = QDPict*;

// The provider holds a picture, with or without the 512-byte header of a PICT file.
// Null for damaged data.
QDPictRef QDPictCreateWithProvider(CGDataProviderRef provider);
QDPictRef QDPictCreateWithURL(CFURLRef url);
QDPictRef QDPictRetain(QDPictRef pict);
void QDPictRelease(QDPictRef pict);
// The picture frame in points (origin at 0, 0).
CGRect QDPictGetBounds(QDPictRef pict);
// paramErr for null arguments, memFullErr when the world cannot be made.
OSStatus QDPictDrawToCGContext(CGContextRef ctx, CGRect rect, QDPictRef pict);
