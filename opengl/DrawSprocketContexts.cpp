/*
 * Picks a display mode, pixel depth and drawable size that fit a video-memory budget, and works
 * out fade intensities. Offered modes are sorted by area into a fixed list; the fitting step
 * searches that list and writes its choice back into the caller's setup record. The list must be
 * built first, since the search relies on its order and on the zero slots that end it.
 */
#include "opengl/DrawSprocketContexts.h"

#include <algorithm>
#include <cmath>

namespace {

// Marks a free slot while the list is built. Its area, 32767 by 32767, is as large as an SInt16
// size can have, so free slots stay behind the offers in area order.
constexpr SInt16 kEmpty = 32767;

bool has_attribute(const GLint* attributes, GLint wanted, GLint* value)
{
    // Attributes that take a value are followed by it.
    static const GLint kValued[] = { AGL_BUFFER_SIZE, AGL_LEVEL, AGL_AUX_BUFFERS, AGL_RED_SIZE, AGL_GREEN_SIZE,
        AGL_BLUE_SIZE, AGL_ALPHA_SIZE, AGL_DEPTH_SIZE, AGL_STENCIL_SIZE, AGL_ACCUM_RED_SIZE, AGL_ACCUM_GREEN_SIZE,
        AGL_ACCUM_BLUE_SIZE, AGL_ACCUM_ALPHA_SIZE, AGL_PIXEL_SIZE, AGL_SAMPLE_BUFFERS_ARB, AGL_SAMPLES_ARB,
        AGL_RENDERER_ID };
    for (int i = 0; i < 64 && attributes[i] != AGL_NONE; ++i) {
        const bool valued = std::find(std::begin(kValued), std::end(kValued), attributes[i]) != std::end(kValued);
        if (attributes[i] == wanted) {
            if (value)
                *value = valued && i + 1 < 64 ? attributes[i + 1] : 0;
            return true;
        }
        // Steps over the value too, so that a size is not mistaken for an attribute tag.
        if (valued)
            ++i;
    }
    return false;
}

SInt32 front_bytes(SInt32 depth) { return depth == 16 ? 2 : depth == 32 ? 4 : 1; }

SInt32 back_bytes(const GLDeviceSetupRec& s, SInt32 depth, GLint depthModes)
{
    SInt32 bytes = 0;
    if (has_attribute(s.attributes, AGL_DOUBLEBUFFER, nullptr))
        bytes = depth == 16 ? 2 : depth == 32 ? 4 : 0;
    GLint asked = 0;
    if (has_attribute(s.attributes, AGL_DEPTH_SIZE, &asked)) {
        static const SInt32 kBits[] = { 0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 16, 24, 32, 48, 64, 96, 128 };
        // Bit i of depthModes stands for kBits[i]. These ascend, so the first match is the
        // smallest sufficient depth: 24 asked with 16 and 32 on offer adds 4 bytes.
        for (int i = 0; i < 17; ++i)
            if ((depthModes & (1 << i)) && kBits[i] >= asked) {
                bytes += kBits[i] / 8;
                break;
            }
    }
    return bytes;
}

SInt32 area(const DisplayModeList& l, int i) { return SInt32(l.width[i]) * l.height[i]; }

int mode_count(const DisplayModeList& l)
{
    int n = 0;
    while (n < kDisplayModeSlots && l.width[n] > 0)
        ++n;
    return n;
}

OSStatus fail(const char* text)
{
    ReportError(text);
    return paramErr;
}

}

const char* DSpErrorText(OSStatus code)
{
    switch (code) {
    case -30440: return "DSp Error: Not initialized";
    case -30441: return "DSp Error: system Software too old";
    case -30442: return "DSp Error: Invalid context";
    case -30443: return "DSp Error: Invalid attributes";
    case -30444: return "DSp Error: Context already reserved";
    case -30445: return "DSp Error: Context not reserved";
    case -30446: return "DSp Error: Context not found";
    case -30447: return "DSp Error: Frame rate not ready";
    case -30449: return "DSp Error: Internal error";
    case -30450: return "DSp Error: Stereo context";
    default: return nullptr;
    }
}

OSStatus ReportDSpError(OSStatus code)
{
    if (code == -30448)
        return 0;
    if (const char* text = DSpErrorText(code))
        ReportError(text);
    return code;
}

void BuildDisplayModeListFromOffers(const std::vector<DisplayModeOffer>& offers, DisplayModeList* list)
{
    DisplayModeList& l = *list;
    for (int i = 0; i < kDisplayModeSlots; ++i) {
        l.width[i] = l.height[i] = kEmpty;
        l.rate[i] = 0;
    }
    const Fixed k75 = 75 << 16;
    for (const DisplayModeOffer& o : offers) {
        const SInt32 a = SInt32(o.width) * o.height;
        for (int i = 0; i < kDisplayModeSlots; ++i) {
            if (l.width[i] == o.width && l.height[i] == o.height) {
                // Offers of 60, 75 and 85 Hz for one size leave 75. A first rate of 85 stays,
                // since a later 75 is not higher.
                if (l.rate[i] == 0 || (o.rate <= k75 && o.rate > l.rate[i]))
                    l.rate[i] = o.rate;
                break;
            }
            // An equal size would have been met earlier in the sorted list, so this is a new one.
            // The shift drops the last entry when the list is full.
            if (area(l, i) > a) {
                for (int j = kDisplayModeSlots - 1; j > i; --j) {
                    l.width[j] = l.width[j - 1];
                    l.height[j] = l.height[j - 1];
                    l.rate[j] = l.rate[j - 1];
                }
                l.width[i] = o.width;
                l.height[i] = o.height;
                l.rate[i] = o.rate;
                break;
            }
        }
    }
    for (int i = 0; i < kDisplayModeSlots; ++i)
        if (l.width[i] == kEmpty) {
            l.width[i] = l.height[i] = 0;
            l.rate[i] = 0;
        }
}

void BuildDisplayModeList(GDHandle device, DisplayModeList* list)
{
    std::vector<DisplayModeOffer> offers;
    if (device) {
        const Rect r = device->gdRect;
        offers.push_back({ SInt16(r.right - r.left), SInt16(r.bottom - r.top), 60 << 16 });
    }
    BuildDisplayModeListFromOffers(offers, list);
}

OSStatus FitModeToVRAM(GLDeviceSetupRec* setup, const DisplayModeList* list, GLint depthModes)
{
    GLDeviceSetupRec& s = *setup;
    const DisplayModeList& l = *list;
    const int count = mode_count(l);
    int mode = 0;
    while (mode < count && (l.width[mode] < s.width || l.height[mode] < s.height))
        ++mode;
    if (mode < kDisplayModeSlots)
        s.frequency = l.rate[mode] >> 16;
    if (s.requiredVRAM == 0)
        return noErr;
    const SInt32 budget = s.requiredVRAM - s.requiredTextureRAM;
    const SInt32 requested = SInt32(s.width) * s.height;
    // The front buffer covers the whole mode, back and depth buffers just the drawable. At 640 by
    // 480 for both, 4 front and 8 back bytes need 12 × 307200 = 3686400.
    const auto need = [&](SInt32 depth, int m, SInt32 drawable) {
        return front_bytes(depth) * (m < kDisplayModeSlots ? area(l, m) : 0) + back_bytes(s, depth, depthModes) * drawable;
    };
    if (need(s.pixelDepth, mode, requested) <= budget)
        return noErr;
    if (s.depthMust && s.sizeMust)
        return fail("Not enough total VRAM for drawable and textures (depth buffer and pixel size must be as requested)");
    if (!s.depthMust && s.pixelDepth > 16 && need(16, mode, requested) <= budget) {
        s.pixelDepth = 16;
        return noErr;
    }
    if (s.sizeMust)
        return fail("Not enough total VRAM for drawable and textures");
    // The drawable now takes over a whole smaller mode, so one area multiplies both parts. At each
    // size 16 bits is tried before a smaller mode, so size is held in preference to depth.
    for (int m = std::min(mode, count) - 1; m >= 0; --m) {
        const auto fits = [&](SInt32 depth) {
            return (front_bytes(depth) + back_bytes(s, depth, depthModes)) * area(l, m) <= budget;
        };
        bool taken = fits(s.pixelDepth);
        if (!taken && !s.depthMust && s.pixelDepth > 16 && fits(16)) {
            s.pixelDepth = 16;
            taken = true;
        }
        if (taken) {
            s.width = l.width[m];
            s.height = l.height[m];
            s.frequency = l.rate[m] >> 16;
            return noErr;
        }
    }
    const SInt32 smallestFront = front_bytes(s.pixelDepth) * (count ? area(l, 0) : 0);
    const SInt32 back = back_bytes(s, s.pixelDepth, depthModes);
    if (count && budget > smallestFront && back > 0) {
        // Area falls with the square of shrink. With 8 back bytes, 307200 pixels and 614400 bytes
        // left after the front buffer, shrink is √(2457600 / 614400) = 2, so 640 by 480 becomes
        // 320 by 240. The conditions above keep the root and the divisor positive.
        const double shrink = std::sqrt(double(back) * requested / double(budget - smallestFront));
        s.width = SInt16(s.width / shrink);
        s.height = SInt16(s.height / shrink);
        s.frequency = l.rate[0] >> 16;
        return noErr;
    }
    return fail("Not enough total VRAM for drawable and textures");
}

std::vector<SInt32> FadeOutSteps(SInt32 steps)
{
    std::vector<SInt32> out;
    // Counts in eighths of a percent: 4 steps give 75, 50, 25, 0. With 0 steps the division is not
    // reached.
    for (SInt32 i = 0; i < steps; ++i)
        out.push_back((steps - 1 - i) * (800 / steps) / 8);
    return out;
}

std::vector<SInt32> FadeInSteps(SInt32 steps)
{
    std::vector<SInt32> out;
    for (SInt32 i = 1; i <= steps; ++i)
        out.push_back(i * (800 / std::max<SInt32>(1, steps)) / 8);
    // Rounding down can miss full intensity: 3 steps give 33, 66, 99, so 100 is added as a fourth
    // entry. With 0 steps 100 is the whole result.
    if (out.empty() || out.back() != 100)
        out.push_back(100);
    return out;
}
