#pragma once
// TCdsUtil, the suite's routine handling of in-memory tables: record editing
// with error-log lines, state checks, loading and saving, safety copies, the
// next free number or id, key searches with a chosen index, filter texts built
// from search input, display formats and status notes. One instance lives in
// gInitAll as CdsUtil.
// Every operation swallows the table's errors and reports by its result; none
// raises. A null table counts as a closed one.

#include <QString>
#include <QStringList>

#include "platform/table/uTable.h"

class TCdsUtil {
 public:
  using TCds = table::TClientDataSet;

  TCdsUtil() = default;
  TCdsUtil(const TCdsUtil&) = delete;
  TCdsUtil& operator=(const TCdsUtil&) = delete;

  // The code of the last CheckGeoeffnetMitFehlerCodeBack or CloseCds.
  int ErrorNr() const { return fErrorNr; }

  // --- record operations (failures log a line in the error log) -------------
  bool RecordNeu(TCds* aCds);
  bool RecordEditieren(TCds* aCds);
  bool RecordSpeichern(TCds* aCds);
  bool RecordAbbrechen(TCds* aCds);
  bool RecordLoeschen(TCds* aCds);
  bool RecordKopieren(TCds* CdsSource, TCds* CdsTarget);
  bool RecordClonen(TCds* CdsSource, TCds* CdsTarget);

  // --- state checks -----------------------------------------------------------
  bool CheckGeoeffnet(const TCds* aCds) const;
  bool CheckSuchend(const TCds* aCds) const;
  bool CheckEditInsert(const TCds* aCds) const;
  // 0 when open; otherwise a negative code telling why (also in ErrorNr).
  int CheckGeoeffnetMitFehlerCodeBack(const TCds* aCds);

  // --- files ------------------------------------------------------------------
  // True when aDir X aFilename was loaded and has records. A set still closed
  // afterwards is created empty from its field definitions.
  bool LoadCds(const QString& aDir, const QString& aFilename, TCds* aCds);
  // Creates aDir when missing; false when the set could not be saved.
  bool SaveCds(const QString& aDir, const QString& aFilename, TCds* aCds);
  // Merges the change log and closes; 0 or a negative code (also in ErrorNr).
  int CloseCds(TCds* aCds);
  // aPath ends with the separator: aPath + aShortFilename + "_SAVE" + time + ".CDS".
  bool Sicherheitskopie(TCds* aCds, const QString& aPath, const QString& aShortFilename);
  // Deletes the oldest copies of aFilenamePart beyond max(aAnzahlHalten, 2), at most
  // three per call. Only names Sicherheitskopie writes count (part, "_SAVE", time,
  // ".CDS", any case): the live table and other tables' copies are never touched.
  void SicherheitskopieOldLoeschen(const QString& aPath, const QString& aFilenamePart,
                                   int aAnzahlHalten);
  // Adds the full paths of the files in StartDir matching FileFilter.
  bool ListFiles(const QString& StartDir, const QString& FileFilter, QStringList& xListe) const;

  // --- numbers ------------------------------------------------------------------
  // The highest "Nummer" / "Id" + 1, 1 for an empty set, 0 when the order
  // cannot be set. The set's index is restored.
  int NextNummerFeststellen(TCds* aBasisCds);
  int NextPrimaerIdFeststellen(TCds* aBasisCds);
  // Stamps "IdDatumZeit" and "IdLastChange", numbers "Id"; aNextPrimaerId grows.
  bool BeforePost(TCds* aDataSet, int& aNextPrimaerId, bool aLastChangeSperre);

  // --- key searches and order ----------------------------------------------------
  bool FindKeyWithIndexSaved(TCds* aCds, const QString& aSuchwort, const QString& aSuchIndex);
  bool FindKeyLumo(TCds* aCds, const QString& aSuchIndex, const QString& aSuchwert1,
                   const QString& aSuchwert2, const QString& aSuchwert3);
  bool FindKeyWithIndexSavedMulti(TCds* aCds, const QString& aSuchwort1, const QString& aSuchwort2,
                                  const QString& aSuchwort3, int aIndexAnzahl,
                                  const QString& aSuchIndex);
  bool FindNearestSavedMulti(TCds* aCds, const QString& aSuchwort1, const QString& aSuchwort2,
                             const QString& aSuchwort3, int aIndexAnzahl,
                             const QString& aSuchIndex);
  bool SortChangeIndexFieldNamesRealDone(TCds* aCds, const QString& aIndexFieldNames);
  bool SortWechsel(const QString& aSortHauptFeld, TCds* aCds, QString& aLastSortHauptFeld,
                   QString& aLastIndexFields);
  bool CdsClonenAndIndexFieldNames(TCds* cdsQuelle, TCds* cdsNeuGeklont,
                                   const QString& IndexFieldNames);
  bool LastIdSuchen(TCds* aCds, int aLastId);

  // --- filters ----------------------------------------------------------------------
  // A filter text only selects records; a text that does not parse leaves
  // filtering off and gives false.
  bool FilterExecute(TCds* aCds, const QString& aFilterKomplett);
  QString FilterVorbereitenProFeldMitVonBis(TCds* aCds, const QString& aSuchFieldname,
                                            const QString& aSuchwertVon,
                                            const QString& aSuchwertBis) const;
  // Per word, the OR of every field's condition; the words joined by AND. A Boolean
  // field takes part only for a word that reads as one: "1", "T", "TRUE", "W", "WAHR"
  // or "0", "F", "FALSE", "N".
  QString FilterVorbereitenProSuchwert(TCds* aCds, const QString& aSuchwertUpper) const;
  bool FilterDurchsuchen(const QString& aSuchwert, TCds* aCds);

  // --- display ------------------------------------------------------------------------
  void DisplayFormatStandardAll(TCds* aCds);
  void DisplayFormatViaFieldnameStandard(TCds* aCds, const QString& aFieldname);
  void DisplayFormatViaFieldnameOnlyOneDecimal(TCds* aCds, const QString& aFieldname);
  void DisplayFormatViaFieldname4Decimal(TCds* aCds, const QString& aFieldname);
  bool FieldnameExists(const TCds* aCds, const QString& aFieldname) const;
  void DisplayBreiteHalbieren(TCds* aCds);
  void SpalteReihenfolgeIndexEinstellen(TCds* aCds, const QStringList& xFelderInReihenfolge);
  bool SpaltenUnwichtigKennzeichnenAbFeld(TCds* aCds, const QString& aAbFeldname);
  void AnzeigeAusschalten(TCds* aCds);
  void AnzeigeEinschalten(TCds* aCds);
  bool TextAusMemo(const TCds* CdsSource, const QString& FieldnameMemo,
                   QStringList& MemoStringList) const;

  // --- status notes in "Data.ini" ---------------------------------------------------
  bool SaveStatusAnzahlBeforeClose(const QString& aPathData, TCds* aCds);
  bool SaveStatusDatumBeforeClose(TCds* aCds, const QString& aDatumFieldName);

 private:
  int SetErrorNr(int aErrorNr);
  void LogError(const QString& aKurzname, int aErrorNr, const QString& aText) const;
  void DeveloperMessage(const QString& aText) const;
  int NextFeststellen(TCds* aCds, const QString& aFieldname);
  bool MakeIndex(TCds* aCds, const QString& aSuchIndex);

  int fErrorNr = 0;
};
