// The form look-ups of TCheckString, on real window-kit components.

#include <gtest/gtest.h>

#include "platform/widgets/uVclControls.h"
#include "platform/widgets/uVclForms.h"
#include "text/uCheckString.h"

namespace {

// Builds a QString from UTF-16 literals so names with umlauts keep their characters.
QString Q(const char16_t* s) { return QString::fromUtf16(s); }
std::string Show(const QString& s) { return s.toStdString(); }

// --- form fields ---------------------------------------------------------------------

TEST(TCheckStringFormFields, SearchEditFieldNrFindsOnlySingleLineEdits) {
  vcl::TForm Form(nullptr);
  new vcl::TLabel(&Form);     // 0
  new vcl::TMemo(&Form);      // 1
  new vcl::TEdit(&Form);      // 2
  new vcl::TEdit(&Form);      // 3
  new vcl::TComboBox(&Form);  // 4
  new vcl::TEdit(&Form);      // 5
  new vcl::TEdit(&Form);      // 6
  const char16_t* const Names[] = {u"lbName", u"edBemerkung", u"edName",    u"EDNAME",
                                   u"edOrt",  u"edOrt",       u"edÄnderung"};
  // The count is asserted so that each name below lands on the component the index comments
  // describe.
  ASSERT_EQ(Form.ComponentCount(), 7);
  for (int i = 0; i < 7; ++i) Form.Components(i)->SetName(Q(Names[i]));

  struct {
    const char16_t* Fieldname;
    int Expected;
  } const Cases[] = {
      {u"edName", 2},       {u"EDNAME", 2},  // the first of two names differing in case
      {u"edname", 2},       {u"edOrt", 5},   // the drop-down list of that name is no edit
      {u"edBemerkung", -1},                  // a multi-line memo is no edit
      {u"lbName", -1},      {u"edÄnderung", 6},
      {u"edänderung", -1},  // only ASCII letters match across case
      {u"edName ", -1},     {u"", -1},
      {u"fehlt", -1},
  };
  // Matching ignores case for ASCII letters only, and the first single-line edit wins. Labels,
  // memos and combo boxes are skipped even when their name matches. A trailing space, an empty
  // name, an unknown name or a null form gives -1.
  TCheckString Cs;
  for (const auto& c : Cases) {
    SCOPED_TRACE(Show(Q(c.Fieldname)));
    EXPECT_EQ(Cs.SearchEditFieldNr(&Form, Q(c.Fieldname)), c.Expected);
  }
  EXPECT_EQ(Cs.SearchEditFieldNr(nullptr, "edName"), -1);
}

// A leading "cb" or "chb" in any case is stripped, and then nothing else is removed. Otherwise
// every "checkbox" in exact case is removed in a single pass. So "checkcheckboxbox" leaves
// "checkbox" and is not reduced again.
TEST(TCheckStringFormFields, FieldnameFromCheckboxName) {
  struct {
    const char* Name;
    const char* Expected;
  } const Cases[] = {
      {"cbMitBetrag", "MitBetrag"},
      {"CBMitBetrag", "MitBetrag"},
      {"chbAktiv", "Aktiv"},
      {"CHbAktiv", "Aktiv"},
      {"cbcheckbox", "checkbox"},  // the prefix rule wins; nothing more is removed
      {"Aktivcheckbox", "Aktiv"},
      {"checkboxAcheckboxB", "AB"},
      {"AktivCheckbox", "AktivCheckbox"},  // "checkbox" only in exact case
      {"checkcheckboxbox", "checkbox"},    // one pass
      {"Aktiv", "Aktiv"},
      {"cb", ""},
      {"", ""},
  };
  vcl::TForm Form(nullptr);
  TCheckString Cs;
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    // Each case gets its own checkbox owned by the form, so all of them are freed with it.
    auto* Box = new vcl::TCheckBox(&Form);
    Box->SetName(c.Name);
    EXPECT_EQ(Cs.FieldnameFromCheckboxName(Box), c.Expected);
  }
}

// Anything that is not a TCheckBox gets the fixed error name, even with a "cb" prefix; this
// includes a radio button, an edit, the form itself and null.
TEST(TCheckStringFormFields, FieldnameFromANonCheckboxIsTheErrorName) {
  vcl::TForm Form(nullptr);
  auto* Radio = new vcl::TRadioButton(&Form);
  Radio->SetName("cbRadio");
  auto* Edit = new vcl::TEdit(&Form);
  Edit->SetName("cbEdit");
  TCheckString Cs;
  EXPECT_EQ(Cs.FieldnameFromCheckboxName(Radio), "Error_CheckboxName");
  EXPECT_EQ(Cs.FieldnameFromCheckboxName(Edit), "Error_CheckboxName");
  EXPECT_EQ(Cs.FieldnameFromCheckboxName(&Form), "Error_CheckboxName");
  EXPECT_EQ(Cs.FieldnameFromCheckboxName(nullptr), "Error_CheckboxName");
}

}  // namespace
