// The active object's Fixed shape record, kept in step with its integer record.
#pragma once

// Recomputes the active object's Fixed shape record from its integer record and the
// record's bounds, and copies it into gCurDistortionF; nothing without a styled active
// object.
void RefreshActiveShapeF();
