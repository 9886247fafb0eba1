// The plain functions through which the rest of the program reaches the Cocoa layer.
// Before the layer has started each does nothing and answers 0, false or nil.
#pragma once

#include "foundation/FixedTypes.h"
#include "model/ObjectRecords.h"
#include "platform/cf/NSValues.h"
#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"

// Whether the 3D visualizer is shown; false while there is no visualizer.
Boolean GetVisualizerVisibility();

// Drawing and measuring text objects.
SInt32 DrawObjectCocoaText(ObjectRecHandle text, CGrafPtr port, CGContextRef context, Boolean rebuild, Boolean offscreen);
void ForceCocoaTextUpdate();
SInt32 InitializeTextDrawingSystem();
Boolean ChangeTextDrawingContainerRegion(ObjectRecHandle text, ObjectRecHandle panel, RgnHandle region);
// Makes the object the drawing system's target with its panel's shape (or a rectangle of
// its editor size) as the container, and loads its text.
SInt32 SyncDrawingContainerToObject(ObjectRecHandle text, ObjectRecHandle panel, Boolean forGWorld, Boolean flag);

// Conversions of float rectangles.
// Halves round away from zero: top = y, left = x, bottom = y + height, right = x + width.
Rect* NSRectToRoundedQDRect(Rect* out, float x, float y, float width, float height);
MyFixedRect* NSRectToFixedRect(MyFixedRect* out, float x, float y, float width, float height);
// Fixed(y), Fixed(x), Fixed(height), Fixed(width) in the rect's four fields.
MyFixedRect* NSRectToFixedValues(MyFixedRect* out, float x, float y, float width, float height);
MyFixedPoint* NSPointToFixedPoint(MyFixedPoint* out, float x, float y);
Boolean HostIsLittleEndian();
