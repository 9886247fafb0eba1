/*
 * Takes over what is usable from the cache block stored behind a styled object's record. The
 * object's caches are marked stale before the block is examined, so each later early exit leaves
 * an object that renders again. Only a converted picture's image chunk is kept, as a handle
 * reference in the panel's style.
 */
#include "documents/RenderCacheRestore.h"

#include "documents/records/DocumentFileRecords.h"
#include "documents/records/StoredRecordConverters.h"
#include "model/ObjectAccess.h"

#include <cstring>

SInt16 RestoreObjectRenderCache(ObjectRecHandle h, const void* kindData, UInt32 length, Boolean cachesNotStored,
    Boolean headerOnly)
{
    if (!h || !*h)
        return 1;
    (*h)->thePicHandle = nullptr;
    const unsigned kind = (*h)->type();
    if (!IsStyledKind(kind))
        return 1;
    (*h)->set_needsCacheReMade(1);
    (*h)->set_needsShadowCacheReMade(1);
    if (length == 0 || (cachesNotStored && !headerOnly) || !kindData || length < kRenderCacheHeaderSize)
        return 1;
    const auto* bytes = static_cast<const UInt8*>(kindData);
    RenderCacheHeader header;
    std::memcpy(&header, bytes, sizeof header);
    RenderCacheHeaderFromDisk(&header);
    if (!(header.flagsA & 0x8000) || length - kRenderCacheHeaderSize < kDataChunkHeaderSize)
        return 1;
    DataChunkHeader chunk;
    std::memcpy(&chunk, bytes + kRenderCacheHeaderSize, sizeof chunk);
    HostChunkHeaderFromDisk(&chunk);
    // Both headers are known to fit by now, so the unsigned subtraction cannot wrap. With 100
    // bytes left behind them, a chunk claiming 101 is refused below.
    const UInt32 room = length - kRenderCacheHeaderSize - kDataChunkHeaderSize;
    PanelObjectData* p = lv::panel_data(h);
    if (!p || !(*h)->convertedPictObject() || chunk.dataLength == 0 || chunk.dataLength > room)
        return 1;
    Handle image = NewHandle(Size(chunk.dataLength));
    if (!image)
        return 1;
    std::memcpy(*image, bytes + kRenderCacheHeaderSize + kDataChunkHeaderSize, chunk.dataLength);
    // NewHandle can move memory, so the panel pointer is fetched again before it is written
    // through.
    p = lv::panel_data(h);
    p->style.mainFillImage = SInt32(image.ref());
    return 1;
}
