/*
 * Keeps the index of the current container shape with a table of defaults for each shape, and
 * hands out the chosen row's values one by one. Apart from that, it finds a file name not yet
 * taken in a folder by trying numbered variants.
 */
#include "cocoa/text/ContainerShapeTable.h"
#include "platform/files/FileSystem.h"


// A row index into kContainerShapeTable. It may hold a value outside the table, as
// GetToolObjectDefaults checks it on each call.
SInt32 gCurContainerShape = 0;

// clang-format off
const ContainerShapeDefaults kContainerShapeTable[kContainerShapeCount] = {
    { 0, 0, 6, 0, 0, 0, 0, 0 },      { 0, 0, 14, 0, 100, 0, 0, 0 },    { 0, 0, 12, 1, 100, 0, 0, 0 },
    { 0, 0, 14, 74, 100, 0, 0, 0 },  { 0, 0, 14, 75, 100, 0, 0, 0 },   { 0, 0, 14, 76, 100, 0, 0, 0 },
    { 0, 0, 87, 0, 100, 0, 0, 0 },   { 0, 0, 78, 0, 100, 0, 0, 0 },    { 0, 0, 70, 0, 100, 0, 0, 0 },
    { 3, 0, 6, 0, 0, 0, 0, 0 },      { 3, 0, 14, 0, 100, 0, 0, 0 },    { 3, 0, 12, 1, 100, 0, 0, 0 },
    { 3, 0, 14, 74, 100, 0, 0, 0 },  { 3, 0, 14, 75, 100, 0, 0, 0 },   { 3, 0, 14, 76, 100, 0, 0, 0 },
    { 3, 0, 87, 0, 100, 0, 0, 0 },   { 3, 0, 78, 0, 100, 0, 0, 0 },    { 3, 0, 70, 0, 100, 0, 0, 0 },
    { 4, 0, 6, 0, 100, 0, 360, 7800 }, { 4, 0, 6, 0, 100, 180, 180, 7800 }, { 4, 0, 6, 0, 100, 0, 180, 7800 },
    { 7, 30, 14, 0, 100, 0, 0, 0 },  { 7, 18, 21, 24, 100, 0, 0, 0 },  { 7, 19, 80, 0, 100, 0, 0, 0 },
    { 7, 20, 79, 1, 100, 0, 0, 0 },  { 7, 21, 11, 0, 100, 0, 0, 0 },   { 7, 16, 85, 24, 100, 0, 0, 0 },
    { 4, 0, 6, 0, 100, 270, 90, 7800 }, { 4, 0, 6, 0, 100, 0, 90, 7800 }, { 4, 0, 6, 0, 100, 270, 180, 7800 },
    { 7, 7, 24, 0, 100, 0, 0, 0 },   { 7, 8, 14, 0, 100, 0, 0, 0 },    { 7, 9, 18, 0, 100, 0, 0, 0 },
    { 7, 10, 23, 0, 100, 0, 0, 0 },  { 7, 11, 52, 0, 100, 0, 0, 0 },   { 7, 12, 48, 24, 100, 0, 0, 0 },
    { 4, 0, 6, 0, 100, 180, 90, 7800 }, { 4, 0, 6, 0, 100, 90, 90, 7800 }, { 4, 0, 6, 0, 100, 90, 180, 7800 },
    { 8, 7, 21, 24, 100, 0, 0, 0 },  { 7, 0, 6, 0, 100, 0, 0, 0 },     { 8, 17, 14, 18, 100, 0, 0, 0 },
    { 8, 20, 52, 0, 100, 0, 0, 0 },  { 7, 5, 14, 0, 100, 0, 0, 0 },    { 7, 1, 14, 0, 100, 0, 0, 0 },
};
// clang-format on

void GetToolObjectDefaults(UInt32* shapeKind, UInt32* shapeNumber, SInt16* shapeParameter, SInt16* styleIndex,
    SInt16* levelValue, SInt16* arcStart, SInt16* arcAngle, SInt16* arcParameter)
{
    // An index below 0 or past the end uses row 1, not row 0, so the table is never read out of
    // bounds.
    const SInt32 row = gCurContainerShape >= 0 && gCurContainerShape < kContainerShapeCount ? gCurContainerShape : 1;
    const ContainerShapeDefaults& d = kContainerShapeTable[row];
    // Each output may be null, so a caller asks only for the values it needs.
    if (shapeKind)
        *shapeKind = d.shapeKind;
    if (shapeNumber)
        *shapeNumber = d.shapeNumber;
    if (shapeParameter)
        *shapeParameter = d.shapeParameter;
    if (styleIndex)
        *styleIndex = d.styleIndex;
    if (levelValue)
        *levelValue = d.levelValue;
    if (arcStart)
        *arcStart = d.arcStart;
    if (arcAngle)
        *arcAngle = d.arcAngle;
    if (arcParameter)
        *arcParameter = d.arcParameter;
}

// Answers the full path, not just the name. Nothing is created here, so the name stays free only
// until something else takes it.
std::optional<std::string> MakeUniqueFileName(const std::string& fileName, const std::string& folder)
{
    const auto dot = fileName.rfind('.');
    // A dot at the very start is part of the name: ".profile" becomes ".profile 1". Otherwise the
    // last dot counts: "a.tar.gz" becomes "a.tar 1.gz".
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string base = hasExtension ? fileName.substr(0, dot) : fileName;
    const std::string extension = hasExtension ? fileName.substr(dot) : std::string();
    // The first try is the name unchanged, then 1 to 998: "Notes.txt", "Notes 1.txt", "Notes
    // 2.txt".
    for (int n = 0; n < 999; ++n) {
        const std::string candidate = n == 0 ? fileName : base + " " + std::to_string(n) + extension;
        if (!lv::path_exists(lv::join_path(folder, candidate)))
            return lv::join_path(folder, candidate);
    }
    // All 999 candidates exist, so the caller must be ready to get no name.
    return std::nullopt;
}
