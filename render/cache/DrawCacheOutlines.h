// The outline list of an object's draw cache as the glyph break reads it: one entry per
// outline part (one per glyph of a rendered text), each with two position numbers, the
// glyph's word and line.
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there
#include "model/ObjectKinds.h"

