/*
 * Checks UTF-16 words against a hunspell dictionary. The public functions share one dictionary
 * object, loaded on first use, which holds the hunspell handle, its encoding and the ignored
 * words. A word is normalized, encoded into the dictionary's bytes and given to hunspell, and
 * suggestions are decoded on the way back. Range checks cut the text at word boundaries and put
 * each piece with a letter through the same word check.
 */
#include "platform/appkit/SpellChecker.h"

#include "platform/appkit/LineBreaking.h"

#include <hunspell/hunspell.h>

#include <unicode/unistr.h>

#include <memory>
#include <set>
#include <sys/stat.h>

namespace lv::spelling {

namespace {

// The dictionary, loaded once and freed at exit; null when none is installed.
struct Dictionary {
    Hunhandle* handle = nullptr;
    bool utf8 = false;
    std::set<std::u16string> ignored;
    ~Dictionary()
    {
        if (handle)
            Hunspell_destroy(handle);
    }
};

// stat follows links, so a link to a regular file counts as an installed dictionary file.
bool exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Dictionary& dictionary()
{
    static Dictionary d = [] {
        Dictionary out;
        for (const char* base : { "/usr/share/hunspell/en_US", "/usr/share/myspell/dicts/en_US" }) {
            const std::string aff = std::string(base) + ".aff", dic = std::string(base) + ".dic";
            // Both files must be there before hunspell is asked. The first base that gives a
            // handle wins, so the myspell folder is tried only when the hunspell one gives none.
            if (exists(aff) && exists(dic)) {
                out.handle = Hunspell_create(aff.c_str(), dic.c_str());
                if (out.handle) {
                    const char* enc = Hunspell_get_dic_encoding(out.handle);
                    out.utf8 = enc && std::string(enc) == "UTF-8";
                    break;
                }
            }
        }
        return out;
    }();
    return d;
}

// The word in the dictionary's encoding; false when it has characters the encoding
// cannot hold or that is not in a Latin script (such a word is not checked).
bool encode(const Dictionary& d, std::u16string_view word, std::string* out)
{
    // The English dictionary knows Latin letters only: a word in another script is not
    // held against it.
    for (char16_t c : word)
        if (c > 0x24F)
            return false;
    // This constructor refers to the word's own buffer instead of copying it; `false` says the
    // buffer need not end in a null character.
    icu::UnicodeString u(false, reinterpret_cast<const UChar*>(word.data()), int32_t(word.size()));
    if (d.utf8) {
        out->clear();
        u.toUTF8String(*out);
        return true;
    }
    // The English dictionary is in ISO 8859-1.
    out->clear();
    // ISO 8859-1 bytes equal the first 256 code points, so U+00E9 becomes byte E9. U+0153 passes
    // the script test above but has no byte here, so the word goes unchecked.
    for (char16_t c : word) {
        if (c > 0xFF)
            return false;
        out->push_back(char(c));
    }
    return true;
}

// The reverse of encode. In the single-byte case the cast through unsigned char matters: where
// char is signed, byte E9 would otherwise widen to U+FFE9 instead of U+00E9.
std::u16string decode(const Dictionary& d, const char* s)
{
    if (d.utf8) {
        const icu::UnicodeString u = icu::UnicodeString::fromUTF8(s);
        return std::u16string(reinterpret_cast<const char16_t*>(u.getBuffer()), std::size_t(u.length()));
    }
    std::u16string out;
    for (const char* p = s; *p; ++p)
        out.push_back(char16_t(static_cast<unsigned char>(*p)));
    return out;
}

// Digits alone do not count: "2024" gives false, "3rd" gives true.
bool has_letter(std::u16string_view word)
{
    for (char16_t c : word)
        if (is_alphanumeric(c) && !(c >= u'0' && c <= u'9'))
            return true;
    return false;
}

// A word as the checker sees it: without the apostrophes around it, a typographic
// apostrophe inside it made straight (the dictionary spells "don't" so).
std::u16string normalized(std::u16string_view word)
{
    std::u16string w(word);
    // Straightening comes before trimming, because the trimming loops look only for the straight
    // apostrophe. A word made only of apostrophes ends up empty.
    for (char16_t& c : w)
        if (c == 0x2019)
            c = u'\'';
    while (!w.empty() && w.back() == u'\'')
        w.pop_back();
    while (!w.empty() && w.front() == u'\'')
        w.erase(w.begin());
    return w;
}

}

bool available() { return dictionary().handle != nullptr; }

bool check_word(std::u16string_view word)
{
    Dictionary& d = dictionary();
    const std::u16string w = normalized(word);
    // The ignored set holds normalized words, so ignoring "don’t" also covers "don't". The
    // comparison is exact, so a different capitalisation is a different word.
    if (!d.handle || w.empty() || !has_letter(w) || d.ignored.count(w))
        return true;
    std::string bytes;
    // A word the dictionary cannot represent counts as right, so it is never marked.
    if (!encode(d, w, &bytes))
        return true;
    return Hunspell_spell(d.handle, bytes.c_str()) != 0;
}

std::vector<std::u16string> suggestions(std::u16string_view word)
{
    std::vector<std::u16string> out;
    Dictionary& d = dictionary();
    std::string bytes;
    if (!d.handle || !encode(d, normalized(word), &bytes) || bytes.empty())
        return out;
    char** list = nullptr;
    const int n = Hunspell_suggest(d.handle, &list, bytes.c_str());
    // Each suggestion is copied into a string of its own before hunspell's list is freed below.
    for (int i = 0; i < n; ++i)
        out.push_back(decode(d, list[i]));
    if (list)
        Hunspell_free_list(d.handle, &list, n);
    return out;
}

std::vector<NSRange> misspelled_words(std::u16string_view text, NSRange range)
{
    std::vector<NSRange> out;
    const UInt32 n = UInt32(text.size());
    if (!available() || range.location >= n)
        return out;
    // Starts from the preceding boundary, so a word the range cuts into is checked whole. A result
    // can therefore begin before range.location.
    UInt32 i = previous_word_boundary(text, range.location);
    const UInt32 end = std::min(range.end(), n);
    while (i < end) {
        // At least one code unit is consumed each round, so the loop ends even if the boundary
        // does not move.
        const UInt32 next = std::max(next_word_boundary(text, i), i + 1);
        const std::u16string_view word = text.substr(i, next - i);
        if (has_letter(word) && !check_word(word))
            out.push_back({ i, next - i });
        i = next;
    }
    return out;
}

NSRange next_misspelled_word(std::u16string_view text, UInt32 from)
{
    const UInt32 n = UInt32(text.size());
    from = std::min(from, n);
    // With 10 characters and `from` at 4, the parts are 4 to 10, then 0 to 4.
    for (const NSRange part : { NSRange { from, n - from }, NSRange { 0, from } }) {
        // A word covering 2 to 6 is skipped in the first part because it starts before 4, then
        // found whole in the second, so the search reaches it last.
        for (const NSRange& r : misspelled_words(text, part))
            if (r.location >= part.location)
                return r;
    }
    return { n, 0 };
}

// Stored in the normalized form check_word looks up; a raw word with a typographic apostrophe
// would not match.
void ignore_word(std::u16string_view word) { dictionary().ignored.insert(normalized(word)); }

void forget_ignored_words() { dictionary().ignored.clear(); }

}
