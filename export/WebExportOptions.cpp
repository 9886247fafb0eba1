#include "export/WebExportOptions.h"

UInt8 gWebExportMergeButtonSeries;
