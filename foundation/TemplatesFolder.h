// The folder of the video template pictures, found at start-up: STR# 271 item 11 inside
// the program's support folder.
//
// LV_STANDIN("foundation") FIXME: the least the template drawing needs; start-up locates the folder.
#pragma once

#include "platform/files/Files.h"

extern FSRef gTemplatesFolderRef;
// False until start-up has found the folder.
extern Boolean gTemplatesFolderFound;

namespace lv {
void reset_templates_folder();
}
