// A pixel buffer seen both as a GWorld and as a Quartz bitmap context over the same
// memory. Nothing in the program makes one; it serves experiments with the two drawing
// layers on one set of pixels.
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/QDOffscreen.h"

#include <memory>
#include <vector>

class GBuffer {
public:
    // A buffer of size pixels at 16 or 32 bits; null when the memory or the GWorld cannot
    // be had.
    static std::unique_ptr<GBuffer> Create(CGSize size, UInt8 bitDepth);
    ~GBuffer();
    GBuffer(const GBuffer&) = delete;
    GBuffer& operator=(const GBuffer&) = delete;

    bool CreateImageBuffer(CGSize size, UInt8 bitDepth);
    // The bitmap context over the buffer, made on first use; false when it cannot be.
    bool CreateCGContext();
    // This buffer's pixels drawn into the target's context over the whole target.
    void copyTo(GBuffer& target);

    CGContextRef cg_context = nullptr;
    GWorldPtr gworld_ptr = nullptr;
    PixMapHandle pixmap_handle = nullptr;
    CGSize buffer_size {};
    unsigned buffer_bitdepth = 0;
    unsigned buffer_memory_size = 0;
    char* buffer_ptr = nullptr;

private:
    GBuffer() = default;
    std::vector<char> m_memory;
};
