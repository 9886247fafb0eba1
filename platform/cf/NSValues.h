// Cocoa value types the program passes around: single-precision geometry and a
// calibrated RGB colour value. Plain values, no objects.
#pragma once

struct NSPoint {
    float x;
    float y;
};
struct NSSize {
    float width;
    float height;
};
struct NSRect {
    NSPoint origin;
    NSSize size;
};
inline NSRect NSMakeRect(float x, float y, float w, float h) { return { { x, y }, { w, h } }; }
inline NSPoint NSMakePoint(float x, float y) { return { x, y }; }

// A colour in the calibrated RGB space, components 0 to 1.
struct NSColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
};
