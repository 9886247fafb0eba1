// Small utilities beside the file layer: memory and viewport helpers of the frame
// read-back code, numbered JPEG snapshots of offscreen worlds, byte-order and string
// helpers, and the scale of whole-document renders.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/quickdraw/QDOffscreen.h"

#include <cstddef>

// A rectangle as the frame read-back code describes a viewport.
struct ViewportRecord {
    SInt32 x; // left
    SInt32 y; // bottom
    SInt32 width;
    SInt32 height;
    double halfWidth; // width / 2 rounded down
    double halfHeight;
};

// malloc of `size` bytes; null for 0.
void* AllocateBytes(std::size_t size);
// Frees a non-null block; whether one was freed.
Boolean FreeBytes(void* block);
void RectToViewportRecord(const Rect* r, ViewportRecord* viewport);
// left = x, top = y, right = width, bottom = height: the record's fields as they stand.
void ViewportRecordToRect(const ViewportRecord* viewport, Rect* r);
// New zero-terminated and length-prefixed copies (free with FreeBytes); the length byte
// holds the count modulo 256.
char* PStringToNewCString(ConstStr255Param source);
StringPtr CStringToNewPString(const char* source);
void SwapBytes16(UInt16* value);
void SwapBytes32(UInt32* value);
// Turns a bottom-up buffer of R, G, B, A pixels (as GL reads frames back) into top-down
// A, R, G, B. False when the scratch buffer cannot be had or the sizes disagree.
Boolean ReverseRowsAndReorderPixels(UInt8* pixels, std::size_t size, std::size_t rowBytes);
// Writes each world as "Snapshot<n>.jpg" in the folder holding the bundle folder, n the
// first number not taken yet. A failure is printed and ends the call; noErr or its error.
OSErr SaveGWorldsAsJPEGSnapshots(SInt32 count, const GWorldPtr* worlds);
// The percentage of whole-document renders.
SInt32 GetStandardRenderScale();
