// Reading the resource a URL names: files from disk, network addresses through libcurl.
#include "platform/cf/CFData.h"
#include "platform/cf/CFString.h"
#include "platform/cf/CFURL.h"
#include "platform/files/LoadableLibrary.h"

// The calls go through a table, not the names curl's type-checking macros wrap.
#define CURL_DISABLE_TYPECHECK 1
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <iterator>
#include <mutex>

namespace {

// Reads the resource behind a URL into a new data object. A file URL is read from disk; for other
// URLs the address must pass url_may_be_fetched before fetch hands it to libcurl. libcurl is
// reached through the g_curl table, so init_curl_once has to succeed before a call is made through
// it. The body gathers in a string owned by the public function and becomes a CFData only once the
// read has succeeded. The shared state is the table, its library object and an atomic count of
// fetches.
constexpr std::size_t kMaxBody = 4u << 20;
constexpr long kTimeoutSeconds = 20;
std::atomic<unsigned> g_fetches { 0 };

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char can hold for bytes above 0x7F.
std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The host part of an http(s) address, lower-cased, without user info or port.
std::string host_of(const std::string& address)
{
    std::size_t start = address.find("://");
    if (start == std::string::npos)
        return {};
    start += 3;
    std::size_t end = address.find_first_of("/?#", start);
    std::string authority = address.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // User info goes first, since it may contain a colon: "me:pw@localhost:80" becomes
    // "localhost:80", and the port is cut afterwards.
    if (std::size_t at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    // An IPv6 host has colons of its own, so it is cut at the bracket: "[::1]:8080" gives "[::1]".
    // Without a closing bracket the result is empty, which url_may_be_fetched refuses.
    if (!authority.empty() && authority[0] == '[') {
        std::size_t close = authority.find(']');
        return close == std::string::npos ? std::string() : lower(authority.substr(0, close + 1));
    }
    return lower(authority.substr(0, authority.find(':')));
}

bool is_loopback_host(const std::string& host)
{
    if (host == "localhost" || host == "[::1]")
        return true;
    if (host.rfind("127.", 0) != 0)
        return false;
    // The prefix alone would also let through a name such as "127.example.com"; only digits and
    // dots may follow.
    return std::all_of(host.begin(), host.end(), [](unsigned char c) { return std::isdigit(c) || c == '.'; });
}

// libcurl's write callback, run once per received piece. A return value other than the piece's
// size makes libcurl stop, so a body may reach exactly 4,194,304 bytes but no more.
size_t collect(char* bytes, size_t size, size_t count, void* out)
{
    auto* body = static_cast<std::string*>(out);
    const std::size_t n = size * count;
    if (body->size() + n > kMaxBody)
        return 0; // ends the transfer with a write error
    body->append(bytes, n);
    return n;
}

// libcurl, opened by the first network read: start-up never loads it.
struct CurlCalls {
    decltype(&::curl_global_init) curl_global_init;
    decltype(&::curl_easy_init) curl_easy_init;
    decltype(&::curl_easy_setopt) curl_easy_setopt;
    decltype(&::curl_easy_perform) curl_easy_perform;
    decltype(&::curl_easy_getinfo) curl_easy_getinfo;
    decltype(&::curl_easy_cleanup) curl_easy_cleanup;
} g_curl;

lv::LoadableLibrary& curl_library()
{
    // Allocated once and deliberately not destroyed, so the library object stays usable while
    // other static objects are torn down at exit.
    static lv::LoadableLibrary& library = *new lv::LoadableLibrary("curl", LV_SONAME_libcurl,
        { LV_LIBRARY_ENTRY(g_curl, curl_global_init), LV_LIBRARY_ENTRY(g_curl, curl_easy_init),
            LV_LIBRARY_ENTRY(g_curl, curl_easy_setopt), LV_LIBRARY_ENTRY(g_curl, curl_easy_perform),
            LV_LIBRARY_ENTRY(g_curl, curl_easy_getinfo), LV_LIBRARY_ENTRY(g_curl, curl_easy_cleanup) });
    return library;
}

// False when libcurl is not installed.
bool init_curl_once()
{
    if (!curl_library().available())
        return false;
    // The global set-up must run before the first easy handle is made, and once only even when
    // several threads start reading together.
    static std::once_flag once;
    std::call_once(once, [] { g_curl.curl_global_init(CURL_GLOBAL_DEFAULT); });
    return true;
}

SInt32 fetch(const std::string& address, std::string& body)
{
    // Counted before libcurl is looked for, so an attempt counts even when the library is not
    // installed.
    ++g_fetches;
    if (!init_curl_once())
        return kCFURLUnknownError;
    CURL* curl = g_curl.curl_easy_init();
    if (!curl)
        return kCFURLUnknownError;
    const bool loopbackHttp = lower(address.substr(0, 7)) == "http://";
    g_curl.curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    g_curl.curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, loopbackHttp ? "http" : "https");
    g_curl.curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // A loopback test server is never redirected away from this machine.
    g_curl.curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, loopbackHttp ? 0L : 1L);
    g_curl.curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    g_curl.curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    g_curl.curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    g_curl.curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTimeoutSeconds);
    g_curl.curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    // Keeps libcurl from using signals for its timeouts, which would be unsuitable in a program
    // with several threads.
    g_curl.curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Stops early when the server announces too large a size; collect enforces the same limit when
    // no size is announced.
    g_curl.curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxBody));
    g_curl.curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    g_curl.curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    g_curl.curl_easy_setopt(curl, CURLOPT_USERAGENT, "Lettrovane");
    CURLcode result = g_curl.curl_easy_perform(curl);
    long status = 0;
    // The status belongs to the handle, so it must be read before the cleanup frees it.
    g_curl.curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    g_curl.curl_easy_cleanup(curl);
    if (result == CURLE_OPERATION_TIMEDOUT)
        return kCFURLTimeoutError;
    if (result == CURLE_UNSUPPORTED_PROTOCOL)
        return kCFURLUnknownSchemeError;
    if (result != CURLE_OK)
        return kCFURLRemoteHostUnavailableError;
    // libcurl reports success for HTTP errors too, so the status decides here. A 302 from a
    // loopback server also ends here, because its redirect is not followed.
    if (status < 200 || status >= 300)
        return kCFURLResourceNotFoundError;
    return 0;
}

}

bool lv::url_may_be_fetched(const std::string& address)
{
    const std::string scheme = lower(address.substr(0, address.find("://")));
    if (address.find("://") == std::string::npos)
        return false;
    // Accepts only 0x21 to 0x7E: spaces, control characters and non-ASCII bytes must already be
    // percent-encoded.
    if (!std::all_of(address.begin(), address.end(), [](unsigned char c) { return c > 0x20 && c < 0x7F; }))
        return false;
    const std::string host = host_of(address);
    if (host.empty())
        return false;
    if (scheme == "https")
        return true;
    return scheme == "http" && is_loopback_host(host);
}

unsigned lv::url_fetch_count() { return g_fetches.load(); }

Boolean CFURLCreateDataAndPropertiesFromResource(CFAllocatorRef alloc, CFURLRef url, CFDataRef* resourceData,
    CFDictionaryRef* properties, CFArrayRef, SInt32* errorCode)
{
    auto fail = [&](SInt32 code) {
        if (errorCode)
            *errorCode = code;
        return Boolean(false);
    };
    // The outputs are cleared before the first check, so a caller that ignores the result finds
    // null, not an old pointer.
    if (properties)
        *properties = nullptr;
    if (resourceData)
        *resourceData = nullptr;
    if (!url || !resourceData)
        return fail(kCFURLUnknownError);
    std::string body;
    const std::string path = lv::cfurl_path(url);
    // An empty path marks a non-file URL; make_file_url refuses empty paths, so a file URL can't
    // be mistaken for one.
    if (!path.empty()) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return fail(kCFURLResourceNotFoundError);
        body.assign(std::istreambuf_iterator<char>(in), {});
    } else {
        const std::string address = lv::cfstring_utf8(CFURLGetString(url));
        if (!lv::url_may_be_fetched(address))
            return fail(kCFURLUnknownSchemeError);
        if (SInt32 code = fetch(address, body); code != 0)
            return fail(code);
    }
    *resourceData = CFDataCreate(alloc, reinterpret_cast<const UInt8*>(body.data()), CFIndex(body.size()));
    if (errorCode)
        *errorCode = 0;
    return true;
}
