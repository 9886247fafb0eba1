// What earlier folders may use of documents/ in their own headers: its record types.
#pragma once

#include "documents/DocTemplate.h"
#include "documents/DocumentFileRecords.h"
