// The OBJ and MTL reader, writer and model operations. Every index a face line gives is
// checked against what the file defines before a triangle keeps it, and every failure is an
// answer to the caller, never the end of the program.
#include "opengl/models/ObjModel.h"

#include "opengl/models/SGIImage.h"
#include "platform/files/Files.h"
#include "platform/gl/OpenGL.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The cap of 256 MiB (268,435,456 bytes) is handed to the file reader for the OBJ file and again
// for each material library it names.
constexpr std::size_t kMaxObjFileSize = 256u << 20;

// The lines of a text: a line feed, a carriage return and a CR LF pair each end one (a CR LF
// gives an empty line after it, as the classic line reader does).
std::vector<std::string_view> split_lines(std::string_view text)
{
    // The pieces are views into the caller's text, so that text must outlive them.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || text[i] == '\r') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    // A last line without a terminator still counts, while a text that ends in a terminator gives
    // no extra empty line: "a\nb" and "a\nb\n" both give two lines.
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// Cuts a line into its runs of non-blank characters. Leading, trailing and repeated blanks give no
// empty words, so a caller may read the first character of each word unchecked. The words are
// views into the line.
std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && blank(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !blank(line[i]))
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

bool parse_float(std::string_view word, float* out)
{
    // strtof on a bounded copy: from_chars for floats does not take a leading '+'.
    char buffer[64];
    // One byte is kept for the terminating zero that strtof needs, so a word of 63 characters is
    // the longest accepted.
    if (word.empty() || word.size() >= sizeof(buffer))
        return false;
    std::memcpy(buffer, word.data(), word.size());
    buffer[word.size()] = 0;
    char* end = nullptr;
    const float v = std::strtof(buffer, &end);
    // The whole word must be consumed, which refuses "1.5x". The finite test also turns away
    // "nan", "inf" and numbers too large for a float. On failure the caller's value is left alone.
    if (end != buffer + word.size() || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

bool parse_int(std::string_view word, long long* out)
{
    // from_chars takes a leading '-' but not a '+', so the plus is dropped first.
    if (!word.empty() && word[0] == '+')
        word.remove_prefix(1);
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), *out);
    // An empty word, a number out of range or trailing characters all answer false, so "12a" is
    // not read as 12.
    return ec == std::errc() && end == word.data() + word.size();
}

std::string format(const char* pattern, double a)
{
    // The buffer is ample for a float printed with "%f": the largest has 39 digits before the
    // point, plus a sign, the point and six decimals.
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, a);
    return buffer;
}

// Appends one keyword line, such as "v 1.000000 2.000000 3.000000" for n = 3. The six decimals
// limit what survives a write and a read back.
void append_floats(std::string& out, const char* keyword, const float* v, int n)
{
    out += keyword;
    for (int i = 0; i < n; ++i)
        out += format(" %f", double(v[i]));
    out += '\n';
}

// Thrown from any depth of the face and vertex parsing and caught in ReadObjText, which turns the
// message into the result's error. It does not leave that function.
struct ParseFailure {
    std::string message;
};

// Resolves an OBJ index (1-based, or negative relative to the entries so far) to a 1-based
// index below `count + 1`.
std::uint32_t resolve(long long index, std::uint32_t soFar, const char* what)
{
    // With 8 entries so far, -1 becomes -1 + 9 = 8, the newest, and -8 becomes 1. Index -9 becomes
    // 0 and is refused below.
    if (index < 0)
        index += (long long)soFar + 1;
    // The limit is the number of entries read up to this line, so a face cannot refer to a vertex
    // defined later in the text. Index 0 is refused because slot 0 of the arrays is only a filler.
    if (index <= 0 || index > (long long)soFar)
        throw ParseFailure { std::string("glmReadOBJ() failed: a face names a ") + what + " the file does not define." };
    return std::uint32_t(index);
}

std::string directory_of(const std::string& path)
{
    // The slash is kept, so "models/box.obj" gives "models/" and a file name can be appended
    // directly. A path without a slash gives "".
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}

// Searches linearly for an exact name, and answers null when there is none. The pointer goes into
// the group vector and is invalid once a group is added.
ObjGroup* glmLookupGroup(ObjModel& model, std::string_view name)
{
    for (ObjGroup& group : model.groups)
        if (group.name == name)
            return &group;
    return nullptr;
}

// Finds or appends the group, so a name is held once however often it is asked for. A new group
// starts with no triangles and material 0. The reference lasts only until the next group is added.
ObjGroup& glmEnsureGroup(ObjModel& model, std::string_view name)
{
    if (ObjGroup* group = glmLookupGroup(model, name))
        return *group;
    model.groups.push_back(ObjGroup { std::string(name), {}, 0 });
    return model.groups.back();
}

// Answers the index of the first material with this name. An unknown name falls back to 0, the
// "default" entry after a library has been read, and is reported only if the caller passes a
// warnings list. An answer of 0 alone therefore does not tell a match from a miss.
std::uint32_t glmFindMaterial(const ObjModel& model, std::string_view name, std::vector<std::string>* warnings)
{
    for (std::size_t i = 0; i < model.materials.size(); ++i)
        if (model.materials[i].name == name)
            return std::uint32_t(i);
    if (warnings)
        warnings->push_back("glmFindMaterial():  can't find material \"" + std::string(name) + "\".");
    return 0;
}

// Replaces the model's material table with the one in the text. Entry 0 is made here, and the
// materials of the text follow from 1 in their order. Values that do not parse and keywords not
// handled here are passed over without an error.
void ReadMtlText(ObjModel& model, std::string_view text)
{
    model.materials.clear();
    model.materials.push_back(ObjMaterial {});
    model.materials[0].name = "default";
    ObjMaterial* current = &model.materials[0];
    for (std::string_view line : split_lines(text)) {
        const auto w = words(line);
        if (w.empty())
            continue;
        const std::string_view key = w[0];
        // Only the first letter decides here, and case matters: 'n' as in "newmtl" starts a
        // material, while 'N' as in "Ns" sets its shininess.
        if (key[0] == 'n') {
            model.materials.push_back(ObjMaterial {});
            // Adding to the vector may move its elements, so the pointer is taken again after each
            // addition.
            current = &model.materials.back();
            current->name = w.size() > 1 ? std::string(w[1]) : std::string();
        } else if (key[0] == 'N' && w.size() > 1) {
            float v;
            if (parse_float(w[1], &v))
                current->shininess = std::clamp(v / 1000.0f * 128.0f, 0.0f, 128.0f);
        } else if (key[0] == 'K' && key.size() > 1 && w.size() > 3) {
            float* target = key[1] == 'd' ? current->diffuse : key[1] == 's' ? current->specular : key[1] == 'a' ? current->ambient : nullptr;
            // The three numbers are parsed into a temporary, so a colour with one bad component
            // leaves the material's earlier colour whole.
            float rgb[3];
            if (target && parse_float(w[1], &rgb[0]) && parse_float(w[2], &rgb[1]) && parse_float(w[3], &rgb[2]))
                std::copy_n(rgb, 3, target);
        }
    }
}

// Builds the model in one pass over the lines, keeping the current group and material as it goes.
// The result gets either a model or an error: a failure returns before the model is moved in, so
// no half-read model reaches the caller. Keywords without a branch below are skipped.
ObjReadResult ReadObjText(std::string_view text, const std::string& path, const ObjLibraryLoader& loader)
{
    ObjReadResult result;
    ObjModel model;
    model.path = path;
    // Entry 0 of each array is a filler, so the 1-based OBJ indices address the arrays directly:
    // vertex i starts at 3 * i and texture coordinate i at 2 * i. The counts leave the filler out.
    model.vertices.assign(3, 0.0f);
    model.normals.assign(3, 0.0f);
    model.texcoords.assign(2, 0.0f);
    // Faces that come before any "g" line need a group to go into, and index 0 is this one.
    glmEnsureGroup(model, "default");
    std::size_t currentGroup = 0;
    std::uint32_t currentMaterial = 0;
    try {
        for (std::string_view line : split_lines(text)) {
            const auto w = words(line);
            if (w.empty() || w[0][0] == '#')
                continue;
            const std::string_view key = w[0];
            if (key[0] == 'v') {
                float v[3] = { 0, 0, 0 };
                // Only "v", "vn" and "vt" are known among keywords starting with 'v'; another one
                // is an error rather than skipped. Numbers beyond the n that are needed, such as a
                // fourth on a "v" line, are ignored.
                const int n = key == "v" || key == "vn" ? 3 : key == "vt" ? 2 : 0;
                if (n == 0)
                    throw ParseFailure { "glmFirstPass(): Unknown token \"" + std::string(key) + "\"." };
                if (w.size() < std::size_t(n) + 1)
                    throw ParseFailure { "glmReadOBJ() failed: \"" + std::string(key) + "\" has too few numbers." };
                for (int i = 0; i < n; ++i)
                    if (!parse_float(w[std::size_t(i) + 1], &v[i]))
                        throw ParseFailure { "glmReadOBJ() failed: \"" + std::string(w[std::size_t(i) + 1]) + "\" is not a number." };
                std::vector<float>& target = key == "v" ? model.vertices : key == "vn" ? model.normals : model.texcoords;
                // The numbers and the matching count must grow together, because resolve checks
                // face indices against the count alone.
                target.insert(target.end(), v, v + n);
                (key == "v" ? model.vertexCount : key == "vn" ? model.normalCount : model.texcoordCount) += 1;
            } else if (key == "g") {
                // The rest of the line is the name, leading blanks and all.
                std::string_view name = line.substr(line.find('g') + 1);
                ObjGroup& group = glmEnsureGroup(model, name);
                // A group holds a single material. Naming a group again makes it current and
                // replaces its material with the one now in force, also for the triangles it
                // already has.
                group.material = currentMaterial;
                // The group is remembered by its index, since a reference or pointer would dangle
                // when a later "g" line makes the vector grow.
                currentGroup = std::size_t(&group - model.groups.data());
            } else if (key == "usemtl") {
                currentMaterial = glmFindMaterial(model, w.size() > 1 ? w[1] : std::string_view(), &result.warnings);
                // The material applies to the whole current group, including faces read before
                // this line, and carries over to groups named later through currentMaterial.
                model.groups[currentGroup].material = currentMaterial;
            } else if (key == "mtllib") {
                if (w.size() < 2)
                    throw ParseFailure { "glmReadMTL() failed: \"mtllib\" names no file." };
                model.materialLibrary = std::string(w[1]);
                // The library is looked for beside the OBJ file: "models/box.obj" naming "box.mtl"
                // asks for "models/box.mtl".
                const std::string libraryPath = directory_of(path) + model.materialLibrary;
                // Without a loader each library counts as missing, so a text with an "mtllib" line
                // then fails.
                std::optional<std::string> bytes = loader ? loader(libraryPath) : std::nullopt;
                if (!bytes)
                    throw ParseFailure { "glmReadMTL() failed: can't open material file \"" + libraryPath + "\"." };
                ReadMtlText(model, *bytes);
            } else if (key == "f") {
                if (w.size() < 4)
                    throw ParseFailure { "glmReadOBJ() failed: a face has fewer than three corners." };
                // The first corner's form decides the form of the whole face.
                auto form_of = [](std::string_view c) {
                    const std::size_t first = c.find('/');
                    if (first == std::string_view::npos)
                        return 0; // v
                    const std::size_t second = c.find('/', first + 1);
                    if (second == std::string_view::npos)
                        return 1; // v/t
                    return second == first + 1 ? 3 : 2; // v//n or v/t/n
                };
                // The forms are 0 for v, 1 for v/t, 2 for v/t/n and 3 for v//n. Hence 1 and 2
                // carry a texture coordinate, and 2 and up carry a normal.
                const int form = form_of(w[1]);
                std::vector<std::array<std::uint32_t, 3>> corners;
                for (std::size_t i = 1; i < w.size(); ++i) {
                    const std::string_view c = w[i];
                    if (form_of(c) != form)
                        throw ParseFailure { "glmReadOBJ() failed: a face mixes corner forms." };
                    // Splits at the slashes, with the end of the word closing the last part.
                    // "7//3" gives "7", "" and "3", so the normal is in part 2 whether or not
                    // there is a texture coordinate.
                    std::string_view parts[3];
                    std::size_t count = 0, start = 0;
                    for (std::size_t k = 0; k <= c.size() && count < 3; ++k)
                        if (k == c.size() || c[k] == '/') {
                            parts[count++] = c.substr(start, k - start);
                            start = k + 1;
                        }
                    long long v = 0, t = 0, n = 0;
                    if (!parse_int(parts[0], &v) || (form == 1 || form == 2 ? !parse_int(parts[1], &t) : false)
                        || (form >= 2 ? !parse_int(parts[2], &n) : false))
                        throw ParseFailure { "glmReadOBJ() failed: \"" + std::string(c) + "\" is not a face corner." };
                    // A part the form does not have is stored as 0, which addresses the filler
                    // entry of its array; a given part goes through resolve and is at least 1.
                    corners.push_back({ resolve(v, model.vertexCount, "vertex"),
                        (form == 1 || form == 2) ? resolve(t, model.texcoordCount, "texture coordinate") : 0u,
                        form >= 2 ? resolve(n, model.normalCount, "normal") : 0u });
                }
                // Splits the polygon into a fan around its first corner, keeping the winding.
                // Corners 1 2 3 4 give the triangles 1 2 3 and 1 3 4; n corners give n - 2
                // triangles. The fan covers the polygon properly when it is convex.
                for (std::size_t i = 2; i < corners.size(); ++i) {
                    ObjTriangle tr;
                    const std::size_t pick[3] = { 0, i - 1, i };
                    for (int k = 0; k < 3; ++k) {
                        tr.vertexIndex[k] = corners[pick[k]][0];
                        tr.texcoordIndex[k] = corners[pick[k]][1];
                        tr.normalIndex[k] = corners[pick[k]][2];
                    }
                    // The count is taken before the triangle is added, so it is that triangle's
                    // own index. Groups store these 0-based indices, unlike the 1-based ones
                    // inside a triangle.
                    model.groups[currentGroup].triangles.push_back(model.triangleCount());
                    model.triangles.push_back(tr);
                }
            }
        }
    } catch (const ParseFailure& failure) {
        result.error = failure.message;
        return result;
    } catch (const std::bad_alloc&) {
        result.error = "glmReadOBJ() failed: out of memory.";
        return result;
    }
    // With no entries read, the arrays hold just the filler and are emptied.
    if (model.normalCount == 0)
        model.normals.clear();
    if (model.texcoordCount == 0)
        model.texcoords.clear();
    result.model = std::move(model);
    return result;
}

ObjReadResult glmReadOBJFile(const std::string& path)
{
    std::string bytes;
    if (path.empty() || lv::read_whole_file(path, &bytes, true, kMaxObjFileSize) != 0) {
        ObjReadResult result;
        result.error = "glmReadOBJ() failed: can't open data file \"" + path + "\".";
        return result;
    }
    // Hands ReadObjText a loader that reads from disk, under the same size cap. An unreadable
    // library answers nullopt, which becomes the parser's own error.
    return ReadObjText(bytes, path, [](const std::string& library) -> std::optional<std::string> {
        std::string text;
        if (lv::read_whole_file(library, &text, true, kMaxObjFileSize) != 0)
            return std::nullopt;
        return text;
    });
}

ObjReadResult glmReadOBJ(const std::string& bundleRelativeName)
{
    return glmReadOBJFile(MakeBundleRelativePath(bundleRelativeName));
}

namespace {

// Drops from the mode the flags the model has no data for, and settles flags that exclude each
// other. glmDraw and glmWriteOBJText index the arrays by the mode returned here, so they must not
// use the mode they were given.
std::uint32_t checked_mode(const ObjModel& m, std::uint32_t mode, const char* who, std::vector<std::string>* warnings)
{
    auto warn = [&](const char* text) {
        if (warnings)
            warnings->push_back(std::string(who) + text);
    };
    // The wording is chosen by comparing the caller's name exactly, so "glmWriteOBJ()" must stay
    // the same here and at the call.
    const bool writing = std::strcmp(who, "glmWriteOBJ()") == 0;
    if ((mode & GLM_FLAT) && m.facetNormalCount == 0) {
        warn(writing ? " warning: flat normal output requested with no facet normals defined." : " warning: flat render mode requested with no facet normals defined.");
        mode &= ~GLM_FLAT;
    }
    if ((mode & GLM_SMOOTH) && m.normalCount == 0) {
        warn(writing ? " warning: smooth normal output requested with no normals defined." : " warning: smooth render mode requested with no normals defined.");
        mode &= ~GLM_SMOOTH;
    }
    if ((mode & GLM_TEXTURE) && m.texcoordCount == 0) {
        warn(writing ? " warning: texture coordinate output requested with no texture coordinates defined." : " warning: texture render mode requested with no texture coordinates defined.");
        mode &= ~GLM_TEXTURE;
    }
    // This comes after the tests for missing data, so smooth wins only if it can be delivered:
    // with both flags set and no vertex normals, smooth has already gone and flat stays.
    if ((mode & GLM_FLAT) && (mode & GLM_SMOOTH)) {
        warn(writing ? " warning: flat normal output requested and smooth normal output requested (using smooth)." : " warning: flat render mode requested and smooth render mode requested (using smooth).");
        mode &= ~GLM_FLAT;
    }
    if ((mode & GLM_COLOR) && m.materials.empty()) {
        warn(writing ? " warning: color output requested with no colors (materials) defined." : " warning: color render mode requested with no materials defined.");
        mode &= ~GLM_COLOR;
    }
    if ((mode & GLM_MATERIAL) && m.materials.empty()) {
        warn(writing ? " warning: material output requested with no materials defined." : " warning: material render mode requested with no materials defined.");
        mode &= ~GLM_MATERIAL;
    }
    // When both remain, material wins over colour.
    if ((mode & GLM_COLOR) && (mode & GLM_MATERIAL)) {
        warn(writing ? " warning: color and material output requested outputting only materials." : " warning: color and material render mode requested using only material mode");
        mode &= ~GLM_COLOR;
    }
    return mode;
}

const char* kCommentHead = "#  \n";
const char* kAuthorLines = "#  Lettrovane's own model tools\n#  written by the Lettrovane developers\n#  for the 3D packaging models\n";

}

std::string glmWriteMTLText(const ObjModel& model)
{
    std::string out;
    for (const char* part : { kCommentHead, "#  Wavefront MTL generated by GLM library\n", kCommentHead, "#  GLM library\n", kAuthorLines, "#  \n\n" })
        out += part;
    // Material 0 is the reader's own "default", made for every library it reads: writing it
    // would make a second one on the next read.
    for (std::size_t i = 0; i < model.materials.size(); ++i) {
        const ObjMaterial& m = model.materials[i];
        if (i == 0 && m.name == "default")
            continue;
        out += "newmtl " + m.name + "\n";
        append_floats(out, "Ka", m.ambient, 3);
        append_floats(out, "Kd", m.diffuse, 3);
        append_floats(out, "Ks", m.specular, 3);
        // The inverse of the reader's scaling: a shininess of 64 is written as 500.
        out += format("Ns %f\n", double(m.shininess / 128.0f * 1000.0f));
        out += "\n";
    }
    return out;
}

std::string glmWriteOBJText(const ObjModel& model, std::uint32_t mode, std::vector<std::string>* warnings)
{
    mode = checked_mode(model, mode, "glmWriteOBJ()", warnings);
    std::string out;
    for (const char* part : { kCommentHead, "#  Wavefront OBJ generated by GLM library\n", kCommentHead, "#  GLM library\n", kAuthorLines, kCommentHead })
        out += part;
    // The "mtllib" line comes before any "usemtl", because the reader looks each material name up
    // in the table as it stands at that line.
    if ((mode & GLM_MATERIAL) && !model.materialLibrary.empty())
        out += "\nmtllib " + model.materialLibrary + "\n\n";
    // The format helper takes a double, so counts are printed with "%.0f", without decimals.
    out += "\n" + format("# %.0f vertices\n", model.vertexCount);
    for (std::uint32_t i = 1; i <= model.vertexCount; ++i)
        append_floats(out, "v", &model.vertices[3 * i], 3);
    // At most one set of normals is written, as checked_mode leaves only one of the two flags. The
    // face lines below pick their normal indices by the same flag, so the two choices must stay
    // matched.
    if (mode & GLM_SMOOTH) {
        out += "\n" + format("# %.0f normals\n", model.normalCount);
        for (std::uint32_t i = 1; i <= model.normalCount; ++i)
            append_floats(out, "vn", &model.normals[3 * i], 3);
    } else if (mode & GLM_FLAT) {
        out += "\n" + format("# %.0f normals\n", model.facetNormalCount);
        for (std::uint32_t i = 1; i <= model.facetNormalCount; ++i)
            append_floats(out, "vn", &model.facetnorms[3 * i], 3);
    }
    if (mode & GLM_TEXTURE) {
        out += "\n" + format("# %.0f texcoords\n", model.texcoordCount);
        for (std::uint32_t i = 1; i <= model.texcoordCount; ++i)
            append_floats(out, "vt", &model.texcoords[2 * i], 2);
    }
    out += "\n" + format("# %.0f groups\n", double(model.groups.size()));
    out += format("# %.0f faces (triangles)\n", model.triangleCount()) + "\n";
    // Groups go out last first, the order glmDraw also uses.
    for (auto g = model.groups.rbegin(); g != model.groups.rend(); ++g) {
        out += "g " + g->name + "\n";
        if ((mode & GLM_MATERIAL) && g->material < model.materials.size())
            out += "usemtl " + model.materials[g->material].name + "\n";
        for (std::uint32_t t : g->triangles) {
            const ObjTriangle& tr = model.triangles[t];
            // The longest line fits: nine numbers of up to 10 digits plus the "f", slashes, spaces
            // and line feed come to about 100 characters.
            char line[160];
            auto v = [&](int k) { return tr.vertexIndex[k]; };
            // Smooth output has a normal for each corner; flat output repeats the triangle's one
            // facet normal at all three.
            auto n = [&](int k) { return (mode & GLM_SMOOTH) ? tr.normalIndex[k] : tr.facetNormalIndex; };
            auto tx = [&](int k) { return tr.texcoordIndex[k]; };
            const bool normals = mode & (GLM_SMOOTH | GLM_FLAT);
            if (normals && (mode & GLM_TEXTURE))
                std::snprintf(line, sizeof line, "f %u/%u/%u %u/%u/%u %u/%u/%u\n", v(0), tx(0), n(0), v(1), tx(1), n(1), v(2), tx(2), n(2));
            else if (mode & GLM_TEXTURE)
                std::snprintf(line, sizeof line, "f %u/%u %u/%u %u/%u\n", v(0), tx(0), v(1), tx(1), v(2), tx(2));
            else if (normals)
                std::snprintf(line, sizeof line, "f %u//%u %u//%u %u//%u\n", v(0), n(0), v(1), n(1), v(2), n(2));
            else
                std::snprintf(line, sizeof line, "f %u %u %u\n", v(0), v(1), v(2));
            out += line;
        }
        out += "\n";
    }
    return out;
}

// Writes the OBJ file first and then, if materials are asked for, the library beside it under the
// model's library name, replacing a file of that name. If the second write fails, the OBJ file is
// already in place.
std::string glmWriteOBJ(const ObjModel& model, const std::string& path, std::uint32_t mode)
{
    const std::string text = glmWriteOBJText(model, mode);
    if (lv::write_file_atomically(path, text) != 0)
        return "glmWriteOBJ() failed: can't open file \"" + path + "\" to write.";
    // This tests the mode as the caller gave it. The empty-table test matches the one checked_mode
    // makes, so the library is written in the same cases in which the text names it.
    if ((mode & GLM_MATERIAL) && !model.materialLibrary.empty() && !model.materials.empty()) {
        const std::string library = directory_of(path) + model.materialLibrary;
        if (lv::write_file_atomically(library, glmWriteMTLText(model)) != 0)
            return "glmWriteMTL() failed: can't open file \"" + library + "\".";
    }
    return "";
}

// Gives each triangle its own unit normal from the cross product of two edges. Entry 0 is a
// filler, so triangle i uses entry i + 1. Run it again after moving vertices, as the normals are
// stored and not updated by themselves.
void glmFacetNormals(ObjModel& model)
{
    model.facetNormalCount = model.triangleCount();
    model.facetnorms.assign(3 * (std::size_t(model.facetNormalCount) + 1), 0.0f);
    for (std::uint32_t i = 0; i < model.triangleCount(); ++i) {
        ObjTriangle& tr = model.triangles[i];
        tr.facetNormalIndex = i + 1;
        const float* p1 = &model.vertices[3 * tr.vertexIndex[0]];
        const float* p2 = &model.vertices[3 * tr.vertexIndex[1]];
        const float* p3 = &model.vertices[3 * tr.vertexIndex[2]];
        const float u[3] = { p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2] };
        const float v[3] = { p3[0] - p1[0], p3[1] - p1[1], p3[2] - p1[2] };
        // The direction follows the winding: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1), and the
        // reverse order gives (0,0,-1).
        float n[3] = { u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0] };
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // A triangle without area has a zero cross product; it keeps a zero normal instead of
        // being divided by zero.
        if (length > 0)
            for (float& c : n)
                c /= length;
        std::copy_n(n, 3, &model.facetnorms[3 * (i + 1)]);
    }
}

// Replaces the normals with ones averaged at each vertex over facets that face nearly the same
// way, so that sharp edges stay sharp. Existing facet normals are reused as they are; they are
// computed only when there are none.
void glmVertexNormals(ObjModel& model, float angleDegrees)
{
    if (model.facetNormalCount == 0)
        glmFacetNormals(model);
    // Unit normals are compared by dot product, so the angle becomes a cosine. At 60 degrees the
    // limit is 0.5: facets 45 degrees apart (0.707) are averaged, and perpendicular ones (0) are
    // not.
    const float cosAngle = std::cos(angleDegrees * 3.14159265f / 180.0f);
    // Each vertex's triangles, newest first.
    std::vector<std::vector<std::uint32_t>> users(std::size_t(model.vertexCount) + 1);
    for (std::uint32_t i = 0; i < model.triangleCount(); ++i)
        for (std::uint32_t v : model.triangles[i].vertexIndex)
            users[v].insert(users[v].begin(), i);
    model.normals.assign(3, 0.0f);
    model.normalCount = 0;
    auto add_normal = [&](const float n[3]) {
        model.normals.insert(model.normals.end(), n, n + 3);
        return ++model.normalCount;
    };
    for (std::uint32_t v = 1; v <= model.vertexCount; ++v) {
        const auto& list = users[v];
        if (list.empty())
            continue;
        // Each facet is compared with this one reference, not with its neighbours or the running
        // sum.
        const float* first = &model.facetnorms[3 * model.triangles[list[0]].facetNormalIndex];
        float sum[3] = { 0, 0, 0 };
        std::vector<std::uint32_t> shared;
        for (std::uint32_t t : list) {
            const float* f = &model.facetnorms[3 * model.triangles[t].facetNormalIndex];
            if (f[0] * first[0] + f[1] * first[1] + f[2] * first[2] > cosAngle) {
                for (int k = 0; k < 3; ++k)
                    sum[k] += f[k];
                shared.push_back(t);
            } else {
                // A facet beyond the angle gets a normal of its own at this vertex. Two such
                // facets are not averaged with each other, even if they are parallel.
                const std::uint32_t own = add_normal(f);
                for (int k = 0; k < 3; ++k)
                    if (model.triangles[t].vertexIndex[k] == v)
                        model.triangles[t].normalIndex[k] = own;
            }
        }
        const float length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
        if (length > 0)
            for (float& c : sum)
                c /= length;
        // The average is added after the whole list has been gone through, so its number is known
        // only now; the triangles that share it were collected for this second pass.
        const std::uint32_t average = add_normal(sum);
        for (std::uint32_t t : shared)
            for (int k = 0; k < 3; ++k)
                if (model.triangles[t].vertexIndex[k] == v)
                    model.triangles[t].normalIndex[k] = average;
    }
}

void glmMeasureModel(const ObjModel& model, float size[3])
{
    float lo[3] = { 0, 0, 0 }, hi[3] = { 0, 0, 0 };
    for (std::uint32_t i = 1; i <= model.vertexCount; ++i)
        for (int k = 0; k < 3; ++k) {
            const float c = model.vertices[3 * i + std::size_t(k)];
            // The first vertex sets both bounds, so the zeros they start from do not widen the
            // box. They remain only for a model without vertices, whose size is 0.
            if (i == 1 || c < lo[k])
                lo[k] = c;
            if (i == 1 || c > hi[k])
                hi[k] = c;
        }
    for (int k = 0; k < 3; ++k)
        size[k] = std::fabs(hi[k]) + std::fabs(lo[k]);
}

// Moves the middle of the bounding box to the origin, scales all axes by one factor so proportions
// hold, and returns that factor. A model without vertices is left alone and answers 1.
float glmCentreAndFit(ObjModel& model)
{
    if (model.vertexCount == 0)
        return 1.0f;
    float lo[3], hi[3];
    for (int k = 0; k < 3; ++k)
        lo[k] = hi[k] = model.vertices[3 + std::size_t(k)];
    for (std::uint32_t i = 1; i <= model.vertexCount; ++i)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], model.vertices[3 * i + std::size_t(k)]);
            hi[k] = std::max(hi[k], model.vertices[3 * i + std::size_t(k)]);
        }
    float extent = 0;
    for (int k = 0; k < 3; ++k)
        extent = std::max(extent, std::fabs(hi[k]) + std::fabs(lo[k]));
    // For a largest axis running from -1 to 3 the extent is 4 and the factor 0.5. The middle is 1,
    // so 3 becomes (3 - 1) * 0.5 = 1 and -1 becomes -1. An extent of zero keeps the factor at 1.
    const float scale = extent > 0 ? 2.0f / extent : 1.0f;
    for (std::uint32_t i = 1; i <= model.vertexCount; ++i)
        for (int k = 0; k < 3; ++k) {
            float& c = model.vertices[3 * i + std::size_t(k)];
            c = (c - (hi[k] + lo[k]) / 2) * scale;
        }
    return scale;
}

void glmScaleModel(ObjModel& model, float factor)
{
    // Starts after the three filler numbers of entry 0.
    for (std::size_t i = 3; i < model.vertices.size(); ++i)
        model.vertices[i] *= factor;
}

// Turns the surface inside out. Swapping the outer two corners reverses the winding; normals and
// texture coordinates are swapped along so that each stays with its vertex. The stored normals are
// negated to match.
void glmFlipWinding(ObjModel& model)
{
    for (ObjTriangle& tr : model.triangles) {
        std::swap(tr.vertexIndex[0], tr.vertexIndex[2]);
        std::swap(tr.normalIndex[0], tr.normalIndex[2]);
        std::swap(tr.texcoordIndex[0], tr.texcoordIndex[2]);
    }
    for (std::size_t i = 3; i < model.facetnorms.size(); ++i)
        model.facetnorms[i] = -model.facetnorms[i];
    for (std::size_t i = 3; i < model.normals.size(); ++i)
        model.normals[i] = -model.normals[i];
}

// Projects the model along y: x gives s and z gives t. Existing texture coordinates are replaced
// by one for each vertex, so a triangle's vertex indices serve as its texture indices too.
void glmPlanarTexture(ObjModel& model)
{
    float size[3];
    glmMeasureModel(model, size);
    const float largest = std::max({ std::fabs(size[0]), std::fabs(size[1]), std::fabs(size[2]) });
    const float scale = largest > 0 ? 2.0f / largest : 1.0f;
    model.texcoordCount = model.vertexCount;
    model.texcoords.assign(2 * (std::size_t(model.vertexCount) + 1), 0.0f);
    for (std::uint32_t i = 1; i <= model.vertexCount; ++i) {
        // With a largest size of 4 the scale is 0.5, so x = 2 gives 2 * 0.5 / 2 + 0.5 = 1 and x =
        // -2 gives 0. The range 0 to 1 thus assumes a model centred on the origin.
        model.texcoords[2 * i] = model.vertices[3 * i] * scale / 2 + 0.5f;
        model.texcoords[2 * i + 1] = model.vertices[3 * i + 2] * scale / 2 + 0.5f;
    }
    for (ObjTriangle& tr : model.triangles)
        std::copy_n(tr.vertexIndex, 3, tr.texcoordIndex);
}

// Derives a texture coordinate from the direction of each normal, replacing the existing ones.
// They are numbered like the normals, so triangles copy their normal indices. Without vertex
// normals it changes nothing, so glmVertexNormals has to run first on a model that has none.
void glmSphereTexture(ObjModel& model)
{
    if (model.normalCount == 0)
        return;
    model.texcoordCount = model.normalCount;
    model.texcoords.assign(2 * (std::size_t(model.normalCount) + 1), 0.0f);
    for (std::uint32_t i = 1; i <= model.normalCount; ++i) {
        const float x = model.normals[3 * i], y = model.normals[3 * i + 1], z = model.normals[3 * i + 2];
        // p is the normal's length within the y-z plane and r its full length. A normal along x
        // has p = 0; it skips the division by p and gets (0, 0).
        const float p = std::sqrt(y * y + z * z), r = std::sqrt(p * p + x * x);
        float s = 0, t = 0;
        if (p != 0) {
            const float theta = x == 0 ? 1.5707964f : std::acos(x / r);
            // Shifting the arcsine by half a turn's half, pi / 2, brings s into 0 to 1: the normal
            // (0, 1, 0) gives s = 1 and t = 0.5, and (0, 0, 1) gives 0.5 for both.
            const float phi = y == 0 ? 1.5707961f : std::asin(y / p) + 1.570796325f;
            s = phi / 3.14159265f;
            t = theta / 3.14159265f;
        }
        model.texcoords[2 * i] = s;
        model.texcoords[2 * i + 1] = t;
    }
    for (ObjTriangle& tr : model.triangles)
        std::copy_n(tr.normalIndex, 3, tr.texcoordIndex);
}

// Renumbers vertices so that close ones share one entry, and returns how many went. Each vertex is
// compared with all those kept so far, so the time can grow with the square of the count.
// Triangles are all kept, even if two of their corners become the same vertex.
std::uint32_t glmMergeVertices(ObjModel& model, float epsilon)
{
    std::vector<float> distinct(3, 0.0f);
    std::vector<std::uint32_t> number(std::size_t(model.vertexCount) + 1, 0);
    std::uint32_t count = 0;
    for (std::uint32_t i = 1; i <= model.vertexCount; ++i) {
        const float* v = &model.vertices[3 * i];
        std::uint32_t found = 0;
        for (std::uint32_t j = 1; j <= count && !found; ++j) {
            const float* d = &distinct[3 * j];
            // The distance is tested on each axis and must be strictly below epsilon, so an
            // epsilon of 0 merges nothing, not even equal vertices. Comparison is with kept
            // vertices only: with x at 0, 0.9 and 1.8 and epsilon 1, the second joins the first
            // and the third stays separate.
            if (std::fabs(v[0] - d[0]) < epsilon && std::fabs(v[1] - d[1]) < epsilon && std::fabs(v[2] - d[2]) < epsilon)
                found = j;
        }
        if (!found) {
            distinct.insert(distinct.end(), v, v + 3);
            found = ++count;
        }
        // Maps old numbers to new ones, both 1-based. The triangles are rewritten from it after
        // the scan.
        number[i] = found;
    }
    const std::uint32_t removed = model.vertexCount - count;
    model.vertices = std::move(distinct);
    model.vertexCount = count;
    for (ObjTriangle& tr : model.triangles)
        for (std::uint32_t& v : tr.vertexIndex)
            v = number[v];
    return removed;
}

// Draws in immediate mode, so a GL context must be current. The colour-material switch is left as
// set here; only the matrix is restored.
void glmDraw(const ObjModel& model, std::uint32_t mode, std::vector<std::string>* warnings)
{
    mode = checked_mode(model, mode, "glmDraw()", warnings);
    // glEnable and glDisable are not allowed between glBegin and glEnd, so this is settled
    // beforehand. The material and colour calls inside the loop are allowed there.
    if (mode & GLM_COLOR)
        glEnable(GL_COLOR_MATERIAL);
    else if (mode & GLM_MATERIAL)
        glDisable(GL_COLOR_MATERIAL);
    glPushMatrix();
    glTranslatef(model.position[0], model.position[1], model.position[2]);
    glBegin(GL_TRIANGLES);
    for (auto g = model.groups.rbegin(); g != model.groups.rend(); ++g) {
        // A group whose material number is outside the table is still drawn, with whatever
        // material or colour was set last.
        if (g->material < model.materials.size()) {
            const ObjMaterial& m = model.materials[g->material];
            if (mode & GLM_MATERIAL) {
                glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m.ambient);
                glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m.diffuse);
                glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m.specular);
                glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m.shininess);
            }
            if (mode & GLM_COLOR)
                glColor3fv(m.diffuse);
        }
        for (std::uint32_t t : g->triangles) {
            const ObjTriangle& tr = model.triangles[t];
            if (mode & GLM_FLAT)
                glNormal3fv(&model.facetnorms[3 * tr.facetNormalIndex]);
            for (int k = 0; k < 3; ++k) {
                // The normal and texture coordinate must come before glVertex3fv, which takes the
                // current values for the vertex it issues.
                if (mode & GLM_SMOOTH)
                    glNormal3fv(&model.normals[3 * tr.normalIndex[k]]);
                if (mode & GLM_TEXTURE)
                    glTexCoord2fv(&model.texcoords[2 * tr.texcoordIndex[k]]);
                glVertex3fv(&model.vertices[3 * tr.vertexIndex[k]]);
            }
        }
    }
    glEnd();
    glPopMatrix();
}

// Records glmDraw into a new display list without drawing it. The list holds the values of this
// moment, so later changes to the model need a new list. The caller owns the list and frees it
// with glDeleteLists.
std::uint32_t glmCompileList(const ObjModel& model, std::uint32_t mode)
{
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glmDraw(model, mode);
    glEndList();
    return list;
}
