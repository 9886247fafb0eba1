/*
 * Keeps observers in a map by token and calls those of the posted name in the order they were
 * added. An observer removed during a post still gets that post; one added during it waits for the
 * next.
 */
#include "platform/appkit/NotificationCenter.h"

#include <map>

namespace lv {
namespace {
struct Entry {
    std::string name;
    std::function<void(const void*)> observer;
};
std::map<NotificationToken, Entry>& observers()
{
    static std::map<NotificationToken, Entry> all;
    return all;
}
NotificationToken g_next = 1;
}

NotificationToken add_observer(const std::string& name, std::function<void(const void*)> observer)
{
    observers()[g_next] = { name, std::move(observer) };
    // Numbers only go up, so an old token does not remove a later observer.
    return g_next++;
}

void remove_observer(NotificationToken token) { observers().erase(token); }

void post_notification(const std::string& name, const void* object)
{
    // Copy first: an observer may remove itself or others.
    std::vector<std::function<void(const void*)>> calls;
    for (auto& [token, e] : observers())
        if (e.name == name)
            calls.push_back(e.observer);
    for (auto& call : calls)
        call(object);
}

}
