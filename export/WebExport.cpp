/*
 * Exports the document as a web page of sliced GIF images in an HTML table, or as one animated
 * GIF. The page is cut along the edges of its objects, like cells are merged into slices, and the
 * images written for a slice are recorded in its grid cell. The HTML is then composed from that
 * grid with texts from resources, gathered in the PostScript output stream and saved as one file.
 * The order matters: the table needs the file names left by the image step and the button group
 * records left by the script step.
 */
#include "export/WebExport.h"

#include "cocoa/text/ObjectTextBridge.h"
#include "documents/DocumentExport.h"
#include "render/page/BackgroundPicture.h"
#include "export/AnimationTimeline.h"
#include "export/ButtonLinks.h"
#include "export/GifExport.h"
#include "export/WebExportOptions.h"
#include "foundation/QDStateSavers.h"
#include "foundation/ScopedChange.h"
#include "foundation/ZQArray.h"
#include "foundation/ZQImageArray.h"
#include "model/AlternateStates.h"
#include "model/CurrentDocument.h"
#include "model/ObjectAccess.h"
#include "model/ObjectBounds.h"
#include "model/ObjectList.h"
#include "model/ObjectListUtilities.h"
#include "model/ObjectWebLinks.h"
#include "model/SeriesBadges.h"
#include "model/Undo.h"
#include "platform/cf/NSLog.h"
#include "platform/core/MacRoman.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/FileSystem.h"
#include "platform/files/SafeWrite.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/files/Resources.h"
#include "postscript/PostScriptStream.h"
#include "render/page/DocumentRendering.h"
#include "render/cache/PictureWorlds.h"
#include "render/page/OutputRenderState.h"
#include "render/page/PageGeometry.h"
#include "render/page/RenderScale.h"
#include "foundation/AlertRequests.h"
#include "foundation/ProgressState.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <set>
#include <system_error>
#include <utility>

namespace {

// The grid, the cell classes, the image maps and the button groups share this test, so a hidden
// object neither cuts the page nor takes a click.
bool is_drawable(ObjectRecHandle h) { return h && *h && IsDrawableKind((*h)->type()) && !(*h)->hidden(); }

// An object's bounds with all its states, in page points, clamped to the page.
Rect page_bounds(ObjectRecHandle h)
{
    Rect r {};
    GetObjectBoundsWithStates(h, &r);
    MapRect(&r, &gPageViewRect, &gPageRect);
    const Rect page { 0, 0, gPageSize.v, gPageSize.h };
    Rect clipped {};
    // An object wholly off the page comes out as an empty rectangle, which the grid skips.
    // Clipping also keeps cut lines from falling outside the page.
    SectRect(&r, &page, &clipped);
    return clipped;
}

bool meets(const Rect& a, const Rect& b)
{
    // Rectangles that merely share an edge do not intersect for SectRect. Neighbouring cells have
    // common edges, so without this an object would count as lying in the cells around it too.
    Rect common {};
    return SectRect(&a, &b, &common);
}

// The number of states a button group shows: the most any of its objects has.
SInt32 group_state_count(SInt16 group)
{
    // Starting from 1 means a group with no matching object still counts as one image. A group
    // whose objects have 2 and 4 states gives 4.
    SInt32 most = 1;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h))
        if (is_drawable(h) && HasAlternateStates(h) && SInt16((*h)->buttonIndex()) == group) {
            SInt32 count = 0, index = 0;
            GetAlternateStateIndex(h, &count, &index);
            most = std::max(most, count);
        }
    return most;
}

}

SInt32 SelectSliceState(const SliceRecord& slice, SInt32 n)
{
    // The -1 is passed on as the state number, and MakeSliceFileName then leaves the state out of
    // the file name.
    if (slice.group < 0)
        return -1;
    // The objects are collected before the first switch, so that no state changes while the object
    // list is being walked.
    std::vector<ObjectRecHandle> members;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h))
        if (is_drawable(h) && HasAlternateStates(h) && meets(page_bounds(h), slice.rect))
            members.push_back(h);
    for (ObjectRecHandle h : members) {
        SInt32 count = 0, index = 0;
        GetAlternateStateIndex(h, &count, &index);
        // An object with fewer states than its group stays as it is. In a group of 4, an object
        // with 2 states still shows its state 1 while images 2 and 3 are made, because the states
        // are asked for in rising order.
        if (n < count)
            SwitchToAlternateState(h, UInt32(n), false);
    }
    return n;
}

namespace {

// The area at 100 percent for each span of the timeline, every animation in its state at
// the span's start, stored with the span's start and length.
OSErr render_animation_frames(const Rect& area, const std::vector<SInt32>& times, const lv::SeriesStatesGuard& states,
    ZQImageArray* frames)
{
    // The last time only closes the last span, so there is one frame fewer than there are times:
    // 0, 50, 120 gives a frame at 0 lasting 50 and one at 50 lasting 70.
    for (std::size_t k = 0; k + 1 < times.size(); ++k) {
        states.show_states_at(times[k]);
        GWorldPtr world = nullptr;
        SInt32 scale = 100;
        OSErr err = noErr;
        if (!RenderDocumentForImageExport(&world, nullptr, &area, &scale, true, 32, true, false) || !world)
            err = gCancelLatched ? userCanceledErr : memFullErr;
        else if (frames->AddImage(world, true, times[k], times[k + 1] - times[k]) == 0)
            err = memFullErr;
        // The world is disposed of here whether the frame was added or not, also when a render
        // reports failure but has left a world behind.
        if (world)
            DisposeGWorld(world);
        if (err != noErr)
            return err;
    }
    return noErr;
}

// settingsObject: the animation whose loop slider the file's loop count follows.
OSErr write_animation(ZQImageArray* frames, const std::vector<SInt32>& times, const FSSpec* fsSpec,
    ObjectRecHandle settingsObject)
{
    // The closing time goes along with the starts, so this array holds one item more than there
    // are frames.
    ZQArray frameTimes(long(times.size()), 4, nullptr, false);
    for (SInt32 t : times)
        frameTimes.AppendItem(&t, 4);
    return ExportAnimationAsGifFile(frames, &frameTimes, fsSpec, settingsObject);
}

}

bool IsAnimatedObject(ObjectRecHandle h)
{
    // Type 2 marks an animation. The series record is dereferenced without a test of its own, so
    // HasAlternateStates has to come first.
    return h && *h && HasAlternateStates(h) && (*(*h)->alternateStatesH)->imageSeriesType() == 2;
}

namespace {

// A cell whose object is an animation: one animated GIF of the cell, a frame for each
// span of the document's timeline. The animations show their first instant afterwards.
OSErr write_animated_cell(SliceRecord* slice, const lv::SeriesStatesGuard& states, const std::string& path,
    const std::string& name)
{
    std::vector<SInt32> times;
    if (!lv::animation_times(times))
        return memFullErr;
    // Without a span to show, the cell still gets one frame, from 0 to 100.
    if (times.size() < 2)
        times = { 0, 100 };
    ZQImageArray frames;
    OSErr err = render_animation_frames(slice->rect, times, states, &frames);
    // This runs after a failed render too. It leaves the animations at the same instant for the
    // cells rendered later from the same document.
    states.show_states_at(times[0]);
    FSSpec fsSpec {};
    if (err == noErr) {
        err = lv::spec_from_path(path, &fsSpec);
        // The file usually does not exist yet. fnfErr from making the spec then means that the
        // name is free, not that the spec cannot be used.
        if (err == fnfErr)
            err = noErr;
    }
    if (err == noErr)
        err = write_animation(&frames, times, &fsSpec, slice->object);
    if (err == noErr)
        slice->stateFiles.push_back(name);
    return err;
}

}

std::string RGBColorToHexPString(const RGBColor& c)
{
    // The components have 16 bits and the upper 8 are kept, so 0xFFFF, 0x8000, 0x0000 becomes
    // ff8000. Eight characters hold the six digits and the terminating zero.
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", c.red >> 8, c.green >> 8, c.blue >> 8);
    return text;
}

namespace lv {

std::string html_escaped(std::string_view utf8)
{
    std::string out;
    // The text is handled byte by byte, which is right for UTF-8 because the bytes of longer
    // characters are 0x80 or more. The comparison below casts to UInt8 for their sake: where char
    // is signed they would be negative and turn into spaces.
    out.reserve(utf8.size());
    for (char ch : utf8) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default:
            // Control characters other than tab and line ends have no place in a page.
            if (UInt8(ch) < 0x20 && ch != '\t' && ch != '\n' && ch != '\r')
                out += ' ';
            else
                out += ch;
        }
    }
    return out;
}

std::string url_path_escaped(std::string_view path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // The slash is kept so that a folder and file name stay a path; other bytes outside the plain
    // set become two hex digits, so a space gives %20. A percent sign becomes %25, so a path that
    // is escaped already must not be passed in.
    for (unsigned char ch : path) {
        if (std::isalnum(ch) || ch == '-' || ch == '_' || ch == '.' || ch == '~' || ch == '/')
            out += char(ch);
        else {
            out += '%';
            out += hex[ch >> 4];
            out += hex[ch & 15];
        }
    }
    return out;
}

}

Boolean BuildSliceGrid(SliceGrid** gridOut)
{
    // Button groups are numbered afresh, with the merge setting now in force.
    AssignButtonIndexes();
    // The sets sort the edges and drop duplicates, so objects that line up share a cut. On a page
    // 600 wide, an object from 100 to 300 gives the edges 0, 100, 300, 600 and with them three
    // columns. The page's own edges are there from the start, so a page without objects is one
    // cell.
    std::set<SInt16> xs { 0, gPageSize.h }, ys { 0, gPageSize.v };
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h)) {
        if (!is_drawable(h))
            continue;
        const Rect r = page_bounds(h);
        if (EmptyRect(&r))
            continue;
        ys.insert(r.top);
        ys.insert(r.bottom);
        xs.insert(r.left);
        xs.insert(r.right);
    }
    const std::vector<SInt16> xEdges(xs.begin(), xs.end()), yEdges(ys.begin(), ys.end());
    // The caller owns the grid and releases it with DisposeSliceGrid, which also frees the slices
    // hung on its cells later.
    auto* grid = new SliceGrid;
    grid->columnCount = SInt16(xEdges.size() - 1);
    grid->rowCount = SInt16(yEdges.size() - 1);
    grid->rows.resize(std::size_t(grid->rowCount));
    for (SInt16 r = 0; r < grid->rowCount; ++r) {
        SliceGridRow& row = grid->rows[std::size_t(r)];
        row.top = yEdges[std::size_t(r)];
        row.bottom = yEdges[std::size_t(r) + 1];
        row.columnCount = grid->columnCount;
        row.cells.resize(std::size_t(grid->columnCount));
        for (SInt16 c = 0; c < grid->columnCount; ++c) {
            row.cells[std::size_t(c)].left = xEdges[std::size_t(c)];
            row.cells[std::size_t(c)].right = xEdges[std::size_t(c) + 1];
        }
    }
    // What each cell holds: its image count and group.
    struct Class {
        SInt32 count;
        SInt16 group;
    };
    std::vector<std::vector<Class>> classes(std::size_t(grid->rowCount));
    for (SInt16 r = 0; r < grid->rowCount; ++r)
        for (SInt16 c = 0; c < grid->columnCount; ++c) {
            const SliceGridRow& row = grid->rows[std::size_t(r)];
            const Rect cell { row.top, row.cells[std::size_t(c)].left, row.bottom, row.cells[std::size_t(c)].right };
            ObjectRecHandle owner = nullptr;
            SInt16 group = -1;
            const SInt32 n = ClassifyGridCell(&cell, &owner, &group);
            classes[std::size_t(r)].push_back({ n, group });
        }
    // Cells are alike when count and group agree, not when they show the same object. Plain
    // objects all give count 1 and group -1, so two of them side by side end up in one slice.
    auto same = [&](SInt16 r1, SInt16 c1, SInt16 r2, SInt16 c2) {
        const Class& a = classes[std::size_t(r1)][std::size_t(c1)];
        const Class& b = classes[std::size_t(r2)][std::size_t(c2)];
        return a.count == b.count && a.group == b.group;
    };
    // Horizontal runs of like cells become one content cell, then like runs below them
    // of the same width join it.
    for (SInt16 r = 0; r < grid->rowCount; ++r) {
        auto& cells = grid->rows[std::size_t(r)].cells;
        for (SInt16 c = 0; c < grid->columnCount; ++c) {
            SliceGridCell& cell = cells[std::size_t(c)];
            if (cell.kind == kSliceCellCovered)
                continue;
            const Class& k = classes[std::size_t(r)][std::size_t(c)];
            // Nothing lies in this cell. It stays empty and is filled by an empty table cell when
            // the page is written.
            if (k.count <= 0)
                continue;
            cell.kind = kSliceCellContent;
            cell.imageCount = k.count;
            cell.colSpan = 1;
            cell.rowSpan = 1;
            // Only cells still empty may be taken in, as one covered from above belongs to another
            // slice already. Counts of 1, 1, 0 along a row give a slice with a column span of 2.
            while (c + cell.colSpan < grid->columnCount && same(r, c, r, SInt16(c + cell.colSpan))
                && cells[std::size_t(c + cell.colSpan)].kind == kSliceCellEmpty) {
                cells[std::size_t(c + cell.colSpan)].kind = kSliceCellCovered;
                ++cell.colSpan;
            }
            // The slice grows downwards a full row at a time and stops at the first row that does
            // not fit, which keeps it a rectangle. The rows passed over are marked covered, so the
            // outer loop starts no second slice in them.
            for (SInt16 below = SInt16(r + 1); below < grid->rowCount; ++below) {
                bool whole = true;
                for (SInt16 j = c; j < c + cell.colSpan && whole; ++j)
                    whole = same(r, c, below, j) && grid->rows[std::size_t(below)].cells[std::size_t(j)].kind == kSliceCellEmpty;
                // The run below must end where this one ends.
                const SInt16 after = SInt16(c + cell.colSpan);
                if (whole && after < grid->columnCount && same(r, c, below, after))
                    whole = false;
                // This is the same check on the left side: the neighbour below is of the same
                // class but already belongs to a slice, so the run there is not taken to begin at
                // this column.
                if (whole && c > 0 && same(r, c, below, SInt16(c - 1))
                    && grid->rows[std::size_t(below)].cells[std::size_t(c - 1)].kind != kSliceCellEmpty)
                    whole = false;
                if (!whole)
                    break;
                for (SInt16 j = c; j < c + cell.colSpan; ++j)
                    grid->rows[std::size_t(below)].cells[std::size_t(j)].kind = kSliceCellCovered;
                ++cell.rowSpan;
            }
            // The loop's own increment then steps to the first cell after the run.
            c = SInt16(c + cell.colSpan - 1);
        }
    }
    // A column counts when a slice starts in it; cells that are merely covered do not count. The
    // answer is repeated in the cells of each row so that the layout code can read it from
    // whatever row it is in. Columns and rows without a start get no line of their own in the
    // table.
    for (SInt16 c = 0; c < grid->columnCount; ++c) {
        bool content = false;
        for (const SliceGridRow& row : grid->rows)
            content = content || row.cells[std::size_t(c)].kind == kSliceCellContent;
        for (SliceGridRow& row : grid->rows)
            row.cells[std::size_t(c)].columnHasContent = content ? 1 : 0;
    }
    for (SliceGridRow& row : grid->rows)
        for (const SliceGridCell& cell : row.cells)
            if (cell.kind == kSliceCellContent)
                row.hasContent = 1;
    *gridOut = grid;
    return true;
}

void DisposeSliceGrid(SliceGrid* grid)
{
    // Null is accepted. A cell whose slice was not made holds a null pointer, so a grid left half
    // done by a failed export can be disposed of as well.
    if (!grid)
        return;
    for (SliceGridRow& row : grid->rows)
        for (SliceGridCell& cell : row.cells)
            delete cell.slice;
    delete grid;
}

SInt32 ClassifyGridCell(const Rect* rect, ObjectRecHandle* object, SInt16* group)
{
    ObjectRecHandle chosen = nullptr;
    SInt16 chosenGroup = -1;
    SInt32 count = 0;
    bool met = false;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h)) {
        if (!is_drawable(h) || !meets(page_bounds(h), *rect))
            continue;
        const bool states = HasAlternateStates(h);
        // An object with states wins over one with a link, and that over a plain one; among equals
        // the first in list order stays. The slice's link and alternative text come from the
        // winner, so a button is not lost behind a plain object lying over it.
        if (!chosen)
            chosen = h;
        else if (states && !HasAlternateStates(chosen))
            chosen = h;
        else if ((*h)->urlIsAttached() && !HasAlternateStates(chosen) && !(*chosen)->urlIsAttached())
            chosen = h;
        met = true;
        // The first object with states sets the group. The count is that of the whole group, not
        // of the objects in this cell, so that the group's slices have the same number of images.
        if (states && chosenGroup < 0) {
            chosenGroup = SInt16((*h)->buttonIndex());
            count = group_state_count(chosenGroup);
        }
    }
    if (object)
        *object = chosen;
    if (group)
        *group = chosenGroup;
    if (chosenGroup >= 0)
        return count;
    // Callers read 0 as an empty cell and 1 as a single picture without states.
    return met ? 1 : 0;
}

std::string MakeSliceFileName(std::string_view baseName, SInt16 row, SInt16 column, SInt32 state,
    std::string_view extension)
{
    // Base name Brochure, row 2, column 0, state 1 and extension gif give Brochure_2_0_1.gif; a
    // state of -1 gives Brochure_2_0.gif. The preload lists of the script spell out row, column
    // and state in the same pattern, so the two have to be changed together.
    std::string name(baseName.substr(0, 14));
    name += "_" + std::to_string(row) + "_" + std::to_string(column);
    if (state >= 0)
        name += "_" + std::to_string(state);
    if (!extension.empty()) {
        name += '.';
        name += extension;
    }
    return name;
}

OSErr WriteSliceImagesGif(SliceGrid* grid, const std::string& folderPath, const std::string& baseName)
{
    if (!grid)
        return paramErr;
    lv::SeriesStatesGuard states(false);
    OSErr err = noErr;
    for (SInt16 r = 0; r < grid->rowCount && err == noErr; ++r) {
        SliceGridRow& row = grid->rows[std::size_t(r)];
        for (SInt16 c = 0; c < grid->columnCount && err == noErr; ++c) {
            SliceGridCell& cell = row.cells[std::size_t(c)];
            if (cell.kind != kSliceCellContent)
                continue;
            auto* slice = new SliceRecord;
            // The slice is hung on its cell before anything can fail, so that DisposeSliceGrid
            // frees it in that case too.
            cell.slice = slice;
            const SliceGridRow& last = grid->rows[std::size_t(r + cell.rowSpan - 1)];
            // The rectangle runs from the cell's own corner to the far edges of the last row and
            // column it spans. Starting at row 1 with a row span of 3, the bottom is that of row
            // 3.
            slice->rect = { row.top, cell.left, last.bottom, row.cells[std::size_t(c + cell.colSpan - 1)].right };
            // The merged rectangle is classified again, since it can meet objects that its first
            // cell did not. The slice's object and group are the ones found here, and at least one
            // image is made.
            const SInt32 count = std::max<SInt32>(1, ClassifyGridCell(&slice->rect, &slice->object, &slice->group));
            if (IsAnimatedObject(slice->object)) {
                const std::string name = MakeSliceFileName(baseName, r, c, 0, "gif");
                err = write_animated_cell(slice, states, folderPath + "/" + name, name);
                // An animation gets one file that holds its frames, named as state 0, and does not
                // go through the loop over the states.
                continue;
            }
            for (SInt32 s = 0; s < count && err == noErr; ++s) {
                // For a slice without a group this is -1 and its single file carries no state
                // number; otherwise it is the state just selected.
                const SInt32 shown = SelectSliceState(*slice, s);
                GWorldPtr world = nullptr;
                SInt32 scale = 100;
                if (!RenderDocumentForImageExport(&world, nullptr, &slice->rect, &scale, true, 32, true, false) || !world) {
                    err = memFullErr;
                    break;
                }
                const std::string name = MakeSliceFileName(baseName, r, c, shown, "gif");
                FSSpec fsSpec {};
                err = lv::spec_from_path(folderPath + "/" + name, &fsSpec);
                if (err == fnfErr)
                    err = noErr;
                if (err == noErr)
                    err = ExportGWorldAsGifFile(world, nullptr, &fsSpec, nullptr, false);
                DisposeGWorld(world);
                // File names are added in state order and only after a successful write, so the
                // first one is the picture the page shows at the start.
                if (err == noErr)
                    slice->stateFiles.push_back(name);
            }
        }
    }
    return err;
}

// The image writer and the table's closing row both call this, so they arrive at the same file
// name. An unusable name from the resource is replaced here, and the callers need no check of
// their own.
std::string WebSpacerFileName()
{
    Str255 name {};
    GetIndString(name, kWebTemplatesListID, kSpacerNameItem);
    // The list is read once an export: it is not kept loaded.
    if (Handle list = GetResource(FOUR_CHAR_CODE("STR#"), kWebTemplatesListID))
        ReleaseResource(list);
    std::string text = lv::pstring_to_std(name);
    // The name comes from resources, but it must still stay one file in the folder.
    if (text.empty() || text.find('/') != std::string::npos || text == "." || text == "..")
        text = "spacer.gif";
    return text;
}

OSErr WriteSpacerGif(const std::string& folderPath)
{
    const std::string path = folderPath + "/" + WebSpacerFileName();
    if (lv::path_exists(path))
        return noErr; // an existing spacer is left as it is
    Handle gif = nullptr;
    {
        // The saver puts the current resource file back at the end of the block. Get1Resource
        // looks in the current file alone, so the application's file must be made current for it.
        StSaveResFile saved;
        UseResFile(lv::application_resource_file());
        gif = Get1Resource(kSpacerGifType, kSpacerGifID);
        if (gif)
            DetachResource(gif);
    }
    if (!gif)
        return resNotFound;
    // Detaching has made the handle an ordinary one that is ours to dispose of. The bytes are
    // copied out first, because the write comes after the handle is gone.
    const std::string bytes(*gif, std::size_t(GetHandleSize(gif)));
    DisposeHandle(gif);
    return lv::write_file_atomically(path, bytes);
}

std::string WebPageFileName(std::string_view chosenName)
{
    // The cut to 22 characters comes first, so an ending beyond it is lost and .html is used. My
    // Page.htm gives My_Page.htm, report.v2.html gives report.html, and .html alone gives
    // index.html. WriteWebPage and ExportWebPage each derive the name from the chosen one and must
    // get the same result.
    std::string name(chosenName.substr(0, 22));
    std::string extension = ".html";
    if (name.size() > 4) {
        std::string tail = name.substr(name.size() - 4);
        std::string lower = tail;
        for (char& ch : lower)
            ch = char(std::tolower(UInt8(ch)));
        if (lower == ".htm")
            extension = tail;
    }
    name = name.substr(0, name.find('.'));
    for (char& ch : name)
        if (!std::isalnum(UInt8(ch)))
            ch = '_';
    if (name.empty())
        name = "index";
    return name + extension;
}

std::string WebBaseName(std::string_view documentName)
{
    // The limit of 14 is the one MakeSliceFileName applies, so the base name written into the
    // script equals the start of the image names. My Page becomes My_Page.
    std::string name(documentName.substr(0, 14));
    for (char& ch : name)
        if (!std::isalnum(UInt8(ch)))
            ch = '_';
    if (name.empty())
        name = "page";
    return name;
}
namespace {

// The first failure of a write into the page's stream (the stream's handle mode reports
// it to the caller only).
OSErr g_pageError = noErr;

void put(std::string_view text)
{
    // Writing goes on after a failure, and only the first error is kept. That spares the many
    // callers a check; WriteWebPage clears the error before the page and looks at it once at the
    // end.
    const OSErr err = lv::ps_write(text);
    if (g_pageError == noErr)
        g_pageError = err;
}

void put(SInt32 number) { put(std::to_string(number)); }

// Item n of the page texts; a missing item is empty. The list is not kept loaded.
std::string web_text(SInt16 n)
{
    Str255 text {};
    GetIndString(text, kWebTemplatesListID, n);
    if (Handle list = GetResource(FOUR_CHAR_CODE("STR#"), kWebTemplatesListID))
        ReleaseResource(list);
    return lv::mac_roman_to_utf8(lv::pstring_view(text));
}

void put_item(SInt16 n) { put(web_text(n)); }

// Item n with its placeholders ("^x", "^y", "^0", "^1", "^2") replaced by numbers.
void put_item(SInt16 n, std::initializer_list<std::pair<std::string_view, SInt32>> values)
{
    // Each placeholder is replaced wherever it occurs. The search resumes where the number was
    // put, and since digits cannot match a placeholder the loop ends. A placeholder without a
    // value stays in the text.
    std::string text = web_text(n);
    for (const auto& [token, value] : values)
        for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at))
            text.replace(at, token.size(), std::to_string(value));
    put(text);
}

void put_text_resource(SInt16 id)
{
    const OSErr err = WritePSTextResource(id);
    if (g_pageError == noErr)
        g_pageError = err;
}

// A relative path made safe inside a quoted attribute.
std::string attribute_path(const std::string& path) { return lv::html_escaped(lv::url_path_escaped(path)); }

// The number of a target series object; 0 for any other object.
UInt8 target_series_number(ObjectRecHandle h)
{
    // Callers treat 0 as no target series, so a plain object and a series of another type look the
    // same here.
    if (!h || !*h || !HasAlternateStates(h))
        return 0;
    const AlternateStateRec* r = *(*h)->alternateStatesH;
    return r->imageSeriesType() == 3 ? r->targetGroupID : 0;
}

UInt8 series_type(ObjectRecHandle h)
{
    return h && *h && HasAlternateStates(h) ? UInt8((*(*h)->alternateStatesH)->imageSeriesType()) : 0;
}

// The highest button group of the drawable objects with states, plus one.
SInt16 button_group_count()
{
    // The result is one above the highest index, which lets the records be indexed by button group
    // directly. Groups without a slice leave gaps among them.
    SInt16 count = 0;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h))
        if (is_drawable(h) && HasAlternateStates(h))
            count = std::max<SInt16>(count, SInt16((*h)->buttonIndex() + 1));
    return count;
}

SInt16 group_serial(const ButtonGroupScriptRecords& records, SInt32 group)
{
    // A group without a record gives 0. That covers the group -1 of plain objects and a page
    // without buttons, where the records are empty.
    return group >= 0 && std::size_t(group) < records.size() ? records[std::size_t(group)].serial : 0;
}

// The rectangle that takes an object's clicks: its image, or that of its first state when
// it has states, in page points.
Rect link_rect(ObjectRecHandle h)
{
    // The first state is used so that the clickable area does not depend on which state the
    // document shows at the moment. Unlike page_bounds this is not clipped to the page; the image
    // map cuts it to the slice.
    Rect r {};
    GetFirstStateBounds(h, &r);
    MapRect(&r, &gPageViewRect, &gPageRect);
    return r;
}

bool contains(const Rect& outer, const Rect& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right
        && inner.bottom <= outer.bottom;
}

std::string object_url(ObjectRecHandle h)
{
    Str255 url {};
    // A missing link and a refused one both come back as an empty string. A plain object is then
    // left out of the image map, while a button still gets the link # and keeps working.
    if (!h || !*h || !GetObjectURL(h, url) || !url[0])
        return {};
    // A document from elsewhere can carry a link that would run code in the reader's
    // browser: it is left out of the page.
    if (lv::is_script_link(lv::pstring_view(url))) {
        NSLog(CFSTR("Web export: a script link of an object was left out of the page"));
        return {};
    }
    return lv::mac_roman_to_utf8(lv::pstring_view(url));
}

}

Boolean GetObjectLink(ObjectRecHandle h, std::string* link)
{
    std::string found = object_url(h);
    // A button without a link of its own still needs something to attach its events to, and #
    // serves as that.
    if (found.empty() && h && *h && IsButtonStateSeries(h))
        found = "#";
    if (link)
        *link = found;
    return !found.empty();
}

std::string GetTextAltText(ObjectRecHandle h)
{
    if (!h || !*h || !IsTextKind((*h)->type()))
        return web_text(45);
    // At most 255 UTF-16 units are used, and line ends become spaces so that the text stays on one
    // line in the attribute.
    std::u16string text = lv::object_text(h).substr(0, 255);
    std::replace(text.begin(), text.end(), u'\r', u' ');
    std::replace(text.begin(), text.end(), u'\n', u' ');
    return lv::utf16_to_utf8(text);
}

Boolean AnyButtonStateSeries()
{
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h))
        if (is_drawable(h) && IsButtonStateSeries(h))
            return true;
    return false;
}

void WriteEventAttribute(SInt16 kind, const std::string& baseName, SInt16 groupSerial, const std::string* link)
{
    // The kind indexes this table directly; place 0 is a filler for a kind that the test below
    // turns away, along with anything above 4.
    static const SInt16 items[] = { 0, 48, 49, 53, 54 };
    if (kind < 1 || kind > 4)
        return;
    put_item(items[kind]);
    // The resource text opens the attribute and the call, and this closes both: base name Page and
    // serial 3 add Page',3) and the closing quote.
    put(lv::html_escaped(baseName));
    put("',");
    put(groupSerial);
    put(")");
    if (kind == 1 && link && *link == "#")
        put_item(60);
    put("\"");
}

namespace {

// The decoded links of every button group's record, and the records' serials.
void decode_group_links(ButtonGroupScriptRecords& records)
{
    // A link names its target by series number, and this finds the record of that series. The
    // result is an index into the records, not a serial, and -1 when no slice on the page shows
    // the series.
    auto target_of = [&](UInt8 seriesID) -> SInt16 {
        for (std::size_t i = 0; i < records.size(); ++i)
            if (records[i].object && records[i].isTarget && target_series_number(records[i].object) == seriesID)
                return SInt16(i);
        return -1;
    };
    for (ButtonGroupScriptRecord& record : records) {
        if (!record.object || !record.isButton)
            continue;
        ButtonLinkEntry entry;
        // A button without an entry keeps the default links of its record.
        if (!ReadButtonLinkEntry(ButtonLinkEntryNumber(record.object), &entry))
            continue;
        ButtonLinkScript* links[] = { &record.link1, &record.link2, &record.link3 };
        for (std::size_t k = 0; k < 3; ++k) {
            const ButtonLinkCode code = DecodeButtonLinkCode(entry.codes[k]);
            if (code.action == kLinkNone)
                continue;
            ButtonLinkScript& link = *links[k];
            link.action = code.action;
            link.target = target_of(code.targetGroupID);
            link.state = code.targetState;
            // The second of the three links also sets fields of the record itself. With a target
            // of 4 states, b becomes 3, the number of its last state counted from 0.
            if (k == 1) {
                record.c = code.action;
                record.flag2 = code.action != kLinkShowWhileActive;
                if (link.target >= 0) {
                    ObjectRecHandle target = records[std::size_t(link.target)].object;
                    record.b = SInt16((*(*target)->alternateStatesH)->numOfAlternateStates - 1);
                }
            }
        }
    }
    // Serials count only the records that have an object: with records 0 and 2 in use they get 0
    // and 1. The events in the page refer to serials, so they must be settled before the group
    // lines, the table and the image maps are written.
    SInt16 serial = 0;
    for (ButtonGroupScriptRecord& record : records)
        record.serial = record.object ? serial++ : 0;
}

// The preload lists of the content cells of button groups, filling the groups' records.
void write_preload_lists(const SliceGrid* grid, Boolean jpegSlices, ButtonGroupScriptRecords& records)
{
    for (SInt16 r = 0; r < grid->rowCount; ++r)
        for (SInt16 c = 0; c < grid->columnCount; ++c) {
            const SliceGridCell& cell = grid->rows[std::size_t(r)].cells[std::size_t(c)];
            if (cell.kind != kSliceCellContent || !cell.slice || cell.slice->group < 0)
                continue;
            const SliceRecord& slice = *cell.slice;
            ObjectRecHandle owner = nullptr;
            SInt16 group = -1;
            // The count is taken afresh from the same rectangle the image step used, so the list
            // matches the number of states that step asked for.
            const SInt32 count = ClassifyGridCell(&slice.rect, &owner, &group);
            put("\t\t");
            for (SInt32 s = 0; s < count; ++s) {
                if (s > 0)
                    put("; ");
                put_item(jpegSlices ? 56 : 55);
                // Row, column and state here must agree with MakeSliceFileName, or the script asks
                // for files that were not written.
                put(std::to_string(r) + "_" + std::to_string(c) + "_" + std::to_string(s) + "')");
            }
            put("\r");
            if (std::size_t(slice.group) >= records.size())
                continue;
            ButtonGroupScriptRecord& record = records[std::size_t(slice.group)];
            // The first slice of a group in reading order gives the record its object and
            // position. Later slices of the group only add to the flags below.
            if (!record.object && slice.object) {
                record.object = slice.object;
                record.row = r;
                record.column = c;
            }
            const UInt8 type = series_type(slice.object);
            record.isButton |= type == 1;
            record.isTarget |= type == 3;
            record.flag2 |= type == 1;
            // These are starting values; decode_group_links runs afterwards and may replace c and
            // the second flag.
            record.c = 4;
            record.d = 0;
        }
}

void write_group_lines(const ButtonGroupScriptRecords& records)
{
    auto link_text = [&](const ButtonLinkScript& link) {
        // The target changes here from a record index to the serial the script knows. A target at
        // record 2 with serial 1 and state 3 is written as 1,3; without a target the first number
        // is -1, and a negative state becomes 0.
        const SInt16 target = link.target >= 0 ? records[std::size_t(link.target)].serial : SInt16(-1);
        return std::to_string(target) + "," + std::to_string(std::max<SInt16>(0, link.state));
    };
    for (const ButtonGroupScriptRecord& record : records) {
        if (!record.object)
            continue;
        put("\t\t");
        put_item(47);
        put("[" + std::to_string(record.serial));
        put_item(6);
        put(std::to_string(record.row) + "," + std::to_string(record.column) + ", " + (record.isButton ? "1," : "0,")
            + (record.flag2 ? "1," : "0,") + std::to_string(record.c) + "," + std::to_string(record.d) + ", "
            + std::to_string(record.a) + "," + std::to_string(record.b) + ", " + link_text(record.link1) + ", "
            + link_text(record.link2) + ", " + link_text(record.link3) + ")\r");
    }
}

}

void WriteRolloverScript(const SliceGrid* grid, const std::string& pageName, const std::string& baseName,
    Boolean hasButtons, Boolean jpegSlices, const std::string& imagesFolderName, ButtonGroupScriptRecords* groupRecords)
{
    const std::string base = lv::html_escaped(baseName);
    put_item(1);
    put("\r");
    put_item(2);
    put("\r");
    put_item(3);
    put("\r" + lv::html_escaped(pageName) + "\r");
    put_item(4);
    put("\r");
    ButtonGroupScriptRecords records;
    if (hasButtons && grid) {
        put_text_resource(2000);
        put_text_resource(jpegSlices ? 2003 : 2002);
        put_text_resource(2004);
        put(base);
        put_text_resource(2005);
        put(base);
        put_text_resource(2006);
        // The three steps that follow build on each other: the preload lists fill in the objects,
        // decoding the links looks for targets among those objects and gives out the serials, and
        // the group lines write both. They cannot change places.
        records.resize(std::size_t(button_group_count()));
        put(base + "'\r");
        put_item(70);
        write_preload_lists(grid, jpegSlices, records);
        put("\r");
        decode_group_links(records);
        write_group_lines(records);
        put_text_resource(2007);
    }
    put_item(7);
    put("\r\r");
    put_item(8);
    put(RGBColorToHexPString(gCurDocTemplate.backColor));
    // The background is named in the page on the same condition under which WriteBackgroundGif
    // reports a failed render, a template image type of 2 with a picture present.
    if (gCurDocTemplate.imageType == 2 && gBackgroundPicture) {
        put_item(57);
        put(attribute_path((imagesFolderName.empty() ? std::string() : imagesFolderName + "/") + web_text(kBackgroundNameItem)));
        put_item(58);
    }
    put_item(hasButtons ? 50 : 9);
    put("\r\r");
    // Without buttons the caller receives an empty list, and group_serial then answers 0 for any
    // group.
    if (groupRecords)
        *groupRecords = std::move(records);
}

// Works out one table cell starting at *column and moves *column to the last grid column it takes
// in, so that the caller's loop goes on after it. The table has fewer columns than the grid, since
// a grid column where no slice starts is absorbed by its neighbour. Spans therefore count starting
// columns, while widths add up grid columns. A cell that reaches the page's right edge gets 31
// more: from 400 to 600 the width is 231.
void ComputeCellLayout(const SliceGrid* grid, Boolean spacerRow, const Rect* sliceRect, SInt16* colSpan,
    SInt16* rowSpan, SInt16* width, SInt16* height, SInt16* column, SInt16 row)
{
    const std::vector<SliceGridCell>& cells = grid->rows[std::size_t(row)].cells;
    const SInt16 c = *column, last = SInt16(grid->columnCount - 1);
    const SliceGridCell& cell = cells[std::size_t(c)];
    const SInt16 pageRight = cells[std::size_t(last)].right;
    auto content_column = [&](SInt16 j) { return cells[std::size_t(j)].columnHasContent != 0; };
    auto kind = [&](SInt16 j) { return cells[std::size_t(j)].kind; };
    // The content cell whose column span covers cell j of the row; -1 for a cell covered
    // by a row span from above, which no cell of this row takes in.
    auto span_owner = [&](SInt16 j) -> SInt16 {
        // The walk goes left to the first cell that is not covered and asks whether its span
        // reaches j. With a slice at 2 spanning 3 columns, cells 3 and 4 belong to 2 and cell 5
        // gives -1. A content cell asked about itself also gives -1, so callers handle that case
        // themselves.
        SInt16 k = j;
        while (k >= 0 && kind(k) == kSliceCellCovered)
            --k;
        return k >= 0 && k < j && kind(k) == kSliceCellContent && k + cells[std::size_t(k)].colSpan > j ? k : SInt16(-1);
    };
    const SInt16 rowHeight = SInt16(grid->rows[std::size_t(row)].bottom - grid->rows[std::size_t(row)].top);
    SInt16 span = std::max<SInt16>(1, cell.colSpan), rows = std::max<SInt16>(1, cell.rowSpan);
    SInt16 w = SInt16(cell.right - cell.left), h = rowHeight, taken = c;
    bool spannedRows = false;
    if (!content_column(c)) {
        // A column no slice starts in stands alone.
    } else if (sliceRect && cell.kind == kSliceCellContent) {
        span = 1;
        spannedRows = true;
        if (c == last)
            w = SInt16(w - 1);
        else {
            for (SInt16 j = SInt16(c + 1); j <= last; ++j) {
                // A gap of empty cells ends where something else begins, and that belongs to the
                // next table cell.
                if (j > c + 1 && kind(SInt16(j - 1)) == kSliceCellEmpty && kind(j) != kSliceCellEmpty)
                    break;
                if (content_column(j)) {
                    // A column where slices start adds to the span only if this slice covers it in
                    // this row. A slice over grid columns 1 to 3, with starts in 1 and 3 alone,
                    // takes in column 2 without counting it and has a span of 2.
                    if (kind(j) != kSliceCellCovered || span_owner(j) != c)
                        break;
                    ++span;
                }
                taken = j;
                if (j == last)
                    break;
                const SliceGridCell& at = cells[std::size_t(j)];
                // The slice's right edge lies in this column and the next one has a table column
                // of its own, so the cell ends here. When the next one has none, the cell runs on
                // over it, as nothing else would fill that width.
                if (content_column(SInt16(j + 1)) && at.left <= sliceRect->right && sliceRect->right <= at.right)
                    break;
            }
            w = SInt16(cells[std::size_t(taken)].right - cell.left);
        }
    } else {
        span = 1;
        const bool empty = cell.kind == kSliceCellEmpty;
        // A covered cell is measured by the slice that covers it; with none in this row the owner
        // is -1, and any further covered cells without an owner join it.
        const SInt16 owner = cell.kind == kSliceCellContent ? c : span_owner(c);
        SInt16 j = SInt16(c + 1);
        for (; j <= last; ++j) {
            // An empty cell takes in the empty columns after it up to the next table column. In
            // the row of column widths a cell that is not empty goes by the columns alone,
            // whatever lies in them.
            if (empty) {
                if (content_column(j) || kind(j) != kSliceCellEmpty)
                    break;
            } else if (spacerRow) {
                if (content_column(j))
                    break;
            } else if (content_column(j)) {
                if (kind(j) != kSliceCellCovered || span_owner(j) != owner)
                    break;
                ++span;
            }
            taken = j;
        }
        w = SInt16(cells[std::size_t(taken)].right - cell.left);
        if (empty) {
            rows = 1;
            // Further down the page an empty cell before anything but a slice keeps its
            // own column's width; the first row of one-pixel cells sets the columns.
            if (row >= 2 && !spacerRow && (j > last || kind(j) != kSliceCellContent))
                w = SInt16(cell.right - cell.left);
        } else
            spannedRows = true;
    }
    if (spannedRows) {
        // The height adds up the grid rows spanned, but the row span counts only the first and
        // those where a slice starts, since WriteSliceTable folds the others into the row above.
        // Three grid rows whose middle one starts no slice give a row span of 2.
        h = 0;
        SInt16 withContent = 0;
        for (SInt16 r = row; r < row + rows && r < grid->rowCount; ++r) {
            const SliceGridRow& at = grid->rows[std::size_t(r)];
            h = SInt16(h + at.bottom - at.top);
            if (r > row && at.hasContent)
                ++withContent;
        }
        rows = SInt16(1 + withContent);
    }
    // The last column reaches past the page, so that the page's right edge never cuts it.
    if (cell.left + w >= pageRight)
        w = SInt16(w + 31);
    *colSpan = span;
    *rowSpan = rows;
    *width = w;
    *height = h;
    *column = taken;
}

void WriteImageMap(const std::string& mapName, const std::string& baseName, const Rect& sliceRect, Boolean withEvents,
    const ButtonGroupScriptRecords& groupRecords)
{
    put_item(18);
    put(lv::html_escaped(mapName));
    put_item(9);
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h)) {
        if (!is_drawable(h))
            continue;
        const Rect linkRect = link_rect(h);
        Rect part {};
        // Only objects whose click area reaches into this slice get an area, cut to the slice. An
        // object spread over several slices appears in the map of each.
        if (!SectRect(&linkRect, &sliceRect, &part))
            continue;
        const bool button = IsButtonStateSeries(h);
        const std::string url = object_url(h);
        // Buttons stay in the map even without a link, because their events need an area. The
        // objects are taken in list order, and a browser gives a place where areas overlap to the
        // one listed first.
        if (!button) {
            if (url.empty())
                continue;
            // An object lying wholly on one further back with the same link adds nothing.
            bool covered = false;
            for (ObjectRecHandle b = lv::next_of(h); b && *b && !covered; b = lv::next_of(b))
                covered = is_drawable(b) && (*b)->urlIsAttached() && (*h)->urlIsAttached()
                    && (*b)->URLKey == (*h)->URLKey && contains(link_rect(b), part);
            if (covered)
                continue;
        }
        // Area coordinates count from the corner of the image: in a slice starting at 100, an area
        // from 120 to 180 is written as 20 to 80.
        OffsetRect(&part, SInt16(-sliceRect.left), SInt16(-sliceRect.top));
        put_item(30);
        put(std::to_string(part.left) + "," + std::to_string(part.top) + "," + std::to_string(part.right) + ","
            + std::to_string(part.bottom));
        put_item(31);
        if (button) {
            const std::string link = url.empty() ? std::string("#") : url;
            put(lv::html_escaped(link));
            put("\"");
            if (withEvents) {
                const SInt16 serial = group_serial(groupRecords, SInt32((*h)->buttonIndex()));
                // Kind 1 gets the link because its text differs for #; the other kinds do not
                // depend on it.
                WriteEventAttribute(1, baseName, serial, &link);
                for (SInt16 kind : { 2, 3, 4 })
                    WriteEventAttribute(kind, baseName, serial, nullptr);
            }
            put(">");
        } else {
            put(lv::html_escaped(url));
            if (withEvents && url == "#")
                put_item(59);
            put_item(9);
        }
    }
    put_item(20);
}

namespace {

void write_empty_cell(const SliceGrid* grid, SInt16 row, SInt16* column, SInt16 rowHeight)
{
    SInt16 span = 0, rows = 0, width = 0, height = 0;
    ComputeCellLayout(grid, false, nullptr, &span, &rows, &width, &height, column, row);
    put_item(35);
    put(width);
    put_item(15);
    // The layout gives an empty cell the height of its own grid row. The table row can be taller,
    // as it includes the rows folded into it, and the larger value is used.
    put(std::max(height, rowHeight));
    put_item(37);
    put("\r");
}

void write_content_cell(const SliceGrid* grid, SInt16 row, SInt16* column, SInt16 rowHeight,
    const std::string& pathPrefix, const std::string& baseName, Boolean hasButtons,
    const ButtonGroupScriptRecords& records)
{
    const SliceGridCell& cell = grid->rows[std::size_t(row)].cells[std::size_t(*column)];
    const SliceRecord& slice = *cell.slice;
    // The name is made before the layout call, which moves *column to the end of the cell; made
    // later, it could carry the wrong column number. No state and no extension go in, as it names
    // the image and its map, not a file.
    const std::string name = MakeSliceFileName(baseName, row, *column, -1, {});
    std::string link;
    const bool linked = GetObjectLink(slice.object, &link);
    // The events are written when the page has a script, the slice belongs to a group and the
    // object chosen for it is a button. A target series also has a group but gets no events here.
    const bool rollover = hasButtons && slice.group >= 0 && slice.object && IsButtonStateSeries(slice.object);
    SInt16 span = 0, rows = 0, width = 0, height = 0;
    ComputeCellLayout(grid, false, &slice.rect, &span, &rows, &width, &height, column, row);
    put_item(67, { { "^x", width }, { "^y", std::max(height, rowHeight) }, { "^0", span }, { "^1", rows },
                     { "^2", cell.left + 1 } });
    const SInt16 serial = group_serial(records, slice.group);
    if (rollover) {
        put_item(51);
        for (SInt16 kind : { 3, 2, 4 })
            WriteEventAttribute(kind, baseName, serial, nullptr);
        put(">");
    }
    put_item(13);
    // This relies on at least one file name being there; WriteSliceTable checks that before it
    // calls.
    put(attribute_path(pathPrefix + slice.stateFiles[0]));
    put_item(36);
    put_item(15);
    put(slice.rect.bottom - slice.rect.top);
    put_item(14);
    put(slice.rect.right - slice.rect.left);
    if (linked || HasAlternateStates(slice.object)) {
        put_item(42);
        put(lv::html_escaped(name));
        // The map below is written under this same name, and both must stay equal for the link to
        // work.
        if (linked) {
            put_item(16);
            put(lv::html_escaped(name));
        }
    }
    put_item(41);
    put(lv::html_escaped(GetTextAltText(slice.object)));
    put_item(9);
    if (rollover)
        put_item(52);
    if (linked)
        WriteImageMap(name, baseName, slice.rect, rollover, records);
    put_item(43);
    put("\r");
}

}

void WriteSliceTable(const SliceGrid* grid, const std::string& pathPrefix, const std::string& baseName,
    Boolean hasButtons, const ButtonGroupScriptRecords& groupRecords)
{
    if (!grid || grid->rowCount <= 0 || grid->columnCount <= 0)
        return;
    const SInt16 last = SInt16(grid->columnCount - 1), lastRow = SInt16(grid->rowCount - 1);
    const SliceGridRow& bottomRow = grid->rows[std::size_t(lastRow)];
    put_item(32, { { "^x", bottomRow.cells[std::size_t(last)].right + 35 }, { "^y", bottomRow.bottom + 52 } });
    put("\r");
    put_item(62);
    put("\r");
    put_item(63, { { "^x", 1 }, { "^y", 1 } });
    put("\r");
    // The first row sets the widths of the table's columns: column 0 and every column a
    // slice starts in, each with the columns it takes in.
    for (SInt16 c = 0; c <= last; ++c) {
        // Any row would do for this test, because the flag is the same all the way down a column.
        // Column 0 gets a width even if no slice starts in it, since the table has to begin at the
        // page's left edge.
        if (c > 0 && !bottomRow.cells[std::size_t(c)].columnHasContent)
            continue;
        SInt16 span = 0, rows = 0, width = 0, height = 0;
        ComputeCellLayout(grid, true, nullptr, &span, &rows, &width, &height, &c, lastRow);
        put_item(64, { { "^x", width }, { "^y", 1 } });
        put("\r");
    }
    put_item(64, { { "^x", 1 }, { "^y", 1 } });
    put("\r");
    put_item(34);
    put("\r");
    for (SInt16 r = 0; r <= lastRow;) {
        const SliceGridRow& row = grid->rows[std::size_t(r)];
        // Rows no slice starts in add their height to the row above.
        SInt16 next = SInt16(r + 1), h = SInt16(row.bottom - row.top);
        // With rows of 20, 30 and 50 where the second starts no slice, the first table row is 50
        // high and the next begins at the third. The first row is written even when nothing starts
        // in it.
        for (; next <= lastRow && !grid->rows[std::size_t(next)].hasContent; ++next)
            h = SInt16(h + grid->rows[std::size_t(next)].bottom - grid->rows[std::size_t(next)].top);
        put_item(66, { { "^y", h } });
        put("\r");
        put_item(65, { { "^y", h } });
        put("\r");
        bool wrote = false;
        for (SInt16 c = 0; c <= last; ++c) {
            const SliceGridCell& cell = row.cells[std::size_t(c)];
            // A slice without an image file falls through to the last branch and is written as an
            // empty cell, which keeps the columns in line.
            if (cell.kind == kSliceCellContent && cell.slice && !cell.slice->stateFiles.empty()) {
                write_content_cell(grid, r, &c, h, pathPrefix, baseName, hasButtons, groupRecords);
                wrote = true;
            } else if (cell.kind == kSliceCellCovered) {
                // Covered cells are taken up by the span of another cell and write nothing. If
                // nothing at all has been written by the last column, one cell is written so that
                // the row is not left without any.
                if (c == last && !wrote) {
                    write_empty_cell(grid, r, &c, h);
                    wrote = true;
                }
            } else if (c == 0 || cell.columnHasContent) {
                // An empty cell in a column of its own, or in column 0, is written here; the other
                // empty cells have been taken in by the one to their left.
                write_empty_cell(grid, r, &c, h);
                wrote = true;
            }
        }
        put_item(63, { { "^x", 1 }, { "^y", h } });
        put("\r");
        put_item(34);
        put("\r");
        r = next;
    }
    WriteSpacerTable(grid, pathPrefix);
    put_item(38);
    put("\r");
}

void WriteSpacerTable(const SliceGrid* grid, const std::string& pathPrefix)
{
    if (!grid || grid->rowCount <= 0 || grid->columnCount <= 0)
        return;
    const std::vector<SliceGridCell>& cells = grid->rows.back().cells;
    const SInt32 w = cells.back().right + 32;
    SInt32 x0 = 0, contentColumns = 0;
    // The count goes up at each column where a slice starts, and the first of them also sets x0.
    for (const SliceGridCell& cell : cells)
        if (cell.columnHasContent && contentColumns++ == 0)
            x0 = cell.left;
    const std::string spacer = attribute_path(pathPrefix + WebSpacerFileName());
    put_item(66, { { "^y", 49 } });
    put("\r");
    put_item(64, { { "^x", 1 }, { "^y", 49 } });
    put("\r");
    // The space left of the first slice needs a cell only when that slice does not begin at the
    // page's edge.
    if (x0 > 0) {
        put_item(63, { { "^x", x0 }, { "^y", 49 } });
        put("\r");
    }
    auto spacer_cell = [&](SInt32 cellWidth, SInt32 columns, SInt32 left, SInt32 imageWidth) {
        put_item(67, { { "^x", cellWidth }, { "^y", 49 }, { "^0", columns }, { "^1", 1 }, { "^2", left } });
        put_item(13);
        put(spacer);
        put_item(41);
        put_item(14);
        put(imageWidth);
        put_item(15);
        put(1);
        put_item(37);
        put("\r");
    };
    // The widths of this row add up to w. On a page 600 wide with x0 at 100, w is 632: cells of
    // 100, 531 and 1, and a spacer image of 500 that reaches from x0 to the page's right edge.
    spacer_cell(w - x0 - 1, contentColumns + 1, x0 + 1, w - x0 - 32);
    spacer_cell(1, 1, w, 1);
    put_item(34);
    put("\r");
}

OSErr WriteWebPage(const SliceGrid* grid, const FSSpec* htmlSpec, const std::string& imagesFolderName,
    const std::string& baseName, OSType, Boolean jpegSlices)
{
    if (!grid || !htmlSpec)
        return paramErr;
    const std::string chosen = lv::path_from_spec(*htmlSpec);
    const std::string fileName = WebPageFileName(lv::file_name_of(chosen));
    const std::string pageName = fileName.substr(0, fileName.find('.'));
    // The page is gathered in memory, and a file is written only once the whole text has been made
    // without an error. A failure on the way leaves a page of that name as it was.
    OSErr err = OpenPSOutput(kPSHandleMode);
    if (err != noErr)
        return err;
    g_pageError = noErr;
    const bool hasButtons = AnyButtonStateSeries();
    ButtonGroupScriptRecords records;
    // The script comes first in the page, and it also fills the records from which the table takes
    // the serials of its events.
    WriteRolloverScript(grid, pageName, baseName, hasButtons, jpegSlices, imagesFolderName, &records);
    put_item(10);
    put("\r\r\r");
    put_item(11);
    put("\r\r\r");
    put_item(12);
    put("\r\r");
    // Images beside the page when no folder is named.
    WriteSliceTable(grid, imagesFolderName.empty() ? std::string() : imagesFolderName + "/", baseName, hasButtons,
        records);
    put_item(21);
    put("\r");
    put_item(22);
    put("\r\r\r");
    put_item(23);
    put("\r\r\r");
    put_item(24);
    put("\r");
    put_item(25);
    put("\r\r\r");
    err = g_pageError;
    // The text has to be copied out before the stream is rewound and closed.
    const std::string text = lv::ps_output_text();
    (void)RewindPSOutput(); // the text is taken: emptying and closing the stream can only free it
    (void)ClosePSOutput(true);
    if (err == noErr)
        err = lv::write_file_atomically(lv::join_path(lv::parent_path_of(chosen), fileName), text);
    return err;
}

OSErr WriteBackgroundGif(const std::string& imagesFolderPath)
{
    GWorldPtr world = nullptr, mask = nullptr;
    if (!RenderDocumentBackgroundPicture(&world, &mask, 0, 32) || !world) {
        if (mask)
            DisposeGWorld(mask);
        // No picture to render is not an error. Failure is reported only when the template does
        // call for a background picture.
        return gCurDocTemplate.imageType == 2 && gBackgroundPicture ? memFullErr : noErr;
    }
    std::string name = web_text(kBackgroundNameItem);
    // The name comes from resources, but it must still stay one file in the folder.
    if (!lv::is_web_images_folder_name(name))
        name = "background.gif";
    FSSpec fsSpec {};
    OSErr err = lv::spec_from_path(imagesFolderPath + "/" + name, &fsSpec);
    if (err == fnfErr)
        err = noErr;
    if (err == noErr)
        err = ExportGWorldAsGifFile(world, nullptr, &fsSpec, nullptr, false);
    DisposeGWorld(world);
    if (mask)
        DisposeGWorld(mask);
    return err;
}

// Set at the start of a run, so the first preview clears out what an earlier run left. After that
// it is 0 and the previews of this run are kept up to the limit below.
UInt8 gWebPreviewFolderStale = 1;
SInt16 gWebPreviewFolderLimit = 4;

namespace {

// A folder made, or one standing there already (`made` says which): 0, else errno.
int make_or_find_folder(const std::string& path, bool* made = nullptr)
{
    const int error = lv::create_folder(path, 0777);
    if (made)
        *made = error == 0;
    // An existing folder is as good as a new one, but a file of that name keeps the error.
    return error == EEXIST && lv::path_is_folder(path) ? 0 : error;
}

// The newest few pages of the preview route, each in a numbered folder of the preview
// folder: a stale preview folder (from an earlier run) is emptied first, and the oldest
// numbered folders go while there are too many. *folder: the new numbered folder.
OSErr make_preview_folder(std::string* folder)
{
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    OSErr err = FindFolder(kOnSystemDisk, kTemporaryFolderType, kCreateFolder, &vRefNum, &dirID);
    if (err != noErr)
        return err;
    const std::string temporary = lv::path_of_directory_id(dirID);
    std::string name = web_text(kPreviewFolderItem);
    if (!lv::is_web_images_folder_name(name))
        name = "Web Preview";
    const std::string preview = lv::join_path(temporary, name);
    if (lv::path_exists(preview) && gWebPreviewFolderStale) {
        // A folder that cannot be removed is moved aside under a fixed name, after whatever was
        // put there before is removed. If that fails too, the old folder is used as it stands, and
        // the search for a free number below works around its contents.
        if (!lv::remove_path_tree(preview)) {
            const std::string aside = lv::join_path(temporary, "GgEkyYmttYchMxot");
            (void)lv::remove_path_tree(aside);
            (void)lv::rename_path(preview, aside);
        }
    }
    if (!lv::path_exists(preview)) {
        if (make_or_find_folder(preview) != 0)
            return dirNFErr;
    } else if (!gWebPreviewFolderStale) {
        // Only folders older than now are trimmed; a folder that cannot be deleted ends
        // the trimming rather than looping on it.
        for (;;) {
            std::vector<std::string> subfolders;
            for (const lv::FolderItem& entry : lv::folder_items(preview))
                if (lv::path_is_folder(entry.path))
                    subfolders.push_back(entry.path);
            // Trimming goes on until there is room for one more. With a limit of 4 and five
            // folders, the two oldest go, and the new one makes four again.
            if (SInt32(subfolders.size()) < gWebPreviewFolderLimit)
                break;
            const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::system_clock::now().time_since_epoch()).count();
            std::string oldest;
            // Starting from the present time leaves out folders dated in the future. If none is
            // older, the name stays empty and the trimming ends.
            std::int64_t oldestTime = now;
            for (const std::string& p : subfolders)
                if (lv::ItemInfo info; lv::lookup_item(p, &info) && info.modified < oldestTime) {
                    oldestTime = info.modified;
                    oldest = p;
                }
            std::uint64_t removed = 0;
            if (oldest.empty() || !lv::remove_path_tree(oldest, &removed) || removed == 0)
                break;
        }
    }
    gWebPreviewFolderStale = 0;
    // The first free number is taken, so a gap left by trimming is filled again: with 0 and 2
    // present the new folder is 1. An existing folder is passed over, not reused, and any other
    // failure ends the search.
    for (int n = 0; n < 10000; ++n) {
        const std::string numbered = lv::join_path(preview, std::to_string(n));
        bool made = false;
        if (make_or_find_folder(numbered, &made) != 0)
            return dirNFErr;
        if (made) {
            *folder = numbered;
            return noErr;
        }
    }
    return dupFNErr;
}

}

OSErr ExportWebPage(FSSpec* htmlSpec, const std::string& baseName, const std::string& imagesFolderName,
    Boolean toPreviewFolder, OSType creator)
{
    if (!htmlSpec)
        return paramErr;
    const std::string chosen = lv::path_from_spec(*htmlSpec);
    std::string folder = lv::parent_path_of(chosen);
    const std::string base = WebBaseName(baseName);
    // The images folder's name comes from the caller: it must stay one folder beside the page.
    if (!imagesFolderName.empty() && !lv::is_web_images_folder_name(imagesFolderName))
        return bdNamErr;
    if (toPreviewFolder) {
        // The chosen folder is replaced by the numbered one, while the chosen file name still
        // names the page.
        if (const OSErr err = make_preview_folder(&folder); err != noErr)
            return err;
    }
    const std::string images = imagesFolderName.empty() ? folder : lv::join_path(folder, imagesFolderName);
    if (!lv::create_folders(images))
        return dirNFErr;
    lv::ScopedChange scale(gRenderScalePercent);
    // In the slices no object is quite opaque: each lies over the page at 99 % at most.
    const lv::ScopedChange web(gWebExportActive, UInt8(1));
    SliceGrid* grid = nullptr;
    BuildSliceGrid(&grid);
    // The images are written before the page because the table shows a picture only for slices
    // with recorded file names. A failure here skips the page and the background, but the grid is
    // still disposed of below.
    OSErr err = WriteSliceImagesGif(grid, images, base);
    // Without the spacer the page still stands: its closing row then shows no image.
    (void)WriteSpacerGif(images);
    FSSpec pageSpec {};
    if (err == noErr) {
        err = lv::spec_from_path(lv::join_path(folder, lv::file_name_of(chosen)), &pageSpec);
        if (err == fnfErr)
            err = noErr;
    }
    if (err == noErr)
        err = WriteWebPage(grid, &pageSpec, imagesFolderName, base, creator, false);
    if (err == noErr)
        err = WriteBackgroundGif(images);
    DisposeSliceGrid(grid);
    // The page's name may differ from the chosen one, so on success the caller's spec is set to
    // the file really written. After an error in the steps above it is left alone.
    if (err == noErr)
        err = lv::spec_from_path(lv::join_path(folder, WebPageFileName(lv::file_name_of(chosen))), htmlSpec);
    return err;
}

OSErr ExportAnimatedGifDocument(const FSSpec* fsSpec)
{
    if (!fsSpec)
        return paramErr;
    std::vector<SInt32> times;
    if (OSErr err = lv::animation_export_times(times))
        return err;
    lv::SeriesStatesGuard states(true);
    lv::ScopedChange scale(gRenderScalePercent);
    ZQImageArray frames;
    // Every frame is the whole page: one picture whatever the number of animated objects.
    const Rect page { 0, 0, gPageSize.v, gPageSize.h };
    OSErr err = render_animation_frames(page, times, states, &frames);
    // The page's animated GIF loops as its front-most animation is set to.
    ObjectRecHandle settings = nullptr;
    // The loop stops at the first animation it meets. Without one the settings object stays null
    // and is passed on as such.
    for (ObjectRecHandle h = gTopObjectHandle; !settings && h && *h; h = lv::next_of(h))
        if (IsAnimatedObject(h))
            settings = h;
    if (err == noErr)
        err = write_animation(&frames, times, fsSpec, settings);
    return err;
}
OSErr ExportWebPageFromSave(Boolean ask)
{
    const std::string path = lv::path_from_spec(gFileReply.sfFile);
    // The name is what follows the last slash, cut at the first dot: site.v1.html gives site. It
    // serves both as the base of the image names and for the proposed images folder.
    std::string name = path.substr(path.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    std::string images = lv::default_web_images_folder(WebBaseName(name));
    // A cancelled dialog leaves before the undo is reset, so the user can still undo. The code is
    // recorded for other readers, but no alert is shown.
    if (ask && !RunWebExportOptionsDialog(&images)) {
        gRasterFileError = userCanceledErr;
        return userCanceledErr;
    }
    ResetUndo();
    // The export changes the spec it is given, so it gets a copy and the reply of the save dialog
    // stays as it was.
    FSSpec page = gFileReply.sfFile;
    const OSErr err = ExportWebPage(&page, name, images);
    gRasterFileError = err;
    if (err != noErr)
        ShowFileErrorAlert(err, 1, false);
    return err;
}
