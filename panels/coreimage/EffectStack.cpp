/*
 * Keeps an ordered list of image and filter layers and folds it from the first to the last into
 * one picture. The running result is covered by image layers and generators and replaced by the
 * output of filters that take an input image, then cut to the base image. Lookups go through
 * layer(), which answers null outside the stack, so a bad index reads as an empty, disabled layer.
 * The stack owns its filters; the pointers it hands out last until their layer is removed.
 */
#include "panels/coreimage/EffectStack.h"

namespace lv {

namespace {

CIImageRef filtered(const char* name, std::initializer_list<std::pair<const char*, CIValue>> values)
{
    auto f = CIFilter::filterWithName(name);
    if (!f)
        return nullptr;
    for (const auto& [key, value] : values)
        (void)f->setValue(key, value); // every key is the filter's own
    return f->outputImage();
}

// Tells a filter that works on the picture below from a generator, which is drawn over it.
bool takes_image(const CIFilter& f)
{
    for (const CIAttribute& a : f.attributes().inputs)
        if (a.key == "inputImage")
            return true;
    return false;
}

}

// The pointer leads into the vector, so adding or removing a layer makes it invalid.
const EffectLayer* EffectStack::layer(int index) const
{
    return index >= 0 && index < layerCount() ? &m_layers[std::size_t(index)] : nullptr;
}

bool EffectStack::layerEnabled(int index) const
{
    const EffectLayer* l = layer(index);
    return l && l->enabled;
}

void EffectStack::setLayerEnabled(int index, bool enabled)
{
    if (layer(index))
        m_layers[std::size_t(index)].enabled = enabled;
}

const char* EffectStack::typeAtIndex(int index) const
{
    const EffectLayer* l = layer(index);
    return !l ? "" : l->kind == EffectLayer::Kind::filter ? "filter" : "image";
}

CIFilter* EffectStack::filterAtIndex(int index) const
{
    const EffectLayer* l = layer(index);
    return l ? l->filter.get() : nullptr;
}

CIImageRef EffectStack::imageAtIndex(int index) const
{
    const EffectLayer* l = layer(index);
    return l ? l->image : nullptr;
}

// Both outputs are written even for an index outside the stack, so callers may pass uninitialised
// variables.
void EffectStack::offsetAtIndex(int index, double& x, double& y) const
{
    const EffectLayer* l = layer(index);
    x = l ? l->offsetX : 0;
    y = l ? l->offsetY : 0;
}

std::string EffectStack::filenameAtIndex(int index) const
{
    const EffectLayer* l = layer(index);
    return l ? l->filename : std::string {};
}

// The offsets are stored for a layer of either kind, but the composition reads them from image
// layers alone.
void EffectStack::setImageLayer(int index, double offsetX, double offsetY)
{
    if (!layer(index))
        return;
    m_layers[std::size_t(index)].offsetX = offsetX;
    m_layers[std::size_t(index)].offsetY = offsetY;
}

void EffectStack::setLayer(int index, CIImageRef image, const std::string& filename)
{
    if (!layer(index) || m_layers[std::size_t(index)].kind != EffectLayer::Kind::image)
        return;
    m_layers[std::size_t(index)].image = std::move(image);
    m_layers[std::size_t(index)].filename = filename;
}

// The enabled flag is not looked at: a disabled image layer without its picture counts as missing
// too.
bool EffectStack::hasMissingImage() const
{
    for (const EffectLayer& l : m_layers)
        if (l.kind == EffectLayer::Kind::image && !l.image)
            return true;
    return false;
}

// Layer 0 counts as the base when it is an image layer, whether or not it is enabled.
CIImageRef EffectStack::baseImage() const
{
    return !m_layers.empty() && m_layers.front().kind == EffectLayer::Kind::image ? m_layers.front().image : nullptr;
}

CIImageRef EffectStack::coreImageResultForRect(const CIRect& rect) const
{
    CIImageRef result;
    for (const EffectLayer& l : m_layers) {
        if (!l.enabled)
            continue;
        // Stays null when a layer has nothing to lay over the result.
        CIImageRef top;
        if (l.kind == EffectLayer::Kind::image) {
            if (!l.image)
                continue;
            top = l.offsetX == 0 && l.offsetY == 0
                ? l.image
                : filtered("CIAffineTransform", { { "inputImage", l.image },
                                                    { "inputTransform", CIAffine::translation(l.offsetX, l.offsetY) } });
        } else if (l.filter && takes_image(*l.filter)) {
            if (!result)
                continue; // nothing below to work on yet
            (void)l.filter->setValue("inputImage", result); // the stack owns its filters' inputs
            // A filter that gives no output leaves the picture below as it was.
            if (CIImageRef out = l.filter->outputImage())
                result = out;
            continue;
        } else if (l.filter) {
            top = l.filter->outputImage();
        }
        if (!top)
            continue;
        // The first picture found becomes the result itself; later ones are composited over it.
        result = result ? filtered("CISourceOverCompositing", { { "inputImage", top }, { "inputBackgroundImage", result } })
                        : top;
    }
    if (!result)
        return nullptr;
    const CIImageRef base = baseImage();
    // Whatever sticks out of the base is cut off here: over a 480 by 360 base, a layer moved to x
    // 400 shows at most 80 points of its width.
    const CIRect cut = base ? base->extent() : rect;
    return filtered("CICrop", { { "inputImage", result },
                                  { "inputRectangle", std::vector<double> { cut.x, cut.y, cut.width, cut.height } } });
}

// An existing base keeps its offset and enabled flag. If layer 0 is not an image, a new layer goes
// in front and the index of every other layer rises by one.
void EffectStack::setBaseImage(CIImageRef image, const std::string& filename)
{
    if (m_layers.empty() || m_layers.front().kind != EffectLayer::Kind::image) {
        EffectLayer base;
        base.kind = EffectLayer::Kind::image;
        m_layers.insert(m_layers.begin(), std::move(base));
    }
    m_layers.front().image = std::move(image);
    m_layers.front().filename = filename;
}

// The returned pointer stays good while the list grows, because moving a layer moves the owning
// pointer and not the filter.
CIFilter* EffectStack::addFilter(const std::string& name)
{
    auto f = CIFilter::filterWithName(name);
    if (!f)
        return nullptr;
    EffectLayer l;
    l.kind = EffectLayer::Kind::filter;
    l.filter = std::move(f);
    m_layers.push_back(std::move(l));
    return m_layers.back().filter.get();
}

int EffectStack::addImage(CIImageRef image, const std::string& filename, double offsetX, double offsetY)
{
    EffectLayer l;
    l.kind = EffectLayer::Kind::image;
    l.image = std::move(image);
    l.filename = filename;
    l.offsetX = offsetX;
    l.offsetY = offsetY;
    m_layers.push_back(std::move(l));
    return layerCount() - 1;
}

// Index 0 is refused. Removing a filter layer destroys its filter, so undo steps that point at it
// must be cleared by the caller.
bool EffectStack::removeLayer(int index)
{
    if (index <= 0 || index >= layerCount())
        return false;
    m_layers.erase(m_layers.begin() + index);
    return true;
}

}
