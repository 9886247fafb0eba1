/*
 * Keeps a set of square 32-bit pixel worlds, all lying in one memory block, and a GL texture for
 * each. Pixels come from a picture, a port or the GL drawing itself; they are drawn into a slot's
 * world with QuickDraw and then uploaded from the block to that slot's texture. Worlds are made on
 * demand, but texture work needs a current GL context. Drawing code binds a slot first and sets
 * its wrap afterwards, since wrap belongs to the bound texture. The horizontal flip of the current
 * distortion stands apart from the slots.
 */
#include "opengl/TextureSlots.h"

#include "foundation/QDStateSavers.h"
#include "foundation/ResetRegistry.h"
#include "model/CurrentObject.h"
#include "platform/gl/OpenGL.h"
#include "styles/WorkshopSelection.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

TextureSlotState gTextureSlots;

namespace {

constexpr size_t kSlotBytes = size_t(kTextureSlotSide) * kTextureSlotSide * 4;

// The worlds go before the block because their pixels lie inside it. Clearing the state last
// leaves null pointers, so the next ensure_worlds builds everything again.
void reset_texture_slots()
{
    TextureSlotState& s = gTextureSlots;
    if (aglGetCurrentContext())
        for (GLuint& name : s.names)
            if (name)
                glDeleteTextures(1, &name);
    for (GWorldPtr& w : s.worlds)
        if (w)
            DisposeGWorld(w);
    std::free(s.buffer);
    s = TextureSlotState {};
}

const lv::RegisterReset g_reset_texture_slots("texture slots", 881, reset_texture_slots);

// An out-of-range slot goes to the nearest end, so -1 means slot 0.
SInt32 clamp_slot(SInt32 slot) { return std::clamp<SInt32>(slot, 0, kTextureSlotCount - 1); }

// The worlds over the block: made once, and always, whatever start images there are.
bool ensure_worlds()
{
    TextureSlotState& s = gTextureSlots;
    if (!s.buffer)
        s.buffer = static_cast<UInt8*>(std::calloc(kTextureSlotCount, kSlotBytes));
    if (!s.buffer)
        return false;
    Rect bounds = { 0, 0, kTextureSlotSide, kTextureSlotSide };
    // World k starts k * kSlotBytes into the block. A world that fails is left null, so a later
    // call tries that one again and keeps the others.
    for (int k = 0; k < kTextureSlotCount; ++k)
        if (!s.worlds[k]
            && NewGWorldFromPtr(&s.worlds[k], 32, &bounds, nullptr, nullptr, 0, Ptr(s.buffer + size_t(k) * kSlotBytes),
                   kTextureSlotSide * 4) != noErr)
            s.worlds[k] = nullptr;
    return s.worlds[0] && s.worlds[1] && s.worlds[2];
}

}

namespace lv {

// Reflects each point about the vertical centre line of the bounds, leaving heights alone. With
// left 100 and right 300 the centre is 200, so a point at 120 moves to 280. The bounds don't
// change, so a second call restores the shape.
void mirror_distortion_horizontally(DistortionRecF* r)
{
    const Fixed c = r->boundsF.left + ((r->boundsF.right - r->boundsF.left) >> 1);
    auto flip = [c](MyFixedPoint& p) { p.h = 2 * c - p.h; };
    for (MyFixedPoint* p : { &r->topPt1, &r->topPt2, &r->topCtlPt1, &r->topCtlPt2, &r->botPt1, &r->botPt2,
             &r->botCtlPt1, &r->botCtlPt2 })
        flip(*p);
    // The _B points are flipped only when the shape uses double curves.
    if (r->doubleBeziers())
        for (MyFixedPoint* p : { &r->topPt2_B, &r->topCtlPt1_B, &r->topCtlPt2_B, &r->botPt2_B, &r->botCtlPt1_B,
                 &r->botCtlPt2_B })
            flip(*p);
}

}

Boolean InitTextureSlots(Boolean keepTexture, Boolean uploadPixels)
{
    if (!ensure_worlds())
        return false;
    if (!aglGetCurrentContext())
        return false;
    for (int k = 0; k < kTextureSlotCount; ++k) {
        if (!gTextureSlots.names[k])
            glGenTextures(1, &gTextureSlots.names[k]);
        UploadTextureSlot(keepTexture, uploadPixels, k);
    }
    return true;
}

// Leaves the slot's texture bound and GL_TEXTURE_2D enabled. Without uploadPixels only the name
// and its parameters are set.
void UploadTextureSlot(Boolean keepTexture, Boolean uploadPixels, SInt32 slot)
{
    slot = clamp_slot(slot);
    TextureSlotState& s = gTextureSlots;
    if (!aglGetCurrentContext() || !ensure_worlds())
        return;
    if (!keepTexture && s.names[slot]) {
        glDeleteTextures(1, &s.names[slot]);
        s.names[slot] = 0;
    }
    if (!s.names[slot])
        glGenTextures(1, &s.names[slot]);
    // An enabled rectangle target takes precedence over the 2D one, so it must be off for this
    // texture to show.
    glDisable(GL_TEXTURE_RECTANGLE_EXT);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, s.names[slot]);
    // Only level 0 is loaded, and GL's default minifying filter wants mipmaps; without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are packed without padding, matching the worlds' row length of side * 4 bytes.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (uploadPixels)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTextureSlotSide, kTextureSlotSide, 0, GL_BGRA,
            GL_UNSIGNED_INT_8_8_8_8_REV, s.buffer + size_t(slot) * kSlotBytes);
}

void DrawPictureIntoTextureSlot(SInt32 slot, PicHandle picture)
{
    slot = clamp_slot(slot);
    if (!ensure_worlds())
        return;
    // A null picture draws nothing, and the world's present pixels are uploaded.
    if (picture) {
        StSaveGWorld saved(gTextureSlots.worlds[slot]);
        Rect bounds = { 0, 0, kTextureSlotSide, kTextureSlotSide };
        DrawPicture(picture, &bounds);
    }
    UploadTextureSlot(false, true, slot);
}

void CopyPortIntoTextureSlot(SInt32 slot, CGrafPtr source, const Rect* sourceRect, Boolean keepTexture)
{
    slot = clamp_slot(slot);
    if (!ensure_worlds() || !source || !sourceRect)
        return;
    {
        StSaveGWorld saved(gTextureSlots.worlds[slot]);
        // CopyBits colours its result with the port's fore and back colours; black and white keep
        // the source's own.
        ForeColor(blackColor);
        BackColor(whiteColor);
        Rect bounds = { 0, 0, kTextureSlotSide, kTextureSlotSide };
        CopyBits(GetPortBitMapForCopyBits(source), GetPortBitMapForCopyBits(gTextureSlots.worlds[slot]), sourceRect,
            &bounds, ditherCopy, nullptr);
    }
    UploadTextureSlot(keepTexture, true, slot);
}

// A slot without a texture leaves the earlier binding in place.
void BindTextureSlot(SInt32 slot)
{
    slot = clamp_slot(slot);
    if (!aglGetCurrentContext() || !gTextureSlots.names[slot])
        return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, gTextureSlots.names[slot]);
}

// Acts on whichever texture is bound, and only across; down keeps the upload's clamp. An upload
// sets clamping again, so call this after it.
void SetTextureWrapFromMirror()
{
    if (aglGetCurrentContext())
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, gTileEditingCopy.mirrorTiles ? GL_MIRRORED_REPEAT : GL_REPEAT);
}

void MirrorDistortionHorizontally() { lv::mirror_distortion_horizontally(&gCurDistortionF); }

namespace {

// The drawing's bottom-left corner of the rectangle's size as a world, top row first;
// nil (and a message) when it cannot be read: then nothing is copied.
GWorldPtr read_back(const Rect* rect, const char* failure, std::vector<UInt32>* words)
{
    if (!rect || !aglGetCurrentContext())
        return nullptr;
    const int w = rect->right - rect->left, h = rect->bottom - rect->top;
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192)
        return nullptr;
    // Reading the error also clears it, so an older one is reported here and the read still goes
    // ahead.
    const GLenum pending = glGetError();
    if (pending != GL_NO_ERROR)
        std::fprintf(stderr, "%s : %li\n", failure, long(pending));
    words->assign(size_t(w) * size_t(h), 0);
    if (!lv::gl_read_words(w, h, words->data(), w, true)) {
        std::fprintf(stderr, "Error: glReadPixels() failed : %li\n", long(glGetError()));
        return nullptr;
    }
    GWorldPtr world = nullptr;
    // The world takes the rectangle's own coordinates, so callers can pass the same rectangle to
    // CopyBits as the source. A rectangle from (10, 20) to (110, 70) gives 100 × 50 pixels in rows
    // of 400 bytes.
    Rect bounds = *rect;
    if (NewGWorldFromPtr(&world, 32, &bounds, nullptr, nullptr, 0, Ptr(words->data()), w * 4) != noErr)
        return nullptr;
    return world;
}

}

Boolean ReadBackIntoTextureSlot(const Rect* rect, SInt32 slot)
{
    std::vector<UInt32> words;
    GWorldPtr world = read_back(rect, "Error: before glReadPixels() failed", &words);
    if (!world)
        return false;
    Rect bounds = *rect;
    // Passing false replaces the slot's texture, so its name may change. The copy stretches the
    // rectangle to the square slot.
    CopyPortIntoTextureSlot(slot, world, &bounds, false);
    DisposeGWorld(world);
    return true;
}

// The image is scaled when the two rectangles differ in size. False means the port was left
// untouched.
Boolean ReadBackIntoPort(CGrafPtr port, const Rect* sourceRect, const Rect* destRect)
{
    if (!port || !destRect)
        return false;
    std::vector<UInt32> words;
    GWorldPtr world = read_back(sourceRect, "Error: glReadPixels() failed", &words);
    if (!world)
        return false;
    {
        StSaveGWorld saved(port);
        ForeColor(blackColor);
        BackColor(whiteColor);
        CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(port), sourceRect, destRect, ditherCopy,
            nullptr);
    }
    DisposeGWorld(world);
    return true;
}
