#include "platform/core/TextEdit.h"

#include <cstring>

TEHandle TENew(const Rect* destRect, const Rect* viewRect)
{
    Handle text = NewHandle(0);
    if (!text)
        return TEHandle();
    TEHandle te(NewHandleClear(sizeof(TERec)));
    if (!te) {
        DisposeHandle(text);
        lv::set_mem_error(memFullErr);
        return TEHandle();
    }
    TERec* r = *te;
    r->destRect = *destRect;
    r->viewRect = *viewRect;
    r->hText = text;
    r->lineHeight = 16;
    r->fontAscent = 12;
    r->txSize = 12;
    return te;
}

void TEDispose(TEHandle te)
{
    if (!te || !*te)
        return;
    if ((*te)->hText)
        DisposeHandle((*te)->hText);
    DisposeHandle(te);
}

void TESetText(const void* text, SInt32 length, TEHandle te)
{
    if (!te || !*te || length < 0)
        return;
    Handle h = (*te)->hText;
    SetHandleSize(h, length);
    if (MemError() != noErr)
        return;
    if (length)
        std::memcpy(*h, text, size_t(length));
    (*te)->teLength = SInt16(length > 0x7FFF ? 0x7FFF : length);
}

Handle TEGetText(TEHandle te) { return te && *te ? (*te)->hText : Handle(); }
