/*
 * Writes property lists in the XML and binary formats, reads them back, feeds the reader broken
 * bytes, and checks which preferences reach the disk. make_tree supplies one nested dictionary to
 * both the round-trip and the mutation test, and each of them releases it. The preference tests
 * point XDG_CONFIG_HOME at a temporary folder and then reset the cache, so that earlier values
 * held in memory do not answer for the new folder. A second reset between a synchronize and a read
 * turns that read into a check of the file itself.
 */
#include "platform/cf/CoreFoundation.h"
#include "support/ImagePredicate.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>

namespace {

// A tree with every property-list type, nested.
CFDictionaryRef make_tree()
{
    // The root goes to the caller with one reference to release. The standard callbacks make the
    // containers retain what is put into them.
    CFMutableDictionaryRef root
        = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    SInt32 negative = -12345;
    // 2^40 does not fit in 32 bits, so a format that narrowed integers would lose it.
    SInt64 large = 1LL << 40;
    // 0.1 has no exact binary form, so the XML text needs enough digits to give back the identical
    // double.
    double real = 0.1;
    CFNumberRef n1 = CFNumberCreate(nullptr, kCFNumberSInt32Type, &negative);
    CFNumberRef n2 = CFNumberCreate(nullptr, kCFNumberSInt64Type, &large);
    CFNumberRef n3 = CFNumberCreate(nullptr, kCFNumberDoubleType, &real);
    // Zero and 0xFF are not plain text, and '<' and '&' are XML markup, so bytes copied unencoded
    // into the XML would spoil it.
    const UInt8 bytes[] = { 0, 1, 2, 0xFF, '<', '&' };
    CFDataRef data = CFDataCreate(nullptr, bytes, sizeof bytes);
    // A whole number of seconds, because dates in XML lists carry no fraction and a fractional one
    // would come back unequal.
    CFDateRef date = CFDateCreate(nullptr, 700000000.0);
    // The literal is split before the 'e' because a hex escape takes every hex digit that follows:
    // \x9Fe would be read as one oversized character.
    CFStringRef text = CFStringCreateWithCString(nullptr, "Gr\xC3\xBC\xC3\x9F" "e <&> \"'", kCFStringEncodingUTF8);
    CFMutableArrayRef list = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    // The order matters to the outside check, which expects true at index 1 and the inner
    // dictionary at index 3.
    CFArrayAppendValue(list, n1);
    CFArrayAppendValue(list, kCFBooleanTrue);
    CFArrayAppendValue(list, kCFBooleanFalse);
    CFMutableDictionaryRef inner
        = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFDictionarySetValue(inner, CFSTR("real"), n3);
    CFArrayAppendValue(list, inner);
    CFDictionarySetValue(root, CFSTR("negative"), n1);
    CFDictionarySetValue(root, CFSTR("large"), n2);
    CFDictionarySetValue(root, CFSTR("data"), data);
    CFDictionarySetValue(root, CFSTR("date"), date);
    CFDictionarySetValue(root, CFSTR("text"), text);
    CFDictionarySetValue(root, CFSTR("list"), list);
    // The containers hold their own references, so dropping the creator's leaves the root as sole
    // owner, and releasing the root frees the whole tree. The casts give the list a single element
    // type.
    for (CFTypeRef r : { CFTypeRef(n1), CFTypeRef(n2), CFTypeRef(n3), CFTypeRef(data), CFTypeRef(date), CFTypeRef(text),
             CFTypeRef(list), CFTypeRef(inner) })
        CFRelease(r);
    return root;
}

class PropertyListFormats : public ::testing::TestWithParam<CFPropertyListFormat> { };

TEST_P(PropertyListFormats, RoundTripKeepsEveryValue)
{
    CFDictionaryRef tree = make_tree();
    CFErrorRef error = nullptr;
    CFDataRef data = CFPropertyListCreateData(nullptr, tree, GetParam(), 0, &error);
    ASSERT_NE(data, nullptr);
    // Zero is neither of the two formats tested, so a match below shows that the reader filled
    // this in.
    CFPropertyListFormat found = 0;
    CFPropertyListRef back = CFPropertyListCreateWithData(nullptr, data, 0, &found, &error);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(found, GetParam());
    // Compares by value through all nested containers. It is the only check on the date, which the
    // Python command does not look at.
    EXPECT_TRUE(CFEqual(tree, back)) ;

    // An outside reader (Python's plistlib) decodes the same bytes to the same values.
    std::string path = lv::test::test_output_dir() + "/roundtrip-" + std::to_string(GetParam()) + ".plist";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before Python opens it. The format number in the name keeps the two runs from overwriting
    // each other.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), CFDataGetLength(data));
    std::string command = "python3 -c \"import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb')); "
                          "assert d['negative']==-12345 and d['large']==1<<40 and d['list'][3]['real']==0.1 "
                          "and d['data']==bytes([0,1,2,255,60,38]) and d['text']=='Gr\\u00fc\\u00dfe <&> \\\"\\'' "
                          "and d['list'][1] is True\" " + path;
    // A failed assert makes Python exit with a nonzero status, and so does a machine without
    // python3.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    CFRelease(back);
    CFRelease(data);
    CFRelease(tree);
}

INSTANTIATE_TEST_SUITE_P(XmlAndBinary, PropertyListFormats,
    ::testing::Values(kCFPropertyListXMLFormat_v1_0, kCFPropertyListBinaryFormat_v1_0));

TEST(PropertyList, TreesThatAreNotPropertyListsAreRefused)
{
    // These callbacks accept any CF object as a key, so the number goes in without complaint and
    // the refusal has to come from the property-list code.
    CFMutableDictionaryRef d
        = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    SInt32 one = 1;
    CFNumberRef key = CFNumberCreate(nullptr, kCFNumberSInt32Type, &one);
    CFDictionarySetValue(d, key, CFSTR("x")); // keys must be strings
    CFErrorRef error = nullptr;
    EXPECT_EQ(CFPropertyListCreateData(nullptr, d, kCFPropertyListXMLFormat_v1_0, 0, &error), nullptr);
    // The error is asserted before its release below, since the caller owns what the failed call
    // handed back.
    ASSERT_NE(error, nullptr);
    EXPECT_FALSE(CFPropertyListIsValid(d, kCFPropertyListXMLFormat_v1_0));
    CFRelease(error);
    CFRelease(key);
    CFRelease(d);
}

TEST(PropertyList, DamagedInputGivesNullNotACrash)
{
    // In order: no bytes, a signature with no trailer, a signature followed only by 0xFF so that
    // sizes and offsets read as huge, XML cut off inside an element, and plain text.
    const std::vector<std::string> inputs = {
        "",
        "bplist00",
        "bplist00\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF",
        "<plist><array><string>unterminated",
        "not a plist at all",
    };
    for (auto& input : inputs) {
        CFPropertyListRef p = lv::read_property_list({ reinterpret_cast<const std::uint8_t*>(input.data()), input.size() });
        EXPECT_EQ(p, nullptr) << "input: " << input;
        if (p)
            CFRelease(p);
    }
    // The XML parser drops a key that has no value: the dictionary reads as empty.
    std::string dangling = "<plist><dict><key>a</key></dict></plist>";
    CFPropertyListRef p = lv::read_property_list({ reinterpret_cast<const std::uint8_t*>(dangling.data()), dangling.size() });
    ASSERT_NE(p, nullptr);
    // The type is asserted first because the static_cast below checks nothing.
    ASSERT_EQ(CFGetTypeID(p), CFDictionaryGetTypeID());
    EXPECT_EQ(CFDictionaryGetCount(static_cast<CFDictionaryRef>(p)), 0);
    CFRelease(p);
}

// Seeded random mutations of valid lists must never crash the reader.
TEST(PropertyList, RandomMutationsAreSurvived)
{
    CFDictionaryRef tree = make_tree();
    // The seed is fixed and the mt19937 sequence is set by the C++ standard, so a failing round
    // comes back on the next run.
    std::mt19937 rng(20261214);
    for (CFPropertyListFormat format : { kCFPropertyListXMLFormat_v1_0, kCFPropertyListBinaryFormat_v1_0 }) {
        std::string bytes;
        ASSERT_TRUE(lv::write_property_list(tree, format, bytes));
        for (int round = 0; round < 300; ++round) {
            // Each round starts again from the intact bytes, so damage does not build up beyond
            // one to four edits.
            std::string mutated = bytes;
            int edits = 1 + int(rng() % 4);
            for (int e = 0; e < edits; ++e) {
                size_t at = rng() % mutated.size();
                // Overwriting keeps the length; erasing up to 8 bytes shifts the rest, so binary
                // offsets no longer match; cutting the tail removes the binary trailer or the
                // closing XML tags.
                switch (rng() % 3) {
                case 0: mutated[at] = char(rng()); break;
                case 1: mutated.erase(at, 1 + rng() % 8); break;
                default: mutated.resize(at + 1); break;
                }
            }
            CFRelease(lv::read_property_list({ reinterpret_cast<const std::uint8_t*>(mutated.data()), mutated.size() }));
        }
    }
    CFRelease(tree);
}

TEST(Preferences, ValuesPersistUnderTheXdgConfigFolder)
{
    // A writable array, because mkdtemp replaces the X's in place.
    char folder[] = "/tmp/lv-prefs-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    setenv("XDG_CONFIG_HOME", folder, 1);
    lv::preferences_reset_cache();
    EXPECT_EQ(lv::preferences_folder(), std::string(folder) + "/lettrovane");

    SInt32 seven = 7;
    CFNumberRef n = CFNumberCreate(nullptr, kCFNumberSInt32Type, &seven);
    CFPreferencesSetAppValue(CFSTR("GridSize"), n, kCFPreferencesCurrentApplication);
    CFPreferencesSetAppValue(CFSTR("ShowRulers"), kCFBooleanTrue, kCFPreferencesCurrentApplication);
    CFRelease(n);
    ASSERT_TRUE(CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication));
    EXPECT_TRUE(std::filesystem::exists(std::string(folder) + "/lettrovane/com.lettrovane.Lettrovane.plist"));

    // Drops the values in memory, so the 7 and the true below must come from the file.
    lv::preferences_reset_cache();
    Boolean valid = false;
    EXPECT_EQ(CFPreferencesGetAppIntegerValue(CFSTR("GridSize"), kCFPreferencesCurrentApplication, &valid), 7);
    EXPECT_TRUE(valid);
    EXPECT_TRUE(CFPreferencesGetAppBooleanValue(CFSTR("ShowRulers"), kCFPreferencesCurrentApplication, &valid));
    // The flag is still true from the reads above, so the lookup has to clear it. The returned
    // number is not tested, since it could not tell a missing key from a stored value.
    CFPreferencesGetAppIntegerValue(CFSTR("Missing"), kCFPreferencesCurrentApplication, &valid);
    EXPECT_FALSE(valid);

    // An identifier never leads outside the folder.
    CFPreferencesSetAppValue(CFSTR("k"), kCFBooleanTrue, CFSTR("../../escape"));
    ASSERT_TRUE(CFPreferencesAppSynchronize(CFSTR("../../escape")));
    EXPECT_FALSE(std::filesystem::exists(std::string(folder) + "/escape.plist"));
    // The slashes become underscores, so the whole identifier is a single file name inside the
    // preferences folder.
    EXPECT_TRUE(std::filesystem::exists(std::string(folder) + "/lettrovane/.._.._escape.plist"));

    // A damaged file reads as empty defaults.
    std::ofstream(std::string(folder) + "/lettrovane/com.lettrovane.Lettrovane.plist") << "<plist><dict><key>";
    // Without this reset the 7 stored earlier could still answer from memory, and the damaged file
    // would not be read.
    lv::preferences_reset_cache();
    CFPropertyListRef v = CFPreferencesCopyAppValue(CFSTR("GridSize"), kCFPreferencesCurrentApplication);
    EXPECT_EQ(v, nullptr);
    lv::preferences_reset_cache();
    std::filesystem::remove_all(folder);
}

// Start-up sets values it already holds (the crash log's date) and synchronizes: only a
// change is written, so an unchanged start writes nothing.
TEST(Preferences, ASynchronizeWritesOnlyAChangedValue)
{
    char folder[] = "/tmp/lv-prefs-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    setenv("XDG_CONFIG_HOME", folder, 1);
    lv::preferences_reset_cache();
    const std::string file = std::string(folder) + "/lettrovane/com.lettrovane.Lettrovane.plist";
    // Makes a new CFNumber on each call, so setting an equal value passes a different object; the
    // unchanged case holds only if values are compared, not pointers.
    const auto set_number = [](CFStringRef key, double value) {
        CFNumberRef n = CFNumberCreate(nullptr, kCFNumberDoubleType, &value);
        CFPreferencesSetAppValue(key, n, kCFPreferencesCurrentApplication);
        CFRelease(n);
    };
    // Zero is a real value, distinct from a missing key, so this first set must produce a file.
    set_number(CFSTR("LastCrashDate"), 0);
    ASSERT_TRUE(CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication));
    ASSERT_TRUE(std::filesystem::exists(file));

    // The same value again, and a missing key removed: nothing to write (the file, taken
    // away here, is not written back).
    std::filesystem::remove(file);
    set_number(CFSTR("LastCrashDate"), 0);
    CFPreferencesSetAppValue(CFSTR("Missing"), nullptr, kCFPreferencesCurrentApplication);
    ASSERT_TRUE(CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication));
    EXPECT_FALSE(std::filesystem::exists(file)) << "an unchanged value was written";

    // A new value, and a removed one, are written.
    for (const bool remove : { false, true }) {
        // The change runs first: it brings back the file taken away above and leaves a key for the
        // second pass to remove.
        SCOPED_TRACE(remove ? "removed" : "changed");
        if (remove)
            CFPreferencesSetAppValue(CFSTR("LastCrashDate"), nullptr, kCFPreferencesCurrentApplication);
        else
            set_number(CFSTR("LastCrashDate"), 1.5e9);
        ASSERT_TRUE(CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication));
        ASSERT_TRUE(std::filesystem::exists(file));
        // In the second pass the file already exists from the first, so only a fresh read shows
        // that the removal was written.
        lv::preferences_reset_cache();
        CFPropertyListRef v = CFPreferencesCopyAppValue(CFSTR("LastCrashDate"), kCFPreferencesCurrentApplication);
        EXPECT_EQ(v != nullptr, !remove);
        if (v)
            CFRelease(v);
    }
    lv::preferences_reset_cache();
    std::filesystem::remove_all(folder);
}

}
