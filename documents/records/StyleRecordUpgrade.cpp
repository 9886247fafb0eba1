/*
 * Brings a style record to the current layout by one of three routes, chosen by its styleVersion.
 * From 2003 on it is copied unchanged; from 1998 to 2002 its first kOldStyleRecordSize bytes are
 * kept; anything older is rebuilt field by field from big-endian values. Both upgrade routes turn
 * the shadow's two offsets into an angle and distance, then call InitStyleRecordExtension. The
 * gleam width is checked last on every route.
 */
#include "documents/records/StyleRecordUpgrade.h"

#include "documents/records/StoredRecordConverters.h"
#include "foundation/strings/MessageStrings.h"
#include "styles/StyleRecordRepair.h"

#include <algorithm>
#include <cstring>

void ConvertVeryOldStyleRecord(StyleRecord* dest, const StyleRecord* source)
{
    // The old record's longs are read from its stored bytes: converting the host copy
    // back gives exactly the bytes the file held.
    StyleRecord stored;
    std::memcpy(&stored, source, sizeof stored);
    StyleRecordToDisk(&stored);
    const auto* b = reinterpret_cast<const UInt8*>(&stored);
    auto be32 = [b](int at) { return UInt32(b[at]) << 24 | UInt32(b[at + 1]) << 16 | UInt32(b[at + 2]) << 8 | b[at + 3]; };
    auto be16 = [b](int at) { return SInt16(UInt16(b[at] << 8 | b[at + 1])); };

    StyleRecord out;
    std::memset(&out, 0, sizeof out);
    std::memcpy(&out, source, kOldStyleRecordSize);
    out.styleVersion = kCurrentStyleVersion;
    GetMessageString(3);
    // The message is a Pascal string: a length byte, then the characters. One of 40 characters is
    // cut to 31, and the length byte is set to match.
    const std::size_t nameLength = std::min<std::size_t>(gMessageString[0], 31);
    out.styleName[0] = UInt8(nameLength);
    std::memcpy(out.styleName + 1, gMessageString + 1, nameLength);
    std::memset(&out.starTweenData, 0, sizeof out.starTweenData);
    out.set_mainFillType(be32(104) & 0x1F);
    out.set_ShadowFillType(be32(108) & 0x1F);
    out.set_mainTaper(be32(112) & 1);
    out.set_mainInOut(be32(116) & 3);
    out.set_shadowTaper(be32(120) & 1);
    out.set_shadowInOut(be32(124) & 3);
    out.set_ScaleShadowSwitch(be32(40) & 1);
    out.set_ScaleLinesSwitch(be32(44) & 1);
    out.set_textThumbnailPreferred(1);
    out.textThumbnailResID = 0;
    out.panelThumbnailResID = 0;
    SInt16* fills[6] = { &out.mainFill, &out.mainOutline, &out.mainPinStripe, &out.ShadowFill, &out.ShadowOutline, &out.ShadowPinStripe };
    // Each fill is the low half of a stored long: i = 2 reads bytes 8 to 11 into mainPinStripe.
    for (int i = 0; i < 6; ++i)
        *fills[i] = SInt16(be32(4 * i) & 0xFFFF);
    Float32 angle = 0, distance = 0;
    ShadowOffsetToPolar(SInt16(be32(48)), SInt16(be32(52)), &angle, &distance);
    out.shadowOffsetAngle = angle;
    out.shadowOffsetDistance = distance;
    // The stored words at 28 and 36 are skipped.
    out.mainFillThickness = be16(24);
    out.mainOutlineThickness = be16(26);
    out.mainPinStripeThickness = be16(30);
    out.shadowFillThickness = be16(32);
    out.ShadowOutlineThickness = be16(34);
    out.ShadowPinStripeThickness = be16(38);
    // The twelve colour info words and colour indexes: 48 bytes of 16-bit words.
    auto* colours = reinterpret_cast<UInt8*>(&out.mainFillForeColorInfo);
    // The last pass, i = 23, reads bytes 102 and 103, just before the fill type at 104. The
    // destination fields must lie together in this same order.
    for (int i = 0; i < 24; ++i) {
        const UInt16 word = UInt16(be16(56 + 2 * i));
        std::memcpy(colours + 2 * i, &word, 2);
    }
    // For these kinds a ShadowFill of 257 stays and 258 becomes 0.
    if (out.shadowFillTextureType.fillKind() < 2 && out.ShadowFill > 257)
        out.ShadowFill = 0;
    InitStyleRecordExtension(&out);
    // dest is written only here, so it may be the same record as source.
    std::memcpy(dest, &out, sizeof out);
}

// dest may equal source. A source older than 2003 is itself stamped with the current version.
void ConvertStyleRecordToCurrent(StyleRecord* dest, StyleRecord* source)
{
    SInt16 version = source->styleVersion;
    if (version >= 2003) {
        std::memmove(dest, source, sizeof(StyleRecord));
    } else if (version >= 1998) {
        source->styleVersion = kCurrentStyleVersion;
        // Read before dest is written, since in place those writes change source too.
        SInt16 h = source->nowUnusedShadowHorOffset;
        SInt16 v = source->nowUnusedShadowVertOffset;
        if (dest != source)
            std::memset(dest, 0, sizeof(StyleRecord));
        std::memmove(dest, source, kOldStyleRecordSize);
        if (dest == source)
            std::memset(reinterpret_cast<UInt8*>(dest) + kOldStyleRecordSize, 0, kStyleRecordSize - kOldStyleRecordSize);
        dest->styleVersion = kCurrentStyleVersion;
        // Through locals: the record's floats lie on 2-byte boundaries.
        Float32 angle = 0, distance = 0;
        ShadowOffsetToPolar(h, v, &angle, &distance);
        dest->shadowOffsetAngle = angle;
        dest->shadowOffsetDistance = distance;
        InitStyleRecordExtension(dest);
    } else {
        source->styleVersion = kCurrentStyleVersion;
        StyleRecord copy;
        std::memcpy(&copy, source, sizeof(copy));
        ConvertVeryOldStyleRecord(dest, &copy);
    }
    GlossInfo& gloss = dest->extraStyleInfo.glossRecord.glossInfo;
    // Widths 1 to 10 stay; 0 or 11 becomes 3, even in a record that needed no upgrade.
    if (gloss.gleamWidth < 1 || gloss.gleamWidth > 10)
        gloss.gleamWidth = 3;
}
