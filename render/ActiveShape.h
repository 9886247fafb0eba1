// The active object's Fixed shape record, kept in step with its integer record.
//
// LV_STANDIN("render") FIXME: the least the object model needs; the renderer completes it with its shape
// caches.
#pragma once

// Recomputes the active object's Fixed shape record (and gCurDistortionF) from its
// integer record and the record's bounds; nothing without a styled active object.
void RefreshActiveShapeF();
