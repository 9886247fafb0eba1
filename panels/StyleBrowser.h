// The style browser: a floating window that shows every entry of the style library as a
// thumbnail in a grid. Choosing an entry applies it to the selected styled objects, or,
// with none selected, loads it into the style workshop.
#pragma once

#include "panels/GridBrowserWindow.h"
#include "platform/toolbox/MacWindows.h"

class ZQStyleBrowser : public GridBrowserWindow::Client {
public:
    // The one browser, made on first use with its (hidden) window.
    ~ZQStyleBrowser() override;
    ZQStyleBrowser(const ZQStyleBrowser&) = delete;
    ZQStyleBrowser& operator=(const ZQStyleBrowser&) = delete;

    static ZQStyleBrowser* sharedStyleBrowser();
    // The browser's floating window; none when the window could not be made.
    WindowRef window() const;

    // Chooses entry `index`: applied to the selection, else loaded into the workshop.
    // An index outside the library chooses nothing. False when nothing was chosen.
    bool setSelectedStyle(SInt32 index);
    SInt32 selectedStyle() const { return m_selected; }
    // Redraws the window after the library changed.
    void refresh();

    UInt32 itemCount() const override;
    SInt32 selectedItem() const override { return m_selected; }
    void drawItem(UInt32 index, const Rect& cell) override;
    void chooseItem(UInt32 index, UInt32 clicks) override;

private:
    ZQStyleBrowser();

    GridBrowserWindow* m_window = nullptr;
    SInt32 m_selected = 0;
};

namespace lv {
// Closes the browsers' windows and forgets the browsers; the next use makes them anew.
void reset_browsers();
}
