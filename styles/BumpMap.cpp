#include "styles/BumpMap.h"

#include "foundation/BusyCursor.h"
#include "styles/MaskReduction.h"
#include "platform/core/Memory.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

template <typename T>
void free_buffers(T*& a, T*& b)
{
    if (a)
        DisposePtr(reinterpret_cast<Ptr>(a));
    if (b)
        DisposePtr(reinterpret_cast<Ptr>(b));
    a = b = nullptr;
}

template <typename T>
OSErr allocate_buffers(T*& a, T*& b, SInt32 width)
{
    free_buffers(a, b);
    const Size bytes = Size(std::max<SInt32>(width, 1)) * Size(sizeof(T));
    a = reinterpret_cast<T*>(NewPtr(bytes));
    b = reinterpret_cast<T*>(NewPtr(bytes));
    return a && b ? noErr : memFullErr;
}

// The shared walk: rows 1 .. height − 2 rewritten top to bottom while the two line
// buffers keep the unshaded row above and the row itself. `shade` maps (Nx, Ny) to a sample.
template <typename T, typename Shader>
void shade_rows(T* image, long pitch, SInt32 width, SInt32 height, T* above, T* middle, Shader shade)
{
    if (height <= 2 || width <= 2)
        return;
    std::memcpy(above, image, size_t(width) * sizeof(T));
    for (SInt32 y = 1; y < height - 1; ++y) {
        lv::spin_busy_cursor();
        T* row = image + long(y) * pitch;
        const T* below = row + pitch;
        std::memcpy(middle, row, size_t(width) * sizeof(T));
        const T* P = above;
        const T* M = middle;
        for (SInt32 x = 1; x < width - 1; ++x) {
            const SInt32 nx = SInt32(P[x - 1]) + M[x - 1] + below[x - 1] - P[x + 1] - M[x + 1] - below[x + 1];
            const SInt32 ny = SInt32(below[x - 1]) + below[x] + below[x + 1] - P[x - 1] - P[x] - P[x + 1];
            row[x] = shade(nx, ny);
        }
        std::swap(above, middle);
    }
}

} // namespace

CBumpMapDeep::~CBumpMapDeep() { free_buffers(m_above, m_middle); }
SInt32 CBumpMapDeep::GetImageWidth() { return m_bounds.right - m_bounds.left; }
SInt32 CBumpMapDeep::GetImageHeight() { return m_bounds.bottom - m_bounds.top; }
OSErr CBumpMapDeep::AllocateLineBuffers() { return allocate_buffers(m_above, m_middle, GetImageWidth()); }

OSErr CBumpMapDeep::SetImage(UInt16* base, const Rect* bounds, SInt32 pitch)
{
    m_above = m_middle = nullptr;
    m_image = base;
    m_bounds = bounds ? *bounds : Rect {};
    m_pitch = SInt16(std::clamp<SInt32>(pitch, 0, 32767));
    return AllocateLineBuffers();
}

void CBumpMapDeep::Shade(double azimuth, double elevation, SInt32 width45, UInt16* background)
{
    const double lx = std::cos(azimuth) * std::cos(elevation) * 65535.9;
    const double ly = std::sin(azimuth) * std::cos(elevation) * 65535.9;
    const double lz = std::sin(elevation) * 65535.9;
    const UInt16 flat = UInt16(SInt32(std::clamp(lz, -2147483648.0, 2147483647.0)));
    const double nz = double(393210 / std::max<SInt32>(width45, 1));
    const double nzLz = lz * nz;
    const double nz2 = nz * nz;
    if (m_image && m_above && m_middle)
        shade_rows<UInt16>(m_image, m_pitch, GetImageWidth(), GetImageHeight(), m_above, m_middle,
            [&](SInt32 nx, SInt32 ny) -> UInt16 {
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

CBumpMap::~CBumpMap() { free_buffers(m_above, m_middle); }
SInt32 CBumpMap::GetImageWidth() { return m_bounds.right - m_bounds.left; }
SInt32 CBumpMap::GetImageHeight() { return m_bounds.bottom - m_bounds.top; }
OSErr CBumpMap::AllocateLineBuffers() { return allocate_buffers(m_above, m_middle, GetImageWidth()); }

OSErr CBumpMap::SetImage(UInt8* base, const Rect* bounds, SInt32 rowBytes)
{
    m_above = m_middle = nullptr;
    m_image = base;
    m_bounds = bounds ? *bounds : Rect {};
    m_rowBytes = rowBytes;
    return AllocateLineBuffers();
}

void CBumpMap::Shade(double azimuth, double elevation, SInt32 width45, UInt8* background)
{
    const SInt32 lx = SInt32(std::cos(azimuth) * std::cos(elevation) * 255.9);
    const SInt32 ly = SInt32(std::sin(azimuth) * std::cos(elevation) * 255.9);
    const SInt32 lz = SInt32(std::sin(elevation) * 255.9);
    const UInt8 flat = UInt8(lz);
    const SInt32 nz = 1530 / std::max<SInt32>(width45, 1);
    if (m_image && m_above && m_middle)
        shade_rows<UInt8>(m_image, m_rowBytes, GetImageWidth(), GetImageHeight(), m_above, m_middle,
            [&](SInt32 nx, SInt32 ny) -> UInt8 {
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
