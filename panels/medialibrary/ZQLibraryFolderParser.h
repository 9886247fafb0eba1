// The media library's documents tab reads the user's documents of this program from the
// folder "Lettrovane Documents" in the Documents folder: every document package (".zqdx",
// in any case) and every older single-file document (type 'ZQDC', creator 'ZQLR'), in a
// tree of folder nodes that mirrors the folders under it.
#pragma once

#include "platform/core/MacTypes.h"

#include <memory>
#include <string>
#include <vector>

// One document of the tab.
struct LibraryDocumentRecord {
    std::string imagePath;  // the package folder or the single file
    std::string caption;    // the display name of the last path component
    // Modification time in seconds since 1970; only single-file documents carry it.
    bool hasDate = false;
    double dateAsTimeInterval = 0;
};

// A folder of the tree: its sub-folders and the documents directly in it.
struct LibraryFolderNode {
    std::string name;
    std::string iconName;  // "lettrovane" for the root, "folder" for the others
    std::vector<LibraryFolderNode> children;
    std::vector<LibraryDocumentRecord> images;
};

// True when the item is a single-file document of this program: its Finder information
// says type 'ZQDC' and creator 'ZQLR'. False for anything else or on any error.
Boolean isPathZQ3Doc(const std::string& path);

class ZQLibraryFolderParser {
public:
    // The documents folder: "Lettrovane Documents" in the user's Documents folder.
    ZQLibraryFolderParser();
    explicit ZQLibraryFolderParser(std::string folder) : m_folder(std::move(folder)) { }

    const std::string& folder() const { return m_folder; }
    // The tree under the folder; null when the folder does not exist. A link (the alias
    // here) is replaced by what it points at, and a folder already scanned (a link back
    // up the tree, or two links to one folder) is not entered again, so a cycle ends.
    std::unique_ptr<LibraryFolderNode> parseDatabase() const;

private:
    std::string m_folder;
};

namespace lv {
// The folder the documents tab reads: "Lettrovane Documents" in the XDG Documents folder.
std::string lettrovane_documents_folder();
}
