/*
 * Keeps one process-wide style record beside loose shape settings. LoadStyleRecordSettings copies
 * a whole record in and repeats its two fill directions in separate globals, which agree with the
 * record until either is written alone.
 */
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


SInt16 gCurTweenIndex;
UInt8 gCurSpikeWackyPercent;
UInt8 gCurInnerPointiness;
UInt8 gCurOuterPointiness;
UInt8 gCurNumOfSides;
UInt8 gCurNumOfSpikes;
UInt8 gCurSpikePerCent;
SInt16 gCurPolygonTweenIndex;
SInt16 gCurPolygonRotation;
UInt8 gCurPanelShapeVariant;
UInt8 gPolygonPopupSetting;
UInt32 gCurShapeToolVariant;
