// A new document's name and set-up. Its template is the application's default, loaded
// by LoadDocTemplate (PageSetupRecord.h).
#pragma once

#include "documents/DocumentServices.h"  // what other folders call here is declared there
#include "platform/core/MacTypes.h"

