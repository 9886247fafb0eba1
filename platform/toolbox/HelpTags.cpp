/*
 * Finds the help text for a point of a window and shows it as a Qt tooltip. A tooltip request
 * arrives in widget coordinates, is turned into a global point, and is looked up first in the
 * toolbar strip, then through the callback stored for that window in one table. The table is keyed
 * by the raw window pointer, so an entry has to be forgotten when its window goes away, or a later
 * window at the same address would inherit it.
 */
#include "platform/toolbox/HelpTags.h"

#include "platform/cf/CFString.h"
#include "platform/core/PascalStrings.h"
#include "platform/toolbox/HelpTags_p.h"
#include "platform/toolbox/Toolbox_p.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

#include <map>

namespace {

std::map<WindowRef, HMWindowContentUPP>& callbacks()
{
    static std::map<WindowRef, HMWindowContentUPP> table;
    return table;
}

std::string content_text(const HMHelpContent& content)
{
    switch (content.contentType) {
    case kHMCFStringContent:
        return content.u.tagCFString ? lv::cfstring_utf8(content.u.tagCFString) : std::string();
    case kHMPascalStrContent:
        return lv::pstring_to_std(content.u.tagString);
    default:
        return {};
    }
}

}

OSStatus HMInstallWindowContentCallback(WindowRef window, HMWindowContentUPP callback)
{
    if (!window)
        return paramErr;
    // Installing again replaces the earlier callback, and removing one that was not there still
    // succeeds.
    if (callback)
        callbacks()[window] = callback;
    else
        callbacks().erase(window);
    return noErr;
}

std::string lv::window_help_tag(WindowRef window, Point global, Rect* hot)
{
    if (!window)
        return {};
    const Rect& content = window->content;
    // The toolbar strip lies just above the content.
    const int strip = window_toolbar_height(window);
    // The strip is half open: with content.top 100 and a strip of 30, rows 70 to 99 belong to the
    // toolbar. A point here never reaches the callback, even when its text is empty.
    if (strip > 0 && global.v < content.top && global.v >= content.top - strip) {
        HIRect cell {};
        const std::string text = toolbar_help_text_at(window,
            HIPoint { float(global.h - content.left), float(global.v - (content.top - strip)) }, &cell);
        if (hot)
            *hot = Rect { SInt16(content.top - strip + cell.origin.y), SInt16(content.left + cell.origin.x),
                SInt16(content.top - strip + cell.origin.y + cell.size.height),
                SInt16(content.left + cell.origin.x + cell.size.width) };
        return text;
    }
    auto found = callbacks().find(window);
    if (found == callbacks().end())
        return {};
    HMHelpContentRec record {};
    record.version = kMacHelpVersion;
    HMContentProvidedType provided = kHMContentNotProvided;
    if (found->second(window, global, kHMSupplyContent, &provided, &record) != noErr || provided != kHMContentProvided)
        return {};
    // The text has to be copied before the dispose call below, after which the provided string may
    // be gone.
    const std::string text = content_text(record.content[0]);
    if (hot)
        *hot = record.absHotRect;
    // The callback lets go of what it provided.
    (void)found->second(window, global, kHMDisposeContent, &provided, &record);
    return text;
}

void lv::forget_window_help_tags(WindowRef window) { callbacks().erase(window); }

bool lv::show_window_help_tag(WindowRef window, QWidget* widget, const QHelpEvent* event, int contentTop)
{
    const Rect& content = window->content;
    // Global and widget rows differ by content.top - contentTop: with 100 and 30, widget row 50
    // becomes global 120, and a hot top of 110 goes back to widget row 40.
    const Point global { SInt16(content.top + event->pos().y() - contentTop), SInt16(content.left + event->pos().x()) };
    Rect hot {};
    const std::string text = window_help_tag(window, global, &hot);
    if (text.empty()) {
        QToolTip::hideText();
        return false;
    }
    // The tag goes when the pointer leaves the rectangle it belongs to (widget coordinates).
    const QRect area(hot.left - content.left, hot.top - content.top + contentTop, hot.right - hot.left,
        hot.bottom - hot.top);
    QToolTip::showText(event->globalPos(), QString::fromUtf8(text.c_str()), widget, area);
    return true;
}
