// Filter texts built from search input: their exact form, and what they
// select on a table of a few hundred records compared with a predicate
// written out by hand from the search rules.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "data/uCdsUtil.h"
#include "env/uLumo_Common.h"
#include "platform/rtl/uRtl.h"
#include "tests/support/uTempDrives.h"

using table::TClientDataSet;

namespace {

// Ten base names picked by i % 10 in SetUp. They include a quote, an umlaut, a name that holds
// another once upper-cased ("MEIERHANS" holds "MEIER") and one with a dotted number, so name and
// number conditions can both match.
const QStringList cNamen{"Meier",   "meierhans", "Müller", "O'Brien", "Zbinden",
                         "Baumann", "Chevalier", "Dubois", "Egli",    "Frei 12.5"};

// One record as SetUp writes it, kept beside the table so each predicate can be judged in plain
// C++ without the filter engine.
struct TRow {
  int Id;
  int Nummer;
  QString Name;
  double Betrag;
  rtl::TDateTime Datum;
};

class CdsFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed clock and a fresh gLumo per test; TearDown resets both so neither carries over into
    // the next test.
    rtl::SetClock([] { return rtl::EncodeDate(2025, 3, 3) + rtl::EncodeTime(14, 5, 0, 0); });
    gLumo = new TLumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
    fCds.SetName("cdsKunden");
    fCds.AddFieldDef("Id", table::ftInteger);
    fCds.AddFieldDef("Nummer", table::ftInteger);
    fCds.AddFieldDef("Name", table::ftString, 30);
    fCds.AddFieldDef("Betrag", table::ftFloat);
    fCds.AddFieldDef("Datum", table::ftDate);
    fCds.CreateDataSet();
    const rtl::TDateTime start = rtl::EncodeDate(2025, 1, 1);
    for (int i = 1; i <= 300; ++i) {
      // For i = 25: Nummer 25 * 7 % 101 = 74, Name "Baumann" with no suffix since 25 % 3 is 1,
      // Betrag 12.5 + 0.01 = 12.51, Datum 26 January 2025. For i = 3 the suffix makes "O'Brien 3".
      // Datum runs through start + 0..59, so only 1 January to 1 March 2025 occur. Nummer spans
      // 0..100 and is 0 at i = 101 and 202.
      const TRow r{i, i * 7 % 101, cNamen[i % 10] + (i % 3 == 0 ? QString(" %1").arg(i) : ""),
                   (i % 40) * 0.5 + (i % 3) * 0.01, start + i % 60};
      fRows.push_back(r);
      fCds.Append();
      fCds.FieldByName("Id")->SetAsInteger(r.Id);
      fCds.FieldByName("Nummer")->SetAsInteger(r.Nummer);
      fCds.FieldByName("Name")->SetAsString(r.Name);
      fCds.FieldByName("Betrag")->SetAsFloat(r.Betrag);
      fCds.FieldByName("Datum")->SetAsDateTime(r.Datum);
      fCds.Post();
    }
    // Emptying the change log makes ChangeCount 0 at the start, which AFilterTextOnlySelects
    // relies on when it checks that filtering adds no change.
    fCds.MergeChangeLog();
  }
  void TearDown() override {
    FreeAndNil(gLumo);
    rtl::SetClock({});
  }
  // Walks the filtered table from First, so it moves the cursor; the result is the set of Ids the
  // current filter lets through.
  std::set<int> Shown() {
    std::set<int> ids;
    for (fCds.First(); !fCds.Eof(); fCds.Next()) ids.insert(fCds.FieldByName("Id")->AsInteger());
    return ids;
  }
  // Equality with Shown() proves the filter picks exactly the predicate's rows, none missing and
  // none extra.
  std::set<int> Expected(const std::function<bool(const TRow&)>& aPredicate) const {
    std::set<int> ids;
    for (const TRow& r : fRows)
      if (aPredicate(r)) ids.insert(r.Id);
    return ids;
  }
  // aUpper must already be upper case; only the name is upper-cased here, mirroring UPPER(...)
  // LIKE UPPER('%...%') in the texts.
  static bool Contains(const TRow& r, const QString& aUpper) {
    return rtl::UpperCase(r.Name).contains(aUpper);
  }
  // Open bounds, like the > and < of the range texts: 12.49 is not between 12.49000001 and
  // 12.59999999.
  static bool Between(double v, double aLow, double aHigh) { return v > aLow && v < aHigh; }
  // The year is fixed at 2025, the only year SetUp's dates fall in.
  static bool OnDay(const TRow& r, int aDay, int aMonth) {
    return r.Datum == rtl::EncodeDate(2025, aMonth, aDay);
  }

  TCdsUtil fUtil;
  TClientDataSet fCds;
  std::vector<TRow> fRows;
  TTempDrives fDrives;
};

TEST_F(CdsFilterTest, FreeSearchTextOfTheExample) {
  TClientDataSet c;
  c.AddFieldDef("NAME", table::ftString, 30);
  c.AddFieldDef("BETRAG", table::ftFloat);
  c.CreateDataSet();
  for (auto [name, betrag] : {std::pair{"Meier", 12.5},
                              {"Meier", 12.6},
                              {"Meierhans", 12.49},
                              {"Huber", 12.5},
                              {"Meier 12.5", 1.0},
                              {"Obermeier", 12.55}}) {
    c.Append();
    c.FieldByName("NAME")->SetAsString(name);
    c.FieldByName("BETRAG")->SetAsFloat(betrag);
    c.Post();
  }
  // Words are joined by AND, each word's conditions by OR. The float range runs from the value
  // less 0.01 to the value plus one unit of its last typed digit, each moved inward by 0.00000001:
  // "12.5" gives 12.49 to 12.6.
  const QString text = fUtil.FilterVorbereitenProSuchwert(&c, "MEIER 12.5");
  EXPECT_EQ(text,
            "(UPPER(NAME) LIKE UPPER('%MEIER%')) AND (UPPER(NAME) LIKE UPPER('%12.5%') OR "
            "(BETRAG > 12.49000001 AND BETRAG < 12.59999999))");
  // Lower-case input yields the same text; the set's Filter then holds that text in parentheses.
  EXPECT_TRUE(fUtil.FilterDurchsuchen("meier 12.5", &c));
  EXPECT_EQ(c.Filter(), "(" + text + ")");
  QStringList shown;
  for (c.First(); !c.Eof(); c.Next())
    shown << c.FieldByName("NAME")->AsString() + " " + c.FieldByName("BETRAG")->AsString();
  // Meier 12.6 fails because 12.6 is not below 12.59999999. Meierhans 12.49 fails the range and
  // has no "12.5" in its name. Huber lacks MEIER. "Meier 12.5" with 1.0 passes on its name, and
  // Obermeier 12.55 passes on the range. A float of 1.0 prints as "1".
  EXPECT_EQ(shown, (QStringList{"Meier 12.5", "Meier 12.5 1", "Obermeier 12.55"}));
}

TEST_F(CdsFilterTest, FreeSearchConditionsPerFieldKind) {
  TClientDataSet c;
  c.AddFieldDef("T", table::ftString, 10);
  c.AddFieldDef("R", table::ftFloat);
  c.AddFieldDef("N", table::ftInteger);
  c.AddFieldDef("D", table::ftDate);
  c.AddFieldDef("B", table::ftBoolean);
  c.AddFieldDef("M", table::ftMemo);
  c.CreateDataSet();
  // The cases show the rules. Whole numbers add an integer equality, and zero compares the float
  // exactly as '0.0'. A comma or decimals add only the float range, for example "7.125" gives
  // 7.115 to 7.126. A dotted date becomes a date equality with two-digit day and month, a quote is
  // doubled, and the memo field M never gets a condition.
  struct Case {
    const char* Word;
    const char* Text;
  } cases[] = {
      {"ABC", "(UPPER(T) LIKE UPPER('%ABC%'))"},
      {"7", "(UPPER(T) LIKE UPPER('%7%') OR (R > 6.99000001 AND R < 7.99999999) OR (N = '7'))"},
      {"7,25", "(UPPER(T) LIKE UPPER('%7,25%') OR (R > 7.24000001 AND R < 7.25999999))"},
      {"7.125", "(UPPER(T) LIKE UPPER('%7.125%') OR (R > 7.11500001 AND R < 7.12599999))"},
      {"0", "(UPPER(T) LIKE UPPER('%0%') OR (R = '0.0') OR (N = '0') OR (B = '0'))"},
      {"1.2.2024", "(UPPER(T) LIKE UPPER('%1.2.2024%') OR (D = '01.02.2024'))"},
      // Only words that read as a Boolean search the Boolean field.
      {"1",
       "(UPPER(T) LIKE UPPER('%1%') OR (R > 0.99000001 AND R < 1.99999999) OR (N = '1') OR "
       "(B = '-1'))"},
      {"T", "(UPPER(T) LIKE UPPER('%T%') OR (B = '-1'))"},
      {"W", "(UPPER(T) LIKE UPPER('%W%') OR (B = '-1'))"},
      {"F", "(UPPER(T) LIKE UPPER('%F%') OR (B = '0'))"},
      {"N", "(UPPER(T) LIKE UPPER('%N%') OR (B = '0'))"},
      {"FALSE", "(UPPER(T) LIKE UPPER('%FALSE%') OR (B = '0'))"},
      {"WEBER", "(UPPER(T) LIKE UPPER('%WEBER%'))"},
      {"TRUEMAN", "(UPPER(T) LIKE UPPER('%TRUEMAN%'))"},
      {"10", "(UPPER(T) LIKE UPPER('%10%') OR (R > 9.99000001 AND R < 10.99999999) OR (N = '10'))"},
      {"TRUE", "(UPPER(T) LIKE UPPER('%TRUE%') OR (B = '-1'))"},
      {"WAHR", "(UPPER(T) LIKE UPPER('%WAHR%') OR (B = '-1'))"},
      {"O'BRIEN", "(UPPER(T) LIKE UPPER('%O''BRIEN%'))"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Word);
    const QString text = fUtil.FilterVorbereitenProSuchwert(&c, k.Word);
    EXPECT_EQ(text, k.Text);
    // Every text built here is one the table accepts.
    EXPECT_TRUE(fUtil.FilterExecute(&c, "(" + text + ")"));
  }
  // Blank input gives an empty text; spaces around and between words are dropped before the words
  // are split.
  EXPECT_EQ(fUtil.FilterVorbereitenProSuchwert(&c, "  "), "");
  EXPECT_EQ(fUtil.FilterVorbereitenProSuchwert(&c, " A  B "),
            "(UPPER(T) LIKE UPPER('%A%')) AND (UPPER(T) LIKE UPPER('%B%'))");
  // A null set gives an empty text rather than a condition.
  EXPECT_EQ(fUtil.FilterVorbereitenProSuchwert(nullptr, "A"), "");
}

TEST_F(CdsFilterTest, FreeSearchOnASetWithABooleanFieldFindsOnlyWhatMatches) {
  TClientDataSet c;
  c.AddFieldDef("NAME", table::ftString, 20);
  c.AddFieldDef("AKTIV", table::ftBoolean);
  c.CreateDataSet();
  for (auto [name, aktiv] : {std::pair{"Meier", true}, {"Huber", false}, {"Keller", false}}) {
    c.Append();
    c.FieldByName("NAME")->SetAsString(name);
    c.FieldByName("AKTIV")->SetAsBoolean(aktiv);
    c.Post();
  }
  struct Case {
    const char* Suchwert;
    QStringList Shown;
  } const cases[] = {
      {"meier", {"Meier"}},
      {"weber", {}},
      {"huber", {"Huber"}},
      {"er", {"Meier", "Huber", "Keller"}},
      // A Boolean word still finds the records by their flag.
      {"wahr", {"Meier"}},
      {"0", {"Huber", "Keller"}},
      {"false keller", {"Keller"}},
  };
  // After "weber" shows nothing, "huber" still finds Huber, so each call replaces the previous
  // filter instead of narrowing it.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Suchwert);
    fUtil.FilterDurchsuchen(k.Suchwert, &c);
    QStringList shown;
    for (c.First(); !c.Eof(); c.Next()) shown << c.FieldByName("NAME")->AsString();
    EXPECT_EQ(shown, k.Shown);
  }
}

TEST_F(CdsFilterTest, RangeTextsPerFieldKind) {
  TClientDataSet c;
  c.AddFieldDef("T", table::ftString, 10);
  c.AddFieldDef("R", table::ftFloat);
  c.AddFieldDef("N", table::ftInteger);
  c.AddFieldDef("D", table::ftDate);
  c.AddFieldDef("B", table::ftBoolean);
  c.AddFieldDef("M", table::ftMemo);
  // Leer is never assigned, so it is null in the only record.
  c.AddFieldDef("Leer", table::ftString, 10);
  c.CreateDataSet();
  c.Append();
  c.FieldByName("T")->SetAsString("x");
  c.FieldByName("R")->SetAsFloat(1);
  c.FieldByName("N")->SetAsInteger(1);
  c.FieldByName("D")->SetAsDateTime(1);
  c.FieldByName("B")->SetAsBoolean(true);
  c.FieldByName("M")->SetAsString("x");
  c.Post();
  // Appended to the upper text bound, so values that begin with the Bis text, such as "CDE" for
  // Bis "cd", still fall within the range; the Name b..d case below relies on this for names
  // starting with D.
  const QString ff(101, QChar(0xFF));
  // Von is trimmed and upper-cased, and field names match in any case. An empty Bis repeats Von,
  // and quotes are doubled. Unreadable numbers, floats and dates widen to the kind's full span,
  // and Booleans read as '0' or '-1'. Memo, null and unknown fields give no text.
  struct Case {
    const char* Field;
    const char* Von;
    const char* Bis;
    QString Text;
  } cases[] = {
      {"T", " ab ", "cd", "(T >= 'AB' AND T <= 'CD" + ff + "')"},
      {"t", "ab", "", "(T >= 'AB' AND T <= 'AB" + ff + "')"},
      {"T", "o'b", "", "(T >= 'O''B' AND T <= 'O''B" + ff + "')"},
      {"N", "5", "17", "(N >= '5' AND N <= '17')"},
      {"N", "x", "y", "(N >= '0' AND N <= '2147483647')"},
      {"R", "1.5", "", "(R >= '1.5' AND R <= '1.5')"},
      {"R", "x", "y", "(R >= '0' AND R <= '9999999999.99')"},
      {"D", "1.2.2025", "28.02.2025", "(D >= '01.02.2025' AND D <= '28.02.2025')"},
      {"D", "x", "y",
       "(D >= '30.12.1899' AND D <= '" + rtl::FormatDateTime("dd.mm.yyyy", 999999.999999) + "')"},
      {"B", "false", "true", "(B >= '0' AND B <= '-1')"},
      {"B", "x", "y", "(B >= '0' AND B <= '-1')"},
      {"B", "1", "", "(B >= '-1' AND B <= '-1')"},
      {"T", "", "", ""},
      {"M", "a", "b", ""},
      {"Leer", "a", "b", ""},  // no value in the current record
      {"Fehlt", "a", "b", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.Field) + " " + k.Von + ".." + k.Bis);
    EXPECT_EQ(fUtil.FilterVorbereitenProFeldMitVonBis(&c, k.Field, k.Von, k.Bis), k.Text);
  }
}

// The free search on 300 records against the hand-written rule of each text.
TEST_F(CdsFilterTest, FreeSearchSelectsWhatThePredicateSelects) {
  // The predicate also admits 12 May 2025, the date "12.5" can be read as. No record carries it,
  // since SetUp's dates end on 1 March.
  const rtl::TDateTime may12 = rtl::EncodeDate(2025, 5, 12);
  struct Case {
    const char* Suche;
    std::function<bool(const TRow&)> Predicate;
  } cases[] = {
      {"meier", [](const TRow& r) { return Contains(r, "MEIER"); }},
      {"MeIeR 12.5",
       [&](const TRow& r) {
         return Contains(r, "MEIER") &&
                (Contains(r, "12.5") || Between(r.Betrag, 12.49000001, 12.59999999) ||
                 r.Datum == may12);
       }},
      {"12,5",
       [&](const TRow& r) {
         return Contains(r, "12,5") || Between(r.Betrag, 12.49000001, 12.59999999);
       }},
      {"o'brien", [](const TRow& r) { return Contains(r, "O'BRIEN"); }},
      {"müller", [](const TRow& r) { return r.Name.startsWith("Müller"); }},
      {"17",
       [](const TRow& r) {
         // Id is an integer field too, so Id 17 counts as well as Nummer 17.
         return Contains(r, "17") || r.Id == 17 || r.Nummer == 17 ||
                Between(r.Betrag, 16.99000001, 17.99999999);
       }},
      {"0", [](const TRow& r) { return Contains(r, "0") || r.Betrag == 0 || r.Nummer == 0; }},
      {"15.2.2025", [](const TRow& r) { return Contains(r, "15.2.2025") || OnDay(r, 15, 2); }},
      {"2 ei",
       [](const TRow& r) {
         return (Contains(r, "2") || r.Id == 2 || r.Nummer == 2 ||
                 Between(r.Betrag, 1.99000001, 2.99999999)) &&
                Contains(r, "EI");
       }},
      {"%", [](const TRow&) { return true; }},
      {"_", [](const TRow&) { return true; }},
      {"xyz", [](const TRow&) { return false; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Suche);
    EXPECT_TRUE(fUtil.FilterDurchsuchen(k.Suche, &fCds));
    EXPECT_EQ(Shown(), Expected(k.Predicate));
  }
  // A blank search returns false and removes the filter, so all 300 records show again.
  EXPECT_FALSE(fUtil.FilterDurchsuchen("   ", &fCds));
  EXPECT_FALSE(fCds.Filtered());
  EXPECT_EQ(int(Shown().size()), 300);
}

TEST_F(CdsFilterTest, RangeFilterSelectsWhatThePredicateSelects) {
  // The upper-case first letter, compared as text like the range bounds.
  auto first = [](const TRow& r) { return rtl::UpperCase(r.Name).left(1); };
  struct Case {
    const char* Feld;
    const char* Von;
    const char* Bis;
    std::function<bool(const TRow&)> Predicate;
  } cases[] = {
      {"Name", "b", "d", [&](const TRow& r) { return first(r) >= "B" && first(r) <= "D"; }},
      {"Name", "meier", "",
       [](const TRow& r) { return rtl::UpperCase(r.Name).startsWith("MEIER"); }},
      {"Name", "o'b", "", [](const TRow& r) { return r.Name.startsWith("O'B"); }},
      {"Nummer", "50", "60", [](const TRow& r) { return r.Nummer >= 50 && r.Nummer <= 60; }},
      {"Nummer", "95", "", [](const TRow& r) { return r.Nummer == 95; }},
      {"Nummer", "x", "10", [](const TRow& r) { return r.Nummer <= 10; }},
      {"Betrag", "10", "12.5", [](const TRow& r) { return r.Betrag >= 10 && r.Betrag <= 12.5; }},
      {"Betrag", "19", "", [](const TRow& r) { return r.Betrag == 19; }},
      {"Datum", "01.02.2025", "10.02.2025",
       [](const TRow& r) {
         return r.Datum >= rtl::EncodeDate(2025, 2, 1) && r.Datum <= rtl::EncodeDate(2025, 2, 10);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.Feld) + " " + k.Von + ".." + k.Bis);
    // The range text needs a value in the current record. The filter was cleared at the end of the
    // previous case, so First lands on Id 1, whose fields all hold values.
    fCds.First();
    const QString text = fUtil.FilterVorbereitenProFeldMitVonBis(&fCds, k.Feld, k.Von, k.Bis);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(fUtil.FilterExecute(&fCds, text));
    EXPECT_EQ(Shown(), Expected(k.Predicate));
    // Clears the filter so the next case starts from the whole table.
    fUtil.FilterExecute(&fCds, "");
  }
}

// A search word can only ever become a literal: quotes cannot close it.
TEST_F(CdsFilterTest, ASearchWordCannotBreakOutOfItsLiteral) {
  // Every name is written with at most one quote, and none contains "X')", "')" or "''", so an
  // empty result shows each word stayed inside its literal. If a quote closed the literal, "(1=1"
  // would become a condition true for every record.
  for (const char* suche : {"x') OR (1=1", "' OR ''='", "a'b'c", "''", "')"}) {
    SCOPED_TRACE(suche);
    EXPECT_TRUE(fUtil.FilterDurchsuchen(suche, &fCds));
    EXPECT_TRUE(Shown().empty());
  }
  // The text range as well (its field needs a value in the current record).
  fUtil.FilterExecute(&fCds, "");
  fCds.First();
  // Von's quotes are doubled, so the whole text stays one bound; no upper-case name lies between
  // it and its padded upper bound.
  EXPECT_TRUE(fUtil.FilterExecute(
      &fCds, fUtil.FilterVorbereitenProFeldMitVonBis(&fCds, "Name", "z') OR ('a'='a", "")));
  EXPECT_TRUE(Shown().empty());
}

// Filters select; nothing in a filter text changes a record.
TEST_F(CdsFilterTest, AFilterTextOnlySelects) {
  // Texts with statements or assignments are refused: FilterExecute returns false, and the set
  // stays unfiltered with all 300 records visible.
  struct Case {
    const char* Text;
    bool Accepted;
  } cases[] = {
      {"Name = 'Meier'; DELETE FROM cdsKunden", false},
      {"Nummer = 1 OR Betrag := 0", false},
      {"UPDATE cdsKunden SET Name = 'x'", false},
      {"Name = 'x'); DROP TABLE t; --", false},
      {"Nummer = 17", true},
  };
  // A byte snapshot of the data; each case compares against it after its filter is cleared.
  QByteArray before;
  ASSERT_TRUE(fCds.SaveToBytes(before));
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Text);
    EXPECT_EQ(fUtil.FilterExecute(&fCds, k.Text), k.Accepted);
    EXPECT_EQ(fCds.Filtered(), k.Accepted);
    if (!k.Accepted) {
      EXPECT_EQ(int(Shown().size()), 300);
    }
    fUtil.FilterExecute(&fCds, "");
    QByteArray after;
    ASSERT_TRUE(fCds.SaveToBytes(after));
    EXPECT_EQ(after, before);
    EXPECT_EQ(fCds.ChangeCount(), 0);
  }
  // An empty text returns false yet leaves the set unfiltered with an empty Filter.
  EXPECT_FALSE(fUtil.FilterExecute(&fCds, ""));
  EXPECT_FALSE(fCds.Filtered());
  EXPECT_EQ(fCds.Filter(), "");
}

}  // namespace
