// Arbitrary bytes as a settings file: decoding, lookups, a write and the way back
// must neither crash nor lose a byte that was not changed.
#include <cstdint>
#include <cstdlib>

#include "platform/profile/uProfileText.h"

namespace {

void Check(bool aCondition) {
  if (!aCondition) std::abort();
}

// The section and key names the file itself uses, so lookups hit something.
void ReadAround(const profile::TDocument& aDoc) {
  QString value;
  const QStringList sections = profile::SectionNames(aDoc);
  for (qsizetype i = 0; i < sections.size() && i < 4; ++i) {
    for (const QString& key : profile::KeyNames(aDoc, sections[i])) {
      Check(profile::FindValue(aDoc, sections[i], key, value));
      Check(value.size() <= profile::MaxValueLength);
    }
  }
  profile::FindValue(aDoc, "ZAHLSCHEIN", "DruckNr", value);
}

void WriteAndReadBack(profile::TDocument aDoc, const QString& aSection, const QString& aKey,
                      const QString& aValue) {
  if (!profile::SetValue(aDoc, aSection, aKey, aValue)) return;
  QByteArray data;
  if (!profile::Encode(aDoc, data)) return;
  QString back;
  Check(profile::FindValue(profile::Decode(data), aSection, aKey, back));
  Check(back == profile::CleanValue(aValue));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  const QByteArray bytes(reinterpret_cast<const char*>(aData), static_cast<qsizetype>(aSize));
  profile::TDocument doc = profile::Decode(bytes);

  QByteArray again;
  Check(profile::Encode(doc, again));
  Check(again == bytes);

  ReadAround(doc);
  const QStringList sections = profile::SectionNames(doc);
  const QString section = sections.isEmpty() ? QString("Neu") : sections.first();
  WriteAndReadBack(doc, section, "DruckNr", QString::fromUtf8(" \"Grüße € Ω\" "));
  for (const QString& key : profile::KeyNames(doc, section)) {
    WriteAndReadBack(doc, section, key, "4711");
    break;
  }

  profile::RemoveSection(doc, section);
  Check(!profile::HasSection(doc, section));
  return 0;
}
