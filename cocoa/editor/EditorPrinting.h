// The editor documents on paper: the text laid out on pages of the document's paper with
// 72-point margins, each page drawn into a PDF (optionally with the document's name at the
// head of each page and "Page n of m" at its foot), which the printing session sends to
// the printer or the user keeps as a file.
#pragma once

#include "platform/appkit/AttributedString.h"

#include <string>
#include <vector>

namespace lv::editor {

// The paper and the margins the text keeps from its edges, in points.
struct PrintPage {
    double paperWidth = 612;
    double paperHeight = 792;
    double leftMargin = 72, rightMargin = 72, topMargin = 72, bottomMargin = 72;
    double textWidth() const { return paperWidth - leftMargin - rightMargin; }
    double textHeight() const { return paperHeight - topMargin - bottomMargin; }
};

// Where a page's lines are in the text laid out in one column of the page's text width:
// its glyphs and the height of the column at which the page starts.
struct PageSlice {
    NSRange glyphs;
    double top = 0;
};

// Splits the laid-out column into pages, at line boundaries; a line taller than a whole
// page gets a page of its own. An empty text has one empty page.
std::vector<PageSlice> paginate(const NSAttributedString& text, const PrintPage& page);

struct PrintHeaders {
    bool on = false;       // the preference "NumberPagesWhenPrinting"
    std::string title;     // the document's name, at the head of every page
};

// Writes the text's pages into a PDF at `path` (through a temporary file: a failure never
// replaces a good file). Answers the page count, 0 with a reason on failure.
int write_pdf(const NSAttributedString& text, const PrintPage& page, const PrintHeaders& headers,
    const std::string& path, std::string* error);

}
