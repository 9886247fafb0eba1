// An OpenGL context for a test, drawing into one pixel of its own and current while the
// object lives.
#pragma once

#include "platform/gl/OpenGL.h"

namespace lv::test {

class OffscreenGL {
public:
    OffscreenGL()
    {
        const GLint attributes[] = { AGL_RGBA, AGL_NONE };
        AGLPixelFormat format = aglChoosePixelFormat(nullptr, 0, attributes);
        m_context = aglCreateContext(format, nullptr);
        aglDestroyPixelFormat(format);
        if (m_context && !(aglSetOffScreen(m_context, 1, 1, 4, &m_pixel) && aglSetCurrentContext(m_context))) {
            aglDestroyContext(m_context);
            m_context = nullptr;
        }
    }
    ~OffscreenGL()
    {
        if (!m_context)
            return;
        aglSetCurrentContext(nullptr);
        aglDestroyContext(m_context);
    }
    OffscreenGL(const OffscreenGL&) = delete;
    OffscreenGL& operator=(const OffscreenGL&) = delete;

    // False when no context could be made current.
    explicit operator bool() const { return m_context != nullptr; }

private:
    AGLContext m_context = nullptr;
    UInt32 m_pixel = 0;
};

}
