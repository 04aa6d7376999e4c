#include "platform/zip/uZip.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <QFile>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <map>
#include <utility>
#include <vector>

#include "platform/fs/uFs.h"

namespace archive {

namespace {

QByteArray Enc(const QString& aNative) { return QFile::encodeName(aNative); }

bool LessWithoutCase(const QString& a, const QString& b) {
  const int c = a.compare(b, Qt::CaseInsensitive);
  return c != 0 ? c < 0 : a < b;
}

QString ZipErrorText(zip_error_t* aError) { return QString::fromUtf8(zip_error_strerror(aError)); }

QString ZipErrorText(struct zip* aZip) { return QString::fromUtf8(zip_strerror(aZip)); }

// --- listing ---------------------------------------------------------------------

void ListInto(const QString& aNative, const QString& aSuite, const QString& aMask, bool aSubDirs,
              QStringList& aFiles) {
  const int dirFd = ::open(Enc(aNative).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  const int listFd = ::dup(dirFd);
  DIR* d = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
  if (d == nullptr) {
    if (listFd >= 0) ::close(listFd);
    ::close(dirFd);
    return;
  }
  QStringList files;
  QStringList dirs;
  while (const dirent* e = ::readdir(d)) {
    const QString name = QFile::decodeName(e->d_name);
    if (name == u"." || name == u"..") continue;
    struct stat st;
    if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      dirs.append(name);
    } else if (fs::MatchesMask(name, aMask)) {
      // Files are taken also through a link, as the file layer lists them.
      if (S_ISLNK(st.st_mode) && ::fstatat(dirFd, e->d_name, &st, 0) != 0) continue;
      if (S_ISREG(st.st_mode)) files.append(name);
    }
  }
  ::closedir(d);
  ::close(dirFd);
  std::sort(files.begin(), files.end(), LessWithoutCase);
  for (const QString& f : files) aFiles.append(aSuite + u'\\' + f);
  if (!aSubDirs) return;
  std::sort(dirs.begin(), dirs.end(), LessWithoutCase);
  for (const QString& sub : dirs)
    ListInto(aNative + u'/' + sub, aSuite + u'\\' + sub, aMask, true, aFiles);
}

// --- writing ---------------------------------------------------------------------

// One file's data for libzip, opened only when its entry is packed, so that the
// progress callback hears each entry as its turn comes.
struct TFileSource {
  QByteArray Native;
  QString Entry;
  const std::function<void(const QString&)>* OnEntry = nullptr;
  zip_uint64_t Size = 0;
  time_t MTime = 0;
  int Fd = -1;
  zip_error_t Error;
};

zip_int64_t FileSourceCallback(void* aState, void* aData, zip_uint64_t aLength,
                               zip_source_cmd_t aCommand) {
  auto* s = static_cast<TFileSource*>(aState);
  switch (aCommand) {
    case ZIP_SOURCE_OPEN:
      s->Fd = ::open(s->Native.constData(), O_RDONLY | O_CLOEXEC);
      if (s->Fd < 0) {
        zip_error_set(&s->Error, ZIP_ER_OPEN, errno);
        return -1;
      }
      if (*s->OnEntry) (*s->OnEntry)(s->Entry);
      return 0;
    case ZIP_SOURCE_READ: {
      ssize_t n;
      do {
        n = ::read(s->Fd, aData, aLength);
      } while (n < 0 && errno == EINTR);
      if (n < 0) {
        zip_error_set(&s->Error, ZIP_ER_READ, errno);
        return -1;
      }
      return n;
    }
    case ZIP_SOURCE_CLOSE:
      if (s->Fd >= 0) ::close(s->Fd);
      s->Fd = -1;
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* st = static_cast<zip_stat_t*>(aData);
      zip_stat_init(st);
      st->size = s->Size;
      st->mtime = s->MTime;
      st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&s->Error, aData, aLength);
    case ZIP_SOURCE_FREE:
      if (s->Fd >= 0) ::close(s->Fd);
      zip_error_fini(&s->Error);
      delete s;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      zip_error_set(&s->Error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

// End of central directory with no entries: the whole of an empty archive.
QByteArray EmptyArchive() {
  QByteArray a(22, '\0');
  a[0] = 'P';
  a[1] = 'K';
  a[2] = 5;
  a[3] = 6;
  return a;
}

// --- reading ---------------------------------------------------------------------

bool IsLinkEntry(struct zip* aZip, zip_uint64_t aIndex) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(aZip, aIndex, 0, &opsys, &attributes) != 0) return false;
  return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// A link's target text; links longer than a path can be are refused.
bool ReadLinkTarget(struct zip* aZip, zip_uint64_t aIndex, QString& aTarget) {
  zip_file_t* f = zip_fopen_index(aZip, aIndex, 0);
  if (f == nullptr) return false;
  QByteArray data(PATH_MAX + 1, '\0');
  qsizetype total = 0;
  zip_int64_t n = 0;
  while (total < data.size() &&
         (n = zip_fread(f, data.data() + total, zip_uint64_t(data.size() - total))) > 0)
    total += n;
  const bool ok = zip_fclose(f) == 0 && n >= 0 && total <= PATH_MAX;
  aTarget = QString::fromUtf8(data.constData(), total);
  return ok;
}

enum class TKind { File, Dir };

struct TPlanned {
  zip_uint64_t Index;
  QStringList Parts;
  TKind Kind;
  time_t MTime;
  zip_uint64_t Size;  // as the archive declares it; more is never written
};

// The unpacked size an archive declares must stay within what the suite's
// biggest archives reach (a mandant's data folder: some hundred MB of tables,
// packed about 10:1) with ample room, so that an archive built to fill the disk
// is refused before anything is written.
constexpr zip_uint64_t kMaxUnpackedBytes = zip_uint64_t{8} << 30;  // 8 GiB in all
constexpr zip_uint64_t kMaxRatio = 200;  // unpacked to packed, over the whole archive
// Small archives of repetitive text may pass the ratio; they cannot fill a disk.
constexpr zip_uint64_t kRatioFrom = zip_uint64_t{64} << 20;  // 64 MiB unpacked

QString TooBig(zip_uint64_t aUnpacked, zip_uint64_t aPacked) {
  if (aUnpacked > kMaxUnpackedBytes)
    return "the archive would unpack to more than " + QString::number(kMaxUnpackedBytes >> 30) +
           " GiB";
  if (aUnpacked > kRatioFrom && aUnpacked / kMaxRatio > aPacked)
    return "the archive would unpack to more than " + QString::number(kMaxRatio) +
           " times its size";
  return QString();
}

// Every entry checked before anything is written.
bool Plan(struct zip* aZip, zip_uint64_t aPacked, std::vector<TPlanned>& aPlan, QString& aError) {
  const zip_int64_t count = zip_get_num_entries(aZip, 0);
  zip_uint64_t unpacked = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    const zip_uint64_t index = zip_uint64_t(i);
    zip_stat_t st;
    if (zip_stat_index(aZip, index, ZIP_FL_ENC_GUESS, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
        !(st.valid & ZIP_STAT_SIZE)) {
      aError = "entry " + QString::number(i) + ": " + ZipErrorText(aZip);
      return false;
    }
    unpacked += std::min(st.size, kMaxUnpackedBytes + 1);
    aError = TooBig(unpacked, aPacked);
    if (!aError.isEmpty()) return false;
    const QString name = QString::fromUtf8(st.name);
    TPlanned p{index, {}, TKind::File, (st.valid & ZIP_STAT_MTIME) ? st.mtime : 0, st.size};
    if (!EntryParts(name, p.Parts)) {
      aError = "entry \"" + name + "\" would land outside the target";
      return false;
    }
    if (name.endsWith(u'/') || name.endsWith(u'\\')) {
      p.Kind = TKind::Dir;
      if (p.Parts.isEmpty()) continue;  // "./" is the target itself
    } else if (p.Parts.isEmpty()) {
      aError = "entry \"" + name + "\" names no file";
      return false;
    } else if (IsLinkEntry(aZip, index)) {
      QString target;
      if (!ReadLinkTarget(aZip, index, target) || !LinkStaysInside(p.Parts, target)) {
        aError = "link entry \"" + name + "\" points outside the target";
        return false;
      }
    }
    aPlan.push_back(p);
  }
  return true;
}

// The names of the folders met while unpacking, by their case-folded form, each
// folder read once: reading it anew for every entry would make unpacking grow
// with the square of the entries.
class TFolderNames {
 public:
  // The name as it exists in the folder under another letter case, as the file
  // layer resolves names; the name itself when it exists or nothing matches.
  QByteArray Existing(int aDirFd, const QString& aName) {
    QByteArray exact = Enc(aName);
    struct stat st;
    if (::fstatat(aDirFd, exact.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) return exact;
    const QHash<QString, QByteArray>* names = Names(aDirFd);
    return names ? names->value(aName.toCaseFolded(), exact) : exact;
  }
  // A name made in the folder, for the entries after it.
  void Added(int aDirFd, const QByteArray& aName) {
    struct stat st;
    if (::fstat(aDirFd, &st) != 0) return;
    const auto folder = fFolders.find({st.st_dev, st.st_ino});
    if (folder != fFolders.end())
      folder->second.insert(QFile::decodeName(aName).toCaseFolded(), aName);
  }

 private:
  const QHash<QString, QByteArray>* Names(int aDirFd) {
    struct stat st;
    if (::fstat(aDirFd, &st) != 0) return nullptr;
    const auto [folder, isNew] = fFolders.try_emplace({st.st_dev, st.st_ino});
    if (isNew) Read(aDirFd, folder->second);
    return &folder->second;
  }
  // The first of several names that differ only in case wins, as it always did.
  static void Read(int aDirFd, QHash<QString, QByteArray>& aNames) {
    const int listFd = ::dup(aDirFd);
    DIR* d = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (d == nullptr) {
      if (listFd >= 0) ::close(listFd);
      return;
    }
    // The copy shares its reading position with aDirFd: start from the top.
    ::rewinddir(d);
    while (const dirent* e = ::readdir(d)) {
      const QString folded = QFile::decodeName(e->d_name).toCaseFolded();
      if (!aNames.contains(folded)) aNames.insert(folded, e->d_name);
    }
    ::closedir(d);
  }

  std::map<std::pair<dev_t, ino_t>, QHash<QString, QByteArray>> fFolders;
};

// Opens the folders below aRoot one by one, creating missing ones; a link or a
// file in the way fails instead of being followed.
int OpenDirChain(int aRoot, const QStringList& aParts, qsizetype aCount, TFolderNames& aNames) {
  int fd = ::dup(aRoot);
  for (qsizetype i = 0; fd >= 0 && i < aCount; ++i) {
    const QByteArray name = aNames.Existing(fd, aParts[i]);
    int next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0 && errno == ENOENT) {
      const bool made = ::mkdirat(fd, name.constData(), 0777) == 0;
      if (made) aNames.Added(fd, name);
      if (made || errno == EEXIST)
        next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    ::close(fd);
    fd = next;
  }
  return fd;
}

bool WriteAll(int aFd, const char* aData, zip_int64_t aLength) {
  while (aLength > 0) {
    const ssize_t n = ::write(aFd, aData, size_t(aLength));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    aData += n;
    aLength -= n;
  }
  return true;
}

// The entry's data into a fresh hidden file beside the target name, renamed over
// it when complete.
bool ExtractFile(struct zip* aZip, const TPlanned& aEntry, int aDirFd, TFolderNames& aNames,
                 QString& aError) {
  const QByteArray name = aNames.Existing(aDirFd, aEntry.Parts.last());
  QByteArray temp;
  int fd = -1;
  for (int n = 0; fd < 0 && n < 1000; ++n) {
    temp = ".~unzip" + QByteArray::number(n);
    fd = ::openat(aDirFd, temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    aError = "cannot create a file for \"" + aEntry.Parts.join(u'/') + "\"";
    return false;
  }
  bool ok = false;
  if (zip_file_t* f = zip_fopen_index(aZip, aEntry.Index, 0)) {
    std::vector<char> buffer(size_t{64} * 1024);
    zip_int64_t n = 0;
    zip_uint64_t written = 0;
    ok = true;
    while (ok && (n = zip_fread(f, buffer.data(), buffer.size())) > 0) {
      // An entry never brings more than the size the limits were checked on.
      written += zip_uint64_t(n);
      ok = written <= aEntry.Size && WriteAll(fd, buffer.data(), n);
    }
    if (written > aEntry.Size) {
      aError = "entry \"" + aEntry.Parts.join(u'/') + "\" holds more than it declares";
    } else if (!ok || n != 0) {
      ok = false;
      aError =
          "entry \"" + aEntry.Parts.join(u'/') + "\": " + QString::fromUtf8(zip_file_strerror(f));
    }
    ok = zip_fclose(f) == 0 && ok;
  } else {
    aError = "entry \"" + aEntry.Parts.join(u'/') + "\": " + ZipErrorText(aZip);
  }
  if (ok && aEntry.MTime > 0) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, {aEntry.MTime, 0}};
    ::futimens(fd, times);
  }
  ok = ::close(fd) == 0 && ok;
  if (ok && ::renameat(aDirFd, temp.constData(), aDirFd, name.constData()) != 0) {
    aError = "cannot write \"" + aEntry.Parts.join(u'/') + "\"";
    ok = false;
  }
  if (ok) aNames.Added(aDirFd, name);
  if (!ok) ::unlinkat(aDirFd, temp.constData(), 0);
  return ok;
}

bool Extract(struct zip* aZip, zip_uint64_t aPacked, int aRoot, QString& aError) {
  std::vector<TPlanned> plan;
  if (!Plan(aZip, aPacked, plan, aError)) return false;
  TFolderNames names;
  for (const TPlanned& entry : plan) {
    const qsizetype folders =
        entry.Kind == TKind::Dir ? entry.Parts.size() : entry.Parts.size() - 1;
    const int dirFd = OpenDirChain(aRoot, entry.Parts, folders, names);
    if (dirFd < 0) {
      aError = "cannot create the folder of \"" + entry.Parts.join(u'/') + "\"";
      return false;
    }
    const bool ok = entry.Kind == TKind::Dir || ExtractFile(aZip, entry, dirFd, names, aError);
    ::close(dirFd);
    if (!ok) return false;
  }
  return true;
}

}  // namespace

// --- public ----------------------------------------------------------------------

QStringList ListTree(const QString& aDir, const QString& aMask, bool aSubDirs) {
  QStringList files;
  const QString native = fs::ToNativePath(aDir);
  if (!native.isEmpty()) ListInto(native, aDir, aMask.isEmpty() ? "*" : aMask, aSubDirs, files);
  return files;
}

TZipWriter::~TZipWriter() {
  if (fZip) zip_discard(fZip);
}

bool TZipWriter::Open(const QString& aPath) {
  if (fZip) zip_discard(fZip);
  fZip = nullptr;
  fCount = 0;
  fError.clear();
  fPath = aPath;
  const QString native = fs::ToNativePath(aPath);
  if (native.isEmpty()) {
    fError = "no such path: " + aPath;
    return false;
  }
  // As everywhere in the file layer, a read-only file is not replaced.
  const int attr = fs::FileGetAttr(aPath);
  if (attr >= 0 && (attr & (fs::faReadOnly | fs::faDirectory))) {
    fError = "cannot replace " + aPath;
    return false;
  }
  int code = 0;
  fZip = zip_open(Enc(native).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (fZip == nullptr) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    fError = ZipErrorText(&e);
    zip_error_fini(&e);
    return false;
  }
  return true;
}

bool TZipWriter::AddFile(const QString& aPath, const QString& aEntryName) {
  if (fZip == nullptr) return false;
  const QByteArray native = Enc(fs::ToNativePath(aPath));
  struct stat st;
  const int fd = native.isEmpty() ? -1 : ::open(native.constData(), O_RDONLY | O_CLOEXEC);
  const bool readable = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (fd >= 0) ::close(fd);
  if (!readable) {
    fError = "cannot read " + aPath;
    return false;
  }
  auto* state = new TFileSource{
      native, aEntryName, &OnEntry, zip_uint64_t(st.st_size), st.st_mtim.tv_sec, -1, {}};
  zip_error_init(&state->Error);
  zip_source_t* source = zip_source_function(fZip, FileSourceCallback, state);
  if (source == nullptr) {
    zip_error_fini(&state->Error);
    delete state;
    fError = ZipErrorText(fZip);
    return false;
  }
  const zip_int64_t index =
      zip_file_add(fZip, aEntryName.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    fError = ZipErrorText(fZip);
    zip_source_free(source);
    return false;
  }
  if (zip_set_file_compression(fZip, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) != 0) {
    fError = ZipErrorText(fZip);
    zip_delete(fZip, zip_uint64_t(index));
    return false;
  }
  ++fCount;
  return true;
}

bool TZipWriter::Close() {
  if (fZip == nullptr) return false;
  if (zip_close(fZip) != 0) {
    fError = ZipErrorText(fZip);
    zip_discard(fZip);
    fZip = nullptr;
    return false;
  }
  fZip = nullptr;
  // libzip removes an archive without entries instead of writing it.
  if (fCount == 0 && !fs::WriteFileAtomic(fPath, EmptyArchive())) {
    fError = "cannot write " + fPath;
    return false;
  }
  return true;
}

bool EntryParts(const QString& aName, QStringList& aParts) {
  aParts.clear();
  if (aName.isEmpty() || aName[0] == u'/' || aName[0] == u'\\') return false;
  const QStringList parts = QString(aName).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
  if (!parts.isEmpty() && parts[0].size() >= 2 && parts[0][1] == u':') return false;
  for (const QString& p : parts) {
    if (p == u"..") {
      aParts.clear();
      return false;
    }
    if (p != u".") aParts.append(p);
  }
  return true;
}

bool LinkStaysInside(const QStringList& aLinkParts, const QString& aTarget) {
  if (aTarget.isEmpty() || aTarget[0] == u'/' || aTarget[0] == u'\\') return false;
  if (aTarget.size() >= 2 && aTarget[1] == u':') return false;
  // Resolved by text from the link's folder; the link is only ever written as a
  // plain file, so this check is about what the archive means, not about safety.
  qsizetype depth = aLinkParts.size() - 1;
  const QStringList parts = QString(aTarget).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
  for (const QString& p : parts) {
    if (p == u"..") {
      if (--depth < 0) return false;
    } else if (p != u".") {
      ++depth;
    }
  }
  return true;
}

bool ExtractAll(const QString& aArchive, const QString& aTargetDir, QString& aError) {
  aError.clear();
  const QString nativeArchive = fs::ToNativePath(aArchive);
  const QString nativeTarget = fs::ToNativePath(aTargetDir);
  if (nativeArchive.isEmpty() || nativeTarget.isEmpty()) {
    aError = "no such path";
    return false;
  }
  int code = 0;
  struct zip* z = zip_open(Enc(nativeArchive).constData(), ZIP_RDONLY, &code);
  if (z == nullptr) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    aError = ZipErrorText(&e);
    zip_error_fini(&e);
    return false;
  }
  const int root = ::open(Enc(nativeTarget).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat archiveSt;
  bool ok = root >= 0 && ::stat(Enc(nativeArchive).constData(), &archiveSt) == 0;
  if (!ok)
    aError = "cannot open " + aTargetDir;
  else
    ok = Extract(z, zip_uint64_t(archiveSt.st_size), root, aError);
  if (root >= 0) ::close(root);
  zip_discard(z);
  return ok;
}

}  // namespace archive
