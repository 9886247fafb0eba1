// The active object: making an object active loads its style, shape options and text
// parameters into the current settings; the text settings are written back on request.
#pragma once

#include "model/ObjectKinds.h"

// Makes the object active (the head when it is not in the list) and loads its settings.
void SetActiveObject(ObjectRecHandle h);
void LoadObjectSettings(ObjectRecHandle h);
void StoreTextSettingsInObject(ObjectRecHandle h);
void UpdateActiveContentHandle();
void LoadShapeOptionFlags(const DistortionRec* shape);
void SyncShapeFlagsToFixedShape();
// 0.0 for 0, 0.9 for 1, 1.0 otherwise.
Float32 GetHyphenationFactor(unsigned setting);
UInt8 GetNewTextOptionFlag();
