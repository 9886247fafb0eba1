// The file records of the document's current transfer: the file being written (an
// export's target) and the file being imported. Both start with the default file name.
#pragma once

#include "foundation/files/FileHelpers.h"

extern FileReplyRec gFileReply;
extern FileReplyRec gImportReply;
