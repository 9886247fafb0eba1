#include "render/OutlinePathsCG.h"

#include "paths/PathNodeList.h"
#include "platform/core/FixMath.h"

void DrawOutlinePathCG(CGContextRef context, Boolean, Boolean, Boolean fill, Boolean emphasis)
{
    if (!context)
        return;
    CGContextSaveGState(context);
    CGContextSetLineJoin(context, kCGLineJoinRound);
    CGContextSetLineWidth(context, 1.0);
    CGContextSetMiterLimit(context, 20.0);
    CGContextBeginPath(context);
    const PathNode* c1 = nullptr;
    const PathNode* c2 = nullptr;
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
        const PathNode* n = GetPathNode(i);
        double h = Fix2X(n->h), v = Fix2X(n->v);
        switch (n->kind) {
        case kPathMove:
            CGContextMoveToPoint(context, h, v);
            break;
        case kPathLine:
            CGContextAddLineToPoint(context, h, v);
            break;
        case kPathControl1:
            c1 = n;
            break;
        case kPathControl2:
            c2 = n;
            break;
        case kPathCurveEnd:
            if (c1 && c2)
                CGContextAddCurveToPoint(context, Fix2X(c1->h), Fix2X(c1->v), Fix2X(c2->h), Fix2X(c2->v), h, v);
            else
                CGContextAddLineToPoint(context, h, v);
            c1 = c2 = nullptr;
            break;
        case kPathClose:
            CGContextClosePath(context);
            break;
        default:
            break;
        }
    }
    if (!CGRectIsEmpty(CGContextGetPathBoundingBox(context))) {
        if (fill) {
            if (emphasis)
                CGContextSetRGBFillColor(context, 0.2, 0.2, 0.2, 1.0);
            else
                CGContextSetRGBFillColor(context, 0.4, 0.4, 0.4, 0.6);
            CGContextEOFillPath(context);
        } else {
            CGContextSetRGBStrokeColor(context, 0, 0, 0, 0.6);
            CGContextStrokePath(context);
        }
    }
    CGContextRestoreGState(context);
}
