#pragma once
// TFormLumoGUI, the common base of the suite's program windows: the uniform
// look of the owned components at creation, the mouse cursor at creation,
// activation and closing, and traces of the last created and destroyed window
// in the fixed settings file C:\Roriduz\Lumo.ini (where it exists).
//
// Descendants build their components, then call DoCreate(); their own handlers
// call the base ones (FormCreate/FormActivate first, FormDestroy last), and
// their destructor calls DoDestroy() first.

#include "platform/widgets/uVclForms.h"

class TFormLumoGUI : public vcl::TForm {
 public:
  explicit TFormLumoGUI(vcl::TComponent* aOwner = nullptr);
  ~TFormLumoGUI() override;

  void FormCreate(vcl::TComponent* aSender);
  void FormActivate(vcl::TComponent* aSender);
  void FormClose(vcl::TComponent* aSender, vcl::TCloseAction& aAction);
  void FormDestroy(vcl::TComponent* aSender);

  // The fixed trace file and its developer directory (suite paths).
  static QString TraceFile();
  static QString DeveloperDir();

 private:
  void AdjustLook();
};
