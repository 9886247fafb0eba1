// The model writers. Every binary value goes out big-endian, the vertex file included; the
// header's initialiser therefore puts the floats it reads into the reading machine's order.
#include "opengl/models/ModelWriters.h"

#include "opengl/models/PackagingModel.h"
#include "platform/files/Files.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// High byte first, so 0x1234 goes out as 12 34. Bits above the low 16 are dropped silently, which
// is why the writers below check their counts with fits16 before putting them out.
void put16(std::string& out, std::uint32_t v)
{
    out += char((v >> 8) & 0xFF);
    out += char(v & 0xFF);
}

void put32(std::string& out, std::uint32_t v)
{
    // The shift must be signed: the loop ends when it drops from 0 to -8.
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((v >> shift) & 0xFF);
}

void putf(std::string& out, float f)
{
    std::uint32_t bits;
    // Copies the float's bit pattern rather than converting its value: 1.0f becomes 0x3F800000 and
    // is written 3F 80 00 00.
    std::memcpy(&bits, &f, 4);
    put32(out, bits);
}

// The length counts the closing zero, which is written too: "ab" gives 00 03 61 62 00, and an
// empty text gives 00 01 00.
void put_text(std::string& out, const char* text)
{
    const std::size_t length = std::strlen(text) + 1;
    put16(out, std::uint32_t(length));
    out.append(text, length);
}

// The limit is 65535. Compacted indices are smaller than their material's vertex count, so a
// vertex count that passes here also covers the indices.
bool fits16(std::size_t n) { return n <= 0xFFFF; }

// Declared apart from its definition so that the attribute can be attached, which lets the
// compiler check the arguments against the pattern.
std::string printf_text(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string printf_text(const char* pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    // Text past 511 characters is cut, so long output is built from several calls. Three floats at
    // 20 decimals fit, since even the largest float takes about 61 characters.
    char buffer[512];
    std::vsnprintf(buffer, sizeof buffer, pattern, args);
    va_end(args);
    return buffer;
}

// Returns "" on success. An empty folder leaves the bare name, relative to the working directory,
// and a slash is added only when the folder lacks one. The bytes carry their own length, so zeros
// inside them are kept.
std::string write_into(const std::string& folder, const std::string& name, std::string_view bytes)
{
    std::string path = folder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += name;
    if (lv::write_file_atomically(path, bytes) != 0)
        return "Can't open " + path + " for writing";
    return "";
}

}

// Cuts after the last slash of either kind: "boxes\crate" gives "crate". A name ending in a slash
// gives "", which the Write functions refuse.
std::string ModelBaseName(const PackagingModel& model)
{
    const std::string name = model.name;
    const std::size_t cut = name.find_last_of("/\\");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

// Numbers the vertices one material uses in order of first use. Triangles (7,3,9) and (9,3,4) give
// vertices 7,3,9,4 and indices 0,1,2,2,1,3. Corners are used unchecked as positions in a table as
// long as the model's vertex list, so each must lie within that list.
CompactedMaterial CompactMaterial(const PackagingModel& model, std::size_t material, bool strips)
{
    const ModelMaterial& m = model.materials[material];
    CompactedMaterial out;
    // The largest 32-bit value marks a vertex not yet taken. The table starts afresh for each
    // material, so a vertex shared by two materials is written once in each.
    std::vector<std::uint32_t> renumber(model.vertices.size(), std::numeric_limits<std::uint32_t>::max());
    auto take = [&](std::uint32_t v) {
        if (renumber[v] == std::numeric_limits<std::uint32_t>::max()) {
            renumber[v] = std::uint32_t(out.vertices.size());
            out.vertices.push_back(v);
        }
        out.indices.push_back(renumber[v]);
    };
    if (strips)
        for (std::uint32_t v : m.stripIndices)
            take(v);
    else
        for (const ModelTriangle& t : m.triangles) {
            take(std::uint32_t(t.a));
            take(std::uint32_t(t.b));
            take(std::uint32_t(t.c));
        }
    return out;
}

// Eight floats, 32 bytes, per vertex. The order must stay that of GL_T2F_N3F_V3F, because the
// generated initialiser reads the file straight into the array it hands to glInterleavedArrays.
std::vector<std::uint8_t> ModelVertexFileBytes(const PackagingModel& model)
{
    std::string out;
    for (const ModelVertex& v : model.vertices)
        for (float f : { v.s, v.t, v.nx, v.ny, v.nz, v.x, v.y, v.z })
            putf(out, f);
    return std::vector<std::uint8_t>(out.begin(), out.end());
}

// Builds C source holding the materials and indices; the vertices are only declared, and filled at
// run time from the .gl file. The indices refer to the whole model's vertex list, not to compacted
// ones, so they match that file. The base name becomes part of the identifiers as it stands.
std::string ModelCHeaderText(const PackagingModel& model)
{
    const std::string n = ModelBaseName(model);
    const char* N = n.c_str();
    std::string out = "#include \"gl.h\"\n\n";
    // Twelve floats per material: ambient, diffuse and specular, each with a fourth component of
    // 1.0.
    out += printf_text("static GLfloat GL3DS_MATERIAL_%s[%d] = {\n", N, 12 * model.materialCount());
    for (std::size_t i = 0; i < model.materials.size(); ++i) {
        const ModelMaterial& m = model.materials[i];
        if (i)
            out += ",\n";
        out += printf_text("%15.20f, %15.20f, %15.20f, 1.0,\n", double(m.ambient[0]), double(m.ambient[1]), double(m.ambient[2]));
        out += printf_text("%15.20f, %15.20f, %15.20f, 1.0,\n", double(m.diffuse[0]), double(m.diffuse[1]), double(m.diffuse[2]));
        out += printf_text("%15.20f, %15.20f, %15.20f, 1.0", double(m.specular[0]), double(m.specular[1]), double(m.specular[2]));
    }
    out += "};\n\n";
    out += printf_text("static GLfloat GL3DS_VERTEX_%s[%d];\n", N, 8 * model.vertexCount());
    // Kept across materials, since all their indices share one array and need a comma between one
    // material's last entry and the next one's first.
    bool first = true;
    if (!model.useStrips) {
        out += printf_text("static GLuint GL3DS_INDEX_%s[] = {\n", N);
        for (const ModelMaterial& m : model.materials)
            for (const ModelTriangle& t : m.triangles) {
                if (!first)
                    out += ",\n";
                first = false;
                out += printf_text("%d,%d,%d", t.a, t.b, t.c);
            }
    } else {
        out += printf_text("static GLuint GL3DS_STRIP_INDEX_%s[] = {", N);
        for (const ModelMaterial& m : model.materials)
            for (std::uint32_t v : m.stripIndices) {
                if (!first)
                    out += ",\n";
                first = false;
                out += printf_text("%u", v);
            }
    }
    out += "};\n\n";
    out += printf_text("int GL3DS_initialize_%s() {\n", N);
    out += "  int ReturnVal;\n";
    out += "  FILE *in;\n";
    out += printf_text("  if (!(in = fopen(\"%s.gl\", \"rb\")))\n", N);
    out += "    return(-1);\n";
    // Asks for one item of the full size, so a file that is too short makes the initialiser return
    // -1.
    out += printf_text("  if (fread(GL3DS_VERTEX_%s, %d, 1, in) != 1)\n", N, 32 * model.vertexCount());
    out += "    return(-1);\n";
    out += "  fclose(in);\n";
    // The vertex file is big-endian: a little-endian reader turns each float around.
    out += "  {\n";
    out += "    const unsigned int one = 1;\n";
    out += "    if (*(const unsigned char *) &one == 1) {\n";
    out += printf_text("      unsigned char *b = (unsigned char *) GL3DS_VERTEX_%s;\n", N);
    out += "      unsigned int i;\n";
    out += printf_text("      for (i = 0; i < sizeof(GL3DS_VERTEX_%s); i += 4) {\n", N);
    // Swaps the outer pair of bytes, then the inner pair: 3F 80 00 00 becomes 00 00 80 3F.
    out += "        unsigned char t = b[i]; b[i] = b[i + 3]; b[i + 3] = t;\n";
    out += "        t = b[i + 1]; b[i + 1] = b[i + 2]; b[i + 2] = t;\n";
    out += "      }\n";
    out += "    }\n";
    out += "  }\n";
    out += "  ReturnVal = glGenLists(1);\n";
    // Array pointers are client state, which a display list does not record. They are set before
    // the list, and glDrawElements reads the vertices while the list is compiled, so the array
    // must be filled and in host order by then.
    out += printf_text("  glInterleavedArrays(GL_T2F_N3F_V3F, 0, GL3DS_VERTEX_%s);\n", N);
    out += "  glNewList(ReturnVal, GL_COMPILE);\n";
    out += model.normalsFlipped ? "    glFrontFace(GL_CW);\n" : "    glFrontFace(GL_CCW);\n";
    if (!model.useStrips)
        out += "    glEnable(GL_CULL_FACE);\n    glCullFace(GL_BACK);\n";
    else
        out += "    glDisable(GL_CULL_FACE);\n";
    out += model.wireframe ? "    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);\n" : "    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);\n";
    // Where the current material starts in the shared index array, counted in indices: after a
    // first material of 10 triangles, the second starts at 30.
    int offset = 0;
    for (std::size_t i = 0; i < model.materials.size(); ++i) {
        const ModelMaterial& m = model.materials[i];
        // Matches the twelve-float layout written above: the second material has ambient at 12,
        // diffuse at 16 and specular at 20.
        const int base = 12 * int(i);
        out += printf_text("    glMaterialfv(GL_FRONT, GL_AMBIENT, (GLfloat *) &GL3DS_MATERIAL_%s[%d]);\n", N, base);
        out += printf_text("    glMaterialfv(GL_FRONT, GL_DIFFUSE, (GLfloat *) &GL3DS_MATERIAL_%s[%d]);\n", N, base + 4);
        out += printf_text("    glMaterialfv(GL_FRONT, GL_SPECULAR, (GLfloat *) &GL3DS_MATERIAL_%s[%d]);\n", N, base + 8);
        if (!model.useStrips) {
            out += printf_text("    glDrawElements(GL_TRIANGLES, %d, GL_UNSIGNED_INT, &GL3DS_INDEX_%s[%d]);\n",
                3 * m.triangleCount(), N, offset);
            offset += 3 * m.triangleCount();
        } else {
            // Strip starts count from the material's own first index, so the running offset is
            // added to reach the place in the shared array.
            for (std::size_t s = 0; s < m.stripLengths.size(); ++s)
                out += printf_text("    glDrawElements(GL_TRIANGLE_STRIP,%d,GL_UNSIGNED_INT,&GL3DS_STRIP_INDEX_%s[%d]);\n",
                    m.stripLengths[s], N, offset + m.stripStarts[s]);
            offset += int(m.stripIndices.size());
        }
    }
    out += "  glEndList();\n";
    out += "  return (ReturnVal);\n";
    out += "}\n";
    return out;
}

namespace {

void put_compacted_vertex(std::string& out, const ModelVertex& v, bool mmfOrder)
{
    const float order[8] = { v.s, v.t, v.nx, v.ny, v.nz, v.x, v.y, v.z };
    const float mmf[8] = { v.x, v.y, v.z, v.nx, v.ny, v.nz, v.s, v.t };
    // Both arrays have the same type, so the conditional yields an array with its length, as the
    // range loop needs, and not a pointer.
    for (float f : mmfOrder ? mmf : order)
        putf(out, f);
}

// For clockwise output the second and third corners trade places, which reverses the winding:
// 0,1,2 is written 0,2,1.
void put_triangles(std::string& out, const std::vector<std::uint32_t>& indices, bool clockwise)
{
    // Adding to i instead of subtracting from the unsigned size keeps an empty list from wrapping
    // round.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        put16(out, indices[i]);
        put16(out, clockwise ? indices[i + 2] : indices[i + 1]);
        put16(out, clockwise ? indices[i + 1] : indices[i + 2]);
    }
}

}

// Returns the whole file in memory, or "" with `error` set. `error` must not be null and is left
// untouched on success, so the caller passes it in empty.
std::string ModelBMFBytes(const PackagingModel& model, std::string* error)
{
    std::string out;
    if (!fits16(model.materials.size())) {
        *error = "The model has too many materials for the file.";
        return "";
    }
    put16(out, std::uint32_t(model.materials.size()));
    // Tells which index layout the materials below use: 0 for triangles, 1 for strips.
    put16(out, model.useStrips ? 1 : 0);
    for (std::size_t i = 0; i < model.materials.size(); ++i) {
        const ModelMaterial& m = model.materials[i];
        put_text(out, m.textureName);
        for (const float* c : { m.ambient, m.diffuse, m.specular })
            for (int k = 0; k < 3; ++k)
                putf(out, c[k]);
        const CompactedMaterial c = CompactMaterial(model, i, model.useStrips != 0);
        // Triangles are limited by their number, so up to 196605 indices pass; strips also store
        // their total index count in 16 bits, so that must fit as well.
        if (!fits16(c.vertices.size()) || !fits16(c.indices.size() / 3) || !fits16(m.stripLengths.size())
            || (model.useStrips && !fits16(c.indices.size()))) {
            *error = "A material has more vertices or triangles than the file's 16-bit counts hold.";
            return "";
        }
        put16(out, std::uint32_t(c.vertices.size()));
        for (std::uint32_t v : c.vertices)
            put_compacted_vertex(out, model.vertices[v], false);
        if (!model.useStrips) {
            put16(out, std::uint32_t(c.indices.size() / 3));
            put_triangles(out, c.indices, model.clockwiseFront != 0);
        } else {
            // Strip starts are not written: the indices follow back to back, and the lengths alone
            // divide them.
            put16(out, std::uint32_t(m.stripLengths.size()));
            for (std::int32_t length : m.stripLengths)
                put16(out, std::uint32_t(length));
            put16(out, std::uint32_t(c.indices.size()));
            for (std::uint32_t v : c.indices)
                put16(out, v);
        }
    }
    return out;
}

// Differs from the BMF layout: there is no strip flag, both counts come before the vertices, and
// triangles are written even when the model uses strips.
std::string ModelMMFBytes(const PackagingModel& model, std::string* error)
{
    std::string out;
    if (!fits16(model.materials.size())) {
        *error = "The model has too many materials for the file.";
        return "";
    }
    put16(out, std::uint32_t(model.materials.size()));
    for (std::size_t i = 0; i < model.materials.size(); ++i) {
        const ModelMaterial& m = model.materials[i];
        put_text(out, m.textureName);
        for (const float* c : { m.ambient, m.diffuse, m.specular }) {
            for (int k = 0; k < 3; ++k)
                putf(out, c[k]);
            // Pads each colour to four floats. With the four zeros after the colours, every
            // material has 16 floats, 64 bytes, ahead of its counts.
            putf(out, 0.0f);
        }
        for (int k = 0; k < 4; ++k)
            putf(out, 0.0f);
        const CompactedMaterial c = CompactMaterial(model, i, false);
        if (!fits16(c.vertices.size()) || !fits16(c.indices.size() / 3)) {
            *error = "A material has more vertices or triangles than the file's 16-bit counts hold.";
            return "";
        }
        put16(out, std::uint32_t(c.vertices.size()));
        put16(out, std::uint32_t(c.indices.size() / 3));
        for (std::uint32_t v : c.vertices)
            put_compacted_vertex(out, model.vertices[v], true);
        put_triangles(out, c.indices, model.clockwiseFront != 0);
    }
    return out;
}

// The header is written only once the vertex file has been. If the header then fails, the .gl file
// stays on disk.
std::string WriteModelCHeader(const PackagingModel& model, const std::string& folder)
{
    const std::string n = ModelBaseName(model);
    if (n.empty())
        return "The model has no name to write it under.";
    const std::vector<std::uint8_t> vertices = ModelVertexFileBytes(model);
    std::string error = write_into(folder, n + ".gl", std::string_view(reinterpret_cast<const char*>(vertices.data()), vertices.size()));
    if (error.empty())
        error = write_into(folder, n + ".h", ModelCHeaderText(model));
    return error;
}

std::string WriteModelBMF(const PackagingModel& model, const std::string& folder)
{
    std::string error;
    const std::string bytes = ModelBMFBytes(model, &error);
    // Success is judged by the message, and nothing reaches the disk for a refused model.
    if (!error.empty())
        return error;
    const std::string n = ModelBaseName(model);
    return n.empty() ? "The model has no name to write it under." : write_into(folder, n + ".bmf", bytes);
}

std::string WriteModelMMF(const PackagingModel& model, const std::string& folder)
{
    std::string error;
    // The bytes are made before the name is checked, so a model that is both too large and
    // nameless reports its size.
    const std::string bytes = ModelMMFBytes(model, &error);
    if (!error.empty())
        return error;
    const std::string n = ModelBaseName(model);
    return n.empty() ? "The model has no name to write it under." : write_into(folder, n + ".mmf", bytes);
}
