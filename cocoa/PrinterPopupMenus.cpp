/*
 * Fills the printer and paper popup menus and looks up the measurements of a custom paper. The
 * menus keep no data beside their titles: a chosen item is found again by its text in the custom
 * paper list, which is read from disk at each call. gOtherPaperItem is the state left behind by
 * the last filling of a paper menu and is valid for that menu only.
 */
#include "cocoa/PrinterPopupMenus.h"

#include "platform/cf/CoreFoundation.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Files.h"

#include <algorithm>
#include <fstream>
#include <sstream>

MenuItemIndex gOtherPaperItem;

namespace {

struct CustomPaper {
    std::string name;
    CustomPaperInfo info {};
};

std::string lower(std::string text)
{
    // The unsigned char parameter matters: tolower is undefined for negative values, which the
    // bytes of UTF-8 text would be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

void clear_menu(MenuRef menu)
{
    // Deleting from the last item backwards keeps the numbers of the remaining items valid.
    for (UInt16 n = CountMenuItems(menu); n > 0; --n)
        DeleteMenuItem(menu, n);
}

// An item whose text is taken as it stands (no metacharacters).
void append_item(MenuRef menu, const std::string& text)
{
    CFStringRef s = lv::cfstring_create_utf8(text);
    (void)AppendMenuItemTextWithCFString(menu, s, 0, 0, nullptr); // a menu always takes an item
    CFRelease(s);
}

void append_separator(MenuRef menu)
{
    // AppendMenu interprets metacharacters, and a lone hyphen makes a dividing line; append_item
    // would show it as text.
    Str255 line;
    lv::set_pstring(line, "-");
    AppendMenu(menu, line);
}

// Gives 0 for a missing key or a value that is not a number. The dictionary keeps ownership of the
// value, so only the key is released.
double number_value(CFDictionaryRef entry, const char* key)
{
    CFStringRef k = lv::cfstring_create_utf8(key);
    CFTypeRef v = CFDictionaryGetValue(entry, k);
    CFRelease(k);
    double d = 0;
    if (v && CFGetTypeID(v) == CFNumberGetTypeID())
        CFNumberGetValue(CFNumberRef(v), kCFNumberDoubleType, &d);
    return d;
}

std::string string_value(CFDictionaryRef entry, const char* key)
{
    CFStringRef k = lv::cfstring_create_utf8(key);
    CFTypeRef v = CFDictionaryGetValue(entry, k);
    CFRelease(k);
    return v && CFGetTypeID(v) == CFStringGetTypeID() ? lv::cfstring_utf8(CFStringRef(v)) : std::string();
}

// The named papers of the list, in the order of their names; false when it cannot be read.
bool read_custom_papers(const std::string& path, std::vector<CustomPaper>* papers)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()), CFIndex(text.size()));
    CFPropertyListRef root = CFPropertyListCreateWithData(nullptr, data, kCFPropertyListImmutable, nullptr, nullptr);
    CFRelease(data);
    if (!root)
        return false;
    // A property list may have another type at its root, such as an array; that counts as
    // unreadable, but root must still be released.
    const bool ok = CFGetTypeID(root) == CFDictionaryGetTypeID();
    if (ok) {
        CFDictionaryApplyFunction(
            CFDictionaryRef(root),
            [](const void*, const void* value, void* context) {
                if (!value || CFGetTypeID(CFTypeRef(value)) != CFDictionaryGetTypeID())
                    return;
                CFDictionaryRef entry = CFDictionaryRef(value);
                CustomPaper paper;
                paper.name = string_value(entry, "name");
                // The name is what the menu shows and what the lookup compares, so an entry
                // without one is left out.
                if (paper.name.empty())
                    return;
                // The values are assigned by position, height before width, so this order must
                // match the fields of CustomPaperInfo.
                paper.info = { number_value(entry, "height"), number_value(entry, "width"), number_value(entry, "top"),
                    number_value(entry, "left"), number_value(entry, "bottom"), number_value(entry, "right"),
                    string_value(entry, "printer") };
                static_cast<std::vector<CustomPaper>*>(context)->push_back(paper);
            },
            papers);
        // A CFDictionary is walked in no defined order; sorting gives the menu a stable one. The
        // comparison is by bytes, so capitals come before small ASCII letters.
        std::sort(papers->begin(), papers->end(),
            [](const CustomPaper& a, const CustomPaper& b) { return a.name < b.name; });
    }
    CFRelease(root);
    return ok;
}

}

std::string lv::custom_paper_list_path()
{
    FSRef folder;
    if (FSFindFolder(kUserDomain, kPreferencesFolderType, false, &folder) != noErr)
        return {};
    return lv::path_from_ref(folder) + "/com.apple.print.custompapers.plist";
}

void FillPrinterPopupMenu(MenuRef menu, const std::vector<lv::PrinterDestination>& printers,
    const std::string& currentPrinter, MenuItemIndex* current)
{
    // Cleared before the early return, so the caller gets 0 even when the menu is left alone.
    if (current)
        *current = 0;
    if (!menu || printers.empty())
        return;
    clear_menu(menu);
    for (const lv::PrinterDestination& p : printers) {
        append_item(menu, p.name);
        // The item just added is the last, so the count is its number. The loop runs on after a
        // match, so of two names differing only in case the later one wins.
        if (current && lower(p.name) == lower(currentPrinter))
            *current = CountMenuItems(menu);
    }
}

void BuildPrinterPopupMenu(MenuRef menu, const std::string& currentPrinter, MenuItemIndex* current)
{
    FillPrinterPopupMenu(menu, lv::printer_destinations(), currentPrinter, current);
}

void FillPaperSizePopupMenu(MenuRef menu, const std::vector<lv::PrinterMedia>& papers, const std::string& customList)
{
    if (!menu)
        return;
    clear_menu(menu);
    // Reset first, because the return for a missing or unreadable list leaves the menu without
    // this item.
    gOtherPaperItem = 0;
    for (const lv::PrinterMedia& paper : papers)
        append_item(menu, paper.displayName.empty() ? paper.name : paper.displayName);
    std::vector<CustomPaper> custom;
    if (customList.empty() || !read_custom_papers(customList, &custom))
        return;
    // With three papers and two custom ones, the papers are items 1 to 3, a separator 4, the
    // custom papers 5 and 6, a separator 7 and "Other" 8. A readable list without papers gives
    // just one separator, making "Other" item 5.
    for (std::size_t i = 0; i < custom.size(); ++i) {
        if (i == 0)
            append_separator(menu);
        append_item(menu, custom[i].name);
    }
    append_separator(menu);
    append_item(menu, "Other");
    gOtherPaperItem = CountMenuItems(menu);
}

void BuildPaperSizePopupMenu(MenuRef menu, const std::string& printer)
{
    FillPaperSizePopupMenu(menu, lv::printer_media(printer), lv::custom_paper_list_path());
}

OSStatus GetCustomPaperInfoFrom(const std::string& customList, const std::string& name, CustomPaperInfo* info)
{
    std::vector<CustomPaper> custom;
    if (!info || !read_custom_papers(customList, &custom))
        return fnfErr;
    // The list is sorted, so among names equal but for case the first in byte order is taken.
    // *info is written only on a match.
    for (const CustomPaper& paper : custom)
        if (lower(paper.name) == lower(name)) {
            *info = paper.info;
            return noErr;
        }
    return fnfErr;
}

// The item's title is the search key, so an ordinary paper or a separator gives fnfErr unless a
// custom paper bears the same name.
OSStatus GetCustomPaperInfo(MenuRef menu, MenuItemIndex item, CustomPaperInfo* info)
{
    CFStringRef text = nullptr;
    if (!menu || CopyMenuItemTextAsCFString(menu, item, &text) != noErr || !text)
        return fnfErr;
    const std::string name = lv::cfstring_utf8(text);
    CFRelease(text);
    return GetCustomPaperInfoFrom(lv::custom_paper_list_path(), name, info);
}
