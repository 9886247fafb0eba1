// What earlier folders may use of documents/ in their own headers: its record types.
#pragma once

#include "documents/records/DocTemplate.h"
#include "documents/records/DocumentFileRecords.h"
