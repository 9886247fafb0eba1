// The editing feedback of arc bands and distortion envelopes, in QuickDraw (the current
// port: drag loops, tracking regions, hit tests) and in Quartz (the overlay), and the
// hit tests of an arc band's arcs and handles.
//
// An arc record keeps its band in the first curve set: `boundsR` is the outer oval,
// `topPt1`.v the start angle and `topPt1`.h the extent (whole degrees from twelve o'clock,
// clockwise), `topPt2`.v the thickness in 1/20000 of the oval's width; `buildFromTop`
// makes the inner arc the active one. Thickness arguments below are in pixels.
#pragma once

#include "paths/DistortionRec.h"
#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"

// The band's thickness in pixels: width x thickness word / 20000, truncated.
SInt16 ArcBandThicknessPixels(const DistortionRec* arc);

// Handles in Quartz: the 4 x 4 square centred on (x, y) in the current fill colour; a
// 5 x 5 yellow square framed black; a yellow dot framed black, with a violet line to
// its anchor when asked.
void FillHandleSquareCG(CGFloat x, CGFloat y, CGContextRef context);
void DrawSquareHandleCG(CGContextRef context, CGFloat h, CGFloat v);
void DrawEnvelopeHandleCG(CGContextRef context, CGFloat h, CGFloat v, CGFloat anchorH, CGFloat anchorV, Boolean withLine);

// A frame with picture shadows 222 to 226 of the application's resources at its bottom
// and right (each only when it exists); framed in grey when highlighted.
void DrawPictureShadowFrame(Boolean highlight, const Rect* rect);

// The arc band's feedback on the current port: its outer and inner arcs (2 x 2 pen,
// white under-stroke with gHandleWhiteRim, the outer one shaded when asked), the handles
// at the ends of its radials, the radials (XOR) and the centre handle. In an XOR port
// the handles get no white squares.
void DrawArcBandFeedback(const Rect* rect, SInt16 start, SInt16 extent, UInt8 innerActive, SInt16 thickness,
    Boolean drawActive, Boolean drawOther, Boolean startHandles, Boolean endHandles, Boolean centreHandle,
    Boolean radials, Boolean shade);
// The same in Quartz: a translucent band (shade), or glowing arcs with dot handles.
void DrawArcBandCG(CGContextRef context, const Rect* rect, SInt16 start, SInt16 extent, UInt8 innerActive,
    SInt16 thickness, Boolean drawOther, Boolean drawActive, Boolean centreHandle, Boolean shade);

// Whether a click falls on the active (other) arc of an arc record: the arc is drawn into
// the 4 x 4 probe around the point.
Boolean HitTestActiveArc(Point point, const DistortionRec* arc);
Boolean HitTestOtherArc(Point point, const DistortionRec* arc);
// Whether a click is near the start handle, the end handle or the centre; the handle's
// point goes to *outPoint on a hit.
Boolean HitTestArcStartHandle(Point point, const DistortionRec* arc, Point* outPoint);
Boolean HitTestArcEndHandle(Point point, const DistortionRec* arc, Point* outPoint);
Boolean HitTestArcCentreHandle(Point point, const DistortionRec* arc, Point* outPoint);

// The envelope's top and/or bottom edge on the current port (white under-stroke, then
// grey; dark grey when secondary), with cross handles at the control points and square
// handles at the end points (none when secondary). Arc records draw their band feedback.
void DrawEnvelopeQD(const DistortionRec* envelope, Boolean secondary, Boolean drawTop, Boolean drawBottom);
// The envelope as one closed outline on the current port.
void FrameEnvelopeQD(const DistortionRec* envelope);
// Begins a path with the top edge, the bottom edge (drawn backwards, from its last point)
// or both as the closed envelope.
void BuildEnvelopePathCG(CGContextRef context, const DistortionRec* envelope, Boolean includeTop, Boolean includeBottom);
// The envelope filled (arc records: the band stroked) in the envelope grey.
void FillEnvelopeCG(const DistortionRec* envelope, CGContextRef context);
// The editing feedback of a shape record in view coordinates: an envelope filled
// translucent (fill), its edges glowing (glow) and, with gShowShapeHandles, its control
// lines and handle squares; an arc band as a translucent band (fill) or as glowing arcs
// with dot handles.
void DrawShapeRecordFeedback(CGContextRef ctx, const DistortionRec* rec, Boolean fill, Boolean glow);
