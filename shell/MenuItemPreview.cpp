/*
 * Decides which menu items have a preview and what it shows. A range check on menu ID and item
 * number gates the lookup that turns an item into a picture number or style entry. Animation
 * records come from a caller's byte buffer instead, and a font sample's size from measured text.
 */
#include "shell/MenuItemPreview.h"

#include <algorithm>

namespace {

bool between(SInt16 value, SInt16 low, SInt16 high) { return value >= low && value <= high; }

// Big-endian: the first byte is the high one, and 0x80 or more there gives a negative result.
SInt16 read16(const UInt8* p) { return SInt16(UInt16(p[0] << 8 | p[1])); }

constexpr Size kPreviewHeaderBytes = 10;
constexpr Size kPreviewRecordBytes = 16;

}

Boolean MenuItemInPreviewRange(SInt16 menuID, SInt16 item)
{
    switch (menuID) {
    case 132:
    case 136:
        return item > 3;
    case 135:
        return between(item, 9, 23) || between(item, 26, 42) || between(item, 45, 49);
    case 140:
        return item > 0;
    case 141:
        return between(item, 2, 16);
    case 144:
        return between(item, 8, 10) || between(item, 12, 18) || between(item, 20, 39);
    case 147:
        return between(item, 1, 7);
    case 196:
    case 295:
    case 298:
        return item > 0;
    case 299:
        return item > 4;
    default:
        return false;
    }
}

Boolean MenuItemHasPreview(MenuRef menu, SInt16 menuID, SInt16 item)
{
    return item > 0 && menu && IsMenuItemEnabled(menu, MenuItemIndex(item)) && MenuItemInPreviewRange(menuID, item);
}

std::optional<PreviewPicture> PreviewPictureForItem(SInt16 menuID, SInt16 item)
{
    // Menus 135, 140 and 299 can pass this test yet still get no picture from the switch below.
    if (!MenuItemInPreviewRange(menuID, item))
        return std::nullopt;
    switch (menuID) {
    case 132:
        return PreviewPicture { PreviewPicture::kFillPicture, SInt16(2000 + item - 4) };
    case 298:
        return PreviewPicture { PreviewPicture::kFillPicture, SInt16(2000 + item - 1) };
    case 136:
        return PreviewPicture { PreviewPicture::kStyleEntry, SInt16(item - 4) };
    case 295:
    case 196:
        return PreviewPicture { PreviewPicture::kStyleEntry, SInt16(item - 3) };
    case 141:
        return PreviewPicture { PreviewPicture::kEffectPicture, SInt16(3000 + item + 9) };
    case 147:
        return PreviewPicture { PreviewPicture::kEffectPicture, SInt16(3000 + item + 2) };
    case 144: {
        // Items 11 and 19 are out of range, so each later group subtracts one more to keep the
        // numbers gapless: 10 gives 2, 12 gives 3, 18 gives 9, 20 gives 10.
        SInt16 n = item <= 10 ? SInt16(item - 8) : item <= 18 ? SInt16(item - 9) : SInt16(item - 10);
        return PreviewPicture { PreviewPicture::kEffectPicture, SInt16(3000 + n) };
    }
    default:
        return std::nullopt;
    }
}

SInt16 FontSampleSize(SInt32 widthAt48, SInt32 lineHeightAtSize, SInt16 imageWidth, SInt16 imageHeight)
{
    // An empty sample (a script without a sample text) has no size to fill with.
    if (widthAt48 <= 0)
        return 0;
    // Linear scaling that leaves 32 of the width free: 240 wide at 48 in a 512 image gives 48 *
    // 480 / 240 = 96.
    SInt32 size = 48 * SInt32(imageWidth - 32) / widthAt48;
    if (lineHeightAtSize > 0 && lineHeightAtSize > imageHeight - 36)
        size = size * (imageHeight - 52) / lineHeightAtSize;
    return SInt16(std::max<SInt32>(1, std::min<SInt32>(size, 32767)));
}

std::optional<PreviewAnimation> PreviewAnimationForItem(const UInt8* bytes, Size size, SInt16 item)
{
    if (!bytes || size < kPreviewHeaderBytes || item < 1)
        return std::nullopt;
    // Widened through UInt16 so that a count above 32767 does not turn negative.
    const SInt32 count = UInt16(read16(bytes + 8));
    // The buffer must hold the whole record whatever the count says: item 2 occupies bytes 26 to
    // 41, so size must be at least 42.
    if (item > count || kPreviewHeaderBytes + Size(item) * kPreviewRecordBytes > size)
        return std::nullopt;
    const UInt8* record = bytes + kPreviewHeaderBytes + (item - 1) * kPreviewRecordBytes;
    return PreviewAnimation { SInt16(UInt16(read16(record)) & 0x7F), read16(record + 2), read16(record + 6) };
}
