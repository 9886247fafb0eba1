// The colour table editor: the 256 colours of the screen colour table in a 16 by 16 grid,
// where a cell is picked and recoloured, colours are copied and pasted between cells,
// the last change undone and another table chosen; on OK the changed table is merged
// into the document's colours. Also XOR feedback for a set of quadrilaterals and a loop
// that turns them with the mouse.
#pragma once

#include "platform/toolbox/Dialogs.h"

constexpr SInt16 kColorTableEditorID = 295;
constexpr SInt16 kFixedCellAlert = 394;
constexpr SInt16 kColorTablesMenuID = 152;
constexpr int kMaxFeedbackQuads = 24;

// Runs the editor; true after OK.
Boolean ShowColorTableEditor();
// The grid cell under a point of the dialog (-1 outside the grid).
SInt16 ColorTableCellAt(Point where);

// The quadrilaterals of a feedback, owned by its caller: the current set and the set drawn
// last (each four points: top-left, bottom-left, top-right, bottom-right).
struct QuadFeedbackRecord {
    SInt16 count = 0;
    Point current[kMaxFeedbackQuads][4] {};
    Point drawn[kMaxFeedbackQuads][4] {};
};

// Frames every current quadrilateral in XOR and remembers them as drawn.
void FrameQuadsXOR(QuadFeedbackRecord* record);
// Removes the drawn set, frames the current set when `drawNew`, remembers it as drawn.
void RedrawQuadsXOR(Boolean drawNew, QuadFeedbackRecord* record);
// While the button is down, turns the record's quadrilaterals about `centre` by the angle
// the mouse has turned about it since `start`, in XOR feedback; answers that angle.
SInt32 TrackQuadsRotation(QuadFeedbackRecord* record, Point start, Point centre);

namespace lv {
// The mouse's angle about a centre in whole degrees: atan2 of its offsets, rounded.
SInt32 angle_about(Point centre, Point p);
}
