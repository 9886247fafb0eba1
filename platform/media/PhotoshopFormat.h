// The layout constants of a Photoshop file (version 1), shared by the layered writer of
// the exports and the reader of the merged image.
//
// A file is a 26-byte header, then four sections: colour mode data, image resources, and
// layer and mask information, each behind a 32-bit big-endian length, and the merged
// image: a compression word and the channels one after the other, raw or packed row by
// row with PackBits behind a table of 16-bit packed row lengths.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lv {

inline constexpr char kPhotoshopSignature[4] = { '8', 'B', 'P', 'S' };
// The signature of image resource blocks and layer records.
inline constexpr char kPhotoshopResourceSignature[4] = { '8', 'B', 'I', 'M' };
constexpr uint16_t kPhotoshopVersion = 1;
constexpr std::size_t kPhotoshopHeaderSize = 26;
// The largest side and channel count a version 1 file holds.
constexpr uint32_t kMaxPhotoshopSide = 30000;
constexpr uint16_t kMaxPhotoshopChannels = 56;

enum PhotoshopColorMode : uint16_t {
    kPhotoshopBitmapMode = 0,
    kPhotoshopGrayscaleMode = 1,
    kPhotoshopIndexedMode = 2,
    kPhotoshopRGBMode = 3,
    kPhotoshopCMYKMode = 4,
    kPhotoshopMultichannelMode = 7,
    kPhotoshopDuotoneMode = 8,
    kPhotoshopLabMode = 9,
};

enum PhotoshopCompression : uint16_t {
    kPhotoshopRawData = 0,
    kPhotoshopPackBitsData = 1,
};

// The image resource that holds the resolution: horizontal pixels per inch (16.16), unit,
// width unit, then the same three vertically.
constexpr uint16_t kPhotoshopResolutionInfoID = 0x03ED;

}
