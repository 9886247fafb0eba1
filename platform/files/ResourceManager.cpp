// Resource Manager stand-in: the chain of open resource files and resource handles.
//
// Each open file keeps its whole map and the stored bytes of its resources in memory;
// a resource handle holds the native-order copy. Changes reach the disk at UpdateResFile
// and CloseResFile, written safely (temporary file, flush, rename).
#include "platform/files/Resources.h"
#include "platform/files/AppleDouble.h"
#include "platform/files/Bundle.h"
#include "platform/files/CoreEndian.h"
#include "platform/files/FileManager_p.h"
#include "platform/files/ResourceFork.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/MacRoman.h"
#include "platform/core/PascalStrings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <memory>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

namespace {

struct ResFile;

// One resource of an open file. `rec` is the stored side and `handle` the copy the program edits;
// after an edit the two differ until stored_bytes_of converts the handle back. The entry is held
// by a unique_ptr, so the raw pointers in State::handles stay valid when the vector of its file
// grows.
struct Entry {
    ResFile* file = nullptr;
    lv::ResourceRecord rec; // stored bytes and attributes as in the file
    Handle handle;          // the loaded native copy, or null
};

// One open fork. `readOnly` decides whether update_file may write, `changed` whether it has
// anything to write. `changed` also covers edits of the map, such as a new ID or a removed
// resource, which no resChanged bit of an entry would show.
struct ResFile {
    ResFileRefNum refNum = 0;
    std::string path;
    bool dataFork = false; // the resources are the file's data fork (the bundle's file)
    bool readOnly = false;
    bool changed = false;
    // Never holds mapChanged: open_file and SetResFileAttrs strip it, and GetResFileAttrs adds it
    // back from `changed`.
    UInt16 attributes = 0;
    std::vector<std::unique_ptr<Entry>> entries;
};

struct State {
    std::vector<std::unique_ptr<ResFile>> chain; // bottom (oldest) first
    // The file where searches start; they go on from there towards the bottom of the chain.
    ResFileRefNum current = kResFileNotOpened;
    OSErr error = noErr;
    bool resLoad = true;
    bool applicationTried = false;
    ResFileRefNum applicationRefNum = kResFileNotOpened;
    // Finds the entry of a bare Handle by its ref(), owning neither. A handle has to leave this
    // map before it is disposed of or its entry destroyed, or a later lookup would follow a
    // dangling pointer.
    std::unordered_map<UInt32, Entry*> handles;
};

// A function-local static is built on first use, so a call made while other static objects are
// still being set up already finds it constructed.
State& state()
{
    static State s;
    return s;
}

// The one place the Resource Manager reports its result.
void set_res_error(OSErr err) { state().error = err; }

// kSystemResFile stands for the bottom file, whatever number that file has. The result is null
// when the chain is empty or no open file has the number.
ResFile* file_by_refnum(ResFileRefNum refNum)
{
    auto& chain = state().chain;
    if (refNum == kSystemResFile)
        return chain.empty() ? nullptr : chain.front().get();
    for (auto& f : chain)
        if (f->refNum == refNum)
            return f.get();
    return nullptr;
}

// The same lookup as file_by_refnum, but giving the position in the chain. The -1 for an unknown
// number makes the downward loop in find_in_chain run zero times.
int chain_index(ResFileRefNum refNum)
{
    auto& chain = state().chain;
    if (refNum == kSystemResFile)
        return chain.empty() ? -1 : 0;
    for (std::size_t i = 0; i < chain.size(); ++i)
        if (chain[i]->refNum == refNum)
            return int(i);
    return -1;
}

// Gives the lowest free number from 1 up, so a number is used again once its file is closed: with
// 1 and 3 open, the next file gets 2.
ResFileRefNum next_refnum()
{
    ResFileRefNum ref = 1;
    while (file_by_refnum(ref))
        ++ref;
    return ref;
}

OSErr open_file(const std::string& path, bool dataFork, SInt8 permission, ResFileRefNum* out, bool atBottom);

// The program's own resource file sits at the bottom of the chain; it is opened on the
// Resource Manager's first use.
void ensure_application_file()
{
    State& s = state();
    if (s.applicationTried)
        return;
    // Set before the attempt, so a missing or damaged file is tried once and not at each call.
    // reopen_application_resources clears it to allow another try.
    s.applicationTried = true;
    std::string path = lv::application_resource_path();
    if (path.empty())
        return;
    ResFileRefNum ref;
    // This opening is a side effect of some other call, so its outcome must not replace a result
    // the program may still ask for with ResError.
    OSErr saved = s.error;
    if (open_file(path, true, fsRdPerm, &ref, true) == noErr)
        s.applicationRefNum = ref;
    set_res_error(saved);
}

ResFile* current_file()
{
    ensure_application_file();
    return file_by_refnum(state().current);
}

// Null both for a null handle and for ordinary memory that is no resource. ResError stays
// untouched, which lets AddResource use this as a plain test.
Entry* entry_of(Handle h)
{
    if (!h)
        return nullptr;
    auto it = state().handles.find(h.ref());
    return it == state().handles.end() ? nullptr : it->second;
}

// The entry of a resource handle; none, with `notFound` set, for a handle that is no
// resource, and none, with `refusedErr` set, for a resource with a `refused` attribute.
Entry* entry_for(Handle h, ResAttributes refused = 0, OSErr refusedErr = resAttrErr, OSErr notFound = resNotFound)
{
    Entry* e = entry_of(h);
    if (!e) {
        set_res_error(notFound);
        return nullptr;
    }
    // `refused` is a mask, and one shared bit is enough to refuse: ReleaseResource passes
    // resChanged, SetResInfo resProtected. The default 0 refuses nothing.
    if (e->rec.attributes & refused) {
        set_res_error(refusedErr);
        return nullptr;
    }
    return e;
}

// Cuts the link between entry and handle on both sides without freeing the memory; the caller
// decides whether to dispose of it. The map key comes from e->handle, so that field is cleared
// last.
void forget_handle(Entry* e)
{
    if (e->handle) {
        state().handles.erase(e->handle.ref());
        HClrRBit(e->handle);
    }
    e->handle = nullptr;
}

// Stored bytes -> a new native-order handle (empty when SetResLoad(false)).
Handle load_entry(Entry* e)
{
    if (e->handle) {
        if (!*e->handle && state().resLoad)
            LoadResource(e->handle);
        set_res_error(noErr);
        return e->handle;
    }
    Handle h;
    // With loading switched off the caller gets an empty handle, still registered below, so that
    // LoadResource can find its entry and fill it later.
    if (!state().resLoad) {
        h = NewEmptyHandle();
    } else {
        h = NewHandle(Size(e->rec.data.size()));
        if (h) {
            std::memcpy(*h, e->rec.data.data(), e->rec.data.size());
            // Converts the handle's copy in place; rec.data stays in stored order, ready for a
            // reload or for the next write. The last argument tells whether the bytes are native
            // now: false here, true in stored_bytes_of.
            OSStatus err = CoreEndianFlipData(kCoreEndianResourceManagerDomain, e->rec.type, e->rec.id, *h,
                ByteCount(e->rec.data.size()), false);
            if (err != noErr) {
                DisposeHandle(h);
                set_res_error(OSErr(err));
                return nullptr;
            }
        }
    }
    if (!h) {
        set_res_error(memFullErr);
        return nullptr;
    }
    HSetRBit(h);
    e->handle = h;
    state().handles[h.ref()] = e;
    set_res_error(noErr);
    return h;
}

// The handle's native bytes in stored order.
OSErr stored_bytes_of(Entry* e, std::string* out)
{
    Size size = GetHandleSize(e->handle);
    out->assign(*e->handle ? *e->handle : "", std::size_t(size));
    OSStatus err = CoreEndianFlipData(kCoreEndianResourceManagerDomain, e->rec.type, e->rec.id, out->data(),
        ByteCount(out->size()), true);
    return OSErr(err);
}

// Ignores case but not accents, as the last two arguments of EqualString ask. An unnamed resource
// matches no name, not even an empty one.
bool name_matches(const Entry& e, ConstStr255Param name)
{
    if (!e.rec.hasName || !name)
        return false;
    Str255 own;
    lv::set_pstring(own, e.rec.name);
    return EqualString(own, name, false, true);
}

// Gives the first match in file order and stops there. Entries are offered one by one in that
// order, which the predicates that count or collect rely on.
template<typename Pred>
Entry* find_in(ResFile* f, Pred pred)
{
    if (!f)
        return nullptr;
    for (auto& e : f->entries)
        if (pred(*e))
            return e.get();
    return nullptr;
}

// Searches from the current file down to the bottom of the chain.
template<typename Pred>
Entry* find_in_chain(Pred pred)
{
    ensure_application_file();
    // Files opened above the current one are left out of the search. `pred` is copied for each
    // file, so a predicate that counts must keep its counter outside and capture it by reference,
    // as GetIndResource does; a counter inside would start again in each file.
    int index = chain_index(state().current);
    for (int i = index; i >= 0; --i)
        if (Entry* e = find_in(state().chain[i].get(), pred))
            return e;
    return nullptr;
}

// The last step of the Get calls. Loading happens only after the search, so a lookup that merely
// tests for a resource, as in UniqueID, makes no handle.
Handle get_result(Entry* e)
{
    if (!e) {
        set_res_error(resNotFound);
        return nullptr;
    }
    return load_entry(e);
}

OSErr read_fork_bytes(const std::string& path, bool dataFork, std::string* bytes)
{
    if (dataFork) {
        OSErr err = lv::read_whole_file(path, bytes, false, lv::kMaxResourceForkSize);
        return err == ioErr ? OSErr(mapReadErr) : err;
    }
    struct stat st;
    // Tested first to tell two cases apart: a missing file gives fnfErr, a file that exists
    // without a sidecar gives eofErr below.
    if (::stat(path.c_str(), &st) != 0)
        return fnfErr;
    lv::AppleDoubleContents sidecar;
    OSErr err = lv::read_sidecar(path, &sidecar);
    if (err == fnfErr)
        return eofErr; // a file without a sidecar has an empty resource fork
    if (err != noErr)
        return err;
    *bytes = std::move(sidecar.resourceFork);
    return noErr;
}

OSErr write_fork_bytes(const std::string& path, bool dataFork, const std::string& bytes)
{
    if (dataFork)
        return lv::write_file_atomically(path, bytes);
    lv::AppleDoubleContents sidecar;
    // Read back before writing because the sidecar also carries the Finder information, which
    // would be lost if only the fork were written. fnfErr is accepted: the file then gets its
    // first sidecar.
    OSErr err = lv::read_sidecar(path, &sidecar);
    if (err != noErr && err != fnfErr)
        return err;
    sidecar.resourceFork = bytes;
    return lv::write_sidecar(path, sidecar);
}

OSErr open_file(const std::string& path, bool dataFork, SInt8 permission, ResFileRefNum* out, bool atBottom)
{
    *out = kResFileNotOpened;
    // An open file is known by its path string and fork together, so both forks of one path can be
    // open at once. There is no count of openings: a single CloseResFile closes the file for
    // everyone who opened it.
    for (auto& f : state().chain) {
        if (f->path == path && f->dataFork == dataFork) {
            // Opening an open file again gives the same file; asking to write makes it
            // writable unless the file or its map is locked.
            lv::ItemInfo info;
            bool locked = lv::item_info(path, &info) == noErr && info.locked;
            if (permission != fsRdPerm && f->readOnly && !locked && !(f->attributes & mapReadOnly)
                && f->refNum != state().applicationRefNum)
                f->readOnly = false;
            // The file becomes current but keeps its place in the chain, so files above it drop
            // out of searches until one of them is made current again.
            state().current = f->refNum;
            *out = f->refNum;
            return noErr;
        }
    }
    std::string bytes;
    if (OSErr err = read_fork_bytes(path, dataFork, &bytes))
        return err;
    lv::ResourceForkImage image;
    if (OSErr err = lv::parse_resource_fork({ reinterpret_cast<const UInt8*>(bytes.data()), bytes.size() }, &image))
        return err;
    auto file = std::make_unique<ResFile>();
    file->refNum = next_refnum();
    file->path = path;
    file->dataFork = dataFork;
    file->attributes = image.fileAttributes & ~UInt16(mapChanged);
    lv::ItemInfo info;
    bool locked = lv::item_info(path, &info) == noErr && info.locked;
    file->readOnly = permission == fsRdPerm || locked || (file->attributes & mapReadOnly);
    // Only an explicit request to write fails on a locked file; other permissions, such as
    // fsCurPerm, open it read-only. The file has not joined the chain yet, so returning here
    // leaves the chain and the current file as they were.
    if (locked && (permission == fsWrPerm || permission == fsRdWrPerm))
        return permErr;
    for (auto& rec : image.resources) {
        auto e = std::make_unique<Entry>();
        // The ResFile itself is on the heap, so this pointer stays right when the unique_ptr is
        // moved into the chain.
        e->file = file.get();
        e->rec = std::move(rec);
        file->entries.push_back(std::move(e));
    }
    *out = file->refNum;
    auto& chain = state().chain;
    // The application's file goes beneath files opened before it and becomes current only when
    // none is, so a late first use does not move the point where the program's searches start.
    if (atBottom) {
        chain.insert(chain.begin(), std::move(file));
        if (state().current == kResFileNotOpened)
            state().current = *out;
    } else {
        chain.push_back(std::move(file));
        state().current = *out;
    }
    return noErr;
}

// Works in two steps. Handles marked resChanged are first converted back into rec.data; then, if
// anything changed, the whole fork is rebuilt from the records and written. An edit that was not
// announced with ChangedResource is therefore not picked up. `changed` is cleared only after a
// successful write, so a failed save is tried again at the next update or close.
OSErr update_file(ResFile* f)
{
    for (auto& e : f->entries) {
        if ((e->rec.attributes & resChanged) && e->handle) {
            std::string bytes;
            if (OSErr err = stored_bytes_of(e.get(), &bytes))
                return err;
            e->rec.data = std::move(bytes);
            e->rec.attributes &= ~resChanged;
            f->changed = true;
        }
    }
    if (!f->changed)
        return noErr;
    // Tested only once there is something to write, so updating or closing an unchanged read-only
    // file gives no error.
    if (f->readOnly)
        return wrPermErr;
    lv::ResourceForkImage image;
    image.fileAttributes = f->attributes & ~UInt16(mapChanged);
    for (auto& e : f->entries)
        image.resources.push_back(e->rec);
    std::string bytes;
    if (OSErr err = lv::build_resource_fork(image, &bytes))
        return err;
    if (OSErr err = write_fork_bytes(f->path, f->dataFork, bytes))
        return err;
    f->changed = false;
    return noErr;
}

// A stored resource fork with no resources.
std::string empty_fork()
{
    // With no types the stored type count is 0xFFFF and the map has its smallest size, so the
    // result is 256 + 30 = 286 bytes, which parse_resource_fork reads back as an empty image.
    std::string bytes;
    lv::build_resource_fork({}, &bytes);
    return bytes;
}

// Gives a file an empty fork, creating the file if needed. An existing file is accepted when its
// fork is absent or empty; one with content gives dupFNErr, so for the data fork a file that
// already holds bytes is not overwritten.
void create_res_file(const std::string& path, OSType creator, OSType fileType, bool dataFork)
{
    struct stat st;
    bool exists = ::lstat(path.c_str(), &st) == 0;
    if (!exists) {
        // O_EXCL makes this fail if something else created the item after the lstat above, instead
        // of taking that item over.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            set_res_error(lv::os_error_from_errno(errno));
            return;
        }
        ::close(fd);
    } else if (S_ISDIR(st.st_mode)) {
        set_res_error(notAFileErr);
        return;
    }
    std::string existing;
    OSErr err = read_fork_bytes(path, dataFork, &existing);
    if (err == noErr && !existing.empty()) {
        set_res_error(dupFNErr);
        return;
    }
    if (dataFork) {
        err = lv::write_file_atomically(path, empty_fork());
    } else {
        lv::AppleDoubleContents sidecar;
        lv::read_sidecar(path, &sidecar);
        sidecar.resourceFork = empty_fork();
        // Type and creator go only to a file made here; an existing file keeps what its sidecar
        // says.
        if (!exists) {
            lv::store_be32(sidecar.finderInfo.data(), fileType);
            lv::store_be32(sidecar.finderInfo.data() + 4, creator);
        }
        err = lv::write_sidecar(path, sidecar);
    }
    // Takes back only what this call created; a file that was there before is left in place.
    if (err != noErr && !exists)
        ::unlink(path.c_str());
    set_res_error(err);
}

// An absent or empty fork name selects the data fork. Any other name selects the resource fork,
// whatever its text, which is not looked at.
bool is_data_fork_name(UniCharCount forkNameLength, const UniChar* forkName)
{
    return forkNameLength == 0 || !forkName;
}

}

// ---- The chain ----------------------------------------------------------------------------

OSErr ResError() { return state().error; }

ResFileRefNum CurResFile()
{
    ensure_application_file();
    set_res_error(noErr);
    return state().current;
}

void UseResFile(ResFileRefNum refNum)
{
    ensure_application_file();
    ResFile* f = file_by_refnum(refNum);
    if (!f) {
        set_res_error(resFNotFound);
        return;
    }
    // Stores the file's own number, not the argument, so kSystemResFile becomes the real number of
    // the bottom file.
    state().current = f->refNum;
    set_res_error(noErr);
}

ResFileRefNum HomeResFile(Handle theResource)
{
    Entry* e = entry_for(theResource);
    if (!e)
        return kResFileNotOpened;
    set_res_error(noErr);
    return e->file->refNum;
}

void SetResLoad(Boolean load) { state().resLoad = load; }

// ---- Lookup ---------------------------------------------------------------------------------

Handle GetResource(ResType theType, ResID theID)
{
    return get_result(find_in_chain([&](const Entry& e) { return e.rec.type == theType && e.rec.id == theID; }));
}

Handle GetNamedResource(ResType theType, ConstStr255Param name)
{
    return get_result(find_in_chain([&](const Entry& e) { return e.rec.type == theType && name_matches(e, name); }));
}

Handle Get1Resource(ResType theType, ResID theID)
{
    return get_result(find_in(current_file(), [&](const Entry& e) { return e.rec.type == theType && e.rec.id == theID; }));
}

Handle Get1NamedResource(ResType theType, ConstStr255Param name)
{
    return get_result(
        find_in(current_file(), [&](const Entry& e) { return e.rec.type == theType && name_matches(e, name); }));
}

Handle Get1IndResource(ResType theType, SInt16 index)
{
    // Counts only entries of the wanted type, since && skips the increment for the others. For
    // entries of types A, B, A, index 2 of A gives the third entry. The first match counts as 1,
    // so index 0 ends as resNotFound.
    SInt16 n = 0;
    return get_result(find_in(current_file(), [&](const Entry& e) { return e.rec.type == theType && ++n == index; }));
}

Handle GetIndResource(ResType theType, SInt16 index)
{
    // One counter runs through all the files searched: with two such resources in the current file
    // and one in the file below, index 3 is the one below.
    SInt16 n = 0;
    return get_result(find_in_chain([&](const Entry& e) { return e.rec.type == theType && ++n == index; }));
}

SInt16 Count1Resources(ResType theType)
{
    ResFile* f = current_file();
    set_res_error(noErr);
    if (!f)
        return 0;
    return SInt16(std::count_if(f->entries.begin(), f->entries.end(), [&](auto& e) { return e->rec.type == theType; }));
}

SInt16 CountResources(ResType theType)
{
    SInt16 n = 0;
    // The predicate never accepts, so the walk reaches the bottom of the chain. A type and ID
    // present in two files counts twice, although GetResource would give only the upper one.
    find_in_chain([&](const Entry& e) {
        n += e.rec.type == theType;
        return false;
    });
    set_res_error(noErr);
    return n;
}

namespace {
// Lists each type once, in the order it is first met. The counting and the indexed calls both use
// this list, so indexes from 1 to the count are valid as long as no file or resource changes in
// between.
std::vector<ResType> types_of(bool wholeChain)
{
    std::vector<ResType> types;
    auto add = [&](const Entry& e) {
        if (std::find(types.begin(), types.end(), e.rec.type) == types.end())
            types.push_back(e.rec.type);
        return false;
    };
    if (wholeChain)
        find_in_chain(add);
    else
        find_in(current_file(), add);
    set_res_error(noErr);
    return types;
}
}

SInt16 Count1Types() { return SInt16(types_of(false).size()); }
SInt16 CountTypes() { return SInt16(types_of(true).size()); }

void Get1IndType(ResType* theType, SInt16 index)
{
    auto types = types_of(false);
    *theType = (index >= 1 && std::size_t(index) <= types.size()) ? types[index - 1] : 0;
}

void GetIndType(ResType* theType, SInt16 index)
{
    auto types = types_of(true);
    *theType = (index >= 1 && std::size_t(index) <= types.size()) ? types[index - 1] : 0;
}

namespace {
// Tries the IDs in rising order and takes the first one `taken` denies. The loop ends before 32767
// so that the signed 16-bit ++id cannot overflow.
template<typename Finder>
ResID unique_id(Finder taken)
{
    // IDs below 128 are reserved for the system.
    for (ResID id = 128; id < 32767; ++id)
        if (!taken(id))
            return id;
    return 32767;
}
}

ResID UniqueID(ResType theType)
{
    return unique_id([&](ResID id) {
        return find_in_chain([&](const Entry& e) { return e.rec.type == theType && e.rec.id == id; }) != nullptr;
    });
}

ResID Unique1ID(ResType theType)
{
    ResFile* f = current_file();
    return unique_id([&](ResID id) {
        return find_in(f, [&](const Entry& e) { return e.rec.type == theType && e.rec.id == id; }) != nullptr;
    });
}

// ---- Information and attributes --------------------------------------------------------------

void GetResInfo(Handle theResource, ResID* theID, ResType* theType, Str255 name)
{
    Entry* e = entry_for(theResource);
    if (!e)
        return;
    if (theID)
        *theID = e->rec.id;
    if (theType)
        *theType = e->rec.type;
    if (name)
        lv::set_pstring(name, e->rec.hasName ? e->rec.name : std::string());
    set_res_error(noErr);
}

// A null name keeps the present one, while an empty name gives the resource an empty name;
// AddResource treats both as no name. Only the map changes, so `changed` is set and the entry's
// resChanged bit is not.
void SetResInfo(Handle theResource, ResID theID, ConstStr255Param name)
{
    Entry* e = entry_for(theResource, resProtected);
    if (!e)
        return;
    e->rec.id = theID;
    if (name) {
        e->rec.hasName = true;
        e->rec.name = lv::pstring_to_std(name);
    }
    e->file->changed = true;
    set_res_error(noErr);
}

ResAttributes GetResAttrs(Handle theResource)
{
    Entry* e = entry_for(theResource);
    if (!e)
        return 0;
    set_res_error(noErr);
    return e->rec.attributes;
}

void SetResAttrs(Handle theResource, ResAttributes attrs)
{
    Entry* e = entry_for(theResource);
    if (!e)
        return;
    e->rec.attributes = UInt8(attrs);
    e->file->changed = true;
    set_res_error(noErr);
}

// Measures the stored bytes, not the handle: a resource just added counts 0 until WriteResource or
// an update has converted it.
long GetResourceSizeOnDisk(Handle theResource)
{
    Entry* e = entry_for(theResource);
    if (!e)
        return -1;
    set_res_error(noErr);
    return long(e->rec.data.size());
}

long GetMaxResourceSize(Handle theResource)
{
    Entry* e = entry_for(theResource);
    if (!e)
        return -1;
    set_res_error(noErr);
    // An empty handle counts as 0, so the stored size decides; a handle that the program has
    // enlarged counts with its new size.
    long inMemory = *theResource ? long(GetHandleSize(theResource)) : 0;
    return std::max(inMemory, long(e->rec.data.size()));
}

void LoadResource(Handle theResource)
{
    Entry* e = entry_for(theResource);
    if (!e)
        return;
    // Bytes already in memory are left alone, so a repeated call cannot overwrite edits with the
    // stored version.
    if (*theResource) {
        set_res_error(noErr);
        return;
    }
    ReallocateHandle(theResource, Size(e->rec.data.size()));
    // A null pointer is a failure only when there are bytes to hold; a resource of length zero
    // needs no memory.
    if (MemError() != noErr || (!*theResource && !e->rec.data.empty())) {
        set_res_error(memFullErr);
        return;
    }
    if (!e->rec.data.empty()) {
        std::memcpy(*theResource, e->rec.data.data(), e->rec.data.size());
        OSStatus err = CoreEndianFlipData(kCoreEndianResourceManagerDomain, e->rec.type, e->rec.id, *theResource,
            ByteCount(e->rec.data.size()), false);
        set_res_error(OSErr(err));
        return;
    }
    set_res_error(noErr);
}

void ReleaseResource(Handle theResource)
{
    // A changed resource stays: releasing it would lose the change before it is written.
    Entry* e = entry_for(theResource, resChanged);
    if (!e)
        return;
    // Unlinked while the handle still exists, since forget_handle needs its ref and clears its
    // resource bit.
    forget_handle(e);
    DisposeHandle(theResource);
    set_res_error(noErr);
}

// The handle lives on as ordinary memory of the caller. The entry stays in the file, so the next
// Get call makes a fresh copy from rec.data.
void DetachResource(Handle theResource)
{
    Entry* e = entry_for(theResource, resChanged);
    if (!e)
        return;
    forget_handle(e);
    set_res_error(noErr);
}

// ---- Changing files ----------------------------------------------------------------------------

void AddResource(Handle theData, ResType theType, ResID theID, ConstStr255Param name)
{
    ResFile* f = current_file();
    // A handle that already belongs to a resource is refused, because State::handles keeps one
    // entry for each handle. On any refusal theData stays with the caller; on success CloseResFile
    // will dispose of it.
    if (!f || !theData || entry_of(theData) || !lv::is_live_handle(theData)) {
        set_res_error(addResFailed);
        return;
    }
    if (f->readOnly) {
        set_res_error(addResFailed);
        return;
    }
    auto e = std::make_unique<Entry>();
    e->file = f;
    e->rec.type = theType;
    e->rec.id = theID;
    if (name && name[0]) {
        e->rec.hasName = true;
        e->rec.name = lv::pstring_to_std(name);
    }
    // At first the bytes exist only in the handle, with rec.data empty; this bit makes the next
    // update or WriteResource fetch them.
    e->rec.attributes = resChanged;
    e->handle = theData;
    HSetRBit(theData);
    state().handles[theData.ref()] = e.get();
    f->entries.push_back(std::move(e));
    f->changed = true;
    set_res_error(noErr);
}

// Marks the resource but converts nothing yet, so edits made between this call and the next update
// are saved too.
void ChangedResource(Handle theResource)
{
    Entry* e = entry_for(theResource, resProtected);
    if (!e)
        return;
    e->rec.attributes |= resChanged;
    e->file->changed = true;
    set_res_error(noErr);
}

void RemoveResource(Handle theResource)
{
    Entry* e = entry_for(theResource, resProtected, rmvResFailed, rmvResFailed);
    if (!e)
        return;
    // Kept aside because the erase below destroys the entry, and e->file with it. The handle is
    // not disposed of and stays with the caller as ordinary memory.
    ResFile* f = e->file;
    forget_handle(e);
    f->entries.erase(std::find_if(f->entries.begin(), f->entries.end(), [&](auto& p) { return p.get() == e; }));
    f->changed = true;
    set_res_error(noErr);
}

// Fixes the present bytes in rec.data. Clearing resChanged lets the resource be released before
// the disk write, and means that a later edit needs ChangedResource again.
void WriteResource(Handle theResource)
{
    Entry* e = entry_for(theResource);
    if (!e)
        return;
    if (!(e->rec.attributes & resChanged) || !*theResource) {
        set_res_error(noErr);
        return;
    }
    if (e->file->readOnly) {
        set_res_error(wrPermErr);
        return;
    }
    std::string bytes;
    if (OSErr err = stored_bytes_of(e, &bytes)) {
        set_res_error(err);
        return;
    }
    e->rec.data = std::move(bytes);
    e->rec.attributes &= ~resChanged;
    e->file->changed = true; // the file itself is rewritten by UpdateResFile or CloseResFile
    set_res_error(noErr);
}

void UpdateResFile(ResFileRefNum refNum)
{
    ResFile* f = file_by_refnum(refNum);
    if (!f) {
        set_res_error(resFNotFound);
        return;
    }
    set_res_error(update_file(f));
}

SInt16 GetResFileAttrs(ResFileRefNum refNum)
{
    ResFile* f = file_by_refnum(refNum);
    if (!f) {
        set_res_error(resFNotFound);
        return 0;
    }
    set_res_error(noErr);
    return SInt16(f->attributes | (f->changed ? mapChanged : 0));
}

void SetResFileAttrs(ResFileRefNum refNum, SInt16 attrs)
{
    ResFile* f = file_by_refnum(refNum);
    if (!f) {
        set_res_error(resFNotFound);
        return;
    }
    f->attributes = UInt16(attrs) & ~UInt16(mapChanged);
    // Passing mapChanged forces a rewrite at the next update even if nothing was edited. Leaving
    // it out does not cancel a rewrite that is already due.
    if (attrs & mapChanged)
        f->changed = true;
    set_res_error(noErr);
}

// ---- Files -------------------------------------------------------------------------------------

void FSpCreateResFile(const FSSpec* fileSpec, OSType creator, OSType fileType, ScriptCode)
{
    std::string path;
    if (!fileSpec || lv::resolve_item(fileSpec->vRefNum, fileSpec->parID, fileSpec->name, &path) != noErr) {
        set_res_error(fileSpec ? dirNFErr : paramErr);
        return;
    }
    create_res_file(path, creator, fileType, false);
}

ResFileRefNum FSpOpenResFile(const FSSpec* fileSpec, SInt8 permission)
{
    ensure_application_file();
    std::string path;
    if (!fileSpec || lv::resolve_item(fileSpec->vRefNum, fileSpec->parID, fileSpec->name, &path) != noErr) {
        set_res_error(fileSpec ? dirNFErr : paramErr);
        return kResFileNotOpened;
    }
    ResFileRefNum ref;
    // open_file sets `ref` to kResFileNotOpened before anything else, so a failure returns that
    // value.
    set_res_error(open_file(path, false, permission, &ref, false));
    return ref;
}

OSErr FSCreateResourceFile(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name, UInt32 whichInfo,
    const void* catalogInfo, UniCharCount forkNameLength, const UniChar* forkName, FSRef* newRef, FSSpec* newSpec)
{
    FSRef ref;
    // Success here means the name is taken. Unlike FSpCreateResFile, this call therefore does not
    // add a fork to an existing file.
    OSErr err = FSMakeFSRefUnicode(parentRef, nameLength, name, 0, &ref);
    if (err == noErr) {
        set_res_error(dupFNErr);
        return dupFNErr;
    }
    std::string parent = parentRef ? lv::path_from_ref(*parentRef) : std::string();
    if (parent.empty())
        return errFSBadFSRef;
    std::string diskName = lv::utf16_to_utf8(std::u16string_view(reinterpret_cast<const char16_t*>(name), nameLength));
    // A Mac file name may contain a slash, which separates folders in a path, so "a/b" is stored
    // as "a:b".
    std::replace(diskName.begin(), diskName.end(), '/', ':');
    if (diskName.empty() || diskName == "." || diskName == ".." || diskName.find('\0') != std::string::npos)
        return bdNamErr;
    std::string path = (parent == "/" ? "" : parent) + "/" + diskName;
    // create_res_file returns nothing and reports through ResError, which is read back below.
    create_res_file(path, 0, 0, is_data_fork_name(forkNameLength, forkName));
    if (ResError() != noErr)
        return ResError();
    return lv::describe_new_item(path, newRef, newSpec);
}

OSErr FSOpenResourceFile(const FSRef* ref, UniCharCount forkNameLength, const UniChar* forkName, SInt8 permissions,
    ResFileRefNum* refNum)
{
    ensure_application_file();
    std::string path = ref ? lv::path_from_ref(*ref) : std::string();
    if (path.empty() || !refNum)
        return paramErr;
    OSErr err = open_file(path, is_data_fork_name(forkNameLength, forkName), permissions, refNum, false);
    set_res_error(err);
    return err;
}

ResFileRefNum FSOpenResFile(const FSRef* ref, SInt8 permission)
{
    ensure_application_file();
    std::string path = ref ? lv::path_from_ref(*ref) : std::string();
    if (path.empty()) {
        set_res_error(paramErr);
        return kResFileNotOpened;
    }
    ResFileRefNum out;
    set_res_error(open_file(path, false, permission, &out, false));
    return out;
}

void CloseResFile(ResFileRefNum refNum)
{
    State& s = state();
    if (refNum == kSystemResFile) {
        set_res_error(noErr); // the bottom of the chain stays open
        return;
    }
    int index = chain_index(refNum);
    if (index < 0) {
        set_res_error(resFNotFound);
        return;
    }
    ResFile* f = s.chain[index].get();
    // Must come before the handles are disposed of, because changed bytes may exist only in them.
    OSErr err = update_file(f);
    for (auto& e : f->entries) {
        if (e->handle) {
            Handle h = e->handle;
            forget_handle(e.get());
            DisposeHandle(h);
        }
    }
    // Worked out before the erase below, which destroys `f`.
    bool wasCurrent = s.current == f->refNum;
    if (f->refNum == s.applicationRefNum)
        s.applicationRefNum = kResFileNotOpened;
    s.chain.erase(s.chain.begin() + index);
    // The file below takes over: with three files open, closing the one at index 2 makes index 1
    // current. Closing the bottom file instead passes to the one that moved down to index 0.
    if (wasCurrent)
        s.current = s.chain.empty() ? kResFileNotOpened : s.chain[std::max(index - 1, 0)]->refNum;
    set_res_error(err);
}

// ---- Strings -------------------------------------------------------------------------------------

void GetIndString(Str255 theString, SInt16 strListID, SInt16 index)
{
    // Set first, so that each early return below leaves the caller an empty string.
    theString[0] = 0;
    Handle h = GetResource(FOUR_CHAR_CODE("STR#"), strListID);
    if (!h || !*h)
        return;
    // 'STR#' stays big-endian in memory: a count, then packed length-prefixed strings.
    const UInt8* p = reinterpret_cast<const UInt8*>(*h);
    std::size_t size = std::size_t(GetHandleSize(h));
    if (size < 2 || index < 1)
        return;
    SInt16 count = SInt16(lv::load_be16(p));
    if (index > count)
        return;
    // Skips index - 1 strings by their length bytes. For the bytes 0 2, 2 'a' 'b', 1 'c' and index
    // 2, `at` goes from 2 to 5, where the length is 1, and 5 + 1 + 1 = 7 just fits the size.
    std::size_t at = 2;
    for (SInt16 i = 1; i < index; ++i) {
        if (at >= size)
            return;
        at += std::size_t(p[at]) + 1;
    }
    // The length byte and the text after it must both lie inside the handle; a damaged list gives
    // an empty string, not a read past its end.
    if (at >= size || at + 1 + p[at] > size)
        return;
    std::memcpy(theString, p + at, std::size_t(p[at]) + 1);
}

StringHandle GetString(SInt16 stringID)
{
    return StringHandle(GetResource(FOUR_CHAR_CODE("STR "), stringID));
}

// ---- Linux side -----------------------------------------------------------------------------------

ResFileRefNum lv::application_resource_file()
{
    ensure_application_file();
    return state().applicationRefNum;
}

// Closes and reads the application's file again. Closing disposes of the handles loaded from it,
// so callers must fetch such resources anew.
void lv::reopen_application_resources()
{
    State& s = state();
    if (s.applicationRefNum != kResFileNotOpened)
        CloseResFile(s.applicationRefNum);
    s.applicationTried = false;
    ensure_application_file();
}

ResFileRefNum lv::open_resource_file(const std::string& path, bool dataFork, SInt8 permission)
{
    ensure_application_file();
    ResFileRefNum ref;
    set_res_error(open_file(path, dataFork, permission, &ref, false));
    return ref;
}
