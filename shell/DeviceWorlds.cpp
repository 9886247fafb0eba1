/*
 * Builds each grey table on first request and hands out the same handle afterwards; a failed
 * creation leaves nothing cached, so the next call tries again.
 */
#include "shell/DeviceWorlds.h"

CTabHandle gGreyRampTable;
UInt8 gEightBitBlackIsFF = 1;

CTabHandle GetGreyRampTable()
{
    if (gGreyRampTable)
        return gGreyRampTable;
    CTabHandle table = NewColorTable(256);
    if (!table)
        return nullptr;
    for (int i = 0; i < 256; ++i) {
        // Multiplying by 257 repeats the byte in both halves: 255 becomes 0xFFFF.
        UInt16 level = UInt16(i * 257);
        (*table)->ctTable[i] = { SInt16(i), { level, level, level } };
    }
    CTabChanged(table);
    gGreyRampTable = table;
    return table;
}

CTabHandle GetGreyTable4()
{
    static CTabHandle table;
    if (!table)
        table = GetCTable(36);
    return table;
}
