// The current style settings: the style of the active object, loaded when it becomes
// active and edited by the style tools.
//
// FIXME: the least the object model needs; the styles subsystem completes it (the per-part
// settings, upgrading of older records, effective widths).
#pragma once

#include "styles/StyleRecord.h"

extern StyleRecord gCurrentStyle;
extern SInt32 gCurMainFillDirection;
extern SInt32 gCurShadowFillDirection;

// Upgrades an older record and loads every field into the current style settings.
void MakeStyleRecordCurrent(const StyleRecord* style);
void LoadStyleRecordSettings(const StyleRecord* style);
void StoreCurrentStyleInRecord(StyleRecord* style);

// The current shape settings of the style workshop that mirror the shape fields of the
// style (star and polygon tweening, sides, spikes, the panel shape variant).
extern SInt16 gCurTweenIndex;
extern UInt8 gCurSpikeWackyPercent;
extern UInt8 gCurInnerPointiness;
extern UInt8 gCurOuterPointiness;
extern UInt8 gCurNumOfSides;
extern UInt8 gCurNumOfSpikes;
extern UInt8 gCurSpikePerCent;
extern SInt16 gCurPolygonTweenIndex;
extern SInt16 gCurPolygonRotation;
extern UInt8 gCurPanelShapeVariant;
extern UInt8 gPolygonPopupSetting;
extern UInt32 gCurShapeToolVariant;
