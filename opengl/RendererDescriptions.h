// A developer aid: every screen device's GL renderers with all their described properties
// and their mode bits spelled out, one line each, shown in the "Renderer Descriptions"
// window of the Developer menu. The renderers here are the one Mesa renderer the GL layer
// describes for each device.
#pragma once

#include "platform/gl/AGL.h"
#include "platform/toolbox/MacWindows.h"

#include <string>
#include <vector>

// The names of the set colour-mode bits (AGL_RGB8_BIT …), in bit order; bits without a
// name give none.
std::vector<std::string> ColorModeBitNames(GLint modes);
// The same for depth and stencil modes (AGL_0_BIT …).
std::vector<std::string> BitDepthModeBitNames(GLint modes);
// The whole report, line by line.
std::vector<std::string> RendererDescriptionLines();
// The report drawn from (left, top) into the window's port, a line every 13 pixels.
void DrawRendererInfo(WindowRef window, SInt16 left, SInt16 top);
// The report's window, made on first use and brought to the front after; its close box
// disposes of it, and the next showing makes it again.
WindowRef ShowRendererDescriptions();
