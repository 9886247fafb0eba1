#include "panels/medialibrary/ZQLibraryFolderParser.h"

#include "platform/files/FileSystem.h"
#include "platform/files/Files.h"
#include "platform/media/PhotoLibrary.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace {

// A scan stops going deeper here: a tree this deep is no one's documents folder.
constexpr int kMaxFolderDepth = 64;

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool is_hidden(const std::string& name) { return !name.empty() && name[0] == '.'; }

// A folder the desktop shows as one item: a name with an extension (as "Report.zqdx" or
// "Song.rtfd"). Plain folders have none.
bool is_package(const std::string& path)
{
    const std::string ext = lv::extension_of(path);
    return ext.size() > 1 && ext.size() <= 16 && std::isalpha(static_cast<unsigned char>(ext[1]));
}

class Scanner {
public:
    // False, adding nothing, for a folder scanned before (or too deep).
    bool scan(const std::string& folder, LibraryFolderNode& node, int depth)
    {
        const std::string canonical = lv::resolved_path(folder);
        if (canonical.empty() || depth > kMaxFolderDepth || !m_visited.insert(canonical).second)
            return false;
        int error = 0;
        std::vector<lv::FolderItem> items = lv::folder_items(folder, &error);
        // By name: the same folder lists the same way every time, whatever the disk's order.
        std::sort(items.begin(), items.end(), [](const lv::FolderItem& a, const lv::FolderItem& b) { return a.path < b.path; });
        for (const lv::FolderItem& item : items) {
            const std::string name = lv::file_name_of(item.path);
            if (is_hidden(name))
                continue;
            std::string path = item.path;
            if (item.kind == lv::ItemKind::Link) {
                const std::string target = lv::resolved_path(path);
                if (target.empty())
                    continue;  // a link to nothing has no document behind it
                path = target;
            }
            add_item(path, name, node, depth);
        }
        return true;
    }

private:
    void add_item(const std::string& path, const std::string& name, LibraryFolderNode& node, int depth)
    {
        if (lv::path_is_folder(path)) {
            if (is_package(path)) {
                if (lower(lv::extension_of(path)) == ".zqdx")
                    node.images.push_back({ path, name, false, 0 });
                return;
            }
            LibraryFolderNode child;
            child.name = name;
            child.iconName = "folder";
            if (scan(path, child, depth + 1))
                node.children.push_back(std::move(child));
            return;
        }
        if (!isPathZQ3Doc(path))
            return;
        LibraryDocumentRecord record { path, name, false, 0 };
        lv::ItemInfo info;
        if (lv::lookup_item(path, &info, true)) {
            record.hasDate = true;
            record.dateAsTimeInterval = double(info.modified) / 1e9;
        }
        node.images.push_back(std::move(record));
    }

    std::set<std::string> m_visited;
};

}

Boolean isPathZQ3Doc(const std::string& path)
{
    FSSpec fileSpec {};
    FInfo info {};
    if (!lv::path_is_file(path) || lv::spec_from_path(path, &fileSpec) != noErr || FSpGetFInfo(&fileSpec, &info) != noErr)
        return false;
    return info.fdType == FOUR_CHAR_CODE("ZQDC") && info.fdCreator == FOUR_CHAR_CODE("ZQLR");
}

std::string lv::lettrovane_documents_folder() { return lv::join_path(lv::documents_folder_path(), "Lettrovane Documents"); }

ZQLibraryFolderParser::ZQLibraryFolderParser()
    : m_folder(lv::lettrovane_documents_folder())
{
}

std::unique_ptr<LibraryFolderNode> ZQLibraryFolderParser::parseDatabase() const
{
    if (m_folder.empty() || !lv::path_is_folder(m_folder))
        return nullptr;
    auto root = std::make_unique<LibraryFolderNode>();
    root->name = "Lettrovane Documents";
    root->iconName = "lettrovane";
    (void)Scanner().scan(m_folder, *root, 0); // the first folder is always entered
    return root;
}
