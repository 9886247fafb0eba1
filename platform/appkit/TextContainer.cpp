/*
 * Clips proposed line rects to the container's rectangle, and detaches a container from its layout
 * manager when it is destroyed.
 */
#include "platform/appkit/TextContainer.h"

#include "platform/appkit/LayoutManager.h"

#include <algorithm>

NSTextContainer::~NSTextContainer()
{
    if (m_manager)
        m_manager->removeTextContainer(this);
}

NSRect NSTextContainer::lineFragmentRectForProposedRect(NSRect proposed, NSRect* remaining)
{
    if (remaining)
        *remaining = NSMakeRect(0, 0, 0, 0);
    // A line must fit in full: in a container 100 high, one at y 90 with height 14 gets zero
    // width.
    if (proposed.origin.y + proposed.size.height > m_size.height)
        return NSMakeRect(proposed.origin.x, proposed.origin.y, 0, proposed.size.height);
    const float left = std::max(proposed.origin.x, 0.f);
    const float right = std::min(proposed.origin.x + proposed.size.width, m_size.width);
    // A proposal wholly to one side makes right less than left, so the width is held at zero.
    return NSMakeRect(left, proposed.origin.y, std::max(right - left, 0.f), proposed.size.height);
}
