/*
 * Defines the two shared reply records, both starting out zeroed.
 */
#include "foundation/files/FileReplies.h"

FileReplyRec gFileReply {};
FileReplyRec gImportReply {};
