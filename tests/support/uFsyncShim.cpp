// Preloaded into a program under test (LD_PRELOAD): notes every sync and every
// rename, in order, as lines "fsync <thread> <path>" and "rename <thread> <new
// path>" in the file LUMO_FSYNC_LOG, where <thread> is "main" for the
// program's first thread and "other" for any other; a sync of a path that ends
// with LUMO_FSYNC_FAIL (letter case ignored) fails as a dying disk's would,
// with EIO.
#include <dlfcn.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

template <typename F>
F Next(const char* aName) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, aName));
}

void Note(const char* aWhat, const char* aPath) {
  const char* log = getenv("LUMO_FSYNC_LOG");
  if (!log) return;
  const int saved = errno;
  const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) {
    char line[4200];
    const char* thread = gettid() == getpid() ? "main" : "other";
    const int n = snprintf(line, sizeof line, "%s %s %s\n", aWhat, thread, aPath);
    bool ok = n > 0 && write(fd, line, size_t(n)) == n;
    (void)ok;
    close(fd);
  }
  errno = saved;
}

// Notes the sync of aFd; true when it is to fail.
bool SyncFails(int aFd) {
  char link[64], path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", aFd);
  const ssize_t n = readlink(link, path, sizeof path - 1);
  path[n > 0 ? n : 0] = 0;
  Note("fsync", path);
  const char* fail = getenv("LUMO_FSYNC_FAIL");
  if (!fail || !*fail) return false;
  const size_t length = strlen(path), tail = strlen(fail);
  return length >= tail && strcasecmp(path + length - tail, fail) == 0;
}

}  // namespace

extern "C" int fsync(int aFd) {
  if (SyncFails(aFd)) {
    errno = EIO;
    return -1;
  }
  static const auto next = Next<int (*)(int)>("fsync");
  return next(aFd);
}

extern "C" int fdatasync(int aFd) {
  if (SyncFails(aFd)) {
    errno = EIO;
    return -1;
  }
  static const auto next = Next<int (*)(int)>("fdatasync");
  return next(aFd);
}

extern "C" int rename(const char* aFrom, const char* aTo) {
  static const auto next = Next<int (*)(const char*, const char*)>("rename");
  const int result = next(aFrom, aTo);
  if (result == 0) Note("rename", aTo);
  return result;
}

extern "C" int renameat2(int aFromDir, const char* aFrom, int aToDir, const char* aTo,
                         unsigned int aFlags) {
  static const auto next =
      Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
  const int result = next(aFromDir, aFrom, aToDir, aTo, aFlags);
  if (result == 0) Note("rename", aTo);
  return result;
}
