// A bounded reader over a byte span for the model and image readers: every read is checked
// against the end of the span (or of a narrower limit the caller sets), and a read past it
// marks the reader failed and answers zero instead of touching memory beyond the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace lv::models {

class ByteSpanReader {
public:
    explicit ByteSpanReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t position() const { return position_; }
    std::size_t size() const { return bytes_.size(); }
    bool failed() const { return failed_; }
    void fail() { failed_ = true; }
    // Moves to an offset inside the span; past its end fails.
    bool seek(std::size_t offset)
    {
        if (offset > bytes_.size()) {
            failed_ = true;
            return false;
        }
        position_ = offset;
        return true;
    }
    // True when `count` more bytes can be read.
    bool has(std::size_t count) const { return !failed_ && count <= bytes_.size() - position_; }

    std::uint8_t u8()
    {
        if (!has(1)) {
            failed_ = true;
            return 0;
        }
        return bytes_[position_++];
    }
    std::uint16_t u16le()
    {
        if (!has(2)) {
            failed_ = true;
            return 0;
        }
        const std::uint16_t v = std::uint16_t(bytes_[position_] | (bytes_[position_ + 1] << 8));
        position_ += 2;
        return v;
    }
    std::uint32_t u32le()
    {
        if (!has(4)) {
            failed_ = true;
            return 0;
        }
        const std::uint32_t v = std::uint32_t(bytes_[position_]) | (std::uint32_t(bytes_[position_ + 1]) << 8)
            | (std::uint32_t(bytes_[position_ + 2]) << 16) | (std::uint32_t(bytes_[position_ + 3]) << 24);
        position_ += 4;
        return v;
    }
    float f32le()
    {
        const std::uint32_t bits = u32le();
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    std::uint16_t u16be()
    {
        if (!has(2)) {
            failed_ = true;
            return 0;
        }
        const std::uint16_t v = std::uint16_t((bytes_[position_] << 8) | bytes_[position_ + 1]);
        position_ += 2;
        return v;
    }
    std::uint32_t u32be()
    {
        if (!has(4)) {
            failed_ = true;
            return 0;
        }
        const std::uint32_t v = (std::uint32_t(bytes_[position_]) << 24) | (std::uint32_t(bytes_[position_ + 1]) << 16)
            | (std::uint32_t(bytes_[position_ + 2]) << 8) | std::uint32_t(bytes_[position_ + 3]);
        position_ += 4;
        return v;
    }
    const std::uint8_t* data() const { return bytes_.data(); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    bool failed_ = false;
};

}
