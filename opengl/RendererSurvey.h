// The displays and the OpenGL renderer that draws each, taken once, the first time the
// visualizer's capability check (IsGPUCapable) is asked: its pixel format and its texture
// sizes read the table.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

constexpr int kRendererFlagCount = 78;
constexpr UInt32 kMaxSurveyedDisplays = 32;

struct DisplayRendererInfo {
    UInt32 cgDisplayID;
    UInt32 dmDisplayID;
    GDHandle device;
    UInt32 glDisplayMask;
    SInt32 width;
    SInt32 height;
    SInt32 originX;
    SInt32 originY;
    SInt16 depth;
    SInt16 refreshRate;
    SInt32 videoMemory;
    SInt32 textureMemory;
    UInt32 rendererID;
    char rendererName[256];
    char vendorName[256];
    char versionString[256];
    bool fullScreenCapable;
    SInt32 maxTextureUnits;
    SInt32 maxTextureSize;
    SInt32 max3DTextureSize;
    SInt32 maxCubeMapTextureSize;
    SInt32 maxRectTextureSize;
    UInt16 glVersion;
    // One per extension of interest, in the order of kRendererFlagExtensions.
    bool flags[kRendererFlagCount];
};

// The flag numbers the program reads (index into DisplayRendererInfo::flags).
enum RendererFlag : int {
    kFlagARB_imaging = 12,
    kFlagARB_multisample = 21,
    kFlagEXT_blend_color = 35,
    kFlagEXT_blend_minmax = 36,
    kFlagEXT_blend_subtract = 37,
    kFlagEXT_texture_rectangle = 47,
};

extern DisplayRendererInfo* gDisplayRendererTable;
extern UInt32 gDisplayRendererCount;

// Count mode (maxDisplays 0): the number of active displays into count. Fill mode: up to
// maxDisplays entries of table cleared and filled, their number into count.
void SurveyOpenGLRenderers(UInt32 maxDisplays, DisplayRendererInfo* table, UInt32* count);

// The start-up protocol: the table made afresh, gMaxTextureSize from its first entry, and
// gRendererCount the number of displays whose renderer the visualizer may use (none when
// the main display's renderer is one the visualizer refuses).
void RunRendererSurvey();

namespace lv {
// The BCD version of a GL_VERSION string ("2.1 Mesa" → 0x210; three digits at most).
UInt16 parse_gl_version(const char* version);
// Sets the 78 flags from the extension string and the version.
void set_renderer_flags(DisplayRendererInfo* info, const char* extensions);
// The extension names of each flag ("GL_ARB_multisample"), for the flag's name and tests.
const char* renderer_flag_name(int flag);
// True for the renderers the visualizer refuses.
bool is_excluded_renderer(const char* name);
}
