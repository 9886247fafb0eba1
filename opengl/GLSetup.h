// OpenGL contexts for windows, and the reports of AGL and GL errors to the debugger log.
#pragma once

#include "platform/gl/AGL.h"
#include "platform/toolbox/MacWindows.h"

struct GLWindowSetupRec {
    bool acceleratedOnly;
    GLint attributes[64];
    SInt32 requiredVRAM;
    SInt32 requiredTextureRAM;
    AGLPixelFormat pixelFormat;
    bool checkAllDevices;
};

// A context drawing for the window (a framebuffer of its port's size), current on return
// with the caller's port current again. paramErr for a nil window or record; 0 with no
// context when a check fails (reported as text): callers test the context.
OSStatus BuildGLonDrawable(WindowRef window, AGLContext* context, GLWindowSetupRec* setup, AGLContext share);
OSStatus DestroyGLContext(AGLContext* context, GLWindowSetupRec* setup);
UInt32 GetOSXSystemVersion();
// Whether the device has a renderer with the video memory asked for (and that memory out).
Boolean CheckRenderer(GDHandle device, SInt32* vram, SInt32 textureRAM, SInt32* depthModes, Boolean acceleratedOnly);
// How many active screens the window's content overlaps; the one holding most of it out.
short FindDeviceForWindow(WindowRef window, GDHandle* device);
short FindDeviceForRect(GDHandle* device, const Rect* globalRect);

void ReportError(const char* text);
void ReportErrorNumber(const char* text, long number);
GLenum ReportAGLError();
GLenum ReportGLError();
