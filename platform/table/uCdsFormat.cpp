/*
 * Turns a table store into one byte block and reads it back. EncodeCds writes the field
 * definitions, index definitions, next auto-increment number and records through a little-endian
 * writer. It then patches the body length into the header and appends a CRC-32 of everything
 * before it. DecodeCds checks the magic, size, version, body length and checksum before parsing
 * anything. ReadBody then pulls the same sections, in the same order, through a bounds-checked
 * reader, and any shortfall or broken rule throws TDamaged, which DecodeCds turns into false with
 * an error text.
 */
#include "platform/table/uCdsFormat.h"

#include <QtEndian>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/table/uTableIndex.h"
#include "platform/table/uTableValue.h"

namespace table {

namespace {

const char cMagic[8] = {'L', 'U', 'M', 'O', 'C', 'D', 'S', 0x1A};
// These limits apply only when reading, so a count or size from a damaged file above them is
// refused before anything is allocated for it.
constexpr quint32 cMaxFields = 4096;
constexpr quint32 cMaxIndexes = 1024;
constexpr qint32 cMaxTextSize = 1 << 20;

// --- writing -----------------------------------------------------------------

class TWriter {
 public:
  // The writer holds the caller's array by reference, so EncodeCds can later patch bytes of that
  // same array directly.
  explicit TWriter(QByteArray& aData) : fData(aData) {}
  void U8(quint8 v) { fData.append(char(v)); }
  void U16(quint16 v) { Raw(qToLittleEndian(v)); }
  void U32(quint32 v) { Raw(qToLittleEndian(v)); }
  void I64(qint64 v) { Raw(qToLittleEndian(v)); }
  // The double's bit pattern goes out unchanged as 8 little-endian bytes, so every value,
  // infinities included, reads back bit for bit.
  void F64(double v) {
    quint64 bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    Raw(qToLittleEndian(bits));
  }
  // Writes the unit count, then grows the array by two bytes per unit and converts the units in
  // place; a 3-unit text adds 4 + 6 = 10 bytes.
  void Text(const QString& s) {
    U32(quint32(s.size()));
    const qsizetype at = fData.size();
    fData.resize(at + s.size() * 2);
    qToLittleEndian<quint16>(s.utf16(), s.size(), fData.data() + at);
  }
  void Bytes(const QByteArray& b) {
    U32(quint32(b.size()));
    fData.append(b);
  }

 private:
  template <typename T>
  void Raw(T v) {
    fData.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
  QByteArray& fData;
};

// The value must hold the alternative that matches the type, or std::get throws
// std::bad_variant_access; every type not listed, ftBCD among them, is written as a double.
void WriteValue(TWriter& w, TFieldType aType, const TValue& aValue) {
  switch (aType) {
    case ftString:
    case ftMemo:
      w.Text(std::get<QString>(aValue));
      break;
    case ftBlob:
      w.Bytes(std::get<QByteArray>(aValue));
      break;
    case ftBoolean:
      w.U8(std::get<bool>(aValue) ? 1 : 0);
      break;
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
    case ftAutoInc:
      w.I64(std::get<qint64>(aValue));
      break;
    default:
      w.F64(std::get<double>(aValue));
      break;
  }
}

// --- reading -----------------------------------------------------------------

struct TDamaged {};

// Reads forward through a borrowed buffer; every read goes through Take, which throws TDamaged
// instead of stepping past fSize.
class TReader {
 public:
  TReader(const char* aData, qsizetype aSize) : fData(aData), fSize(aSize) {}
  qsizetype Left() const { return fSize - fPos; }
  const char* Take(qsizetype n) {
    if (n < 0 || n > Left()) throw TDamaged{};
    const char* p = fData + fPos;
    fPos += n;
    return p;
  }
  quint8 U8() { return quint8(*Take(1)); }
  quint32 U32() { return qFromLittleEndian<quint32>(Take(4)); }
  qint32 I32() { return qFromLittleEndian<qint32>(Take(4)); }
  qint64 I64() { return qFromLittleEndian<qint64>(Take(8)); }
  double F64() {
    const quint64 bits = qFromLittleEndian<quint64>(Take(8));
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  QString Text() {
    const quint32 n = U32();
    // The count is compared with half the remaining bytes before it is doubled, so a huge count
    // cannot overflow or allocate; with 10 bytes left, at most 5 units pass.
    if (n > quint32(Left() / 2)) throw TDamaged{};
    const char* p = Take(qsizetype(n) * 2);
    QString s(qsizetype(n), Qt::Uninitialized);
    qFromLittleEndian<quint16>(p, n, s.data());
    return s;
  }
  QByteArray Bytes() {
    const quint32 n = U32();
    // A blob may not claim more bytes than remain, so a damaged length fails before any QByteArray
    // is built.
    if (n > quint32(Left())) throw TDamaged{};
    return QByteArray(Take(n), qsizetype(n));
  }

 private:
  const char* fData;
  qsizetype fSize;
  qsizetype fPos = 0;
};

void Check(bool aCondition) {
  if (!aCondition) throw TDamaged{};
}

// Only type bytes strictly above ftUnknown, up to ftAutoInc, are accepted; this is the same range
// CreateDataSet enforces.
bool KnownType(quint8 aType) { return aType > ftUnknown && aType <= ftAutoInc; }

TFieldDef ReadFieldDef(TReader& r) {
  TFieldDef def;
  def.Name = r.Text();
  const quint8 type = r.U8();
  Check(KnownType(type));
  def.DataType = TFieldType(type);
  def.Size = r.I32();
  def.Required = r.U8() != 0;
  // These repeat CreateDataSet's rules, so a file cannot carry a definition that the dataset
  // itself would refuse.
  Check(!def.Name.trimmed().isEmpty() && def.Size >= 0 && def.Size <= cMaxTextSize);
  if (def.DataType == ftString) Check(def.Size > 0);
  if (def.DataType == ftBCD) Check(def.Size <= 4);
  return def;
}

TValue ReadValue(TReader& r, const TFieldDef& aDef) {
  TValue value;
  switch (aDef.DataType) {
    case ftString:
    case ftMemo: {
      QString s = r.Text();
      // An ftString text longer than its declared Size is damage; memo texts have no length rule
      // here.
      if (aDef.DataType == ftString) Check(s.size() <= aDef.Size);
      value = s;
      break;
    }
    case ftBlob:
      value = r.Bytes();
      break;
    case ftBoolean: {
      const quint8 b = r.U8();
      // Only 0 and 1 are accepted, so each stored boolean has exactly one byte form.
      Check(b <= 1);
      value = b == 1;
      break;
    }
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
    case ftAutoInc:
      value = r.I64();
      break;
    default: {
      const double d = r.F64();
      Check(!std::isnan(d));
      value = d;
      break;
    }
  }
  // Whatever the field would not keep counts as damage.
  QString error;
  // NormaliseValue may rewrite value, so a copy is kept; a non-null result must equal what was
  // read.
  const TValue kept = value;
  Check(NormaliseValue(aDef, value, error));
  if (!IsNullValue(value)) Check(value == kept);
  return value;
}

void ReadBody(TReader& r, TTableStore& aStore) {
  const quint32 fieldCount = r.U32();
  Check(fieldCount >= 1 && fieldCount <= cMaxFields);
  for (quint32 i = 0; i < fieldCount; ++i) {
    TFieldDef def = ReadFieldDef(r);
    // A name that FieldIndex already finds among the earlier definitions is a duplicate and makes
    // the file damaged.
    Check(aStore.FieldIndex(def.Name) < 0);
    aStore.FieldDefs.append(def);
  }
  const quint32 indexCount = r.U32();
  Check(indexCount <= cMaxIndexes);
  for (quint32 i = 0; i < indexCount; ++i) {
    TIndexDef def;
    def.Name = r.Text();
    def.Fields = r.Text();
    // Only the low four option bits are kept from the stored word.
    def.Options = int(r.U32() & 0x0F);
    def.DescFields = r.Text();
    def.CaseInsFields = r.Text();
    TIndexKey key;
    QString error;
    // Only the success of BuildIndexKey matters here; the key it builds is discarded.
    Check(BuildIndexKey(aStore.FieldDefs, def.Fields, def.Options, def.DescFields,
                        def.CaseInsFields, key, error));
    aStore.IndexDefs.append(def);
  }
  aStore.NextAutoInc = r.I64();
  Check(aStore.NextAutoInc >= 1);
  const quint32 recordCount = r.U32();
  // One bit per field, rounded up to whole bytes: 9 fields need (9 + 7) / 8 = 2 bytes.
  const qsizetype bitmapSize = (qsizetype(fieldCount) + 7) / 8;
  // Each record takes at least its bitmap, so a count above remaining bytes / bitmap size is
  // refused before reserve can act on it.
  Check(qsizetype(recordCount) <= r.Left() / bitmapSize);
  aStore.Records.reserve(recordCount);
  for (quint32 n = 0; n < recordCount; ++n) {
    const char* bitmap = r.Take(bitmapSize);
    std::vector<TValue> values(fieldCount);
    for (quint32 i = 0; i < fieldCount; ++i) {
      // A set bit i % 8 in byte i / 8 marks field i as null; field 10 is bit 2 of byte 1.
      const bool isNull = (quint8(bitmap[i / 8]) >> (i % 8)) & 1;
      if (!isNull) values[i] = ReadValue(r, aStore.FieldDefs[int(i)]);
    }
    aStore.Add(std::move(values), nullptr);
  }
  // Bytes left after the last record also count as damage.
  Check(r.Left() == 0);
}

}  // namespace

// The lookup table is filled once, on the first call; each byte then costs one lookup, with the
// register starting at all ones and inverted at the end.
quint32 Crc32(const char* aData, qsizetype aSize) {
  static const std::array<quint32, 256> table = [] {
    std::array<quint32, 256> t{};
    for (quint32 i = 0; i < 256; ++i) {
      quint32 c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  quint32 crc = 0xFFFFFFFFu;
  for (qsizetype i = 0; i < aSize; ++i) crc = table[(crc ^ quint8(aData[i])) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

QByteArray EncodeCds(const TTableStore& aStore) {
  QByteArray data;
  // Reserves about 64 bytes per record as a guess; the array still grows when records are larger.
  data.reserve(cCdsHeaderSize + 64 * qsizetype(aStore.Records.size() + 1));
  data.append(cMagic, 8);
  TWriter w(data);
  w.U16(cCdsVersion);
  // The reserved word is always written as 0.
  w.U16(0);
  w.U32(0);  // body length, filled in below
  const QList<TFieldDef>& defs = aStore.FieldDefs;
  w.U32(quint32(defs.size()));
  for (const TFieldDef& def : defs) {
    w.Text(def.Name);
    w.U8(quint8(def.DataType));
    w.U32(quint32(def.Size));
    w.U8(def.Required ? 1 : 0);
  }
  w.U32(quint32(aStore.IndexDefs.size()));
  for (const TIndexDef& def : aStore.IndexDefs) {
    w.Text(def.Name);
    w.Text(def.Fields);
    w.U32(quint32(def.Options));
    w.Text(def.DescFields);
    w.Text(def.CaseInsFields);
  }
  w.I64(aStore.NextAutoInc);
  w.U32(quint32(aStore.Records.size()));
  // Uses the same rounding as ReadBody, so both sides agree on the bitmap width.
  const qsizetype bitmapSize = (defs.size() + 7) / 8;
  for (const auto& record : aStore.Records) {
    QByteArray bitmap(bitmapSize, '\0');
    for (int i = 0; i < defs.size(); ++i) {
      if (IsNullValue(record->Values[size_t(i)]))
        bitmap[i / 8] = char(bitmap[i / 8] | (1 << (i % 8)));
    }
    data.append(bitmap);
    for (int i = 0; i < defs.size(); ++i) {
      const TValue& value = record->Values[size_t(i)];
      if (!IsNullValue(value)) WriteValue(w, defs[i].DataType, value);
    }
  }
  // The length excludes the 16-byte header and the trailer; it is stored at offset 12, after the
  // magic (8), version (2) and reserved (2) bytes.
  qToLittleEndian(quint32(data.size() - cCdsHeaderSize), data.data() + 12);
  // The checksum covers the header, including the length patched just above, so the patch must
  // come first.
  const quint32 crc = Crc32(data.constData(), data.size());
  w.U32(crc);
  return data;
}

bool DecodeCds(const QByteArray& aData, TTableStore& aStore, QString& aError) {
  // The magic is tested first, so a foreign file gets its own message even when it is short.
  if (aData.size() < 8 || std::memcmp(aData.constData(), cMagic, 8) != 0) {
    aError = "not a table file";
    return false;
  }
  if (aData.size() < cCdsHeaderSize + cCdsTrailerSize) {
    aError = "table file truncated";
    return false;
  }
  const quint16 version = qFromLittleEndian<quint16>(aData.constData() + 8);
  if (version > cCdsVersion) {
    aError = QString("table file of a newer version (%1)").arg(version);
    return false;
  }
  const quint32 bodySize = qFromLittleEndian<quint32>(aData.constData() + 12);
  // The space between the 16-byte header and the 4-byte trailer; the declared length may not
  // exceed it.
  const qsizetype bodyAvailable = aData.size() - cCdsHeaderSize - cCdsTrailerSize;
  if (qsizetype(bodySize) > bodyAvailable) {
    aError = "table file truncated";
    return false;
  }
  const qsizetype end = cCdsHeaderSize + qsizetype(bodySize);
  const quint32 stored = qFromLittleEndian<quint32>(aData.constData() + end);
  // A body that is shorter than the space is damage rather than truncation, and version 0 is
  // refused here as well.
  if (qsizetype(bodySize) != bodyAvailable || version == 0 ||
      Crc32(aData.constData(), end) != stored) {
    aError = "table file damaged";
    return false;
  }
  try {
    // The reader sees only the declared body, so ReadBody's final Left() == 0 check is measured
    // against that length.
    TReader reader(aData.constData() + cCdsHeaderSize, bodySize);
    ReadBody(reader, aStore);
  } catch (const TDamaged&) {
    aError = "table file damaged";
    return false;
  }
  return true;
}

}  // namespace table
