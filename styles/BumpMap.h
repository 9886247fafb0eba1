// Lighting a height image: each inner sample becomes the brightness of a surface with
// that height profile under a distant light, from the normal that 3 × 3 Sobel-style
// differences give with a fixed z component. CBumpMapDeep works on 16-bit heights (the
// one the renderer uses), CBumpMap on 8-bit ones. Larger is higher or brighter; the
// border rows and columns keep their heights. Lives for one call: new, SetImage, Shade.
#pragma once

#include "platform/core/MacTypes.h"

class CBumpMap {
public:
    CBumpMap() = default;
    ~CBumpMap();
    CBumpMap(const CBumpMap&) = delete;
    CBumpMap& operator=(const CBumpMap&) = delete;

    virtual SInt32 GetImageWidth();
    virtual SInt32 GetImageHeight();
    // Stores the image (base, bounds, row bytes) and allocates the two line buffers:
    // memFullErr when they cannot be had (Shade then writes only the background).
    virtual OSErr SetImage(UInt8* base, const Rect* bounds, SInt32 rowBytes);
    // Azimuth and elevation in radians; width45 sets the normal's z component (larger
    // makes slopes shade more strongly). Writes the shade of a flat area to *background.
    virtual void Shade(double azimuth, double elevation, SInt32 width45, UInt8* background);
    virtual OSErr AllocateLineBuffers();

private:
    UInt8* m_above = nullptr;
    UInt8* m_middle = nullptr;
    UInt8* m_image = nullptr;
    Rect m_bounds {};
    SInt32 m_rowBytes = 0;
};

class CBumpMapDeep {
public:
    CBumpMapDeep() = default;
    ~CBumpMapDeep();
    CBumpMapDeep(const CBumpMapDeep&) = delete;
    CBumpMapDeep& operator=(const CBumpMapDeep&) = delete;

    virtual SInt32 GetImageWidth();
    virtual SInt32 GetImageHeight();
    // `pitch` is in samples.
    virtual OSErr SetImage(UInt16* base, const Rect* bounds, SInt32 pitch);
    virtual void Shade(double azimuth, double elevation, SInt32 width45, UInt16* background);
    virtual OSErr AllocateLineBuffers();

private:
    UInt16* m_above = nullptr;
    UInt16* m_middle = nullptr;
    UInt16* m_image = nullptr;
    Rect m_bounds {};
    SInt16 m_pitch = 0;
};
