// GIF files from outside through the reader: the screen, the blocks and every image
// decoded, whatever the bytes claim.
#include "FuzzInputFile.h"
#include "export/GifReader.h"
#include "platform/quickdraw/Quickdraw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& file = lv::fuzz::write_input_file(data, size, "lv-fuzz-gif");

    FSSpec fsSpec {};
    if (lv::spec_from_path(file, &fsSpec) != noErr)
        std::abort();
    CTabHandle table = NewColorTable(256);
    if (OpenGifFile(&fsSpec, table) == 0) {
        for (int images = 0; images < 64 && NextGifImage(nullptr) == 0; ++images) {
            GWorldPtr world = nullptr;
            const SInt16 status = DecodeGifImage(table, &world);
            if (world)
                DisposeGWorld(world);
            if (status != 0)
                break;
        }
    }
    CloseGifFile();
    SInt32 count = 0;
    CountGifImages(&count, &fsSpec);
    DisposeCTable(table);
    return 0;
}
