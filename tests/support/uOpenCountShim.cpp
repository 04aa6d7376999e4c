// Preloaded into a program under test (LD_PRELOAD): notes every open of the
// files whose last path part is one of the names in LUMO_OPEN_COUNT_NAME
// (separated by ";", letter case ignored) as one line in the file
// LUMO_OPEN_COUNT_LOG. The opens themselves go on as usual.
#include <dlfcn.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Finds the next definition of aName after this library, which is the real C library function that
// this shim's own function of the same name hides.
template <typename F>
F Next(const char* aName) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, aName));
}

using TOpen = int (*)(const char*, int, ...);
using TOpenAt = int (*)(int, const char*, int, ...);
using TFOpen = FILE* (*)(const char*, const char*);

// Writes aPath to the log when its last part equals one entry of the name list. For example, the
// list "A.TXT;b.ini" and the path "/x/a.txt" give the last part "a.txt", which matches the first
// entry, so one line is written.
void Note(const char* aPath) {
  const char* name = getenv("LUMO_OPEN_COUNT_NAME");
  const char* log = getenv("LUMO_OPEN_COUNT_LOG");
  if (!name || !log || !aPath) return;
  const char* slash = strrchr(aPath, '/');
  const char* last = slash ? slash + 1 : aPath;
  const size_t lastLength = strlen(last);
  bool counted = false;
  // Each pass takes one entry, up to the next ";" or the end of the list.
  for (const char* n = name; *n != 0 && !counted;) {
    const char* end = strchr(n, ';');
    const size_t length = end ? size_t(end - n) : strlen(n);
    // Equal lengths are required so that "a.txt" does not match "a.txt.bak"; an empty entry
    // between ";;" matches only a path that ends in "/".
    counted = length == lastLength && strncasecmp(last, n, length) == 0;
    // Steps past the ";", or to the terminating zero after the last entry.
    n += end ? length + 1 : length;
  }
  if (!counted) return;
  // The real open is used here; the hooked open would call Note again and could log the log file
  // itself.
  static const TOpen open = Next<TOpen>("open");
  const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const size_t length = strlen(aPath);
  // One path per line, so the count of lines gives the count of opens.
  bool ok = write(fd, aPath, length) == ssize_t(length) && write(fd, "\n", 1) == 1;
  (void)ok;
  close(fd);
}

// The mode is there only when the flags create a file.
mode_t Mode(int aFlags, va_list aArgs) {
  // When no file is created, 0 is passed on and the real call ignores it.
  return (aFlags & (O_CREAT | O_TMPFILE)) != 0 ? mode_t(va_arg(aArgs, unsigned int)) : 0;
}

}  // namespace

// Note runs before the real call, so opens that fail are counted too; the real function is looked
// up once per hooked name.
#define LUMO_SHIM_OPEN(NAME)                                \
  extern "C" int NAME(const char* aPath, int aFlags, ...) { \
    va_list args;                                           \
    va_start(args, aFlags);                                 \
    const mode_t mode = Mode(aFlags, args);                 \
    va_end(args);                                           \
    Note(aPath);                                            \
    static const TOpen next = Next<TOpen>(#NAME);           \
    return next(aPath, aFlags, mode);                       \
  }

#define LUMO_SHIM_OPENAT(NAME)                                        \
  extern "C" int NAME(int aDir, const char* aPath, int aFlags, ...) { \
    va_list args;                                                     \
    va_start(args, aFlags);                                           \
    const mode_t mode = Mode(aFlags, args);                           \
    va_end(args);                                                     \
    Note(aPath);                                                      \
    static const TOpenAt next = Next<TOpenAt>(#NAME);                 \
    return next(aDir, aPath, aFlags, mode);                           \
  }

// The stdio opens are hooked separately, because the C library may open the file without going
// through the hooked open.
#define LUMO_SHIM_FOPEN(NAME)                                   \
  extern "C" FILE* NAME(const char* aPath, const char* aMode) { \
    Note(aPath);                                                \
    static const TFOpen next = Next<TFOpen>(#NAME);             \
    return next(aPath, aMode);                                  \
  }

// The 64 names are hooked as well, because large-file builds call them instead of the plain ones.
LUMO_SHIM_OPEN(open)
LUMO_SHIM_OPEN(open64)
LUMO_SHIM_OPENAT(openat)
LUMO_SHIM_OPENAT(openat64)
LUMO_SHIM_FOPEN(fopen)
LUMO_SHIM_FOPEN(fopen64)
