// A count of the changes to what objects draw that their records' own bytes need not show
// (a style, text or picture edited in place), so that a kept image of the page knows when
// it is out of date. MarkObjectChanged counts; so may anything else that alters drawing.
#pragma once

#include <cstdint>

namespace lv {
inline std::uint32_t g_objectDrawingEdits = 0;
}
