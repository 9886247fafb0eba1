// Image documents: a picture file opened on its own, shown with optional effects
// (exposure, saturation and a soft proof through an ICC profile), and saved as PNG, TIFF
// or JPEG. Every change of an effect is recorded for undo under its name.
#pragma once

#include "panels/coreimage/EffectUndo.h"
#include "platform/coreimage/CoreImage.h"

#include <memory>
#include <string>
#include <vector>

namespace lv {

// The effect chain of an image document: exposure, then colour controls, then the soft
// proof's colour cube, each only once it has been set.
class ImageFilter {
public:
    explicit ImageFilter(CIImageRef image);
    void setExposure(double ev);
    // The saturation, with brightness and contrast at their identities.
    void setSaturation(double saturation);
    // The soft proof of the profile at `path` (32 points a side); "" or a profile that
    // cannot be used drops it. False for a profile that could not be used.
    bool setProfile(const std::string& path);
    const std::string& profile() const { return m_profile; }
    // The picture moved by `t`, through the chain.
    CIImageRef imageWithTransform(const CIAffine& t) const;

private:
    CIImageRef m_image;
    std::unique_ptr<CIFilter> m_exposure, m_colorControls, m_colorCube;
    std::string m_profile;
};

struct ImageSaveType {
    const char* uti;
    const char* localized;
    const char* extension;
};

class ImageDoc {
public:
    // 0, or 259 (the file cannot be read as a picture; the document is left as it was).
    int readFromFile(const std::string& path);
    const std::string& path() const { return m_path; }
    // Effects off, exposure and saturation at their filters' identities, no profile; the
    // undo list cleared.
    void setupAll();

    // Each change is undoable: "Enable Effects"/"Disable Effects", "Exposure",
    // "Saturation", or the profile's title.
    void setSwitchState(bool on);
    void setExposure(double ev);
    void setSaturation(double saturation);
    void setProfile(const std::string& path, const std::string& title);
    bool switchState() const { return m_switch; }
    double exposure() const { return m_exposure; }
    double saturation() const { return m_saturation; }
    const std::string& profile() const { return m_profile; }
    EffectUndo& undoManager() { return m_undo; }

    int width() const { return m_width; }
    int height() const { return m_height; }
    double dpiWidth() const { return m_dpiX > 0 ? m_dpiX : 72; }
    double dpiHeight() const { return m_dpiY > 0 ? m_dpiY : 72; }
    // Corrects non-square pixels: the axis of the smaller resolution grows by the larger
    // over the smaller.
    CIAffine imageTransform() const;
    // The picture as shown: with effects off the picture itself (transformed), else
    // through the effect chain. Null before a file was read.
    CIImageRef currentImage() const;

    static const std::vector<ImageSaveType>& saveTypes();
    // The accessory pane the save panel shows for a type: 2 TIFF, 1 JPEG, else 0.
    static int saveTab(const std::string& uti);
    // Writes the current image as `uti` (one of saveTypes) through a file beside the
    // destination that replaces it only when complete. 0, or 512 (nothing written, an old
    // file left as it was). A successful save reads the file back and sets up again.
    int writeToFile(const std::string& path, const std::string& uti, int jpegQuality = 90);

private:
    CIImageRef m_image;
    std::unique_ptr<ImageFilter> m_filter;
    std::string m_path;
    int m_width = 0, m_height = 0;
    double m_dpiX = 72, m_dpiY = 72;
    bool m_switch = false;
    double m_exposure = 0, m_saturation = 1;
    std::string m_profile;
    EffectUndo m_undo;
};

}
