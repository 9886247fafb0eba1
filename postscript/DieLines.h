// The die lines of a box or bag document in PostScript output: the construction
// template's cut and fold lines as strokes, which a die maker needs as lines (not as
// pixels), under the objects or, when the user has the template drawn over everything,
// over them.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

namespace lv {

// Whether the document's die lines go into its exports and prints (a PDF is a print to
// a file): as the page view shows them, whenever a box or bag with its sizes shows its
// template, so that what is written is what the designer sees; hiding the template leaves
// them out. A video template is a picture, not lines, and the template-only test print
// never carries them.
bool die_lines_go_into();

// Whether the PostScript about to be written carries them: an export or a print job as
// above (in either form: the Illustrator form writes them as one group of stroked
// paths); a clipboard picture and a selection never do.
bool die_lines_wanted(bool selectionOnly);

// For the duration of one page: whether its die lines are written, which the artwork's
// box (lv::output_objects_rect) and the page writer read.
class DieLinesScope {
public:
    explicit DieLinesScope(bool written);
    ~DieLinesScope();
    DieLinesScope(const DieLinesScope&) = delete;
    DieLinesScope& operator=(const DieLinesScope&) = delete;

private:
    bool m_saved;
};
bool die_lines_written();

// The page the die lines lie on, in points.
Rect die_lines_rect();
// Whether they go over the objects rather than under them.
bool die_lines_over_objects();

// Writes the die lines in page points less `origin`, in a graphics state of their own.
void write_die_lines(Point origin);

}
