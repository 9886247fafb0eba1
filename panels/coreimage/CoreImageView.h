// The effect view's behaviour, apart from the window it draws in: the picture of the
// effect stack over black at the view's zoom and offset, the control points of the
// filters' positions, rectangles and transforms and of the image layers, and the drags
// that move them, each change recorded for undo under a readable name.
#pragma once

#include "panels/coreimage/EffectStack.h"
#include "panels/coreimage/EffectUndo.h"

#include <functional>
#include <string>
#include <vector>

namespace lv {

// What a drag moves (parmMode).
enum EffectDragMode {
    kDragNothing = 0,
    kDragPosition = 1,
    kDragRectTopLeft = 2,
    kDragRectBottomLeft = 3,
    kDragRectTopRight = 4,
    kDragRectBottomRight = 5,
    kDragImageCenter = 6,
    kDragTransformOrigin = 8,
    kDragPosition3 = 10,
};

struct EffectControlPoint {
    int layer = -1;
    std::string key; // the filter input; "" for an image layer's centre
    int mode = kDragNothing;
    double x = 0, y = 0; // stack coordinates
    std::string label;
};

class CoreImageView {
public:
    CoreImageView(EffectStack& stack, EffectUndo& undo);

    void setViewTransformScale(double scale) { m_scale = scale; }
    void setViewTransformOffset(double x, double y);
    double viewTransformScale() const { return m_scale; }
    bool isScaled() const { return m_scale != 1.0; }

    // The stack's picture for a view of `bounds` over opaque black, zoomed and moved; null
    // when the stack misses an image (the view then shows nothing).
    CIImageRef coreImageResult(const CIRect& bounds) const;
    // Every enabled layer's points, from the first layer.
    std::vector<EffectControlPoint> controlPoints() const;
    // Where a stack point is drawn: floor(scale × p + offset) + 0.5.
    void stackToView(double x, double y, double& vx, double& vy) const;
    void viewToStack(double vx, double vy, double& x, double& y) const;

    // Mouse handling in view coordinates. A press picks the nearest point (the first found,
    // walking from the last layer, wins a tie) and opens an undo group; drags change its
    // value; the release names and closes the group.
    void mouseDown(double vx, double vy);
    void mouseDragged(double vx, double vy);
    void mouseUp();
    bool movingNow() const { return m_movingNow; }
    int parmIndex() const { return m_parmIndex; }
    int parmMode() const { return m_parmMode; }
    const std::string& parmKey() const { return m_parmKey; }

    // Undoable changes: each registers the old value under the same call.
    void setFilter(CIFilter* filter, const CIValue& value, const std::string& key);
    void setImageByIndex(int index, double offsetX, double offsetY);
    void setActionNameForFilter(const CIFilter& filter, const std::string& key);

    // Told after every change of a value (the window redraws).
    std::function<void()> changed;

private:
    EffectStack& m_stack;
    EffectUndo& m_undo;
    double m_scale = 1, m_offsetX = 0, m_offsetY = 0;
    bool m_movingNow = false;
    int m_parmIndex = -1;
    std::string m_parmKey;
    int m_parmMode = kDragNothing;
    std::string m_savedActionName;
};

}
