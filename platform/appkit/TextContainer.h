// Text containers: the area lines are laid into, in container coordinates (origin top
// left, y down). A subclass that is not a simple rectangle answers each line's fragment
// and, through the remaining rect, where the same line goes on.
#pragma once

#include "platform/cf/NSValues.h"

class NSLayoutManager;

class NSTextContainer {
public:
    explicit NSTextContainer(NSSize size) : m_size(size) { }
    // A container that goes first takes itself out of its layout manager, so the
    // manager never reaches back into a container that is gone.
    virtual ~NSTextContainer();

    NSSize containerSize() const { return m_size; }
    void setContainerSize(NSSize size) { m_size = size; }
    float lineFragmentPadding() const { return m_padding; }
    void setLineFragmentPadding(float padding) { m_padding = padding; }
    void setWidthTracksTextView(bool) { }
    void setHeightTracksTextView(bool) { }
    NSLayoutManager* layoutManager() const { return m_manager; }
    void setLayoutManager(NSLayoutManager* manager) { m_manager = manager; }

    virtual bool isSimpleRectangularTextContainer() const { return true; }
    // The proposed rect clipped to the container; an empty rect when it lies below it.
    // `remaining` is set to the zero rect.
    virtual NSRect lineFragmentRectForProposedRect(NSRect proposed, NSRect* remaining);
    bool containsPoint(NSPoint p) const { return p.x >= 0 && p.y >= 0 && p.x < m_size.width && p.y < m_size.height; }

private:
    NSSize m_size;
    float m_padding = 5;
    NSLayoutManager* m_manager = nullptr;
};
