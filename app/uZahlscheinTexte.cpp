#include "app/uZahlscheinTexte.h"

#include "platform/rtl/uRtl.h"

namespace {

struct TCode {
  const char* fCode;
  TSprache fSprache;
};

// The one-letter codes of the suite and the two-letter codes of ISO 639.
const TCode cCodes[] = {
    {"D", TSprache::Deutsch},       {"DE", TSprache::Deutsch},    {"F", TSprache::Franzoesisch},
    {"FR", TSprache::Franzoesisch}, {"I", TSprache::Italienisch}, {"IT", TSprache::Italienisch},
    {"E", TSprache::Englisch},      {"EN", TSprache::Englisch},
};

}  // namespace

std::optional<TSprache> TZahlscheinTexte::SpracheAus(const QString& aCode) {
  const QString Code = rtl::UpperCase(rtl::Trim(aCode));
  for (const TCode& c : cCodes)
    if (Code == QLatin1String(c.fCode)) return c.fSprache;
  return std::nullopt;
}

TSprache TZahlscheinTexte::Sprache(const QString& aCode, const QString& aLanguageFDIE) {
  if (const auto Sprache = SpracheAus(aCode)) return *Sprache;
  if (const auto Sprache = SpracheAus(aLanguageFDIE)) return *Sprache;
  return TSprache::Deutsch;
}
