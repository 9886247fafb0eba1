// The save panel that asks where a PDF goes, as the printing commands that write a PDF
// instead of printing use it.
#pragma once

#include <string>

namespace lv {

// Runs the "Save as PDF" panel with the suggested file name; answers the chosen path
// (".pdf" added when the name has no extension), empty when the user cancelled.
std::string ask_pdf_save_path(const std::string& suggestedName);

}
