#include "platform/profile/uProfile.h"

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/fs/uFs.h"
#include "platform/profile/uProfileText.h"
#include "platform/rtl/uRtl.h"

namespace profile {

namespace {

// --- what was read, kept for the next reads ---------------------------------------
// A run reads the same settings files dozens of times. Each is read once: later
// reads take the kept bytes as long as one stat finds the file as it was. Only
// a file that had settled when it was read is kept (a change within the same
// tick of the file system's clock would not show in its stamp), and what this
// program has just written itself.
struct TKept {
  QString File;  // as last read or written
  fs::TStamp Stamp;
  QByteArray Data;
  std::shared_ptr<const TDocument> ForReading;  // made at the first lookup
};

constexpr std::size_t kMaxKept = 8;
// Larger files (a hand-over file of a whole year) are read anew when asked again.
constexpr qsizetype kMaxKeptBytes = qsizetype{1} << 20;

std::mutex gKeptLock;
std::vector<TKept> gKept;

// The entry that shows the file as aNow found it, under whichever name it was
// read or written ("data.ini", "Data.ini"); nullptr when there is none. The
// caller holds gKeptLock.
TKept* FindKept(const fs::TStamp& aNow) {
  for (TKept& k : gKept) {
    if (k.Stamp.SameAs(aNow)) return &k;
  }
  return nullptr;
}

void Keep(const QString& aFile, const fs::TStamp& aStamp, const QByteArray& aData) {
  const std::lock_guard<std::mutex> lock(gKeptLock);
  std::erase_if(gKept, [&](const TKept& k) {
    return k.File == aFile || (k.Stamp.Dev == aStamp.Dev && k.Stamp.Ino == aStamp.Ino);
  });
  if (aData.size() > kMaxKeptBytes) return;
  if (gKept.size() >= kMaxKept) gKept.erase(gKept.begin());
  gKept.push_back({aFile, aStamp, aData, nullptr});
}

// An existing file as kept, or read now (and kept when it had settled); false
// when it is missing or cannot be read. A missing file is not opened.
bool Load(const QString& aFile, TKept& aEntry) {
  fs::TStamp now;
  if (!fs::Stamp(aFile, now)) return false;
  {
    const std::lock_guard<std::mutex> lock(gKeptLock);
    if (const TKept* k = FindKept(now)) {
      aEntry = *k;
      return true;
    }
  }
  aEntry = TKept{aFile, {}, {}, nullptr};
  if (!fs::ReadFile(aFile, aEntry.Data, aEntry.Stamp)) return false;
  if (aEntry.Stamp.Settled) Keep(aFile, aEntry.Stamp, aEntry.Data);
  return true;
}

// A missing or unreadable file reads as empty.
std::shared_ptr<const TDocument> LoadForReading(const QString& aFile) {
  TKept entry;
  if (!Load(aFile, entry)) return std::make_shared<const TDocument>();
  if (entry.ForReading) return entry.ForReading;
  auto doc = std::make_shared<const TDocument>(DecodeForReading(entry.Data));
  const std::lock_guard<std::mutex> lock(gKeptLock);
  if (TKept* k = FindKept(entry.Stamp)) k->ForReading = doc;
  return doc;
}

enum class TLoad { Loaded, Missing, Failed };

// For a change: an existing file must be readable, else nothing is written over it.
TLoad LoadForChange(const QString& aFile, TDocument& aDoc, QByteArray& aData) {
  if (fs::ToNativePath(aFile).isEmpty()) return TLoad::Failed;
  if (!fs::FileExists(aFile)) return fs::DirectoryExists(aFile) ? TLoad::Failed : TLoad::Missing;
  TKept entry;
  if (!Load(aFile, entry)) return TLoad::Failed;
  aData = entry.Data;
  aDoc = Decode(aData);
  return TLoad::Loaded;
}

// Writes only when the bytes differ, always by replacing the whole file.
bool Store(const QString& aFile, const TDocument& aDoc, const QByteArray& aOld, bool aExisted,
           fs::TSync aSync = fs::TSync::Durable) {
  QByteArray data;
  if (!Encode(aDoc, data)) return false;
  if (aExisted && data == aOld) return true;
  fs::TStamp written;
  if (!fs::WriteFileChecked(aFile, data, aSync, fs::TLink::Folgen, &written).Ok()) return false;
  // The next read takes what was just written, unless the file changed again at once.
  if (written.Size >= 0) Keep(aFile, written, data);
  return true;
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
    return FindValue(*LoadForReading(aFile), aSection, aKey, value) ? value : aDefault;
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
    return SectionNames(*LoadForReading(aFile));
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return QStringList();
  }
}

QStringList Keys(const QString& aFile, const QString& aSection) {
  try {
    return KeyNames(*LoadForReading(aFile), aSection);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return QStringList();
  }
}

bool SectionExists(const QString& aFile, const QString& aSection) {
  try {
    return HasSection(*LoadForReading(aFile), aSection);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return false;
  }
}

bool KeyExists(const QString& aFile, const QString& aSection, const QString& aKey) {
  try {
    QString value;
    return FindValue(*LoadForReading(aFile), aSection, aKey, value);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return false;
  }
}

TReadOnce::TReadOnce(const QString& aFile) : fDoc(std::make_unique<TDocument>()) {
  try {
    *fDoc = *LoadForReading(aFile);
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
