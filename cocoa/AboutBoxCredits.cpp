#include "cocoa/AboutBoxCredits.h"

#include "platform/core/PascalStrings.h"
#include "platform/files/Bundle.h"
#include "platform/fonts/QuickDrawText.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr SInt16 kGeneva = 3;
constexpr SInt16 kMargin = 4, kParagraphGap = 10;

struct SetLine {
    std::string text;
    Style face = 0;
    SInt16 size = 10;
    SInt16 baseline = 0; // from the top of the credits
};

std::vector<std::string> credits_paragraph_lines()
{
    std::vector<std::string> lines;
    const std::string path = lv::bundle_resource_path("Credits", "txt");
    std::ifstream in(path);
    for (std::string line; in && std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    if (lines.empty())
        lines = { "Lettrovane", "Typography and packaging design" };
    return lines;
}

SInt16 width_of(const std::string& text)
{
    Str255 s {};
    lv::set_pstring(s, text);
    return StringWidth(s);
}

// Breaks a text into lines no wider than the width, at spaces; a word wider than the
// width stands on a line of its own.
std::vector<std::string> wrapped(const std::string& text, SInt16 width)
{
    std::vector<std::string> out;
    std::istringstream words(text);
    std::string line;
    for (std::string word; words >> word;) {
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && width_of(longer) > width) {
            out.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.empty())
        out.push_back(line);
    return out;
}

// The credits set for a width, in the current port's font calls (which change its text
// settings; callers save and restore the port).
std::vector<SetLine> set_credits(SInt16 width, SInt16* height)
{
    std::vector<SetLine> out;
    SInt16 y = kMargin;
    bool heading = true;
    TextFont(kGeneva);
    for (const std::string& paragraphLine : credits_paragraph_lines()) {
        if (paragraphLine.empty()) {
            if (!heading)
                y = SInt16(y + kParagraphGap);
            heading = true;
            continue;
        }
        const Style face = heading ? Style(bold) : Style(0);
        const SInt16 size = heading ? 12 : 10;
        TextFace(face);
        TextSize(size);
        for (const std::string& line : wrapped(paragraphLine, SInt16(width - 2 * kMargin))) {
            y = SInt16(y + size + 4);
            out.push_back(SetLine { line, face, size, SInt16(y - 4) });
        }
        heading = false;
    }
    TextFace(0);
    *height = SInt16(y + kMargin);
    return out;
}

}

SInt16 MeasureAboutBoxCredits(Rect* bounds, SInt16 width)
{
    SInt16 height = 0;
    GrafPtr saved = nullptr;
    GetPort(&saved);
    // Measured in a port of our own, so the caller's text settings stay as they were.
    GWorldPtr scratch = nullptr;
    const Rect one { 0, 0, 1, 1 };
    if (NewGWorld(&scratch, 32, &one, nullptr, nullptr, 0) == noErr && scratch)
        SetPort(GrafPtr(scratch));
    (void)set_credits(width, &height); // only the height is wanted here
    SetPort(saved);
    if (scratch)
        DisposeGWorld(scratch);
    if (bounds)
        *bounds = Rect { 0, 0, height, width };
    return height;
}

void DrawAboutBoxCredits(GWorldPtr world, const Rect* rect)
{
    if (!world || !rect)
        return;
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    GetGWorld(&savedPort, &savedDevice);
    SetGWorld(world, nullptr);
    const SInt16 width = SInt16(rect->right - rect->left);
    SInt16 height = 0;
    const std::vector<SetLine> lines = set_credits(width, &height);
    ForeColor(blackColor);
    TextFont(kGeneva);
    for (const SetLine& line : lines) {
        TextFace(line.face);
        TextSize(line.size);
        Str255 s {};
        lv::set_pstring(s, line.text);
        MoveTo(SInt16(rect->left + (width - StringWidth(s)) / 2), SInt16(rect->top + line.baseline));
        DrawString(s);
    }
    TextFace(0);
    SetGWorld(savedPort, savedDevice);
}
