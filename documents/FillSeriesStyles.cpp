/*
 * Marks the style inside a text record as using a fill series, in place, after checking the
 * handle's size.
 */
#include "documents/FillSeriesStyles.h"

#include "model/ObjectRecords.h"

Boolean ApplyFillSeriesToStyle(Handle content, SInt16)
{
    if (!content || !*content || GetHandleSize(content) < Size(sizeof(TextObjectData)))
        return false;
    StyleRecord& style = reinterpret_cast<TextObjectData*>(*content)->style;
    style.set_useFillSeriesSpec(1);
    style.mainFillTextureType.set_fillKind(1);
    return true;
}
