// The form look-ups of TCheckString: they need the window kit, which the text
// library does not link.

#include "platform/rtl/uRtl.h"
#include "platform/widgets/uVclControls.h"
#include "platform/widgets/uVclForms.h"
#include "text/uCheckString.h"

// Returns the owner index of the first TEdit whose name matches in any case; components of other
// kinds with that name are skipped. Gives -1 when there is no form or no match.
int TCheckString::SearchEditFieldNr(const vcl::TForm* aForm, const QString& aFieldname) const {
  if (!aForm) return -1;
  for (int i = 0; i < aForm->ComponentCount(); ++i) {
    const vcl::TComponent* Component = aForm->Components(i);
    if (dynamic_cast<const vcl::TEdit*>(Component) && rtl::SameText(Component->Name(), aFieldname))
      return i;
  }
  return -1;
}

// Examples: "cbKunde" and "chbKunde" both give "Kunde", "Kundecheckbox" gives "Kunde", and a
// sender that is not a check box gives the error text.
QString TCheckString::FieldnameFromCheckboxName(const vcl::TComponent* aSender) const {
  if (!dynamic_cast<const vcl::TCheckBox*>(aSender)) return QStringLiteral("Error_CheckboxName");
  QString Name = aSender->Name();
  const QString Lower = rtl::LowerCase(Name);
  if (Lower.startsWith(QStringLiteral("cb"))) return Name.mid(2);
  if (Lower.startsWith(QStringLiteral("chb"))) return Name.mid(3);
  // Only lowercase "checkbox" is removed, every occurrence of it.
  return Name.remove(QStringLiteral("checkbox"), Qt::CaseSensitive);
}
