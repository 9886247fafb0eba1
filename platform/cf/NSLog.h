// The program's log: one line per call on standard error, formatted like
// CFStringCreateWithFormat (printf in the C locale, %@ for objects).
#pragma once

#include "platform/cf/CFString.h"

#include <functional>
#include <string>

void NSLog(CFStringRef format, ...);

namespace lv {
// Tests capture log lines here; null restores standard error.
void set_log_sink(std::function<void(const std::string&)> sink);
void log_line(const std::string& line);
}
