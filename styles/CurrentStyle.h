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
