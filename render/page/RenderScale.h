// The document render scale by which stroke widths and corner radii are scaled. Part of
// the output state (foundation/OutputState.h), which resets it to full size, drawing for
// the screen.
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there

#include "foundation/OutputState.h"
#include "foundation/ScopedChange.h"
#include "platform/core/MacTypes.h"

// Set while a saved document's thumbnail is drawn: the renders made then are let go or
// marked stale after it, and text may be rendered from a lighter outline.
inline UInt8& gDrawingThumbnail = gOutputState.drawingThumbnail;

namespace lv {

// The output scale and output flag of a drawing, put back on every way out of it.
class [[nodiscard]] ScopedRenderScale {
public:
    ScopedRenderScale(SInt16 percent, UInt8 forOutput)
        // A scale of 0 or less would divide widths to nothing; 1 % is the least.
        : m_percent(gRenderScalePercent, percent > 0 ? percent : SInt16(1))
        , m_forOutput(gDrawingForOutput, forOutput)
    {
    }

private:
    ScopedChange<SInt16> m_percent;
    ScopedChange<UInt8> m_forOutput;
};

}
