// The web export: the page cut into a table of slices along the edges of the drawable
// objects, every content slice written as a GIF per state, and an HTML page that puts the
// slices back together, with image maps for linked objects and rollovers for button
// series. Every file is written whole to a temporary name and renamed into place, so a
// failed export leaves every older file as it was; names and links written into the page
// are escaped, and the page is UTF-8.
#pragma once

#include "model/ObjectRecords.h"
#include "platform/files/Files.h"
#include "platform/files/Resources.h"

#include <string>
#include <string_view>
#include <vector>

// A content cell's slice: its rectangle on the page (the cell over its spans), the owning
// object, its button group (-1 for none) and the image file names of its states.
struct SliceRecord {
    Rect rect {};
    ObjectRecHandle object = nullptr;
    SInt16 group = -1;
    std::vector<std::string> stateFiles;
};

enum : UInt32 { kSliceCellEmpty = 0, kSliceCellContent = 1, kSliceCellCovered = 2 };

struct SliceGridCell {
    SliceRecord* slice = nullptr;
    SInt16 left = 0, right = 0;
    UInt32 kind = kSliceCellEmpty;
    UInt8 columnHasContent = 0;
    SInt16 colSpan = 0, rowSpan = 0;
    SInt32 imageCount = 0;
};

struct SliceGridRow {
    SInt16 top = 0, bottom = 0;
    SInt16 columnCount = 0;
    UInt8 hasContent = 0;
    std::vector<SliceGridCell> cells;
};

struct SliceGrid {
    SInt16 columnCount = 0, rowCount = 0;
    std::vector<SliceGridRow> rows;
};

// Shows state n of every object of the slice's group that meets the slice; the state
// shown, or -1 for a slice without a group.
SInt32 SelectSliceState(const SliceRecord& slice, SInt32 n);
// An object with an animation series.
bool IsAnimatedObject(ObjectRecHandle h);
// The object's web link (UTF-8); "#" for a button-state series without one; else empty.
std::string GetObjectLink(ObjectRecHandle h);
// Six lowercase hex digits of the colour's high bytes ("ff8000").
std::string RGBColorToHexPString(const RGBColor& c);

// A new grid of the current document's page (page points): its lines run along the page
// edges and the bounds (with every state) of the drawable objects. Always true.
Boolean BuildSliceGrid(SliceGrid** grid);
// The grid with its slice records (null-safe).
void DisposeSliceGrid(SliceGrid* grid);

// 0 when no drawable object meets rect (page points); otherwise the number of images the
// cell needs. object: the owning object; group: its button group or -1.
SInt32 ClassifyGridCell(const Rect* rect, ObjectRecHandle* object, SInt16* group);

// baseName cut to 14 characters, then "_row_column", "_state" when state is 0 or more,
// and the extension (without its dot) when given.
std::string MakeSliceFileName(std::string_view baseName, SInt16 row, SInt16 column, SInt32 state,
    std::string_view extension);

// Renders every content cell and writes one GIF per state into folderPath; a cell whose
// object is an animation gets one animated GIF (state 0) with a frame for each span of
// the document's animation timeline.
OSErr WriteSliceImagesGif(SliceGrid* grid, const std::string& folderPath, const std::string& baseName);

// The page's file name as the page keeps it: cut before its first dot, every character
// that is not a letter or digit made "_", with ".html" (or its own ".htm" in any case).
std::string WebPageFileName(std::string_view chosenName);
// The base name of the slice files: letters and digits kept, the rest "_", 14 at most.
std::string WebBaseName(std::string_view documentName);

// The page's script that swaps a button's state images under the pointer and follows its
// links to the target series (appended to page).
void WriteRolloverScript(std::string& page);
// The table of the slices: one cell an image, empty cells holding the spacer at their
// size (appended to page; prefix is the images folder's path from the page).
void WriteSliceTable(const SliceGrid* grid, const std::string& prefix, const std::string& baseName,
    const std::string& spacerName, std::string& page);

// The image map of a slice (appended to out): an area for every drawable object, front to
// back, whose link rectangle (its image, or its first state's) meets the slice and that
// has a link, at its part inside the slice in the slice's own coordinates. An object lying
// wholly on one further back with the same link is left out. withEvents: a button's areas
// take the slice's rollover. Nothing is written without areas; returns their number.
SInt32 WriteImageMap(const std::string& mapName, const Rect& sliceRect, bool withEvents, std::string& out);

// Writes the HTML page for a grid whose slice images are written; empty cells hold the
// spacer image of that name (in the images folder) when one is given.
OSErr WriteWebPage(const SliceGrid* grid, const std::string& htmlPath, const std::string& imagesFolderName,
    const std::string& baseName, const std::string& spacerName = {});

// The spacer: a transparent GIF of one pixel ('pxGF' 1128), named by item 27 of the web
// page texts ('STR#' 272). An existing spacer file is left as it is; resNotFound without
// the resource.
constexpr SInt16 kWebTemplatesListID = 272;
constexpr SInt16 kSpacerNameItem = 27;
constexpr ResType kSpacerGifType = FOUR_CHAR_CODE("pxGF");
constexpr ResID kSpacerGifID = 1128;
std::string WebSpacerFileName();
OSErr WriteSpacerGif(const std::string& folderPath);

// Exports the current document as a web page. htmlSpec: the chosen folder and name,
// replaced by the page's own spec; baseName: the document's name; imagesFolderName: the
// folder beside the page for its images. The document's states are as before afterwards.
OSErr ExportWebPage(FSSpec* htmlSpec, const std::string& baseName, const std::string& imagesFolderName);

// The save route of the web page: the page goes where the export reply (gFileReply)
// names it, its images into a folder beside it, the base name from the chosen file name.
// With ask the options are asked first; a cancelled question writes nothing and answers
// userCanceledErr. The caller tells any other error.
OSErr ExportWebPageFromSave(Boolean ask);

// The current document's animation as an animated GIF of the whole page at 100 percent,
// one frame for each span of the animation timeline, one palette for every frame. The
// objects show their states as before afterwards. paramErr for a document without an
// animation; the render's or the writer's error (the old file is then unchanged).
OSErr ExportAnimatedGifDocument(const FSSpec* fsSpec);

namespace lv {
// Text made safe inside an HTML element or a quoted attribute.
std::string html_escaped(std::string_view utf8);
// A relative path made safe as a URL: bytes outside the unreserved set and "/" are
// percent-encoded.
std::string url_path_escaped(std::string_view path);
}
