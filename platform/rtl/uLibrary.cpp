/*
 * Loads a shared library with dlopen and has the caller's callback resolve its functions through
 * TSymbols, which remembers only the first name it cannot find. Either failure, loading or a
 * missing function, becomes a TFehler of the caller's kind whose text names the file and the
 * package to install or renew.
 */
#include "platform/rtl/uLibrary.h"

#include <dlfcn.h>

namespace rtl {

void* TSymbols::Find(const char* aName) {
  void* address = dlsym(fHandle, aName);
  if (!address && fMissing.isEmpty()) fMissing = QString::fromLatin1(aName);
  return address;
}

TFehler OpenLibrary(const QByteArray& aFile, const QString& aWas, const QString& aPackage,
                    TFehler::TArt aArt, const std::function<void(TSymbols&)>& aResolve) {
  const QString file = QString::fromLocal8Bit(aFile);
  void* handle = dlopen(aFile.constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    return {aArt,
            "die " + aWas + " " + file + " ist nicht zu laden (" +
                QString::fromLocal8Bit(dlerror()) + "), bitte das Paket " + aPackage +
                " installieren",
            aWas};
  }
  TSymbols symbols(handle);
  aResolve(symbols);
  if (symbols.fMissing.isEmpty()) return {};
  // A library lacking a function is closed again, so only a complete one stays loaded; on success
  // the handle stays open.
  dlclose(handle);
  return {aArt,
          "der " + aWas + " " + file + " fehlt die Funktion " + symbols.fMissing +
              ", bitte das Paket " + aPackage + " erneuern",
          aWas};
}

}  // namespace rtl
