#include "foundation/files/TemplatesFolder.h"

FSRef gTemplatesFolderRef {};
Boolean gTemplatesFolderFound = false;

void lv::reset_templates_folder()
{
    gTemplatesFolderRef = {};
    gTemplatesFolderFound = false;
}
