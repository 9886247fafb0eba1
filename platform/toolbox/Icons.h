// Icon Services stand-in: icons registered under a creator and type, from icon files
// (the PNG images inside an 'icns' file, or a PNG file itself), and the few system icons
// the program asks for, drawn here. An icon is plotted as its largest image scaled into
// the rectangle.
#pragma once

#include "platform/files/Files.h"
#include "platform/quartz/CGGeometry.h"
#include "platform/toolbox/ToolboxTypes.h"

#include <cstdint>
#include <span>
#include <vector>

struct OpaqueIconRef;
using IconRef = OpaqueIconRef*;
struct CGImage;
using CGImageRef = CGImage*;

using IconAlignmentType = SInt16;
using IconTransformType = SInt16;
using PlotIconRefFlags = UInt32;

enum : IconAlignmentType {
    kAlignNone = 0,
    kAlignAbsoluteCenter = 5,
};
enum : IconTransformType {
    kTransformNone = 0,
    kTransformDisabled = 1,
    kTransformSelected = 0x4000,
};
enum : PlotIconRefFlags {
    kPlotIconRefNormalFlags = 0,
};
// The system icons the program uses (creator kSystemIconsCreator).
enum : OSType {
    kSystemIconsCreator = FOUR_CHAR_CODE("macs"),
    kToolbarFavoritesIcon = FOUR_CHAR_CODE("tfav"),
    kGenericURLIcon = FOUR_CHAR_CODE("gurl"),
};

// The icon registered under creator and type, or one of the system icons above
// (noSuchIconErr otherwise); the caller releases it.
OSErr GetIconRef(SInt16 vRefNum, OSType creator, OSType iconType, IconRef* theIconRef);
// Registers the icon file under creator and type (replacing an earlier registration);
// the answer is a new reference. noSuchIconErr when the file holds no image we read.
OSErr RegisterIconRefFromFSRef(OSType creator, OSType iconType, const FSRef* iconFile, IconRef* theIconRef);
OSErr RegisterIconRefFromIconFile(OSType creator, OSType iconType, const FSSpec* iconFile, IconRef* theIconRef);
OSErr UnregisterIconRef(OSType creator, OSType iconType);
OSErr AcquireIconRef(IconRef theIconRef);
OSErr ReleaseIconRef(IconRef theIconRef);
OSErr GetIconRefOwners(IconRef theIconRef, UInt16* owners);
// Draws the icon into the rectangle of a context whose y grows upward (flip a y-down
// context around the call, as the views do).
OSStatus PlotIconRefInContext(CGContextRef inContext, const CGRect* inRect, IconAlignmentType inAlign,
    IconTransformType inTransform, const RGBColor* inLabelColor, PlotIconRefFlags inFlags, IconRef inIconRef);

enum : OSErr {
    noSuchIconErr = -2582,
};

// Draws the small icon 'ics#' theResID (16 x 16, one bit a pixel with its mask) into the
// rectangle of the current port, scaled to it: black where the icon is set, white where
// only the mask is, nothing outside the mask. noSuchIconErr when there is no such icon.
OSErr PlotIconID(const Rect* theRect, IconAlignmentType align, IconTransformType transform, SInt16 theResID);

// Colour icons ('cicn' resources): the stored record, kept as it is read.
using CIconHandle = Handle;
// A copy of 'cicn' iconID, or null when there is none or it is damaged.
CIconHandle GetCIcon(SInt16 iconID);
void DisposeCIcon(CIconHandle theIcon);

namespace lv {
// The pixels of a stored colour icon ('cicn'), as 0xAARRGGBB rows: transparent outside
// its mask. False (nothing trusted) for damaged bytes.
bool colour_icon_pixels(std::span<const std::uint8_t> bytes, std::vector<std::uint32_t>& argb, int* width, int* height);
// The image an icon is drawn from (borrowed; null for a released icon).
CGImageRef icon_image(IconRef icon);
// The PNG image of an icon file's bytes: the largest PNG element of an 'icns' file, or
// the bytes themselves when they are a PNG; null when there is none.
CGImageRef icon_image_from_file_bytes(std::span<const std::uint8_t> bytes);
}
