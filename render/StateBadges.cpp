#include "render/StateBadges.h"

void GetStateBadgeRects(const Rect* r, SInt32, SInt32, Boolean, Rect* popup, Rect* previous, Rect* next, SInt32)
{
    SInt16 top = SInt16(r->top - kStateBadgeHeight);
    SInt16 left = r->left;
    *popup = Rect { top, left, r->top, SInt16(left + kStateBadgePopupWidth) };
    *previous = Rect { top, popup->right, r->top, SInt16(popup->right + kStateBadgeArrowWidth) };
    *next = Rect { top, previous->right, r->top, SInt16(previous->right + kStateBadgeArrowWidth) };
}
