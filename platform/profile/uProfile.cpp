#include "platform/profile/uProfile.h"

#include <exception>
#include <functional>

#include "platform/fs/uFs.h"
#include "platform/profile/uProfileText.h"
#include "platform/rtl/uRtl.h"

namespace profile {

namespace {

// A missing or unreadable file reads as empty.
TDocument LoadForReading(const QString& aFile) {
  QByteArray data;
  if (!fs::ReadFile(aFile, data)) return TDocument();
  return DecodeForReading(data);
}

enum class TLoad { Loaded, Missing, Failed };

// For a change: an existing file must be readable, else nothing is written over it.
TLoad LoadForChange(const QString& aFile, TDocument& aDoc, QByteArray& aData) {
  if (fs::ToNativePath(aFile).isEmpty()) return TLoad::Failed;
  if (!fs::FileExists(aFile)) return fs::DirectoryExists(aFile) ? TLoad::Failed : TLoad::Missing;
  if (!fs::ReadFile(aFile, aData)) return TLoad::Failed;
  aDoc = Decode(aData);
  return TLoad::Loaded;
}

// Writes only when the bytes differ, always by replacing the whole file.
bool Store(const QString& aFile, const TDocument& aDoc, const QByteArray& aOld, bool aExisted,
           fs::TSync aSync = fs::TSync::Durable) {
  QByteArray data;
  if (!Encode(aDoc, data)) return false;
  if (aExisted && data == aOld) return true;
  return fs::WriteFileAtomic(aFile, data, aSync);
}

bool WriteValues(const QString& aFile, const QString& aSection, const TKeyValues& aValues,
                 fs::TSync aSync) {
  if (!ValidSectionName(aSection)) return false;
  for (const auto& [key, value] : aValues)
    if (!ValidKeyName(key) || !ValidValue(value)) return false;
  TDocument doc;
  QByteArray old;
  const TLoad load = LoadForChange(aFile, doc, old);
  if (load == TLoad::Failed) return false;
  if (load == TLoad::Missing && !fs::DirectoryExists(fs::ExtractFileDir(aFile))) return false;
  for (const auto& [key, value] : aValues)
    if (!SetValue(doc, aSection, key, value)) return false;
  return Store(aFile, doc, old, load == TLoad::Loaded, aSync);
}

// aErase changes the document and tells whether it removed anything.
bool Erase(const QString& aFile, const std::function<bool(TDocument&)>& aErase) {
  TDocument doc;
  QByteArray old;
  const TLoad load = LoadForChange(aFile, doc, old);
  if (load != TLoad::Loaded) return load == TLoad::Missing;
  if (!aErase(doc)) return true;
  return Store(aFile, doc, old, true);
}

}  // namespace

// Nothing below may let an exception out (a file too large for memory ends in
// bad_alloc): a read gives the default, a change gives false.

QString ReadString(const QString& aFile, const QString& aSection, const QString& aKey,
                   const QString& aDefault) {
  try {
    QString value;
    return FindValue(LoadForReading(aFile), aSection, aKey, value) ? value : aDefault;
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return aDefault;
  }
}

bool WriteString(const QString& aFile, const QString& aSection, const QString& aKey,
                 const QString& aValue, fs::TSync aSync) {
  try {
    return WriteValues(aFile, aSection, {{aKey, aValue}}, aSync);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return false;
  }
}

bool WriteStrings(const QString& aFile, const QString& aSection, const TKeyValues& aValues,
                  fs::TSync aSync) {
  try {
    return WriteValues(aFile, aSection, aValues, aSync);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return false;
  }
}

bool EraseKey(const QString& aFile, const QString& aSection, const QString& aKey) {
  try {
    return Erase(aFile, [&](TDocument& aDoc) { return RemoveKey(aDoc, aSection, aKey); });
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return false;
  }
}

// Every section of that name goes, as the platform's own erase does.
bool EraseSection(const QString& aFile, const QString& aSection) {
  try {
    return Erase(aFile, [&](TDocument& aDoc) { return RemoveSection(aDoc, aSection); });
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return false;
  }
}

QStringList Sections(const QString& aFile) {
  try {
    return SectionNames(LoadForReading(aFile));
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return QStringList();
  }
}

QStringList Keys(const QString& aFile, const QString& aSection) {
  try {
    return KeyNames(LoadForReading(aFile), aSection);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return QStringList();
  }
}

bool SectionExists(const QString& aFile, const QString& aSection) {
  try {
    return HasSection(LoadForReading(aFile), aSection);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return false;
  }
}

bool KeyExists(const QString& aFile, const QString& aSection, const QString& aKey) {
  try {
    QString value;
    return FindValue(LoadForReading(aFile), aSection, aKey, value);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return false;
  }
}

TReadOnce::TReadOnce(const QString& aFile) : fDoc(std::make_unique<TDocument>()) {
  try {
    *fDoc = LoadForReading(aFile);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    *fDoc = TDocument();
  }
}

TReadOnce::~TReadOnce() = default;

QString TReadOnce::ReadString(const QString& aSection, const QString& aKey,
                              const QString& aDefault) const {
  try {
    QString value;
    return FindValue(*fDoc, aSection, aKey, value) ? value : aDefault;
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return aDefault;
  }
}

}  // namespace profile
