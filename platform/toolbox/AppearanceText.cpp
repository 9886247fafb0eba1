// Theme text through Qt: one fixed face at the theme fonts' sizes.
#include "platform/toolbox/Appearance.h"
#include "platform/core/PascalStrings.h"
#include "platform/toolbox/Toolbox_p.h"
#include "platform/toolbox/WindowHost.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace {

// Measures and draws theme text with Qt, always in one face whose pixel size and weight follow
// from the theme font's id. Measuring and drawing build their font in the same helper, so measured
// text fits what is drawn. Drawing paints straight into the pixels of the current port, and both
// refuse to work without the host.
int pixel_size(ThemeFontID id)
{
    switch (id) {
    case kThemeSmallSystemFont: case kThemeSmallEmphasizedSystemFont: return 11;
    case kThemeViewsFont: case kThemeApplicationFont: return 12;
    case kThemeLabelFont: return 10;
    case 109: return 9; // the mini system font of captions
    case kThemeCurrentPortFont: {
        lv::PortPixels port;
        // Falls back to 12 when there is no current port or it has no text size set.
        return lv::current_port_pixels(&port) && port.textSize > 0 ? port.textSize : 12;
    }
    default: return 13;
    }
}

QFont theme_font(ThemeFontID id)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixel_size(id));
    f.setBold(id == kThemeSmallEmphasizedSystemFont || id == kThemeEmphasizedSystemFont);
    return f;
}

QString text_of(CFStringRef s) { return QString::fromStdU16String(lv::cfstring_utf16(s)); }

}

OSStatus GetThemeTextDimensions(CFStringRef s, ThemeFontID id, ThemeDrawState, Boolean wrap, Point* ioBounds, SInt16* outBaseline)
{
    if (!s || !ioBounds || !lv::host_available())
        return paramErr;
    QFontMetrics fm(theme_font(id));
    QString text = text_of(s);
    if (wrap && ioBounds->h > 0) {
        // The height of 32000 leaves room for any usual text and still fits the 16-bit result.
        QRect r = fm.boundingRect(QRect(0, 0, ioBounds->h, 32000), Qt::TextWordWrap, text);
        ioBounds->v = SInt16(r.height());
        ioBounds->h = SInt16(r.width());
    } else {
        // Without wrapping the height is that of one line, whatever the text.
        ioBounds->v = SInt16(fm.height());
        ioBounds->h = SInt16(fm.horizontalAdvance(text));
    }
    if (outBaseline)
        *outBaseline = SInt16(-fm.descent());
    return noErr;
}

OSStatus DrawThemeTextBox(CFStringRef s, ThemeFontID id, ThemeDrawState state, Boolean wrap, const Rect* box, SInt16 just, void*)
{
    if (!s || !box || !lv::host_available())
        return paramErr;
    lv::PortPixels port;
    if (!lv::current_port_pixels(&port))
        return paramErr;
    // Wraps the port's memory without copying it, so painting changes the port directly.
    QImage image(reinterpret_cast<uchar*>(port.base), port.width, port.height, qsizetype(port.rowBytes), QImage::Format_ARGB32);
    QPainter p(&image);
    // Moves the port's coordinates onto the image: with an origin of 10, 20, the point 10, 20
    // lands on pixel 0, 0.
    p.translate(-port.origin.h, -port.origin.v);
    p.setFont(theme_font(id));
    // Port colours have 16 bits a channel, and the shift keeps the upper eight: 0xFFFF becomes
    // 0xFF.
    QColor color(port.fore.red >> 8, port.fore.green >> 8, port.fore.blue >> 8);
    if (state == kThemeStateInactive)
        color = QColor(0x80, 0x80, 0x80);
    p.setPen(color);
    Qt::Alignment align = Qt::AlignTop;
    align |= just == teCenter ? Qt::AlignHCenter : just == teFlushRight ? Qt::AlignRight : Qt::AlignLeft;
    int flags = int(align) | (wrap ? Qt::TextWordWrap : 0);
    p.drawText(QRect(box->left, box->top, box->right - box->left, box->bottom - box->top), flags, text_of(s));
    return noErr;
}

OSStatus UseThemeFont(ThemeFontID, ScriptCode) { return noErr; }

OSStatus GetThemeFont(ThemeFontID id, ScriptCode, Str255 outFontName, SInt16* outFontSize, Style* outStyle)
{
    if (!outFontName || !outFontSize || !outStyle)
        return paramErr;
    lv::set_pstring(outFontName, "DejaVu Sans");
    *outFontSize = SInt16(pixel_size(id));
    *outStyle = (id == kThemeSmallEmphasizedSystemFont || id == kThemeEmphasizedSystemFont) ? bold : normal;
    return noErr;
}
