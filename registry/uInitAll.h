#pragma once
// TInitAll, the registry of the suite's non-visual service objects (gInitAll).
// Its constructor creates the members in a fixed order and, around that, runs
// the start-up checks: number and date format, data drive, command line, data
// drive from the suite settings file; after the members the suite-wide values,
// VAT rates, history drive, and one plain message box when the start failed.
// Its destructor frees the members in the reverse order given, then notes the
// end on developer machines. A member whose unit is not built yet is absent.

#include <QString>
#include <QStringList>
#include <functional>

class TAutoTest;
class TBilder;
class TCdsUtil;
class TCheckString;
class TDbGridUtil;
class TConfigWerte;
class TDatum;
class TFeldfocus;
class TIniFileUtils;
class TLumolook;
class TLumolookDBGrid;
class TMandantDaten;
class TToene;
class TUtil;
class TZahl;
class TZipEtUnzip2019;

class TInitAll {
 public:
  // Takes the command-line words of the application object.
  TInitAll();
  // Takes the given command-line words (without the program path).
  explicit TInitAll(const QStringList& aParameters);
  ~TInitAll();
  TInitAll(const TInitAll&) = delete;
  TInitAll& operator=(const TInitAll&) = delete;

  // Members, in their place of the creation order; null when not created.
  TAutoTest* AutoTest = nullptr;
  TUtil* Util = nullptr;
  TConfigWerte* ConfigWerte = nullptr;
  TZahl* Zahl = nullptr;
  TToene* Toene = nullptr;
  TBilder* Bilder = nullptr;
  TCheckString* CheckString = nullptr;
  TIniFileUtils* IniFileUtils = nullptr;
  TDatum* Datum = nullptr;
  TLumolook* Lumolook = nullptr;
  TFeldfocus* FeldFocus = nullptr;
  TMandantDaten* Mandant = nullptr;
  TZipEtUnzip2019* ZipEtUnzip2019 = nullptr;
  TCdsUtil* CdsUtil = nullptr;
  TLumolookDBGrid* LumolookDbGrid = nullptr;
  TDbGridUtil* DbGridUtil = nullptr;

  // Told of each member by its name: right before it is created (aCreate true;
  // raising there makes the creation fail) and right after it is freed.
  static std::function<void(const QString& aMember, bool aCreate)> MemberTrace;

  // The history drive from the suite settings file; callable again. Status -4 on error.
  void InitDriveHistory();
  // Stores aLaufwerk ("E:") as data drive in the suite settings file on the
  // program drive, and, when that worked, in the other suite settings files
  // concerned. False when the first write fails or aLaufwerk is empty.
  bool WriteNewDriveData(const QString& aLaufwerk);

  // The start-up report for a status: empty unless negative. CR LF line breaks.
  static QString StartReportText(int aStatus);

 private:
  void Run();
  void SetFormatSettings();
  void ReadCommandLine();
  void DriveDataFromLumoIni();
  void CreateMembers();
  void LoadSuiteValues();
  void LoadDataValues();
  void LoadVatRates();
  void Report();
  void FreeMembers();
  void WriteEndNote();

  bool fHasParameters = false;
  QStringList fParameters;
};

extern TInitAll* gInitAll;
