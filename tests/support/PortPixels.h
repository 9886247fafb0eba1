// A window's pixels as the program drew them into its port, read in place. For tests of
// programs that link the program library.
#pragma once

#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/MacWindows.h"
#include "support/ImagePredicate.h"

#include <string>

namespace lv::test {

// The port's pixels (of `area` in port coordinates when given) as a view, written to
// `<test output folder>/<png>` to look at when a name is given. The view is valid until
// the port is drawn into again or resized.
inline ImageView port_pixels(CGrafPtr port, const std::string& png = {}, const Rect* area = nullptr)
{
    PixMapHandle pm = GetPortPixMap(port);
    Rect bounds;
    GetPortBounds(port, &bounds);
    const Rect r = area ? *area : bounds;
    const int rowWords = int(GetPixRowBytes(pm) / 4);
    const auto* base = reinterpret_cast<const std::uint32_t*>(GetPixBaseAddr(pm));
    const ImageView view { base + (r.top - bounds.top) * rowWords + (r.left - bounds.left), r.right - r.left,
        r.bottom - r.top, rowWords };
    if (!png.empty())
        write_png(test_output_dir() + "/" + png, view);
    return view;
}

inline ImageView window_pixels(WindowRef window, const std::string& png = {})
{
    return port_pixels(GetWindowPort(window), png);
}

// Ink on the white of a window: a blue channel below `threshold`.
inline bool inked(std::uint32_t pixel, std::uint32_t threshold = 0x80) { return (pixel & 0xFF) < threshold; }

}
