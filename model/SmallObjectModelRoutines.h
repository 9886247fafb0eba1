// Small routines beside the object geometry: the watched-handle check, pixel-depth
// queries, the font name with its style words, a colon-path trimmer, an alternate-state
// query, two-dimensional vectors and a second loader of style settings.
#pragma once

#include "model/ObjectKinds.h"

// The three address bounds of the watched ranges; no routine assigns them, so every
// handle is outside.
extern UInt32 gWatchedRangeLow;
extern UInt32 gWatchedRangeBase;
extern UInt32 gWatchedRangeUpper;

Boolean IsHandleInWatchedRanges(Handle h);
// The drawing-state record whose first byte chooses the device over the port.
extern UInt8 gDrawingStateUsesDevice;
SInt16 GetCurrentPixelDepth();
Boolean IsCurrentDeviceColor();
// The font's name; for a face other than plain, ":", the style words and two tabs.
void AppendFontNameWithStyle(SInt16 fontNumber, Str255 name, SInt16 face);
// The path without its last component and the colon before it; a path ending in a colon
// loses only that colon; a path without a colon gives an empty string.
void ParentFolderPath(Handle pathRecord, Str255 parent);
Boolean IsShowingFirstAlternateState(ObjectRecHandle h);
void LoadStyleSettingsVariant(const StyleRecord* style);

struct Vector2D {
    double x;
    double y;
};

double Vector2DLengthSquared(const Vector2D* v);
void Vector2DNegate(Vector2D* v);
void Vector2DAdd(const Vector2D* a, const Vector2D* b, Vector2D* result);
void Vector2DSubtract(const Vector2D* a, const Vector2D* b, Vector2D* result);
double Vector2DDot(const Vector2D* a, const Vector2D* b);
void Vector2DLerp(const Vector2D* a, const Vector2D* b, double t, Vector2D* result);
void Vector2DCombine(double s, const Vector2D* a, double t, const Vector2D* b, Vector2D* result);
void Vector2DMultiply(const Vector2D* a, const Vector2D* b, Vector2D* result);
