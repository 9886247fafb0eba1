// The text editor's document properties panel: the author, company, copyright, title,
// subject, keywords and comment of the front text document, which its rich formats (RTF,
// HTML, Word, Word XML) store. Fields are read from the document when the panel is shown and
// written into it by Apply and when the panel is hidden.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/toolbox/ToolboxTypes.h"

#include <string>

namespace lv::editor {

// The properties the panel edits, in row order, by their key in the document's properties.
inline constexpr const char* kPropertyKeys[] = { "author", "company", "copyright", "title", "subject", "keywords",
    "comment" };

// Makes the panel's window (hidden); null when it cannot be made.
WindowRef make_document_properties_panel();
// Loads the fields from the front text document (empty fields without one).
void load_document_properties();
// Gives the panel (its first field) the keyboard, and takes it back.
void focus_document_properties();
void unfocus_document_properties();
// Writes the fields into the front text document; false without one.
bool apply_document_properties();
// A field's text (tests), by row.
std::string document_property_field(std::size_t row);
void set_document_property_field(std::size_t row, const std::string& text);

}
