/*
 * Polls a registered function for the end of the session on a timer owned by each waiting dialog,
 * and ends the dialog when it answers true.
 */
#include "platform/toolbox/SessionEnding_p.h"
#include "platform/toolbox/SessionManager.h"

#include <QDialog>
#include <QTimer>

#include <atomic>

namespace {

std::atomic<bool (*)()> g_ending { nullptr };

// How often a waiting dialog looks: a signal only sets a flag and wakes nothing.
constexpr int kLookIntervalMs = 100;

}

void lv::set_session_ending_test(bool (*ending)()) { g_ending = ending; }

bool lv::session_is_ending()
{
    bool (*ending)() = g_ending;
    // With no function registered, the session counts as not ending.
    return ending && ending();
}

void lv::end_with_session(QDialog& dialog, std::function<void()> end)
{
    auto* timer = new QTimer(&dialog);
    timer->setInterval(kLookIntervalMs);
    QObject::connect(timer, &QTimer::timeout, &dialog, [timer, end = std::move(end)] {
        if (!session_is_ending())
            return;
        // Stopped first, so that an event loop run inside end cannot call it again.
        timer->stop();
        end();
    });
    timer->start();
}
