// The web export: the page cut into a table of slices along the edges of the drawable
// objects, every content slice written as a GIF per state, and an HTML page that puts the
// slices back together, with image maps for linked objects and rollovers for button
// series. Every file is written whole to a temporary name and renamed into place, so a
// failed export leaves every older file as it was; names and links written into the page
// are escaped, and the page is UTF-8.
#pragma once

#include "export/ExportServices.h"  // what other folders call here is declared there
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

// The page's file name as the page keeps it: cut to 22 characters and before its first
// dot, every character that is not a letter or digit made "_", with ".html" (or its own
// ".htm" in any case).
std::string WebPageFileName(std::string_view chosenName);
// The base name of the slice files: letters and digits kept, the rest "_", 14 at most.
std::string WebBaseName(std::string_view documentName);

// The texts the page is written from: items of 'STR#' 272 and 'TEXT' 2000, 2002-2007.
constexpr SInt16 kWebTemplatesListID = 272;
constexpr SInt16 kSpacerNameItem = 27;
constexpr SInt16 kBackgroundNameItem = 69;
constexpr SInt16 kPreviewFolderItem = 26;

// One per button group (its number is the index): the group's first content cell, its
// kind of series and its three links decoded, as the page's script takes them.
struct ButtonLinkScript {
    SInt16 action = -1, target = -1, state = -1;
};
struct ButtonGroupScriptRecord {
    ObjectRecHandle object = nullptr;
    UInt8 isButton = 0, isTarget = 0, flag2 = 0;
    SInt16 serial = 0;
    SInt16 a = 0, b = 0, c = 0, d = 0;
    SInt16 row = 0, column = 0;
    ButtonLinkScript link1, link2, link3;
};
using ButtonGroupScriptRecords = std::vector<ButtonGroupScriptRecord>;

// The object's web link (UTF-8), true; "#" for a button-state series without one, true;
// else false.
Boolean GetObjectLink(ObjectRecHandle h, std::string* link);
// A text object's text with its returns as spaces (255 characters at most), else item 45.
std::string GetTextAltText(ObjectRecHandle h);
// Some drawable object carries a button-state series.
Boolean AnyButtonStateSeries();

// The page's head up to its body: the page name as its title, the rollover script of a
// page with buttons (the preload lists and one data line per button group, whose records
// come back in groupRecords), the page colour and the background picture.
// imagesFolderName: the folder of the images as the page names it.
void WriteRolloverScript(const SliceGrid* grid, const std::string& pageName, const std::string& baseName,
    Boolean hasButtons, Boolean jpegSlices, const std::string& imagesFolderName, ButtonGroupScriptRecords* groupRecords);
// The table of the slices; pathPrefix is the images folder's path from the page ("images/").
void WriteSliceTable(const SliceGrid* grid, const std::string& pathPrefix, const std::string& baseName,
    Boolean hasButtons, const ButtonGroupScriptRecords& groupRecords);
// The closing row of the table, holding the spacer across the content columns.
void WriteSpacerTable(const SliceGrid* grid, const std::string& pathPrefix);
// Lays out cell *column of row `row` as the table writes it (spacerRow: the first row of
// one-pixel cells, laid on the grid's last row; sliceRect: the slice of a content cell).
// *column comes back as the last grid column the cell takes in.
void ComputeCellLayout(const SliceGrid* grid, Boolean spacerRow, const Rect* sliceRect, SInt16* colSpan,
    SInt16* rowSpan, SInt16* width, SInt16* height, SInt16* column, SInt16 row);
// The image map of a slice: an area for every drawable object, front to back, whose link
// rectangle (its image, or its first state's) meets the slice and that has a link, at its
// part inside the slice in the slice's own coordinates. An object lying wholly on one
// further back with the same link is left out. withEvents: a button's areas take its
// group's rollover.
void WriteImageMap(const std::string& mapName, const std::string& baseName, const Rect& sliceRect, Boolean withEvents,
    const ButtonGroupScriptRecords& groupRecords);
// One pointer event of a button group (1 up, 2 down, 3 over, 4 out) as an attribute.
void WriteEventAttribute(SInt16 kind, const std::string& baseName, SInt16 groupSerial, const std::string* link);

// Writes the HTML page for a grid whose slice images are written. htmlSpec: the chosen
// folder and name. The page is collected in the output stream, then written whole.
OSErr WriteWebPage(const SliceGrid* grid, const FSSpec* htmlSpec, const std::string& imagesFolderName,
    const std::string& baseName, OSType creator, Boolean jpegSlices);
// The document's background picture as a GIF (item 69) in the images folder; noErr and
// nothing written when the template shows no picture.
OSErr WriteBackgroundGif(const std::string& imagesFolderPath);

// The spacer: a transparent GIF of one pixel ('pxGF' 1128), named by item 27. An existing
// spacer file is left as it is; resNotFound without the resource.
constexpr ResType kSpacerGifType = FOUR_CHAR_CODE("pxGF");
constexpr ResID kSpacerGifID = 1128;
std::string WebSpacerFileName();
OSErr WriteSpacerGif(const std::string& folderPath);

// Exports the current document as a web page. htmlSpec: the chosen folder and name,
// replaced by the page's own file; baseName: the document's name; imagesFolderName: the
// folder beside the page for its images. toPreviewFolder: into a new numbered folder of
// the preview folder in the temporary items folder, which keeps the newest few. The
// document's states are as before afterwards.
// The preview route's folder is emptied at its first use in a run (stale), then keeps the
// newest limit numbered folders.
extern UInt8 gWebPreviewFolderStale;
extern SInt16 gWebPreviewFolderLimit;
OSErr ExportWebPage(FSSpec* htmlSpec, const std::string& baseName, const std::string& imagesFolderName,
    Boolean toPreviewFolder = false, OSType creator = FOUR_CHAR_CODE("dogz"));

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
