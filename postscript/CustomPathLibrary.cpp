#include "postscript/CustomPathLibrary.h"

#include "model/CurrentObject.h"
#include "model/ObjectRegions.h"
#include "platform/core/MacErrors.h"
#include "platform/core/Memory.h"
#include "platform/files/Bundle.h"
#include "postscript/EPSPathReader.h"
#include "shell/ErrorAlerts.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

constexpr const char* kCustomPathFiles[kCustomPathCount] = { "Cloud.ai", "SpeechBubble1.ai", "SpeechBubble2.ai",
    "SpeechBubble3.ai", "SpeechBubble4.ai", "ThoughtBubble1.ai", "ThoughtBubble2.ai", "Sign1.ai", "Sign2.ai",
    "Sign3.ai", "Sign4.ai", "Sign5.ai", "Sign6.ai", "OvalFrame1.ai", "SquareFrame.ai", "BumpyFrame.ai",
    "AwardRibbon.ai", "Stamp.ai", "Hearts.ai", "Clubs.ai", "Spades.ai", "Diamonds.ai", "Badge.ai", "Ribbon.ai",
    "MapleLeaf.ai", "Oranament1.ai", "Floral1.ai", "YinYang.ai", "Snowflake1.ai", "Spiral.ai", "TShirt.ai",
    "ShadedStar.ai" };

// A shape file is a few kilobytes; anything larger than this is not one of ours.
constexpr std::uintmax_t kLargestShapeFile = 64u << 20;

}

std::string lv::custom_path_file_name(UInt32 index)
{
    return index < kCustomPathCount ? kCustomPathFiles[index] : "";
}

void lv::reset_custom_path_library() { gCustomPathIndex = 0; }

Boolean LoadCustomPathLibrary(ObjectRecHandle object, const Rect* rect)
{
    if (gCustomPathIndex >= kCustomPathCount)
        gCustomPathIndex = 0;
    const std::string bundle = lv::bundle_directory();
    if (bundle.empty())
        return false;
    const std::filesystem::path path
        = std::filesystem::path(bundle) / "CustomPaths" / lv::custom_path_file_name(gCustomPathIndex);
    std::error_code error;
    const std::uintmax_t length = std::filesystem::file_size(path, error);
    if (error)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    Handle text = length <= kLargestShapeFile ? NewHandle(Size(length)) : nullptr;
    if (!text || GetHandleSize(text) != Size(length)) {
        if (text)
            DisposeHandle(text);
        ShowOSErrorAlert(memFullErr);
        return false;
    }
    HLock(text);
    in.read(*text, std::streamsize(length));
    const bool whole = in.gcount() == std::streamsize(length);
    HUnlock(text);
    if (!whole) {
        DisposeHandle(text);
        return false;
    }
    const Rect place = rect ? *rect : Rect { 100, 100, 300, 300 };
    if (object && *object && IsPanelObject(object)) {
        LoadEPSPathsIntoObject(object, text, &place);
    } else {
        ObjectRecHandle before = gTopObjectHandle;
        ImportEPSPathsFromHandle(ObjectRecHandle {}, text);
        if (ObjectRecHandle made = gTopObjectHandle; made && *made && made != before) {
            const Rect r = (*made)->rect;
            OffsetObject(made, SInt16(place.left - r.left), SInt16(place.top - r.top));
            RecalcObjectBounds(made);
        }
    }
    DisposeHandle(text);
    return true;
}
