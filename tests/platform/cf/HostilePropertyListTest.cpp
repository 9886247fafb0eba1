// Property lists from outside that are built to hurt the reader: nesting far deeper than
// any real list, shared references that expand without bound, and NULs in strings or
// keys. Each is refused with null, quickly and without touching libplist's weak spots.
#include "platform/cf/CoreFoundation.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void put_be(Bytes& out, std::uint64_t v, unsigned width)
{
    for (unsigned i = width; i-- > 0;)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

// A binary list from encoded objects (object 0 is the top); `refSize` is the width of
// the references the objects were encoded with.
Bytes binary_list(const std::vector<Bytes>& objects, unsigned refSize)
{
    Bytes out = { 'b', 'p', 'l', 'i', 's', 't', '0', '0' };
    std::vector<std::uint64_t> offsets;
    for (auto& o : objects) {
        offsets.push_back(out.size());
        out.insert(out.end(), o.begin(), o.end());
    }
    std::uint64_t table = out.size();
    unsigned offsetSize = table < 0x100 ? 1 : table < 0x10000 ? 2 : 4;
    for (auto at : offsets)
        put_be(out, at, offsetSize);
    out.insert(out.end(), 6, 0);
    out.push_back(std::uint8_t(offsetSize));
    out.push_back(std::uint8_t(refSize));
    put_be(out, objects.size(), 8);
    put_be(out, 0, 8);
    put_be(out, table, 8);
    return out;
}

// A container marker with its count (long counts follow as an integer object).
Bytes marker(std::uint8_t type, std::uint64_t count)
{
    if (count < 15)
        return { std::uint8_t(type << 4 | count) };
    Bytes b = { std::uint8_t(type << 4 | 0xF), 0x12 };
    put_be(b, count, 4);
    return b;
}

Bytes array_of(const std::vector<std::uint64_t>& refs, unsigned refSize)
{
    Bytes b = marker(0xA, refs.size());
    for (auto r : refs)
        put_be(b, r, refSize);
    return b;
}

Bytes ascii(const std::string& s)
{
    Bytes b = marker(0x5, s.size());
    b.insert(b.end(), s.begin(), s.end());
    return b;
}

Bytes utf16(const std::u16string& s)
{
    Bytes b = marker(0x6, s.size());
    for (char16_t c : s)
        put_be(b, c, 2);
    return b;
}

// A one-entry dictionary: key object 1, value object 2.
std::vector<Bytes> one_entry(Bytes key, Bytes value) { return { { 0xD1, 1, 2 }, key, value }; }

CFPropertyListRef read(const Bytes& b) { return lv::read_property_list({ b.data(), b.size() }); }
CFPropertyListRef read(const std::string& s)
{
    return lv::read_property_list({ reinterpret_cast<const std::uint8_t*>(s.data()), s.size() });
}

TEST(HostilePropertyList, DeepNestingIsRefusedWithoutExhaustingTheStack)
{
    constexpr std::uint64_t kDepth = 100000;
    std::vector<Bytes> objects;
    for (std::uint64_t i = 0; i < kDepth; ++i)
        objects.push_back(array_of({ i + 1 }, 4));
    objects.push_back(array_of({}, 4));
    EXPECT_EQ(read(binary_list(objects, 4)), nullptr);

    std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (std::uint64_t i = 0; i < kDepth; ++i)
        xml += "<array>";
    for (std::uint64_t i = 0; i < kDepth; ++i)
        xml += "</array>";
    xml += "</plist>";
    EXPECT_EQ(read(xml), nullptr);

    // Nesting of an ordinary depth still reads.
    std::vector<Bytes> shallow;
    for (std::uint64_t i = 0; i < 40; ++i)
        shallow.push_back(array_of({ i + 1 }, 1));
    shallow.push_back(ascii("leaf"));
    CFPropertyListRef ok = read(binary_list(shallow, 1));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(CFGetTypeID(ok), CFArrayGetTypeID());
    CFRelease(ok);
}

TEST(HostilePropertyList, SharedReferencesThatExpandWithoutBoundAreRefused)
{
    // Each level is an array naming the next level 14 times: 0.6 KB that would expand
    // to 14^35 values if every reference were copied.
    std::vector<Bytes> bomb;
    for (std::uint64_t level = 0; level < 35; ++level)
        bomb.push_back(array_of(std::vector<std::uint64_t>(14, level + 1), 1));
    bomb.push_back({ 0x09 });
    Bytes bytes = binary_list(bomb, 1);
    EXPECT_LT(bytes.size(), 640u);
    EXPECT_EQ(read(bytes), nullptr);

    // Sharing that stays small is ordinary (writers share equal strings) and reads.
    std::vector<Bytes> shared = { { 0xD2, 1, 2, 3, 3 }, ascii("a"), ascii("b"), ascii("same") };
    CFPropertyListRef d = read(binary_list(shared, 1));
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(CFGetTypeID(d), CFDictionaryGetTypeID());
    EXPECT_TRUE(CFEqual(CFDictionaryGetValue(static_cast<CFDictionaryRef>(d), CFSTR("b")), CFSTR("same")));
    CFRelease(d);
}

TEST(HostilePropertyList, DamagedBinaryStructureIsRefused)
{
    const std::vector<std::pair<const char*, std::vector<Bytes>>> cases = {
        { "reference past the last object", { array_of({ 7 }, 1) } },
        { "cycle", { array_of({ 1 }, 1), array_of({ 0 }, 1) } },
        { "key that is not a string", { { 0xD1, 1, 1 }, { 0x10, 5 } } },
        { "string longer than the file", { { 0x5E, 'a' } } },
        { "set", { { 0xC1, 0 } } },
    };
    for (auto& [name, objects] : cases)
        EXPECT_EQ(read(binary_list(objects, 1)), nullptr) << name;

    Bytes bytes = binary_list({ ascii("x") }, 1);
    Bytes badTable = bytes;
    badTable[badTable.size() - 1] = 0xF0; // offset table beyond the end
    EXPECT_EQ(read(badTable), nullptr);
    Bytes badOffset = bytes;
    badOffset[bytes.size() - 33] = 0xEE; // the one offset points into the trailer
    EXPECT_EQ(read(badOffset), nullptr);
    CFPropertyListRef ok = read(bytes);
    EXPECT_TRUE(ok && CFEqual(ok, CFSTR("x")));
    CFRelease(ok);
}

TEST(HostilePropertyList, NulInsideAStringOrKeyIsRefused)
{
    using namespace std::string_literals;
    const std::vector<std::pair<const char*, Bytes>> binary = {
        { "UTF-16 key", binary_list(one_entry(utf16(u"a\0b"s), ascii("v")), 1) },
        { "UTF-16 value", binary_list(one_entry(ascii("k"), utf16(u"v\0"s)), 1) },
        { "ASCII key", binary_list(one_entry(ascii("a\0b"s), ascii("v")), 1) },
    };
    for (auto& [name, bytes] : binary)
        EXPECT_EQ(read(bytes), nullptr) << name;
    const std::vector<std::string> xml = {
        "<plist><dict><key>a\0b</key><string>v</string></dict></plist>"s,
        "<plist><dict><key>k</key><string>v\0</string></dict></plist>"s,
        "<plist><dict><key>a&#0;b</key><string>v</string></dict></plist>",
        "<plist><string>&#x00;</string></plist>",
    };
    for (auto& text : xml)
        EXPECT_EQ(read(text), nullptr) << text.size();
    CFPropertyListRef ok = read(std::string("<plist><string>&#10;&#x41;</string></plist>"));
    EXPECT_TRUE(ok && CFEqual(ok, CFSTR("\nA")));
    CFRelease(ok);

    // Nor is such a string written, rather than cut short at the NUL.
    const UniChar chars[] = { 'a', 0, 'b' };
    CFStringRef s = CFStringCreateWithCharacters(nullptr, chars, 3);
    for (CFPropertyListFormat format : { kCFPropertyListXMLFormat_v1_0, kCFPropertyListBinaryFormat_v1_0 }) {
        EXPECT_EQ(CFPropertyListCreateData(nullptr, s, format, 0, nullptr), nullptr);
        CFMutableDictionaryRef d = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
            &kCFTypeDictionaryValueCallBacks);
        CFDictionarySetValue(d, s, kCFBooleanTrue);
        EXPECT_EQ(CFPropertyListCreateData(nullptr, d, format, 0, nullptr), nullptr);
        CFRelease(d);
    }
    CFRelease(s);
}

class HostilePreferences : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/lv-hostile-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        folder_ = tmpl;
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadOld_ = old != nullptr;
        if (old)
            old_ = old;
        setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
        lv::preferences_reset_cache();
        std::filesystem::create_directories(folder_ + "/lettrovane");
    }
    void TearDown() override
    {
        lv::preferences_reset_cache();
        if (hadOld_)
            setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(folder_);
    }
    std::string file() const { return folder_ + "/lettrovane/com.lettrovane.Lettrovane.plist"; }
    static std::string contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    std::string folder_, old_;
    bool hadOld_ = false;
};

TEST_F(HostilePreferences, AFileThatDoesNotReadIsSetAsideAndDefaultsAreUsed)
{
    using namespace std::string_literals;
    const std::string hostile = "<plist><dict><key>Grid\0Size</key><integer>9</integer></dict></plist>"s;
    std::ofstream(file(), std::ios::binary) << hostile;

    Boolean valid = true;
    EXPECT_EQ(CFPreferencesGetAppIntegerValue(CFSTR("GridSize"), kCFPreferencesCurrentApplication, &valid), 0);
    EXPECT_FALSE(valid);
    EXPECT_EQ(contents(file() + ".damaged"), hostile);

    // New values are written to a fresh file; the damaged one stays as it was.
    CFPreferencesSetAppValue(CFSTR("ShowRulers"), kCFBooleanTrue, kCFPreferencesCurrentApplication);
    ASSERT_TRUE(CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication));
    EXPECT_EQ(contents(file() + ".damaged"), hostile);
    lv::preferences_reset_cache();
    EXPECT_TRUE(CFPreferencesGetAppBooleanValue(CFSTR("ShowRulers"), kCFPreferencesCurrentApplication, &valid));

    // A second damaged file does not replace the first one set aside.
    std::ofstream(file(), std::ios::binary) << "bplist00 and then nothing";
    lv::preferences_reset_cache();
    EXPECT_FALSE(CFPreferencesGetAppBooleanValue(CFSTR("ShowRulers"), kCFPreferencesCurrentApplication, &valid));
    EXPECT_EQ(contents(file() + ".damaged"), hostile);
    EXPECT_EQ(contents(file() + ".damaged-2"), "bplist00 and then nothing");
}

}
