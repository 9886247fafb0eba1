// What the style browser does to the library and to the document: choosing an entry, the
// maintenance area's commands, and the refresh after each edit.
#include "panels/StyleBrowser.h"

#include "cocoa/text/ZQLayoutManager.h"
#include "model/CurrentObject.h"
#include "model/SelectionQueries.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"
#include "palettes/PaletteServices.h"
#include "palettes/StyleLibraryResources.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Sound.h"
#include "shell/prefs/PreferencesFile.h"
#include "shell/window/MenuTables.h"
#include "styles/ColorUsage.h"
#include "styles/DefaultStyleSet.h"
#include "styles/StyleLibrary.h"
#include "tools/PasteAttributes.h"
#include "views/ShaderFiles.h"

#include <algorithm>
#include <cstring>

StyleBrowserState gStyleBrowserState;

namespace {

// Entry `index` of the loaded library in place; null outside it.
StyleRecord* library_entry(SInt32 index)
{
    if (index < 0 || index >= lv::library_count())
        return nullptr;
    return reinterpret_cast<StyleRecord*>(*gStyleLibrary + kStyleLibraryFirstEntry + Size(index) * sizeof(StyleRecord));
}

SInt32 chosen() { return gChosenLibraryStyleIndex; }

void clear_thumbnails(StyleRecord* style)
{
    style->textThumbnailResID = 0;
    style->panelThumbnailResID = 0;
}

bool shader_in_range(unsigned column, unsigned row)
{
    return column < unsigned(kShaderColumns) && row * unsigned(kShaderColumns) + column < unsigned(kShaderCount);
}

}

void lv::drop_last_character(std::string& text)
{
    while (!text.empty() && (UInt8(text.back()) & 0xC0) == 0x80)
        text.pop_back();
    if (!text.empty())
        text.pop_back();
}

void EmptyLibraryHook() { }

SInt32 ValidateStyleRecord(const StyleRecord* style)
{
    if (!style)
        return 0;
    const ShaderFillInfo& s = style->shaderFillInfo;
    const bool shaders = shader_in_range(s.fillShaderColumnIndex(), s.fillShaderRowIndex())
        && shader_in_range(s.inlineShaderColumnIndex(), s.inlineShaderRowIndex())
        && shader_in_range(s.outlineShaderColumnIndex(), s.outlineShaderRowIndex());
    const unsigned background = style->backgroundFillIndex();
    // 0 is what records made before the sample background existed hold: drawn as white.
    const bool sample = background <= 3;
    const bool thumbnails = style->textThumbnailResID >= 0 && style->panelThumbnailResID >= 0;
    return shaders && style->fillSeriesType <= 6 && sample && thumbnails ? 1 : 0;
}

void RefreshStyleBrowserFromGlobals() { ZQStyleBrowser::sharedStyleBrowser()->setStyleBrowserForNewGlobals(); }

SInt32 RefreshStyleLibraryAfterEdit(SInt32 drawLabel)
{
    (void)drawLabel; // the browser labels every sample it draws
    // The chosen entry's thumbnails were cleared by the edit: drawing its cell renders
    // and stores new ones. The menus list the library's names as they now are.
    BuildStyleLibraryMenu(gMenuHandles[kStyleLibraryMenuSlot], kStyleMenuFirstEntryItem);
    BuildStyleLibraryMenu(gPopupMenus[kStylePopupMenuSlot], kStylePopupMenuFirstEntryItem);
    RefreshStyleBrowserFromGlobals();
    return 0;
}

bool ZQStyleBrowser::setSelectedStyle(SInt32 index)
{
    // An index outside the library is not stored: every command acts on the chosen entry.
    if (index < 0 || index >= lv::library_count() || index > 32767) {
        refresh();
        return false;
    }
    gChosenLibraryStyleIndex = index;
    m_selected = index;
    // The popup and the selected-style box follow a choice made by any road.
    gStylePopupItem = UInt16(index + 3);
    gSelectedStyleCell = UInt32(index);
    gSelectedStyleIndex16 = SInt16(index);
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

void ZQStyleBrowser::setStyleBrowserForNewGlobals()
{
    const SInt32 count = lv::library_count();
    SInt16 i = SInt16(SInt32(gStylePopupItem) - 3);
    gSelectedStyleIndex16 = i;
    gSelectedStyleCell = UInt32(SInt32(i));
    // A popup item past the last entry (or before the first) chooses the last entry.
    if (count > 0 && gSelectedStyleCell > UInt32(count - 1)) {
        gSelectedStyleCell = UInt32(count - 1);
        gSelectedStyleIndex16 = SInt16(count - 1);
        gStylePopupItem = UInt16(count + 2);
    }
    (void)setSelectedStyle(SInt32(gSelectedStyleCell));
}

void ZQStyleBrowser::chooseStylePopupItem(UInt16 item)
{
    gStylePopupItem = item;
    RefreshStyleBrowserFromGlobals();
    if (browserWindow() && m_selected >= 0)
        browserWindow()->scrollIntoView(UInt32(m_selected));
}

void ZQStyleBrowser::chooseFontMenuItem(UInt16 item)
{
    gStyleFontMenuItem = item;
    if (StyleRecord* entry = library_entry(chosen()))
        clear_thumbnails(entry); // rendered again in the new font
    (void)RefreshStyleLibraryAfterEdit(1);
}

void ZQStyleBrowser::copyStyle()
{
    StyleRecord entry;
    if (!CopyStyleLibraryEntry(chosen(), &entry))
        return;
    gStyleClipboard.fromText = 0;
    gStyleClipboard.envelopeValid = 0;
    gStyleClipboard.panelShapeFlag = 0;
    gStyleClipboard.styleValid = 1;
    clear_thumbnails(&entry);
    gStyleClipboard.style = entry;
}

void ZQStyleBrowser::cutStyle()
{
    if (!library_entry(chosen()))
        return;
    copyStyle();
    (void)DeleteStyleResource(SInt16(chosen())); // a failed deletion leaves the entry, as before
    (void)RefreshStyleLibraryAfterEdit(1);
}

// The clipboard's style over the entry, which keeps its own star and polygon shape.
void ZQStyleBrowser::pasteStyle()
{
    StyleRecord* entry = library_entry(chosen());
    if (!gStyleClipboard.styleValid || !entry)
        return;
    StyleRecord pasted = gStyleClipboard.style;
    if (!ValidateStyleRecord(&pasted)) {
        SysBeep(1);
        return;
    }
    StyleRecord own = *entry;
    *entry = pasted;
    MakeStyleRecordCurrent(entry);
    entry = library_entry(chosen()); // making it current may have moved memory
    if (!entry)
        return;
    entry->starTweenData.set_tweenIndex(own.starTweenData.tweenIndex());
    entry->starTweenData.spikeWackyPercent = own.starTweenData.spikeWackyPercent;
    entry->starTweenData.innerPointiness = own.starTweenData.innerPointiness;
    entry->starTweenData.set_outerPointiness(own.starTweenData.outerPointiness());
    entry->set_numOfSides(own.numOfSides());
    entry->numOfSpikes = own.numOfSpikes;
    entry->spikePerCent = own.spikePerCent;
    clear_thumbnails(entry);
    (void)RefreshStyleLibraryAfterEdit(1);
}

void ZQStyleBrowser::insertNewStyle()
{
    StyleRecord record;
    if (gStyleClipboard.styleValid)
        record = gStyleClipboard.style;
    else if (!CopyStyleLibraryEntry(chosen(), &record))
        return;
    if (!ValidateStyleRecord(&record)) {
        SysBeep(1);
        return;
    }
    const SInt32 at = std::clamp<SInt32>(chosen(), 0, lv::library_count());
    if (!InsertStyleResourceMenuItem(&record, SInt16(at)))
        return;
    gChosenLibraryStyleIndex = at;
    std::memcpy(gStyleClipboard.style.styleName, record.styleName, sizeof record.styleName);
    pasteStyle();
    (void)RefreshStyleLibraryAfterEdit(1);
}

void ZQStyleBrowser::appendNewStyle()
{
    StyleRecord record;
    if (gStyleClipboard.styleValid)
        record = gStyleClipboard.style;
    else if (!CopyStyleLibraryEntry(chosen(), &record))
        return;
    if (!ValidateStyleRecord(&record)) {
        SysBeep(1);
        return;
    }
    if (!InsertStyleResourceMenuItem(&record, SInt16(lv::library_count())))
        return;
    gStylePopupItem = UInt16(lv::library_count() + 2);
    (void)setSelectedStyle(lv::library_count() - 1);
    std::memcpy(gStyleClipboard.style.styleName, record.styleName, sizeof record.styleName);
    (void)RefreshStyleLibraryAfterEdit(1);
    if (browserWindow() && m_selected >= 0)
        browserWindow()->scrollIntoView(UInt32(m_selected));
}

void ZQStyleBrowser::restoreSelectedStyleToDefault()
{
    StyleRecord factory;
    StyleRecord* entry = library_entry(chosen());
    if (!entry || chosen() >= DefaultStyleCount() || !MakeDefaultStyle(SInt16(chosen()), &factory)) {
        SysBeep(1);
        return;
    }
    *entry = factory;
    MakeStyleRecordCurrent(entry);
    if ((entry = library_entry(chosen())))
        clear_thumbnails(entry);
    (void)RefreshStyleLibraryAfterEdit(1);
}

void ZQStyleBrowser::changeSampleBackground(SInt32 tag)
{
    StyleRecord* entry = library_entry(chosen());
    if (!entry || tag < 1 || tag > 3)
        return;
    entry->set_backgroundFillIndex(unsigned(tag));
    MakeStyleRecordCurrent(entry);
    (void)RefreshStyleLibraryAfterEdit(1);
}

void ZQStyleBrowser::rebuildSamplesInSelectedFont()
{
    const SInt32 count = lv::library_count();
    for (SInt32 i = 0; i < count; ++i) {
        gStylePopupItem = UInt16(i + 3);
        gSelectedStyleIndex16 = SInt16(i);
        gSelectedStyleCell = UInt32(i);
        if (StyleRecord* entry = library_entry(i))
            clear_thumbnails(entry);
        setStyleBrowserForNewGlobals();
        (void)RefreshStyleLibraryAfterEdit(1);
        if (Button())
            break;
    }
}

bool ZQStyleBrowser::renameStyle(const std::string& text)
{
    StyleRecord* entry = library_entry(chosen());
    if (!entry)
        return false;
    std::string name = text;
    // At most 31 bytes, cut between characters.
    while (name.size() > 31)
        lv::drop_last_character(name);
    entry->styleName[0] = UInt8(name.size());
    std::memcpy(entry->styleName + 1, name.data(), name.size());
    // Written into the library file and read again, so that every menu lists the name; a
    // library that cannot be written keeps the name in memory.
    if (LoadStyleResource(true, true) == noErr)
        (void)OpenPreferencesFile(PreferenceParts::reading(false, false, true, false)); // the name stays in memory
    BuildStyleLibraryMenu(gMenuHandles[kStyleLibraryMenuSlot], kStyleMenuFirstEntryItem);
    BuildStyleLibraryMenu(gPopupMenus[kStylePopupMenuSlot], kStylePopupMenuFirstEntryItem);
    setStyleBrowserForNewGlobals();
    return true;
}
