// The document render scale by which stroke widths and corner radii are scaled.
#pragma once

#include "platform/core/MacTypes.h"

// Percent; 100 at full size; also the factor of the object size limit.
extern SInt16 gRenderScalePercent;
// Set while the document is drawn for printing, PostScript or image export.
extern UInt8 gDrawingForOutput;
// Set while a saved document's thumbnail is drawn: the renders made then are let go or
// marked stale after it, and text may be rendered from a lighter outline.
extern UInt8 gDrawingThumbnail;

namespace lv {

// Full size, drawing for the screen.
inline void reset_render_scale()
{
    gRenderScalePercent = 100;
    gDrawingForOutput = 0;
    gDrawingThumbnail = 0;
}

// The output scale and output flag of a drawing, put back on every way out of it.
class ScopedRenderScale {
public:
    ScopedRenderScale(SInt16 percent, UInt8 forOutput)
        : m_percent(gRenderScalePercent)
        , m_forOutput(gDrawingForOutput)
    {
        // A scale of 0 or less would divide widths to nothing; 1 % is the least.
        gRenderScalePercent = percent > 0 ? percent : SInt16(1);
        gDrawingForOutput = forOutput;
    }
    ~ScopedRenderScale()
    {
        gRenderScalePercent = m_percent;
        gDrawingForOutput = m_forOutput;
    }
    ScopedRenderScale(const ScopedRenderScale&) = delete;
    ScopedRenderScale& operator=(const ScopedRenderScale&) = delete;

private:
    SInt16 m_percent;
    UInt8 m_forOutput;
};

}
