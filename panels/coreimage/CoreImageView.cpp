/*
 * Composes the effect stack into the picture a view shows, lists the points that can be dragged on
 * it, and turns drags back into filter values and layer offsets. A press converts the mouse to
 * stack coordinates, takes the nearest entry of controlPoints() and keeps it in m_parmIndex,
 * m_parmKey and m_parmMode; the drags that follow read those three and write through setFilter or
 * setImageByIndex, which register their own inverse. The undo group opened by mouseDown stays open
 * until mouseUp, so the two calls must come in pairs.
 */
#include "panels/coreimage/CoreImageView.h"

#include "panels/coreimage/ParameterRows.h"

#include <algorithm>
#include <cmath>

namespace lv {

namespace {

// A null result means that the filter name is unknown or that the filter gave no output.
CIImageRef filtered(const char* name, std::initializer_list<std::pair<const char*, CIValue>> values)
{
    auto f = CIFilter::filterWithName(name);
    if (!f)
        return nullptr;
    for (const auto& [key, value] : values)
        (void)f->setValue(key, value); // every key is the filter's own
    return f->outputImage();
}

// An input that holds something other than a vector gives an empty one, so callers test the size
// before they index it.
std::vector<double> vector_value(const CIFilter& f, const std::string& key)
{
    const CIValue v = f.valueForKey(key);
    return std::holds_alternative<std::vector<double>>(v) ? std::get<std::vector<double>>(v) : std::vector<double> {};
}

// The points one filter offers, in its inputs' order; a rectangle's corners in the order
// they are tried: top right, top left, bottom right, bottom left.
void filter_points(const CIFilter& f, int layer, std::vector<EffectControlPoint>& out)
{
    const std::string name = f.attributes().displayName;
    for (const CIAttribute& a : f.attributes().inputs) {
        const std::string label = name + " " + LabelForAttribute(a);
        const auto add = [&](int mode, double x, double y, const std::string& text) {
            out.push_back({ layer, a.key, mode, x, y, text });
        };
        if (a.className == "CIVector") {
            const auto v = vector_value(f, a.key);
            // The size tests keep an unset or odd-sized value from being read past its end. A
            // rectangle whose width or height reaches a million gets no corners.
            if (a.type == "CIAttributeTypePosition" && v.size() == 2)
                add(kDragPosition, v[0], v[1], label);
            else if (a.type == "CIAttributeTypePosition3" && v.size() >= 3)
                add(kDragPosition3, v[0], v[1], label);
            else if (a.type == "CIAttributeTypeRectangle" && v.size() == 4 && std::fabs(v[2]) < 1e6
                && std::fabs(v[3]) < 1e6) {
                // "Top" is the edge at v[1], the smaller y for a positive height. The rectangle
                // {60, 40, 360, 280} gives top right (420, 40), top left (60, 40), bottom right
                // (420, 320) and bottom left (60, 320).
                add(kDragRectTopRight, v[0] + v[2], v[1], label + " top right");
                add(kDragRectTopLeft, v[0], v[1], label + " top left");
                add(kDragRectBottomRight, v[0] + v[2], v[1] + v[3], label + " bottom right");
                add(kDragRectBottomLeft, v[0], v[1] + v[3], label + " bottom left");
            }
        } else if (a.className == "NSAffineTransform") {
            const CIValue v = f.valueForKey(a.key);
            if (std::holds_alternative<CIAffine>(v))
                add(kDragTransformOrigin, std::get<CIAffine>(v).tx, std::get<CIAffine>(v).ty, label + " origin");
        }
    }
}

}

CoreImageView::CoreImageView(EffectStack& stack, EffectUndo& undo)
    : m_stack(stack)
    , m_undo(undo)
{
}

void CoreImageView::setViewTransformOffset(double x, double y)
{
    m_offsetX = x;
    m_offsetY = y;
}

// `bounds` matters just for a stack without a base image, since otherwise the stack cuts its
// result to the base.
CIImageRef CoreImageView::coreImageResult(const CIRect& bounds) const
{
    if (m_stack.hasMissingImage())
        return nullptr;
    const CIImageRef black = CIImage::imageWithColor({ 0, 0, 0, 1 });
    const CIImageRef picture = m_stack.coreImageResultForRect(bounds);
    if (!picture)
        return black;
    const CIImageRef over = filtered("CISourceOverCompositing", { { "inputImage", picture }, { "inputBackgroundImage", black } });
    if (m_scale == 1.0 && m_offsetX == 0 && m_offsetY == 0)
        return over;
    // Scale comes first and the offset second, so the offset is in view units and the picture
    // agrees with stackToView. With scale 2 and offset 10, stack x 30 lands on 70; the other order
    // would give 80.
    return filtered("CIAffineTransform",
        { { "inputImage", over },
            { "inputTransform", CIAffine::scale(m_scale, m_scale).concat(CIAffine::translation(m_offsetX, m_offsetY)) } });
}

std::vector<EffectControlPoint> CoreImageView::controlPoints() const
{
    std::vector<EffectControlPoint> points;
    for (int i = 0; i < m_stack.layerCount(); ++i) {
        if (!m_stack.layerEnabled(i))
            continue;
        // A layer yields either its filter's points or one centre point, which already includes
        // the layer's offset: an extent from 0 to 100 moved by 40 has its centre at 90.
        if (const CIFilter* f = m_stack.filterAtIndex(i)) {
            filter_points(*f, i, points);
        } else if (const CIImageRef image = m_stack.imageAtIndex(i); image && i > 0) {
            // The base picture stays where it is: only the layers above it move.
            double ox, oy;
            m_stack.offsetAtIndex(i, ox, oy);
            const CIRect e = image->extent();
            points.push_back({ i, "", kDragImageCenter, e.x + e.width / 2 + ox, e.y + e.height / 2 + oy,
                m_stack.filenameAtIndex(i) + " center" });
        }
    }
    return points;
}

// The point snaps to the middle of a pixel: with scale 2 and offset 10, x 3.3 gives 16.6 and is
// drawn at 16.5. viewToStack therefore brings back 3.25, not 3.3.
void CoreImageView::stackToView(double x, double y, double& vx, double& vy) const
{
    vx = std::floor(m_scale * x + m_offsetX) + 0.5;
    vy = std::floor(m_scale * y + m_offsetY) + 0.5;
}

// Undoes the zoom and offset without the rounding of stackToView. The scale must not be zero.
void CoreImageView::viewToStack(double vx, double vy, double& x, double& y) const
{
    x = (vx - m_offsetX) / m_scale;
    y = (vy - m_offsetY) / m_scale;
}

// There is no limit on the distance: a press far from every point still picks the nearest one. The
// press itself changes no value.
void CoreImageView::mouseDown(double vx, double vy)
{
    m_movingNow = true;
    double x, y;
    viewToStack(vx, vy, x, y);
    m_parmIndex = -1;
    m_parmKey.clear();
    m_parmMode = kDragNothing;
    m_undo.beginGrouping();
    m_savedActionName.clear();
    const auto points = controlPoints();
    double best = 0;
    bool found = false;
    // From the last layer down; within a layer in the order its points were listed.
    for (int layer = m_stack.layerCount() - 1; layer >= 0; --layer)
        for (const EffectControlPoint& p : points) {
            if (p.layer != layer)
                continue;
            // Squared distances in stack coordinates are enough for a comparison. The strict "less
            // than" below keeps the first point found when two are equally near, so the higher
            // layer wins.
            const double d = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
            if (!found || d < best) {
                found = true;
                best = d;
                m_parmIndex = p.layer;
                m_parmKey = p.key;
                m_parmMode = p.mode;
            }
        }
    // With nothing picked the mode stays kDragNothing. The group remains open and, having no
    // steps, is dropped at mouseUp.
    if (!found)
        return;
    // The name is worked out now but given to the undo group at the release.
    if (m_parmMode == kDragImageCenter)
        m_savedActionName = "Image Move";
    else if (const CIFilter* f = m_stack.filterAtIndex(m_parmIndex))
        m_savedActionName = ActionNameForFilter(*f, m_parmKey);
    if (changed)
        changed();
}

void CoreImageView::mouseDragged(double vx, double vy)
{
    if (m_parmMode == kDragNothing || m_parmIndex < 0) {
        if (changed)
            changed();
        return;
    }
    double x, y;
    viewToStack(vx, vy, x, y);
    CIFilter* f = m_stack.filterAtIndex(m_parmIndex);
    switch (m_parmMode) {
    case kDragPosition:
        if (f)
            setFilter(f, std::vector<double> { x, y }, m_parmKey);
        break;
    case kDragPosition3:
        if (f) {
            // The point has just two coordinates to drag, so the third and later components are
            // kept; a shorter vector is filled up to three with zeros.
            auto v = vector_value(*f, m_parmKey);
            v.resize(std::max<std::size_t>(v.size(), 3));
            v[0] = x;
            v[1] = y;
            setFilter(f, v, m_parmKey);
        }
        break;
    case kDragRectTopLeft:
    case kDragRectBottomLeft:
    case kDragRectTopRight:
    case kDragRectBottomRight:
        if (f) {
            const auto v = vector_value(*f, m_parmKey);
            if (v.size() < 4)
                break;
            // The rectangle is read again at each drag and turned into edges, so that one corner
            // can move while the opposite one stays. Take {10, 10, 20, 20} with its top left
            // dragged to (40, 15): left 40 passes right 30, they swap, and the result is {30, 15,
            // 10, 15}.
            double left = v[0], top = v[1], right = v[0] + v[2], bottom = v[1] + v[3];
            const bool leftSide = m_parmMode == kDragRectTopLeft || m_parmMode == kDragRectBottomLeft;
            const bool topSide = m_parmMode == kDragRectTopLeft || m_parmMode == kDragRectTopRight;
            (leftSide ? left : right) = x;
            (topSide ? top : bottom) = y;
            bool nowLeft = leftSide, nowTop = topSide;
            // A corner dragged past the opposite edge carries on as the mirrored corner.
            if (left > right) {
                std::swap(left, right);
                nowLeft = !nowLeft;
            }
            if (top > bottom) {
                std::swap(top, bottom);
                nowTop = !nowTop;
            }
            // The mode must follow the swap, or the next drag would move the wrong corner. In the
            // example above the mouse now holds the top right.
            m_parmMode = nowTop ? (nowLeft ? kDragRectTopLeft : kDragRectTopRight)
                                : (nowLeft ? kDragRectBottomLeft : kDragRectBottomRight);
            setFilter(f, std::vector<double> { left, top, right - left, bottom - top }, m_parmKey);
        }
        break;
    case kDragImageCenter:
        // An image layer has no filter, so this case works from the layer's picture. The offset is
        // the mouse less the extent's centre, the reverse of what controlPoints() adds.
        if (const CIImageRef image = m_stack.imageAtIndex(m_parmIndex)) {
            const CIRect e = image->extent();
            setImageByIndex(m_parmIndex, x - (e.x + e.width / 2), y - (e.y + e.height / 2));
        }
        break;
    case kDragTransformOrigin:
        if (f) {
            // Just the translation is replaced; the scaling and rotation parts of the present
            // transform are carried over.
            const CIValue v = f->valueForKey(m_parmKey);
            CIAffine t = std::holds_alternative<CIAffine>(v) ? std::get<CIAffine>(v) : CIAffine {};
            t.tx = x;
            t.ty = y;
            setFilter(f, t, m_parmKey);
        }
        break;
    default: break;
    }
    if (changed)
        changed();
}

// The name must be set before the group closes: setActionName names the open group, and after
// endGrouping it would rename whichever group was last in the list.
void CoreImageView::mouseUp()
{
    m_movingNow = false;
    m_undo.setActionName(m_savedActionName);
    m_undo.endGrouping();
    m_savedActionName.clear();
    if (changed)
        changed();
}

// The old value is read before the write, and a value the filter refuses leaves no undo step.
void CoreImageView::setFilter(CIFilter* filter, const CIValue& value, const std::string& key)
{
    if (!filter)
        return;
    const CIValue old = filter->valueForKey(key);
    if (!filter->setValue(key, value))
        return;
    // The step calls this same method, so running it registers the step for the opposite
    // direction. It keeps the filter's address, so the filter must outlive the step; whoever
    // removes a filter has to clear the undo list.
    m_undo.registerUndo([this, filter, old, key] { setFilter(filter, old, key); });
    if (changed)
        changed();
}

// The step names the layer by its index, so it holds good just as long as the layers keep their
// places.
void CoreImageView::setImageByIndex(int index, double offsetX, double offsetY)
{
    double ox, oy;
    m_stack.offsetAtIndex(index, ox, oy);
    m_stack.setImageLayer(index, offsetX, offsetY);
    m_undo.registerUndo([this, index, ox, oy] { setImageByIndex(index, ox, oy); });
    if (changed)
        changed();
}

void CoreImageView::setActionNameForFilter(const CIFilter& filter, const std::string& key)
{
    m_undo.setActionName(ActionNameForFilter(filter, key));
}

}
