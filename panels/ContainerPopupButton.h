// The container popup button: the picture of the current container shape (the shape new
// text containers take) with a small arrow at its right; a press pops up the container
// grid menu the tool palette uses, and the cell chosen becomes the current container of
// the button and of the tool palette alike. Panels place one where text flows into a
// container (the media library's song lists).
#pragma once

#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Menus.h"

class ZQCustomPopUpButton {
public:
    ZQCustomPopUpButton();
    ~ZQCustomPopUpButton();
    ZQCustomPopUpButton(const ZQCustomPopUpButton&) = delete;
    ZQCustomPopUpButton& operator=(const ZQCustomPopUpButton&) = delete;

    // The size the icon is drawn at: 48 by 42 points at first.
    Point iconSize() const { return m_iconSize; }
    void setIconSize(Point size) { m_iconSize = size; }
    Boolean showsMenuWhenIconClicked() const { return m_showsMenu; }
    void setShowsMenuWhenIconClicked(Boolean shows) { m_showsMenu = shows; }
    // The container picture shown; null while the library has none.
    PicHandle iconImage() const { return m_icon; }

    // The icon becomes picture 3100 + the current container of the container library; a
    // missing picture keeps the icon there was.
    void setIconImageForCurContainer();
    // The button's width for its icon and arrow.
    SInt16 width() const;
    // Draws the icon and the arrow at the frame's top-left, into the current port; with
    // `pressed` the composite is darkened as a pushed button.
    void drawWithFrame(const Rect& frame, Boolean pressed = false) const;
    // A press in the button whose frame is `globalFrame`: the container grid menu pops up
    // with its first item at the button's lower edge, a width to the right of its left
    // edge; the item chosen (counted from 1) becomes container n - 1. The icon follows in
    // any case. Answers the item chosen, 0 for none.
    SInt16 trackMouse(const Rect& globalFrame, MenuRef gridMenu);

private:
    Point m_iconSize { 42, 48 };
    Boolean m_showsMenu = true;
    PicHandle m_icon = nullptr;
};

// The picture resource of a container (0 to 44) in the container library.
constexpr SInt16 kContainerPictureBase = 3100;
// Makes container n (0 to 44) the current container of new text containers and of the
// tool palette's container tool.
void SetCurrentContainerShape(SInt32 n);
