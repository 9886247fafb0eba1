// Lighting a height image: each inner sample becomes the brightness of a surface with
// that height profile under a distant light, from the normal that 3 × 3 Sobel-style
// differences give with a fixed z component. CBumpMapDeep works on 16-bit heights (the
// one the renderer uses), CBumpMap on 8-bit ones. Larger is higher or brighter; the
// border rows and columns keep their heights. Lives for one call: new, SetImage, Shade.
#pragma once

#include "platform/core/MacTypes.h"

// What both depths share: the image, its two line buffers and the walk over its rows.
template <typename T>
class CBumpMapOf {
public:
    CBumpMapOf() = default;
    ~CBumpMapOf();
    CBumpMapOf(const CBumpMapOf&) = delete;
    CBumpMapOf& operator=(const CBumpMapOf&) = delete;

    virtual SInt32 GetImageWidth();
    virtual SInt32 GetImageHeight();
    // Stores the image (base, bounds, samples a row) and allocates the two line buffers:
    // memFullErr when they cannot be had (Shade then writes only the background).
    virtual OSErr SetImage(T* base, const Rect* bounds, SInt32 pitch);
    // Azimuth and elevation in radians; width45 sets the normal's z component (larger
    // makes slopes shade more strongly). Writes the shade of a flat area to *background.
    virtual void Shade(double azimuth, double elevation, SInt32 width45, T* background) = 0;
    virtual OSErr AllocateLineBuffers();

protected:
    // Rewrites rows 1 .. height − 2 with shade(Nx, Ny) while the line buffers keep the
    // unshaded row above and the row itself.
    template <typename Shader>
    void shade_rows(Shader shade);

    T* m_above = nullptr;
    T* m_middle = nullptr;
    T* m_image = nullptr;
    Rect m_bounds {};
    SInt32 m_pitch = 0;
};

class CBumpMap : public CBumpMapOf<UInt8> {
public:
    void Shade(double azimuth, double elevation, SInt32 width45, UInt8* background) override;
};

class CBumpMapDeep : public CBumpMapOf<UInt16> {
public:
    void Shade(double azimuth, double elevation, SInt32 width45, UInt16* background) override;
};
