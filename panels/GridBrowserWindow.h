// The floating window both browsers show their grid in: the cells a client draws, the
// selection frame, and the mouse, wheel and keys that choose and scroll. The client says
// how many items there are, draws one, and takes a choice.
#pragma once

#include "panels/LibraryGrid.h"
#include "views/framework/TWindow.h"

#include <string>

class GridBrowserWindow : public TWindow {
public:
    class Client {
    public:
        virtual ~Client() = default;
        virtual UInt32 itemCount() const = 0;
        virtual SInt32 selectedItem() const = 0;
        // Draws item `index` into `cell` of the window's port (the current port).
        virtual void drawItem(UInt32 index, const Rect& cell) = 0;
        // The user chose item `index` (a click, or an arrow key).
        virtual void chooseItem(UInt32 index, UInt32 clicks) = 0;
        // Around one drawing of the visible cells, for state the cells' drawing changes.
        virtual void beginDrawing() { }
        virtual void endDrawing() { }
        // A click in the band above the grid, in window coordinates.
        virtual void headerClicked(Point) { }
        // The band's text (drawn at its left); empty for no band.
        virtual std::string headerText() const { return {}; }
        // The width of a band at the window's right beside the grid (0 for none), what it
        // shows (drawn into the current port) and a click in it, in window coordinates.
        virtual SInt16 sideWidth() const { return 0; }
        virtual void drawSide(const Rect&) { }
        virtual void sideClicked(Point) { }
        // The height of a band below the grid that holds the client's controls (none
        // without); clicks and keys there go to the controls.
        virtual SInt16 footerHeight() const { return 0; }
        // True when a double click chooses its item again with its click count (the media
        // library enters a folder so); otherwise it goes to the window's delegate.
        virtual bool doubleClickChooses() const { return false; }
        // True when Command-Up and Command-Down move the view to the grid's first and last
        // items (Home and End scroll there in every grid).
        virtual bool commandArrowsScroll() const { return true; }
    };

    // Told of a double click on an item. A grid without one does nothing on a double click,
    // and a drag out of it carries nothing.
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void doubleClickOnItem(UInt32 index) = 0;
        // What a drag that leaves the grid may do (none: it only moves the selection).
        virtual UInt32 draggingSourceOperationMask(bool) const { return 0; }
    };

    // `content` in global coordinates; the grid's items `itemSize` points square.
    GridBrowserWindow(Client& client, CFStringRef title, const Rect& content, double itemSize);
    ~GridBrowserWindow() override;

    lv::LibraryGrid& grid() { return m_grid; }
    void setDelegate(Delegate* delegate) { m_delegate = delegate; }
    Delegate* delegate() const { return m_delegate; }
    // What a drag out of the grid may do: the delegate's answer, none without one.
    UInt32 draggingSourceOperationMask(bool local) const
    {
        return m_delegate ? m_delegate->draggingSourceOperationMask(local) : 0;
    }
    double scroll() const { return m_scroll; }
    // The item size; the share of the grid scrolled away is kept.
    void setItemSize(double size);
    void scrollIntoView(UInt32 index);
    void redraw();
    // The grid's area of the window's content (below the band, above the footer, left of
    // the side band).
    Rect gridArea() const;
    // The side band's area; empty when the client has none.
    Rect sideArea() const;

    // Before the window first shows: it moves down below the current document window's
    // title and menu bars (the document's content starts under them), so that they stay
    // in reach, and right of the tool palette should it stand there. Afterwards the window
    // shows where the user left it.
    void placeForFirstShowing();

    void Close() override;
    void DrawContent() override;
    OSStatus HandleEvent(EventHandlerCallRef callRef, TCarbonEvent& event) override;

private:
    void layout();
    // Draws the cells again once the window system has painted a showing of the window.
    void redrawAfterShowing();
    static void showingTimer(EventLoopTimerRef timer, void* window);
    OSStatus mouseDown(TCarbonEvent& event);
    OSStatus keyDown(TCarbonEvent& event);
    // Follows a press until the release: past 5 points it drags, scrolling the grid while
    // the mouse is above or below it; the release then chooses the item under it.
    void trackDrag(Point down);

    Client& m_client;
    lv::LibraryGrid m_grid;
    double m_scroll = 0; // points of the grid scrolled away above the window
    EventLoopTimerRef m_showingTimer = nullptr;
    Delegate* m_delegate = nullptr;
    bool m_placed = false;
};
