// Style records read from documents and libraries: converted from stored order and
// repaired as the document reader does. The input is a kind byte, a 4-byte file version,
// one stored style record and, optionally, a style library block whose first entry
// replaces a damaged style.
#include "foundation/StoredRecordFields.h"
#include "platform/core/ByteOrder.h"
#include "styles/StyleRecordLayout.h"
#include "styles/StyleRecordRepair.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t kPrefix = 5;
    if (size < kPrefix + sizeof(StyleRecord))
        return 0;
    unsigned kind = data[0] % 12;
    SInt32 version = SInt32(lv::load_be32(data + 1));
    StyleRecord style;
    std::memcpy(&style, data + kPrefix, sizeof style);
    lv::ConvertRecord(lv::kStyleRecordLayout, &style, lv::ByteOrderTarget::ToHost);

    size_t rest = size - kPrefix - sizeof style;
    Handle library = NewHandle(Size(rest));
    if (!library)
        return 0;
    if (rest)
        std::memcpy(*library, data + kPrefix + sizeof style, rest);
    const StyleRecord* first = StyleLibraryEntry(library, 0);
    StyleLibraryEntry(library, SInt32(kind) - 1);

    RepairStyleRecord(&style, kind, version, first);
    ClampLineJoinType(&style.lineJoinType);
    ClampMiterLimit(&style.miterLimit);
    ValidateGlossInfo(&style.extraStyleInfo);
    ValidateShaderFillInfo(&style.shaderFillInfo);
    ValidateTileInfo(&style.mainFillTileInfo);
    ValidateTileInfo(&style.mainOutlineTileInfo);
    Float32 angle = 0, distance = 0;
    ShadowOffsetToPolar(SInt16(version >> 16), SInt16(version), &angle, &distance);
    lv::ConvertRecord(lv::kStyleRecordLayout, &style, lv::ByteOrderTarget::ToStored);
    DisposeHandle(library);
    return 0;
}
