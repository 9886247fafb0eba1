// Blurring single-channel images held in offscreen worlds, in place: CBlurMask on 8-bit
// samples (masks, textures; 255 is white, empty), CBlurDeepMask on 16-bit samples (bevel
// height fields; 0xFFFF is the top). Samples outside the image count as the top value, so
// a blur never pulls coverage in from beyond the edges. Any width and row bytes work.
//
// A blur object lives for one call: `new`, `Init`, any number of `Blur`, `delete`; the
// world stays alive and locked meanwhile.
#pragma once

#include "platform/quickdraw/QDOffscreen.h"

#include <vector>

enum : SInt32 {
    kBlurTent = 0,
    kBlurGaussian = 1,
    kBlurBox = 2,
    kBlurBoxAlso = 3,
};

class CMaskConvolution {
public:
    CMaskConvolution() = default;
    CMaskConvolution(const CMaskConvolution&) = delete;
    CMaskConvolution& operator=(const CMaskConvolution&) = delete;

    virtual SInt32 GetImageWidth();
    virtual SInt32 GetImageHeight();
    virtual SInt32 GetRowBytes();
    virtual void SetImage(GWorldPtr world);
    virtual void Blur(SInt32 length, SInt32 kind) = 0;

protected:
    ~CMaskConvolution() = default;

    GWorldPtr imageWorld = nullptr;
    Ptr lineBuffer1 = nullptr;
    Ptr lineBuffer2 = nullptr;
    UInt8* edgeTable = nullptr;
};

class CBlurMask : public CMaskConvolution {
public:
    ~CBlurMask();
    // Stores the world and the caller's 256-byte edge table (or null) and allocates the
    // line buffers: memFullErr when they cannot be had.
    virtual OSErr Init(GWorldPtr world, UInt8* edgeTable);
    virtual OSErr AllocateLineBuffers();
    // Length below 1 does nothing; 1 is one 3 × 3 box pass; otherwise kinds 0 (tent) and
    // 1 (Gaussian) run the separable blur of that length, 2 and 3 the box blur `length`
    // times. With an edge table, the table that straightens the blurred edge profile into
    // a ramp from 0 to 255 is filled first.
    void Blur(SInt32 length, SInt32 kind) override;
};

class CBlurDeepMask : public CMaskConvolution {
public:
    ~CBlurDeepMask();
    virtual OSErr Init(GWorldPtr world, UInt8* edgeTable);
    virtual OSErr AllocateLineBuffers();
    // Length below 2 or a kind other than tent and Gaussian does nothing.
    void Blur(SInt32 length, SInt32 kind) override;
};

namespace lv {

// The kernel of a blur of `length` and `kind`, normalised to sum 1, as integers scaled
// by `scale` (so that a weighted sum of samples up to `top` fits 32 bits).
struct BlurKernel {
    std::vector<SInt32> taps;
    SInt32 scale = 1;
};
BlurKernel make_blur_kernel(SInt32 length, SInt32 kind, SInt32 top);
// Rounds a weighted sum to the nearest sample value.
inline SInt32 kernel_round(SInt32 sum, SInt32 scale)
{
    return sum > 0 ? (sum + scale / 2) / scale : (sum - scale / 2) / scale;
}

}
