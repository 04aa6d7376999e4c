#pragma once
// Our own ".CDS" file format. All numbers little-endian:
//   8 bytes  magic "LUMOCDS" + 0x1A
//   u16      format version (1)
//   u16      reserved, 0
//   u32      body length
//   body     field definitions, index definitions, next auto-increment value,
//            records (a null bitmap, then the values that are not null)
//   u32      CRC-32 of everything before it
// Texts are u32 unit counts followed by UTF-16LE units, so every text comes
// back exactly. A file that is damaged, truncated, foreign or of a newer
// version is refused as a whole.

#include <QByteArray>

#include "platform/table/uTableStore.h"

namespace table {

constexpr quint16 cCdsVersion = 1;
constexpr int cCdsHeaderSize = 16;  // magic, version, reserved, body length
constexpr int cCdsTrailerSize = 4;  // checksum

QByteArray EncodeCds(const TTableStore& aStore);
// Fills aStore (which should be fresh) only when the whole file is sound.
bool DecodeCds(const QByteArray& aData, TTableStore& aStore, QString& aError);

// CRC-32 as in zlib and PNG (reflected, polynomial 0xEDB88320).
quint32 Crc32(const char* aData, qsizetype aSize);

}  // namespace table
