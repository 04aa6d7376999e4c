#pragma once
// Failure messages show texts as text, not as arrays of 2-byte objects, and a
// failure value as its kind and line.
#include <QString>
#include <ostream>

#include "platform/rtl/uFehler.h"

inline void PrintTo(const QString& aText, std::ostream* aOut) {
  *aOut << '"' << aText.toStdString() << '"';
}

namespace rtl {
inline void PrintTo(const TFehler& aFehler, std::ostream* aOut) {
  *aOut << "TFehler(" << static_cast<int>(aFehler.Art()) << ", \""
        << aFehler.Beschreibung().toStdString() << "\")";
}
}  // namespace rtl
