#include "export/WebExport.h"

#include "documents/DocumentExport.h"
#include "export/AnimationTimeline.h"
#include "export/ButtonLinks.h"
#include "export/GifExport.h"
#include "export/WebExportOptions.h"
#include "foundation/QDStateSavers.h"
#include "foundation/ZQArray.h"
#include "foundation/ZQImageArray.h"
#include "model/AlternateStates.h"
#include "model/CurrentDocument.h"
#include "model/ObjectAccess.h"
#include "model/ObjectBounds.h"
#include "model/ObjectList.h"
#include "model/ObjectListUtilities.h"
#include "model/SeriesBadges.h"
#include "platform/core/MacRoman.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/SafeWrite.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/files/Resources.h"
#include "render/DocumentRendering.h"
#include "render/PageGeometry.h"
#include "render/RenderScale.h"
#include "shell/ProgressDialog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

namespace {

bool is_drawable(ObjectRecHandle h) { return h && *h && IsDrawableKind((*h)->type()) && !(*h)->hidden(); }

// An object's bounds with all its states, in page points, clamped to the page.
Rect page_bounds(ObjectRecHandle h)
{
    Rect r {};
    GetObjectBoundsWithStates(h, &r);
    MapRect(&r, &gPageViewRect, &gPageRect);
    const Rect page { 0, 0, gPageSize.v, gPageSize.h };
    Rect clipped {};
    SectRect(&r, &page, &clipped);
    return clipped;
}

bool meets(const Rect& a, const Rect& b)
{
    Rect common {};
    return SectRect(&a, &b, &common);
}

// The number of states a button group shows: the most any of its objects has.
SInt32 group_state_count(SInt16 group)
{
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
    if (slice.group < 0)
        return -1;
    std::vector<ObjectRecHandle> members;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h))
        if (is_drawable(h) && HasAlternateStates(h) && meets(page_bounds(h), slice.rect))
            members.push_back(h);
    for (ObjectRecHandle h : members) {
        SInt32 count = 0, index = 0;
        GetAlternateStateIndex(h, &count, &index);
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
    for (std::size_t k = 0; k + 1 < times.size(); ++k) {
        states.show_states_at(times[k]);
        GWorldPtr world = nullptr;
        SInt32 scale = 100;
        OSErr err = noErr;
        if (!RenderDocumentForImageExport(&world, nullptr, &area, &scale, true, 32, true, false) || !world)
            err = gCancelLatched ? userCanceledErr : memFullErr;
        else if (frames->AddImage(world, true, times[k], times[k + 1] - times[k]) == 0)
            err = memFullErr;
        if (world)
            DisposeGWorld(world);
        if (err != noErr)
            return err;
    }
    return noErr;
}

OSErr write_animation(ZQImageArray* frames, const std::vector<SInt32>& times, const FSSpec* fsSpec)
{
    ZQArray frameTimes(long(times.size()), 4, nullptr, false);
    for (SInt32 t : times)
        frameTimes.AppendItem(&t, 4);
    return ExportAnimationAsGifFile(frames, &frameTimes, fsSpec);
}

}

bool IsAnimatedObject(ObjectRecHandle h)
{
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
    if (times.size() < 2)
        times = { 0, 100 };
    ZQImageArray frames;
    OSErr err = render_animation_frames(slice->rect, times, states, &frames);
    states.show_states_at(times[0]);
    FSSpec fsSpec {};
    if (err == noErr) {
        err = lv::spec_from_path(path, &fsSpec);
        if (err == fnfErr)
            err = noErr;
    }
    if (err == noErr)
        err = write_animation(&frames, times, &fsSpec);
    if (err == noErr)
        slice->stateFiles.push_back(name);
    return err;
}

std::string object_name_utf8(ObjectRecHandle h)
{
    if (!h || !*h)
        return {};
    const UniStr23& n = (*h)->objectName;
    const int length = std::min<int>(n.length, kUniStr23Capacity);
    return lv::utf16_to_utf8(std::u16string_view(reinterpret_cast<const char16_t*>(n.unicode), std::size_t(length)));
}

}

std::string GetObjectLink(ObjectRecHandle h)
{
    Str255 url {};
    if (h && *h && GetObjectURL(h, url) && url[0])
        return lv::mac_roman_to_utf8(std::string_view(reinterpret_cast<const char*>(url + 1), url[0]));
    if (h && *h && IsButtonStateSeries(h))
        return "#";
    return {};
}

namespace {

// The number of a target series object; 0 for any other object.
UInt8 target_series_number(ObjectRecHandle h)
{
    if (!h || !*h || !HasAlternateStates(h))
        return 0;
    const AlternateStateRec* r = *(*h)->alternateStatesH;
    return r->imageSeriesType() == 3 ? r->targetGroupID : 0;
}

// The attributes that let the page's script change a slice's image: a button's state
// images and its links (state k's link as "action series state"), a target series' state
// images and its number.
std::string state_attributes(const SliceRecord& slice, const std::string& prefix, const std::set<UInt8>& seriesOnPage)
{
    auto path = [&](std::size_t state) { return lv::html_escaped(lv::url_path_escaped(prefix + slice.stateFiles[state])); };
    std::string out;
    if (const UInt8 series = target_series_number(slice.object); series && slice.group >= 0) {
        out += " data-series=\"" + std::to_string(series) + "\" data-states=\"";
        for (std::size_t s = 0; s < slice.stateFiles.size(); ++s)
            out += (s ? " " : "") + path(s);
        out += "\"";
        return out;
    }
    if (slice.group < 0 || !slice.object || !IsButtonStateSeries(slice.object))
        return out;
    static const char* const kStateAttributes[] = { "data-over", "data-down", "data-up" };
    ButtonLinkEntry entry;
    const bool linked = ReadButtonLinkEntry(ButtonLinkEntryNumber(slice.object), &entry) && (entry.flags & 0x8000);
    bool any = false;
    for (std::size_t k = 1; k <= 3; ++k) {
        if (k < slice.stateFiles.size()) {
            out += std::string(" ") + kStateAttributes[k - 1] + "=\"" + path(k) + "\"";
            any = true;
        }
        const ButtonLinkCode code = linked ? DecodeButtonLinkCode(entry.codes[k - 1]) : ButtonLinkCode {};
        if (code.action != kLinkNone && seriesOnPage.count(code.targetGroupID)) {
            out += " data-link" + std::to_string(k) + "=\"" + std::to_string(code.action) + " "
                + std::to_string(code.targetGroupID) + " " + std::to_string(code.targetState) + "\"";
            any = true;
        }
    }
    if (any)
        out += " data-button=\"\"";
    return out;
}

}

std::string RGBColorToHexPString(const RGBColor& c)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", c.red >> 8, c.green >> 8, c.blue >> 8);
    return text;
}

namespace lv {

std::string html_escaped(std::string_view utf8)
{
    std::string out;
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
            if (k.count <= 0)
                continue;
            cell.kind = kSliceCellContent;
            cell.imageCount = k.count;
            cell.colSpan = 1;
            cell.rowSpan = 1;
            while (c + cell.colSpan < grid->columnCount && same(r, c, r, SInt16(c + cell.colSpan))
                && cells[std::size_t(c + cell.colSpan)].kind == kSliceCellEmpty) {
                cells[std::size_t(c + cell.colSpan)].kind = kSliceCellCovered;
                ++cell.colSpan;
            }
            for (SInt16 below = SInt16(r + 1); below < grid->rowCount; ++below) {
                bool whole = true;
                for (SInt16 j = c; j < c + cell.colSpan && whole; ++j)
                    whole = same(r, c, below, j) && grid->rows[std::size_t(below)].cells[std::size_t(j)].kind == kSliceCellEmpty;
                // The run below must end where this one ends.
                const SInt16 after = SInt16(c + cell.colSpan);
                if (whole && after < grid->columnCount && same(r, c, below, after))
                    whole = false;
                if (whole && c > 0 && same(r, c, below, SInt16(c - 1))
                    && grid->rows[std::size_t(below)].cells[std::size_t(c - 1)].kind != kSliceCellEmpty)
                    whole = false;
                if (!whole)
                    break;
                for (SInt16 j = c; j < c + cell.colSpan; ++j)
                    grid->rows[std::size_t(below)].cells[std::size_t(j)].kind = kSliceCellCovered;
                ++cell.rowSpan;
            }
            c = SInt16(c + cell.colSpan - 1);
        }
    }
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
        if (!chosen)
            chosen = h;
        else if (states && !HasAlternateStates(chosen))
            chosen = h;
        else if ((*h)->urlIsAttached() && !HasAlternateStates(chosen) && !(*chosen)->urlIsAttached())
            chosen = h;
        met = true;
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
    return met ? 1 : 0;
}

std::string MakeSliceFileName(std::string_view baseName, SInt16 row, SInt16 column, SInt32 state,
    std::string_view extension)
{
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
            cell.slice = slice;
            const SliceGridRow& last = grid->rows[std::size_t(r + cell.rowSpan - 1)];
            slice->rect = { row.top, cell.left, last.bottom, row.cells[std::size_t(c + cell.colSpan - 1)].right };
            const SInt32 count = std::max<SInt32>(1, ClassifyGridCell(&slice->rect, &slice->object, &slice->group));
            if (IsAnimatedObject(slice->object)) {
                const std::string name = MakeSliceFileName(baseName, r, c, 0, "gif");
                err = write_animated_cell(slice, states, folderPath + "/" + name, name);
                continue;
            }
            for (SInt32 s = 0; s < count && err == noErr; ++s) {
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
                if (err == noErr)
                    slice->stateFiles.push_back(name);
            }
        }
    }
    return err;
}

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
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
        return noErr; // an existing spacer is left as it is
    Handle gif = nullptr;
    {
        StSaveResFile saved;
        UseResFile(lv::application_resource_file());
        gif = Get1Resource(kSpacerGifType, kSpacerGifID);
        if (gif)
            DetachResource(gif);
    }
    if (!gif)
        return resNotFound;
    const std::string bytes(*gif, std::size_t(GetHandleSize(gif)));
    DisposeHandle(gif);
    return lv::write_file_atomically(path, bytes);
}

std::string WebPageFileName(std::string_view chosenName)
{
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
    std::string name(documentName.substr(0, 14));
    for (char& ch : name)
        if (!std::isalnum(UInt8(ch)))
            ch = '_';
    if (name.empty())
        name = "page";
    return name;
}

void WriteRolloverScript(std::string& page)
{
    // Rollovers: a button swaps to its "over", "down" and "up" states under the pointer,
    // and each of those states can make target series show one of their states. A state
    // shown only while the button is active goes back when the pointer leaves, unless
    // another link has shown a state there since.
    page += "<script>\n"
            "window.addEventListener('DOMContentLoaded', function () {\n"
            "  function files(img) { return (img.getAttribute('data-states') || '').split(' '); }\n"
            "  function shown(img) { return img.lvShown || 0; }\n"
            "  function show(img, s) {\n"
            "    var f = files(img);\n"
            "    if (s >= 0 && s < f.length && f[s]) { img.src = f[s]; img.lvShown = s; }\n"
            "  }\n"
            "  function follow(button, k) {\n"
            "    var link = button.getAttribute('data-link' + k);\n"
            "    if (!link) return;\n"
            "    var p = link.split(' '), action = +p[0], state = +p[2];\n"
            "    document.querySelectorAll('img[data-series=\"' + p[1] + '\"]').forEach(function (t) {\n"
            "      if (action == 1) show(t, state);\n"
            "      else if (action == 2) show(t, shown(t) == state ? 0 : state);\n"
            "      else if (action == 3) { button.lvHeld.push([t, shown(t), state]); show(t, state); }\n"
            "      else if (action == 4) show(t, (shown(t) + 1) % files(t).length);\n"
            "    });\n"
            "  }\n"
            "  document.querySelectorAll('img[data-states]').forEach(function (img) {\n"
            "    files(img).forEach(function (f) { new Image().src = f; });\n"
            "  });\n"
            "  document.querySelectorAll('img[data-button]').forEach(function (img) {\n"
            "    var normal = img.getAttribute('src');\n"
            "    img.lvHeld = [];\n"
            "    function swap(name) { var f = img.getAttribute(name); if (f) { img.src = f; return true; } return false; }\n"
            "    ['data-over', 'data-down', 'data-up'].forEach(function (a) { if (img.getAttribute(a)) new Image().src = img.getAttribute(a); });\n"
            "    // Over an image map the pointer is on the areas, not the image: a button's\n"
            "    // areas carry its rollover too.\n"
            "    var map = img.useMap ? document.getElementsByName(img.useMap.slice(1))[0] : null;\n"
            "    var hot = [img].concat(map ? Array.prototype.slice.call(map.querySelectorAll('area[data-button]')) : []);\n"
            "    hot.forEach(function (el) {\n"
            "      el.addEventListener('mouseover', function () { swap('data-over'); follow(img, 1); });\n"
            "      el.addEventListener('mousedown', function () { swap('data-down'); follow(img, 2); });\n"
            "      el.addEventListener('mouseup', function () { swap('data-up') || swap('data-over'); follow(img, 3); });\n"
            "      el.addEventListener('mouseout', function () {\n"
            "        img.src = normal;\n"
            "        while (img.lvHeld.length) {\n"
            "          var h = img.lvHeld.pop();\n"
            "          if (shown(h[0]) == h[2]) show(h[0], h[1]);\n"
            "        }\n"
            "      });\n"
            "    });\n"
            "  });\n"
            "  // A button without a link of its own goes nowhere when clicked.\n"
            "  document.querySelectorAll('area[href=\"#\"]').forEach(function (a) {\n"
            "    a.addEventListener('click', function (e) { e.preventDefault(); });\n"
            "  });\n"
            "});\n"
            "</script>\n</head>\n";
}

namespace {

// The rectangle that takes an object's clicks: its image, or that of its first state when
// it has states, in page points.
Rect link_rect(ObjectRecHandle h)
{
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

}

SInt32 WriteImageMap(const std::string& mapName, const Rect& sliceRect, bool withEvents, std::string& out)
{
    std::string areas;
    SInt32 count = 0;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h)) {
        if (!is_drawable(h))
            continue;
        const Rect linkRect = link_rect(h);
        Rect part {};
        if (!SectRect(&linkRect, &sliceRect, &part))
            continue;
        const bool button = IsButtonStateSeries(h);
        std::string link = GetObjectLink(h);
        if (link.empty())
            continue;
        if (!button) {
            // An object lying wholly on one further back with the same link adds nothing.
            bool covered = false;
            for (ObjectRecHandle b = lv::next_of(h); b && *b && !covered; b = lv::next_of(b))
                covered = is_drawable(b) && (*b)->urlIsAttached() && (*h)->urlIsAttached()
                    && (*b)->URLKey == (*h)->URLKey && contains(link_rect(b), part);
            if (covered)
                continue;
        }
        OffsetRect(&part, SInt16(-sliceRect.left), SInt16(-sliceRect.top));
        areas += "<area shape=\"rect\" coords=\"" + std::to_string(part.left) + "," + std::to_string(part.top) + ","
            + std::to_string(part.right) + "," + std::to_string(part.bottom) + "\" href=\"" + lv::html_escaped(link)
            + "\" alt=\"" + lv::html_escaped(object_name_utf8(h)) + "\"";
        // The page's script gives a button's areas the rollover of the button's image.
        if (button && withEvents)
            areas += " data-button=\"\"";
        areas += ">";
        ++count;
    }
    if (count > 0)
        out += "<map name=\"" + lv::html_escaped(mapName) + "\">" + areas + "</map>";
    return count;
}

void WriteSliceTable(const SliceGrid* grid, const std::string& prefix, const std::string& baseName,
    const std::string& spacerName, std::string& page)
{
    const SInt16 width = gPageSize.h, height = gPageSize.v;
    page += "<table class=\"slices\" style=\"width: " + std::to_string(width) + "px; height: " + std::to_string(height)
        + "px;\">\n<colgroup>";
    for (SInt16 c = 0; c < grid->columnCount && !grid->rows.empty(); ++c) {
        const SliceGridCell& cell = grid->rows[0].cells[std::size_t(c)];
        page += "<col style=\"width: " + std::to_string(cell.right - cell.left) + "px;\">";
    }
    page += "</colgroup>\n";
    // The target series that have images on the page: links to others lead nowhere.
    std::set<UInt8> seriesOnPage;
    for (const SliceGridRow& row : grid->rows)
        for (const SliceGridCell& cell : row.cells)
            if (cell.slice && target_series_number(cell.slice->object))
                seriesOnPage.insert(target_series_number(cell.slice->object));
    for (SInt16 r = 0; r < grid->rowCount; ++r) {
        const SliceGridRow& row = grid->rows[std::size_t(r)];
        page += "<tr style=\"height: " + std::to_string(row.bottom - row.top) + "px;\">";
        for (SInt16 c = 0; c < grid->columnCount; ++c) {
            const SliceGridCell& cell = row.cells[std::size_t(c)];
            if (cell.kind == kSliceCellCovered)
                continue;
            if (cell.kind != kSliceCellContent || !cell.slice || cell.slice->stateFiles.empty()) {
                // An empty cell holds the spacer at its size, so that it keeps its place
                // also where table sizes are not followed.
                if (spacerName.empty())
                    page += "<td></td>";
                else
                    page += "<td><img src=\"" + lv::html_escaped(lv::url_path_escaped(prefix + spacerName))
                        + "\" width=\"" + std::to_string(cell.right - cell.left) + "\" height=\""
                        + std::to_string(row.bottom - row.top) + "\" alt=\"\"></td>";
                continue;
            }
            const SliceRecord& slice = *cell.slice;
            const std::string id = MakeSliceFileName(baseName, r, c, -1, {});
            page += "<td";
            if (cell.colSpan > 1)
                page += " colspan=\"" + std::to_string(cell.colSpan) + "\"";
            if (cell.rowSpan > 1)
                page += " rowspan=\"" + std::to_string(cell.rowSpan) + "\"";
            page += ">";
            // Every linked object in the slice keeps its own link: the image gets a map
            // with an area for each, so two links in one slice stay two.
            const bool rollover = slice.group >= 0 && slice.object && IsButtonStateSeries(slice.object);
            std::string map;
            const bool mapped = WriteImageMap(id, slice.rect, rollover, map) > 0;
            page += "<img id=\"" + lv::html_escaped(id) + "\" src=\""
                + lv::html_escaped(lv::url_path_escaped(prefix + slice.stateFiles[0])) + "\"";
            page += state_attributes(slice, prefix, seriesOnPage);
            if (mapped)
                page += " usemap=\"#" + lv::html_escaped(id) + "\"";
            page += " width=\"" + std::to_string(slice.rect.right - slice.rect.left) + "\" height=\""
                + std::to_string(slice.rect.bottom - slice.rect.top) + "\" alt=\""
                + lv::html_escaped(object_name_utf8(slice.object)) + "\">";
            page += map;
            page += "</td>";
        }
        page += "</tr>\n";
    }
    page += "</table>\n";
}

OSErr WriteWebPage(const SliceGrid* grid, const std::string& htmlPath, const std::string& imagesFolderName,
    const std::string& baseName, const std::string& spacerName)
{
    if (!grid)
        return paramErr;
    const std::string prefix = imagesFolderName.empty() ? std::string() : imagesFolderName + "/";
    const std::string title = std::filesystem::path(htmlPath).stem().string();
    std::string page;
    page += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n";
    page += "<title>" + lv::html_escaped(title) + "</title>\n";
    page += "<style>\n"
            "table.slices { border-collapse: collapse; border-spacing: 0; table-layout: fixed; }\n"
            "table.slices td { padding: 0; border: 0; }\n"
            "table.slices img { display: block; border: 0; }\n"
            "</style>\n";
    WriteRolloverScript(page);
    page += "<body style=\"margin: 0; background: #" + RGBColorToHexPString(gCurDocTemplate.backColor) + ";\">\n";
    WriteSliceTable(grid, prefix, baseName, spacerName, page);
    page += "</body>\n</html>\n";
    return lv::write_file_atomically(htmlPath, page);
}

OSErr ExportWebPage(FSSpec* htmlSpec, const std::string& baseName, const std::string& imagesFolderName)
{
    if (!htmlSpec)
        return paramErr;
    const std::filesystem::path chosen(lv::path_from_spec(*htmlSpec));
    const std::filesystem::path folder = chosen.parent_path();
    const std::string pageName = WebPageFileName(chosen.filename().string());
    const std::string base = WebBaseName(baseName);
    // The images folder's name comes from the caller: it must stay one folder beside the page.
    if (imagesFolderName.find('/') != std::string::npos || imagesFolderName == "." || imagesFolderName == "..")
        return bdNamErr;
    const std::filesystem::path images = imagesFolderName.empty() ? folder : folder / imagesFolderName;
    std::error_code ec;
    std::filesystem::create_directories(images, ec);
    if (ec || !std::filesystem::is_directory(images))
        return dirNFErr;
    const SInt16 savedScale = gRenderScalePercent;
    SliceGrid* grid = nullptr;
    BuildSliceGrid(&grid);
    OSErr err = WriteSliceImagesGif(grid, images.string(), base);
    // Without the spacer the page still stands: its empty cells are then left empty.
    const std::string spacer = WriteSpacerGif(images.string()) == noErr ? WebSpacerFileName() : std::string();
    const std::string htmlPath = (folder / pageName).string();
    if (err == noErr)
        err = WriteWebPage(grid, htmlPath, imagesFolderName, base, spacer);
    DisposeSliceGrid(grid);
    gRenderScalePercent = savedScale;
    if (err == noErr) {
        const OSErr specErr = lv::spec_from_path(htmlPath, htmlSpec);
        if (specErr != noErr)
            err = specErr;
    }
    return err;
}

OSErr ExportAnimatedGifDocument(const FSSpec* fsSpec)
{
    if (!fsSpec)
        return paramErr;
    std::vector<SInt32> times;
    if (!lv::animation_times(times))
        return memFullErr;
    if (times.size() < 2)
        return paramErr;
    const SInt16 savedScale = gRenderScalePercent;
    lv::SeriesStatesGuard states(true);
    ZQImageArray frames;
    // Every frame is the whole page: one picture whatever the number of animated objects.
    const Rect page { 0, 0, gPageSize.v, gPageSize.h };
    OSErr err = render_animation_frames(page, times, states, &frames);
    if (err == noErr)
        err = write_animation(&frames, times, fsSpec);
    gRenderScalePercent = savedScale;
    return err;
}

OSErr ExportWebPageFromSave(Boolean ask)
{
    const std::string path = lv::path_from_spec(gFileReply.sfFile);
    std::string name = path.substr(path.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    const std::string base = WebBaseName(name);
    std::string images = lv::default_web_images_folder(base);
    if (ask && !RunWebExportOptionsDialog(&images))
        return userCanceledErr;
    // Button series are numbered again with the merge setting now in force.
    AssignButtonIndexes();
    return ExportWebPage(&gFileReply.sfFile, base, images);
}
