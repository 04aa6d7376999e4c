// Filters: every kind of term against a small fixture, compared with a
// predicate written by hand; the texts the search-filter builders write;
// texts that do not parse.
#include "platform/table/uTableFilter.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "tests/platform/table/uTableFixture.h"

using namespace table;
using namespace tabletest;

namespace {

// One fixture row. Name, Ort, Datum and Notiz are always written as text, and the IS NULL cases
// expect "" to read back as null. An unset optional skips its setter, so that field stays null.
struct TPerson {
  int fId;
  QString fName;  // "" = null
  QString fOrt;
  std::optional<int> fNr;
  std::optional<double> fBetrag;
  QString fDatum;  // dd.mm.yyyy, "" = null
  std::optional<bool> fAktiv;
  QString fNotiz;
};

// The rows carry the edges the cases probe: "Meier" against "meier" and "Meierhans", a quote in a
// name and in a note, umlauts, nulls in every column, and Betrag values around the range
// 12.49000001 to 12.59999999. Row 3 at 12.49 is below that range and row 7 at 12.59999999 sits on
// its open upper bound, so only row 1 at 12.5 falls inside it.
const TPerson cPeople[] = {
    {1, "Meier", "Bern", 1, 12.5, "03.03.2025", true, "mit 'Quote'"},
    {2, "meier", "Zug", 12, 0.0, "04.03.2025", false, ""},
    {3, QString::fromUtf8("Müller"), "Bern", 2, 12.49, "31.12.2024", true, ""},
    {4, "O'Brien", "", 3, -5, "30.12.1899", std::nullopt, ""},
    {5, "", QString::fromUtf8("Zürich"), 0, std::nullopt, "", false, ""},
    {6, "Meierhans", "Basel", -5, 1234.567, "01.01.2025", true, ""},
    {7, "Mayer", "bern", std::nullopt, 12.59999999, "03.03.2025", false, ""},
};

using TPredicate = std::function<bool(const TPerson&)>;

// A filter text and the hand-written predicate whose matching ids the filtered table must show.
struct TFilterCase {
  QString fText;
  TPredicate fMatches;
};

// Date text to the day number rtl::StrToDate returns. Predicates use it to order dates, and one
// case uses it to write a numeric date literal.
double Day(const QString& aText) { return rtl::StrToDate(aText); }

class TableFilter : public testing::Test {
 protected:
  // The format settings are reset before any field is set, because dates are set as dd.mm.yyyy
  // text and filter literals use '.' decimals.
  void SetUp() override {
    rtl::ResetFormatSettings();
    t.AddFieldDef("Id", ftInteger);
    t.AddFieldDef("Name", ftString, 30);
    t.AddFieldDef("Ort", ftString, 20);
    t.AddFieldDef("Nr", ftInteger);
    t.AddFieldDef("Betrag", ftFloat);
    t.AddFieldDef("Datum", ftDate);
    t.AddFieldDef("Aktiv", ftBoolean);
    t.AddFieldDef("Notiz", ftMemo);
    t.CreateDataSet();
    // Rows are appended in Id order, so the shown order of Column matches the order in which
    // Expected walks cPeople.
    for (const TPerson& p : cPeople) {
      t.Append();
      t.FieldByName("Id")->SetAsInteger(p.fId);
      t.FieldByName("Name")->SetAsString(p.fName);
      t.FieldByName("Ort")->SetAsString(p.fOrt);
      if (p.fNr) t.FieldByName("Nr")->SetAsInteger(*p.fNr);
      if (p.fBetrag) t.FieldByName("Betrag")->SetAsFloat(*p.fBetrag);
      t.FieldByName("Datum")->SetAsString(p.fDatum);
      if (p.fAktiv) t.FieldByName("Aktiv")->SetAsBoolean(*p.fAktiv);
      t.FieldByName("Notiz")->SetAsString(p.fNotiz);
      t.Post();
    }
  }

  // Ids of the rows the predicate accepts, comma-joined in cPeople order, in the same shape Column
  // returns. It is "" when none match.
  static QString Expected(const TPredicate& aMatches) {
    QStringList ids;
    for (const TPerson& p : cPeople) {
      if (aMatches(p)) ids << QString::number(p.fId);
    }
    return ids.join(",");
  }

  // Rebuilt by SetUp for every test, so filters and cursor moves never carry over between tests.
  TClientDataSet t;
};

// Exact, case-sensitive comparison. fromUtf8 lets literals such as "Müller" equal the fixture
// text.
bool NameIs(const TPerson& p, const char* aName) { return p.fName == QString::fromUtf8(aName); }

}  // namespace

// Each case must parse, and with filtering on it must show exactly the ids its predicate picks.
// The count must agree as well.
TEST_F(TableFilter, EveryKindOfTermSelectsWhatThePredicateSelects) {
  // Upper bound for the range case: "MEIER" followed by 101 copies of one character. With "MEIER"
  // as the lower bound, rows 1 (Meier), 2 (meier) and 6 (Meierhans) must lie between them, so
  // these text comparisons are not plain case-sensitive code order.
  const QString high = "MEIER" + QString(101, QChar(0xFF));
  // The predicates spell out null handling: a comparison on a null field never matches. So "Name
  // <> 'Meier'" leaves out row 5, and "Nr < 2" leaves out row 7.
  const TFilterCase cases[] = {
      {"Name = 'Meier'", [](const TPerson& p) { return NameIs(p, "Meier"); }},
      {"Name <> 'Meier'",
       [](const TPerson& p) { return !p.fName.isEmpty() && !NameIs(p, "Meier"); }},
      {"name = 'Meier'", [](const TPerson& p) { return NameIs(p, "Meier"); }},
      {"[Name] = 'Meier'", [](const TPerson& p) { return NameIs(p, "Meier"); }},
      {"Name = 'O''Brien'", [](const TPerson& p) { return NameIs(p, "O'Brien"); }},
      {"Nr > 2", [](const TPerson& p) { return p.fNr && *p.fNr > 2; }},
      {"Nr >= 2", [](const TPerson& p) { return p.fNr && *p.fNr >= 2; }},
      {"Nr < 2", [](const TPerson& p) { return p.fNr && *p.fNr < 2; }},
      {"Nr <= 2", [](const TPerson& p) { return p.fNr && *p.fNr <= 2; }},
      {"Nr = -5", [](const TPerson& p) { return p.fNr == -5; }},
      {"(Nr = '12')", [](const TPerson& p) { return p.fNr == 12; }},
      {"(Nr = '0')", [](const TPerson& p) { return p.fNr == 0; }},
      {"(Nr >= '0' AND Nr <= '2147483647')", [](const TPerson& p) { return p.fNr && *p.fNr >= 0; }},
      {"(Betrag > 12.49000001 AND Betrag < 12.59999999)",
       [](const TPerson& p) {
         // The has_value check drops row 5, whose Betrag is null.
         return p.fBetrag && *p.fBetrag > 12.49000001 && *p.fBetrag < 12.59999999;
       }},
      {"(Betrag = '0.0')", [](const TPerson& p) { return p.fBetrag == 0.0; }},
      {"Betrag < -1.5E0", [](const TPerson& p) { return p.fBetrag && *p.fBetrag < -1.5; }},
      {"(Betrag >= '0' AND Betrag <= '9999999999.99')",
       [](const TPerson& p) { return p.fBetrag >= 0.0; }},
      {"(Datum = '03.03.2025')", [](const TPerson& p) { return p.fDatum == "03.03.2025"; }},
      {"(Datum >= '30.12.1899' AND Datum <= '01.01.2025')",
       [](const TPerson& p) { return !p.fDatum.isEmpty() && Day(p.fDatum) <= Day("01.01.2025"); }},
      {"Datum = " + QString::number(Day("03.03.2025")),
       [](const TPerson& p) { return p.fDatum == "03.03.2025"; }},
      {"(Aktiv = '-1')", [](const TPerson& p) { return p.fAktiv == true; }},
      {"(Aktiv = '0')", [](const TPerson& p) { return p.fAktiv == false; }},
      {"Aktiv = TRUE", [](const TPerson& p) { return p.fAktiv == true; }},
      {"Aktiv", [](const TPerson& p) { return p.fAktiv == true; }},
      {"NOT Aktiv", [](const TPerson& p) { return p.fAktiv != true; }},
      {"NOT NOT Aktiv", [](const TPerson& p) { return p.fAktiv == true; }},
      {"(Aktiv >= '0' AND Aktiv <= '-1')", [](const TPerson& p) { return p.fAktiv.has_value(); }},
      {"UPPER(Name) LIKE UPPER('%ei%')",
       [](const TPerson& p) { return p.fName.toUpper().contains("EI"); }},
      {"Name LIKE 'M_ier'", [](const TPerson& p) { return NameIs(p, "Meier"); }},
      {"Name LIKE '%'", [](const TPerson& p) { return !p.fName.isEmpty(); }},
      {"Name NOT LIKE 'M%'",
       [](const TPerson& p) { return !p.fName.isEmpty() && !p.fName.startsWith('M'); }},
      {"Notiz LIKE '%''Quote''%'", [](const TPerson& p) { return p.fNotiz.contains("'Quote'"); }},
      // UPPER changes only a-z.
      {QString::fromUtf8("UPPER(Name) = 'MüLLER'"),
       [](const TPerson& p) { return NameIs(p, "Müller"); }},
      {"Name IS NULL", [](const TPerson& p) { return p.fName.isEmpty(); }},
      {"Ort IS NOT NULL", [](const TPerson& p) { return !p.fOrt.isEmpty(); }},
      {"Ort = NULL", [](const TPerson& p) { return p.fOrt.isEmpty(); }},
      // "bern" sorts after "Bern", "Basel" before it.
      {"Ort < 'Bern'", [](const TPerson& p) { return p.fOrt == "Basel"; }},
      {"(Nr = 1 OR Nr = 3) AND NOT (Ort = 'Bern')",
       [](const TPerson& p) { return (p.fNr == 1 || p.fNr == 3) && p.fOrt != "Bern"; }},
      {"Betrag > 12.49000001 AND Betrag < 12.59999999 OR Nr = 12",
       [](const TPerson& p) {
         // An empty optional compared with a number by > or < gives false, so row 5 drops out here
         // without a check. AND binds tighter than OR: row 1 comes from the Betrag range and row 2
         // from Nr = 12.
         return (p.fBetrag > 12.49000001 && p.fBetrag < 12.59999999) || p.fNr == 12;
       }},
      // The range builder's text bounds: every name beginning with MEIER, any case.
      {"(Name >= 'MEIER' AND Name <= '" + high + "')",
       [](const TPerson& p) { return p.fName.toUpper().startsWith("MEIER"); }},
      // The free-search builder's two words "meier 12.5".
      {"(UPPER(Name) LIKE UPPER('%MEIER%')) AND "
       "(UPPER(Name) LIKE UPPER('%12.5%') OR (Betrag > 12.49000001 AND Betrag < 12.59999999))",
       [](const TPerson& p) { return NameIs(p, "Meier"); }},
      // A word without terms gives an empty pair of brackets: nothing matches it.
      {"()", [](const TPerson&) { return false; }},
      {"(UPPER(Name) LIKE UPPER('%MEIER%')) AND ()", [](const TPerson&) { return false; }},
      {"(UPPER(Name) LIKE UPPER('%MEIER%')) OR ()",
       [](const TPerson& p) { return p.fName.toUpper().contains("MEIER"); }},
      {"  ", [](const TPerson&) { return true; }},
  };
  // The cases run one after another on the same table. Each sets a new filter text while filtering
  // is already on from the case before.
  for (const TFilterCase& c : cases) {
    SCOPED_TRACE(c.fText.toStdString());
    // On a refused text, LastError is printed and the whole test stops at that case.
    ASSERT_TRUE(t.SetFilter(c.fText)) << t.LastError().toStdString();
    ASSERT_TRUE(t.SetFiltered(true));
    const QString expected = Expected(c.fMatches);
    EXPECT_EQ(Column(t, "Id"), expected);
    // "".split(',') yields one empty element, so an empty expectation is mapped to 0 explicitly.
    EXPECT_EQ(t.RecordCount(), expected.isEmpty() ? 0 : expected.split(',').size());
  }
}

// Each refused text must leave the filter text, the filtering flag, the shown count and the
// current record exactly as they were.
TEST_F(TableFilter, TextsThatDoNotParseAreRefusedAndChangeNothing) {
  // The cases cover broken syntax, values of the wrong kind for the field, an unknown field, an
  // impossible date, a comma decimal, and 500-deep nesting of brackets and of NOT.
  const QString cases[] = {
      "Name = ",
      "Name = 'abc",
      "Nr = 'abc'",
      "Unbekannt = 1",
      "Name LIKE 5",
      "Aktiv = 'vielleicht'",
      "(Nr = 1",
      "Nr = 1)",
      "Nr == 1",
      "AND",
      "Nr = 1 AND",
      "UPPER(Nr) = '1'",
      "Name",
      "Nr = 1 Nr = 2",
      "Datum = '31.02.2025'",
      "Name = 'a' # 1",
      "[Name = 'x'",
      "Nr = 12abc",
      "Nr > NULL",
      "Betrag = '1,5'",
      "Name = Nr",
      QString(500, '(') + "Nr = 1" + QString(500, ')'),
      QString("NOT ").repeated(500) + "Aktiv",
  };
  // "Nr > 0" shows ids 1, 2, 3 and 4 (Nr 1, 12, 2, 3). Row 5 has 0, row 6 has -5 and row 7 is
  // null, which gives the 4 checked below.
  ASSERT_TRUE(t.SetFilter("Nr > 0"));
  ASSERT_TRUE(t.SetFiltered(true));
  // First and then Next leave the cursor on id 2, which every refused text must keep.
  t.First();
  t.Next();
  const QString current = t.FieldByName("Id")->AsString();
  for (const QString& text : cases) {
    SCOPED_TRACE(text.left(60).toStdString());
    EXPECT_FALSE(t.SetFilter(text));
    EXPECT_FALSE(t.LastError().isEmpty());
    EXPECT_EQ(t.Filter(), "Nr > 0");
    EXPECT_TRUE(t.Filtered());
    EXPECT_EQ(t.RecordCount(), 4);
    EXPECT_EQ(t.FieldByName("Id")->AsString(), current);
  }
}

// SetFilter alone changes nothing shown; the filter acts only once SetFiltered(true) is called.
// Only ids 1 and 3 match, because row 7's "bern" differs in case.
TEST_F(TableFilter, FilteringOnAndOffKeepsTheCurrentRecordWhenShown) {
  ASSERT_TRUE(t.SetFilter("Ort = 'Bern'"));
  EXPECT_EQ(t.RecordCount(), 7);  // not filtered yet
  t.Locate("Id", {3});
  ASSERT_TRUE(t.SetFiltered(true));
  EXPECT_EQ(t.RecordCount(), 2);
  EXPECT_EQ(t.FieldByName("Id")->AsString(), "3");
  ASSERT_TRUE(t.SetFiltered(false));
  EXPECT_EQ(t.RecordCount(), 7);
  EXPECT_EQ(t.FieldByName("Id")->AsString(), "3");
}

// The First record is id 1. Posting Ort "Thun" drops it from the filter and moves the cursor to id
// 3. Of the new records, only 8 (Bern) passes and becomes shown.
TEST_F(TableFilter, PostedRecordsFollowTheFilter) {
  ASSERT_TRUE(t.SetFilter("Ort = 'Bern'"));
  ASSERT_TRUE(t.SetFiltered(true));
  t.First();  // 1, then 3
  t.Edit();
  t.FieldByName("Ort")->SetAsString("Thun");
  t.Post();
  EXPECT_EQ(t.RecordCount(), 1);
  EXPECT_EQ(t.FieldByName("Id")->AsString(), "3");  // the next shown record
  AddRecord(t, {"Id", "Ort"}, {"8", "Bern"});
  AddRecord(t, {"Id", "Ort"}, {"9", "Biel"});
  EXPECT_EQ(Column(t, "Id"), "3,8");
}

// % matches any run, including an empty one, and _ matches exactly one character. Matching is
// case-sensitive and has no escape: "100%" matches itself because the % may match nothing. "%b"
// fails on "abc" because the pattern must reach the end. "%iss%pi" needs the first % retried at a
// later "iss".
TEST(TableFilterLike, PercentAndUnderscore) {
  struct TCase {
    const char* fText;
    const char* fPattern;
    bool fMatch;
  } cases[] = {
      {"Meier", "M%", true},
      {"Meier", "%r", true},
      {"Meier", "%ei%", true},
      {"Meier", "M_ier", true},
      {"Meier", "M_er", false},
      {"Meier", "meier", false},
      {"", "%", true},
      {"", "_", false},
      {"abc", "a%%c", true},
      {"abc", "%b", false},
      {"aaab", "%a_", true},
      {"100%", "100%", true},
      {"a_c", "a_c", true},
      {"mississippi", "%iss%pi", true},
      {"mississippi", "%iss%x", false},
  };
  // The case text goes into the trace so that a failing pair names itself.
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("%1 LIKE %2").arg(c.fText, c.fPattern).toStdString());
    EXPECT_EQ(LikeMatch(c.fText, c.fPattern), c.fMatch);
  }
}
