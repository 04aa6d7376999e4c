#pragma once
// TAutoTest, the timing log: an in-memory table of timing rows ("AutoTest").
// Rows with an error, and every row on a developer machine, also go as lines
// into "Errorlog.ini" of the data directory, whose month sections older than
// about a year are pruned once per run. When the object goes, the table is
// saved as "Errorlog.cds" in the process's current directory. Logging never
// shows anything and never raises.

#include <QString>
#include <memory>

namespace table {
class TClientDataSet;
}

class TAutoTest {
 public:
  TAutoTest();
  ~TAutoTest();
  TAutoTest(const TAutoTest&) = delete;
  TAutoTest& operator=(const TAutoTest&) = delete;

  // aExeId empty: the first four letters of the executable's name.
  void init(const QString& aExeId, const QString& aDirData);
  // aDuree is a duration in days.
  void Add(int aNb, int aNbError, double aDuree, const QString& aQuoi, const QString& aComment);
  // A row for the end of a method: the current application status as error.
  void AddEnde(int aAnzahl, double aDuree, const QString& aMethodenname, const QString& aSubinfo);

  // The timing rows ("Quand", "Secondes", "Quoi", "NBData", "NBError", "Comment").
  table::TClientDataSet& cdsAutoTest() { return *fCds; }

  static constexpr const char* cCdsFileName = "Errorlog.cds";

 private:
  void CreateTable();
  void OpenTable();
  void DeleteOldErrorLog();
  void WriteErrorLine(int aNbError, double aSeconds, const QString& aText);
  QString ErrorLogFile() const;

  std::unique_ptr<table::TClientDataSet> fCds;
  QString fExeId;
  QString fDirData;
  QString fID_TeilMachine;
  QString fBetriebsNr;
  bool fDeleteOldErrorLogOk = false;
};
