/*
 * Builds a table with one entry for each active screen device, joining its geometry, the
 * properties of its first accelerated renderer, and the strings, limits and extension flags read
 * from GL. RunRendererSurvey calls SurveyOpenGLRenderers twice, first to count and then to fill
 * the table it has allocated. fill_entry completes one entry and hands it to probe_renderer, which
 * borrows the root context for its readings. The results stay in gDisplayRendererTable and
 * gDisplayRendererCount, and gMaxTextureSize and gRendererCount are derived from them. The GL
 * version has to be parsed before the flags are set, because many flags can be granted by version
 * alone.
 */
#include "opengl/RendererSurvey.h"

#include "foundation/ResetRegistry.h"
#include "foundation/SystemCapabilities.h"
#include "platform/gl/AGL.h"
#include "platform/gl/OpenGL.h"

#include <cstdlib>
#include <cstring>

// Allocated with calloc and released with free, by the next survey or by the reset, so a pointer
// into it must not be kept across either.
DisplayRendererInfo* gDisplayRendererTable;
UInt32 gDisplayRendererCount;

namespace {

// Each flag: up to two extension names, and the version that sets it without them (0 for
// none).
struct FlagRule {
    // Either name is enough to set the flag; this first one is also what renderer_flag_name
    // reports.
    const char* first;
    const char* second;
    // In the form parse_gl_version returns: 0x130 is version 1.3, so a 2.1 context (0x210) gets
    // the flag even if its extension string lacks the name.
    UInt16 version;
};

// A row's position is its flag number, and RendererFlag relies on it: GL_ARB_imaging is row 12 and
// GL_EXT_texture_rectangle row 47. Inserting or moving a row shifts the numbers after it. A
// dropped row still compiles and leaves a last entry whose name is null.
constexpr FlagRule kRules[kRendererFlagCount] = {
    { "GL_APPLE_specular_vector", nullptr, 0 },
    { "GL_APPLE_transform_hint", nullptr, 0 },
    { "GL_APPLE_packed_pixels", "GL_APPLE_packed_pixel", 0x120 },
    { "GL_APPLE_client_storage", nullptr, 0 },
    { "GL_APPLE_ycbcr_422", nullptr, 0 },
    { "GL_APPLE_texture_range", nullptr, 0 },
    { "GL_APPLE_fence", nullptr, 0 },
    { "GL_APPLE_vertex_array_range", nullptr, 0 },
    { "GL_APPLE_vertex_array_object", nullptr, 0 },
    { "GL_APPLE_element_array", nullptr, 0 },
    { "GL_APPLE_vertex_program_evaluators", nullptr, 0 },
    { "GL_APPLE_float_pixels", nullptr, 0 },
    { "GL_ARB_imaging", nullptr, 0 },
    { "GL_ARB_transpose_matrix", nullptr, 0x130 },
    { "GL_ARB_multitexture", nullptr, 0x130 },
    { "GL_ARB_texture_env_add", "GL_EXT_texture_env_add", 0x130 },
    { "GL_ARB_texture_env_combine", nullptr, 0x130 },
    { "GL_ARB_texture_env_dot3", nullptr, 0x130 },
    { "GL_ARB_texture_env_crossbar", nullptr, 0x140 },
    { "GL_ARB_texture_cube_map", nullptr, 0x130 },
    { "GL_ARB_texture_compression", nullptr, 0x130 },
    { "GL_ARB_multisample", nullptr, 0x130 },
    { "GL_ARB_texture_border_clamp", nullptr, 0x130 },
    { "GL_ARB_point_parameters", nullptr, 0x140 },
    { "GL_ARB_vertex_program", nullptr, 0 },
    { "GL_ARB_fragment_program", nullptr, 0 },
    { "GL_ARB_texture_mirrored_repeat", nullptr, 0x140 },
    { "GL_ARB_depth_texture", nullptr, 0x140 },
    { "GL_ARB_shadow", nullptr, 0x140 },
    { "GL_ARB_shadow_ambient", nullptr, 0 },
    { "GL_ARB_vertex_blend", nullptr, 0 },
    { "GL_ARB_window_pos", nullptr, 0x140 },
    { "GL_EXT_texture3D", nullptr, 0x120 },
    { "GL_EXT_clip_volume_hint", nullptr, 0 },
    { "GL_EXT_rescale_normal", nullptr, 0x120 },
    { "GL_EXT_blend_color", "GL_ARB_imaging", 0 },
    { "GL_EXT_blend_minmax", "GL_ARB_imaging", 0 },
    { "GL_EXT_blend_subtract", "GL_ARB_imaging", 0 },
    { "GL_EXT_compiled_vertex_array", nullptr, 0 },
    { "GL_EXT_texture_lod_bias", nullptr, 0x140 },
    { "GL_EXT_abgr", nullptr, 0 },
    { "GL_EXT_bgra", nullptr, 0x120 },
    { "GL_EXT_texture_filter_anisotropic", nullptr, 0 },
    { "GL_EXT_paletted_texture", nullptr, 0 },
    { "GL_EXT_shared_texture_palette", nullptr, 0 },
    { "GL_EXT_secondary_color", nullptr, 0x140 },
    { "GL_EXT_texture_compression_s3tc", nullptr, 0 },
    { "GL_EXT_texture_rectangle", nullptr, 0 },
    { "GL_EXT_fog_coord", nullptr, 0 },
    { "GL_EXT_draw_range_elements", nullptr, 0 },
    { "GL_EXT_stencil_wrap", nullptr, 0x140 },
    { "GL_EXT_blend_func_separate", nullptr, 0x140 },
    { "GL_EXT_multi_draw_arrays", nullptr, 0x140 },
    { "GL_EXT_shadow_funcs", nullptr, 0 },
    { "GL_EXT_stencil_two_side", nullptr, 0x140 },
    { "GL_SGIS_texture_edge_clamp", nullptr, 0x120 },
    { "GL_SGIS_generate_mipmap", nullptr, 0 },
    { "GL_SGIS_texture_lod", nullptr, 0x120 },
    { "GL_ATI_point_cull_mode", nullptr, 0 },
    { "GL_ATI_texture_mirror_once", nullptr, 0 },
    { "GL_ATI_pn_triangles", "GL_ATIX_pn_triangles", 0 },
    { "GL_ATI_text_fragment_shader", nullptr, 0 },
    { "GL_ATI_blend_equation_separate", nullptr, 0 },
    { "GL_ATI_blend_weighted_minmax", nullptr, 0 },
    { "GL_NV_point_sprite", nullptr, 0 },
    { "GL_NV_register_combiners", nullptr, 0 },
    { "GL_NV_register_combiners2", nullptr, 0 },
    { "GL_NV_texture_env_combine4", nullptr, 0 },
    { "GL_NV_blend_square", nullptr, 0x140 },
    { "GL_NV_fog_distance", nullptr, 0 },
    { "GL_NV_multisample_filter_hint", nullptr, 0 },
    { "GL_NV_texgen_reflection", nullptr, 0 },
    { "GL_NV_texture_shader", nullptr, 0 },
    { "GL_NV_texture_shader2", nullptr, 0 },
    { "GL_NV_texture_shader3", nullptr, 0 },
    { "GL_NV_depth_clamp", nullptr, 0 },
    { "GL_NV_light_max_exponent", nullptr, 0 },
    { "GL_IBM_rasterpos_clip", nullptr, 0 },
};

// A null name or a null extension string counts as not found, which covers rules without a second
// name. gluCheckExtension compares whole names, so GL_NV_texture_shader2 in the string does not
// satisfy GL_NV_texture_shader.
bool has_extension(const char* name, const char* extensions)
{
    return name && extensions
        && gluCheckExtension(reinterpret_cast<const GLubyte*>(name), reinterpret_cast<const GLubyte*>(extensions));
}

// The buffer must hold 256 bytes. If GL returns no string it is left as it was, which is empty in
// an entry the survey has cleared.
void copy_gl_string(char* out, GLenum name)
{
    const GLubyte* s = glGetString(name);
    if (!s)
        return;
    std::strncpy(out, reinterpret_cast<const char*>(s), 255);
    // strncpy writes no terminator when the string has 255 characters or more.
    out[255] = 0;
}

// The active screen devices, in the device list's order (the main one first), at most 32.
UInt32 list_displays(GDHandle* out)
{
    UInt32 n = 0;
    for (GDHandle d = GetDeviceList(); d && n < kMaxSurveyedDisplays; d = GetNextDevice(d))
        if (TestDeviceAttribute(d, screenDevice) && TestDeviceAttribute(d, screenActive))
            out[n++] = d;
    return n;
}

// The probe: the root context every other shares with (one renderer draws every
// display, so its strings, limits and extensions are each display's); made current for
// the reading only.
void probe_renderer(DisplayRendererInfo* info)
{
    // Without a root context the entry keeps its empty strings and zero limits, and
    // RunRendererSurvey does not count a display whose rendererName is empty.
    AGLContext root = lv::gl_root_context();
    if (!root)
        return;
    // Put back at the end whether or not the root context could be made current.
    AGLContext saved = aglGetCurrentContext();
    if (aglSetCurrentContext(root)) {
        copy_gl_string(info->rendererName, GL_RENDERER);
        copy_gl_string(info->vendorName, GL_VENDOR);
        copy_gl_string(info->versionString, GL_VERSION);
        info->glVersion = lv::parse_gl_version(info->versionString);
        glGetIntegerv(GL_MAX_TEXTURE_UNITS, &info->maxTextureUnits);
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &info->maxTextureSize);
        glGetIntegerv(GL_MAX_3D_TEXTURE_SIZE, &info->max3DTextureSize);
        glGetIntegerv(GL_MAX_CUBE_MAP_TEXTURE_SIZE, &info->maxCubeMapTextureSize);
        const GLubyte* extensions = glGetString(GL_EXTENSIONS);
        lv::set_renderer_flags(info, reinterpret_cast<const char*>(extensions));
        // The limit may be asked for only when the extension is there; otherwise the enum is an
        // error to GL. set_renderer_flags has just settled the flag.
        if (info->flags[kFlagEXT_texture_rectangle])
            glGetIntegerv(GL_MAX_RECTANGLE_TEXTURE_SIZE_EXT, &info->maxRectTextureSize);
        // Empties the error queue while the root context is still current, so an error from a
        // limit it does not know is not blamed on later drawing.
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    aglSetCurrentContext(saved);
}

// Expects a cleared entry: whatever cannot be read here is simply left at zero.
void fill_entry(DisplayRendererInfo* info, GDHandle device, UInt32 index)
{
    // Identifiers start at 1 and the mask has one bit per display: index 2 gives identifier 3 and
    // mask 4. The limit of 32 displays keeps the shift within 32 bits.
    info->cgDisplayID = index + 1;
    info->glDisplayMask = 1u << index;
    const Rect& r = device->gdRect;
    info->width = r.right - r.left;
    info->height = r.bottom - r.top;
    info->originX = r.left;
    info->originY = r.top;
    const PixMapHandle pm = device->gdPMap;
    // A device without a pixel map gets depth -1, which cannot be mistaken for a real depth.
    info->depth = pm && *pm ? SInt16((*pm)->pixelSize) : SInt16(-1);
    info->refreshRate = 60;
    // The display is the screen device itself: its identifier is its place in the list.
    info->device = device;
    info->dmDisplayID = index + 1;
    if (AGLRendererInfo renderers = aglQueryRendererInfo(&device, 1)) {
        // Takes the first accelerated renderer and stops. With none, the renderer ID and both
        // memory sizes stay zero.
        for (AGLRendererInfo r = renderers; r; r = aglNextRendererInfo(r)) {
            GLint accelerated = 0;
            if (!aglDescribeRenderer(r, AGL_ACCELERATED, &accelerated) || !accelerated)
                continue;
            GLint id = 0, fullScreen = 0, video = 0, texture = 0;
            aglDescribeRenderer(r, AGL_RENDERER_ID, &id);
            aglDescribeRenderer(r, AGL_FULLSCREEN, &fullScreen);
            aglDescribeRenderer(r, AGL_VIDEO_MEMORY, &video);
            aglDescribeRenderer(r, AGL_TEXTURE_MEMORY, &texture);
            info->rendererID = UInt32(id);
            info->fullScreenCapable = fullScreen != 0;
            info->videoMemory = video;
            info->textureMemory = texture;
            break;
        }
        // The values were copied out above, so the list can go however the loop ended.
        aglDestroyRendererInfo(renderers);
    }
    probe_renderer(info);
}

}

namespace lv {

// Digits fill the result from the top and dots are skipped: "1.4.1" adds 0x100, 0x40 and 1 to give
// 0x141. The first other character ends the number. Null or empty text gives 0, which meets no
// version rule.
UInt16 parse_gl_version(const char* version)
{
    UInt16 result = 0;
    int shift = 8;
    for (const char* p = version; p && *p; ++p) {
        if (*p == '.')
            continue;
        if (*p < '0' || *p > '9')
            break;
        // The shift runs 8, 4, 0 and then goes negative; later digits are dropped because a
        // negative shift is undefined.
        if (shift >= 0)
            result = UInt16(result + ((*p - '0') << shift));
        shift -= 4;
    }
    return result;
}

// Reads info->glVersion, so that field must be filled first. A null extension string is accepted
// and leaves only the version rules to set flags.
void set_renderer_flags(DisplayRendererInfo* info, const char* extensions)
{
    for (int i = 0; i < kRendererFlagCount; ++i) {
        const FlagRule& rule = kRules[i];
        // The version is tested for nonzero first, since any glVersion would be at least 0 and the
        // flag would always be set.
        info->flags[i] = has_extension(rule.first, extensions) || has_extension(rule.second, extensions)
            || (rule.version && info->glVersion >= rule.version);
    }
    if (!info->flags[kFlagEXT_texture_rectangle])
        info->maxRectTextureSize = 0;
}

// A number outside the table gives an empty string rather than null.
const char* renderer_flag_name(int flag) { return flag >= 0 && flag < kRendererFlagCount ? kRules[flag].first : ""; }

// The whole name must match exactly; a null name is not excluded.
bool is_excluded_renderer(const char* name)
{
    return name && (std::strcmp(name, "Intel GMA 950 OpenGL Engine") == 0
               || std::strcmp(name, "Intel GMA X3100 OpenGL Engine") == 0);
}

}

void SurveyOpenGLRenderers(UInt32 maxDisplays, DisplayRendererInfo* table, UInt32* count)
{
    if (!count)
        return;
    GDHandle displays[kMaxSurveyedDisplays];
    if (maxDisplays == 0) {
        *count = list_displays(displays);
        return;
    }
    *count = 0;
    if (!table)
        return;
    // The devices are listed again here, so the number may differ from an earlier count; the
    // smaller value keeps the writes inside the caller's table.
    const UInt32 n = std::min(list_displays(displays), maxDisplays);
    *count = n;
    std::memset(table, 0, sizeof(DisplayRendererInfo) * n);
    for (UInt32 i = 0; i < n; ++i)
        fill_entry(&table[i], displays[i], i);
}

void RunRendererSurvey()
{
    // The old table goes before the new count is taken, so a second run does not leak it.
    std::free(gDisplayRendererTable);
    gDisplayRendererTable = nullptr;
    gDisplayRendererCount = 0;
    SurveyOpenGLRenderers(0, nullptr, &gDisplayRendererCount);
    const UInt32 entries = gDisplayRendererCount;
    if (entries > 0) {
        gDisplayRendererTable = static_cast<DisplayRendererInfo*>(std::calloc(entries, sizeof(DisplayRendererInfo)));
        // If the allocation failed this becomes another count call, and the count is then set to 0
        // so that nobody indexes a null table.
        SurveyOpenGLRenderers(gDisplayRendererTable ? entries : 0, gDisplayRendererTable, &gDisplayRendererCount);
        if (!gDisplayRendererTable)
            gDisplayRendererCount = 0;
    }
    // 2048 stands when there is no display or the main one reports no texture size.
    gMaxTextureSize = 2048;
    gRendererCount = 0;
    if (gDisplayRendererCount > 0) {
        const DisplayRendererInfo& main = gDisplayRendererTable[0];
        if (main.maxTextureSize > 0)
            gMaxTextureSize = main.maxTextureSize;
        // The main display decides for the rest: if its renderer is nameless or excluded,
        // gRendererCount stays 0 even when other displays have entries.
        if (main.rendererName[0] && !lv::is_excluded_renderer(main.rendererName))
            for (UInt32 i = 0; i < gDisplayRendererCount; ++i)
                gRendererCount += gDisplayRendererTable[i].rendererName[0] ? 1 : 0;
    }
}

// IsGPUCapable runs the survey the first time it is asked.
const lv::InstallUpwardCall g_install_renderer_survey(lv::survey_renderers, RunRendererSurvey);

namespace {
// Back to a program that has not surveyed its renderers yet.
void reset_renderer_survey()
{
    std::free(gDisplayRendererTable);
    gDisplayRendererTable = nullptr;
    gDisplayRendererCount = 0;
    // Not 0, because a finished survey can also end with 0 usable renderers.
    gRendererCount = kRenderersNotSurveyed;
    gMaxTextureSize = 0;
}
}
const lv::RegisterReset g_reset_renderer_survey("renderer survey", 872, reset_renderer_survey);
