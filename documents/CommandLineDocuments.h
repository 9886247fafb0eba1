// Files given on the command line arrive as an open-documents request: each is opened
// as a document (a package or a flat contents file) into a document of its own.
#pragma once

#include <cstdio>

namespace lv {
// Opens each path; writes one line per file to `report` (the object count, or the reason
// it could not be opened). 0 when every file opened, else 1.
int open_command_line_documents(int count, const char* const* paths, std::FILE* report);
}
