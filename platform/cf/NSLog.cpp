/*
 * Formats a message as UTF-16, converts it to UTF-8 and passes it to the installed sink, or to
 * standard error when none is set.
 */
#include "platform/cf/NSLog.h"
#include "platform/core/MacRoman.h"

#include <cstdarg>
#include <cstdio>

namespace lv {
std::u16string format_string_v(std::string_view format, va_list args);

namespace {
std::function<void(const std::string&)>& sink()
{
    // Built on first use, so logging during static initialisation elsewhere still finds a
    // constructed object.
    static std::function<void(const std::string&)> s;
    return s;
}
}

void set_log_sink(std::function<void(const std::string&)> s) { sink() = std::move(s); }

void log_line(const std::string& line)
{
    if (sink())
        sink()(line);
    else
        std::fprintf(stderr, "Lettrovane: %s\n", line.c_str());
}
}

void NSLog(CFStringRef format, ...)
{
    va_list args;
    va_start(args, format);
    std::u16string text = lv::format_string_v(lv::cfstring_utf8(format), args);
    va_end(args);
    lv::log_line(lv::utf16_to_utf8(text));
}
