/*
 * Rebuilds old object records in two stages. The first works on the raw stored-order bytes: it
 * picks the row of offsets for the file's version, checks the record's length against it and
 * copies each part to its current place in a zeroed block, passing old content records through the
 * style upgrade. The second works on the object once it has been read, in host order, and sets
 * fields by version thresholds. The stages share no state, only the file's version number.
 */
#include "documents/records/RecordUpgrade.h"

#include "cocoa/text/CocoaTypes.h"
#include "documents/records/DocumentFileRecords.h"
#include "documents/records/StoredRecordConverters.h"
#include "documents/records/StyleRecordUpgrade.h"
#include "model/ObjectAccess.h"
#include "model/ObjectNames.h"
#include "model/ShapeConversions.h"
#include "platform/core/MacRoman.h"
#include "platform/core/TextEdit.h"

#include <cstring>
#include <vector>

namespace {

// Where the fields of one row of older versions lie.
struct OldLayout {
    // All positions are byte offsets from the start of the old record. The kind's own block end is
    // where the variable parts begin.
    UInt32 lengthAt, kindDataAt, objectRecSize;
    // A zero rtfdAt means that the row has no RTFD length.
    UInt32 textContentAt, textContentSize, textEditAt, styleRunsAt, fontListAt, part6At, rtfdAt, textBlockEnd;
    UInt32 panelContentSize, panelBlockEnd;
    UInt32 imageDataAt, imageBlockEnd, plainBlockEnd;
};

// A 2-byte head, the 516-byte style and the remaining fields: 942 bytes here. In kRow710 the text
// content starts at 114, so it ends at 1056, where the edit state begins.
constexpr UInt32 kText516Form = 2 + 516 + 424;
constexpr UInt32 kPanel516Form = 2 + 516 + 402;

// 575-800: a 104-byte object record (before 710 the style is in the very old form,
// which the style upgrade recognises by its version); 801-802: the full record, content in the 516-byte
// style form; 808-820: the 1238-byte text content and its edit state before the parts.
constexpr OldLayout kRow710 { 104, 108, 104, 114, kText516Form, 1056, 1088, 1092, 1096, 0, 1104, kPanel516Form, 1032, 112, 380, 112 };
constexpr OldLayout kRow801 { 212, 216, 212, 222, kText516Form, 1164, 1196, 1200, 1204, 0, 1212, kPanel516Form, 1140, 220, 488, 220 };
constexpr OldLayout kRow808 { 212, 216, 212, 222, 1238, 1460, 1492, 1496, 1500, 1504, 1508, kPanelObjectDataSize, 1436, 220, 488, 220 };

// Goes through unsigned bytes, so a byte of 0x80 or more is not sign-extended, and neither
// alignment nor the host's byte order matters.
UInt32 be32(const char* p)
{
    const auto* b = reinterpret_cast<const UInt8*>(p);
    return UInt32(b[0]) << 24 | UInt32(b[1]) << 16 | UInt32(b[2]) << 8 | b[3];
}

void put_be32(char* p, UInt32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char(v >> (24 - 8 * i));
}

// A content record in the 516-byte style form (stored order) as a current content
// record in stored order.
bool convert_516_form(const char* form, UInt32 size, unsigned kind, char* out)
{
    // The conversion to host order works in place, so it gets a copy and the file's bytes stay as
    // they are.
    std::vector<UInt8> old(form, form + size);
    if (ContentFormFromDisk(old.data(), size, kind) != noErr)
        return false;
    const UInt32 contentSize = IsTextKind(kind) ? kTextObjectDataSize : kPanelObjectDataSize;
    std::vector<UInt8> content(contentSize, 0);
    std::memcpy(content.data(), old.data(), 2);
    // Only 516 bytes are stored; the zero fill gives the rest of the record a defined value before
    // the upgrade reads it.
    StyleRecord stored {};
    std::memcpy(&stored, old.data() + 2, 516);
    ConvertStyleRecordToCurrent(reinterpret_cast<StyleRecord*>(content.data() + 2), &stored);
    // What follows the style moves from 518 to 814, since the current style takes 812 bytes after
    // the 2-byte head. For a text form of 942 bytes the rest is 424, and 814 + 424 = 1238, the
    // full text content.
    const UInt32 rest = size - 518;
    if (814 + rest > contentSize)
        return false;
    std::memcpy(content.data() + 814, old.data() + 518, rest);
    // The caller's block is in stored order throughout, so the content must go back to it before
    // the copy.
    ContentRecordToDisk(content.data(), kind);
    std::memcpy(out, content.data(), contentSize);
    return true;
}

// Versions before 801 keep the alternate-state head in packed bits at offset 56.
void unpack_alternate_states(char* block, UInt32 version)
{
    // Count is in bits 16-22, the current state in bits 0-6 and looping in bits 7-13: 0x00030082
    // holds 3 states, current 2, looping 1.
    const UInt32 packed = be32(block + 56);
    const UInt32 count = (packed >> 16) & 0x7F;
    UInt32 current = packed & 0x7F, looping = (packed >> 7) & 0x7F, group, series;
    // From 730 the group has six bits, which moves the series up from bit 28 to bit 29.
    if (version >= 730) {
        group = (packed >> 23) & 0x3F;
        series = (packed >> 29) & 0x7;
    } else {
        group = (packed >> 23) & 0x1F;
        series = (packed >> 28) & 0x7;
    }
    std::memset(block + 112, 0, 12);
    // The slot at 56 now only tells whether there are alternate states; the count itself goes to
    // 116.
    put_be32(block + 56, count ? 1 : 0);
    if (!count)
        return;
    // The series sits in bits 11-13 of a big-endian word: series 5 gives 0x2800, stored as the
    // bytes 0x28 and 0x00.
    const UInt16 word0 = UInt16(series << 11);
    block[112] = char(word0 >> 8);
    block[113] = char(word0);
    block[114] = char(group);
    block[115] = char(looping);
    put_be32(block + 116, count);
    put_be32(block + 120, current);
}

}

const char* lv::upgrade_object_record(UInt32 version, const char* rec, std::size_t available, std::string* out, UInt32* consumed)
{
    const OldLayout& row = version >= 808 ? kRow808 : (version >= 801 ? kRow801 : kRow710);
    if (version < kOldestUpgradableVersion || version == 574 || version > 820)
        return "documents of this older version cannot be read yet";
    // The length word and the kind data word after it must both be readable before either is used.
    if (available < row.lengthAt + 8)
        return "an object record is cut short";
    const unsigned kind = UInt8(rec[1]);
    if (kind < kFrameObject || kind >= kFirstInvalidObjectKind)
        return "an object record has an unknown kind";
    const UInt32 length = be32(rec + row.lengthAt);
    UInt32 blockEnd = row.plainBlockEnd;
    if (IsTextKind(kind))
        blockEnd = row.textBlockEnd;
    else if (IsPanelKind(kind))
        blockEnd = row.panelBlockEnd;
    else if (IsImageKind(kind))
        blockEnd = row.imageBlockEnd;
    // The text records of 803-807 put their edit state past their own block.
    if (IsTextKind(kind) && version >= 803 && version <= 807)
        return "text records of versions 803 to 807 cannot be read";
    // A length that reaches the block end also covers every fixed offset read below, so the copies
    // need no checks of their own.
    if (length < blockEnd || length > available)
        return "an object record's length does not fit the file";

    const UInt32 blockSize = ObjectFileBlockSize(kind);
    std::string block(blockSize, '\0');
    char* b = block.data();
    std::memcpy(b, rec, row.objectRecSize);
    if (version < 801) {
        unpack_alternate_states(b, version);
        // The state index and link key of these versions are the packed word at 2.
        const UInt16 word2 = UInt16(UInt8(rec[2]) << 8 | UInt8(rec[3]));
        // For example, 0x0283 gives state 3 and link key 5.
        put_be32(b + 104, word2 & 0x7F);
        put_be32(b + 108, (word2 >> 7) & 0x1F);
        // The long at 100 is kept only for text from version 713 and panels from 703; for
        // everything else it is cleared.
        if (!(IsStyledKind(kind) && ((IsTextKind(kind) && version >= 713) || (IsPanelKind(kind) && version >= 703))))
            put_be32(b + 100, 0);
    }
    const UInt32 kindData = be32(rec + row.kindDataAt);
    put_be32(b + 216, kindData);

    if (IsTextKind(kind)) {
        std::memcpy(b + 220, rec + row.textContentAt - 2, 2); // text length
        // A content of 1238 bytes already has the current form and is copied as it stands.
        if (row.textContentSize == 1238) {
            std::memcpy(b + 222, rec + row.textContentAt, 1238);
        } else if (!convert_516_form(rec + row.textContentAt, row.textContentSize, kind, b + 222)) {
            return "an old text content cannot be converted";
        }
        // The edit state and the part lengths have fixed places in the current block; the gap
        // between the content and 1768 stays zero.
        std::memcpy(b + 1768, rec + row.textEditAt, 32);
        std::memcpy(b + 1800, rec + row.styleRunsAt, 4);
        std::memcpy(b + 1804, rec + row.fontListAt, 4);
        std::memcpy(b + 1808, rec + row.part6At, 4);
        if (row.rtfdAt)
            std::memcpy(b + 1812, rec + row.rtfdAt, 4);
        // The RTFD length also rides in the record at 192; older records have none.
        std::memcpy(b + 192, b + 1812, 4);
    } else if (IsPanelKind(kind)) {
        if (row.panelContentSize == kPanelObjectDataSize)
            std::memcpy(b + 220, rec + 220, kPanelObjectDataSize);
        else if (!convert_516_form(rec + row.lengthAt + 8, row.panelContentSize, kind, b + 220))
            return "an old panel content cannot be converted";
    } else if (IsImageKind(kind)) {
        // Only the first four bytes of the old image block carry over; the rest, up to
        // imageBlockEnd, is left out.
        std::memcpy(b + 220, rec + row.imageDataAt, 4);
    }
    // The new length is the current block plus the unchanged tail: a plain record of 152 bytes
    // with its block end at 112 becomes blockSize + 40.
    put_be32(b + 212, blockSize + (length - blockEnd));
    // The outputs are written only here, after the last refusal, so a refused record leaves both
    // untouched.
    out->assign(block);
    out->append(rec + blockEnd, length - blockEnd);
    *consumed = length;
    return nullptr;
}

// The thresholds add up: a field is set for every version below the one named, so a file of
// version 700 passes through all the blocks its kind allows. An empty handle counts as kept.
bool lv::apply_version_defaults(ObjectRecHandle h, UInt32 version)
{
    if (version >= 821 || !h || !*h)
        return true;
    const unsigned kind = (*h)->type();
    ObjectRec& o = **h;
    if (version < 701) {
        o.set_convertedPictObject(0);
        o.set_makeTransparentPict(0);
        o.set_allCaps(0);
        o.set_smallCaps(0);
        o.set_overSampleRate(4);
        if (IsStyledKind(kind)) {
            o.zqExtraInfo.staticWackyResID = 0;
            o.zqExtraInfo.wackyOffsetSetting = 0;
            o.zqExtraInfo.wackyLevelSetting = 100;
        }
    }
    if (PanelObjectData* p = lv::styled_prefix(h)) {
        // These files have no separate switch, so any shadow fill other than 0 turns the shadow
        // on.
        if (version < 702)
            p->style.set_shadowOnOffSwitch(p->style.ShadowFill != 0);
        if (version < 705)
            ConvertDistortionRecToF(&p->shape, lv::shape_f_of(h), nullptr);
        if (version < 715 && IsTextKind(kind)) {
            GlossInfo& gloss = p->style.extraStyleInfo.glossRecord.glossInfo;
            gloss.glossWidth = 10;
            gloss.gleamWidth = 3;
            gloss.glossSoftness = 12;
        }
    }
    if (version < 804)
        o.set_opacity(100);
    if (version < 809)
        o.editorSize = { 200, 720 };
    if (version < 811)
        o.rotateDegrees = 0;
    if (version < 812)
        o.set_shapeDefinedByMainFillAlpha(0);
    if (version < 820)
        o.set_meshContourSource(0);
    if (IsTextKind(kind)) {
        if (version < 813)
            o.set_hyphenationRadioSetting(2);
        if (version < 817) {
            o.set_topMarginInContainer(5);
            o.lineFragmentPadding = 5;
            o.adjustedLineTightness = 0;
        }
        if (version < 808) {
            // The text is rebuilt from its characters: 1 to 255 of them, or the object goes.
            TEHandle te(lv::text_data(h)->teHandle);
            // A missing edit record counts as length 0, so the object is dropped like an empty
            // text.
            const SInt16 length = te && *te ? (*te)->teLength : 0;
            if (length < 1 || length > 255)
                return false;
            std::u16string text;
            Handle chars = (*te)->hText;
            // Each Mac Roman byte becomes exactly one UTF-16 unit; the cast to UInt8 keeps bytes
            // from 0x80 up from turning negative.
            for (SInt16 i = 0; i < length; ++i)
                text += char16_t(lv::mac_roman_to_unicode(UInt8((*chars)[i])));
            lv::set_object_text(h, text);
        }
    }
    if (version < 806 && (IsStyledKind(kind) || kind == kPictureObject || IsImageKind(kind)))
        SetDefaultObjectName(h);
    return true;
}
