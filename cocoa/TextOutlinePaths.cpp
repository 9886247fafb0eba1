#include "cocoa/TextOutlinePaths.h"

// The text layout is not wired to glyph outlines yet: no cached path is built and the
// path handle is left as it was, so callers keep whatever outline they had.
void MakeFlatPathFromCocoaText(ObjectRecHandle) { }

void MakeCustomPathFromCocoaText(ObjectRecHandle, Handle, Boolean) { }
