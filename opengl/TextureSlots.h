// The texture-range renderer's three 512 × 512 texture slots: their pixels in one 3 MB
// block (a slot world over each megabyte), their GL textures, and the read-backs of a
// drawing into a slot or a port. The slots' worlds exist from the first use on, cleared;
// start images are only ever drawn into them.
#pragma once

#include "paths/DistortionRec.h"
#include "platform/gl/AGL.h"
#include "platform/quickdraw/QDOffscreen.h"

constexpr int kTextureSlotCount = 3;
constexpr int kTextureSlotSide = 512;

struct TextureSlotState {
    UInt8* buffer = nullptr; // 3 MB, slot k the k-th megabyte
    GWorldPtr worlds[kTextureSlotCount] = {};
    GLuint names[kTextureSlotCount] = {}; // generated in the share group
    // The slot number + 1 of the texture the distorted drawing binds (2: slot 1).
    SInt32 distortTextureName = 2;
};
extern TextureSlotState gTextureSlots;

// The slots' worlds over a cleared block (made once), and with a current context their
// textures: names generated, pixels uploaded when `upload`.
Boolean InitTextureSlots(Boolean keepTexture, Boolean uploadPixels);
// Re-creates the slot's texture from its pixels (the current context's share group).
void UploadTextureSlot(Boolean keepTexture, Boolean uploadPixels, SInt32 slot);
void DrawPictureIntoTextureSlot(SInt32 slot, PicHandle picture);
void CopyPortIntoTextureSlot(SInt32 slot, CGrafPtr source, const Rect* sourceRect, Boolean keepTexture);
void BindTextureSlot(SInt32 slot);
// The bound texture's S wrap: mirrored repeats when the edited tiles mirror, else repeats.
void SetTextureWrapFromMirror();
// gCurDistortionF turned left to right about the middle of its bounds.
void MirrorDistortionHorizontally();
// The current drawing (its bottom-left `rect`-sized corner) into the slot, top row at
// the top. Nothing is copied when it cannot be read.
Boolean ReadBackIntoTextureSlot(const Rect* rect, SInt32 slot);
Boolean ReadBackIntoPort(CGrafPtr port, const Rect* sourceRect, const Rect* destRect);

namespace lv {
// The record turned left to right about the middle of its bounds (the curve points of both
// Bezier sets when it has two).
void mirror_distortion_horizontally(DistortionRecF* record);
}
