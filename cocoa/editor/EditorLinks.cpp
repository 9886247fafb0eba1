/*
 * Decides where a clicked link leads and then takes the user there. classify_link turns the link's
 * text into a kind and a target without opening anything, passing local paths through
 * percent_decode, normalise and local_file; follow_link acts on the kind. open_attachment goes
 * through local_file too, so links and attachments share one rule about which files are refused. A
 * default LinkAction has the kind Refuse, which is why the early exits return {}.
 */
#include "cocoa/editor/EditorLinks.h"

#include "cocoa/editor/EditorDocumentWindows.h"
#include "platform/appkit/TextAttachment.h"
#include "platform/cf/CFString.h"
#include "platform/cf/CFURL.h"
#include "platform/files/ExecutableFiles.h"
#include "platform/files/FileSystem.h"
#include "platform/toolbox/LaunchServices.h"
#include "platform/toolbox/Questions.h"
#include "platform/toolbox/Sound.h"


namespace lv::editor {
namespace {

// Only A to Z change, whatever the locale; that is enough for the schemes, the host "localhost"
// and the extensions compared here.
std::string lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

// %XX escapes of a file address's path decoded; false for an escape that is not one or a
// NUL, which no path holds.
bool percent_decode(const std::string& in, std::string& out)
{
    // On a false return this holds whatever was decoded before the bad escape, so callers must
    // drop it.
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        // Both digits must lie inside the string: "%20" passes, while "%2" at the end fails. The
        // test also keeps std::stoi from throwing on text that is not hexadecimal.
        if (i + 2 >= in.size() || !std::isxdigit(static_cast<unsigned char>(in[i + 1])) || !std::isxdigit(static_cast<unsigned char>(in[i + 2])))
            return false;
        const char c = char(std::stoi(in.substr(i + 1, 2), nullptr, 16));
        if (c == '\0')
            return false;
        out += c;
        // Steps over the two digits, so decoded text is not decoded again: "%2541" gives "%41",
        // not "A".
        i += 2;
    }
    return true;
}

// Removes "." and ".." components of an absolute path.
std::string normalise(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t at = 0;
    // The end of the path counts as a last slash; at then becomes size + 1 and ends the loop.
    while (at <= path.size()) {
        std::size_t slash = path.find('/', at);
        if (slash == std::string::npos)
            slash = path.size();
        const std::string part = path.substr(at, slash - at);
        // A ".." at the root has nothing to remove and is dropped: "/../a/./b" becomes "/a/b". The
        // work is on the text alone and does not consult the disk.
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".")
            parts.push_back(part);
        at = slash + 1;
    }
    std::string out;
    for (const std::string& p : parts)
        out += "/" + p;
    return out.empty() ? "/" : out;
}

std::string folder_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // The root keeps its slash: "/a.rtf" gives "/", while "/docs/a.rtf" gives "/docs".
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

// The checks shared by classify_link and open_attachment. The path should already be normalised,
// because it is returned unchanged as the target.
LinkAction local_file(const std::string& path)
{
    // A program, a desktop entry or anything that is not a plain file is never handed to
    // the desktop: its handler would run it.
    if (!lv::path_is_file(path) || lv::file_is_executable(path))
        return {};
    // Reached only by files that file_is_executable did not claim, so these types are refused by
    // name, in either letter case.
    const std::string ext = lower(lv::extension_of(path));
    if (ext == ".desktop" || ext == ".sh" || ext == ".appimage" || ext == ".jar" || ext == ".exe" || ext == ".bat")
        return {};
    if (ext == ".html" || ext == ".htm")
        return { LinkAction::OpenInEditor, path };
    return { LinkAction::AskThenOpen, path };
}

}

LinkAction classify_link(const std::string& rawLink, const std::string& documentPath)
{
    std::string link = rawLink;
    while (!link.empty() && (link.front() == ' ' || link.front() == '\t'))
        link.erase(link.begin());
    while (!link.empty() && (link.back() == ' ' || link.back() == '\t'))
        link.pop_back();
    // Measured after trimming, so a link of blanks alone counts as empty.
    if (link.empty() || link.size() > 8192)
        return {};
    // The cast matters where char is signed: without it the bytes of a UTF-8 name would be
    // negative and fail the test as control characters.
    for (char c : link)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return {};
    // The scheme: letters, digits, "+", "-", "." before the first colon.
    std::size_t colon = link.find(':');
    // Stays empty when the text before the colon cannot be a scheme, and the link is then taken as
    // a path. "my notes: a.html" has a space there and is a relative file; "notes:a.html" has the
    // scheme "notes" and is refused.
    std::string scheme;
    if (colon != std::string::npos && colon > 0) {
        bool ok = std::isalpha(static_cast<unsigned char>(link[0]));
        for (std::size_t i = 0; i < colon && ok; ++i)
            ok = std::isalnum(static_cast<unsigned char>(link[i])) || link[i] == '+' || link[i] == '-' || link[i] == '.';
        if (ok)
            scheme = lower(link.substr(0, colon));
    }
    if (scheme == "http" || scheme == "https") {
        // An address names a host.
        if (link.compare(colon, 3, "://") != 0 || link.size() <= colon + 3 || link[colon + 3] == '/')
            return {};
        return { LinkAction::OpenInBrowser, link };
    }
    // "mailto:" alone is 7 characters, so at least one must follow it.
    if (scheme == "mailto")
        return link.size() > 7 ? LinkAction { LinkAction::OpenInBrowser, link } : LinkAction {};
    std::string path;
    if (scheme == "file") {
        std::string rest = link.substr(colon + 1);
        if (rest.rfind("//", 0) == 0) {
            rest = rest.substr(2);
            const std::size_t slash = rest.find('/');
            // Only this machine's files: "file:///x" or "file://localhost/x".
            if (slash == std::string::npos || (slash != 0 && lower(rest.substr(0, slash)) != "localhost"))
                return {};
            rest = rest.substr(slash);
        }
        // The query and fragment are cut off before decoding, so an escaped "#" stays part of the
        // name: "/a%23b.html#top" gives "/a#b.html".
        if (rest.empty() || rest[0] != '/' || !percent_decode(rest.substr(0, rest.find_first_of("?#")), path))
            return {};
    } else if (!scheme.empty()) {
        return {}; // javascript:, data:, smb: and the rest are not followed
    } else {
        // Relative to the document's folder; an untitled document has none.
        std::string decoded;
        // A link that is only a fragment, such as "#top", leaves nothing to decode and is refused.
        if (!percent_decode(link.substr(0, link.find_first_of("?#")), decoded) || decoded.empty())
            return {};
        if (decoded[0] == '/')
            path = decoded;
        else if (documentPath.empty())
            return {};
        else
            path = folder_of(documentPath) + "/" + decoded;
    }
    // Normalised before the file checks, so the path that is checked is also the one handed on as
    // the target.
    return local_file(normalise(path));
}

bool follow_link(const std::string& link, const std::string& documentPath)
{
    const LinkAction a = classify_link(link, documentPath);
    bool done = false;
    switch (a.kind) {
    case LinkAction::OpenInEditor:
        done = open_documents({ a.target }, kCFStringEncodingInvalidId, false, false) > 0;
        if (done)
            break;
        // A page the editor could not open goes on to the desktop's application. a.kind is still
        // OpenInEditor, so the question below is skipped.
        [[fallthrough]];
    case LinkAction::AskThenOpen:
        if (a.kind == LinkAction::AskThenOpen
            && lv::ask_question("Open \u201c" + lv::file_name_of(a.target) + "\u201d?",
                   "The link leads to a file on this computer; it opens in the application that usually opens such files.",
                   { "Open", "Cancel" }, nullptr)
                != 0)
            return true; // the user said no: nothing to beep about
        [[fallthrough]];
    case LinkAction::OpenInBrowser: {
        CFURLRef url = nullptr;
        // A web or mail address is parsed as a URL, while a file's path is converted from POSIX
        // form, where "%" and "#" are ordinary characters of a name.
        if (a.kind == LinkAction::OpenInBrowser) {
            CFStringRef s = lv::cfstring_create_utf8(a.target);
            url = CFURLCreateWithString(nullptr, s, nullptr);
            CFRelease(s);
        } else {
            CFStringRef s = lv::cfstring_create_utf8(a.target);
            url = CFURLCreateWithFileSystemPath(nullptr, s, kCFURLPOSIXPathStyle, false);
            CFRelease(s);
        }
        // The URL may be null when the text does not parse; that counts as a failure and ends in
        // the beep.
        done = url && LSOpenCFURLRef(url, nullptr) == noErr;
        if (url)
            CFRelease(url);
        break;
    }
    case LinkAction::Refuse:
        break;
    }
    if (!done)
        SysBeep(1);
    return done;
}

std::string attachment_file(const std::string& documentPath, const std::string& name)
{
    // With no document path there is no package to look in, and the name must pass the check
    // before it is joined to the path.
    if (documentPath.empty() || !lv::is_safe_attachment_name(name))
        return {};
    const std::string file = documentPath + "/" + name;
    return lv::path_is_file(file, false) ? file : std::string();
}

bool open_attachment(const std::string& file)
{
    // An empty name must not reach normalise, which would turn it into "/". Every kind other than
    // Refuse is opened the same way below, HTML included, and without a question.
    const LinkAction a = file.empty() ? LinkAction {} : local_file(normalise(file));
    bool done = false;
    if (a.kind != LinkAction::Refuse) {
        CFStringRef s = lv::cfstring_create_utf8(a.target);
        CFURLRef url = CFURLCreateWithFileSystemPath(nullptr, s, kCFURLPOSIXPathStyle, false);
        CFRelease(s);
        done = url && LSOpenCFURLRef(url, nullptr) == noErr;
        if (url)
            CFRelease(url);
    }
    if (!done)
        SysBeep(1);
    return done;
}

}
