/*
 * Holds the templates folder's reference and its found flag, and registers a reset that clears
 * both together.
 */
#include "foundation/files/TemplatesFolder.h"

#include "foundation/ResetRegistry.h"

FSRef gTemplatesFolderRef {};
Boolean gTemplatesFolderFound = false;

void lv::reset_templates_folder()
{
    gTemplatesFolderRef = {};
    gTemplatesFolderFound = false;
}
const lv::RegisterReset g_reset_templates_folder("templates folder", 410, lv::reset_templates_folder);
