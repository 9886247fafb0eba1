// The current style as a record (a mirror of the current style settings that the object
// model and the tools read and save), and the shape settings of the style workshop.
#pragma once

#include "styles/StyleRecord.h"
#include "styles/StyleSettingsRules.h"

// The record last made current or stored; the settings themselves are
// gCurrentStyleSettings (styles/CurrentStyleSettings.h).
extern StyleRecord gCurrentStyle;
extern SInt32 gCurMainFillDirection;
extern SInt32 gCurShadowFillDirection;

// Copies the record into the mirror (MakeStyleRecordCurrent and StoreCurrentStyleInRecord
// do it too).
void LoadStyleRecordSettings(const StyleRecord* style);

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
