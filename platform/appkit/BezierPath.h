// Bezier paths of the Cocoa drawing layer: move, line, cubic curve and close elements in
// float coordinates, glyph outlines appended from the font registry, and fill or stroke
// into the current graphics context.
#pragma once

#include "platform/appkit/AttributedString.h"
#include "platform/quartz/CGPath.h"

#include <vector>

enum NSBezierPathElement : SInt32 {
    NSMoveToBezierPathElement = 0,
    NSLineToBezierPathElement = 1,
    NSCurveToBezierPathElement = 2,
    NSClosePathBezierPathElement = 3,
};

enum NSLineJoinStyle : SInt32 { NSMiterLineJoinStyle = 0, NSRoundLineJoinStyle = 1, NSBevelLineJoinStyle = 2 };

class NSBezierPath {
public:
    struct Element {
        NSBezierPathElement type;
        NSPoint points[3];
    };

    void moveToPoint(NSPoint p);
    void lineToPoint(NSPoint p);
    void curveToPoint(NSPoint end, NSPoint control1, NSPoint control2);
    void closePath();
    bool isEmpty() const { return m_elements.empty(); }
    std::size_t elementCount() const { return m_elements.size(); }
    const Element& elementAtIndex(std::size_t i) const { return m_elements[i]; }
    NSPoint currentPoint() const { return m_current; }

    // The glyph's outline at the font's size with its origin at the current point, y up
    // (quadratic segments raised to cubics). Ends with the current point after the glyph's
    // advance.
    void appendBezierPathWithGlyph(UInt32 glyph, const NSFont& font);
    void appendBezierPathWithGlyphs(const UInt32* glyphs, std::size_t count, const NSFont& font);
    void appendBezierPath(const NSBezierPath& other);
    // Applies x' = a x + c y + tx, y' = b x + d y + ty.
    void transform(const CGAffineTransform& t);
    // Bounds of all points (control points included); zero rect for an empty path.
    NSRect controlPointBounds() const;
    // Bounds of the outline itself.
    NSRect bounds() const;

    float lineWidth() const { return m_lineWidth; }
    void setLineWidth(float w) { m_lineWidth = w; }
    NSLineJoinStyle lineJoinStyle() const { return m_join; }
    void setLineJoinStyle(NSLineJoinStyle j) { m_join = j; }

    // A Quartz path of the elements (caller releases).
    CGMutablePathRef quartzPath() const;
    static NSBezierPath fromQuartzPath(CGPathRef path);
    // Fill or stroke with the colour set in the current context.
    void fill() const;
    void stroke() const;

private:
    std::vector<Element> m_elements;
    NSPoint m_current { 0, 0 };
    NSPoint m_subpathStart { 0, 0 };
    float m_lineWidth = 1;
    NSLineJoinStyle m_join = NSMiterLineJoinStyle;
};
