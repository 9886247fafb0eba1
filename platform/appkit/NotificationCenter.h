// Named notifications posted to observers on the main thread, as the Cocoa layer posts
// them. Observers are removed by the token they were added with.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace lv {

using NotificationToken = std::size_t;

// Calls `observer` with the posting object for every post of `name`.
NotificationToken add_observer(const std::string& name, std::function<void(const void* object)> observer);
void remove_observer(NotificationToken token);
void post_notification(const std::string& name, const void* object);

}
