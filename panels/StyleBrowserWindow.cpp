// The style browser: each library entry's stored thumbnail and name in a cell; a chosen
// entry restyles the selection or goes to the workshop.
#include "foundation/files/LibraryFiles.h"
#include "panels/StyleBrowser.h"

#include "cocoa/text/ZQLayoutManager.h"
#include "model/CurrentObject.h"
#include "model/SelectionQueries.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"
#include "palettes/PaletteServices.h"
#include "shell/pageview/DrawingStateRoutines.h"
#include "shell/window/MenuItemPreview.h"
#include "styles/ColorUsage.h"
#include "styles/StyleLibrary.h"

#include <algorithm>

namespace {

// Where the window first stands and how big it is.
constexpr Rect kInitialContent = { 96, 100, 96 + 324, 100 + 744 };
// Large enough that a thumbnail shows its style at a glance; '+' and '-' change it.
constexpr double kStyleSize = 96.0;
constexpr SInt16 kLabelHeight = 14;
// The rendered thumbnail pictures are this size; cells draw them scaled.
constexpr Rect kThumbnailSize = { 0, 0, 116, 136 };

}

ZQStyleBrowser::ZQStyleBrowser()
{
    auto* made = new GridBrowserWindow(*this, CFSTR("Style Browser"), kInitialContent, kStyleSize);
    if (made->GetWindowRef())
        m_window = made;
    else
        delete made;
}

WindowRef ZQStyleBrowser::window() const { return m_window ? m_window->GetWindowRef() : nullptr; }

UInt32 ZQStyleBrowser::itemCount() const { return UInt32(std::max<SInt32>(0, lv::library_count())); }

void ZQStyleBrowser::drawItem(UInt32 index, const Rect& cell)
{
    const SInt16 i = SInt16(std::min<UInt32>(index, 32767));
    Rect picture = cell;
    InsetRect(&picture, 6, 4);
    picture.bottom = SInt16(picture.bottom - kLabelHeight);
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    // A style the library has no picture of yet is rendered once and its picture kept.
    if (gStyleLibraryRefNum >= 0) {
        (void)RenderMissingStyleThumbnail(i, kThumbnailSize);
        SetGWorld(port, device); // the rendering drew in worlds of its own
    }
    if (!DrawStyleLibraryThumbnail(&picture, i, false, false, false, true))
        (void)DrawStyleLibraryThumbnail(&picture, i, false, false, true, true);
    Rect label = cell;
    label.top = SInt16(picture.bottom + 1);
    DrawStyleLibraryEntryName(label, i, SInt16(cell.right - cell.left - 4));
}

void ZQStyleBrowser::chooseItem(UInt32 index, UInt32) { (void)setSelectedStyle(SInt32(index)); }

bool ZQStyleBrowser::setSelectedStyle(SInt32 index)
{
    if (index < 0 || index >= lv::library_count() || index > 32767)
        return false;
    m_selected = index;
    gChosenLibraryStyleIndex = index;
    gCurStyleIndex = SInt16(index);
    if (CheckStyledSelection(SInt16(index))) {
        ApplyLibraryStyleToSelection();
        if (gCurDocControlBlock)
            InvalidateWindowContent(gCurDocControlBlock->wWindow);
    } else {
        StyleRecord entry;
        if (CopyStyleLibraryEntry(index, &entry))
            RefreshWorkshopFromStyle(&entry);
    }
    refresh();
    return true;
}

void ZQStyleBrowser::refresh()
{
    if (m_window)
        m_window->redraw();
}

ZQStyleBrowser::~ZQStyleBrowser() { delete m_window; }
