// Keyboard tests over the key map, length-prefixed string copy, append and
// search-and-replace, number and text conversions, and the fatal-error exit.
#pragma once

#include "platform/core/MacTypes.h"

Boolean IsKeyCodeDown(UInt16 keyCode);
Boolean IsCommandKeyDown();
Boolean IsShiftKeyDown();
Boolean IsCapsLockDown();
Boolean IsOptionKeyDown();
Boolean IsControlKeyDown();

// Copies the length byte and the characters.
void PStringCopy(ConstStr255Param source, StringPtr destination);
// Appends the source's characters to the destination; the result stops at 255 bytes
// (the destination is a Str255), whatever the two lengths are.
void PStringAppend(ConstStr255Param source, StringPtr destination);
// Replaces every occurrence of key in text by replacement; the text keeps at most 255
// bytes. Answers the number of replacements (0, with the text unchanged, when memory
// runs out).
long ReplaceInPString(StringPtr text, ConstStr255Param key, ConstStr255Param replacement);

Fixed StringToFixed(ConstStr255Param text);
// Two decimals ("%1.2f", C locale).
void FixedToString(Fixed value, Str255 text);
Boolean IsNumericString(ConstStr255Param text, Boolean allowDecimalPoint, Boolean forbidComma);
short ParseHexPair(const unsigned char* characters);

void DebugNumberMessage(ConstStr255Param message, long number);
void DebugNumber(long number);
// Ends the program when code is not 0, after formatting the message and the code.
void FatalErrorCheck(OSErr code, ConstStr255Param message);
