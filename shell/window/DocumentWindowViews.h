// The layout of a document window's views (the scroll view with the page view and its
// bars, the two rulers and their corner). The content rectangle and the layout request
// are model/PageViewRecord.h's.
#pragma once

#include "model/PageViewRecord.h"
#include "model/WindowControlBlock.h"

namespace lv {
// Layouts requested since start, for tests.
unsigned document_layout_count();
}
