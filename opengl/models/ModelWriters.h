// Writers of the current packaging model for use outside the program: a C header with a raw
// vertex file that rebuilds the model as a GL display list, the compact binary model
// (".bmf") and the per-material binary model (".mmf"). The binary files are big-endian (the
// byte order the formats were first written in), whatever machine writes them; counts that
// do not fit their 16-bit fields are refused. Each writer writes into a folder the caller
// names, files named after the model, each file written safely; the answer is "" or why
// nothing was written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PackagingModel;

// The model's base name: its name after the last "/" or "\".
std::string ModelBaseName(const PackagingModel& model);

// One material's vertices renumbered in order of first use by its triangles (or strip
// indices): the original vertex numbers in their new order, and the indices renumbered.
struct CompactedMaterial {
    std::vector<std::uint32_t> vertices;
    std::vector<std::uint32_t> indices;
};
CompactedMaterial CompactMaterial(const PackagingModel& model, std::size_t material, bool strips);

// The bytes of each file.
std::vector<std::uint8_t> ModelVertexFileBytes(const PackagingModel& model);
std::string ModelCHeaderText(const PackagingModel& model);
std::string ModelBMFBytes(const PackagingModel& model, std::string* error);
std::string ModelMMFBytes(const PackagingModel& model, std::string* error);

// "<folder>/<name>.gl" and "<folder>/<name>.h".
std::string WriteModelCHeader(const PackagingModel& model, const std::string& folder);
std::string WriteModelBMF(const PackagingModel& model, const std::string& folder);
std::string WriteModelMMF(const PackagingModel& model, const std::string& folder);
