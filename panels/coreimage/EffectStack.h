// An effect stack: layers composed from the first to the last into one picture. An image
// layer is drawn at its offset over what is below; a filter layer takes what is below as
// its input image (a filter without one, a generator, is drawn over it). Layer 0 is the
// base image, whose size is the picture's.
#pragma once

#include "platform/coreimage/CoreImage.h"

#include <memory>
#include <string>
#include <vector>

namespace lv {

struct EffectLayer {
    enum class Kind { filter, image };
    Kind kind = Kind::filter;
    bool enabled = true;
    std::unique_ptr<CIFilter> filter;
    CIImageRef image;
    std::string filename; // of an image layer: the file's last path component
    double offsetX = 0, offsetY = 0;
};

class EffectStack {
public:
    int layerCount() const { return int(m_layers.size()); }
    bool layerEnabled(int index) const;
    void setLayerEnabled(int index, bool enabled);
    // "filter" or "image"; "" for an index outside the stack.
    const char* typeAtIndex(int index) const;
    CIFilter* filterAtIndex(int index) const;
    CIImageRef imageAtIndex(int index) const;
    void offsetAtIndex(int index, double& x, double& y) const;
    std::string filenameAtIndex(int index) const;
    void setImageLayer(int index, double offsetX, double offsetY);
    // The image of an image layer, with the name it came from.
    void setLayer(int index, CIImageRef image, const std::string& filename);
    // An image layer without its picture (a file that could not be read).
    bool hasMissingImage() const;
    // The composed picture, cut to the base image (or to `rect` without one); null for an
    // empty stack.
    CIImageRef coreImageResultForRect(const CIRect& rect) const;
    CIImageRef baseImage() const;

    // Building the stack.
    void setBaseImage(CIImageRef image, const std::string& filename);
    // A filter layer on top, with the filter's defaults; null for a name the library does
    // not know.
    CIFilter* addFilter(const std::string& name);
    int addImage(CIImageRef image, const std::string& filename, double offsetX, double offsetY);
    // Removes a layer other than the base.
    bool removeLayer(int index);
    void clear() { m_layers.clear(); }

private:
    const EffectLayer* layer(int index) const;
    std::vector<EffectLayer> m_layers;
};

}
