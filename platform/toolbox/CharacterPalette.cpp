/*
 * Shows a floating table of one Unicode block's characters and types the chosen one into whatever
 * has the keyboard. A change in the combo box, or showing the palette, leads to refresh, which
 * fills the grid from kBlocks in the font panel's font. A click in the grid goes through select to
 * the preview; a double click or the button goes through choose to character_palette_choose. While
 * input is scripted, or when there is no host to make a window, g_state remembers whether the
 * palette counts as shown.
 */
#include "platform/toolbox/CharacterPalette.h"

#include "platform/toolbox/FontChooser.h"
#include "platform/toolbox/FontChooser_p.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/WindowHost.h"
#include "platform/toolbox/WindowLevels_p.h"

#include <QChar>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// Both ends of the range belong to the block: 0xFB00 to 0xFB06 is seven code points.
struct Block {
    const char* name;
    char32_t first, last;
};

// The blocks a designer reaches for: accented letters, punctuation and typographic marks,
// symbols, ornaments.
constexpr Block kBlocks[] = {
    { "Latin-1 Supplement", 0x00A1, 0x00FF },
    { "Latin Extended-A", 0x0100, 0x017F },
    { "Latin Extended-B", 0x0180, 0x024F },
    { "General Punctuation", 0x2000, 0x205E },
    { "Currency Symbols", 0x20A0, 0x20C0 },
    { "Letterlike Symbols", 0x2100, 0x214F },
    { "Number Forms", 0x2150, 0x218B },
    { "Arrows", 0x2190, 0x21FF },
    { "Mathematical Operators", 0x2200, 0x22FF },
    { "Geometric Shapes", 0x25A0, 0x25FF },
    { "Miscellaneous Symbols", 0x2600, 0x26FF },
    { "Dingbats", 0x2700, 0x27BF },
    { "Greek and Coptic", 0x0370, 0x03FF },
    { "Cyrillic", 0x0400, 0x04FF },
    { "Alphabetic Presentation Forms", 0xFB00, 0xFB06 },
};

// Walks the whole range in order and leaves out what has no visible form or no assignment, so the
// result can be shorter than the range: U+00AD, the soft hyphen, is dropped from Latin-1
// Supplement, which leaves 94 of its 95 code points.
std::u32string block_characters(const Block& b)
{
    std::u32string out;
    for (char32_t c = b.first; c <= b.last; ++c)
        if (QChar::isPrint(c) && QChar::category(c) != QChar::Other_NotAssigned)
            out.push_back(c);
    return out;
}

struct State {
    bool shownWithoutHost = false;
};
State g_state;

// A code point above U+FFFF would come out as two UTF-16 units, so the result's length is not a
// count of characters.
QString text_of(char32_t c) { return QString::fromUcs4(&c, 1); }

// The table of one block's characters: a click selects one, a double click chooses it.
class CharacterGrid : public QWidget {
public:
    static constexpr int kColumns = 12, kCell = 30;

    // Either callback may be left empty; the mouse handlers test before calling.
    std::function<void(char32_t)> selected, chosen;

    // Replaces the table and drops the selection without calling selected, so the owner has to
    // clear its own idea of the current character, as PaletteWindow::refresh does.
    void set_characters(std::u32string characters, const QFont& font)
    {
        m_characters = std::move(characters);
        m_font = font;
        m_font.setPixelSize(18);
        const QFontMetricsF metrics(m_font);
        m_inFont.assign(m_characters.size(), false);
        for (std::size_t i = 0; i < m_characters.size(); ++i)
            m_inFont[i] = metrics.inFontUcs4(m_characters[i]);
        m_selected = -1;
        // Rounds up to whole rows: 94 characters give (94 + 11) / 12 = 8. The extra pixel in each
        // direction below holds the closing border, since drawRect paints one pixel beyond the
        // cell's width and height.
        const int rows = (int(m_characters.size()) + kColumns - 1) / kColumns;
        setFixedSize(kColumns * kCell + 1, std::max(1, rows) * kCell + 1);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setFont(m_font);
        for (int i = 0; i < int(m_characters.size()); ++i) {
            // Index 25 is column 1 of row 2, so its cell starts at (30, 60). index_at does the
            // reverse and must change together with this.
            const QRect cell((i % kColumns) * kCell, (i / kColumns) * kCell, kCell, kCell);
            if (i == m_selected)
                p.fillRect(cell, palette().color(QPalette::Highlight));
            else if (!m_inFont[std::size_t(i)])
                p.fillRect(cell, QColor(0xEE, 0xEE, 0xEE)); // drawn from another font
            p.setPen(QColor(0xC8, 0xC8, 0xC8));
            p.drawRect(cell);
            p.setPen(i == m_selected ? palette().color(QPalette::HighlightedText) : QColor(Qt::black));
            p.drawText(cell, Qt::AlignCenter, text_of(m_characters[std::size_t(i)]));
        }
    }
    // A press beyond the last character keeps the earlier selection.
    void mousePressEvent(QMouseEvent* e) override
    {
        const int i = index_at(e->position().toPoint());
        if (i < 0)
            return;
        m_selected = i;
        update();
        if (selected)
            selected(m_characters[std::size_t(i)]);
    }
    // Qt delivers an ordinary press before the double click, so the cell is already selected by
    // the time it is chosen here.
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        const int i = index_at(e->position().toPoint());
        if (i >= 0 && chosen)
            chosen(m_characters[std::size_t(i)]);
    }

private:
    // The index under a point, or -1 where there is no character. The test on the right edge
    // matters: x = 360 is the closing border and would otherwise count as the first cell of the
    // next row. The point (65, 40) gives 1 * 12 + 2 = 14.
    int index_at(QPoint at) const
    {
        if (at.x() < 0 || at.y() < 0 || at.x() >= kColumns * kCell)
            return -1;
        const int i = (at.y() / kCell) * kColumns + at.x() / kCell;
        return i < int(m_characters.size()) ? i : -1;
    }
    std::u32string m_characters;
    // Parallel to m_characters; set_characters refills both, and paintEvent indexes them alike.
    std::vector<bool> m_inFont;
    QFont m_font;
    int m_selected = -1;
};

class PaletteWindow : public QWidget {
public:
    PaletteWindow()
    {
        setWindowTitle(QStringLiteral("Characters"));
        // The palette never takes the keyboard: the text being edited keeps it, and a
        // character chosen here is typed there.
        setWindowFlags(Qt::Tool | Qt::WindowDoesNotAcceptFocus);
        setAttribute(Qt::WA_ShowWithoutActivating);
        auto* layout = new QVBoxLayout(this);
        // The widgets are made without a parent; the layout and the scroll area take them over, so
        // they are destroyed with this window.
        m_blocks = new QComboBox;
        for (const Block& b : kBlocks)
            m_blocks->addItem(QString::fromLatin1(b.name));
        layout->addWidget(m_blocks);
        auto* scroll = new QScrollArea;
        m_grid = new CharacterGrid;
        scroll->setWidget(m_grid);
        scroll->setFixedWidth(CharacterGrid::kColumns * CharacterGrid::kCell + 24);
        scroll->setMinimumHeight(6 * CharacterGrid::kCell);
        layout->addWidget(scroll, 1);
        auto* row = new QHBoxLayout;
        m_preview = new QLabel;
        m_preview->setFixedSize(56, 56);
        m_preview->setAlignment(Qt::AlignCenter);
        m_preview->setFrameShape(QFrame::Box);
        m_code = new QLabel;
        m_insert = new QPushButton(QStringLiteral("Insert"));
        m_insert->setEnabled(false);
        row->addWidget(m_preview);
        row->addWidget(m_code, 1);
        row->addWidget(m_insert);
        layout->addLayout(row);
        // Has to follow the layout calls, because findChildren sees only widgets that already have
        // this window as an ancestor.
        for (QWidget* w : findChildren<QWidget*>())
            w->setFocusPolicy(Qt::NoFocus);
        // Connected after the blocks are added: the first addItem changes the current index, and
        // refresh would then run before the grid exists.
        QObject::connect(m_blocks, &QComboBox::currentIndexChanged, [this](int) { refresh(); });
        QObject::connect(m_insert, &QPushButton::clicked, [this] {
            if (m_current)
                choose(m_current);
        });
        m_grid->selected = [this](char32_t c) { select(c); };
        m_grid->chosen = [this](char32_t c) { choose(c); };
        refresh();
    }

    // The characters in the font the font panel shows now.
    void refresh()
    {
        const std::string family = lv::font_panel_family();
        QFont font = family.empty() ? QFont() : QFont(lv::listed_font_family(family, lv::font_panel_face()));
        // An empty choice in the combo box is index -1, which becomes the first block.
        const int index = std::clamp(m_blocks->currentIndex(), 0, int(std::size(kBlocks)) - 1);
        m_grid->set_characters(block_characters(kBlocks[index]), font);
        m_previewFont = font;
        m_previewFont.setPixelSize(36);
        m_preview->setFont(m_previewFont);
        // The grid has just lost its highlight, so the current character goes too; otherwise
        // Insert would still type one from the earlier table.
        select(0);
    }

private:
    // Zero means that nothing is selected: it disables Insert and empties both labels. Codes are
    // padded to four digits, so 0xE9 reads U+00E9.
    void select(char32_t c)
    {
        m_current = c;
        m_insert->setEnabled(c != 0);
        m_preview->setText(c ? text_of(c) : QString());
        m_code->setText(c ? QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper() : QString());
    }
    static void choose(char32_t c)
    {
        // The view passed on points into this string, which therefore has to live until the call
        // returns.
        const QString text = text_of(c);
        lv::character_palette_choose(
            std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
    }

    QComboBox* m_blocks;
    CharacterGrid* m_grid;
    QLabel* m_preview;
    QLabel* m_code;
    QPushButton* m_insert;
    QFont m_previewFont;
    char32_t m_current = 0;
};

// Made at most once and then only hidden and shown again, so it keeps its block and position.
PaletteWindow* g_window = nullptr;

PaletteWindow* window()
{
    // An existing window is returned even while a script drives the input, so callers that must
    // not touch it then have to check for that themselves. The result is null when none exists and
    // none can be made.
    if (g_window || !lv::host_available() || lv::input::scripted())
        return g_window;
    g_window = new PaletteWindow;
    lv::host_keep_floating(g_window);
    return g_window;
}

}

void lv::show_character_palette()
{
    if (PaletteWindow* w = window(); w && !lv::input::scripted()) {
        // The font panel may have changed while the palette was hidden.
        w->refresh();
        static bool placed = false;
        if (!placed) {
            // First shown at the right of the screen, below the toolbar and clear of a
            // document's title and menu bars there (its close box, its menu titles);
            // then wherever the user left it.
            placed = true;
            Rect bounds {};
            if (GetAvailableWindowPositioningBounds(nullptr, &bounds) == noErr) {
                // The size has to be settled first, because the position is worked out from the
                // width. With a right bound of 1440 and a width of 400 the left edge lands at 1440
                // - 400 - 8 = 1032; the maximum keeps it from passing the left bound on a narrow
                // screen.
                w->adjustSize();
                constexpr int kMargin = 8, kBelowDocumentBars = 48;
                w->move(std::max(int(bounds.left), bounds.right - w->frameGeometry().width() - kMargin),
                    bounds.top + kBelowDocumentBars);
            }
        }
        w->show();
        w->raise();
        return;
    }
    g_state.shownWithoutHost = true;
}

void lv::hide_character_palette()
{
    if (g_window)
        g_window->hide();
    g_state.shownWithoutHost = false;
}

bool lv::character_palette_visible()
{
    // Under a script the flag answers even if a window exists, to match show_character_palette,
    // which sets only the flag then.
    if (g_window && !lv::input::scripted())
        return g_window->isVisible();
    return g_state.shownWithoutHost;
}

void lv::character_palette_choose(std::u16string_view text)
{
    if (text.empty())
        return;
    if (lv::input::scripted()) {
        lv::input::type_text(text);
        return;
    }
    // The same text goes with both calls, first with true and then with false.
    lv::input::push_key_text(true, lv::input::kTextOnlyKeyCode, text, 0);
    lv::input::push_key_text(false, lv::input::kTextOnlyKeyCode, text, 0);
}

std::u32string lv::character_palette_block(std::string_view name)
{
    for (const Block& b : kBlocks)
        if (name == b.name)
            return block_characters(b);
    return {};
}

void lv::reset_character_palette()
{
    // The window itself is kept, along with its chosen block and its place on the screen.
    hide_character_palette();
}
