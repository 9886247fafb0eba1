// Colour spaces and colours. Every RGB space is treated as device sRGB (nothing the
// program draws needs colour management); grey is one component, CMYK four, converted
// to RGB naively when drawn.
#pragma once

#include "platform/cf/CFBase.h"
#include "platform/quartz/CGGeometry.h"

struct CGColorSpace;
using CGColorSpaceRef = CGColorSpace*;
struct CGColor;
using CGColorRef = CGColor*;

enum CGColorSpaceModel : SInt32 {
    kCGColorSpaceModelUnknown = -1,
    kCGColorSpaceModelMonochrome = 0,
    kCGColorSpaceModelRGB = 1,
    kCGColorSpaceModelCMYK = 2,
    kCGColorSpaceModelPattern = 6,
};

enum CGColorRenderingIntent : SInt32 {
    kCGRenderingIntentDefault = 0,
    kCGRenderingIntentAbsoluteColorimetric,
    kCGRenderingIntentRelativeColorimetric,
    kCGRenderingIntentPerceptual,
    kCGRenderingIntentSaturation,
};

extern const CFStringRef kCGColorSpaceGenericRGB;
extern const CFStringRef kCGColorSpaceGenericGray;
extern const CFStringRef kCGColorSpaceGenericCMYK;
extern const CFStringRef kCGColorSpaceSRGB;
extern const CFStringRef kCGColorSpaceUserRGB;

CGColorSpaceRef CGColorSpaceCreateDeviceRGB();
CGColorSpaceRef CGColorSpaceCreateDeviceGray();
CGColorSpaceRef CGColorSpaceCreateDeviceCMYK();
// Any RGB, grey or CMYK name gives that model; other names give null.
CGColorSpaceRef CGColorSpaceCreateWithName(CFStringRef name);
CGColorSpaceRef CGColorSpaceRetain(CGColorSpaceRef space);
void CGColorSpaceRelease(CGColorSpaceRef space);
size_t CGColorSpaceGetNumberOfComponents(CGColorSpaceRef space);
CGColorSpaceModel CGColorSpaceGetModel(CGColorSpaceRef space);

// components: the space's components followed by alpha.
CGColorRef CGColorCreate(CGColorSpaceRef space, const CGFloat* components);
CGColorRef CGColorCreateGenericRGB(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
CGColorRef CGColorCreateGenericGray(CGFloat gray, CGFloat alpha);
CGColorRef CGColorCreateCopyWithAlpha(CGColorRef color, CGFloat alpha);
CGColorRef CGColorRetain(CGColorRef color);
void CGColorRelease(CGColorRef color);
size_t CGColorGetNumberOfComponents(CGColorRef color);
const CGFloat* CGColorGetComponents(CGColorRef color);
CGFloat CGColorGetAlpha(CGColorRef color);
CGColorSpaceRef CGColorGetColorSpace(CGColorRef color);
bool CGColorEqualToColor(CGColorRef a, CGColorRef b);

namespace lv {
struct RGBA {
    double r = 0, g = 0, b = 0, a = 1;
};
// Components of a model (plus alpha when `withAlpha`) to RGBA; missing values are 0.
RGBA to_rgba(CGColorSpaceModel model, const CGFloat* components, bool withAlpha);
RGBA to_rgba(CGColorRef color);
}
