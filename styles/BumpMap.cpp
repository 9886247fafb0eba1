/*
 * Turns a height image into its shaded version in place, taking slopes from each inner sample's
 * neighbours and scaling the light's share along the surface normal to the sample range. SetImage
 * must succeed before Shade, which works out the light vector once and hands a small per-sample
 * function to the shared row walk. Because the walk overwrites the heights it reads, two line
 * buffers hold the original rows that are still needed. The object owns those buffers but not the
 * image.
 */
#include "styles/BumpMap.h"

#include "foundation/BusyCursorState.h"
#include "styles/MaskReduction.h"
#include "platform/core/Memory.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

template <typename T>
CBumpMapOf<T>::~CBumpMapOf()
{
    for (T* buffer : { m_above, m_middle })
        if (buffer)
            DisposePtr(reinterpret_cast<Ptr>(buffer));
}

template <typename T>
SInt32 CBumpMapOf<T>::GetImageWidth()
{
    return m_bounds.right - m_bounds.left;
}

template <typename T>
SInt32 CBumpMapOf<T>::GetImageHeight()
{
    return m_bounds.bottom - m_bounds.top;
}

template <typename T>
OSErr CBumpMapOf<T>::AllocateLineBuffers()
{
    for (T* buffer : { m_above, m_middle })
        if (buffer)
            DisposePtr(reinterpret_cast<Ptr>(buffer));
    // At least one sample is requested, so empty bounds do not turn into a zero-byte allocation.
    const Size bytes = Size(std::max<SInt32>(GetImageWidth(), 1)) * Size(sizeof(T));
    m_above = reinterpret_cast<T*>(NewPtr(bytes));
    m_middle = reinterpret_cast<T*>(NewPtr(bytes));
    return m_above && m_middle ? noErr : memFullErr;
}

template <typename T>
OSErr CBumpMapOf<T>::SetImage(T* base, const Rect* bounds, SInt32 pitch)
{
    m_above = m_middle = nullptr;
    m_image = base;
    m_bounds = bounds ? *bounds : Rect {};
    m_pitch = std::max<SInt32>(pitch, 0);
    return AllocateLineBuffers();
}

template <typename T>
template <typename Shader>
void CBumpMapOf<T>::shade_rows(Shader shade)
{
    const SInt32 width = GetImageWidth(), height = GetImageHeight();
    if (!m_image || !m_above || !m_middle || height <= 2 || width <= 2)
        return;
    T* above = m_above;
    T* middle = m_middle;
    std::memcpy(above, m_image, size_t(width) * sizeof(T));
    for (SInt32 y = 1; y < height - 1; ++y) {
        lv::spin_busy_cursor();
        T* row = m_image + long(y) * m_pitch;
        const T* below = row + m_pitch;
        std::memcpy(middle, row, size_t(width) * sizeof(T));
        const T* P = above;
        const T* M = middle;
        const T flat = shade(0, 0);
        for (SInt32 x = 1; x < width - 1; ++x) {
            // Most of a height field is level: where the three rows hold one value over
            // the windows of eight samples, every slope is 0 and each sample takes the
            // level shade. Checked every eighth sample.
            if ((x & 7) == 1 && x + 9 <= width) {
                // The window runs from x - 1 to x + 8, ten samples for eight results, because each
                // result also reads its left and right neighbours. At x = 1 it covers 0 to 9 and
                // fills 1 to 8; adding 7 plus the loop's own step continues at 9.
                const T v = M[x - 1];
                bool level = true;
                for (SInt32 k = x - 1; k < x + 9; ++k)
                    level &= (P[k] == v) & (M[k] == v) & (below[k] == v);
                if (level) {
                    std::fill_n(row + x, 8, flat);
                    x += 7;
                    continue;
                }
            }
            // Left column minus right column, so heights rising to the right give a negative nx,
            // as the surface normal leans away from the rise.
            const SInt32 nx = SInt32(P[x - 1]) + M[x - 1] + below[x - 1] - P[x + 1] - M[x + 1] - below[x + 1];
            const SInt32 ny = SInt32(below[x - 1]) + below[x] + below[x + 1] - P[x - 1] - P[x] - P[x + 1];
            row[x] = shade(nx, ny);
        }
        // The copy of this row, taken before it was shaded, becomes the row above for the next y;
        // the other buffer is free for reuse.
        std::swap(above, middle);
    }
}

// The member templates are defined here and not in the header, so both sample types are
// instantiated explicitly.
template class CBumpMapOf<UInt8>;
template class CBumpMapOf<UInt16>;

void CBumpMapDeep::Shade(double azimuth, double elevation, SInt32 width45, UInt16* background)
{
    const double lx = std::cos(azimuth) * std::cos(elevation) * 65535.9;
    const double ly = std::sin(azimuth) * std::cos(elevation) * 65535.9;
    const double lz = std::sin(elevation) * 65535.9;
    const UInt16 flat = UInt16(SInt32(std::clamp(lz, -2147483648.0, 2147483647.0)));
    const double nz = double(393210 / std::max<SInt32>(width45, 1));
    const double nzLz = lz * nz;
    const double nz2 = nz * nz;
    shade_rows([&](SInt32 nx, SInt32 ny) -> UInt16 {
        if (nx == 0 && ny == 0)
            return flat;
        const double d = nx * lx + ny * ly + nzLz;
        if (d < 0)
            return 0;
        return UInt16(std::min(d / std::sqrt(double(nx) * nx + double(ny) * ny + nz2), 65535.0));
    });
    if (background)
        *background = flat;
}

void CBumpMap::Shade(double azimuth, double elevation, SInt32 width45, UInt8* background)
{
    const SInt32 lx = SInt32(std::cos(azimuth) * std::cos(elevation) * 255.9);
    const SInt32 ly = SInt32(std::sin(azimuth) * std::cos(elevation) * 255.9);
    const SInt32 lz = SInt32(std::sin(elevation) * 255.9);
    const UInt8 flat = UInt8(lz);
    const SInt32 nz = 1530 / std::max<SInt32>(width45, 1);
    shade_rows([&](SInt32 nx, SInt32 ny) -> UInt8 {
        // Level samples have to leave here: with width45 above 1530 nz is 0, and with zero slopes
        // the root below would be 0 as well.
        if (nx == 0 && ny == 0)
            return flat;
        const SInt32 d = nx * lx + ny * ly + nz * lz;
        if (d < 0)
            return 0;
        return UInt8(std::min(d / std::sqrt(double(nx * nx + ny * ny + nz * nz)), 255.0));
    });
    if (background)
        *background = flat;
}
