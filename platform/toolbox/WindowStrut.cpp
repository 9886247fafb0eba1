#include "platform/toolbox/WindowStrut_p.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

xcb_connection_t* x_connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

// The strut's twelve values: left, right, top, bottom widths, then the start and end of
// each edge's band (left, right, top, bottom), in the root window's pixels.
using Strut = std::array<uint32_t, 12>;

void write_strut(QWidget* w, const Strut* strut)
{
    xcb_connection_t* c = x_connection();
    if (!c || !w->windowHandle())
        return;
    const xcb_window_t id = xcb_window_t(w->winId());
    const xcb_atom_t partial = atom(c, "_NET_WM_STRUT_PARTIAL"), plain = atom(c, "_NET_WM_STRUT");
    if (strut) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, partial, XCB_ATOM_CARDINAL, 32, 12, strut->data());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, plain, XCB_ATOM_CARDINAL, 32, 4, strut->data());
    } else {
        xcb_delete_property(c, id, partial);
        xcb_delete_property(c, id, plain);
    }
    xcb_flush(c);
}

// A top strut counts from the top of the whole display: only a window on a screen whose
// top is the display's top can reserve its band without taking the screens above it, and
// a band reaching below the middle of the screen would leave no room for the windows.
bool top_strut_of(QWidget* w, Strut* strut)
{
    QScreen* screen = w->screen();
    if (!w->isVisible() || !screen)
        return false;
    const QRect frame = w->frameGeometry(), area = screen->geometry();
    if (area.top() != screen->virtualGeometry().top() || frame.bottom() > area.center().y())
        return false;
    const qreal scale = w->devicePixelRatioF();
    const QRect root = screen->virtualGeometry();
    *strut = {};
    (*strut)[2] = uint32_t(std::max(0, int((frame.bottom() + 1 - root.top()) * scale)));
    (*strut)[8] = uint32_t(std::max(0, int((frame.left() - root.left()) * scale)));
    (*strut)[9] = uint32_t(std::max(0, int((frame.right() + 1 - root.left()) * scale) - 1));
    return (*strut)[2] > 0;
}

// Keeps the strut on the frame while it stays where it was when the band was reserved
// (it may grow or shrink there); moved away, the frame keeps no band until the band is
// reserved again. The window manager frames a window after it is shown, so a showing is
// looked at again once it has.
class StrutKeeper final : public QObject {
public:
    explicit StrutKeeper(QWidget* w)
        : QObject(w)
        , m_widget(w)
    {
        w->installEventFilter(this);
        reserve();
    }
    ~StrutKeeper() override
    {
        if (m_widget) {
            m_widget->removeEventFilter(this);
            write_strut(m_widget, nullptr);
        }
    }

    // The band is reserved where the frame stands now.
    void reserve()
    {
        if (!m_widget)
            return;
        m_top = m_widget->frameGeometry().top();
        apply();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Move: case QEvent::Resize: case QEvent::Hide:
            apply();
            break;
        case QEvent::Show:
            apply();
            QTimer::singleShot(250, this, [this] { apply(); });
            break;
        default:
            break;
        }
        return false;
    }

private:
    void apply()
    {
        if (!m_widget)
            return;
        Strut strut;
        const bool on = m_widget->frameGeometry().top() == m_top && top_strut_of(m_widget, &strut);
        if (on == m_written && (!on || strut == m_strut))
            return;
        write_strut(m_widget, on ? &strut : nullptr);
        m_written = on;
        m_strut = strut;
    }

    QPointer<QWidget> m_widget;
    int m_top = 0;
    Strut m_strut {};
    bool m_written = false;
};

}

void lv::keep_top_strut(QWidget* widget, bool on)
{
    if (!widget || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* keeper = widget->findChild<StrutKeeper*>(QString(), Qt::FindDirectChildrenOnly);
    if (!on) {
        delete keeper;
        return;
    }
    if (keeper)
        keeper->reserve();
    else
        new StrutKeeper(widget);
}
