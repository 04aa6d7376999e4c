#include "platform/fs/uFs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace fs {

namespace {

// --- small helpers ---------------------------------------------------------------

// What the system said, as its text ("No space left on device").
QString SystemGrund(int aErrno) {
  return aErrno ? QString::fromLocal8Bit(std::strerror(aErrno)) : QString("unbekannter Fehler");
}

rtl::TFehler FileFehler(const QString& aPath, const QString& aGrund, const char* aWo) {
  return {rtl::TFehler::TArt::Datei, aPath + ": " + aGrund, QString::fromLatin1(aWo)};
}

QByteArray Enc(const QString& aNative) { return QFile::encodeName(aNative); }

// The temporary file of an atomic write: the target's name + ".tmp-" + 6 characters.
constexpr char cTempInfix[] = ".tmp-";
constexpr int cTempRandomChars = 6;
// NAME_MAX of the file systems the suite's drives live on.
constexpr int cNameMaxBytes = 255;

bool IsSep(QChar c) { return c == u'\\' || c == u'/'; }
bool IsPathDelim(QChar c) { return IsSep(c) || c == u':'; }

bool IsAsciiLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

QChar UpperAscii(QChar c) { return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c; }

// Native root plus names, without doubling the slash of the root "/".
QString Join(const QString& aRoot, const QStringList& aParts, qsizetype aCount) {
  QString result = aRoot;
  for (qsizetype i = 0; i < aCount; ++i) {
    if (!result.endsWith(u'/')) result += u'/';
    result += aParts[i];
  }
  return result;
}

QString Join(const QString& aDir, const QString& aName) {
  return Join(aDir, QStringList{aName}, 1);
}

bool StatOf(const QString& aNative, struct stat& aSt) {
  return !aNative.isEmpty() && ::stat(Enc(aNative).constData(), &aSt) == 0;
}

bool LStatOf(const QString& aNative, struct stat& aSt) {
  return !aNative.isEmpty() && ::lstat(Enc(aNative).constData(), &aSt) == 0;
}

bool IsDir(const QString& aNative) {
  struct stat st;
  return StatOf(aNative, st) && S_ISDIR(st.st_mode);
}

// Milliseconds since the epoch of a modification time.
qint64 MSecsOf(const struct timespec& aTime) {
  return static_cast<qint64>(aTime.tv_sec) * 1000 + aTime.tv_nsec / 1000000;
}

qint64 Ns(const struct timespec& aTime) {
  return static_cast<qint64>(aTime.tv_sec) * 1'000'000'000 + aTime.tv_nsec;
}

qint64 NowNs() {
  struct timespec now = {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return Ns(now);
}

// The kernel stamps changes with a coarse clock (a few milliseconds; whole or
// even seconds on FAT-like file systems, recognisable by stamps without
// nanoseconds). An entry changed more recently than that, measured at aNowNs
// just before its stat, might change again under the same stamp.
bool Settled(const struct stat& aSt, qint64 aNowNs) {
  constexpr qint64 kFineNs = 100'000'000;
  constexpr qint64 kCoarseNs = 3'000'000'000;
  const bool coarse = aSt.st_mtim.tv_nsec == 0 && aSt.st_ctim.tv_nsec == 0;
  const qint64 before = aNowNs - (coarse ? kCoarseNs : kFineNs);
  return Ns(aSt.st_mtim) < before && Ns(aSt.st_ctim) < before;
}

TStamp StampOf(const struct stat& aSt, qint64 aNowNs) {
  return {static_cast<quint64>(aSt.st_dev),
          static_cast<quint64>(aSt.st_ino),
          static_cast<qint64>(aSt.st_size),
          Ns(aSt.st_mtim),
          Ns(aSt.st_ctim),
          Settled(aSt, aNowNs)};
}

// The read-only attribute of the suite's platform is the missing owner write bit.
bool IsReadOnlyMode(mode_t aMode) { return (aMode & S_IWUSR) == 0; }

// "C", "C:" or "c:\..." -> 'C'; a null character when it names no drive.
QChar DriveLetter(const QString& aText) {
  if (aText.isEmpty() || !IsAsciiLetter(aText[0])) return QChar();
  if (aText.size() > 1 && aText[1] != u':') return QChar();
  return UpperAscii(aText[0]);
}

// --- drive map ---------------------------------------------------------------------

QString DefaultRoot() {
  // Relative values of XDG_DATA_HOME are to be ignored, as the XDG rules say.
  QString base = qEnvironmentVariable("XDG_DATA_HOME");
  if (!base.startsWith(u'/')) base = QDir::homePath() + "/.local/share";
  return QDir::cleanPath(base + "/lumo/C");
}

// "C=/srv/lumo/c;D=/media/usb"; malformed entries are skipped, the first entry
// of a letter wins.
QList<TDrive> ParseDrives(const QString& aList) {
  QList<TDrive> result;
  for (const QString& entry : aList.split(u';')) {
    const qsizetype eq = entry.indexOf(u'=');
    if (eq < 0) continue;
    const QString letterText = entry.left(eq).trimmed();
    const QString root = entry.mid(eq + 1).trimmed();
    const bool letterOk =
        (letterText.size() == 1 || (letterText.size() == 2 && letterText[1] == u':')) &&
        IsAsciiLetter(letterText[0]);
    // A relative root would depend on the current directory.
    if (!letterOk || !root.startsWith(u'/') || root.contains(QChar(0))) continue;
    const QString letter = QString(UpperAscii(letterText[0])) + u':';
    const bool known = std::any_of(result.cbegin(), result.cend(),
                                   [&](const TDrive& d) { return d.Letter == letter; });
    if (!known) result.append(TDrive{letter, QDir::cleanPath(root)});
  }
  return result;
}

bool FindRoot(QChar aLetter, QString& aRoot) {
  for (const TDrive& d : DriveMap()) {
    if (d.Letter[0] == aLetter) {
      aRoot = d.NativeRoot;
      return true;
    }
  }
  return false;
}

// --- resolution --------------------------------------------------------------------

// A suite path resolved against the drive map: the root and the native names
// below it, each in the case found on disk.
struct TResolved {
  QString Root;
  QStringList Parts;
  QString LastGiven;     // the last name as the caller wrote it
  bool DirOnly = false;  // written with a final separator

  // A final separator stays, so that "lumo.ini\" cannot name a file.
  QString Native() const {
    return Join(Root, Parts, Parts.size()) + (DirOnly && !IsRoot() ? "/" : "");
  }
  QString Parent() const { return Join(Root, Parts, Parts.size() - 1); }
  bool IsRoot() const { return Parts.isEmpty(); }
};

// The characters of a temporary file's random part.
constexpr char kTempChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";

// A temporary file of an atomic write, by its name.
bool IsTempName(const std::string& aName) {
  constexpr std::size_t kMarkLength = sizeof cTempInfix - 1;
  if (aName.size() <= kMarkLength + cTempRandomChars) return false;
  const std::size_t mark = aName.size() - cTempRandomChars - kMarkLength;
  return aName.compare(mark, kMarkLength, cTempInfix) == 0 &&
         aName.find_first_not_of(kTempChars, mark + kMarkLength) == std::string::npos;
}

// aName folded per UTF-16 code unit, as a case-insensitive QString compare
// folds it; the result then holds ASCII only if every unit folds to ASCII.
QString FoldedUnits(const QString& aName) {
  QString folded = aName;
  for (QChar& c : folded) c = c.toCaseFolded();
  return folded;
}

// Could the native name aEntry equal aName without regard to case? Exact for
// ASCII entries, whose decoded form folds byte by byte; any other entry is
// left to the decoded compare. Spares a folder of many earlier outputs the
// decoding of every name.
bool MayMatch(const char* aEntry, const QString& aFolded) {
  qsizetype i = 0;
  for (; aEntry[i] != 0; ++i) {
    const auto byte = static_cast<unsigned char>(aEntry[i]);
    if (byte >= 0x80) return true;
    const char16_t lower = (byte >= 'A' && byte <= 'Z') ? char16_t(byte + 32) : char16_t(byte);
    if (i >= aFolded.size() || aFolded[i].unicode() != lower) return false;
  }
  return i == aFolded.size();
}

// The entry of aDir equal to aName without regard to case, the first in
// code-unit order so the choice is stable; empty when there is none. The
// names of temporary files met on the way go to aTemps, for the clean-up of
// the write that usually follows.
QString ScanWithoutCase(const QString& aDir, const QString& aName,
                        std::vector<std::string>& aTemps) {
  DIR* d = ::opendir(Enc(aDir).constData());
  if (d == nullptr) return QString();
  const QString folded = FoldedUnits(aName);
  QString best;
  while (const dirent* e = ::readdir(d)) {
    if (IsTempName(e->d_name)) aTemps.emplace_back(e->d_name);
    if (!MayMatch(e->d_name, folded)) continue;
    const QString name = QFile::decodeName(e->d_name);
    if (name == u"." || name == u"..") continue;
    if (name.compare(aName, Qt::CaseInsensitive) == 0 && (best.isEmpty() || name < best))
      best = name;
  }
  ::closedir(d);
  return best;
}

// One scan's answer, kept while its folder is unchanged, so that the names a
// run looks up several times (its output's, the data settings file's) cost
// one scan of the folder, however many files it holds.
struct TScanned {
  QString Dir, Name;
  TStamp State;  // the folder's, as the scan found it
  QString Found;
  std::vector<std::string> Temps;
};

constexpr std::size_t kMaxScanned = 32;

// Never destroyed: a prefetch may still be scanning when the process ends.
struct TScans {
  std::mutex Lock;
  std::vector<TScanned> Kept;
};
TScans& Scans() {
  static auto* scans = new TScans;
  return *scans;
}

// The folder's stamp; false when it is not settled, and a scan of it not kept.
bool SettledState(const QString& aDir, TStamp& aState) {
  struct stat st;
  const qint64 now = NowNs();
  if (!StatOf(aDir, st)) return false;
  aState = StampOf(st, now);
  return aState.Settled;
}

// The entry of aDir named aName without regard to case; the exact name wins,
// several other matches give the first in code-unit order. A name found in
// another case is checked again before it is handed out of the kept scans.
QString RealName(const QString& aDir, const QString& aName) {
  struct stat st;
  if (LStatOf(Join(aDir, aName), st)) return aName;
  TStamp state;
  const bool settled = SettledState(aDir, state);
  TScans& scans = Scans();
  if (settled) {
    const std::lock_guard<std::mutex> lock(scans.Lock);
    for (const TScanned& s : scans.Kept) {
      if (s.State.SameAs(state) && s.Name == aName && s.Dir == aDir &&
          (s.Found.isEmpty() || LStatOf(Join(aDir, s.Found), st)))
        return s.Found.isEmpty() ? aName : s.Found;
    }
  }
  std::vector<std::string> temps;
  const QString found = ScanWithoutCase(aDir, aName, temps);
  if (settled) {
    const std::lock_guard<std::mutex> lock(scans.Lock);
    if (scans.Kept.size() >= kMaxScanned) scans.Kept.erase(scans.Kept.begin());
    scans.Kept.push_back({aDir, aName, state, found, std::move(temps)});
  }
  return found.isEmpty() ? aName : found;
}

// The temporary files of aDir as a kept scan saw them; false when no kept
// scan matches the folder as it is now.
bool KeptTemps(const QString& aDir, std::vector<std::string>& aTemps) {
  TStamp state;
  if (!SettledState(aDir, state)) return false;
  TScans& scans = Scans();
  const std::lock_guard<std::mutex> lock(scans.Lock);
  for (const TScanned& s : scans.Kept) {
    if (s.State.SameAs(state) && s.Dir == aDir) {
      aTemps = s.Temps;
      return true;
    }
  }
  return false;
}

// "C:" then nothing or a separator and the names. A drive-relative "C:x", a path
// without drive, an unmapped drive and ".." above the root all fail.
bool Resolve(const QString& aSuitePath, TResolved& aResult) {
  const QChar letter = DriveLetter(aSuitePath);
  if (letter.isNull() || aSuitePath.size() < 2 || aSuitePath.contains(QChar(0))) return false;
  if (aSuitePath.size() > 2 && !IsSep(aSuitePath[2])) return false;
  if (!FindRoot(letter, aResult.Root)) return false;

  aResult.Parts.clear();
  aResult.LastGiven.clear();
  aResult.DirOnly = aSuitePath.size() > 2 && IsSep(aSuitePath.back());
  QString name;
  auto takeName = [&]() -> bool {
    if (name.isEmpty() || name == u".") {
      // nothing: repeated separators and "." stay where they are
    } else if (name == u"..") {
      if (aResult.Parts.isEmpty()) return false;
      aResult.Parts.removeLast();
      aResult.LastGiven.clear();
    } else {
      aResult.Parts.append(RealName(Join(aResult.Root, aResult.Parts, aResult.Parts.size()), name));
      aResult.LastGiven = name;
    }
    name.clear();
    return true;
  };
  for (qsizetype i = 2; i < aSuitePath.size(); ++i) {
    if (IsSep(aSuitePath[i])) {
      if (!takeName()) return false;
    } else {
      name += aSuitePath[i];
    }
  }
  return takeName();
}

// --- writing through a temporary file ----------------------------------------------

bool WriteAll(int aFd, const char* aData, qsizetype aSize) {
  while (aSize > 0) {
    const ssize_t n = ::write(aFd, aData, static_cast<size_t>(aSize));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    aData += n;
    aSize -= n;
  }
  return true;
}

// A new, uniquely named file beside aTarget; the process umask applies to it.
int CreateTemp(const QString& aTarget, QString& aTempPath) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    QString suffix;
    for (int i = 0; i < cTempRandomChars; ++i)
      suffix += QChar(kTempChars[QRandomGenerator::global()->bounded(int(sizeof kTempChars) - 1)]);
    aTempPath = aTarget + cTempInfix + suffix;
    const int fd =
        ::open(Enc(aTempPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void SyncDir(const QString& aDir) {
  const int fd = ::open(Enc(aDir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Moves the written temporary file to aTarget; without aReplace an existing target
// is left alone and the move fails.
bool MoveInPlace(const QString& aTemp, const QString& aTarget, bool aReplace) {
  const QByteArray from = Enc(aTemp);
  const QByteArray to = Enc(aTarget);
  if (aReplace) return ::rename(from.constData(), to.constData()) == 0;
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without the no-replace flag: check first, then move.
  struct stat st;
  if (LStatOf(aTarget, st)) return false;
  return ::rename(from.constData(), to.constData()) == 0;
}

// --- deferred syncs ------------------------------------------------------------------

// A written file (its descriptor kept) or a folder whose sync waits. Round
// marks the change that asked for the sync: a newer file of that name, or a
// new name in the folder, asks again.
struct TPending {
  QString Path;
  bool Folder = false;
  int Fd = -1;
  quint64 Round = 0;
  bool Synced = false;
};

// The deferred syncs start at once on a thread of their own, so they overlap
// the rest of the run; SyncPending waits for that thread and does what is left.
struct TSyncs {
  std::mutex Lock;
  std::condition_variable Wake;
  bool Deferring = false;
  bool Stop = false;
  quint64 Round = 0;
  std::vector<TPending> Pending;
  rtl::TFehler First;
  std::thread Worker;
};

// Never destroyed: a process that ends without SyncPending leaves its thread.
TSyncs& Syncs() {
  static auto* syncs = new TSyncs;
  return *syncs;
}

// The next entry to sync, files before folders; nullptr when all are synced.
TPending* NextUnsynced(TSyncs& aSyncs) {
  TPending* folder = nullptr;
  for (TPending& p : aSyncs.Pending) {
    if (p.Synced) continue;
    if (!p.Folder) return &p;
    if (folder == nullptr) folder = &p;
  }
  return folder;
}

// Syncs one entry with the lock released meanwhile. A folder that is gone
// needs no sync; a failure counts only if nothing newer replaced the entry.
void SyncOne(TSyncs& aSyncs, TPending& aEntry, std::unique_lock<std::mutex>& aLock) {
  const QString path = aEntry.Path;
  const bool folder = aEntry.Folder;
  const quint64 round = aEntry.Round;
  const int fd = folder ? ::open(Enc(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                        : ::fcntl(aEntry.Fd, F_DUPFD_CLOEXEC, 0);
  int cause = 0;
  if (fd < 0 && !folder) {
    // No descriptor to spare: the kept one, under the lock.
    if (::fsync(aEntry.Fd) != 0) cause = errno;
  } else if (fd < 0) {
    cause = errno == ENOENT ? 0 : errno;
  } else {
    aLock.unlock();
    if (::fsync(fd) != 0) cause = errno;
    ::close(fd);
    aLock.lock();
  }
  const auto same =
      std::find_if(aSyncs.Pending.begin(), aSyncs.Pending.end(),
                   [&](const TPending& p) { return p.Folder == folder && p.Path == path; });
  if (same == aSyncs.Pending.end() || same->Round != round) return;
  same->Synced = true;
  if (cause != 0 && aSyncs.First.Ok())
    aSyncs.First = FileFehler(path, SystemGrund(cause), "SyncPending");
}

void SyncWorker() {
  TSyncs& syncs = Syncs();
  std::unique_lock<std::mutex> lock(syncs.Lock);
  for (;;) {
    syncs.Wake.wait(lock, [&] { return syncs.Stop || NextUnsynced(syncs) != nullptr; });
    if (syncs.Stop) return;
    SyncOne(syncs, *NextUnsynced(syncs), lock);
  }
}

// Takes over aFd of the file just moved to aTarget; false when syncs are not
// deferred (any more), and the caller syncs at once.
bool DeferSync(const QString& aTarget, int aFd, const QString& aDir) {
  TSyncs& syncs = Syncs();
  const std::lock_guard<std::mutex> lock(syncs.Lock);
  if (!syncs.Deferring) return false;
  const quint64 round = ++syncs.Round;
  const auto ask = [&](const QString& aPath, bool aFolder, int aNewFd) {
    for (TPending& p : syncs.Pending) {
      if (p.Folder != aFolder || p.Path != aPath) continue;
      // The earlier file of this name is gone; its sync with it.
      if (!aFolder) ::close(p.Fd);
      p.Fd = aNewFd;
      p.Round = round;
      p.Synced = false;
      return;
    }
    syncs.Pending.push_back({aPath, aFolder, aNewFd, round, false});
  };
  ask(aTarget, false, aFd);
  ask(aDir, true, -1);
  if (!syncs.Worker.joinable()) {
    try {
      syncs.Worker = std::thread(SyncWorker);
    } catch (const std::system_error&) {
      // No thread: SyncPending does it all.
    }
  }
  syncs.Wake.notify_one();
  return true;
}

bool Deferring() {
  TSyncs& syncs = Syncs();
  const std::lock_guard<std::mutex> lock(syncs.Lock);
  return syncs.Deferring;
}

// The frame of every complete-or-nothing write: aFill writes the content into the
// temporary file; the target changes only when everything went through.
bool WriteReplacing(const QString& aTarget, bool aReplace, const std::function<bool(int)>& aFill,
                    TSync aSync = TSync::Durable) {
  const bool durable = aSync == TSync::Durable;
  QString temp;
  const int fd = CreateTemp(aTarget, temp);
  if (fd < 0) return false;
  bool ok = aFill(fd);
  // A deferred sync keeps a descriptor of the file; without one it syncs now.
  int kept = -1;
  if (ok && durable) {
    if (Deferring()) kept = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (kept < 0) ok = ::fsync(fd) == 0;
  }
  ok = (::close(fd) == 0) && ok;
  ok = ok && MoveInPlace(temp, aTarget, aReplace);
  if (!ok) {
    // The caller reports the first failure, not the clean-up's.
    const int cause = errno;
    if (kept >= 0) ::close(kept);
    ::unlink(Enc(temp).constData());
    errno = cause;
    return false;
  }
  const QString dir = QFileInfo(aTarget).path();
  if (kept >= 0 && !DeferSync(aTarget, kept, dir)) {
    // The deferral ended meanwhile: synced now, and a failure is the write's.
    const bool synced = ::fsync(kept) == 0;
    const int cause = errno;
    ::close(kept);
    errno = cause;
    if (!synced) return false;
    kept = -1;
  }
  if (durable && kept < 0) SyncDir(dir);
  return true;
}

// A killed run leaves its temporary file behind: this user's ones older than a
// day go at the next output into the folder. Younger ones may belong to a write
// that is still running.
// The folder is read only when no kept scan of it (looking up the output's
// name) has seen it as it is.
void RemoveStaleTemps(const QString& aDir) {
  constexpr qint64 kDayMs = qint64{24} * 60 * 60 * 1000;
  const qint64 now = rtl::ToQDateTime(rtl::Now()).toMSecsSinceEpoch();
  std::vector<std::string> temps;
  if (!KeptTemps(aDir, temps)) {
    DIR* d = ::opendir(Enc(aDir).constData());
    if (d == nullptr) return;
    while (const dirent* e = ::readdir(d)) {
      if (IsTempName(e->d_name)) temps.emplace_back(e->d_name);
    }
    ::closedir(d);
  }
  const int dirFd = ::open(Enc(aDir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  for (const std::string& name : temps) {
    struct stat st;
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && now - MSecsOf(st.st_mtim) > kDayMs)
      ::unlinkat(dirFd, name.c_str(), 0);
  }
  ::close(dirFd);
}

// The kernel's protected_symlinks rule: in a folder that everyone may write and
// that is sticky, a link is followed only when it belongs to the follower or to
// the folder's owner. Anyone else could have planted it there.
bool MayFollow(const QString& aFolder, const struct stat& aLink) {
  struct stat dir;
  if (!StatOf(aFolder, dir)) return false;
  const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
  return !shared || aLink.st_uid == ::geteuid() || aLink.st_uid == dir.st_uid;
}

rtl::TFehler Refuse(const QString& aPath, const QString& aGrund) {
  rtl::LogFailure("WriteFileAtomic", aPath + ": " + aGrund + ", nicht geschrieben");
  return FileFehler(aPath, aGrund, "WriteFileChecked");
}

// Opens a regular file for reading; never blocks on a pipe or a device.
int OpenRegular(const QString& aNative, struct stat& aSt) {
  if (aNative.isEmpty()) return -1;
  const int fd = ::open(Enc(aNative).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fstat(fd, &aSt) != 0 || !S_ISREG(aSt.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool CopyContent(int aFrom, int aTo) {
  std::vector<char> buffer(std::size_t{64} * 1024);
  for (;;) {
    const ssize_t n = ::read(aFrom, buffer.data(), buffer.size());
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (!WriteAll(aTo, buffer.data(), n)) return false;
  }
}

// Copies an open regular file beside/over aTarget with its permission bits and
// modification time, as the suite's platform keeps both on a copy.
bool CopyOpenFile(int aFrom, const struct stat& aFromSt, const QString& aTarget, bool aReplace) {
  return WriteReplacing(aTarget, aReplace, [&](int aFd) {
    if (!CopyContent(aFrom, aFd)) return false;
    const struct timespec times[2] = {{0, UTIME_OMIT}, aFromSt.st_mtim};
    ::futimens(aFd, times);
    return ::fchmod(aFd, aFromSt.st_mode & 07777) == 0;
  });
}

// --- tree removal ------------------------------------------------------------------

// Deeper trees than this are not removed (each level holds a descriptor open).
constexpr int kMaxTreeDepth = 256;

// Empties the open directory aFd. Links are removed as entries, never followed,
// so nothing outside the tree can be touched. Goes on after a failure.
bool ClearDirAt(int aFd, int aDepth) {
  if (aDepth > kMaxTreeDepth) return false;
  const int listFd = ::dup(aFd);
  if (listFd < 0) return false;
  DIR* d = ::fdopendir(listFd);
  if (d == nullptr) {
    ::close(listFd);
    return false;
  }
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(d);

  bool ok = true;
  for (const std::string& name : names) {
    struct stat st;
    if (::fstatat(aFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      ok = false;
    } else if (S_ISDIR(st.st_mode)) {
      const int sub = ::openat(aFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      const bool cleared = sub >= 0 && ClearDirAt(sub, aDepth + 1);
      if (sub >= 0) ::close(sub);
      ok = cleared && ::unlinkat(aFd, name.c_str(), AT_REMOVEDIR) == 0 && ok;
    } else {
      ok = ::unlinkat(aFd, name.c_str(), 0) == 0 && ok;
    }
  }
  return ok;
}

// --- listing -----------------------------------------------------------------------

bool LessWithoutCase(const QString& a, const QString& b) {
  const int c = a.compare(b, Qt::CaseInsensitive);
  return c != 0 ? c < 0 : a < b;
}

QStringList ListEntries(const QString& aDir, const QString& aMask, bool aDirs) {
  QStringList result;
  TResolved r;
  if (!Resolve(aDir, r)) return result;
  const QString mask = aMask.isEmpty() ? QStringLiteral("*") : aMask;
  const QString native = r.Native();
  const int dirFd = ::open(Enc(native).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return result;
  const int listFd = ::dup(dirFd);
  DIR* d = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
  if (d == nullptr) {
    if (listFd >= 0) ::close(listFd);
    ::close(dirFd);
    return result;
  }
  while (const dirent* e = ::readdir(d)) {
    const QString name = QFile::decodeName(e->d_name);
    if (name == u"." || name == u".." || !MatchesMask(name, mask)) continue;
    // Joined to a suite path, a "\" inside a name reads as a separator, so such
    // a name would address something else ("..\x" climbs out of the folder).
    if (name.contains(u'\\')) continue;
    struct stat st;
    if (::fstatat(dirFd, e->d_name, &st, 0) != 0) continue;  // dangling link
    if (aDirs ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode)) result.append(name);
  }
  ::closedir(d);
  ::close(dirFd);
  std::sort(result.begin(), result.end(), LessWithoutCase);
  return result;
}

// "*" any run, "?" one character, case folded; backtracks to the last "*" only,
// so the effort stays at most length times length.
bool MatchPlain(const QString& aName, const QString& aMask) {
  qsizetype n = 0, m = 0, star = -1, mark = 0;
  while (n < aName.size()) {
    if (m < aMask.size() && aMask[m] == u'*') {
      star = m++;
      mark = n;
    } else if (m < aMask.size() &&
               (aMask[m] == u'?' || aMask[m].toCaseFolded() == aName[n].toCaseFolded())) {
      ++n;
      ++m;
    } else if (star >= 0) {
      m = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (m < aMask.size() && aMask[m] == u'*') ++m;
  return m == aMask.size();
}

// Last index of a character that aPred accepts, -1 when none.
qsizetype LastOf(const QString& aPath, bool (*aPred)(QChar)) {
  for (qsizetype i = aPath.size() - 1; i >= 0; --i) {
    if (aPred(aPath[i])) return i;
  }
  return -1;
}

qsizetype ExtDot(const QString& aPath) {
  const qsizetype i = LastOf(aPath, [](QChar c) { return c == u'.' || IsPathDelim(c); });
  return (i >= 0 && aPath[i] == u'.') ? i : -1;
}

}  // namespace

// --- drives ------------------------------------------------------------------------

QList<TDrive> DriveMap() {
  const QString list = qEnvironmentVariable("LUMO_DRIVES");
  if (!list.trimmed().isEmpty()) return ParseDrives(list);
  const TDrive c{QStringLiteral("C:"), DefaultRoot()};
  QDir().mkpath(c.NativeRoot);
  return {c};
}

bool DriveExists(const QString& aDrive) {
  const QChar letter = DriveLetter(aDrive);
  QString root;
  return !letter.isNull() && FindRoot(letter, root) && IsDir(root);
}

QStringList Drives() {
  QStringList result;
  for (const TDrive& d : DriveMap()) {
    if (IsDir(d.NativeRoot)) result.append(d.Letter);
  }
  std::sort(result.begin(), result.end());
  return result;
}

QString ToNativePath(const QString& aSuitePath) {
  TResolved r;
  return Resolve(aSuitePath, r) ? r.Native() : QString();
}

void Prefetch(const QString& aSuitePath) {
  try {
    std::thread([aSuitePath] { ToNativePath(aSuitePath); }).detach();
  } catch (const std::system_error&) {
    // No thread: the use looks the names up itself.
  }
}

QString ToSuitePath(const QString& aNativePath) {
  if (!aNativePath.startsWith(u'/') || aNativePath.contains(QChar(0))) return QString();
  const QString clean = QDir::cleanPath(aNativePath);
  QString bestLetter, bestRest;
  qsizetype bestLength = -1;
  for (const TDrive& d : DriveMap()) {
    // The real executable's path comes canonical, so a root behind a link counts too.
    QStringList roots{d.NativeRoot};
    const QString canonical = QFileInfo(d.NativeRoot).canonicalFilePath();
    if (!canonical.isEmpty() && canonical != d.NativeRoot) roots.append(canonical);
    for (const QString& root : roots) {
      QString rest;
      if (root == u"/") {
        rest = clean.mid(1);
      } else if (clean == root) {
        rest.clear();
      } else if (clean.startsWith(root + u'/')) {
        rest = clean.mid(root.size() + 1);
      } else {
        continue;
      }
      if (root.size() > bestLength) {
        bestLength = root.size();
        bestLetter = d.Letter;
        bestRest = rest;
      }
    }
  }
  // A native name holding "\" has no suite form.
  if (bestLength < 0 || bestRest.contains(u'\\')) return QString();
  return bestLetter + u'\\' + bestRest.replace(u'/', u'\\');
}

QString ExecutablePath() {
  QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
  if (exe.endsWith(QStringLiteral(" (deleted)"))) exe.chop(10);
  if (exe.isEmpty() && QCoreApplication::instance() != nullptr)
    exe = QCoreApplication::applicationFilePath();
  return exe;
}

QString ExeSuitePath() {
  QString fromEnv = qEnvironmentVariable("LUMO_EXE");
  if (!fromEnv.isEmpty()) return fromEnv;
  const QString exe = ExecutablePath();
  QString suite = ToSuitePath(exe);
  if (!suite.isEmpty()) return suite;
  // Outside every drive the program counts as installed in the suite's base directory.
  const QString name = QFileInfo(exe).fileName();
  return name.isEmpty() ? QString() : QStringLiteral("C:\\RORIDUZ\\") + name;
}

bool ReadInstalledFile(const QString& aName, QByteArray& aData) {
  aData.clear();
  const QFileInfo exeInfo(ExecutablePath());
  if (aName.isEmpty() || aName.contains(u'/') || exeInfo.fileName().isEmpty()) return false;
  const QString path =
      exeInfo.absolutePath() + QStringLiteral("/../share/") + exeInfo.fileName() + u'/' + aName;
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return false;
  aData = file.readAll();
  if (file.error() == QFileDevice::NoError) return true;
  aData.clear();
  return false;
}

// --- queries -----------------------------------------------------------------------

bool FileExists(const QString& aPath) {
  struct stat st;
  return StatOf(ToNativePath(aPath), st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const QString& aPath) { return IsDir(ToNativePath(aPath)); }

qint64 FileSize(const QString& aPath) {
  struct stat st;
  if (!StatOf(ToNativePath(aPath), st) || S_ISDIR(st.st_mode)) return -1;
  return static_cast<qint64>(st.st_size);
}

bool FileAge(const QString& aPath, rtl::TDateTime& aAge) {
  struct stat st;
  if (!StatOf(ToNativePath(aPath), st)) return false;
  const QDateTime local = QDateTime::fromMSecsSinceEpoch(MSecsOf(st.st_mtim), Qt::LocalTime);
  if (!local.isValid()) return false;
  aAge = rtl::FromQDateTime(local);
  return true;
}

bool SetFileAge(const QString& aPath, rtl::TDateTime aAge) {
  // Years 1 to 9999, the range of the suite's date-times.
  if (!std::isfinite(aAge) || aAge < -693593.0 || aAge >= 2958466.0) return false;
  const QString native = ToNativePath(aPath);
  struct stat st;
  if (!StatOf(native, st)) return false;
  const QDateTime local = rtl::ToQDateTime(aAge);
  if (!local.isValid()) return false;
  const qint64 ms = local.toMSecsSinceEpoch();
  qint64 sec = ms / 1000;
  qint64 rest = ms % 1000;
  if (rest < 0) {
    rest += 1000;
    --sec;
  }
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(sec);
  times[1].tv_nsec = static_cast<long>(rest * 1000000);
  return ::utimensat(AT_FDCWD, Enc(native).constData(), times, 0) == 0;
}

bool IsLink(const QString& aPath) {
  struct stat st;
  return LStatOf(ToNativePath(aPath), st) && S_ISLNK(st.st_mode);
}

bool IsInside(const QString& aPath, const QString& aDir) {
  const QString path = ToNativePath(aPath);
  const QString dir = ToNativePath(aDir);
  if (path.isEmpty() || dir.isEmpty()) return false;
  const QString realPath = QFileInfo(path).canonicalFilePath();
  const QString realDir = QFileInfo(dir).canonicalFilePath();
  if (realPath.isEmpty() || realDir.isEmpty()) return false;
  if (realPath == realDir) return true;
  return realPath.startsWith(realDir.endsWith(u'/') ? realDir : realDir + u'/');
}

int FileGetAttr(const QString& aPath) {
  TResolved r;
  struct stat st;
  if (!Resolve(aPath, r) || !StatOf(r.Native(), st)) return -1;
  int attr = 0;
  if (IsReadOnlyMode(st.st_mode)) attr |= faReadOnly;
  if (!r.IsRoot() && r.Parts.last().startsWith(u'.')) attr |= faHidden;
  if (S_ISDIR(st.st_mode)) attr |= faDirectory;
  if (S_ISREG(st.st_mode)) attr |= faArchive;
  return attr;
}

bool FileSetReadOnly(const QString& aPath, bool aReadOnly) {
  const QString native = ToNativePath(aPath);
  struct stat st;
  if (!StatOf(native, st)) return false;
  mode_t mode = st.st_mode & 07777;
  mode = aReadOnly ? (mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
  return ::chmod(Enc(native).constData(), mode) == 0;
}

QStringList ListFiles(const QString& aDir, const QString& aMask) {
  return ListEntries(aDir, aMask, false);
}

QStringList ListDirs(const QString& aDir, const QString& aMask) {
  return ListEntries(aDir, aMask, true);
}

bool MatchesMask(const QString& aName, const QString& aMask) {
  if (MatchPlain(aName, aMask)) return true;
  // As on the suite's platform, a final ".*" also matches a name without extension.
  return aMask.endsWith(QStringLiteral(".*")) && MatchPlain(aName, aMask.chopped(2));
}

// --- changes -----------------------------------------------------------------------

bool CreateDir(const QString& aPath) {
  TResolved r;
  if (!Resolve(aPath, r)) return false;
  const QString native = r.Native();
  if (r.IsRoot()) return IsDir(native);  // a drive root is never created
  return ::mkdir(Enc(native).constData(), 0777) == 0 || (errno == EEXIST && IsDir(native));
}

bool ForceDirectories(const QString& aPath) { return ForceDirectoriesChecked(aPath).Ok(); }

rtl::TFehler ForceDirectoriesChecked(const QString& aPath) {
  TResolved r;
  if (!Resolve(aPath, r)) return FileFehler(aPath, "kein gültiger Pfad", __func__);
  if (!IsDir(r.Root)) return FileFehler(aPath, "das Laufwerk fehlt", __func__);
  for (qsizetype i = 1; i <= r.Parts.size(); ++i) {
    const QString level = Join(r.Root, r.Parts, i);
    if (::mkdir(Enc(level).constData(), 0777) != 0 && !(errno == EEXIST && IsDir(level)))
      return FileFehler(aPath, SystemGrund(errno == EEXIST ? ENOTDIR : errno), __func__);
  }
  return {};
}

bool RemoveDir(const QString& aPath) {
  TResolved r;
  if (!Resolve(aPath, r) || r.IsRoot()) return false;
  return ::rmdir(Enc(r.Native()).constData()) == 0;
}

bool DeleteTree(const QString& aPath) {
  TResolved r;
  if (!Resolve(aPath, r) || r.IsRoot()) return false;
  const QString native = r.Native();
  const int fd = ::open(Enc(native).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const bool cleared = ClearDirAt(fd, 0);
  ::close(fd);
  return cleared && ::rmdir(Enc(native).constData()) == 0;
}

bool DeleteFile(const QString& aPath) {
  const QString native = ToNativePath(aPath);
  struct stat st;
  if (!LStatOf(native, st) || S_ISDIR(st.st_mode)) return false;
  if (S_ISREG(st.st_mode) && IsReadOnlyMode(st.st_mode)) return false;
  return ::unlink(Enc(native).constData()) == 0;
}

bool CopyFile(const QString& aFrom, const QString& aTo, bool aFailIfExists) {
  TResolved to;
  if (!Resolve(aTo, to) || to.IsRoot()) return false;
  const QString target = to.Native();
  struct stat targetSt;
  if (StatOf(target, targetSt)) {
    if (aFailIfExists || S_ISDIR(targetSt.st_mode) || IsReadOnlyMode(targetSt.st_mode))
      return false;
  }
  struct stat fromSt;
  const int from = OpenRegular(ToNativePath(aFrom), fromSt);
  if (from < 0) return false;
  bool ok = true;
  const bool same = StatOf(target, targetSt) && targetSt.st_dev == fromSt.st_dev &&
                    targetSt.st_ino == fromSt.st_ino;
  if (!same) ok = CopyOpenFile(from, fromSt, target, !aFailIfExists);
  ::close(from);
  return ok;
}

bool RenameFile(const QString& aFrom, const QString& aTo) {
  TResolved from, to;
  if (!Resolve(aFrom, from) || from.IsRoot() || !Resolve(aTo, to) || to.IsRoot()) return false;
  const QString source = from.Native();
  struct stat fromSt;
  if (!LStatOf(source, fromSt)) return false;
  QString target = to.Native();
  struct stat toSt;
  if (LStatOf(target, toSt)) {
    if (toSt.st_dev == fromSt.st_dev && toSt.st_ino == fromSt.st_ino) {
      // The same entry: only the letter case changes, if at all.
      if (to.LastGiven.isEmpty() || to.Parts.last() == to.LastGiven) return true;
      target = Join(to.Parent(), to.LastGiven);
    } else if (S_ISDIR(fromSt.st_mode) || S_ISDIR(toSt.st_mode) || IsReadOnlyMode(toSt.st_mode)) {
      return false;  // only files are replaced, and never a read-only one
    }
  }
  if (::rename(Enc(source).constData(), Enc(target).constData()) == 0) return true;
  if (errno != EXDEV || !S_ISREG(fromSt.st_mode)) return false;
  // Another file system: copy completely, then let the source go.
  struct stat st;
  const int fd = OpenRegular(source, st);
  if (fd < 0) return false;
  const bool copied = CopyOpenFile(fd, st, target, true);
  ::close(fd);
  return copied && ::unlink(Enc(source).constData()) == 0;
}

bool Stamp(const QString& aPath, TStamp& aStamp) {
  const qint64 now = NowNs();
  struct stat st;
  if (!StatOf(ToNativePath(aPath), st) || !S_ISREG(st.st_mode)) return false;
  aStamp = StampOf(st, now);
  return true;
}

bool ReadFile(const QString& aPath, QByteArray& aData) {
  TStamp stamp;
  return ReadFile(aPath, aData, stamp);
}

bool ReadFile(const QString& aPath, QByteArray& aData, TStamp& aStamp) {
  aData.clear();
  const qint64 now = NowNs();
  struct stat st;
  const int fd = OpenRegular(ToNativePath(aPath), st);
  if (fd < 0) return false;
  aStamp = StampOf(st, now);
  bool ok = true;
  try {
    QByteArray data;
    data.reserve(static_cast<qsizetype>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        ok = false;
        break;
      }
      data.append(buffer, n);
    }
    if (ok) aData = data;
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  ::close(fd);
  return ok;
}

void DeferSyncs() {
  TSyncs& syncs = Syncs();
  const std::lock_guard<std::mutex> lock(syncs.Lock);
  syncs.Deferring = true;
}

rtl::TFehler SyncPending() {
  TSyncs& syncs = Syncs();
  {
    const std::lock_guard<std::mutex> lock(syncs.Lock);
    syncs.Deferring = false;
    syncs.Stop = true;
  }
  syncs.Wake.notify_all();
  if (syncs.Worker.joinable()) syncs.Worker.join();
  std::unique_lock<std::mutex> lock(syncs.Lock);
  syncs.Stop = false;
  while (TPending* next = NextUnsynced(syncs)) SyncOne(syncs, *next, lock);
  for (const TPending& p : syncs.Pending) {
    if (!p.Folder) ::close(p.Fd);
  }
  syncs.Pending.clear();
  rtl::TFehler first = std::move(syncs.First);
  syncs.First = {};
  return first;
}

bool WriteFileAtomic(const QString& aPath, const QByteArray& aData, TSync aSync, TLink aLink) {
  return WriteFileChecked(aPath, aData, aSync, aLink).Ok();
}

rtl::TFehler WriteFileChecked(const QString& aPath, const QByteArray& aData, TSync aSync,
                              TLink aLink, TStamp* aWritten) {
  TResolved r;
  if (!Resolve(aPath, r) || r.IsRoot())
    return FileFehler(aPath, "kein gültiger Dateiname", __func__);
  if (!IsDir(r.Parent())) return FileFehler(aPath, "der Ordner fehlt", __func__);
  QString target = r.Native();
  struct stat st;
  bool exists = LStatOf(target, st);
  if (exists && S_ISLNK(st.st_mode)) {
    if (aLink == TLink::Ersetzen) {
      // The new file takes the link's place; what it pointed to stays untouched.
      rtl::LogFailure(__func__, aPath + ": eine Verknüpfung am Namen wird ersetzt, nicht gefolgt");
      exists = false;
    } else if (!MayFollow(r.Parent(), st)) {
      return Refuse(aPath, "eine Verknüpfung eines anderen Benutzers im geteilten Ordner");
    } else {
      // Write through a link to the file it names, leaving the link in place.
      target = QFileInfo(target).canonicalFilePath();
      if (!StatOf(target, st)) return Refuse(aPath, "die Verknüpfung führt ins Leere");
    }
  }
  if (aLink == TLink::Ersetzen) RemoveStaleTemps(r.Parent());
  if (exists && !S_ISREG(st.st_mode)) return FileFehler(aPath, "keine gewöhnliche Datei", __func__);
  if (exists && IsReadOnlyMode(st.st_mode))
    return FileFehler(aPath, "die Datei ist schreibgeschützt", __func__);
  errno = 0;
  struct stat made = {};
  const bool written = WriteReplacing(
      target, true,
      [&](int aFd) {
        if (exists) {
          // The new file takes the place of the old one with its owner and rights.
          // Only root may give a file away; for everyone else the owner simply stays.
          if (::fchown(aFd, st.st_uid, st.st_gid) != 0) errno = 0;
          if (::fchmod(aFd, st.st_mode & 07777) != 0) return false;
        }
        return WriteAll(aFd, aData.constData(), aData.size()) && ::fstat(aFd, &made) == 0;
      },
      aSync);
  if (!written) return FileFehler(aPath, SystemGrund(errno), __func__);
  if (aWritten != nullptr) {
    // Ours only while it is still the file we made, with what we wrote.
    const qint64 now = NowNs();
    *aWritten = TStamp();
    if (StatOf(target, st) && st.st_ino == made.st_ino && st.st_dev == made.st_dev &&
        st.st_size == aData.size()) {
      *aWritten = StampOf(st, now);
      aWritten->Settled = false;
    }
  }
  return {};
}

// --- suite path texts --------------------------------------------------------------

QString ExtractFilePath(const QString& aPath) { return aPath.left(LastOf(aPath, IsPathDelim) + 1); }

QString ExtractFileDir(const QString& aPath) {
  qsizetype i = LastOf(aPath, IsPathDelim);
  // "C:\A\b" -> "C:\A", but the root keeps its separator: "C:\b" -> "C:\".
  if (i > 0 && IsSep(aPath[i]) && !IsPathDelim(aPath[i - 1])) --i;
  return aPath.left(i + 1);
}

QString ExtractFileName(const QString& aPath) { return aPath.mid(LastOf(aPath, IsPathDelim) + 1); }

QString ExtractFileExt(const QString& aPath) {
  const qsizetype i = ExtDot(aPath);
  return i >= 0 ? aPath.mid(i) : QString();
}

QString ExtractFileDrive(const QString& aPath) {
  return (aPath.size() >= 2 && IsAsciiLetter(aPath[0]) && aPath[1] == u':') ? aPath.left(2)
                                                                            : QString();
}

QString ChangeFileExt(const QString& aPath, const QString& aExt) {
  const qsizetype i = ExtDot(aPath);
  return (i >= 0 ? aPath.left(i) : aPath) + aExt;
}

QString IncludeTrailingPathDelimiter(const QString& aPath) {
  return (!aPath.isEmpty() && IsSep(aPath.back())) ? aPath : aPath + u'\\';
}

QString ExcludeTrailingPathDelimiter(const QString& aPath) {
  return (!aPath.isEmpty() && IsSep(aPath.back())) ? aPath.chopped(1) : aPath;
}

int MaxFileNameBytes() { return cNameMaxBytes - int(sizeof(cTempInfix) - 1) - cTempRandomChars; }

QString FitFileName(const QString& aHead, const QString& aCuttable, const QString& aTail) {
  const int max = MaxFileNameBytes();
  const qsizetype fest = Enc(aHead + aTail).size();
  if (fest > max) return QString();
  qsizetype frei = max - fest;
  // Whole characters only: a surrogate pair stays together.
  qsizetype n = 0;
  while (n < aCuttable.size()) {
    const qsizetype len = (aCuttable[n].isHighSurrogate() && n + 1 < aCuttable.size()) ? 2 : 1;
    const qsizetype bytes = Enc(aCuttable.mid(n, len)).size();
    if (bytes > frei) break;
    frei -= bytes;
    n += len;
  }
  return aHead + aCuttable.left(n) + aTail;
}

}  // namespace fs
