// The fields of a stored object record that every reading of one (the contents file and
// pasted or dropped pictures) takes over into the object it makes; everything else keeps
// the new object's values or is the reader's own business.
#pragma once

#include "model/ObjectRecords.h"

namespace lv {
// Grouping, paint type, oversampling (only a valid rate), the converted and transparent
// picture switches and the caps switches; read from records of every version.
void take_stored_drawing_fields(ObjectRec& o, const ObjectRec& s);
// Opacity (at most 100), background and die-cut switches, the user's name (at most 23
// characters) and z-order, rotation, container top margin, line tightness and the two
// spare fields; only current records hold them.
void take_stored_appearance_fields(ObjectRec& o, const ObjectRec& s);
}
