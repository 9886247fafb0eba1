/*
 * Keeps one process-wide scrap, g_scrap, and joins it to the desktop clipboard through Qt.
 * Clearing the scrap starts a new generation and places a ScrapMimeData on the clipboard; that
 * object holds no data, only the generation, and reads g_scrap when asked. In the other direction,
 * GetCurrentScrap takes in a clipboard set by another program as flavours, which also starts a new
 * generation. The remaining scrap calls check their reference against that number, so a caller
 * gets the current scrap first. Promised flavours stay without data until keep_promise runs the
 * keeper, which answers by calling PutScrapFlavor on the same scrap.
 */
#include "platform/toolbox/Scrap.h"

#include "platform/core/MacRoman.h"
#include "platform/toolbox/Clipboard_p.h"
#include "platform/toolbox/WindowHost.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>

namespace {

struct Flavor {
    ScrapFlavorFlags flags = 0;
    std::optional<std::string> data;  // empty while promised
};

// The scrap as this program sees it. `generation` is the reference handed out: a clear
// here or a change of the desktop clipboard makes a new one.
struct ScrapState {
    // Starts at 1 so that the first reference is not a null pointer.
    uintptr_t generation = 1;
    std::map<ScrapFlavorType, Flavor> flavors;
    ScrapPromiseKeeperUPP keeper = nullptr;
    const void* keeperData = nullptr;
    bool keeping = false;  // a keeper is running (it may put data, never recurse)
};

ScrapState g_scrap;

// A reference is just the generation number in a pointer's type; it points at nothing and must not
// be dereferenced.
ScrapRef ref_of(uintptr_t generation) { return reinterpret_cast<ScrapRef>(generation); }

constexpr ScrapFlavorType kPNG = FOUR_CHAR_CODE("PNGf");
constexpr ScrapFlavorType kTIFF = FOUR_CHAR_CODE("TIFF");
constexpr ScrapFlavorType kUTF8 = FOUR_CHAR_CODE("utf8");
constexpr ScrapFlavorType kText = FOUR_CHAR_CODE("TEXT");
const char kOwnPrefix[] = "application/x-lettrovane-scrap-";

// Reverses the last branch of scrap_mime_type: the prefix followed by exactly eight lowercase
// hexadecimal digits. A different length, an uppercase digit or another character yields no
// flavour. sizeof counts the prefix's terminating zero, hence the - 1.
std::optional<ScrapFlavorType> flavor_of_own_type(const QString& type)
{
    const std::string t = type.toStdString();
    if (t.rfind(kOwnPrefix, 0) != 0 || t.size() != sizeof kOwnPrefix - 1 + 8)
        return std::nullopt;
    unsigned value = 0;
    for (char c : t.substr(sizeof kOwnPrefix - 1)) {
        int digit = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
        if (digit < 0)
            return std::nullopt;
        // Each digit shifts in four bits: "0000001a" reaches 1 and then 1 * 16 + 10 = 26.
        value = value << 4 | unsigned(digit);
    }
    return ScrapFlavorType(value);
}

QString from_roman(const std::string& bytes) { return QString::fromStdString(lv::mac_roman_to_utf8(bytes)); }

std::string to_roman(const QString& s) { return lv::utf8_to_mac_roman(s.toStdString()); }

bool keep_promise(ScrapFlavorType flavor);

// What this program offers the desktop: read at the moment another program asks, so a
// promised flavour is rendered then.
class ScrapMimeData : public QMimeData {
public:
    // The generation is fixed at construction. Once g_scrap moves on, this object reports no
    // formats and no data, even if the clipboard still holds it.
    explicit ScrapMimeData(uintptr_t generation) : m_generation(generation) {}
    uintptr_t generation() const { return m_generation; }

    QStringList formats() const override
    {
        QStringList out;
        if (m_generation != g_scrap.generation)
            return out;
        for (const auto& [type, flavor] : g_scrap.flavors) {
            // Sender-only flavours stay readable through the scrap calls here but are not
            // announced to the desktop.
            if (flavor.flags & kScrapFlavorMaskSenderOnly)
                continue;
            QString mime = QString::fromStdString(lv::scrap_mime_type(type));
            if (!out.contains(mime))
                out << mime;
            // A 'utf8' flavour alone is also announced as plain "text/plain", for programs that
            // ask only for that. The contains checks keep the list free of duplicates when 'TEXT'
            // is present too.
            if (type == kUTF8 || type == kText) {
                if (!out.contains("text/plain"))
                    out << "text/plain";
            }
        }
        return out;
    }
    bool hasFormat(const QString& mime) const override { return formats().contains(mime); }

protected:
    QVariant retrieveData(const QString& mime, QMetaType) const override
    {
        if (m_generation != g_scrap.generation)
            return {};
        // Fetches one flavour's bytes, running the keeper for a promise. The lookup is repeated
        // afterwards because the keeper may have changed the map.
        auto bytes = [](ScrapFlavorType type) -> std::optional<std::string> {
            auto it = g_scrap.flavors.find(type);
            if (it == g_scrap.flavors.end())
                return std::nullopt;
            if (!it->second.data && !keep_promise(type))
                return std::nullopt;
            it = g_scrap.flavors.find(type);
            if (it == g_scrap.flavors.end() || !it->second.data)
                return std::nullopt;
            return it->second.data;
        };
        // The prefix test covers both "text/plain" and the form with a charset. Either one gets
        // UTF-8: the 'utf8' flavour as it is, or else 'TEXT' converted from Mac Roman.
        if (mime.startsWith("text/plain")) {
            if (auto utf8 = bytes(kUTF8))
                return QByteArray(utf8->data(), qsizetype(utf8->size()));
            if (auto roman = bytes(kText))
                return from_roman(*roman).toUtf8();
            return {};
        }
        if (mime == "image/png") {
            if (auto png = bytes(kPNG))
                return QByteArray(png->data(), qsizetype(png->size()));
            return {};
        }
        if (auto own = flavor_of_own_type(mime))
            if (auto data = bytes(*own))
                return QByteArray(data->data(), qsizetype(data->size()));
        return {};
    }

private:
    uintptr_t m_generation;
};

// Null without a window system; callers then work on the process scrap alone.
QClipboard* desktop_clipboard()
{
    if (!lv::host_available())
        return nullptr;
    return QGuiApplication::clipboard();
}

// Set when the desktop clipboard is this program's; its data is read from g_scrap.
QPointer<ScrapMimeData> g_offered;
// The foreign clipboard object already taken in. It is compared by address only and never read
// through, since the clipboard may have deleted it.
const QMimeData* g_seenForeign = nullptr;
bool g_watching = false;

void watch_clipboard(QClipboard* clipboard)
{
    // One connection serves the whole process; a second would only repeat the same work.
    if (g_watching)
        return;
    g_watching = true;
    QObject::connect(clipboard, &QClipboard::dataChanged, [] {
        const QMimeData* now = QGuiApplication::clipboard()->mimeData();
        if (g_offered && now == g_offered.data())
            return;
        // Another program (or another part of this one, through Qt) replaced it.
        g_offered = nullptr;
        // Forgetting the address makes the next adopt_foreign read the clipboard again, even if
        // the new object lies at the old address.
        g_seenForeign = nullptr;
    });
}

// Takes in the clipboard of another program as flavours, once for each change.
void adopt_foreign(QClipboard* clipboard)
{
    const QMimeData* data = clipboard->mimeData();
    // Nothing to take in when the clipboard is empty-handed, holds this program's own offer, or
    // was adopted before. Without the last test every GetCurrentScrap would start a new generation
    // and make earlier references fail.
    if (!data || (g_offered && data == g_offered.data()) || data == g_seenForeign)
        return;
    g_seenForeign = data;
    // The old flavours and their keeper belong to the scrap that was replaced, so they go together
    // with its references.
    ++g_scrap.generation;
    g_scrap.flavors.clear();
    g_scrap.keeper = nullptr;
    g_scrap.keeperData = nullptr;
    for (const QString& format : data->formats()) {
        if (auto own = flavor_of_own_type(format)) {
            QByteArray b = data->data(format);
            g_scrap.flavors[*own] = Flavor { 0, std::string(b.constData(), std::size_t(b.size())) };
        }
    }
    if (data->hasFormat("image/png")) {
        QByteArray b = data->data("image/png");
        if (!b.isEmpty())
            g_scrap.flavors[kPNG] = Flavor { 0, std::string(b.constData(), std::size_t(b.size())) };
    }
    // Both text flavours are derived from the same string, so a reader of either finds text. They
    // are written last and replace a 'utf8' or 'TEXT' entry made from an own-type format above.
    if (data->hasText()) {
        QString text = data->text();
        QByteArray utf8 = text.toUtf8();
        g_scrap.flavors[kUTF8] = Flavor { 0, std::string(utf8.constData(), std::size_t(utf8.size())) };
        g_scrap.flavors[kText] = Flavor { 0, to_roman(text) };
    }
}

void sync_current()
{
    if (QClipboard* clipboard = desktop_clipboard()) {
        watch_clipboard(clipboard);
        adopt_foreign(clipboard);
    }
}

// Makes sure a flavour has its data. True means that the entry exists and its data is filled in,
// so callers may dereference it.
bool keep_promise(ScrapFlavorType flavor)
{
    auto it = g_scrap.flavors.find(flavor);
    if (it == g_scrap.flavors.end())
        return false;
    if (it->second.data)
        return true;
    // While a keeper runs, a request for another promised flavour fails here instead of starting a
    // nested keeper call.
    if (!g_scrap.keeper || g_scrap.keeping)
        return false;
    g_scrap.keeping = true;
    (void)g_scrap.keeper(ref_of(g_scrap.generation), flavor, const_cast<void*>(g_scrap.keeperData));
    g_scrap.keeping = false;
    // The keeper's status is ignored; what counts is whether it put the data. The entry is looked
    // up afresh because the keeper can alter the map.
    it = g_scrap.flavors.find(flavor);
    return it != g_scrap.flavors.end() && it->second.data;
}

bool valid(ScrapRef scrap) { return scrap == ref_of(g_scrap.generation); }

}

std::string lv::mac_roman_from(const QString& text) { return to_roman(text); }

// Turns dropped data into items. Each local file becomes an item of its own, and if there is at
// least one, images and text in the same drop are ignored.
std::vector<lv::DropItem> lv::drop_items_from_mime(const QMimeData& data, Point global)
{
    std::vector<DropItem> items;
    // A one-pixel rectangle at the drop point, in the order top, left, bottom, right: v 10 and h
    // 20 give 10, 20, 11, 21.
    const Rect at { global.v, global.h, SInt16(global.v + 1), SInt16(global.h + 1) };
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile())
            continue;
        const QByteArray path = url.toLocalFile().toUtf8();
        items.push_back(DropItem { { { FOUR_CHAR_CODE("furl"), std::string(path.constData(), std::size_t(path.size())) } }, at });
    }
    if (!items.empty())
        return items;
    // Only the first kind found is used: PNG, then TIFF, then text. Text makes one item with two
    // flavours, not two items.
    if (data.hasFormat("image/png")) {
        const QByteArray png = data.data("image/png");
        items.push_back(DropItem { { { kPNG, std::string(png.constData(), std::size_t(png.size())) } }, at });
    } else if (data.hasFormat("image/tiff")) {
        const QByteArray tiff = data.data("image/tiff");
        items.push_back(DropItem { { { kTIFF, std::string(tiff.constData(), std::size_t(tiff.size())) } }, at });
    } else if (data.hasText()) {
        const QString text = data.text();
        const QByteArray utf8 = text.toUtf8();
        items.push_back(DropItem { { { kUTF8, std::string(utf8.constData(), std::size_t(utf8.size())) },
                                       { kText, to_roman(text) } },
            at });
    }
    return items;
}

std::string lv::scrap_mime_type(ScrapFlavorType flavor)
{
    if (flavor == kPNG)
        return "image/png";
    if (flavor == kUTF8)
        return "text/plain;charset=utf-8";
    if (flavor == kText)
        return "text/plain";
    // Eight digits and the terminating zero. The zero padding gives the fixed length that
    // flavor_of_own_type requires.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", unsigned(flavor));
    return std::string(kOwnPrefix) + hex;
}

OSStatus GetCurrentScrap(ScrapRef* scrap)
{
    if (!scrap)
        return paramErr;
    // This is where foreign clipboard changes enter the scrap. An older reference therefore starts
    // to fail once this call has noticed the change, not at the moment of the change.
    sync_current();
    *scrap = ref_of(g_scrap.generation);
    return noErr;
}

OSStatus ClearCurrentScrap()
{
    // Raised before the offer is built, so that the offer carries the new number and references
    // handed out earlier stop working.
    ++g_scrap.generation;
    g_scrap.flavors.clear();
    g_scrap.keeper = nullptr;
    g_scrap.keeperData = nullptr;
    if (QClipboard* clipboard = desktop_clipboard()) {
        watch_clipboard(clipboard);
        auto* offer = new ScrapMimeData(g_scrap.generation);
        // Set before setMimeData, so that a change signal sent during that call recognises the
        // offer as this program's own.
        g_offered = offer;
        clipboard->setMimeData(offer);  // the clipboard owns it
        g_seenForeign = nullptr;
    }
    return noErr;
}

// Does not run the keeper: a promised flavour reports its flags like any other. A null flags
// pointer makes this a plain test for presence.
OSStatus GetScrapFlavorFlags(ScrapRef scrap, ScrapFlavorType flavor, ScrapFlavorFlags* flags)
{
    if (!valid(scrap))
        return badScrapRefErr;
    auto it = g_scrap.flavors.find(flavor);
    if (it == g_scrap.flavors.end())
        return noTypeErr;
    if (flags)
        *flags = it->second.flags;
    return noErr;
}

OSStatus GetScrapFlavorSize(ScrapRef scrap, ScrapFlavorType flavor, Size* byteCount)
{
    if (!byteCount)
        return paramErr;
    *byteCount = 0;
    if (!valid(scrap))
        return badScrapRefErr;
    if (g_scrap.flavors.find(flavor) == g_scrap.flavors.end())
        return noTypeErr;
    // Measuring a promised flavour needs its data, so asking for the size already runs the keeper.
    // On failure the caller is left with the size 0 set above.
    if (!keep_promise(flavor))
        return scrapPromiseNotKeptErr;
    *byteCount = Size(g_scrap.flavors[flavor].data->size());
    return noErr;
}

OSStatus GetScrapFlavorData(ScrapRef scrap, ScrapFlavorType flavor, Size* byteCount, void* destination)
{
    // On entry *byteCount is the room at destination, on return the bytes copied. With no room,
    // destination may be null. A paramErr leaves *byteCount as it was; the later errors set it to
    // 0.
    if (!byteCount || *byteCount < 0 || (*byteCount > 0 && !destination))
        return paramErr;
    if (!valid(scrap)) {
        *byteCount = 0;
        return badScrapRefErr;
    }
    if (g_scrap.flavors.find(flavor) == g_scrap.flavors.end()) {
        *byteCount = 0;
        return noTypeErr;
    }
    if (!keep_promise(flavor)) {
        *byteCount = 0;
        return scrapPromiseNotKeptErr;
    }
    const std::string& data = *g_scrap.flavors[flavor].data;
    // A short buffer is not an error: with room for 4 bytes and a flavour of 10, four are copied
    // and 4 is answered.
    const Size n = std::min<Size>(*byteCount, Size(data.size()));
    if (n > 0)
        std::memcpy(destination, data.data(), std::size_t(n));
    *byteCount = n;
    return noErr;
}

OSStatus PutScrapFlavor(ScrapRef scrap, ScrapFlavorType flavor, ScrapFlavorFlags flags, Size byteCount,
    const void* data)
{
    if (!valid(scrap))
        return badScrapRefErr;
    // A promise stores an entry without data. try_emplace leaves an existing entry alone, so
    // promising a flavour twice, or after its data was put, answers duplicateScrapFlavorErr.
    if (byteCount == kScrapFlavorSizeUnknown && !data) {
        auto [it, added] = g_scrap.flavors.try_emplace(flavor, Flavor { flags, std::nullopt });
        return added ? OSStatus(noErr) : OSStatus(duplicateScrapFlavorErr);
    }
    // The unknown size of -1 together with a data pointer ends here as paramErr. A size of 0 is
    // accepted and stores an empty flavour, which counts as data and not as a promise.
    if (byteCount < 0 || (byteCount > 0 && !data))
        return paramErr;
    auto it = g_scrap.flavors.find(flavor);
    // Data may fulfil a promise; a flavour that has its data already is not replaced.
    if (it != g_scrap.flavors.end() && it->second.data)
        return duplicateScrapFlavorErr;
    // The bytes are copied, so the caller may free its buffer. The flags given now replace those
    // given with the promise.
    g_scrap.flavors[flavor] = Flavor { flags, std::string(static_cast<const char*>(data), std::size_t(byteCount)) };
    return noErr;
}

OSStatus SetScrapPromiseKeeper(ScrapRef scrap, ScrapPromiseKeeperUPP keeper, const void* userData)
{
    if (!valid(scrap))
        return badScrapRefErr;
    // One keeper serves the whole scrap, and a later call replaces it. userData is kept as a bare
    // pointer, so it must stay valid as long as promises may be asked for.
    g_scrap.keeper = keeper;
    g_scrap.keeperData = userData;
    return noErr;
}

OSStatus CallInScrapPromises()
{
    // A keeper may put several flavours in one call; those filled that way are skipped when their
    // turn comes.
    for (auto& [type, flavor] : g_scrap.flavors)
        if (!flavor.data)
            (void)keep_promise(type); // a promise its keeper cannot keep is simply not there
    // Unkept promises are removed in a second pass, after each has had its chance, so that the
    // first loop does not erase what it walks over.
    for (auto it = g_scrap.flavors.begin(); it != g_scrap.flavors.end();)
        it = it->second.data ? std::next(it) : g_scrap.flavors.erase(it);
    return noErr;
}

std::string lv::desktop_clipboard_data(const std::string& mimeType)
{
    QClipboard* clipboard = desktop_clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data)
        return {};
    // If the clipboard holds this program's own offer, this read goes through ScrapMimeData and
    // can run the promise keeper.
    QByteArray bytes = data->data(QString::fromStdString(mimeType));
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

std::vector<std::string> lv::desktop_clipboard_types()
{
    std::vector<std::string> out;
    QClipboard* clipboard = desktop_clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (data)
        for (const QString& f : data->formats())
            out.push_back(f.toStdString());
    return out;
}

bool lv::put_foreign_clipboard(const std::vector<std::pair<std::string, std::string>>& typesAndData)
{
    QClipboard* clipboard = desktop_clipboard();
    if (!clipboard)
        return false;
    // The clipboard takes ownership of the object made below. Its text, image and own-type formats
    // become flavours at the next GetCurrentScrap.
    watch_clipboard(clipboard);
    auto* data = new QMimeData;
    for (const auto& [type, bytes] : typesAndData)
        data->setData(QString::fromStdString(type), QByteArray(bytes.data(), qsizetype(bytes.size())));
    clipboard->setMimeData(data);
    // The change signal may come later: what the clipboard holds now is another program's.
    g_offered = nullptr;
    g_seenForeign = nullptr;
    return true;
}

void lv::reset_scrap()
{
    ++g_scrap.generation;
    g_scrap.flavors.clear();
    g_scrap.keeper = nullptr;
    g_scrap.keeperData = nullptr;
    g_scrap.keeping = false;
    // The desktop clipboard is emptied only while it still holds this program's offer; what
    // another program put there stays.
    if (g_offered && desktop_clipboard())
        QGuiApplication::clipboard()->clear();
    g_offered = nullptr;
    g_seenForeign = nullptr;
}
