// The glyph browser: a floating window that shows every glyph of the glyph tool's font
// in a grid, with a popup band above it that chooses the font from the Font menu and a
// band beside it with the chosen glyph drawn large and the font's glyph counts. Choosing
// a glyph makes it the glyph the glyph tool draws and picks the glyph tool.
#pragma once

#include "panels/GlyphToolState.h"
#include "panels/GridBrowserWindow.h"
#include "platform/toolbox/MacWindows.h"

#include <memory>
#include <string>

// The glyph chosen in the browser, in one cell that the browser's glyph grid makes when
// it is first made (choosing preset 0's font and glyph); null until then.
extern UInt32* gSelectedGlyphCell;

class ZQGlyphBrowser : public GridBrowserWindow::Client {
public:
    ~ZQGlyphBrowser() override;
    ZQGlyphBrowser(const ZQGlyphBrowser&) = delete;
    ZQGlyphBrowser& operator=(const ZQGlyphBrowser&) = delete;

    // The one browser, made on first use with its (hidden) window and its glyph grid's cell.
    static ZQGlyphBrowser* sharedGlyphBrowser();
    // The browser's floating window; none when the window could not be made.
    WindowRef window() const;
    GridBrowserWindow* browserWindow() const { return m_window; }

    // Shows glyph g as the chosen one: the preview and the counts are drawn again and the
    // grid selects it.
    void setSelectedGlyph(UInt32 g);
    // The grid's selection: the cell holds it, the browser's font becomes the glyph-path
    // font and g the tool's glyph, and the grid scrolls it into view. Nothing for the
    // glyph already selected.
    void setSelectedGlyphIndex(UInt32 g);
    UInt32 selectedGlyphIndex() const { return m_selected; }
    // Takes the font, glyph and counts from the glyph tool's state (after a preset or a
    // font was chosen elsewhere): a glyph the font lacks becomes glyph 40.
    void setGlyphBrowserForNewGlobals();
    // The font popup's choice: item of the Font menu.
    void chooseFontMenuItem(UInt16 item);

    // The popup's title: the text of the font menu item the browser shows.
    std::string fontTitle() const;
    // The info box: "Total Glyphs: %u \n Mapped Characters: %u \n Selected Glyph ID: %u \n".
    std::string infoText() const;

    UInt32 itemCount() const override;
    SInt32 selectedItem() const override { return SInt32(m_selected); }
    void drawItem(UInt32 index, const Rect& cell) override;
    void chooseItem(UInt32 index, UInt32 clicks) override;
    void beginDrawing() override;
    void endDrawing() override;
    void headerClicked(Point where) override;
    std::string headerText() const override;
    SInt16 sideWidth() const override;
    void drawSide(const Rect& side) override;
    void sideClicked(Point where) override;

private:
    ZQGlyphBrowser();

    GridBrowserWindow* m_window = nullptr;
    UInt32 m_selected = 0;
    // What a drawing of the cells changes and puts back.
    std::unique_ptr<class KeepGlyphTool> m_kept;
};

// The glyph tool's plain functions that reach the browser.
// gGlyphFontMenuItem := the font menu item of the current preset's font; then the browser
// follows the globals.
void SetGlyphBrowserGlyphFromTool();
void RefreshGlyphBrowserFromGlobals();
// The toolbar's glyph popup and the tool palette's glyph button are drawn again.
void RedrawGlyphToolPopup();
// gGlyphFontMaxGlyph := the number of glyphs of the font of gGlyphFontMenuItem - 1 (left
// as it is without such a font). Returns 1.
SInt32 UpdateGlyphFontMaxGlyph();
// The Font menu was filled again: the presets' font items are looked up again and the
// browser shows its font's item.
void GlyphFontMenuRebuilt();
