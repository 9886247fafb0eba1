#include "postscript/ObjectPostScript.h"

#include "paths/PathNodeList.h"
#include "paths/PathRecords.h"
#include "platform/core/FixMath.h"

#include <charconv>

UInt8 gPostScriptOutputActive;

namespace {

std::string& stream()
{
    static std::string text;
    return text;
}

// Numbers are written the same whatever the desktop's locale.
void put_number(std::string& out, Fixed value)
{
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, Fix2X(value), std::chars_format::fixed, 3);
    out.append(buffer, result.ptr);
    out += ' ';
}

void put_point(std::string& out, Fixed h, Fixed v)
{
    put_number(out, h);
    put_number(out, v);
}

}

void WriteObjectAsPostScript(Boolean fillFlag, Boolean strokeFlag, SInt32, SInt32)
{
    if (!gPostScriptOutputActive)
        return;
    std::string& out = stream();
    Fixed c1h = 0, c1v = 0, c2h = 0, c2v = 0;
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
        const PathNode* n = GetPathNode(i);
        if (!n)
            break;
        switch (n->kind) {
        case kPathMove:
            put_point(out, n->h, n->v);
            out += "moveto\n";
            break;
        case kPathLine:
            put_point(out, n->h, n->v);
            out += "lineto\n";
            break;
        case kPathControl1:
            c1h = n->h;
            c1v = n->v;
            break;
        case kPathControl2:
            c2h = n->h;
            c2v = n->v;
            break;
        case kPathCurveEnd:
            put_point(out, c1h, c1v);
            put_point(out, c2h, c2v);
            put_point(out, n->h, n->v);
            out += "curveto\n";
            break;
        case kPathClose:
            out += "closepath\n";
            break;
        default:
            break;
        }
    }
    if (fillFlag)
        out += strokeFlag ? "gsave fill grestore stroke\n" : "fill\n";
    else if (strokeFlag)
        out += "stroke\n";
}

const std::string& lv::object_postscript() { return stream(); }
void lv::reset_object_postscript() { stream().clear(); }
