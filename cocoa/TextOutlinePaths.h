// Outline paths of a text object built by the Cocoa text layout.
#pragma once

#include "model/ObjectKinds.h"
#include "platform/core/Memory.h"

// The cached outline path of a text object from its laid-out text.
void MakeFlatPathFromCocoaText(ObjectRecHandle h);
// The text's outlines set along the custom path into `path`.
void MakeCustomPathFromCocoaText(ObjectRecHandle h, Handle path, Boolean flag);
