// The style browser: a floating window that shows every entry of the style library as a
// thumbnail in a grid, the chosen entry large beside it, and the controls that pick the
// entry from the library's menu, the font of text samples, the sample size and the
// sample's background. Choosing an entry applies it to the selected styled objects, or,
// with none selected, loads it into the style workshop. Its library maintenance area
// cuts, copies, pastes, inserts, appends, renames, restores and renders entries again.
#pragma once

#include "model/ModelTypes.h"
#include "panels/GridBrowserWindow.h"
#include "platform/toolbox/MacWindows.h"

#include <string>

struct StyleRecord;

// What the browser keeps between its uses, read by the workshop and the style views.
struct StyleBrowserState {
    // The item of the style library menu the style popup shows: entry i is item i + 3.
    UInt16 stylePopupItem = 3;
    // The item of the Font menu whose font the text samples are drawn in.
    UInt16 styleFontMenuItem = 1;
    // The entry the selected-style box shows, and the same as a 16-bit index.
    UInt32 selectedStyleCell = 0;
    SInt16 selectedStyleIndex16 = 0;
};
extern StyleBrowserState gStyleBrowserState;
inline UInt16& gStylePopupItem = gStyleBrowserState.stylePopupItem;
inline UInt16& gStyleFontMenuItem = gStyleBrowserState.styleFontMenuItem;
inline UInt32& gSelectedStyleCell = gStyleBrowserState.selectedStyleCell;
inline SInt16& gSelectedStyleIndex16 = gStyleBrowserState.selectedStyleIndex16;

class StyleBrowserWindow;

class ZQStyleBrowser : public GridBrowserWindow::Client {
public:
    // The one browser, made on first use with its (hidden) window.
    ~ZQStyleBrowser() override;
    ZQStyleBrowser(const ZQStyleBrowser&) = delete;
    ZQStyleBrowser& operator=(const ZQStyleBrowser&) = delete;

    static ZQStyleBrowser* sharedStyleBrowser();
    // The browser's floating window; none when the window could not be made.
    WindowRef window() const;
    GridBrowserWindow* browserWindow() const;

    // Chooses entry `index`: applied to the selection, else loaded into the workshop.
    // An index outside the library chooses nothing. False when nothing was chosen.
    bool setSelectedStyle(SInt32 index);
    SInt32 selectedStyle() const { return m_selected; }
    // Brings the window up to date after the browser's state changed: the popup item
    // names the entry to choose (held to the last entry), which is then chosen.
    void setStyleBrowserForNewGlobals();
    // Redraws the window after the library changed.
    void refresh();

    // The style popup's and the font popup's titles ("" when their item has no text).
    std::string styleTitle() const;
    std::string fontTitle() const;
    // A choice from the style popup (an item of the style library menu) or the font popup
    // (an item of the Font menu): the entry is chosen; the font renders its sample again.
    void chooseStylePopupItem(UInt16 item);
    void chooseFontMenuItem(UInt16 item);
    // The sample size the grid draws entries at (24-240 points).
    double styleSize() const;
    void setStyleSize(double size);

    // The library maintenance area: opening it parks the document's selection (so that
    // choices load the workshop) and grows the window; closing brings both back.
    void disclosureToggle(bool expanded);
    bool expanded() const { return m_expanded; }
    // The area's commands on the chosen entry.
    void copyStyle();
    void cutStyle();
    void pasteStyle();
    void insertNewStyle();
    void appendNewStyle();
    // Beeps and changes nothing when the program's own library has no such entry.
    void restoreSelectedStyleToDefault();
    // The sample background, 1-3, of the chosen entry.
    void changeSampleBackground(SInt32 tag);
    // Renders every entry's sample again, entry by entry; a mouse press stops it.
    void rebuildSamplesInSelectedFont();
    // Stores `name` as the chosen entry's name (cut to 31 UTF-8 bytes at a character
    // boundary), writes the library and reads it again. False when nothing was stored.
    bool renameStyle(const std::string& name);
    // The chosen entry's name as UTF-8.
    std::string styleName(SInt32 index) const;

    UInt32 itemCount() const override;
    SInt32 selectedItem() const override { return m_selected; }
    void drawItem(UInt32 index, const Rect& cell) override;
    void chooseItem(UInt32 index, UInt32 clicks) override;
    void beginDrawing() override;
    void endDrawing() override;
    void headerClicked(Point where) override;
    std::string headerText() const override;
    SInt16 sideWidth() const override;
    void drawSide(const Rect& side) override;
    SInt16 footerHeight() const override;
    bool commandArrowsScroll() const override { return false; }

private:
    ZQStyleBrowser();
    // Draws entry `index`'s thumbnail and its label into `cell`; big for the side box.
    void drawSample(SInt16 index, const Rect& cell, bool big);
    // Draws entry `index` on the browser's text sample, in the font of the font popup, into
    // `picture`; false (nothing drawn) when there is no such font or sample.
    bool drawTextSample(SInt16 index, const Rect& picture);
    void drawLabel(SInt16 index, const Rect& picture, const Rect& inner, SInt16 fontSize, SInt32 background);
    // The text the side box shows the chosen entry on, made on first use; it stands in a
    // list of its own, never in a document's.
    ObjectRecHandle textSample();

    StyleBrowserWindow* m_window = nullptr;
    SInt32 m_selected = 0;
    bool m_expanded = false;
    UInt16 m_keptPopupItem = 0;
    ObjectRecHandle m_textSample = nullptr;
};

// The browser's plain functions.
// Sends the shared browser setStyleBrowserForNewGlobals.
void RefreshStyleBrowserFromGlobals();
// After the library changed: the chosen entry's sample is rendered again when it has no
// thumbnail, the style menus are rebuilt and the browser follows. Returns 0.
SInt32 RefreshStyleLibraryAfterEdit(SInt32 drawLabel);
// 1 when a style record taken from outside (a library file, the clipboard) is fit to
// enter the library: its shader cell, fill-series kind, sample background and thumbnail
// ids in range; 0 otherwise.
SInt32 ValidateStyleRecord(const StyleRecord* style);
// The style grid's start-up hook; does nothing.
void EmptyLibraryHook();

namespace lv {
// Removes the last character of a UTF-8 text, all its bytes.
void drop_last_character(std::string& text);
// Closes the browsers' windows and forgets the browsers; the next use makes them anew.
void reset_browsers();
}
