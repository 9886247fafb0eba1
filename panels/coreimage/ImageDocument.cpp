/*
 * Turns a picture file into a CIImage, keeps the effect settings beside it, and builds the shown
 * or saved picture on demand. Reading a file replaces the image, builds a new effect chain on it
 * and resets the settings. The document's effect setters store a value, pass the filter values on
 * to the chain and register an undo action that calls the same setter with the old value. Saving
 * renders what currentImage gives and then reads the written file back in.
 */
#include "panels/coreimage/ImageDocument.h"

#include "platform/coreimage/CISoftProof.h"
#include "platform/media/RasterFiles.h"

#include <algorithm>
#include <cmath>

namespace lv {

namespace {

constexpr int kNoReadError = 259, kNoWriteError = 512;
// Used both to build the cube and as inputCubeDimension; the two must agree, or the filter would
// misread the cube data.
constexpr int kSoftProofGrid = 32;

// Looks the key up among the filter's declared inputs. The fallback answers when the filter is
// unavailable, the key is not listed, or its identity is not a plain number.
double identity_of(const char* filter, const char* key, double fallback)
{
    auto f = CIFilter::filterWithName(filter);
    if (!f)
        return fallback;
    for (const CIAttribute& a : f->attributes().inputs)
        if (a.key == key && std::holds_alternative<double>(a.identityValue))
            return std::get<double>(a.identityValue);
    return fallback;
}

}

// ---- the effect chain ----------------------------------------------------------------------

ImageFilter::ImageFilter(CIImageRef image)
    : m_image(std::move(image))
{
}

// The filter is created on the first call and kept. Until then its pointer is null and
// imageWithTransform skips the stage.
void ImageFilter::setExposure(double ev)
{
    if (!m_exposure)
        m_exposure = CIFilter::filterWithName("CIExposureAdjust");
    (void)m_exposure->setValue("inputEV", ev); // a filter key of its own
}

void ImageFilter::setSaturation(double saturation)
{
    if (!m_colorControls)
        m_colorControls = CIFilter::filterWithName("CIColorControls");
    (void)m_colorControls->setValue("inputSaturation", saturation); // keys of its own
    (void)m_colorControls->setValue("inputBrightness", identity_of("CIColorControls", "inputBrightness", 0));
    (void)m_colorControls->setValue("inputContrast", identity_of("CIColorControls", "inputContrast", 1));
}

bool ImageFilter::setProfile(const std::string& path)
{
    // The old profile goes before the new one is tried, so a failed load leaves no proof at all
    // rather than the previous one.
    m_profile.clear();
    m_colorCube.reset();
    if (path.empty())
        return true;
    const std::vector<double> cube = CISoftProofCube(path, kSoftProofGrid);
    if (cube.empty())
        return false;
    m_colorCube = CIFilter::filterWithName("CIColorCube");
    (void)m_colorCube->setValue("inputCubeDimension", double(kSoftProofGrid)); // keys of its own
    (void)m_colorCube->setValue("inputCubeData", cube);
    // Set only once the cube is in place, so a non-empty profile() means that the chain holds a
    // cube.
    m_profile = path;
    return true;
}

CIImageRef ImageFilter::imageWithTransform(const CIAffine& t) const
{
    if (!m_image)
        return nullptr;
    // The transform runs first, so the effects work on the picture with its pixels already
    // squared.
    auto affine = CIFilter::filterWithName("CIAffineTransform");
    (void)affine->setValue("inputImage", m_image);
    (void)affine->setValue("inputTransform", t);
    CIImageRef image = affine->outputImage();
    // The order of this list is the order of the chain: each stage takes the output of the one
    // before it. The held filters get a new inputImage on every call, although the method is
    // const.
    for (CIFilter* f : { m_exposure.get(), m_colorControls.get(), m_colorCube.get() })
        if (f) {
            (void)f->setValue("inputImage", image);
            image = f->outputImage();
        }
    return image;
}

// ---- the document ------------------------------------------------------------------------

int ImageDoc::readFromFile(const std::string& path)
{
    RasterImage raster;
    // Both failure returns come before any member is assigned, which is what keeps the open
    // document intact when a read fails.
    if (read_raster_file(path, raster) != noErr || raster.width == 0 || raster.height == 0)
        return kNoReadError;
    // Straight 0xAARRGGBB words to straight RGBA bytes.
    std::vector<std::uint8_t> rgba(raster.width * raster.height * 4);
    // For example, 0x80FF4020 becomes the bytes FF 40 20 80.
    for (std::size_t i = 0; i < raster.width * raster.height; ++i) {
        const std::uint32_t w = raster.pixels[i];
        rgba[i * 4] = std::uint8_t(w >> 16);
        rgba[i * 4 + 1] = std::uint8_t(w >> 8);
        rgba[i * 4 + 2] = std::uint8_t(w);
        rgba[i * 4 + 3] = std::uint8_t(w >> 24);
    }
    CIImageRef image = CIImage::imageWithRGBA8(rgba.data(), int(raster.width), int(raster.height), raster.width * 4, false);
    if (!image)
        return kNoReadError;
    m_image = std::move(image);
    m_path = path;
    m_width = int(raster.width);
    m_height = int(raster.height);
    m_dpiX = raster.dpiX;
    m_dpiY = raster.dpiY;
    // The chain must exist before setupAll, which writes the identity values into it.
    m_filter = std::make_unique<ImageFilter>(m_image);
    setupAll();
    return 0;
}

void ImageDoc::setupAll()
{
    m_switch = false;
    m_exposure = identity_of("CIExposureAdjust", "inputEV", 0);
    m_saturation = identity_of("CIColorControls", "inputSaturation", 1);
    m_profile.clear();
    if (m_filter) {
        // These go to the chain directly, not through the document's own setters, so the reset
        // registers no undo actions.
        m_filter->setExposure(m_exposure);
        m_filter->setSaturation(m_saturation);
        (void)m_filter->setProfile(""); // dropping a profile always succeeds
    }
    m_undo.removeAllActions();
}

void ImageDoc::setSwitchState(bool on)
{
    const bool old = m_switch;
    m_switch = on;
    // The action holds a bare pointer to this document, so the document must stay at its address
    // while the undo list has entries. Running it passes through this setter again and registers
    // the opposite change.
    m_undo.registerUndo([this, old] { setSwitchState(old); });
    m_undo.setActionName(on ? "Enable Effects" : "Disable Effects");
}

void ImageDoc::setExposure(double ev)
{
    const double old = m_exposure;
    m_exposure = ev;
    if (m_filter)
        m_filter->setExposure(ev);
    m_undo.registerUndo([this, old] { setExposure(old); });
    m_undo.setActionName("Exposure");
}

void ImageDoc::setSaturation(double saturation)
{
    const double old = m_saturation;
    m_saturation = saturation;
    if (m_filter)
        m_filter->setSaturation(saturation);
    m_undo.registerUndo([this, old] { setSaturation(old); });
    m_undo.setActionName("Saturation");
}

void ImageDoc::setProfile(const std::string& path, const std::string& title)
{
    const std::string old = m_profile;
    if (m_filter && !m_filter->setProfile(path))
        (void)m_filter->setProfile(""); // an unusable profile proofs nothing
    // Taken from the chain rather than from `path`, so a profile that could not be used is stored
    // as empty.
    m_profile = m_filter ? m_filter->profile() : std::string {};
    m_undo.registerUndo([this, old] { setProfile(old, old.empty() ? "No Profile" : old); });
    m_undo.setActionName(title);
}

CIAffine ImageDoc::imageTransform() const
{
    const double dx = dpiWidth(), dy = dpiHeight();
    if (dx == dy)
        return {};
    // At 72 by 144 dpi the result is scale(2, 1): a picture of 100 by 100 pixels is shown 200 wide
    // and 100 high.
    return dx < dy ? CIAffine::scale(dy / dx, 1) : CIAffine::scale(1, dx / dy);
}

CIImageRef ImageDoc::currentImage() const
{
    if (!m_image || !m_filter)
        return nullptr;
    if (!m_switch) {
        const CIAffine t = imageTransform();
        if (t.a == 1 && t.d == 1)
            return m_image;
        // A temporary chain with no effect set applies the transform alone, and the settings in
        // m_filter stay ready for when the switch goes on again.
        return ImageFilter(m_image).imageWithTransform(t);
    }
    return m_filter->imageWithTransform(imageTransform());
}

const std::vector<ImageSaveType>& ImageDoc::saveTypes()
{
    // Each type here has a matching branch in writeToFile; a type added only here would fail to
    // save with 512.
    static const std::vector<ImageSaveType> types { { "public.png", "PNG image", "png" },
        { "public.tiff", "TIFF image", "tiff" }, { "public.jpeg", "JPEG image", "jpg" } };
    return types;
}

int ImageDoc::saveTab(const std::string& uti)
{
    if (uti == "public.tiff")
        return 2;
    if (uti == "public.jpeg" || uti == "public.jpeg-2000")
        return 1;
    return 0;
}

// With the switch on, the effects become part of the saved pixels. Reading the file back then
// resets the settings, so they are not applied a second time.
int ImageDoc::writeToFile(const std::string& path, const std::string& uti, int jpegQuality)
{
    const CIImageRef image = currentImage();
    if (!image)
        return kNoWriteError;
    RasterFormat format;
    if (uti == "public.png")
        format = RasterFormat::PNG;
    else if (uti == "public.tiff")
        format = RasterFormat::TIFF;
    else if (uti == "public.jpeg")
        format = RasterFormat::JPEG;
    else
        return kNoWriteError;
    const CIRect e = image->extent().integral();
    if (e.isEmpty() || e.isInfinite())
        return kNoWriteError;
    const std::vector<std::uint8_t> rgba = CIContext::renderRGBA8(image, e);
    const std::size_t w = std::size_t(e.width), h = std::size_t(e.height);
    std::vector<std::uint32_t> words(w * h);
    // Undoes the byte order made in readFromFile: FF 40 20 80 becomes 0x80FF4020 again. The casts
    // come before the shifts because a byte would otherwise be widened to a signed int, too small
    // for a high alpha shifted by 24.
    for (std::size_t i = 0; i < w * h; ++i)
        words[i] = std::uint32_t(rgba[i * 4 + 3]) << 24 | std::uint32_t(rgba[i * 4]) << 16
            | std::uint32_t(rgba[i * 4 + 1]) << 8 | rgba[i * 4 + 2];
    RasterWriteOptions options;
    // imageTransform has stretched the coarser axis to match the finer one, so the larger
    // resolution now holds for both: 72 by 144 is saved as 144.
    options.dpi = std::max(dpiWidth(), dpiHeight());
    options.jpegQuality = std::clamp(jpegQuality, 1, 100);
    if (write_raster_file(format, RasterView { words.data(), w, h, w }, options, path) != noErr)
        return kNoWriteError;
    // The document now is the file it was saved as.
    return readFromFile(path) == 0 ? 0 : kNoWriteError;
}

}
