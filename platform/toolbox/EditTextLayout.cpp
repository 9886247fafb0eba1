// Measures an edit text field's one line in the font its painter uses.
#include "platform/toolbox/EditText_p.h"

#include "platform/cf/CFString.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>

namespace {

// The painter draws into the window's image: measuring on an image gives the same widths.
const QFontMetricsF& metrics()
{
    static const QImage device(1, 1, QImage::Format_ARGB32);
    static const QFontMetricsF m(lv::edit_text_font(), &device);
    return m;
}

bool is_low_surrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}

QFont lv::edit_text_font() { return QFont(QStringLiteral("DejaVu Sans"), 9); }

float lv::edit_text_advance(const std::u16string& text, std::size_t count)
{
    count = std::min(count, text.size());
    if (count == 0)
        return 0;
    return float(metrics().horizontalAdvance(
        QString::fromUtf16(text.data(), qsizetype(count))));
}

std::size_t lv::edit_text_offset_at(ControlRef field, float x)
{
    const std::u16string text = cfstring_utf16(field->text);
    const float along = x - kEditTextInset + field->textScroll;
    std::size_t best = 0;
    float bestDistance = std::fabs(along);
    for (std::size_t i = 1; i <= text.size(); ++i) {
        if (i < text.size() && is_low_surrogate(text[i]))
            continue;
        const float d = std::fabs(along - edit_text_advance(text, i));
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

float lv::edit_text_scroll_to_caret(ControlRef field)
{
    const std::u16string text = cfstring_utf16(field->text);
    const float room = std::max(1.0f, field->frame.size.width - 2 * kEditTextInset - 1);
    const float caret = edit_text_advance(text, std::size_t(std::clamp<CFIndex>(field->selCaret, 0, CFIndex(text.size()))));
    const float whole = edit_text_advance(text, text.size());
    float scroll = field->textScroll;
    if (caret - scroll > room)
        scroll = caret - room;
    if (caret < scroll)
        scroll = caret;
    // Text deleted from the end lets the line come back: no blank room after its end.
    scroll = std::clamp(scroll, 0.0f, std::max(0.0f, whole - room));
    field->textScroll = scroll;
    return kEditTextInset - scroll;
}
