// The program's own default style set: the styles a first start puts into the user's
// style library ('STYL' 26000 of the program's resource file). Entry 0 is the style of
// every new shape and text, so it has to look finished on both.
#pragma once

#include "platform/core/Memory.h"
#include "styles/StyleRecord.h"

constexpr ResID kDefaultStyleSetID = 26000;
// Library block layout: count at bytes 0 and 2, capacity at byte 4, the leading record at
// byte 62, a second one at byte 874, entries from byte 1686.
constexpr Size kStyleSetHeaderBytes = 1686;
constexpr Size kStyleSetLeadingRecord = 62;
constexpr Size kStyleSetSlotMinusOne = 874;

// The number of styles in the default set.
SInt16 DefaultStyleCount();
// Style `index` of the default set (a cleared record and false outside the set).
Boolean MakeDefaultStyle(SInt16 index, StyleRecord* out);
// A new block of the library layout holding the whole default set, in host byte order;
// null when memory runs out.
Handle NewDefaultStyleSet();
