/*
 * Checks how a bill's language is chosen and that the bill template's fixed texts are translated.
 * SpracheAus reads one code, and Sprache falls back from the bill's code to the suite's language
 * and then to German. ObjektTexte gives, per language, the text for each named object of the
 * template. The last test reads the template's JSON itself, matches the German table against it,
 * and requires every other language to cover the same objects with non-empty texts.
 */
#include "app/uZahlscheinTexte.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>

namespace {

// Comparing as std::string lets gtest print both texts when they differ.
std::string S(const QString& a) { return a.toStdString(); }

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
  // Case and surrounding blanks do not matter, and one- or two-letter codes are known; "DEU", "F1"
  // and unknown letters give no language.
  for (const auto& f : Faelle) {
    SCOPED_TRACE(f.Code);
    EXPECT_EQ(TZahlscheinTexte::SpracheAus(f.Code), f.Sprache);
  }
}

TEST(TZahlscheinTexte, TheBillsCodeElseTheSuitesLanguageElseGerman) {
  // An unreadable bill code counts like an empty one: "X" with suite "I" gives Italian, and "R" as
  // the suite code ends at German.
  EXPECT_EQ(TZahlscheinTexte::Sprache("E", "F"), TSprache::Englisch);
  EXPECT_EQ(TZahlscheinTexte::Sprache("", "F"), TSprache::Franzoesisch);
  EXPECT_EQ(TZahlscheinTexte::Sprache("X", "I"), TSprache::Italienisch);
  EXPECT_EQ(TZahlscheinTexte::Sprache("", "R"), TSprache::Deutsch);
  EXPECT_EQ(TZahlscheinTexte::Sprache("", ""), TSprache::Deutsch);
}

// The template's text objects by name.
QMap<QString, QJsonObject> TemplateTexts() {
  QFile file(QStringLiteral(LUMO_BILL_TEMPLATE));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  QMap<QString, QJsonObject> texts;
  const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
  // Walks Pages, Bands and Objects and keeps only objects of Kind "Text"; a repeated name keeps
  // the last one found.
  for (const auto& page : root["Pages"].toArray())
    for (const auto& band : page.toObject()["Bands"].toArray())
      for (const auto& o : band.toObject()["Objects"].toArray())
        if (o.toObject()["Kind"].toString() == "Text")
          texts[o.toObject()["Name"].toString()] = o.toObject();
  return texts;
}

// German gives the template's own texts, so a bill without a language prints
// as it always did; and every fixed text of the template has its translations.
TEST(TZahlscheinTexte, GermanIsTheTemplatesTextAndEveryFixedTextIsTranslated) {
  const QMap<QString, QJsonObject> texts = TemplateTexts();
  // Requiring more than 30 texts catches an unopened or unparsed file, whose empty map would let
  // the loops below pass.
  ASSERT_GT(texts.size(), 30);
  QSet<QString> inTable;
  for (const TObjektText& t : TZahlscheinTexte::ObjektTexte(TSprache::Deutsch)) {
    SCOPED_TRACE(S(t.fObjekt));
    ASSERT_TRUE(texts.contains(t.fObjekt));
    EXPECT_EQ(S(texts[t.fObjekt]["Text"].toString()), S(t.fText));
    inTable << t.fObjekt;
  }
  // The currency's objects show the bill's currency, not a text of a language.
  const QSet<QString> waehrung = {"Memo7", "Waehrung1", "Waehrung2"};
  for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
    // A text holding a "[Zahlschein." field is filled from the bill's data, so only the others
    // count as fixed.
    const bool fest = !it.value()["Text"].toString().contains("[Zahlschein.");
    if (fest && !waehrung.contains(it.key())) {
      EXPECT_TRUE(inTable.contains(it.key())) << S(it.key()) << " has no translations";
    }
  }
  for (const TSprache sprache :
       {TSprache::Franzoesisch, TSprache::Italienisch, TSprache::Englisch}) {
    const QList<TObjektText> uebersetzt = TZahlscheinTexte::ObjektTexte(sprache);
    // Equal size, plus every entry being in the German set, means each language covers exactly the
    // German objects, as long as no object repeats.
    ASSERT_EQ(uebersetzt.size(), inTable.size());
    for (const TObjektText& t : uebersetzt) {
      EXPECT_TRUE(inTable.contains(t.fObjekt));
      EXPECT_FALSE(t.fText.isEmpty()) << S(t.fObjekt);
    }
  }
}

}  // namespace
