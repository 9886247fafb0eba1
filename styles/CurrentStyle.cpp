#include "styles/CurrentStyle.h"

StyleRecord gCurrentStyle;
SInt32 gCurMainFillDirection;
SInt32 gCurShadowFillDirection;

void LoadStyleRecordSettings(const StyleRecord* style)
{
    gCurrentStyle = *style;
    gCurMainFillDirection = style->mainFillDirection;
    gCurShadowFillDirection = style->ShadowFillDirection;
}

void MakeStyleRecordCurrent(const StyleRecord* style) { LoadStyleRecordSettings(style); }

void StoreCurrentStyleInRecord(StyleRecord* style) { *style = gCurrentStyle; }
