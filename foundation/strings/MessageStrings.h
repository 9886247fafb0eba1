// Length-prefixed strings, the message list (STR# 256) and small C-string helpers.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/files/Files.h"

// Destination of every GetMessageString call; valid until the next call.
extern Str255 gMessageString;

// Item `item` of STR# 256 into gMessageString; empty when the list or item is missing.
void GetMessageString(SInt16 item);
// Copies the length byte and the text (overlapping buffers allowed).
void CopyPString(ConstStr255Param source, StringPtr destination);
// Appends as much of the source as fits in 255 bytes; the rest is dropped.
void AppendPString(StringPtr destination, ConstStr255Param source);
void CopyHFSUniStr255(const HFSUniStr255* source, HFSUniStr255* destination);
// Appends a Mac Roman length-prefixed (or C) string to a file-system name; the name is
// unchanged when the result would not fit in 255 units.
void AppendPStringToUniName(ConstStr255Param string, HFSUniStr255* name);
void AppendCStringToUniName(const char* string, HFSUniStr255* name);
// Hex digits from the start of the text; the last eight digits count; 0 for none.
SInt32 HexStringToLong(const char* text);
// Lower-case hex digits without leading zeros, terminated; the buffer holds 9 bytes.
void LongToHexString(SInt32 value, char* buffer);
// Reverses the bytes before the terminator in place.
char* ReverseCString(char* text);
