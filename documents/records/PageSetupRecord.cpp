/*
 * Keeps the current page setup in gCurDocTemplate: loads it from the current resource file, falls
 * back to the application's record and then to a built-in one, repairs it and writes it back.
 * Changes of kind, layout display and page size edit that same record, and size changes then have
 * the page geometry updated. Setups saved in the application's file fill a menu, and a chosen item
 * is looked up again by its name. Code that turns to the application's file puts the previous
 * current file back, because loading and writing work on whichever file is current.
 */
#include "documents/records/PageSetupRecord.h"

#include "documents/records/ResourceFlippers.h"
#include "foundation/ResetRegistry.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "platform/core/MacErrors.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/Menus.h"
#include "render/ObjectRendering.h"
#include "foundation/AlertRequests.h"
#include "foundation/PreferencesRecord.h"
#include "foundation/files/ApplicationResourceFile.h"
#include "model/PageViewState.h"
#include "model/WindowControlBlock.h"
#include "styles/ResourceReplacement.h"
#include "model/VisualizerSettings.h"
#include "visualizer/records/VisualizerTypes.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Indexed by document kind minus one. An entry stays 1 until BuildSavedSetupsMenu finds a setup
// flagged as the default for that kind.
SInt16 gDocKindDefaultMenuItems[8] = { 1, 1, 1, 1, 1, 1, 1, 1 };

namespace {

ResFileRefNum application_file()
{
    // Can still be kResFileNotOpened, so callers test the result before selecting it.
    return gAppResFile != kResFileNotOpened ? gAppResFile : lv::application_resource_file();
}

void ensure_flippers()
{
    // The flippers have to be in place before the first record is read, and installing them once
    // is enough.
    static bool installed = false;
    if (!installed) {
        InstallResourceTypeFlippers();
        installed = true;
    }
}

// The preferences record names the layout of the records it was written with. A record
// that was never loaded (all zero) is taken as current: only a record written by another
// version makes the stored setups untrustworthy.
bool preferences_tag_is_current()
{
    OSType tag;
    // Copied out instead of read through a cast pointer, so the alignment of the bytes does not
    // matter.
    std::memcpy(&tag, gPreferencesRecord + 12, 4);
    return tag == FOUR_CHAR_CODE("ZQX2") || tag == 0;
}

// A resource of the current file only if it is at least `bytes` long.
Handle get_sized_resource(ResType type, ResID id, Size bytes)
{
    Handle h = Get1Resource(type, id);
    // A resource that is not in memory or is too short counts as missing, so callers can copy
    // `bytes` bytes without a check. When 1332 are asked for, one of 1331 is released and null
    // comes back.
    if (h && (!*h || GetHandleSize(h) < bytes)) {
        ReleaseResource(h);
        return nullptr;
    }
    return h;
}

void copy_application_default()
{
    ResFileRefNum saved = CurResFile();
    ResFileRefNum app = application_file();
    Handle h = nullptr;
    if (app != kResFileNotOpened) {
        UseResFile(app);
        h = get_sized_resource(FOUR_CHAR_CODE("docX"), kDocTemplateResourceID, kDocTemplateSize);
    }
    if (h) {
        std::memcpy(&gCurDocTemplate, *h, kDocTemplateSize);
        ReleaseResource(h);
    } else {
        // Reached when the application's file is not open or its record is missing or short, so
        // the current setup is filled in either way.
        gCurDocTemplate = lv::builtin_doc_template();
    }
    UseResFile(saved);
}

void reset_derived_sizes(DocTemplate& t)
{
    t.foldUpDescription.totalTemplateWidth = 0;
    t.foldUpDescription.totalTemplateHeight = 0;
}

// The older record: its first 52 bytes, the fields it shares with the current one.
void convert_old_record(const UInt8* old)
{
    DocTemplate& t = gCurDocTemplate;
    // Fields that the old record lacks, such as the names and the fold-up lengths, stay zero.
    std::memset(&t, 0, sizeof t);
    t.version = kDocTemplateVersion;
    std::memcpy(&t.overallBounds, old + 0, 8);
    std::memcpy(&t.businessBounds, old + 8, 8);
    // The word at offset 16 is passed over; the version was set above.
    std::memcpy(&t.imageType, old + 18, 2);
    UInt16 flags;
    std::memcpy(&flags, old + 20, 2);
    // Clears the three lowest flags: drawContructionTemplateInOverlay, useAsDefaultForDocKind and
    // templateIsHidden. 0x100F becomes 0x1008.
    t.flags20 = UInt16(flags & 0xFFF8);
    t.aspectRatioH = old[22];
    t.aspectRatioV = old[23];
    t.gridColumns = old[24];
    t.gridRows = old[25];
    // Byte 26 is passed over, and the measurement unit is set to 1 below.
    t.templateMenuItemNum = old[27];
    std::memcpy(&t.foreColor, old + 32, 6);
    std::memcpy(&t.backColor, old + 38, 6);
    std::memcpy(&t.imageIDType, old + 44, 4);
    std::memcpy(&t.imageID, old + 48, 4);
    t.measurementUnit = 1;
    t.foldUpDescription.templateOpacity = 100;
}

void repair_loaded_record()
{
    DocTemplate& t = gCurDocTemplate;
    // One empty rectangle is enough to replace the whole record, and the version tests below then
    // judge the replacement.
    if (EmptyRect(&t.overallBounds) || EmptyRect(&t.businessBounds))
        copy_application_default();
    // A record of version 800 keeps its fields but gets full opacity, while one of 822 keeps its
    // own. A version outside 719 to 900 is restamped, and its image reference is dropped unless
    // imageType is at most 1, or is 2 with an imageIDType of at most 6.
    if (t.version >= 719 && t.version <= 900) {
        if (t.version <= 815)
            t.foldUpDescription.templateOpacity = 100;
    } else {
        t.version = kDocTemplateVersion;
        if (t.imageType > 1 && !(t.imageType == 2 && t.imageIDType <= 6)) {
            t.imageID = 0;
            t.imageType = 0;
        }
        t.foldUpDescription.templateOpacity = 100;
    }
    // LoadDocTemplate has zeroed the template totals by now, so the geometry is computed from the
    // fold-up lengths again.
    ComputeFoldUpTemplateGeometry();
}

SInt16 page_width(const Rect& r) { return SInt16(r.right - r.left); }
SInt16 page_height(const Rect& r) { return SInt16(r.bottom - r.top); }

}

// Callable slots, which the two plain functions below forward to.
lv::UpwardCall<void()> lv::refresh_setup_dialog;
lv::UpwardCall<Boolean()> lv::saved_setups_popup_tracked;

void RefreshSetupDialog() { lv::refresh_setup_dialog(); }
Boolean SavedSetupsPopupTracked() { return lv::saved_setups_popup_tracked(); }

namespace lv {

DocTemplate builtin_doc_template()
{
    DocTemplate t {};
    // The order is top, left, bottom, right: a page 612 wide and 792 high, or 8.5 by 11 inches at
    // 72 units to the inch.
    t.overallBounds = { 0, 0, 792, 612 };
    t.businessBounds = t.overallBounds;
    t.version = kDocTemplateVersion;
    t.measurementUnit = 1;
    t.templateMenuItemNum = 1;
    t.docSetupDocKind = kDocKindOnePage;
    t.backColor = { 0xFFFF, 0xFFFF, 0xFFFF };
    t.imageIDType = 6;
    t.foldUpDescription.templateOpacity = 100;
    return t;
}

void reset_page_setup_globals()
{
    std::fill(std::begin(gDocKindDefaultMenuItems), std::end(gDocKindDefaultMenuItems), SInt16(1));
}
// Constructing this object registers the reset.
const lv::RegisterReset g_reset_page_setup("page setup", 300, reset_page_setup_globals);

}

// Tries the current 'docX' record, then the older 'docC', then the application's default. With
// useDefault, or with preferences written under another tag, both stored forms are skipped. Each
// path fills gCurDocTemplate and returns true.
Boolean LoadDocTemplate(Boolean useDefault)
{
    ensure_flippers();
    if (!useDefault && preferences_tag_is_current()) {
        if (Handle h = get_sized_resource(FOUR_CHAR_CODE("docX"), kDocTemplateResourceID, kDocTemplateSize)) {
            std::memcpy(&gCurDocTemplate, *h, kDocTemplateSize);
            ReleaseResource(h);
            SInt32& opacity = gCurDocTemplate.foldUpDescription.templateOpacity;
            // A stored 0 or 101 both become 100.
            if (opacity < 1 || opacity > 100)
                opacity = 100;
            reset_derived_sizes(gCurDocTemplate);
            repair_loaded_record();
            return true;
        }
        if (Handle h = get_sized_resource(FOUR_CHAR_CODE("docC"), kDocTemplateResourceID, kOldDocTemplateSize)) {
            // The fold-up geometry is not computed for an older record: it has none.
            convert_old_record(reinterpret_cast<const UInt8*>(*h));
            ReleaseResource(h);
            return true;
        }
    }
    copy_application_default();
    reset_derived_sizes(gCurDocTemplate);
    gCurDocTemplate.foldUpDescription.templateOpacity = 100;
    repair_loaded_record();
    return true;
}

OSErr WriteDocTemplateResource()
{
    ensure_flippers();
    Handle h = NewHandle(kDocTemplateSize);
    if (!h)
        return memFullErr;
    // The live record is stamped, not just the copy, so memory and file agree on the version.
    gCurDocTemplate.version = kDocTemplateVersion;
    std::memcpy(*h, &gCurDocTemplate, kDocTemplateSize);
    // The new record is on disk before the older forms go, so a failed write leaves the
    // document with the setup it had.
    OSErr err = lv::replace_resource_with_copy(h, FOUR_CHAR_CODE("docX"), kDocTemplateResourceID);
    // The resource was made from a copy, so this handle is disposed of whether or not the write
    // succeeded.
    DisposeHandle(h);
    if (err != noErr) {
        ShowOSErrorAlert(err);
        return err;
    }
    while (Handle old = Get1Resource(FOUR_CHAR_CODE("docC"), kDocTemplateResourceID)) {
        RemoveResource(old);
        // Not reported as an error: LoadDocTemplate looks for 'docX' first, so an old record left
        // behind is not used while the new one is there.
        if (ResError() != noErr)
            break;
        DisposeHandle(old);
    }
    // Writes the removals out to the file.
    UpdateResFile(CurResFile());
    return noErr;
}

Boolean SetDocKind(UInt8 kind)
{
    DocTemplate& t = gCurDocTemplate;
    t.docSetupDocKind = kind;
    t.set_useTemplateFile(0);
    // An unknown kind has already been stored at this point; only the settings that depend on the
    // tables are left alone.
    if (kind < 1 || kind > 8)
        return false;
    struct KindRow {
        SInt32 templateType;
        SInt16 modelCategory;
        bool clearsMarks;
    };
    static const KindRow kRows[8] = {
        { 0, 0, false }, { 0, 0, false }, { 0, 0, false }, { 0, 0, false },
        { 12, 3, true }, { 1, 2, true }, { 0, 9, false }, { 100, 1, true },
    };
    // A fold-up box, kind 6, takes row 5: template type 1, model category 2, marks cleared.
    const KindRow& row = kRows[kind - 1];
    t.foldUpDescription.templateType = row.templateType;
    // Without an open document only the setup record changes.
    if (gCurDocControlBlock)
        gCurDocControlBlock->wDocumentWindow.wVisualizerSettings.modelCategory = row.modelCategory;
    if (row.clearsMarks) {
        t.set_showSafeAreas(0);
        t.set_showCenterMarks(0);
        t.set_showLayoutGrid(0);
    }
    t.templateMenuItemNum = UInt8(gDocKindDefaultMenuItems[kind - 1]);
    return true;
}

void CycleLayoutDisplay(Boolean advance)
{
    DocTemplate& t = gCurDocTemplate;
    const bool video = t.docIsVideoBased();
    // Packs three switches into one number: bit 0 is the safe areas for video or the printable
    // area otherwise, bit 1 the center marks, bit 2 the layout grid.
    unsigned state = (video ? t.showSafeAreas() : t.showPrintableArea()) | t.showCenterMarks() << 1 | t.showLayoutGrid() << 2;
    if (advance) {
        const bool small = gPageSize.h < 120 || gPageSize.v < 120;
        // Next state by current state, 0-7.
        static const UInt8 kPrint[8] = { 1, 3, 4, 5, 0, 2, 1, 1 };
        // Print documents go through 0, 1, 3, 5, 2, 4 and back to 0. Video goes 0, 1, 3, 2, 4 and
        // back to 0, without the state 5 that joins grid and area.
        static const UInt8 kVideo[8] = { 1, 3, 4, 2, 0, 1, 1, 1 };
        // On small video pages the cycle is 0, 2, 4 and back to 0, which leaves out the safe
        // areas.
        static const UInt8 kSmallVideo[8] = { 2, 4, 4, 0, 0, 2, 2, 2 };
        state = (!video ? kPrint : small ? kSmallVideo : kVideo)[state & 7];
    }
    // For video the grid is not shown together with the other marks, so 5 becomes 1. This also
    // applies when advance is false.
    if (video && (state & 4) && (state & 3))
        state &= 3;
    t.set_showLayoutGrid((state >> 2) & 1);
    t.set_showCenterMarks((state >> 1) & 1);
    if (video)
        t.set_showSafeAreas(state & 1);
    else
        t.set_showPrintableArea(state & 1);
}

void FitPageToTemplateBounds()
{
    DocTemplate& t = gCurDocTemplate;
    Rect& tmpl = t.foldUpDescription.templateBounds;
    if (EqualRect(&tmpl, &t.overallBounds))
        return;
    // The template's bounds win, unless they are empty while the page's are not; then the page's
    // bounds are copied to the template.
    if (!EmptyRect(&tmpl) || EmptyRect(&t.overallBounds)) {
        t.overallBounds = tmpl;
        t.businessBounds = tmpl;
    } else {
        tmpl = t.overallBounds;
    }
    UpdatePageGeometryFromSetup();
}

void ClampPageToMaximumSize()
{
    DocTemplate& t = gCurDocTemplate;
    Rect& page = t.overallBounds;
    if (page_width(page) <= kMaximumPageExtent && page_height(page) <= kMaximumPageExtent)
        return;
    if (t.docSetupDocKind == kDocKindGiftBag || t.docSetupDocKind == kDocKindFoldUpBox) {
        ConstructionDescription& c = t.foldUpDescription;
        // Halving all three lengths keeps their proportions, and the page then follows from the
        // recomputed template bounds.
        c.foldUpWidth /= 2;
        c.foldUpHeight /= 2;
        c.foldUpDepth /= 2;
        ComputeFoldUpTemplateGeometry();
        FitPageToTemplateBounds();
    } else {
        // Each side is cut by itself with the top left corner fixed, so the page's proportions can
        // change.
        if (page_width(page) > kMaximumPageExtent)
            page.right = SInt16(page.left + kMaximumPageExtent);
        if (page_height(page) > kMaximumPageExtent)
            page.bottom = SInt16(page.top + kMaximumPageExtent);
        t.businessBounds = page;
        UpdatePageGeometryFromSetup();
    }
}

void BuildSavedSetupsMenu()
{
    MenuRef menu = GetMenuHandle(kSavedSetupsMenuID);
    ResFileRefNum app = application_file();
    if (!menu || app == kResFileNotOpened)
        return;
    ensure_flippers();
    ResFileRefNum saved = CurResFile();
    UseResFile(app);
    struct Setup {
        ResID id;
        Str255 name;
    };
    std::vector<Setup> setups;
    SInt16 defaultIDs[8] = {};
    bool hasDefault[8] = {};
    const SInt16 count = Count1Resources(FOUR_CHAR_CODE("docZ"));
    // Resource indexes start at 1.
    for (SInt16 i = 1; i <= count; ++i) {
        Handle h = Get1IndResource(FOUR_CHAR_CODE("docZ"), i);
        if (!h)
            continue;
        Setup s {};
        ResType type;
        GetResInfo(h, &s.id, &type, s.name);
        // A record that is too short is still listed, but its flags are not read.
        if (*h && GetHandleSize(h) >= Size(kDocTemplateSize)) {
            const auto* t = reinterpret_cast<const DocTemplate*>(*h);
            if (t->useAsDefaultForDocKind() && t->docSetupDocKind >= 1 && t->docSetupDocKind <= 8) {
                defaultIDs[t->docSetupDocKind - 1] = s.id;
                // Kept apart from the id because 0 can be a real resource id. If several setups
                // claim a kind, the last one by index wins.
                hasDefault[t->docSetupDocKind - 1] = true;
            }
        }
        ReleaseResource(h);
        setups.push_back(s);
    }
    // Resources are not counted in id order, and the separators below need ascending ids.
    std::stable_sort(setups.begin(), setups.end(), [](const Setup& a, const Setup& b) { return a.id < b.id; });
    // A separator before each thousand of ids after the first; a jump over several
    // thousands gives one separator, not one per thousand skipped.
    SInt32 threshold = 1999;
    for (const Setup& s : setups) {
        // With ids 1005, 2001 and 5003, a separator precedes 2001 and raises the threshold to
        // 2999; another precedes 5003 and raises it to 5999.
        if (s.id > threshold) {
            // In AppendMenu text the parenthesis disables the item and the hyphen draws a dividing
            // line.
            static const UInt8 kSeparator[] = "\x02(-";
            AppendMenu(menu, kSeparator);
            while (s.id > threshold)
                threshold += 1000;
        }
        // AppendMenu gives characters such as / and ; a special meaning. Adding a placeholder and
        // setting its text afterwards shows the setup's name literally.
        static const UInt8 kPlaceholder[] = "\x01x";
        AppendMenu(menu, kPlaceholder);
        const UInt16 item = CountMenuItems(menu);
        SetMenuItemText(menu, item, s.name);
        for (int k = 0; k < 8; ++k)
            if (hasDefault[k] && defaultIDs[k] == s.id)
                gDocKindDefaultMenuItems[k] = SInt16(item);
    }
    UseResFile(saved);
}

void ApplySavedSetup(SInt16 item, Boolean redraw)
{
    ResFileRefNum app = application_file();
    ResFileRefNum saved = CurResFile();
    if (app != kResFileNotOpened)
        UseResFile(app);
    DocTemplate& t = gCurDocTemplate;
    if (item == 1) {
        // t refers to the global record that LoadDocTemplate overwrites, so the image type has to
        // be saved first.
        const SInt16 imageType = t.imageType;
        LoadDocTemplate(false);
        t.imageType = imageType;
        t.set_customSizeDocBasis(1);
    } else {
        t.set_customSizeDocBasis(0);
        Str255 name {};
        if (MenuRef menu = GetMenuHandle(kSavedSetupsMenuID))
            GetMenuItemText(menu, MenuItemIndex(item), name);
        // With no menu or an empty item text there is no lookup, and apart from customSizeDocBasis
        // the record stays as it was.
        Handle h = name[0] ? Get1NamedResource(FOUR_CHAR_CODE("docZ"), name) : nullptr;
        if (h && *h && GetHandleSize(h) >= Size(kDocTemplateSize)) {
            std::memcpy(&t, *h, kDocTemplateSize);
            // Set after the copy, which brought in the number stored with the setup.
            t.templateMenuItemNum = UInt8(item);
            ComputeFoldUpTemplateGeometry();
            // For bags and boxes the page size comes from the fold-up template just computed.
            if (t.docSetupDocKind == kDocKindGiftBag || t.docSetupDocKind == kDocKindFoldUpBox)
                FitPageToTemplateBounds();
        }
        if (h)
            ReleaseResource(h);
    }
    UseResFile(saved);
    if (redraw)
        RefreshSetupDialog();
}
