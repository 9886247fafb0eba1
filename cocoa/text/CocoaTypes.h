// What earlier folders may use of cocoa/ from the engine: the text-object storage and
// layout (cocoa/text/, built into the engine library) and the calls the object model makes
// to the text editor and the typesetting palette, which do nothing until the editor is
// linked. The editor and the controller themselves are in cocoa/CocoaServices.h.
#pragma once

#include "cocoa/text/ContainerPivots.h"
#include "cocoa/text/ContainerShapeTable.h"
#include "cocoa/text/DistortionSettings.h"
#include "cocoa/text/EditorCalls.h"
#include "cocoa/text/ObjectTextBridge.h"
#include "cocoa/text/PlainFunctionBridge.h"
#include "cocoa/text/TextOutlinePaths.h"
