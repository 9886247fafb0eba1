// Objects carried in pictures: the clipboard picture of a selection holds each object as
// a run of picture comments (its record, content, text, path and the document's font
// list) followed by the object's own drawing. Playing such a picture with
// CollectObjectComments as the port's comment procedure rebuilds the objects in the
// current document. The comments come from outside the program (the desktop clipboard,
// resource files), so every size is checked against the record it is taken for and a
// comment that does not fit is ignored.
#pragma once

#include "model/ObjectKinds.h"
#include "platform/quickdraw/Quickdraw.h"

#include <cstddef>

enum : SInt16 {
    kObjectTextEditComment = 19534,
    kObjectTextComment = 19537,
    kObjectStyleRunComment = 19541,
    kObjectFontListComment = 19542,
    kImageSeriesGroupsComment = 19548,
    kObjectURLListComment = 19549,
};

// What a collection left for its caller: the image-series group list and web-link list
// carried by the picture (null when none came), and the value of the last end comment.
extern Handle gCollectedImageSeriesGroups;
extern Handle gCollectedObjectURLs;
extern UInt32 gCollectedEndValue;

// The comment procedure that rebuilds objects; other kinds go to the standard procedure.
void CollectObjectComments(short kind, short dataSize, Handle dataHandle);
// The comment procedure that drops the program's own comments (19533-19550) and passes
// every other comment on.
void DropOwnCommentsProc(short kind, short dataSize, Handle dataHandle);

// Replaces the picture by a copy re-recorded through a comment filter: filter 0 drops the
// program's own comments, any other value collects the objects. With stripHeader a PICT
// file's 512-byte header is dropped first.
void FilterPictureComments(PicHandle* picture, SInt16 filter, SInt32 unused, Boolean stripHeader);
// Draws the picture through the collector, then hands the collected image-series groups
// and web links to the document: they replace the document's own when it was empty, and
// are merged into them otherwise.
void ExtractPictureObjectData(PicHandle* picture, SInt32 unused1, SInt32 unused2, Boolean stripHeader);

namespace lv {
// The collector over a picture's bytes (from its size word on): plays them into a private
// world and answers the number of objects that are new in the current document, or -1
// when the picture data is damaged (the objects read before the damage stay).
SInt32 objects_from_picture_bytes(const UInt8* data, std::size_t size);
// Forgets a collection in progress and the collected lists.
void reset_picture_object_collection();
}
