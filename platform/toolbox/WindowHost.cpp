// Each window is one Qt top-level widget: it shows the window's rendered content and
// turns Qt input into the toolbox's input. Standard control faces are painted through
// the Fusion style, fixed so renderings are the same on every desktop.
#include "platform/toolbox/WindowHost.h"
#include "platform/toolbox/WindowLevels.h"
#include "platform/toolbox/WindowLevels_p.h"

#include "platform/core/MacRoman.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Clipboard_p.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/DragTypes.h"
#include "platform/toolbox/EditText_p.h"
#include "platform/toolbox/HIToolbar.h"
#include "platform/toolbox/HelpTags_p.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/Toolbox_p.h"
#include "platform/toolbox/WindowStrut_p.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QDropEvent>
#include <QMimeData>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHelpEvent>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QRegion>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <tuple>
#include <chrono>
#include <optional>
#include <cstring>
#include <cstdlib>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {
// Paints of program windows under way (a paint draws the window through the program).
int g_paintDepth = 0;
// The window whose paint is drawing it now, if any.
WindowRef g_paintingWindow = nullptr;

QApplication* g_app = nullptr;
std::optional<QCursor> g_current;
bool g_appTried = false;

Rect qd_rect(const QRect& r)
{
    return Rect { SInt16(r.top()), SInt16(r.left()), SInt16(r.top() + r.height()), SInt16(r.left() + r.width()) };
}

// The screens of the display, the primary one first, as the QuickDraw devices and their
// work areas. The offscreen platform has no real display: it keeps the fixed screen.
void sync_screens()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    std::vector<Rect> screens, work;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) {
        screens.push_back(qd_rect(primary->geometry()));
        work.push_back(qd_rect(primary->availableGeometry()));
    }
    for (QScreen* s : QGuiApplication::screens()) {
        if (s == primary)
            continue;
        screens.push_back(qd_rect(s->geometry()));
        work.push_back(qd_rect(s->availableGeometry()));
    }
    lv::set_screens(screens, work);
}

// Whether this program is the one the user works in; see WindowWidget::keep_level.
bool g_programActive = true;
// Set while a modal dialog of our own (a file dialog, a question) has the keyboard: the
// window system's next activation of a program window gives the keyboard back to where it
// was before the dialog, which is no choice of the user's.
bool g_keyboardInModalDialog = false;
// Every window's level after the program became active or inactive.
void keep_window_levels();
// The toolkit's own panels (font and colour panels) that float like palettes.
std::vector<QPointer<QWidget>> g_floatingPanels;

// Asks the window manager to keep the window above the normal windows, or not.
void set_stays_on_top(QWidget* w, bool above)
{
    const Qt::WindowFlags flags = above ? w->windowFlags() | Qt::WindowStaysOnTopHint
                                        : w->windowFlags() & ~Qt::WindowStaysOnTopHint;
    if (flags == w->windowFlags())
        return;
    // Set on the shown window itself: QWidget::setWindowFlags would hide it.
    w->overrideWindowFlags(flags);
    if (QWindow* handle = w->windowHandle())
        handle->setFlags(flags);
}

void keyboard_went_to(QWindow* window);

void watch_screens(QApplication* app)
{
    sync_screens();
    auto watch = [](QScreen* s) {
        QObject::connect(s, &QScreen::geometryChanged, [] { sync_screens(); });
        QObject::connect(s, &QScreen::availableGeometryChanged, [] { sync_screens(); });
    };
    for (QScreen* s : QGuiApplication::screens())
        watch(s);
    QObject::connect(app, &QGuiApplication::screenAdded, [watch](QScreen* s) { watch(s); sync_screens(); });
    QObject::connect(app, &QGuiApplication::screenRemoved, [] { sync_screens(); });
    QObject::connect(app, &QGuiApplication::primaryScreenChanged, [] { sync_screens(); });
    QObject::connect(app, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState state) {
        // A popup or a dialog of our own taking the focus leaves the program active.
        lv::program_activation_changed(state == Qt::ApplicationActive);
    });
    QObject::connect(app, &QGuiApplication::focusWindowChanged, [](QWindow* w) { keyboard_went_to(w); });
}

QApplication* application()
{
    if (g_app || g_appTried)
        return g_app;
    g_appTried = true;
    if (QApplication::instance()) {
        g_app = qobject_cast<QApplication*>(QApplication::instance());
        if (g_app)
            watch_screens(g_app);
        return g_app;
    }
    // Without a display or a chosen platform plugin the toolbox runs headless.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        return nullptr;
    static int argc = 1;
    static char name[] = "lettrovane";
    static char* argv[] = { name, nullptr };
    g_app = new QApplication(argc, argv);
    watch_screens(g_app);
    return g_app;
}

QStyle* fixed_style()
{
    static QStyle* style = QStyleFactory::create("Fusion");
    return style;
}

struct KeyMapping {
    int qt;
    UInt16 mac;
};

const KeyMapping kKeys[] = {
    { Qt::Key_A, 0x00 }, { Qt::Key_S, 0x01 }, { Qt::Key_D, 0x02 }, { Qt::Key_F, 0x03 }, { Qt::Key_H, 0x04 },
    { Qt::Key_G, 0x05 }, { Qt::Key_Z, 0x06 }, { Qt::Key_X, 0x07 }, { Qt::Key_C, 0x08 }, { Qt::Key_V, 0x09 },
    { Qt::Key_B, 0x0B }, { Qt::Key_Q, 0x0C }, { Qt::Key_W, 0x0D }, { Qt::Key_E, 0x0E }, { Qt::Key_R, 0x0F },
    { Qt::Key_Y, 0x10 }, { Qt::Key_T, 0x11 }, { Qt::Key_1, 0x12 }, { Qt::Key_2, 0x13 }, { Qt::Key_3, 0x14 },
    { Qt::Key_4, 0x15 }, { Qt::Key_6, 0x16 }, { Qt::Key_5, 0x17 }, { Qt::Key_Equal, 0x18 }, { Qt::Key_9, 0x19 },
    { Qt::Key_7, 0x1A }, { Qt::Key_Minus, 0x1B }, { Qt::Key_8, 0x1C }, { Qt::Key_0, 0x1D },
    { Qt::Key_BracketRight, 0x1E }, { Qt::Key_O, 0x1F }, { Qt::Key_U, 0x20 }, { Qt::Key_BracketLeft, 0x21 },
    { Qt::Key_I, 0x22 }, { Qt::Key_P, 0x23 }, { Qt::Key_Return, 0x24 }, { Qt::Key_L, 0x25 }, { Qt::Key_J, 0x26 },
    { Qt::Key_Apostrophe, 0x27 }, { Qt::Key_K, 0x28 }, { Qt::Key_Semicolon, 0x29 }, { Qt::Key_Backslash, 0x2A },
    { Qt::Key_Comma, 0x2B }, { Qt::Key_Slash, 0x2C }, { Qt::Key_N, 0x2D }, { Qt::Key_M, 0x2E },
    { Qt::Key_Period, 0x2F }, { Qt::Key_Tab, 0x30 }, { Qt::Key_Space, 0x31 }, { Qt::Key_QuoteLeft, 0x32 },
    { Qt::Key_Backspace, 0x33 }, { Qt::Key_Escape, 0x35 }, { Qt::Key_Control, 0x37 }, { Qt::Key_Shift, 0x38 },
    { Qt::Key_CapsLock, 0x39 }, { Qt::Key_Alt, 0x3A }, { Qt::Key_Meta, 0x3B }, { Qt::Key_Enter, 0x4C },
    { Qt::Key_Home, 0x73 }, { Qt::Key_PageUp, 0x74 }, { Qt::Key_Delete, 0x75 }, { Qt::Key_End, 0x77 },
    { Qt::Key_PageDown, 0x79 }, { Qt::Key_Left, 0x7B }, { Qt::Key_Right, 0x7C }, { Qt::Key_Down, 0x7D },
    { Qt::Key_Up, 0x7E }, { Qt::Key_Backtab, 0x30 },
};

UInt16 mac_key_for(int qtKey)
{
    for (const auto& k : kKeys) {
        if (k.qt == qtKey)
            return k.mac;
    }
    return 0xFF;
}

int qt_key_for(UInt16 mac)
{
    for (const auto& k : kKeys) {
        if (k.mac == mac)
            return k.qt;
    }
    return 0;
}

// On Linux the Control key plays the Command key's part, Alt the Option key's and Meta
// the Control key's, in the modifiers and in the key map alike (kKeys above).
UInt16 mac_modifiers(Qt::KeyboardModifiers m)
{
    UInt16 r = 0;
    if (m & Qt::ControlModifier) r |= cmdKey;
    if (m & Qt::ShiftModifier) r |= shiftKey;
    if (m & Qt::AltModifier) r |= optionKey;
    if (m & Qt::MetaModifier) r |= controlKey;
    return r;
}

// The window system gives Control with a letter as a control character (Control-A is
// 1), but Control stands for Command here, and a Command key keeps its character:
// menus match their key equivalents by it.
UInt8 command_key_char(int qtKey, bool shift)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return UInt8(shift ? qtKey : qtKey - Qt::Key_A + 'a');
    return UInt8(qtKey);
}

// The character a Mac keyboard gives the arrow keys, which type nothing here (the program
// nudges the selection by them); 0 for any other key.
UInt8 navigation_key_char(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left: return 28;
    case Qt::Key_Right: return 29;
    case Qt::Key_Up: return 30;
    case Qt::Key_Down: return 31;
    default: return 0;
    }
}

// A key from the window system, queued as the toolbox's input: Mac key code, the
// character the toolbox expects and the Mac modifier bits. A key that types a character
// (without Control, which is Command here) carries its text as well, so that any
// character reaches the text input and not only those the one-byte character code has.
void push_host_key(QKeyEvent* e, bool down)
{
    UInt16 code = mac_key_for(e->key());
    const QString typed = e->text();
    const bool printable = !typed.isEmpty() && typed[0].unicode() >= 0x20 && typed[0].unicode() != 0x7F
        && !(e->modifiers() & Qt::ControlModifier);
    if (printable && !navigation_key_char(e->key())) {
        lv::input::push_key_text(down, code,
            std::u16string_view(reinterpret_cast<const char16_t*>(typed.utf16()), std::size_t(typed.size())),
            mac_modifiers(e->modifiers()));
        return;
    }
    UInt8 ch = typed.isEmpty() ? 0 : lv::unicode_to_mac_roman(typed[0].unicode(), 0);
    if (e->key() == Qt::Key_Return)
        ch = 13;
    else if (e->key() == Qt::Key_Enter)
        ch = 3;
    else if (e->key() == Qt::Key_Escape)
        ch = 27;
    else if (e->key() == Qt::Key_Backtab)  // Shift-Tab: the window system names it apart
        ch = '\t';
    else if (const UInt8 navigation = navigation_key_char(e->key()))
        ch = navigation;
    else if ((e->modifiers() & Qt::ControlModifier) && ch < 0x20 && e->key() >= 0x20 && e->key() <= 0x7E)
        ch = command_key_char(e->key(), e->modifiers() & Qt::ShiftModifier);
    lv::input::push_key(down, code, ch, mac_modifiers(e->modifiers()));
}

// Paints the view and its subviews into the port's image; with `clip` (window-local) only
// the views that reach into it, and only there.
void paint_view(QImage& image, ControlRef c, QPoint origin, const Rect* clip = nullptr)
{
    if (!c->visible)
        return;
    QPoint at = origin + QPoint(int(c->frame.origin.x), int(c->frame.origin.y));
    QRect rect(at, QSize(int(c->frame.size.width), int(c->frame.size.height)));
    const QRect area = clip ? QRect(clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top) : QRect();
    if (clip && !rect.intersects(area))
        return;
    if (c->kind == lv::StandardKind::None || c->kind == lv::StandardKind::UserPane) {
        WindowRef w = c->window;
        const Rect kept = w ? w->portUnchanged : Rect {};
        lv::draw_custom_view(c, clip);
        // A view drawn over an area that a view behind it left as it was (a page view
        // copying its kept image, with an editor laid over it) has changed that area
        // after all: the window shows it again.
        if (w && kept.right > kept.left && kept.bottom > kept.top
            && rect.intersects(QRect(kept.left, kept.top, kept.right - kept.left, kept.bottom - kept.top)))
            w->portUnchanged = {};
        for (ControlRef child : c->children)
            paint_view(image, child, at, clip);
        return;
    }
    QPainter p(&image);
    if (clip)
        p.setClipRect(area);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    QStyle* style = fixed_style();
    QString title;
    {
        CFStringRef t = nullptr;
        CopyControlTitleAsCFString(c, &t);
        title = QString::fromStdU16String(lv::cfstring_utf16(t));
        if (t)
            CFRelease(t);
    }
    QStyle::State state = QStyle::State_None;
    if (c->enabled && c->active)
        state |= QStyle::State_Enabled | QStyle::State_Active;
    // A disabled control is drawn in the palette's disabled colours, so that it reads as
    // out of use; an enabled one, of an inactive window too, keeps the colours it had.
    QPalette palette; // the application's
    if (!c->enabled)
        palette.setCurrentColorGroup(QPalette::Disabled);
    const QColor ink = c->enabled ? QColor(0, 0, 0) : palette.color(QPalette::Disabled, QPalette::WindowText);
    switch (c->kind) {
    case lv::StandardKind::PushButton: {
        QStyleOptionButton opt;
        opt.rect = rect;
        opt.palette = palette;
        opt.text = title;
        opt.state = state | (c->hilite == kControlButtonPart ? QStyle::State_Sunken : QStyle::State_Raised);
        if (c->window && c->window->defaultButton == c)
            opt.features |= QStyleOptionButton::DefaultButton;
        style->drawControl(QStyle::CE_PushButton, &opt, &p);
        break;
    }
    case lv::StandardKind::CheckBox:
    case lv::StandardKind::RadioButton: {
        QStyleOptionButton opt;
        opt.rect = rect;
        opt.palette = palette;
        opt.text = title;
        opt.state = state | (c->value == 1 ? QStyle::State_On : c->value == 2 ? QStyle::State_NoChange : QStyle::State_Off);
        if (c->hilite)
            opt.state |= QStyle::State_Sunken;
        style->drawControl(c->kind == lv::StandardKind::CheckBox ? QStyle::CE_CheckBox : QStyle::CE_RadioButton, &opt, &p);
        break;
    }
    case lv::StandardKind::Slider: {
        QStyleOptionSlider opt;
        opt.rect = rect;
        opt.palette = palette;
        opt.state = state;
        opt.orientation = rect.width() >= rect.height() ? Qt::Horizontal : Qt::Vertical;
        opt.minimum = c->minimum;
        opt.maximum = c->maximum;
        opt.sliderPosition = opt.sliderValue = c->value;
        opt.upsideDown = opt.orientation == Qt::Vertical;
        opt.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
        if (c->hilite == kControlIndicatorPart) {
            opt.activeSubControls = QStyle::SC_SliderHandle;
            opt.state |= QStyle::State_Sunken;
        }
        style->drawComplexControl(QStyle::CC_Slider, &opt, &p);
        break;
    }
    case lv::StandardKind::LittleArrows: {
        QStyleOptionSpinBox opt;
        opt.rect = rect;
        opt.palette = palette;
        opt.state = state;
        opt.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        opt.frame = false;
        style->drawComplexControl(QStyle::CC_SpinBox, &opt, &p);
        break;
    }
    case lv::StandardKind::PopupButton: {
        QStyleOptionComboBox opt;
        opt.rect = rect;
        opt.palette = palette;
        opt.state = state;
        opt.currentText = title;
        style->drawComplexControl(QStyle::CC_ComboBox, &opt, &p);
        style->drawControl(QStyle::CE_ComboBoxLabel, &opt, &p);
        break;
    }
    case lv::StandardKind::EditText: {
        // The field with the keyboard shows it: a focus ring, and its selection
        // highlighted or its insertion point as a caret.
        const bool focused = c->window && c->window->focus == c && c->enabled;
        QStyleOptionFrame opt;
        opt.rect = rect;
        opt.palette = palette;
        opt.state = state | QStyle::State_Sunken | (focused ? QStyle::State_HasFocus : QStyle::State_None);
        opt.lineWidth = 1;
        style->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p);
        const std::u16string text = lv::cfstring_utf16(c->text);
        const float lineStart = float(rect.left()) + lv::edit_text_scroll_to_caret(c);
        const QRect inner = rect.adjusted(int(lv::kEditTextInset) - 1, 2, -int(lv::kEditTextInset) + 1, -2);
        p.save();
        p.setClipRect(inner, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        p.setFont(lv::edit_text_font());
        const auto x_of = [&](CFIndex offset) {
            return lineStart + lv::edit_text_advance(text, std::size_t(std::clamp<CFIndex>(offset, 0, CFIndex(text.size()))));
        };
        const CFIndex from = std::min(c->selAnchor, c->selCaret), to = std::max(c->selAnchor, c->selCaret);
        if (focused && from != to)
            p.fillRect(QRectF(x_of(from), inner.top(), x_of(to) - x_of(from), inner.height()), QColor(0xB5, 0xD5, 0xFF));
        p.setPen(ink);
        p.drawText(QRectF(lineStart, rect.top(), 32767, rect.height()), Qt::AlignVCenter | Qt::AlignLeft,
            QString::fromStdU16String(text));
        if (focused && from == to) {
            const qreal x = std::floor(x_of(to));
            p.fillRect(QRectF(x, inner.top(), 1, inner.height()), QColor(0, 0, 0));
        }
        p.restore();
        if (focused) {
            p.setPen(QPen(QColor(0x3B, 0x82, 0xF6), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(rect).adjusted(1, 1, -1, -1));
        }
        break;
    }
    case lv::StandardKind::ScrollBar: {
        const lv::ScrollBarGeometry g = lv::scroll_bar_geometry(c);
        // A segment [start, start + length) along the bar's axis, across its breadth.
        auto along = [&](float start, float length) {
            return g.horizontal ? QRect(rect.left() + int(start), rect.top(), int(length), rect.height())
                                : QRect(rect.left(), rect.top() + int(start), rect.width(), int(length));
        };
        p.fillRect(rect, QColor(0xDC, 0xDC, 0xDC));
        p.setPen(QColor(0xA0, 0xA0, 0xA0));
        p.drawRect(rect.adjusted(0, 0, -1, -1));
        auto button = [&](QRect r, bool pressed, QStyle::PrimitiveElement arrow) {
            QStyleOptionButton opt;
            opt.rect = r;
            opt.state = state | (pressed ? QStyle::State_Sunken : QStyle::State_Raised);
            style->drawPrimitive(QStyle::PE_PanelButtonBevel, &opt, &p);
            if (arrow != QStyle::PE_CustomBase) {
                QStyleOption a;
                a.rect = r.adjusted(3, 3, -3, -3);
                a.state = state;
                style->drawPrimitive(arrow, &a, &p);
            }
        };
        button(along(0, g.arrow), c->hilite == kControlUpButtonPart,
            g.horizontal ? QStyle::PE_IndicatorArrowLeft : QStyle::PE_IndicatorArrowUp);
        button(along(g.length - g.arrow, g.arrow), c->hilite == kControlDownButtonPart,
            g.horizontal ? QStyle::PE_IndicatorArrowRight : QStyle::PE_IndicatorArrowDown);
        if (c->maximum > c->minimum)
            button(along(g.thumbStart, g.thumbLength), c->hilite == kControlIndicatorPart, QStyle::PE_CustomBase);
        break;
    }
    case lv::StandardKind::StaticText:
        p.setPen(ink);
        p.drawText(rect, Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap,
            QString::fromStdU16String(lv::cfstring_utf16(c->text)));
        break;
    default:
        break;
    }
    p.end();
    for (ControlRef child : c->children)
        paint_view(image, child, at, clip);
}

// Takes from `fill` the frames of the shown opaque views (window-local, within `bounds`:
// what shows of a view is inside its ancestors' frames).
void subtract_opaque_views(QRegion& fill, ControlRef c, QPoint origin, QRect bounds)
{
    if (!c->visible)
        return;
    const QPoint at = origin + QPoint(int(c->frame.origin.x), int(c->frame.origin.y));
    const QRect rect = QRect(at, QSize(int(c->frame.size.width), int(c->frame.size.height))) & bounds;
    if (rect.isEmpty())
        return;
    if (c->opaque && c->drawingEnabled) {
        fill -= rect;
        return;
    }
    for (ControlRef child : c->children)
        subtract_opaque_views(fill, child, at, rect);
}

// Composes the window in its port: the background, then each view back to front
// (standard faces through the fixed style, other views drawing themselves). With `clip`
// (window-local) only that part is drawn again; the rest of the port keeps its drawing.
bool render_content(WindowRef w, QImage&, const Rect* clip = nullptr)
{
    UInt32* base = nullptr;
    long rowBytes = 0;
    int width = 0, height = 0;
    if (!lv::window_port_pixels(w, &base, &rowBytes, &width, &height))
        return false;
    QImage image(reinterpret_cast<uchar*>(base), width, height, qsizetype(rowBytes), QImage::Format_ARGB32);
    // The background shows only where no opaque view paints over it: a page view that
    // copies its kept image is not filled first and then copied over.
    QRegion fill(clip ? QRect(clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top)
                      : QRect(0, 0, width, height));
    if (w->contentView)
        subtract_opaque_views(fill, w->contentView,
            QPoint(-int(w->contentView->frame.origin.x), -int(w->contentView->frame.origin.y)), QRect(0, 0, width, height));
    if (!fill.isEmpty()) {
        QPainter p(&image);
        for (const QRect& r : fill)
            p.fillRect(r, QColor(0xEC, 0xEC, 0xEC));
    }
    if (w->contentView)
        paint_view(image, w->contentView, QPoint(-int(w->contentView->frame.origin.x), -int(w->contentView->frame.origin.y)),
            clip);
    if (!clip)
        w->portDrawnWhole = true;
    return true;
}

// What the window shows: a copy of the port as last drawn with the overlay (premultiplied,
// as Quartz leaves it; QuickDraw's opaque pixels read the same) composed over it. The
// port itself is never touched, so clearing the overlay needs no view to draw again.
bool compose_shown(WindowRef w, QImage& out)
{
    UInt32* base = nullptr;
    long rowBytes = 0;
    int width = 0, height = 0;
    if (!lv::window_port_pixels(w, &base, &rowBytes, &width, &height))
        return false;
    out = QImage(reinterpret_cast<const uchar*>(base), width, height, qsizetype(rowBytes), QImage::Format_ARGB32)
              .copy();
    UInt32* obase = nullptr;
    long orow = 0;
    int ow = 0, oh = 0;
    if (lv::window_overlay_pixels(w, &obase, &orow, &ow, &oh)) {
        QImage overlay(reinterpret_cast<const uchar*>(obase), ow, oh, qsizetype(orow), QImage::Format_ARGB32_Premultiplied);
        QPainter p(&out);
        if (const Rect& a = w->overlayArea; a.right > a.left && a.bottom > a.top)
            p.setClipRect(QRect(a.left, a.top, a.right - a.left, a.bottom - a.top));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawImage(0, 0, overlay);
    }
    return true;
}

bool render_shown(WindowRef w, QImage& out) { return render_content(w, out) && compose_shown(w, out); }

// An empty Qt rectangle for an empty or inverted one.
QRect qt_rect(const Rect& r)
{
    return r.right > r.left && r.bottom > r.top ? QRect(r.left, r.top, r.right - r.left, r.bottom - r.top) : QRect();
}

// What each window shows (its port with the overlay composed over it), kept between paints
// so that a paint composes again only what changed: the rectangles drawn again and the
// part of the overlay that changed. `stale`: something drew into the port outside a paint
// (a flush), somewhere; the next paint composes all of it.
struct ShownImage {
    QImage image;
    bool stale = true;
};
std::unordered_map<WindowRef, ShownImage> g_shown;
// The window whose shown image a paint is bringing up to date now.
WindowRef g_shownPainting = nullptr;

// Composes `area` (window-local) of the shown image again from the port and the overlay.
bool compose_area(WindowRef w, ShownImage& shown, QRect area)
{
    UInt32* base = nullptr;
    long rowBytes = 0;
    int width = 0, height = 0;
    if (!lv::window_port_pixels(w, &base, &rowBytes, &width, &height))
        return false;
    const QRect all(0, 0, width, height);
    if (shown.stale || shown.image.size() != all.size() || shown.image.format() != QImage::Format_ARGB32) {
        shown.image = QImage(width, height, QImage::Format_ARGB32);
        shown.stale = false;
        area = all;
    }
    area &= all;
    if (area.isEmpty())
        return true;
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::memcpy(shown.image.scanLine(y) + std::ptrdiff_t(area.left()) * 4,
            reinterpret_cast<const uchar*>(base) + std::ptrdiff_t(y) * rowBytes + std::ptrdiff_t(area.left()) * 4,
            std::size_t(area.width()) * 4);
    UInt32* obase = nullptr;
    long orow = 0;
    int ow = 0, oh = 0;
    if (!lv::window_overlay_pixels(w, &obase, &orow, &ow, &oh))
        return true;
    QRect blend = area & QRect(0, 0, ow, oh);
    if (const Rect& a = w->overlayArea; a.right > a.left && a.bottom > a.top)
        blend &= qt_rect(a);
    // Where the overlay is clear, the content shows as it is.
    if (w->overlayInkKnown)
        blend &= qt_rect(w->overlayInk);
    if (blend.isEmpty())
        return true;
    const QImage overlay(reinterpret_cast<const uchar*>(obase), ow, oh, qsizetype(orow), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&shown.image);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(blend.topLeft(), overlay, blend);
    return true;
}

// The part of the overlay that changed since the window last showed it, and none then.
QRect take_overlay_change(WindowRef w)
{
    QRect changed;
    if (w->overlayChangedWhole)
        changed = QRect(0, 0, w->content.right - w->content.left, w->content.bottom - w->content.top);
    else
        changed = qt_rect(w->overlayChanged);
    w->overlayChangedWhole = false;
    w->overlayChanged = {};
    return changed;
}

// Brings the window's shown image up to date as a paint does: with `overlayOnly` only the
// overlay changed; otherwise the invalid rectangles are drawn again (or the whole window
// when anything asked for it). Answers the part of the window that changed in `changed`.
bool update_shown(WindowRef w, bool overlayOnly, QRect* changed)
{
    ShownImage& shown = g_shown[w];
    QRect area, unchanged;
    if (!overlayOnly) {
        const bool whole = w->wholeInvalid || !w->portDrawnWhole;
        QRect bounds;
        if (!whole) {
            for (const Rect& r : w->invalid)
                bounds |= qt_rect(r);
            bounds |= qt_rect(w->paintPending);
        }
        // Nothing invalid and nothing asked for the whole window: nothing to draw again.
        if (whole || !bounds.isEmpty()) {
            const Rect drawn { SInt16(bounds.top()), SInt16(bounds.left()), SInt16(bounds.top() + bounds.height()),
                SInt16(bounds.left() + bounds.width()) };
            w->portUnchanged = {};
            const WindowRef outer = g_shownPainting;
            g_shownPainting = shown.stale ? nullptr : w;
            const bool drew = render_content(w, shown.image, whole ? nullptr : &drawn);
            g_shownPainting = outer;
            if (!drew)
                return false;
            area |= whole ? QRect(0, 0, w->content.right - w->content.left, w->content.bottom - w->content.top) : bounds;
            unchanged = qt_rect(w->portUnchanged);
            w->portUnchanged = {};
        }
        w->invalid.clear();
        w->paintPending = {};
        w->wholeInvalid = false;
    }
    // What a view left as it was needs no composing again, unless the overlay changed
    // there; after the views drew, since the page's drawing brings its overlay up to date.
    QRegion compose = QRegion(area) - QRegion(unchanged);
    compose += take_overlay_change(w);
    const QSize size(w->content.right - w->content.left, w->content.bottom - w->content.top);
    if (shown.stale || shown.image.size() != size)
        compose = QRect(QPoint(0, 0), size);
    for (const QRect& r : compose)
        if (!compose_area(w, shown, r))
            return false;
    if (changed)
        *changed = compose.boundingRect();
    return true;
}

// The toolbar strip: its views through the toolbox, then each item's label below it.
bool render_strip(WindowRef w, QImage& out)
{
    const int height = lv::window_toolbar_height(w);
    const int width = std::max(1, w->content.right - w->content.left);
    if (height <= 0)
        return false;
    out = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    if (!lv::draw_toolbar_pixels(w, reinterpret_cast<UInt32*>(out.bits()), long(out.bytesPerLine()), width, height))
        return false;
    QPainter p(&out);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    p.setFont(font);
    const QFontMetrics metrics(font);
    for (const lv::ToolbarLabel& label : lv::toolbar_labels(w)) {
        const QRect cell(int(label.cell.origin.x), int(label.cell.origin.y), int(label.cell.size.width),
            int(label.cell.size.height));
        p.setPen(label.enabled ? QColor(0x20, 0x20, 0x20) : QColor(0x90, 0x90, 0x90));
        p.drawText(cell, Qt::AlignHCenter | Qt::AlignTop,
            metrics.elidedText(QString::fromUtf8(label.text.c_str()), Qt::ElideRight, cell.width() + 8));
    }
    return true;
}

// Set on a window shown without a frame: the window manager's close does not close it.
constexpr const char* kKeptOnCloseProperty = "lvKeptOnClose";

// The frame the window manager gives a decorated window, as first learnt from a shown
// one: windows not shown yet are placed as if they had it (a window manager frames them
// all alike), so that no window is placed under another's title bar.
std::optional<QMargins> g_learntFrame;

bool is_decorated(const QWidget* w) { return !(w->windowFlags() & Qt::FramelessWindowHint); }

// The frame of a shown window once the window manager has framed it.
std::optional<QMargins> shown_frame(QWidget* w)
{
    if (!is_decorated(w))
        return QMargins();
    QWindow* handle = w->windowHandle();
    if (!w->isVisible() || !handle)
        return std::nullopt;
    const QMargins m = handle->frameMargins();
    if (m.isNull())
        return std::nullopt;
    g_learntFrame = m;
    return m;
}

// The first decorated window shown waits (briefly) until the window manager has framed
// it: the windows placed next, below it, need to know its frame. Without a window
// manager nothing comes, once.
void learn_frame(QWidget* w)
{
    static bool tried = false;
    if (tried || g_learntFrame || !is_decorated(w) || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    tried = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (!shown_frame(w) && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Document windows carry the menu bar under their title bar (unless the desktop shows
// it in a global menu); defined with the menu bar below.
QMenuBar* attach_window_menu_bar(QWidget* owner);
void detach_window_menu_bar(QMenuBar* bar);
void place_main_menu_bar();
// The main menu bar's own small window while it is shown, else null.
QWidget* shown_main_menu_bar();
// Gives the keyboard to the front document window, else to the main menu bar's window.
void focus_front_window();

class WindowWidget final : public QWidget {
public:
    explicit WindowWidget(WindowRef w)
        : QWidget(nullptr, flags_for(w->cls))
        , m_window(w)
    {
        setAttribute(Qt::WA_DeleteOnClose, false);
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
        // Input methods commit their text to the window (see inputMethodEvent).
        setAttribute(Qt::WA_InputMethodEnabled);
        // The palettes float beside the active document: their help tags show all the same.
        setAttribute(Qt::WA_AlwaysShowToolTips);
        if (w->cls == kDocumentWindowClass)
            m_bar = attach_window_menu_bar(this);
        // Other windows take drops only where they installed a handler for them (asked
        // when a drag enters).
        setAcceptDrops(true);
    }
    ~WindowWidget() override
    {
        detach_window_menu_bar(m_bar);
        m_bar = nullptr;
        place_main_menu_bar();
    }

    WindowRef window() const { return m_window; }

    // A pointer resting on a button shows its help tag.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ToolTip) {
            if (!lv::show_window_help_tag(m_window, this, static_cast<QHelpEvent*>(e), content_top()))
                e->ignore();
            return true;
        }
        if (e->type() == QEvent::WindowActivate && m_window) {
            if (std::exchange(g_keyboardInModalDialog, false)) {
                // Back from a modal dialog: the window the program put in front meanwhile
                // (a document the dialog opened) keeps the front and takes the keyboard,
                // where following the window system would raise the one the dialog was
                // opened over above it.
                const WindowRef front = FrontNonFloatingWindow();
                if (front && front != m_window)
                    QTimer::singleShot(0, [front] {
                        if (IsValidWindowPtr(front) && front == FrontNonFloatingWindow())
                            lv::host_window_take_keyboard(front);
                    });
            } else {
                lv::window_system_activated(m_window);
            }
        }
        return QWidget::event(e);
    }

    void sync()
    {
        // The geometry set here is the toolbox's own: the resize it causes is not the
        // user's.
        m_syncing = true;
        struct Done { bool& flag; ~Done() { flag = false; } } done { m_syncing };
        content_changed();
        // The content keeps its place; the menu bar sits above it, under the title bar.
        const Rect& r = m_window->content;
        const int bar = bar_height() + lv::window_toolbar_height(m_window);
        setGeometry(r.left, r.top - bar, std::max(1, r.right - r.left), std::max(1, r.bottom - r.top) + bar);
        if (m_bar)
            m_bar->setGeometry(0, 0, std::max(1, r.right - r.left), bar_height());
        setWindowTitle(QString::fromLatin1(m_window->title.c_str()));
        // The offscreen platform has no opacity (and says so for every call).
        if (windowOpacity() != double(m_window->alpha) && QGuiApplication::platformName() != QLatin1String("offscreen"))
            setWindowOpacity(double(m_window->alpha));
        if (m_window->visible && !isVisible()) {
            show();
            learn_frame(this);
        } else if (!m_window->visible && isVisible()) {
            const bool hadFocus = isActiveWindow();
            hide();
            if (hadFocus)
                focus_front_window();
        }
        keep_level();
        if (m_window->visible && m_window->active && QGuiApplication::platformName() != QLatin1String("offscreen")) {
            raise();
            raise_windows_in_front();
        }
        place_main_menu_bar();
    }

    // Floating, modal and utility windows stand above every document window while the
    // program is the active one, whatever the window manager does with a click on a
    // document: they ask it to keep them above. While another program is active they
    // drop to the normal level, so they do not cover that program's windows.
    // A window whose level the program set keeps that level whichever program is active.
    void keep_level()
    {
        const bool floating = m_window->levelSet
            ? m_window->level >= kCGFloatingWindowLevel
            : g_programActive && lv::window_layer(m_window) >= lv::kFloatingWindowLayer;
        set_stays_on_top(this, floating && m_window->cls != kOverlayWindowClass);
    }

    int bar_height() const { return m_bar ? m_bar->sizeHint().height() : 0; }
    // The content's top in the widget: below the menu bar and the toolbar strip.
    int content_top() const { return bar_height() + lv::window_toolbar_height(m_window); }

    // Without a window manager nothing keeps the floating windows above a document window
    // that was just raised: the windows the toolbox keeps in front of this one are raised
    // again, back to front, so the screen stacks them as the window list orders them.
    void raise_windows_in_front()
    {
        std::vector<WindowWidget*> front;
        for (WindowRef o = GetWindowList(); o && o != m_window; o = GetNextWindow(o)) {
            if (auto* widget = static_cast<WindowWidget*>(o->host); widget && widget->isVisible())
                front.push_back(widget);
        }
        for (auto it = front.rbegin(); it != front.rend(); ++it)
            (*it)->raise();
    }

    // The next paint only shows a changed overlay (unless anything else asks for one).
    void overlay_changed()
    {
        if (!m_contentPending)
            m_overlayOnly = true;
        request_paint();
    }
    // Puts the port on the screen now as it stands; content that is waiting to be drawn
    // (all of it, before the first paint) is drawn first. What was drawn into the port
    // outside a paint may lie anywhere: the whole window is composed again.
    void flush_now()
    {
        if (!m_contentPending)
            m_overlayOnly = true;
        g_shown[m_window].stale = true;
        repaint();
    }
    // Asks for a paint of what is waiting: the invalid rectangles and the overlay's change
    // when only those are pending, else the whole widget.
    void request_paint()
    {
        if (!m_drawnOnce || m_window->wholeInvalid || !m_window->portDrawnWhole || m_window->overlayChangedWhole
            || g_shown[m_window].stale) {
            update();
            return;
        }
        QRect area;
        if (!m_overlayOnly)
            area |= qt_rect(m_window->paintPending);
        area |= qt_rect(m_window->overlayChanged);
        if (!area.isEmpty())
            update(area.translated(0, content_top()));
    }
    void content_changed()
    {
        m_contentPending = true;
        m_overlayOnly = false;
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (!m_window || lv::screen_update_disable_count() > 0)
            return;
        // The program's drawing runs inside this paint; its own flushes wait for it.
        ++g_paintDepth;
        struct PaintDone {
            WindowRef outer;
            ~PaintDone()
            {
                --g_paintDepth;
                g_paintingWindow = outer;
            }
        } done { g_paintingWindow };
        g_paintingWindow = m_window;
        QRect changed;
        const bool ok = update_shown(m_window, m_overlayOnly && m_drawnOnce, &changed);
        QPainter painter(this);
        const int stripHeight = lv::window_toolbar_height(m_window);
        QImage strip;
        if (e->rect().intersects(QRect(0, bar_height(), width(), stripHeight)) && render_strip(m_window, strip))
            painter.drawImage(0, bar_height(), strip);
        if (ok) {
            // Only what this paint covers goes to the screen; the rest shows as it was.
            const QImage& shown = g_shown[m_window].image;
            const QRect target = e->rect() & QRect(0, content_top(), shown.width(), shown.height());
            if (!target.isEmpty())
                painter.drawImage(target.topLeft(), shown, target.translated(0, -content_top()));
            // What changed past the area this paint covers (the overlay brought up to date
            // by the drawing) goes to the screen with the next one.
            const QRect rest = changed.translated(0, content_top());
            if (!e->rect().contains(rest))
                update(rest);
            if (!m_overlayOnly)
                m_drawnOnce = true;
        }
        m_overlayOnly = false;
        m_contentPending = false;
        m_window->invalid.clear();
        if (++m_paints == 1)
            QTimer::singleShot(0, this, [this] { after_first_paint(); });
    }

    // The first paint comes once the window manager has taken the window. A raise asked
    // before that can be lost, and a manager that keeps new windows from taking the focus
    // puts the window under the one it has focused (a document opened from the command
    // line under the untitled one the start made, on a busy machine): the front window
    // is raised again now, with the windows in front of it, and given the keyboard.
    void after_first_paint()
    {
        if (!m_window || !m_window->visible || !m_window->active || !isVisible()
            || QGuiApplication::platformName() == QLatin1String("offscreen"))
            return;
        raise();
        raise_windows_in_front();
        if (!isActiveWindow() && m_window == FrontNonFloatingWindow())
            activateWindow();
    }

    void mousePressEvent(QMouseEvent* e) override { if (m_window) push(e, 0); }
    void mouseMoveEvent(QMouseEvent* e) override { if (m_window) push(e, 1); }
    void mouseReleaseEvent(QMouseEvent* e) override { if (m_window) push(e, 2); }

    // The wheel in whole notches (a fine-grained wheel or touchpad adds up to one);
    // Shift turns the vertical wheel into the horizontal one, as the desktop's scroll
    // areas do.
    void wheelEvent(QWheelEvent* e) override
    {
        if (!m_window)
            return;
        QPoint angle = e->angleDelta();
        if ((e->modifiers() & Qt::ShiftModifier) && angle.x() == 0)
            angle = QPoint(angle.y(), 0);
        m_wheelRest += angle;
        const QPoint local = e->position().toPoint() - QPoint(0, content_top());
        const Point global = lv::window_local_to_global(m_window, Point { SInt16(local.y()), SInt16(local.x()) });
        const UInt16 mods = mac_modifiers(e->modifiers());
        if (const int notches = m_wheelRest.y() / 120) {
            m_wheelRest.ry() -= notches * 120;
            lv::input::push_wheel(global, kEventMouseWheelAxisY, notches, mods);
        }
        if (const int notches = m_wheelRest.x() / 120) {
            m_wheelRest.rx() -= notches * 120;
            lv::input::push_wheel(global, kEventMouseWheelAxisX, notches, mods);
        }
        e->accept();
    }

    // The window manager resized the window (the user dragged its edge or maximised it):
    // the toolbox window takes the new content size, and its handlers lay it out anew.
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        if (!m_window || m_syncing || !isVisible())
            return;
        const Rect& r = m_window->content;
        const int width = e->size().width(), height = e->size().height() - content_top();
        if (width < 1 || height < 1 || (width == r.right - r.left && height == r.bottom - r.top))
            return;
        const QPoint at = geometry().topLeft();
        const Rect content { SInt16(at.y() + content_top()), SInt16(at.x()), SInt16(at.y() + content_top() + height),
            SInt16(at.x() + width) };
        SetWindowBounds(m_window, kWindowContentRgn, &content);
    }

    // The window manager moved the window (the user dragged its title bar): the toolbox
    // window takes the new place, so that what the program places by the window's global
    // bounds (popups, menus, the next showing of the window) lands where it now is.
    void moveEvent(QMoveEvent* e) override
    {
        QWidget::moveEvent(e);
        if (!m_window || m_syncing || !isVisible())
            return;
        const QPoint at = geometry().topLeft();
        const Rect& r = m_window->content;
        const int top = at.y() + content_top();
        if (at.x() == r.left && top == r.top)
            return;
        MoveWindow(m_window, SInt16(at.x()), SInt16(top), false);
    }

    void keyPressEvent(QKeyEvent* e) override { if (m_window) push_host_key(e, true); }
    void keyReleaseEvent(QKeyEvent* e) override { if (m_window) push_host_key(e, false); }

    // The window manager's close box: the widget never hides on its own, or the program
    // would go on thinking the window shown. The window is told as its own close box
    // tells it, and its handlers decide (a browser hides, a document asks about saving),
    // once this event has returned, as a menu's command runs.
    void closeEvent(QCloseEvent* e) override
    {
        e->ignore();
        if (!m_window)
            return;
        // A window shown without a frame has no close box: a close asked of the window
        // manager otherwise (a key) leaves it.
        if (property(kKeptOnCloseProperty).toBool())
            return;
        QTimer::singleShot(0, this, [this] {
            if (!m_window || !m_window->visible)
                return;
            // A window with no close box of its own, or one no handler closes (a popup or
            // palette the program's own loop shows and hides), is hidden through the
            // toolbox, so the program reads it as hidden and its next toggle shows it.
            const OSStatus status = (m_window->attributes & kWindowCloseBoxAttribute)
                ? lv::send_window_event(m_window, kEventWindowClose)
                : OSStatus(eventNotHandledErr);
            if (status == eventNotHandledErr && m_window && m_window->visible)
                HideWindow(m_window);
        });
    }

    // An input method's committed text arrives as one key that typed it; the text being
    // composed is the input method's own to show until then.
    void inputMethodEvent(QInputMethodEvent* e) override
    {
        const QString commit = e->commitString();
        if (m_window && !commit.isEmpty()) {
            const std::u16string_view text(reinterpret_cast<const char16_t*>(commit.utf16()), std::size_t(commit.size()));
            lv::input::push_key_text(true, lv::input::kTextOnlyKeyCode, text, 0);
            lv::input::push_key_text(false, lv::input::kTextOnlyKeyCode, text, 0);
        }
        e->accept();
    }
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override
    {
        switch (query) {
        case Qt::ImEnabled: return true;
        case Qt::ImHints: return int(Qt::ImhNone);
        default: return QWidget::inputMethodQuery(query);
        }
    }

    void dragEnterEvent(QDragEnterEvent* e) override
    {
        const QMimeData* data = e->mimeData();
        if (m_window && m_window->cls != kDocumentWindowClass && !lv::window_receives_drops(m_window))
            return;
        if (m_window && (lv::desktop_drag_running() || (data && (data->hasUrls() || data->hasText() || data->hasFormat("image/png") || data->hasFormat("image/tiff")))))
            e->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* e) override { e->acceptProposedAction(); }
    void dropEvent(QDropEvent* e) override
    {
        // The program's own drag, carried out and back: it lands as the drag it was.
        if (m_window && lv::desktop_drag_running()) {
            const QPoint local = e->position().toPoint() - QPoint(0, content_top());
            lv::note_own_window_drop(m_window, lv::window_local_to_global(m_window, Point { SInt16(local.y()), SInt16(local.x()) }));
            e->acceptProposedAction();
            return;
        }
        if (e->mimeData() && drop(*e->mimeData(), e->position().toPoint()))
            e->acceptProposedAction();
    }

public:
    // A drop at a point of the widget (its menu bar included): the data as drag items to
    // the window's drag handlers.
    bool drop(const QMimeData& data, QPoint at)
    {
        if (!m_window)
            return false;
        QPoint local = at - QPoint(0, content_top());
        Point global = lv::window_local_to_global(m_window, Point { SInt16(local.y()), SInt16(local.x()) });
        std::vector<lv::DropItem> items = lv::drop_items_from_mime(data, global);
        return lv::deliver_drop(m_window, global, items, kDragHasLeftSenderWindow) == noErr;
    }

protected:

public:
    // The window is gone; the widget (and its menu bar, whose menu may be the one that
    // chose the command that closed it) goes once the event being handled has returned.
    void retire()
    {
        m_window = nullptr;
        const bool hadFocus = isActiveWindow();
        hide();
        // The widget is deleted later, but the main menu bar must show as soon as the
        // last window carrying the bar has gone.
        detach_window_menu_bar(m_bar);
        m_bar = nullptr;
        place_main_menu_bar();
        if (hadFocus)
            focus_front_window();
        deleteLater();
    }


private:
    static Qt::WindowFlags flags_for(WindowClass c)
    {
        switch (c) {
        case kFloatingWindowClass: case kUtilityWindowClass: case kToolbarWindowClass: return Qt::Tool;
        case kHelpWindowClass: case kOverlayWindowClass: case kPlainWindowClass: case kAltPlainWindowClass:
            return Qt::Tool | Qt::FramelessWindowHint;
        case kModalWindowClass: case kMovableModalWindowClass: case kAlertWindowClass:
        case kMovableAlertWindowClass: case kSheetWindowClass: case kSheetAlertWindowClass: return Qt::Dialog;
        default: return Qt::Window;
        }
    }

    void push(QMouseEvent* e, int kind)
    {
        if (e->button() != Qt::LeftButton && kind != 1)
            return;
        QPoint local = e->position().toPoint() - QPoint(0, content_top());
        Point global = lv::window_local_to_global(m_window, Point { SInt16(local.y()), SInt16(local.x()) });
        UInt16 mods = mac_modifiers(e->modifiers());
        if (kind == 0)
            lv::input::push_mouse_down(global, mods);
        else if (kind == 1)
            lv::input::push_mouse_move(global, mods);
        else
            lv::input::push_mouse_up(global, mods);
    }

    WindowRef m_window;
    QMenuBar* m_bar = nullptr;
    bool m_syncing = false;
    QPoint m_wheelRest;  // eighths of a degree not yet a whole notch (120)
    bool m_overlayOnly = false;
    bool m_contentPending = true;
    bool m_drawnOnce = false;
    unsigned long m_paints = 0;

public:
    unsigned long paint_count() const { return m_paints; }
};

WindowWidget* widget_of(WindowRef w) { return w ? static_cast<WindowWidget*>(w->host) : nullptr; }

void keep_window_levels()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* widget = dynamic_cast<WindowWidget*>(w); widget && widget->window())
            widget->keep_level();
    }
    std::erase_if(g_floatingPanels, [](const QPointer<QWidget>& w) { return w.isNull(); });
    for (const QPointer<QWidget>& w : g_floatingPanels)
        set_stays_on_top(w, g_programActive);
}


}

void lv::host_process_events(double maxWait)
{
    if (!g_app) {
        if (maxWait != 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(maxWait < 0 ? 0.02 : std::min(maxWait, 0.02)));
        return;
    }
    if (maxWait == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    QTimer wake;
    wake.setSingleShot(true);
    if (maxWait > 0)
        wake.start(int(maxWait * 1000));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void lv::host_window_created(WindowRef w)
{
    if (!application())
        return;
    auto* widget = new WindowWidget(w);
    w->host = widget;
    if (g_current)  // a window made later shows the cursor on show too
        widget->setCursor(*g_current);
    widget->sync();
}

void lv::host_window_disposed(WindowRef w)
{
    g_shown.erase(w);
    if (auto* widget = widget_of(w))
        widget->retire();
    w->host = nullptr;
}

void lv::host_window_changed(WindowRef w)
{
    if (w)
        w->wholeInvalid = true;
    if (auto* widget = widget_of(w))
        widget->sync();
}

void lv::host_window_reserve_top_band(WindowRef w, bool reserve)
{
    if (auto* widget = widget_of(w))
        lv::keep_top_strut(widget, reserve);
}

void lv::host_window_without_frame(WindowRef w)
{
    auto* widget = widget_of(w);
    if (!widget)
        return;
    // Window managers keep a close button whatever the hints say of the buttons alone
    // (openbox does): only a window without the frame has none.
    const Qt::WindowFlags flags = widget->windowFlags() | Qt::FramelessWindowHint;
    widget->setProperty(kKeptOnCloseProperty, true);
    // Set on a shown window itself: QWidget::setWindowFlags would hide it.
    widget->overrideWindowFlags(flags);
    if (QWindow* handle = widget->windowHandle())
        handle->setFlags(flags);
}

void lv::host_window_take_keyboard(WindowRef w)
{
    auto* widget = widget_of(w);
    if (widget && widget->isVisible() && !widget->isActiveWindow()
        && QGuiApplication::platformName() != QLatin1String("offscreen"))
        widget->activateWindow();
}

bool lv::host_window_flush(WindowRef w)
{
    auto* widget = widget_of(w);
    if (!widget || !widget->isVisible() || lv::screen_update_disable_count() > 0)
        return false;
    // A window the display has not exposed yet is not painted by a repaint: its first
    // showing waits for the window system's answer (input stays queued for the loop).
    const unsigned long before = widget->paint_count();
    if (before == 0)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    widget->flush_now();
    return widget->paint_count() != before;
}

void lv::host_window_port_flushed(WindowRef w)
{
    if (g_paintDepth > 0)
        return;
    // Drawn into outside a paint, somewhere: the next showing composes all of it.
    if (w)
        g_shown[w].stale = true;
    if (lv::screen_update_disable_count() > 0)
        return;
    auto* widget = widget_of(w);
    if (widget && widget->isVisible() && widget->paint_count() > 0)
        widget->flush_now();
}

bool lv::host_painting(WindowRef w) { return w && g_shownPainting == w; }

void lv::window_port_area_unchanged(WindowRef w, const Rect& area)
{
    if (lv::host_painting(w))
        w->portUnchanged = area;
}

void lv::host_window_invalidated(WindowRef w)
{
    if (w)
        w->wholeInvalid = true;
    host_window_rect_invalidated(w);
}

void lv::host_window_rect_invalidated(WindowRef w)
{
    if (auto* widget = widget_of(w)) {
        widget->content_changed();
        if (lv::screen_update_disable_count() == 0)
            widget->request_paint();
    }
}

void lv::host_overlay_changed(WindowRef w)
{
    // The page's drawing brings its overlay up to date; the paint doing it composes the
    // overlay after the content, so asking for another paint would only repeat it, forever.
    if (w && w == g_paintingWindow)
        return;
    if (auto* widget = widget_of(w); widget && lv::screen_update_disable_count() == 0)
        widget->overlay_changed();
}

void lv::host_beep()
{
    if (application() && QGuiApplication::platformName() != QLatin1String("offscreen"))
        QApplication::beep();
}

namespace {
Qt::CursorShape shape_for(ThemeCursor theme)
{
    switch (theme) {
    case kThemeIBeamCursor: return Qt::IBeamCursor;
    case kThemeCrossCursor: case kThemePlusCursor: return Qt::CrossCursor;
    case kThemeWatchCursor: case kThemeSpinningCursor: return Qt::WaitCursor;
    case kThemeClosedHandCursor: return Qt::ClosedHandCursor;
    case kThemeOpenHandCursor: return Qt::OpenHandCursor;
    case kThemePointingHandCursor: return Qt::PointingHandCursor;
    case kThemeResizeLeftCursor: case kThemeResizeRightCursor: case kThemeResizeLeftRightCursor: return Qt::SizeHorCursor;
    case kThemeNotAllowedCursor: return Qt::ForbiddenCursor;
    case kThemeCopyArrowCursor: return Qt::DragCopyCursor;
    case kThemeAliasArrowCursor: return Qt::DragLinkCursor;
    default: return Qt::ArrowCursor;
    }
}

// A 'CURS' cursor as a Qt cursor: black where data and mask are set, white where only
// the mask is, transparent elsewhere (data without mask inverts; shown as black).
QCursor qt_cursor(const Cursor& c)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            bool data = (c.data[y] >> (15 - x)) & 1, mask = (c.mask[y] >> (15 - x)) & 1;
            QRgb px = mask ? (data ? qRgba(0, 0, 0, 255) : qRgba(255, 255, 255, 255)) : (data ? qRgba(0, 0, 0, 255) : qRgba(0, 0, 0, 0));
            image.setPixel(x, y, px);
        }
    }
    return QCursor(QPixmap::fromImage(image), c.hotSpot.h, c.hotSpot.v);
}
}

namespace {
// A colour cursor from its decoded pixels (straight alpha).
QCursor qt_colour_cursor(const lv::ShownCursor& shown)
{
    QImage image(reinterpret_cast<const uchar*>(shown.colour), 16, 16, 16 * 4, QImage::Format_ARGB32);
    return QCursor(QPixmap::fromImage(image.copy()), shown.bits.hotSpot.h, shown.bits.hotSpot.v);
}
}

bool lv::host_cursor_pixels(std::vector<UInt32>& pixels, int& width, int& height, Point& hotSpot)
{
    if (!g_current || g_current->shape() != Qt::BitmapCursor)
        return false;
    QImage image = g_current->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    width = image.width();
    height = image.height();
    pixels.resize(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(&pixels[std::size_t(y) * std::size_t(width)], image.constScanLine(y), std::size_t(width) * 4);
    QPoint hot = g_current->hotSpot();
    hotSpot = Point { SInt16(hot.y()), SInt16(hot.x()) };
    return true;
}

void lv::host_cursor_changed()
{
    if (!application())
        return;
    const auto& shown = lv::shown_cursor();
    QCursor cursor = shown.hideLevel > 0                                ? QCursor(Qt::BlankCursor)
        : shown.kind == lv::ShownCursor::Kind::Bitmap ? qt_cursor(shown.bits)
        : shown.kind == lv::ShownCursor::Kind::Colour ? qt_colour_cursor(shown)
                                                      : QCursor(shape_for(shown.theme));
    g_current = cursor;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (dynamic_cast<WindowWidget*>(w))
            w->setCursor(cursor);
    }
}

namespace {

// Where a shown Qt menu stands on screen, as a global rectangle.
// An item's icon, shown before its text.
void set_item_icon(QAction* a, const lv::HostMenuItem& item)
{
    if (item.icon.empty() || item.iconWidth <= 0)
        return;
    const int height = int(item.icon.size()) / item.iconWidth;
    const QImage image(reinterpret_cast<const uchar*>(item.icon.data()), item.iconWidth, height, item.iconWidth * 4,
        QImage::Format_ARGB32);
    a->setIcon(QIcon(QPixmap::fromImage(image.copy())));
}

Rect screen_bounds(const QMenu* qm)
{
    const QRect g = qm->geometry();
    return Rect { SInt16(g.top()), SInt16(g.left()), SInt16(g.bottom() + 1), SInt16(g.right() + 1) };
}

// Fills a Qt menu with items and their submenus; each action's data is the result it
// stands for, (menu ID << 16) | item. The item under the pointer is reported, so that it
// can show a preview beside the menu.
void fill_popup(QMenu* qm, const std::vector<lv::HostMenuItem>& items, int current, QAction** at)
{
    int index = 0;
    for (const auto& item : items) {
        ++index;
        QAction* a = nullptr;
        if (item.separator) {
            a = qm->addSeparator();
        } else if (!item.submenu.empty()) {
            QMenu* sub = qm->addMenu(QString::fromStdString(item.text));
            sub->setStyle(qm->style());
            fill_popup(sub, item.submenu, 0, nullptr);
            a = sub->menuAction();
        } else {
            a = qm->addAction(QString::fromStdString(item.text));
            a->setData(qlonglong((long(UInt16(item.menuID)) << 16) | index));
            const MenuID id = item.menuID;
            const MenuItemIndex itemIndex = MenuItemIndex(index);
            QObject::connect(a, &QAction::hovered, qm,
                [qm, id, itemIndex] { lv::popup_menu_item_targeted(id, itemIndex, screen_bounds(qm)); });
        }
        a->setEnabled(item.enabled && !item.separator);
        set_item_icon(a, item);
        if (item.marked && item.submenu.empty()) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        if (at && index == current)
            *at = a;
    }
}

}

std::pair<MenuID, int> lv::host_popup_menu(const std::vector<HostMenuItem>& items, Point global, int current)
{
    if (!application())
        return { 0, 0 };
    QMenu menu;
    QAction* at = nullptr;
    fill_popup(&menu, items, current, &at);
    QAction* chosen = menu.exec(QPoint(global.h, global.v), at);
    if (!chosen || !chosen->data().isValid())
        return { 0, 0 };
    long result = long(chosen->data().toLongLong());
    return { MenuID(SInt16(UInt16(result >> 16))), int(result & 0xFFFF) };
}

bool lv::host_available() { return application() != nullptr; }

bool lv::host_frame_margins(WindowRef w, Rect* margins)
{
    auto* widget = widget_of(w);
    if (!widget || !margins || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return false;
    std::optional<QMargins> frame = shown_frame(widget);
    if (!frame)
        frame = g_learntFrame;
    if (!frame)
        return false;
    // A window without content height (the toolbar window is its strip alone) still shows
    // one row of content: the widget is never empty.
    const int emptyRow = w->content.bottom - w->content.top < 1 ? 1 : 0;
    *margins = Rect { SInt16(frame->top() + widget->bar_height()), SInt16(frame->left()),
        SInt16(frame->bottom() + emptyRow), SInt16(frame->right()) };
    return true;
}

bool lv::host_widget_visible(WindowRef w)
{
    auto* widget = widget_of(w);
    return widget && widget->isVisible();
}

unsigned long lv::host_window_paint_count(WindowRef w)
{
    auto* widget = widget_of(w);
    return widget ? widget->paint_count() : 0;
}

Rect lv::host_widget_geometry(WindowRef w)
{
    auto* widget = widget_of(w);
    if (!widget)
        return Rect { 0, 0, 0, 0 };
    QRect g = widget->geometry();
    return Rect { SInt16(g.top()), SInt16(g.left()), SInt16(g.bottom() + 1), SInt16(g.right() + 1) };
}

bool lv::main_menu_bar_window_frame(Rect* frame)
{
    QWidget* bar = shown_main_menu_bar();
    if (!bar || !frame)
        return false;
    // The frame the window manager gave it, title bar included, where it has told one.
    const QRect g = bar->frameGeometry();
    *frame = Rect { SInt16(g.top()), SInt16(g.left()), SInt16(g.bottom() + 1), SInt16(g.right() + 1) };
    return true;
}

bool lv::host_send_mouse(WindowRef w, HostMouse kind, Point local)
{
    auto* widget = widget_of(w);
    if (!widget)
        return false;
    QPointF pos(local.h, local.v);
    QPointF global = widget->mapToGlobal(pos);
    QEvent::Type type = kind == HostMouse::Press ? QEvent::MouseButtonPress
        : kind == HostMouse::Move                ? QEvent::MouseMove
                                                 : QEvent::MouseButtonRelease;
    Qt::MouseButton button = kind == HostMouse::Move ? Qt::NoButton : Qt::LeftButton;
    Qt::MouseButtons buttons = kind == HostMouse::Press ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent e(type, pos, global, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &e);
    return true;
}

bool lv::host_send_key(WindowRef w, bool press, UInt16 mac, char text, UInt16 macModifiers)
{
    QWidget* widget = w ? widget_of(w) : shown_main_menu_bar();
    if (!widget)
        return false;
    Qt::KeyboardModifiers mods;
    if (macModifiers & cmdKey) mods |= Qt::ControlModifier;
    if (macModifiers & shiftKey) mods |= Qt::ShiftModifier;
    if (macModifiers & optionKey) mods |= Qt::AltModifier;
    if (macModifiers & controlKey) mods |= Qt::MetaModifier;
    QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, qt_key_for(mac), mods,
        text ? QString(QChar(text)) : QString());
    QCoreApplication::sendEvent(widget, &e);
    return true;
}

bool lv::host_send_key_text(WindowRef w, bool press, UInt16 mac, std::u16string_view text)
{
    QWidget* widget = w ? widget_of(w) : nullptr;
    if (!widget)
        return false;
    QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, qt_key_for(mac), Qt::NoModifier,
        QString::fromUtf16(text.data(), qsizetype(text.size())));
    QCoreApplication::sendEvent(widget, &e);
    return true;
}

bool lv::host_send_input_method_commit(WindowRef w, std::u16string_view text)
{
    QWidget* widget = w ? widget_of(w) : nullptr;
    if (!widget)
        return false;
    QInputMethodEvent e;
    e.setCommitString(QString::fromUtf16(text.data(), qsizetype(text.size())));
    QCoreApplication::sendEvent(widget, &e);
    return true;
}

bool lv::host_send_drop(WindowRef w, Point local, const std::vector<std::pair<std::string, std::string>>& typesAndData)
{
    auto* widget = widget_of(w);
    if (!widget)
        return false;
    QMimeData data;
    for (const auto& [type, bytes] : typesAndData)
        data.setData(QString::fromStdString(type), QByteArray(bytes.data(), qsizetype(bytes.size())));
    // Qt routes a drop event only inside its own drag; the widget's drop is what it runs.
    (void)widget->drop(data, QPoint(local.h, local.v + widget->content_top())); // the test reads the outcome
    return true;
}

namespace {

// The image's 32-bit pixels, row after row without padding.
bool copy_image_pixels(const QImage& image, std::vector<UInt32>& pixels, int& width, int& height)
{
    width = image.width();
    height = image.height();
    pixels.resize(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(&pixels[std::size_t(y) * std::size_t(width)], image.constScanLine(y), std::size_t(width) * 4);
    return true;
}

}

bool lv::render_window_pixels(WindowRef w, std::vector<UInt32>& pixels, int& width, int& height)
{
    if (!w || !application())
        return false;
    QImage image;
    if (!render_shown(w, image))
        return false;
    // The port was drawn again whole, outside the window's paint.
    g_shown[w].stale = true;
    return copy_image_pixels(image, pixels, width, height);
}

bool lv::render_window_update_pixels(WindowRef w, std::vector<UInt32>& pixels, int& width, int& height)
{
    if (!w || !application())
        return false;
    if (!update_shown(w, false, nullptr))
        return false;
    return copy_image_pixels(g_shown[w].image, pixels, width, height);
}

bool lv::render_window_toolbar_pixels(WindowRef w, std::vector<UInt32>& pixels, int& width, int& height)
{
    if (!w)
        return false;
    if (!application()) {
        // The strip without its labels, which need Qt's fonts.
        height = lv::window_toolbar_height(w);
        width = std::max(1, w->content.right - w->content.left);
        pixels.assign(std::size_t(width) * std::size_t(std::max(0, height)), 0);
        return height > 0 && lv::draw_toolbar_pixels(w, pixels.data(), long(width) * 4, width, height);
    }
    QImage image;
    if (!render_strip(w, image))
        return false;
    image = image.convertToFormat(QImage::Format_ARGB32);
    return copy_image_pixels(image, pixels, width, height);
}

bool lv::grab_window_pixels(WindowRef w, std::vector<UInt32>& pixels, int& width, int& height)
{
    auto* widget = widget_of(w);
    if (!widget || !widget->isVisible())
        return false;
    widget->repaint();
    QCoreApplication::processEvents();
    QScreen* screen = widget->screen();
    if (!screen)
        return false;
    QImage image = screen->grabWindow(widget->winId()).toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.width() <= 0 || image.height() <= 0)
        return false;
    return copy_image_pixels(image, pixels, width, height);
}

bool lv::host_screen_pixel(Point global, UInt32* pixel)
{
    if (!pixel)
        return false;
    // A real screen: one pixel of it. The offscreen platform has none to read.
    if (host_available() && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        if (QScreen* screen = QGuiApplication::screenAt(QPoint(global.h, global.v))) {
            const QPoint origin = screen->geometry().topLeft();
            const QImage image = screen->grabWindow(0, global.h - origin.x(), global.v - origin.y(), 1, 1).toImage();
            if (image.width() == 1 && image.height() == 1) {
                *pixel = image.pixel(0, 0) | 0xFF000000u;
                return true;
            }
        }
    }
    WindowRef w = nullptr;
    if (FindWindow(global, &w) == inDesk || !w)
        return false;
    Rect bounds {};
    if (GetWindowBounds(w, kWindowContentRgn, &bounds) != noErr)
        return false;
    const int x = global.h - bounds.left, y = global.v - bounds.top;
    auto at = [&](const std::vector<UInt32>& pixels, int width, int height, UInt32* out) {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return false;
        *out = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
        return true;
    };
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    UInt32 found = 0;
    // What the window shows; where nothing was drawn over its background, the background
    // and control faces as the window paints them.
    if (!composed_window_pixels(w, pixels, width, height) || !at(pixels, width, height, &found) || (found >> 24) == 0) {
        if (!render_window_pixels(w, pixels, width, height) || !at(pixels, width, height, &found))
            return false;
    }
    *pixel = found | 0xFF000000u;
    return true;
}

bool lv::composed_window_pixels(WindowRef w, std::vector<UInt32>& pixels, int& width, int& height)
{
    QImage image;
    if (!w || !compose_shown(w, image))
        return false;
    return copy_image_pixels(image, pixels, width, height);
}

// ---- The menu bar --------------------------------------------------------------------
//
// The Menu Manager's one bar, shown the Linux way: in the desktop's global menu where it
// offers one; otherwise under the title bar of every document window, and while none is
// shown, in a small main window of its own. Every shown bar is rebuilt from the Menu
// Manager's list when the bar is drawn, and a menu's items each time it opens, so text,
// marks and enabling are always current. Choosing an item sends its menu command.
// A change to the list only marks the bars stale: start-up inserts a dozen menus one by
// one, and building every bar after each would cost more than the rest of start-up. A
// stale bar is built once, before anything reads it: its size, a paint, a show, a key
// or click on it, a lookup of its titles, or the event loop's next pass.

namespace {

class MenuBarHost final : public QMenuBar {
public:
    // Without an owner: the main bar (global menu, or the small main window).
    explicit MenuBarHost(QWidget* owner = nullptr)
        : QMenuBar(owner)
    {
        if (!owner) {
            setWindowFlags(Qt::Window);
            setWindowTitle(QStringLiteral("Lettrovane"));
        }
        setNativeMenuBar(!owner);
        setStyle(fixed_style());
        setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    }

    bool is_main() const { return !parentWidget(); }

    // The Menu Manager's list changed: the bar is built again before it is next read.
    void mark_stale()
    {
        if (m_stale)
            return;
        m_stale = true;
        // A global menu is never painted here, and a bar nobody looks at still has to
        // show the new list by the time the user can reach it.
        QTimer::singleShot(0, this, [this] { ensure_built(); });
        update();
    }
    void ensure_built()
    {
        if (m_stale)
            rebuild();
    }

    QSize sizeHint() const override
    {
        const_cast<MenuBarHost*>(this)->ensure_built();
        return QMenuBar::sizeHint();
    }
    QSize minimumSizeHint() const override
    {
        const_cast<MenuBarHost*>(this)->ensure_built();
        return QMenuBar::minimumSizeHint();
    }

protected:
    bool event(QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Show: case QEvent::Paint: case QEvent::MouseButtonPress: case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            ensure_built();
            break;
        default:
            break;
        }
        return QMenuBar::event(e);
    }

    // With no document window left, the main bar's window has the keyboard: its keys are
    // the program's (the menus' key equivalents above all), except while a menu is open.
    void keyPressEvent(QKeyEvent* e) override
    {
        if (is_main() && !menu_open())
            push_host_key(e, true);
        else
            QMenuBar::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        if (is_main() && !menu_open())
            push_host_key(e, false);
        else
            QMenuBar::keyReleaseEvent(e);
    }
    // A title under the pointer is only highlighted; a menu is open when its list shows.
    bool menu_open() const
    {
        QAction* a = activeAction();
        return a && a->menu() && a->menu()->isVisible();
    }

public:

    void rebuild()
    {
        m_stale = false;
        // A menu may be the one whose item is being chosen right now: free it later.
        for (auto& entry : m_menus)
            entry.second->deleteLater();
        clear();
        m_menus.clear();
        for (const auto& menu : lv::menu_bar_snapshot()) {
            QMenu* qm = addMenu(QString::fromStdString(menu.title));
            qm->setStyle(fixed_style());
            qm->menuAction()->setEnabled(menu.enabled);
            MenuID id = menu.id;
            fill(qm, id, menu.items);
            QObject::connect(qm, &QMenu::aboutToShow, qm, [this, qm, id] {
                lv::menu_bar_menu_enabling(id);
                lv::HostMenu now;
                if (lv::menu_snapshot(id, now))
                    fill(qm, id, now.items);
                lv::menu_bar_menu_opening(id);
            });
            QObject::connect(qm, &QMenu::aboutToHide, qm, [id] { lv::menu_bar_menu_closed(id); });
            m_menus.push_back({ id, qm });
        }
        place();
    }

    // Brings every menu's items up to date (what opening it does).
    void refresh_items()
    {
        ensure_built();
        for (auto& [id, qm] : m_menus) {
            lv::menu_bar_menu_enabling(id);
            lv::HostMenu now;
            if (lv::menu_snapshot(id, now))
                fill(qm, id, now.items);
        }
    }

    const std::vector<std::pair<MenuID, QMenu*>>& menus()
    {
        ensure_built();
        return m_menus;
    }

private:
    static void fill(QMenu* qm, MenuID id, const std::vector<lv::HostMenuItem>& items)
    {
        // Submenus of the last filling go with their items.
        for (QMenu* sub : qm->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
            sub->deleteLater();
        qm->clear();
        int index = 0;
        for (const auto& item : items) {
            ++index;
            if (item.separator) {
                qm->addSeparator();
                continue;
            }
            if (!item.submenu.empty()) {
                QMenu* sub = qm->addMenu(QString::fromStdString(item.text));
                sub->setStyle(fixed_style());
                sub->menuAction()->setEnabled(item.enabled);
                fill(sub, item.submenuID, item.submenu);
                continue;
            }
            QString text = QString::fromStdString(item.text);
            if (!item.shortcut.empty())
                text += QLatin1Char('\t') + QString::fromStdString(item.shortcut);
            QAction* a = qm->addAction(text);
            a->setEnabled(item.enabled);
            set_item_icon(a, item);
            a->setCheckable(item.marked);
            a->setChecked(item.marked);
            MenuItemIndex itemIndex = MenuItemIndex(index);
            // The command runs once the menu has closed and its own event handling is done,
            // as a menu choice comes back from the menu's tracking first: a command that
            // changes the menu bar, closes the window or processes events (every export's
            // progress does) would otherwise free the menu under its own mouse handler.
            QObject::connect(a, &QAction::triggered, a, [id, itemIndex] {
                QTimer::singleShot(0, QCoreApplication::instance(), [id, itemIndex] { lv::menu_bar_item_chosen(id, itemIndex); });
            });
            // The item under the pointer gets its preview beside the menu.
            QObject::connect(a, &QAction::hovered, qm, [qm, id, itemIndex] {
                const QRect g = qm->geometry();
                const Rect bounds { SInt16(g.top()), SInt16(g.left()), SInt16(g.bottom() + 1), SInt16(g.right() + 1) };
                lv::menu_bar_item_targeted(id, itemIndex, bounds);
            });
        }
    }

public:
    void place();
    // Shows the small main window when a placing decided to and nothing since undid it.
    void show_pending();

private:
    bool m_showPending = false;

    std::vector<std::pair<MenuID, QMenu*>> m_menus;
    bool m_stale = false;
};

MenuBarHost* g_menuBar = nullptr;
std::vector<MenuBarHost*> g_windowBars;

// The keys pressed in the program's windows come up in whichever window has the keyboard
// then: a file dialog or a question opened by a command key takes the letter's release,
// and the letter would stay held (S held turns a drag of an object into a drag of its
// shadow). Their releases reach the program only while one of its own windows has it.
void keyboard_went_to(QWindow* window)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window && window && (dynamic_cast<WindowWidget*>(w) || dynamic_cast<MenuBarHost*>(w)))
            return;
    // A modal dialog of ours, or somewhere else: another program, or a panel of ours,
    // from which the user's next activation of a window is a choice of theirs.
    g_keyboardInModalDialog = window && window->modality() != Qt::NonModal;
    lv::input::forget_held_keys();
}

MenuBarHost* menu_bar_host()
{
    if (!g_menuBar && application())
        g_menuBar = new MenuBarHost;
    return g_menuBar;
}

bool global_menu() { return g_menuBar && g_menuBar->isNativeMenuBar(); }

void MenuBarHost::place()
{
    if (!is_main()) {
        setVisible(!menus().empty());
        return;
    }
    bool windowShowsBar = std::any_of(g_windowBars.begin(), g_windowBars.end(),
        [](MenuBarHost* b) { return b->parentWidget()->isVisible(); });
    // A bar that is not shown here need not be built yet.
    if (isNativeMenuBar() || windowShowsBar || menus().empty()) {
        m_showPending = false;
        hide();
        return;
    }
    // The small main window is shown on the event loop's next pass, or when something asks
    // for it first: start-up shows windows before the document window that carries the bar,
    // and building and showing the main window only to hide it again costs it dearly.
    if (!isVisible() && !m_showPending) {
        m_showPending = true;
        QTimer::singleShot(0, this, [this] { show_pending(); });
    }
}

void MenuBarHost::show_pending()
{
    if (!m_showPending)
        return;
    m_showPending = false;
    if (isVisible())
        return;
    // Near the top left of the main screen's usable area, which starts below the docked
    // toolbar: the bar and its title bar stay clear of the toolbar, where a mouse reaches
    // File > New and Open with no document window left.
    Rect area {};
    GetAvailableWindowPositioningBounds(nullptr, &area); // the main screen's
    const int titleBar = g_learntFrame ? g_learntFrame->top() : 0;
    QSize size = sizeHint().expandedTo(QSize(360, 0));
    setGeometry(area.left + 40, area.top + std::max(40, titleBar + 8), size.width(), size.height());
    show();
}

QMenuBar* attach_window_menu_bar(QWidget* owner)
{
    MenuBarHost* main = menu_bar_host();
    if (!main || global_menu())
        return nullptr;
    auto* bar = new MenuBarHost(owner);
    g_windowBars.push_back(bar);
    bar->mark_stale();
    return bar;
}

void detach_window_menu_bar(QMenuBar* bar)
{
    std::erase(g_windowBars, static_cast<MenuBarHost*>(bar));
}

QWidget* shown_main_menu_bar()
{
    if (g_menuBar) {
        g_menuBar->ensure_built();
        g_menuBar->show_pending();
    }
    return g_menuBar && g_menuBar->isVisible() ? g_menuBar : nullptr;
}

void place_main_menu_bar()
{
    if (g_menuBar)
        g_menuBar->place();
}

// A window that had the keyboard and goes away hands it on, as the toolbox's window order
// has it: without a window manager, or with one that focuses nothing, keys would go
// nowhere. Floating palettes do not take the keyboard; with no document window left the
// main menu bar's window does.
void focus_front_window()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    QWidget* target = nullptr;
    if (WindowRef front = FrontNonFloatingWindow(); front && front->host)
        target = static_cast<QWidget*>(static_cast<WindowWidget*>(front->host));
    if ((!target || !target->isVisible()) && shown_main_menu_bar())
        target = g_menuBar;
    if (target && target->isVisible())
        target->activateWindow();
}

int menu_bar_title_at(MenuBarHost* bar, Point global, Point* below)
{
    QPoint local = bar->mapFromGlobal(QPoint(global.h, global.v));
    const auto& menus = bar->menus();
    for (std::size_t i = 0; i < menus.size(); ++i) {
        QRect r = bar->actionGeometry(menus[i].second->menuAction());
        if (r.contains(local)) {
            QPoint under = bar->mapToGlobal(r.bottomLeft() + QPoint(0, 1));
            if (below)
                *below = Point { SInt16(under.y()), SInt16(under.x()) };
            return int(i);
        }
    }
    return -1;
}

}

void lv::host_menu_bar_changed()
{
    for (MenuBarHost* bar : g_windowBars)
        bar->mark_stale();
    if (auto* bar = menu_bar_host())
        bar->mark_stale();
}

int lv::host_menu_bar_title_at(Point global, Point* below)
{
    std::vector<MenuBarHost*> bars = g_windowBars;
    if (g_menuBar)
        bars.push_back(g_menuBar);
    for (MenuBarHost* bar : bars) {
        // A stale bar shows (or hides) once it is built.
        bar->ensure_built();
        bar->show_pending();
        if (!bar->isVisible())
            continue;
        QPoint local = bar->mapFromGlobal(QPoint(global.h, global.v));
        if (bar->rect().contains(local))
            return menu_bar_title_at(bar, global, below);
    }
    return -1;
}

namespace {
// A menu of the bar as it shows: its title and where it stands, and its items as filled.
lv::ShownMenu shown_menu(QMenuBar* bar, QMenu* qm)
{
    lv::ShownMenu menu;
    menu.title = qm->title().toStdString();
    menu.enabled = qm->menuAction()->isEnabled();
    QRect r = bar->actionGeometry(qm->menuAction());
    QPoint centre = bar->mapToGlobal(r.center());
    menu.titleCentre = Point { SInt16(centre.y()), SInt16(centre.x()) };
    for (QAction* a : qm->actions()) {
        lv::ShownMenu::Item item;
        QString text = a->text();
        int tab = text.indexOf(QLatin1Char('\t'));
        item.text = (tab < 0 ? text : text.left(tab)).toStdString();
        item.shortcut = tab < 0 ? std::string() : text.mid(tab + 1).toStdString();
        item.enabled = a->isEnabled();
        item.checked = a->isChecked();
        item.separator = a->isSeparator();
        if (QMenu* sub = a->menu()) {
            for (QAction* subAction : sub->actions())
                item.submenu.push_back(subAction->text().toStdString());
        }
        menu.items.push_back(std::move(item));
    }
    return menu;
}
}

bool lv::host_menu_bar(std::vector<ShownMenu>& out)
{
    auto* bar = g_menuBar;
    out.clear();
    if (!bar)
        return false;
    // Shown wherever the desktop puts it: global menu, window bars or the main window.
    const bool shown = !bar->menus().empty();
    bar->refresh_items();
    for (const auto& [id, qm] : bar->menus())
        out.push_back(shown_menu(bar, qm));
    return shown;
}

namespace {
// The bar the user sees in front: the front document window's own, else the main one.
MenuBarHost* front_menu_bar()
{
    WindowRef front = FrontNonFloatingWindow();
    auto* owner = front ? static_cast<QWidget*>(widget_of(front)) : nullptr;
    for (MenuBarHost* bar : g_windowBars) {
        bar->ensure_built();
        if (owner && bar->parentWidget() == owner && bar->isVisible())
            return bar;
    }
    return g_menuBar;
}
}

bool lv::host_menu_bar_press(const std::string& title)
{
    auto* bar = front_menu_bar();
    if (!bar || !bar->isVisible())
        return false;
    const auto& menus = bar->menus();
    const auto it = std::find_if(menus.begin(), menus.end(),
        [&](const auto& entry) { return entry.second->title() == QString::fromStdString(title); });
    if (it == menus.end())
        return false;
    QMenu* qm = it->second;
    const QPointF at = bar->actionGeometry(qm->menuAction()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
    return qm->isVisible();
}

bool lv::host_open_menu(ShownMenu& out)
{
    std::vector<MenuBarHost*> bars = g_windowBars;
    if (g_menuBar)
        bars.push_back(g_menuBar);
    for (MenuBarHost* bar : bars) {
        for (const auto& [id, qm] : bar->menus()) {
            if (qm->isVisible()) {
                out = shown_menu(bar, qm);
                qm->hide();
                return true;
            }
        }
    }
    return false;
}

bool lv::host_menu_bar_hover(int menuIndex, int itemIndex)
{
    auto* bar = g_menuBar;
    if (!bar || menuIndex < 0 || std::size_t(menuIndex) >= bar->menus().size())
        return false;
    QMenu* qm = bar->menus()[std::size_t(menuIndex)].second;
    if (!qm->isVisible())
        qm->popup(bar->mapToGlobal(bar->actionGeometry(qm->menuAction()).bottomLeft()));
    QList<QAction*> actions = qm->actions();
    if (itemIndex < 1 || itemIndex > actions.size())
        return false;
    actions[itemIndex - 1]->hover();
    return true;
}

void lv::host_menu_bar_close(int menuIndex)
{
    auto* bar = g_menuBar;
    if (bar && menuIndex >= 0 && std::size_t(menuIndex) < bar->menus().size())
        bar->menus()[std::size_t(menuIndex)].second->hide();
}

bool lv::host_menu_bar_trigger(int menuIndex, int itemIndex)
{
    auto* bar = g_menuBar;
    if (!bar || menuIndex < 0 || std::size_t(menuIndex) >= bar->menus().size())
        return false;
    QMenu* qm = bar->menus()[std::size_t(menuIndex)].second;
    Q_EMIT qm->aboutToShow();
    QList<QAction*> actions = qm->actions();
    if (itemIndex < 1 || itemIndex > actions.size())
        return false;
    QAction* a = actions[itemIndex - 1];
    if (!a->isEnabled() || !qm->menuAction()->isEnabled())
        return false;
    a->trigger();
    return true;
}

namespace {

// A panel of the toolkit hands the program's command keys on, as a Mac panel hands key
// equivalents to the menu bar: Quit, Close, Save and Undo still work while the font panel
// has the keyboard. While one of the panel's text fields has the focus, the text keys
// (select all, copy, cut, paste, undo, moving by words) stay with the field.
class PanelCommandKeys final : public QObject {
protected:
    bool eventFilter(QObject* target, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        auto* widget = qobject_cast<QWidget*>(target);
        if (!widget || !is_panel(widget->window()) || key->isAutoRepeat())
            return false;
        // The modifier keys go to both, pressed and released, so that the program knows
        // which keys are held when a command key comes.
        if (is_modifier(key->key())) {
            // The panel sees it too, so it travels on to the widget's parents: it is
            // handed on at its first stop only.
            const auto seen = std::make_tuple(key->timestamp(), key->key(), int(e->type()));
            if (seen != m_lastModifier)
                push_host_key(key, e->type() == QEvent::KeyPress);
            m_lastModifier = seen;
            return false;
        }
        if (!(key->modifiers() & Qt::ControlModifier) || (is_text_key(key->key()) && is_text_field(widget)))
            return false;
        // Taken at its first widget, the key goes no further: it is handed on once.
        push_host_key(key, e->type() == QEvent::KeyPress);
        return true;
    }

private:
    static bool is_text_key(int key)
    {
        switch (key) {
        case Qt::Key_A: case Qt::Key_C: case Qt::Key_V: case Qt::Key_X: case Qt::Key_Z: case Qt::Key_Y:
        case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Home:
        case Qt::Key_End: case Qt::Key_Backspace: case Qt::Key_Delete: case Qt::Key_Insert:
            return true;
        default:
            return false;
        }
    }
    // The widget with the keyboard, or one that passes its keys to a field of its own (an
    // editable combo box and its line edit).
    static bool is_text_field(QWidget* target)
    {
        QWidget* focus = QApplication::focusWidget();
        QWidget* w = focus ? focus : target;
        if (w->inherits("QLineEdit") || w->inherits("QTextEdit") || w->inherits("QPlainTextEdit")
            || w->inherits("QAbstractSpinBox"))
            return true;
        return w->inherits("QComboBox") && w->property("editable").toBool();
    }
    static bool is_modifier(int key)
    {
        return key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta;
    }
    static bool is_panel(QWidget* window)
    {
        return std::any_of(g_floatingPanels.begin(), g_floatingPanels.end(),
            [&](const QPointer<QWidget>& p) { return p.data() == window; });
    }

    std::tuple<quint64, int, int> m_lastModifier {};
};

}

void lv::program_activation_changed(bool active)
{
    if (active == g_programActive)
        return;
    g_programActive = active;
    if (QApplication::instance())
        keep_window_levels();
    EventRef event = nullptr;
    if (CreateEvent(nullptr, kEventClassApplication, active ? kEventAppActivated : kEventAppDeactivated,
            GetCurrentEventTime(), kEventAttributeNone, &event) != noErr)
        return;
    (void)SendEventToEventTarget(event, GetApplicationEventTarget()); // a program without handlers ignores it
    ReleaseEvent(event);
}

bool lv::program_is_active() { return g_programActive; }

void lv::host_keep_floating(QWidget* panel)
{
    if (!panel)
        return;
    g_floatingPanels.emplace_back(panel);
    set_stays_on_top(panel, g_programActive);
    static PanelCommandKeys* keys = nullptr;
    if (!keys && QApplication::instance()) {
        keys = new PanelCommandKeys;
        keys->setParent(QApplication::instance());
        QApplication::instance()->installEventFilter(keys);
    }
}

void lv::host_keep_above_all(QWidget* dialog)
{
    if (dialog)
        set_stays_on_top(dialog, true);
}
