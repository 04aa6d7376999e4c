#include "app/uZahlscheinTexte.h"

#include <gtest/gtest.h>

namespace {

TEST(TZahlscheinTexte, LanguageCodes) {
  const struct {
    const char* Code;
    std::optional<TSprache> Sprache;
  } Faelle[] = {
      {"D", TSprache::Deutsch},
      {"de", TSprache::Deutsch},
      {"F", TSprache::Franzoesisch},
      {" fr ", TSprache::Franzoesisch},
      {"i", TSprache::Italienisch},
      {"It", TSprache::Italienisch},
      {"E", TSprache::Englisch},
      {"EN", TSprache::Englisch},
      {"", std::nullopt},
      {"X", std::nullopt},
      {"DEU", std::nullopt},
      {"G", std::nullopt},
      {"R", std::nullopt},
      {"F1", std::nullopt},
  };
  for (const auto& f : Faelle) {
    SCOPED_TRACE(f.Code);
    EXPECT_EQ(TZahlscheinTexte::SpracheAus(f.Code), f.Sprache);
  }
}

TEST(TZahlscheinTexte, TheBillsCodeElseTheSuitesLanguageElseGerman) {
  EXPECT_EQ(TZahlscheinTexte::Sprache("E", "F"), TSprache::Englisch);
  EXPECT_EQ(TZahlscheinTexte::Sprache("", "F"), TSprache::Franzoesisch);
  EXPECT_EQ(TZahlscheinTexte::Sprache("X", "I"), TSprache::Italienisch);
  EXPECT_EQ(TZahlscheinTexte::Sprache("", "R"), TSprache::Deutsch);
  EXPECT_EQ(TZahlscheinTexte::Sprache("", ""), TSprache::Deutsch);
}

}  // namespace
