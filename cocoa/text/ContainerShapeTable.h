// The 45 container shapes new text containers take, with the panel shape, number and the
// style and shape values the tools and the editor use when they make a container; and
// file names not yet used in a folder.
#pragma once

#include "platform/core/MacTypes.h"

#include <optional>
#include <string>

#pragma pack(push, 2)
struct ContainerShapeDefaults {
    UInt32 shapeKind;      // 0, 3, 4 (arc), 7 (custom path) or 8 (glyph preset)
    UInt32 shapeNumber;    // custom path number or glyph-tool preset index
    SInt16 shapeParameter; // style-library entry of the new panel
    SInt16 styleIndex;     // style-library entry of the container's text
    SInt16 levelValue;     // the panel's opacity in percent
    SInt16 arcStart;       // degrees
    SInt16 arcAngle;       // degrees
    SInt16 arcParameter;
};
#pragma pack(pop)
static_assert(sizeof(ContainerShapeDefaults) == 20);

constexpr SInt32 kContainerShapeCount = 45;
extern const ContainerShapeDefaults kContainerShapeTable[kContainerShapeCount];
// The current container shape (0 to 44; other values use row 1).
extern SInt32 gCurContainerShape;

// Each pointer given receives its field of the current shape's row.
void GetToolObjectDefaults(UInt32* shapeKind, UInt32* shapeNumber, SInt16* shapeParameter, SInt16* styleIndex,
    SInt16* levelValue, SInt16* arcStart, SInt16* arcAngle, SInt16* arcParameter);

// The folder joined with "name.ext", else "name n.ext" for the first n from 1 not used
// there. Nullopt
// (instead of giving up the program) when the folder holds 999 of them already.
std::optional<std::string> MakeUniqueFileName(const std::string& fileName, const std::string& folder);
