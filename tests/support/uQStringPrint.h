#pragma once
// Failure messages show texts as text, not as arrays of 2-byte objects.
#include <QString>
#include <ostream>

inline void PrintTo(const QString& aText, std::ostream* aOut) {
  *aOut << '"' << aText.toStdString() << '"';
}
