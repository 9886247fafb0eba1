// Style record repairs of the records branch and the record-extension initialiser of the
// document reader, called when a style is made current or stored.
//
// FIXME: the style record code of the records branch provides these under the same names;
// this file goes away when it reaches main.
#pragma once

#include "styles/StyleRecord.h"

void ValidateGlossInfo(ExtraStyleInfo* info);
void ValidateShaderFillInfo(ShaderFillInfo* info);
void ValidateTileInfo(TileInfo* tile);
void InitStyleRecordExtension(StyleRecord* record);
