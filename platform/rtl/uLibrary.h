#pragma once
// Shared libraries loaded when a unit first needs them rather than at the
// program's start: each one linked costs every run its loading, also a run
// that never calls it. The unit lists the functions it calls; they are looked
// up once, and a library that is missing or lacks one is a failure value.

#include <QByteArray>
#include <QString>
#include <functional>

#include "platform/rtl/uFehler.h"

namespace rtl {

// For a unit's X-macro list of the functions it calls: a member for each, a
// pointer of the function's own type, in the struct that TSymbols::Get fills.
// NOLINTNEXTLINE(bugprone-macro-parentheses): f is a function's name, not an expression
#define RTL_FUNCTION_POINTER(f) decltype(&::f) f = nullptr;

// Looks up the functions of an opened library; the first missing name is kept.
class TSymbols {
 public:
  template <class F>
  void Get(F*& aSlot, const char* aName) {
    // The C library hands functions out as object pointers; POSIX allows the cast.
    aSlot = reinterpret_cast<F*>(Find(aName));
  }

 private:
  friend TFehler OpenLibrary(const QByteArray&, const QString&, const QString&, TFehler::TArt,
                             const std::function<void(TSymbols&)>&);
  explicit TSymbols(void* aHandle) : fHandle(aHandle) {}
  void* Find(const char* aName);
  void* fHandle;
  QString fMissing;
};

// Opens aFile ("libcups.so.2") and lets aResolve look up its functions. A
// library that does not load, or lacks a function, is a failure of kind aArt
// at aWas ("Druckbibliothek") that names the file and the Debian package to
// install; its functions are then not to be called. An opened library stays
// open until the process ends.
TFehler OpenLibrary(const QByteArray& aFile, const QString& aWas, const QString& aPackage,
                    TFehler::TArt aArt, const std::function<void(TSymbols&)>& aResolve);

}  // namespace rtl
