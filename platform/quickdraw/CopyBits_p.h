// CopyBits internals shared with the tests: the slow per-pixel reference path.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

namespace lv {

// ---- CopyBits internals (exposed for the reference tests) ------------------------------

struct CopyRequest {
    const BitMap* src;
    const BitMap* mask; // null, or the mask map (CopyMask/CopyDeepMask)
    const BitMap* dst;
    Rect srcRect, maskRect, dstRect;
    int mode;
    RgnHandle maskRgn;
};
// The per-pixel path every mode goes through; fast paths must match it exactly.
void copy_bits_reference(const CopyRequest& r);
void copy_bits(const CopyRequest& r);
// True when copy_bits would take a fast path for this request.
bool copy_bits_has_fast_path(const CopyRequest& r);

}
