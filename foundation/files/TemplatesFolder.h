// The folder of the construction template pictures: the library folder's second
// subfolder (STR# 271 item 11), set by FindLibrarySubfolder11 when start-up locates the
// program's folders.
#pragma once

#include "platform/files/Files.h"

extern FSRef gTemplatesFolderRef;
// False until start-up has found the folder.
extern Boolean gTemplatesFolderFound;

namespace lv {
void reset_templates_folder();
}
