// Archives in the layout of the non-keyed archiver ("streamtyped"), written by code so
// that the archived-text reader can be tried on texts of every shape without stored files.
#pragma once

#include "platform/core/MacRoman.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lv::test {

// Builds a typed-stream archive in memory as one byte string that only grows, so calls must come
// in the order a reader is to meet the values. The low-level writers append markers, integers and
// floats; the object writers combine them, announcing a type string before data and pairing begin
// with end. Repeated strings become back references through one numbering, while classes and
// objects share another.
class ArchiveWriter {
public:
    ArchiveWriter() { m_out = std::string("\x04\x0bstreamtyped\x81\xe8\x03", 16); }

    const std::string& bytes() const { return m_out; }

    void integer(std::int64_t v)
    {
        // Values below -110 leave the one-byte form because their bytes, 0x80 to 0x91, would
        // collide with markers such as 0x84. For example, 200 comes out as 81 C8 00.
        if (v >= -110 && v <= 127) {
            m_out += char(v);
        } else if (v >= -32768 && v <= 32767) {
            m_out += '\x81';
            little(v, 2);
        } else {
            m_out += '\x82';
            little(v, 4);
        }
    }
    void byte(unsigned char b) { m_out += char(b); }
    void raw(std::string_view s) { m_out += s; }
    void real32(float f)
    {
        m_out += '\x83';
        char b[4];
        std::memcpy(b, &f, 4);
        m_out.append(b, 4);
    }
    void real64(double d)
    {
        m_out += '\x83';
        char b[8];
        std::memcpy(b, &d, 8);
        m_out.append(b, 8);
    }
    void shared(const std::string& s)
    {
        // The third distinct string has index 2, so it recurs as -108, the single byte 0x94.
        for (std::size_t i = 0; i < m_strings.size(); ++i)
            if (m_strings[i] == s)
                return integer(std::int64_t(i) - 110);
        m_out += '\x84';
        integer(std::int64_t(s.size()));
        m_out += s;
        m_strings.push_back(s);
    }
    void type(const std::string& t) { shared(t); }
    void reference(int index) { integer(index - 110); }
    int begin(const std::vector<std::string>& chain)
    {
        m_out += '\x84';
        cls(chain, 0);
        // Taken after cls has numbered any new classes: in a fresh archive, an object with a chain
        // of three is number 3. That result is what reference expects.
        return m_count++;
    }
    void end() { m_out += '\x86'; }

    // Objects of the classes a text holds.
    int string(std::u16string_view s)
    {
        type("@");
        const int n = begin({ "NSMutableString", "NSString", "NSObject" });
        type("+");
        const std::string utf8 = lv::utf16_to_utf8(s);
        // The length counts UTF-8 bytes, not UTF-16 units: a lone é gives 2.
        integer(std::int64_t(utf8.size()));
        raw(utf8);
        end();
        return n;
    }
    void font(const std::string& name, float size)
    {
        type("@");
        begin({ "NSFont", "NSObject" });
        string(lv::utf8_to_utf16(name));
        type("f");
        real32(size);
        type("c");
        byte(0);
        end();
    }
    void color(float r, float g, float b, float a)
    {
        type("@");
        begin({ "NSColor", "NSObject" });
        type("c");
        byte(1);
        type("ffff");
        for (float c : { r, g, b, a })
            real32(c);
        end();
    }
    void paragraph(unsigned char alignment)
    {
        type("@");
        begin({ "NSMutableParagraphStyle", "NSParagraphStyle", "NSObject" });
        type("C");
        byte(alignment);
        end();
    }
    void number(double v)
    {
        type("@");
        begin({ "NSNumber", "NSValue", "NSObject" });
        type("*");
        shared("d");
        // Comes out as a back reference, since the line before has already stored "d" as data.
        type("d");
        real64(v);
        end();
    }
    void style(const std::string& record)
    {
        type("@");
        begin({ "ZQStyle", "NSObject" });
        type("I");
        integer(7);
        type("I");
        integer(9);
        // The byte count travels inside the type string, so the record follows without a length.
        type("[" + std::to_string(record.size()) + "C]");
        raw(record);
        end();
    }

private:
    void little(std::int64_t v, int n)
    {
        for (int k = 0; k < n; ++k)
            m_out += char((std::uint64_t(v) >> (8 * k)) & 0xFF);
    }
    void cls(const std::vector<std::string>& chain, std::size_t k)
    {
        if (k == chain.size()) {
            m_out += '\x85';
            return;
        }
        auto known = m_classes.find(chain[k]);
        // A known class ends the chain, its superclasses having been written with it the first
        // time.
        if (known != m_classes.end())
            return reference(known->second);
        m_out += '\x84';
        shared(chain[k]);
        integer(0);
        // Numbered before the recursion, so a new class precedes its new superclasses.
        m_classes[chain[k]] = m_count++;
        cls(chain, k + 1);
    }

    std::string m_out;
    std::vector<std::string> m_strings;
    std::map<std::string, int> m_classes;
    int m_count = 0;
};

}
