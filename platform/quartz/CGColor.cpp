/*
 * Reference-counted colour spaces and colours, and their reduction to clamped RGBA for drawing. A
 * space is little more than a model tag; a colour holds a retain on its space and its own copy of
 * the components, alpha last. Create functions hand the caller a count of one, to be balanced by
 * the matching release, while the getters lend pointers without retaining. The component count of
 * a space decides how many values a colour reads, and the model decides how to_rgba interprets
 * them.
 */
#include "platform/quartz/CGColor.h"
#include "platform/cf/CFString.h"

#include <algorithm>
#include <vector>

struct CGColorSpace {
    CGColorSpaceModel model;
    long retainCount = 1;
};

struct CGColor {
    CGColorSpaceRef space;
    // At least two values, because CGColorCreate refuses a space with no components and then adds
    // alpha. The back() calls below depend on this.
    std::vector<CGFloat> components;
    long retainCount = 1;
};

const CFStringRef kCGColorSpaceGenericRGB = CFSTR("kCGColorSpaceGenericRGB");
const CFStringRef kCGColorSpaceGenericGray = CFSTR("kCGColorSpaceGenericGray");
const CFStringRef kCGColorSpaceGenericCMYK = CFSTR("kCGColorSpaceGenericCMYK");
const CFStringRef kCGColorSpaceSRGB = CFSTR("kCGColorSpaceSRGB");
const CFStringRef kCGColorSpaceUserRGB = CFSTR("kCGColorSpaceUserRGB");

namespace {
CGColorSpaceRef make_space(CGColorSpaceModel model) { return new CGColorSpace { model }; }
}

CGColorSpaceRef CGColorSpaceCreateDeviceRGB() { return make_space(kCGColorSpaceModelRGB); }
CGColorSpaceRef CGColorSpaceCreateDeviceGray() { return make_space(kCGColorSpaceModelMonochrome); }
CGColorSpaceRef CGColorSpaceCreateDeviceCMYK() { return make_space(kCGColorSpaceModelCMYK); }

CGColorSpaceRef CGColorSpaceCreateWithName(CFStringRef name)
{
    // Matches case-sensitive substrings, so "kCGColorSpaceSRGB" and "kCGColorSpaceUserRGB" both
    // end as device RGB.
    std::string n = lv::cfstring_utf8(name);
    if (n.find("Gray") != std::string::npos)
        return CGColorSpaceCreateDeviceGray();
    if (n.find("CMYK") != std::string::npos)
        return CGColorSpaceCreateDeviceCMYK();
    if (n.find("RGB") != std::string::npos)
        return CGColorSpaceCreateDeviceRGB();
    return nullptr;
}

CGColorSpaceRef CGColorSpaceRetain(CGColorSpaceRef space)
{
    if (space)
        ++space->retainCount;
    return space;
}

void CGColorSpaceRelease(CGColorSpaceRef space)
{
    if (space && --space->retainCount == 0)
        delete space;
}

// Leaves alpha out. Zero marks a model that cannot hold a plain colour, and CGColorCreate takes it
// as a refusal.
size_t CGColorSpaceGetNumberOfComponents(CGColorSpaceRef space)
{
    if (!space)
        return 0;
    switch (space->model) {
    case kCGColorSpaceModelMonochrome: return 1;
    case kCGColorSpaceModelRGB: return 3;
    case kCGColorSpaceModelCMYK: return 4;
    default: return 0;
    }
}

CGColorSpaceModel CGColorSpaceGetModel(CGColorSpaceRef space) { return space ? space->model : kCGColorSpaceModelUnknown; }

CGColorRef CGColorCreate(CGColorSpaceRef space, const CGFloat* components)
{
    size_t n = CGColorSpaceGetNumberOfComponents(space);
    if (!n || !components)
        return nullptr;
    // Reads one value beyond the space's count for alpha, so an RGB caller must supply four.
    return new CGColor { CGColorSpaceRetain(space), std::vector<CGFloat>(components, components + n + 1) };
}

CGColorRef CGColorCreateGenericRGB(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    CGFloat c[] = { red, green, blue, alpha };
    CGColorRef color = CGColorCreate(space, c);
    // The colour took its own retain (count 1 to 2), so this drops the creator's share and leaves
    // the colour as sole owner.
    CGColorSpaceRelease(space);
    return color;
}

CGColorRef CGColorCreateGenericGray(CGFloat gray, CGFloat alpha)
{
    CGColorSpaceRef space = CGColorSpaceCreateDeviceGray();
    CGFloat c[] = { gray, alpha };
    CGColorRef color = CGColorCreate(space, c);
    CGColorSpaceRelease(space);
    return color;
}

CGColorRef CGColorCreateCopyWithAlpha(CGColorRef color, CGFloat alpha)
{
    if (!color)
        return nullptr;
    // The space is shared through a retain, but the components are copied, so changing alpha
    // leaves the original colour alone.
    auto* copy = new CGColor { CGColorSpaceRetain(color->space), color->components };
    copy->components.back() = alpha;
    return copy;
}

CGColorRef CGColorRetain(CGColorRef color)
{
    if (color)
        ++color->retainCount;
    return color;
}

void CGColorRelease(CGColorRef color)
{
    if (color && --color->retainCount == 0) {
        // The space must be released first, since its pointer is read from the colour.
        CGColorSpaceRelease(color->space);
        delete color;
    }
}

// Counts alpha, unlike the colour space's own figure: an RGB colour gives 4.
size_t CGColorGetNumberOfComponents(CGColorRef color) { return color ? color->components.size() : 0; }
const CGFloat* CGColorGetComponents(CGColorRef color) { return color ? color->components.data() : nullptr; }
CGFloat CGColorGetAlpha(CGColorRef color) { return color ? color->components.back() : 0; }
CGColorSpaceRef CGColorGetColorSpace(CGColorRef color) { return color ? color->space : nullptr; }

bool CGColorEqualToColor(CGColorRef a, CGColorRef b)
{
    if (!a || !b)
        return a == b;
    // Compares models, not pointers, so colours made with separate device RGB spaces can be equal.
    // Components must match exactly.
    return CGColorSpaceGetModel(a->space) == CGColorSpaceGetModel(b->space) && a->components == b->components;
}

namespace lv {

RGBA to_rgba(CGColorSpaceModel model, const CGFloat* c, bool withAlpha)
{
    RGBA out;
    if (!c)
        return out;
    auto clamp = [](double v) { return std::clamp(v, 0.0, 1.0); };
    switch (model) {
    case kCGColorSpaceModelMonochrome:
        out.r = out.g = out.b = clamp(c[0]);
        out.a = withAlpha ? clamp(c[1]) : 1;
        break;
    case kCGColorSpaceModelCMYK: {
        // Inputs are clamped before mixing: cyan 0.2 with black 0.5 gives red (1 - 0.2) * (1 -
        // 0.5) = 0.4.
        double k = clamp(c[3]);
        out.r = (1 - clamp(c[0])) * (1 - k);
        out.g = (1 - clamp(c[1])) * (1 - k);
        out.b = (1 - clamp(c[2])) * (1 - k);
        out.a = withAlpha ? clamp(c[4]) : 1;
        break;
    }
    // Also takes unknown and pattern models, so their arrays must hold three values, plus alpha
    // when asked for.
    default:
        out.r = clamp(c[0]);
        out.g = clamp(c[1]);
        out.b = clamp(c[2]);
        out.a = withAlpha ? clamp(c[3]) : 1;
        break;
    }
    return out;
}

RGBA to_rgba(CGColorRef color)
{
    // A null colour becomes opaque black, the default RGBA.
    return color ? to_rgba(CGColorSpaceGetModel(color->space), color->components.data(), true) : RGBA {};
}

}
