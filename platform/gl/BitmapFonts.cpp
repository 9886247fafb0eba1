// aglUseFont: each character drawn by the program's own text drawing into a small world,
// its coverage turned into a glBitmap display list.
#include "platform/gl/EGLDisplay_p.h"

#include "platform/fonts/QuickDrawText.h"
#include "platform/quickdraw/QDOffscreen.h"

#include <cstring>
#include <vector>

// Turns a range of characters into display lists that draw them with glBitmap. Each character is
// drawn black on white in a scratch world of size * 2 + 4 pixels a side, thresholded to one bit a
// pixel and flipped, since GL takes the bottom row first. The caller's port, device and unpack
// alignment are saved before the loop and put back after it. A count of zero succeeds and makes no
// lists.
GLboolean aglUseFont(AGLContext context, GLint fontID, Style face, GLint size, GLint first, GLint count, GLint base)
{
    if (!context || context != lv::gl::current()) {
        lv::gl::set_error(AGL_BAD_CONTEXT);
        return GL_FALSE;
    }
    if (size <= 0 || size > 512 || count < 0 || first < 0 || first + count > 256 || base <= 0) {
        lv::gl::set_error(AGL_BAD_VALUE);
        return GL_FALSE;
    }
    // Size 9 gives a side of 22 pixels and bitmap rows of 3 bytes.
    const int side = int(size) * 2 + 4;
    Rect bounds = { 0, 0, SInt16(side), SInt16(side) };
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) != noErr || !world) {
        lv::gl::set_error(AGL_BAD_ALLOC);
        return GL_FALSE;
    }
    CGrafPtr savedPort;
    GDHandle savedDevice;
    GetGWorld(&savedPort, &savedDevice);
    SetGWorld(world, nullptr);
    TextFont(SInt16(fontID));
    TextFace(face);
    TextSize(SInt16(size));
    FontInfo info;
    GetFontInfo(&info);
    const int baseline = std::min<int>(side - 1, info.ascent + 2);
    PixMapHandle pm = GetGWorldPixMap(world);
    const int rowBytes = (side + 7) / 8;
    std::vector<GLubyte> bitmap(size_t(rowBytes) * size_t(side));
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // Bitmap rows are packed without padding; an alignment of 4 would make GL step 4 bytes over a
    // 3-byte row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (GLint i = 0; i < count; ++i) {
        const short ch = short(first + i);
        ForeColor(blackColor);
        BackColor(whiteColor);
        EraseRect(&bounds);
        MoveTo(2, SInt16(baseline));
        DrawChar(ch);
        // GL's bitmap rows run bottom up, eight pixels a byte, the leftmost the highest bit.
        std::fill(bitmap.begin(), bitmap.end(), 0);
        const Ptr pixels = GetPixBaseAddr(pm);
        const long pixelRowBytes = GetPixRowBytes(pm);
        for (int y = 0; y < side; ++y) {
            const UInt32* row = reinterpret_cast<const UInt32*>(pixels + y * pixelRowBytes);
            GLubyte* out = &bitmap[size_t(side - 1 - y) * size_t(rowBytes)];
            // Green stands for the grey level: below half is ink, so antialiased edges become
            // either set or clear.
            for (int x = 0; x < side; ++x)
                if (((row[x] >> 8) & 0xFF) < 0x80)
                    out[x / 8] = GLubyte(out[x / 8] | (0x80 >> (x % 8)));
        }
        glNewList(GLuint(base + i), GL_COMPILE);
        // GL unpacks the bits while compiling, so the next character can reuse the buffer.
        // CharWidth needs the world still current, with its font set.
        glBitmap(side, side, 2.0f, float(side - baseline), float(CharWidth(ch)), 0.0f, bitmap.data());
        glEndList();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    SetGWorld(savedPort, savedDevice);
    DisposeGWorld(world);
    return GL_TRUE;
}
