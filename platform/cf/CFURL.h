// URLs. File URLs keep their POSIX path; other URLs are kept as text.
#pragma once

#include "platform/cf/CFBase.h"

#include <string>

using CFURLPathStyle = CFIndex;
enum : CFURLPathStyle {
    kCFURLPOSIXPathStyle = 0,
    kCFURLHFSPathStyle = 1,
};

CFTypeID CFURLGetTypeID();
CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef alloc, CFStringRef filePath, CFURLPathStyle pathStyle,
    Boolean isDirectory);
CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef alloc, const UInt8* buffer, CFIndex bufLen,
    Boolean isDirectory);
// Null when the text is not a URL (it has no scheme).
CFURLRef CFURLCreateWithString(CFAllocatorRef alloc, CFStringRef urlString, CFURLRef baseURL);
// The text of the bytes in the encoding, read as a URL (null when it is none).
CFURLRef CFURLCreateWithBytes(CFAllocatorRef alloc, const UInt8* bytes, CFIndex length, UInt32 encoding, CFURLRef baseURL);
CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef alloc, CFURLRef url, CFStringRef pathComponent,
    Boolean isDirectory);
CFURLRef CFURLCreateCopyDeletingLastPathComponent(CFAllocatorRef alloc, CFURLRef url);
// The path as zero-terminated UTF-8; false for a non-file URL or a small buffer.
Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase, UInt8* buffer, CFIndex maxBufLen);
CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle pathStyle);
CFStringRef CFURLCopyLastPathComponent(CFURLRef url);
CFStringRef CFURLCopyPathExtension(CFURLRef url);
CFStringRef CFURLGetString(CFURLRef url);
Boolean CFURLHasDirectoryPath(CFURLRef url);

// Reads the resource a URL names into *resourceData (the caller releases it). File URLs
// are read from disk. Network reads are made over HTTPS with the peer's certificate
// checked; plain HTTP is allowed only to this machine's loopback addresses. Redirects
// stay on HTTPS, a read gives up after 20 seconds, and a body over 4 MiB is refused.
// properties and desiredProperties are not supported (pass null). False with
// *errorCode set (kCFURLUnknownSchemeError for a refused address, kCFURLRemoteHostUnavailableError
// for a failed connection, kCFURLResourceNotFoundError for an HTTP error status,
// kCFURLUnknownError when libcurl, loaded by the first network read, is not installed).
enum : SInt32 {
    kCFURLUnknownError = -10,
    kCFURLUnknownSchemeError = -11,
    kCFURLResourceNotFoundError = -12,
    kCFURLResourceAccessViolationError = -13,
    kCFURLRemoteHostUnavailableError = -14,
    kCFURLTimeoutError = -20,
};
Boolean CFURLCreateDataAndPropertiesFromResource(CFAllocatorRef alloc, CFURLRef url, CFDataRef* resourceData,
    CFDictionaryRef* properties, CFArrayRef desiredProperties, SInt32* errorCode);

namespace lv {
// The POSIX path of a file URL, empty for any other.
std::string cfurl_path(CFURLRef url);
// True for the network addresses CFURLCreateDataAndPropertiesFromResource may read:
// https, or http to 127.0.0.0/8, [::1] or localhost.
bool url_may_be_fetched(const std::string& address);
// Network reads started, for tests that check that none was made.
unsigned url_fetch_count();
}
