// The fields of a stored object record that every reading of one (the contents file and
// pasted or dropped pictures) takes over into the object it makes, and what both do with
// a state they read; everything else keeps the new object's values or is the reader's own
// business.
#pragma once

#include "documents/records/DocumentFileRecords.h"
#include "model/ObjectRecords.h"
#include "platform/core/TextEdit.h"

namespace lv {
// Grouping, paint type, oversampling (only a valid rate), the converted and transparent
// picture switches and the caps switches; read from records of every version.
void take_stored_drawing_fields(ObjectRec& o, const ObjectRec& s);
// Opacity (at most 100), background and die-cut switches, the user's name (at most 23
// characters) and z-order, rotation, container top margin, line tightness and the two
// spare fields; only current records hold them.
void take_stored_appearance_fields(ObjectRec& o, const ObjectRec& s);
// The image series and button fields: the flattened-state flag, the series type, the
// attached-link flag and the duration, button and looping settings.
void take_stored_series_fields(ObjectRec& o, const ObjectRec& s);
// A text's line metrics, justification, font, face, mode and size; the rectangles are the
// reader's, as each places the text its own way.
void take_stored_text_style(TERec& e, const StoredTextEditState& s);
// A state lives only in its series record: it leaves the object list with no links of its
// own, and the current object becomes the head of the list when it was the state.
void keep_state_in_series_only(ObjectRecHandle h);
}
