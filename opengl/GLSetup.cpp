/*
 * Builds and destroys GL contexts for windows, checking beforehand for renderers with enough video
 * memory. The window is matched to its screens, their renderers are queried, and the memory found
 * goes back into the setup record before a pixel format and context are made. Errors go as text to
 * the debugger log. The record holds the pixel format until DestroyGLContext releases it along
 * with the context.
 */
#include "opengl/GLSetup.h"

#include "foundation/SystemVersion.h"
#include "platform/gl/OpenGL.h"
#include "platform/toolbox/Debugging.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr OSStatus kParamErr = -50;

// The renderers of one device that count: only the accelerated ones when any is.
bool device_renderer(GDHandle device, SInt32 needed, bool acceleratedOnly, SInt32* vram, SInt32* depthModes)
{
    AGLRendererInfo info = aglQueryRendererInfo(device ? &device : nullptr, device ? 1 : 0);
    if (!info)
        return false;
    // The first pass settles whether the device has acceleration at all, since that decides which
    // renderers the second pass may count.
    bool anyAccelerated = false;
    for (AGLRendererInfo r = info; r; r = aglNextRendererInfo(r)) {
        GLint a = 0;
        aglDescribeRenderer(r, AGL_ACCELERATED, &a);
        anyAccelerated |= a != 0;
    }
    bool found = false;
    SInt32 best = 0;
    for (AGLRendererInfo r = info; r; r = aglNextRendererInfo(r)) {
        GLint a = 0, memory = 0, modes = 0;
        aglDescribeRenderer(r, AGL_ACCELERATED, &a);
        // With an accelerated renderer present the software ones are skipped; with none present,
        // acceleratedOnly skips the rest, so nothing is found.
        if (anyAccelerated ? !a : acceleratedOnly)
            continue;
        aglDescribeRenderer(r, AGL_VIDEO_MEMORY, &memory);
        aglDescribeRenderer(r, AGL_DEPTH_MODES, &modes);
        // Of the renderers with enough memory the one with the most wins. The outputs are written
        // just on a match, so on failure the caller's values stay.
        if (memory >= needed && memory >= best) {
            best = memory;
            found = true;
            if (vram)
                *vram = memory;
            if (depthModes)
                *depthModes = modes;
        }
    }
    aglDestroyRendererInfo(info);
    return found;
}

}

void ReportError(const char* text)
{
    char line[512];
    std::snprintf(line, sizeof line, "%s\n", text ? text : "");
    unsigned char message[256];
    // A Pascal string: one length byte, then at most 255 characters, so a longer line is cut and
    // loses its newline.
    const size_t n = std::min<size_t>(std::strlen(line), 255);
    message[0] = UInt8(n);
    std::memcpy(message + 1, line, n);
    DebugStr(message);
}

void ReportErrorNumber(const char* text, long number)
{
    char line[512];
    std::snprintf(line, sizeof line, "%s %ld (0x%lx)", text ? text : "", number, number);
    ReportError(line);
}

GLenum ReportAGLError()
{
    const GLenum e = aglGetError();
    if (e != AGL_NO_ERROR)
        ReportError(aglErrorString(e));
    return e;
}

GLenum ReportGLError()
{
    // Without a current context there is no GL error to take (and asking would be a GL
    // call with no context).
    if (!aglGetCurrentContext())
        return GL_NO_ERROR;
    const GLenum e = glGetError();
    static const char* const texts[] = { "GL Error: Invalid enumeration", "GL Error: Invalid value",
        "GL Error: Invalid operation", "GL Error: Stack overflow", "GL Error: Stack underflow",
        "GL Error: Out of memory" };
    // The six codes are consecutive, so the offset from GL_INVALID_ENUM picks the text. Other
    // codes are returned without a report.
    if (e >= GL_INVALID_ENUM && e <= GL_OUT_OF_MEMORY)
        ReportError(texts[e - GL_INVALID_ENUM]);
    return e;
}

// The system version the start-up survey settled (BCD, 0x1060 for 10.6.0); 0 before it.
UInt32 GetOSXSystemVersion() { return gSystemVersionBCD >= 0x1000 ? UInt32(gSystemVersionBCD) : 0; }

Boolean CheckRenderer(GDHandle device, SInt32* vram, SInt32 textureRAM, SInt32* depthModes, Boolean acceleratedOnly)
{
    // *vram is read here as the requirement and overwritten later with the chosen renderer's
    // memory, so a caller that checks several devices has to start each check from a fresh copy.
    const SInt32 needed = (vram ? *vram : 0) + textureRAM;
    return device_renderer(device, needed, acceleratedOnly, vram, depthModes);
}

short FindDeviceForRect(GDHandle* device, const Rect* globalRect)
{
    short count = 0;
    long bestArea = 0;
    if (device)
        *device = nullptr;
    for (GDHandle d = GetDeviceList(); d; d = GetNextDevice(d)) {
        if (!TestDeviceAttribute(d, screenDevice) || !TestDeviceAttribute(d, screenActive))
            continue;
        Rect overlap;
        if (!SectRect(globalRect, &d->gdRect, &overlap))
            continue;
        const long area = long(overlap.right - overlap.left) * long(overlap.bottom - overlap.top);
        if (area <= 0)
            continue;
        ++count;
        // Strictly greater, so of screens with equal overlap the first in the device list is kept.
        if (area > bestArea) {
            bestArea = area;
            if (device)
                *device = d;
        }
    }
    return count;
}

short FindDeviceForWindow(WindowRef window, GDHandle* device)
{
    Rect r = { 0, 0, 0, 0 };
    if (window)
        GetWindowBounds(window, kWindowContentRgn, &r);
    return FindDeviceForRect(device, &r);
}

OSStatus BuildGLonDrawable(WindowRef window, AGLContext* context, GLWindowSetupRec* setup, AGLContext share)
{
    if (!setup) {
        ReportError("NULL parameter passed to BuildGLonDrawable.");
        return kParamErr;
    }
    if (!window || !context)
        return kParamErr;
    *context = nullptr;
    CGrafPtr savedPort;
    GetPort(&savedPort);
    SetPort(GetWindowPort(window));
    auto fail = [&](const char* text) {
        ReportError(text);
        SetPort(savedPort);
        return OSStatus(0);
    };
    if (!setup->checkAllDevices) {
        GDHandle device = nullptr;
        const short devices = FindDeviceForWindow(window, &device);
        // With no screen or several under it, the window has no single device to check. Without
        // acceleratedOnly the renderer check is then skipped and requiredVRAM stays as given.
        if (devices != 1) {
            if (setup->acceleratedOnly)
                return fail("Unable to accelerate window that spans multiple devices");
        } else if (!CheckRenderer(device, &setup->requiredVRAM, setup->requiredTextureRAM, nullptr,
                       setup->acceleratedOnly)) {
            return fail("Renderer check failed");
        }
    } else {
        SInt32 smallest = -1;
        for (GDHandle d = GetDeviceList(); d; d = GetNextDevice(d)) {
            if (!TestDeviceAttribute(d, screenDevice) || !TestDeviceAttribute(d, screenActive))
                continue;
            // A copy for each screen, so one screen's memory does not become the next one's
            // requirement. The least of them is stored: screens with 64 and 32 MB leave 32 MB.
            SInt32 vram = setup->requiredVRAM;
            if (!CheckRenderer(d, &vram, setup->requiredTextureRAM, nullptr, setup->acceleratedOnly))
                return fail(lv::gl_available() ? "Renderer check failed" : "aglQueryRendererInfo error");
            smallest = smallest < 0 ? vram : std::min(smallest, vram);
        }
        if (smallest >= 0)
            setup->requiredVRAM = smallest;
    }
    setup->pixelFormat = aglChoosePixelFormat(nullptr, 0, setup->attributes);
    if (!setup->pixelFormat)
        return fail("Could not find valid pixel format");
    *context = aglCreateContext(setup->pixelFormat, share);
    // A share context of an incompatible format gives AGL_BAD_MATCH; the context is then made
    // without sharing, so the caller must not count on shared textures.
    if (!*context && aglGetError() == AGL_BAD_MATCH)
        *context = aglCreateContext(setup->pixelFormat, nullptr);
    if (!*context)
        return fail("Could not create context");
    if (!aglSetDrawable(*context, GetWindowPort(window)) || !aglSetCurrentContext(*context)) {
        const GLenum e = ReportAGLError();
        SetPort(savedPort);
        return OSStatus(e);
    }
    SetPort(savedPort);
    return 0;
}

OSStatus DestroyGLContext(AGLContext* context, GLWindowSetupRec* setup)
{
    if (!context || !*context)
        return kParamErr;
    // glFinish acts on the current context, so it is called just when that is the one to go.
    if (aglGetCurrentContext() == *context)
        glFinish();
    // The context is released and detached from its drawable before it is destroyed. This clears
    // the current context even when it is another one.
    aglSetCurrentContext(nullptr);
    aglSetDrawable(*context, nullptr);
    aglDestroyContext(*context);
    *context = nullptr;
    if (setup && setup->pixelFormat) {
        aglDestroyPixelFormat(setup->pixelFormat);
        setup->pixelFormat = nullptr;
    }
    return OSStatus(aglGetError());
}
