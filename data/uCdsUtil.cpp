/*
 * Wraps client data set work in checked calls: creating, editing, posting and deleting records,
 * loading, saving and closing files, dated backup copies, the next free number, key searches, sort
 * order, filters, display formats and status notes in an ini file. Most methods catch
 * std::exception, log it through rtl::LogCaught and answer false, 0, an empty text or a negative
 * number kept by SetErrorNr. Order changes go through MakeIndex, which uses SortedBy to report
 * whether anything changed, so callers holding a TSavedOrder put the old order back only when they
 * altered it. Free-search and range filters are built as filter-language text by the condition
 * builders and applied through FilterExecute.
 */
#include "data/uCdsUtil.h"

#include <algorithm>
#include <exception>

#include "env/uIniFileUtils.h"
#include "env/uLumo_Common.h"
#include "platform/fs/uFs.h"
#include "platform/rtl/uRtl.h"
#include "platform/sys/uSysMessage.h"
#include "platform/table/uTableValue.h"

using table::TClientDataSet;
using table::TField;

namespace {

const QString cUnitName = QStringLiteral("uCdsUtil");

// A cursor's order, noted before a temporary index and put back afterwards.
struct TSavedOrder {
  // Field list of the plain index; used only when Name is empty.
  QString Fields;
  QString Name;
  // A named index wins over a field list, because the cursor keeps only one of the two. A failing
  // restore is logged and the new order stays.
  void Restore(TClientDataSet* aCds) const {
    try {
      if (!Name.isEmpty())
        aCds->SetIndexName(Name);
      else
        aCds->SetIndexFieldNames(Fields);
    } catch (const std::exception& e) {
      rtl::LogCaught(__func__, e);
    }
  }
};

// Path delimiter of the running environment; a backslash when gLumo is not set.
QString X() { return gLumo ? gLumo->X() : QStringLiteral("\\"); }

bool IsDevelopeur() { return gLumo && gLumo->IsDevelopeur(); }

// A text literal of the filter language: quotes inside are doubled, so a
// search word can never end the literal and add conditions of its own.
QString Quoted(const QString& aText) {
  QString s = aText;
  s.replace('\'', "''");
  return '\'' + s + '\'';
}

// Filter texts always use "." whatever the process-wide separator.
QString FloatText(double aValue) {
  // Formats with the process-wide separator first, then swaps it, so a value like 12,5 becomes
  // 12.5 in filter text.
  QString s = rtl::FloatToStr(aValue);
  const QChar sep = rtl::FormatSettings().DecimalSeparator;
  if (sep != '.') s.replace(sep, '.');
  return s;
}

// Settings for parsing search words whose comma was already turned into a point.
rtl::TFormatSettings PointSettings() {
  rtl::TFormatSettings f = rtl::FormatSettings();
  f.DecimalSeparator = '.';
  return f;
}

// Day.month.year, the one date form both condition builders put into filters.
QString DateText(rtl::TDateTime aValue) { return rtl::FormatDateTime("dd.mm.yyyy", aValue); }

// Filter text for booleans: -1 for true, 0 for false.
QString BoolText(bool aValue) { return aValue ? QStringLiteral("-1") : QStringLiteral("0"); }

bool IsFloatField(const TField* aField) {
  return aField->DataType() == table::ftFloat || aField->DataType() == table::ftCurrency;
}

bool IsDateField(table::TFieldType aType) {
  return aType == table::ftDate || aType == table::ftDateTime;
}

// Booleans as the runtime reads them: the true/false words or any number.
bool TryTextToBool(const QString& aText, bool& aValue) {
  // The boolean words are tried first; only then a whole number counts, so "0" gives false and "2"
  // or "-1" give true.
  if (table::ParseBooleanText(aText, aValue)) return true;
  int n = 0;
  if (!rtl::TryStrToInt(aText, n)) return false;
  aValue = n != 0;
  return true;
}

// The index is the single field given (and no named index).
bool SortedBy(const TClientDataSet* aCds, const QString& aFieldNames) {
  // A named index gives false even when its fields would match.
  if (!aCds->IndexName().isEmpty()) return false;
  const QStringList now = table::SplitFieldNames(aCds->IndexFieldNames());
  const QStringList wanted = table::SplitFieldNames(aFieldNames);
  // Fields are compared in order and by count, so "Name;Ort" never matches "Ort;Name" or "Name".
  if (now.size() != wanted.size()) return false;
  for (qsizetype i = 0; i < now.size(); ++i)
    if (!table::SameFieldName(now[i], wanted[i])) return false;
  return true;
}

// The file name of a set as a settings key: upper-cased, without ".CDS".
QString StatusKeyName(const TClientDataSet* aCds) {
  // Example: a set stored as Kunden.cds gives the key KUNDEN.
  QString name = rtl::UpperCase(fs::ExtractFileName(aCds->FileName()));
  if (name.endsWith(".CDS")) name.chop(4);
  return name;
}

// Writes the value only when the file exists and holds another value.
bool WriteStatusNote(const QString& aIniFile, const QString& aKey, const QString& aValue) {
  // A missing ini file is never created; the note is then just not written.
  if (!fs::FileExists(aIniFile)) return false;
  const TIniFileUtils ini;
  // An equal value counts as success without a write, which keeps the file untouched when nothing
  // changed.
  if (ini.LoadFromIni(aIniFile, "STATUS", aKey, QString()) == aValue) return true;
  return ini.SaveToIni(aIniFile, "STATUS", aKey, aValue);
}

// A name Sicherheitskopie writes for aPart: part + "_SAVE" + "yyyy-mm-dd_hhnn" + ".CDS",
// compared without regard to case. A wider match would count the live table or the
// copies of a table whose name merely begins with the part, and delete them.
bool IsSafetyCopyName(const QString& aName, const QString& aPart) {
  const QString name = rtl::UpperCase(aName);
  const QString prefix = rtl::UpperCase(aPart) + "_SAVE";
  // Template for the stamp: each 9 stands for one digit, other characters must match exactly.
  static const QString cStamp = QStringLiteral("9999-99-99_9999");
  // The length check (prefix, 15 stamp characters, 4 for ".CDS") shuts out longer names such as
  // another table's copies whose name only begins with the part.
  if (name.size() != prefix.size() + cStamp.size() + 4) return false;
  if (!name.startsWith(prefix) || !name.endsWith(".CDS")) return false;
  for (qsizetype i = 0; i < cStamp.size(); ++i) {
    const QChar c = name.at(prefix.size() + i);
    const bool ok = cStamp.at(i) == '9' ? c >= '0' && c <= '9' : c == cStamp.at(i);
    if (!ok) return false;
  }
  return true;
}

// Deletes the oldest copies beyond aHalten (at most three per call).
void PruneCopies(const QString& aPath, const QString& aFilenamePart, int aHalten) {
  // Copies are located as dir + name, so the delimiter must be there.
  const QString dir = fs::IncludeTrailingPathDelimiter(aPath);
  QStringList names;
  // Listed in name order; within one part that is the order of the time stamps.
  for (const QString& name : fs::ListFiles(dir, aFilenamePart + "_SAVE*.CDS"))
    if (IsSafetyCopyName(name, aFilenamePart)) names << name;
  // Example with aHalten 2: five copies delete names[0..2] and keep two; four copies delete
  // names[0] and names[1]; two or fewer delete nothing. More than aHalten + 3 copies leave extras
  // for a later call.
  const int n = int(names.size());
  if (n > aHalten + 2) fs::DeleteFile(dir + names[2]);
  if (n > aHalten + 1) fs::DeleteFile(dir + names[1]);
  if (n > aHalten) fs::DeleteFile(dir + names[0]);
}

// One field of the target from the source field of the same name.
bool CopyField(const TClientDataSet& aSource, TField& aTarget) {
  using namespace table;
  // Fields are paired by the target's name, so the target decides which fields are copied.
  const TFieldType type = aTarget.DataType();
  // Auto-increment fields are left to the data set and count as copied.
  if (type == ftAutoInc) return true;
  if (type == ftUnknown) return false;
  const TField* source = aSource.FieldByName(aTarget.FieldName());
  // Memo and blob contents are copied even when the source is null.
  if (type == ftMemo) {
    aTarget.SetAsString(source->AsString());
    return true;
  }
  if (type == ftBlob) {
    aTarget.SetAsBytes(source->AsBytes());
    return true;
  }
  if (IsWholeType(type) || IsRealType(type) || IsDateTimeType(type) || type == ftBoolean) {
    // The Id field keeps its own value, as do fields whose source is null, so a copied record can
    // take a fresh primary id.
    if (SameFieldName(aTarget.FieldName(), "Id") || source->IsNull()) return true;
    if (IsWholeType(type))
      aTarget.SetAsLargeInt(source->AsLargeInt());
    else if (IsRealType(type))
      aTarget.SetAsFloat(source->AsFloat());
    else if (type == ftBoolean)
      aTarget.SetAsBoolean(source->AsBoolean());
    else
      aTarget.SetAsDateTime(source->AsDateTime());
    return true;
  }
  // Any other type goes through text; a null source leaves the target as it was.
  if (!source->IsNull()) aTarget.SetAsString(source->AsString());
  return true;
}

// --- free search: the condition of one field for one word, empty for none ---------

QString TextCondition(const QString& aName, const QString& aWord) {
  // Both sides are upper-cased and the word is wrapped in % wildcards, so the match is a case-free
  // contains.
  return "UPPER(" + aName + ") LIKE UPPER(" + Quoted('%' + rtl::UpperCase(aWord) + '%') + ")";
}

QString RealCondition(const QString& aName, const QString& aWord) {
  // Decimal comma and point are both accepted: "12,5" is read as 12.5.
  const QString word = QString(aWord).replace(',', '.');
  double v = 0;
  if (!rtl::TryStrToFloat(word, v, PointSettings())) v = 0;
  // Zero is matched only when the word starts with 0; a word that does not parse also gives v 0
  // and so no condition unless it starts with 0.
  if (v == 0) return word.startsWith('0') ? "(" + aName + " = '0.0')" : QString();
  const int point = int(word.indexOf('.'));
  // The upper margin follows the decimals typed. Example "12,5": one decimal, t 0.09999999, giving
  // roughly (F > 12.49000001 AND F < 12.59999999); "12" gives (F > 11.99000001 AND F <
  // 12.99999999).
  const int decimals = point < 0 ? 0 : int(word.size()) - point - 1;
  double t = 0.00099999;
  if (decimals == 0)
    t = 0.99999999;
  else if (decimals == 1)
    t = 0.09999999;
  else if (decimals == 2)
    t = 0.00999999;
  return "(" + aName + " > " + FloatText(v - 0.00999999) + " AND " + aName + " < " +
         FloatText(v + t) + ")";
}

QString WholeCondition(const QString& aName, const QString& aWord) {
  int v = 0;
  if (!rtl::TryStrToInt(aWord, v)) v = 0;
  // The word goes in as typed, not the parsed number; a word that is not a whole number or is 0
  // without a leading 0 gives no condition.
  if (v != 0) return "(" + aName + " = '" + aWord + "')";
  return aWord.startsWith('0') ? "(" + aName + " = '0')" : QString();
}

QString DateCondition(const QString& aName, const QString& aWord) {
  rtl::TDateTime d = 0;
  // A word that is no date gives no condition, so it adds no OR branch for this field.
  if (!rtl::TryStrToDate(aWord, d)) return QString();
  return "(" + aName + " = '" + DateText(d) + "')";
}

QString BoolCondition(const QString& aName, const QString& aWord) {
  bool v = false;
  // Words the search parser does not take as a boolean leave boolean fields out.
  if (!table::ParseSuchwortBoolean(aWord, v)) return QString();
  return "(" + aName + " = '" + BoolText(v) + "')";
}

QString WordCondition(const TField* aField, const QString& aWord) {
  using namespace table;
  // Float, currency and BCD share the range match; date and date-time share the date match; other
  // types give no condition.
  const TFieldType type = aField->DataType();
  const QString name = aField->FieldName();
  if (type == ftString) return TextCondition(name, aWord);
  if (IsFloatField(aField) || type == ftBCD) return RealCondition(name, aWord);
  if (IsWholeType(type)) return WholeCondition(name, aWord);
  if (IsDateField(type)) return DateCondition(name, aWord);
  if (type == ftBoolean) return BoolCondition(name, aWord);
  return QString();
}

}  // namespace

// --- helpers -------------------------------------------------------------------------

int TCdsUtil::SetErrorNr(int aErrorNr) {
  // Keeps the last code in fErrorNr and returns it, so checks can end with return SetErrorNr(...).
  fErrorNr = aErrorNr;
  return aErrorNr;
}

void TCdsUtil::LogError(const QString& aKurzname, int aErrorNr, const QString& aText) const {
  // Nothing is logged when gLumo is not set.
  if (gLumo) gLumo->WriteError(aKurzname, aErrorNr, 0, aText);
}

// Messages for developers ("#" marks a line break) take the one message path.
void TCdsUtil::DeveloperMessage(const QString& aText) const { LumoShowOK(aText); }

bool TCdsUtil::MakeIndex(TCds* aCds, const QString& aSuchIndex) {
  // True only when the order really changed; callers use this to decide whether to restore the
  // previous order.
  if (SortedBy(aCds, aSuchIndex)) return false;
  aCds->SetIndexFieldNames(aSuchIndex);
  return true;
}

// --- record operations -------------------------------------------------------------------

// An edit in progress is never given up for a new record.
bool TCdsUtil::RecordNeu(TCds* aCds) {
  const QString name = aCds ? aCds->Name() : QString();
  // Only browse state passes, so an open edit or insert is neither posted nor dropped here; a null
  // set fails the same way.
  if (!CheckSuchend(aCds)) {
    LogError(name, -61, "RecordNeu");
    return false;
  }
  try {
    aCds->Append();
    return true;
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    try {
      // A failed append may leave a half-made insert; it is cancelled so the set returns to
      // browse.
      if (aCds->State() == table::dsInsert) aCds->Cancel();
    } catch (const std::exception& e) {
      rtl::LogCaught(__func__, e);
    }
    LogError(name, -61, "RecordNeu");
    return false;
  }
}

bool TCdsUtil::RecordEditieren(TCds* aCds) {
  if (!CheckGeoeffnet(aCds)) return false;
  try {
    // Already in edit or insert the call changes nothing and still answers true.
    if (aCds->State() == table::dsBrowse) aCds->Edit();
    return true;
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    LogError(cUnitName, -63, "RecordEditieren");
    return false;
  }
}

bool TCdsUtil::RecordSpeichern(TCds* aCds) {
  if (!CheckGeoeffnet(aCds)) return false;
  // Nothing to post counts as success.
  if (!CheckEditInsert(aCds)) return true;
  try {
    aCds->Post();
    return true;
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    LogError(cUnitName, -64, "RecordSpeichern");
    return false;
  }
}

bool TCdsUtil::RecordAbbrechen(TCds* aCds) {
  if (!aCds) return false;
  try {
    if (CheckEditInsert(aCds)) aCds->Cancel();
    // True when the set is out of edit and insert afterwards, including when there was nothing to
    // cancel.
    return !CheckEditInsert(aCds);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    LogError(cUnitName, -65, "RecordAbbrechen");
    return false;
  }
}

bool TCdsUtil::RecordLoeschen(TCds* aCds) {
  try {
    // A null set is raised so it takes the same logging path as a failed delete.
    if (!aCds) throw table::ETableError("no data set");
    aCds->Delete();
    return true;
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    try {
      // Undoes any edit state a failed delete left behind.
      if (aCds) aCds->Cancel();
    } catch (const std::exception& e) {
      rtl::LogCaught(__func__, e);
    }
    LogError(cUnitName, -62, "RecordLoeschen");
    return false;
  }
}

// Field by field, so one failing field does not stop the others.
bool TCdsUtil::RecordKopieren(TCds* CdsSource, TCds* CdsTarget) {
  // An empty target or a missing set fails at once; otherwise every field is tried and one failure
  // only marks the result false.
  bool ok = CdsSource && CdsTarget && CdsTarget->FieldCount() > 0;
  if (ok) {
    for (int i = 0; i < CdsTarget->FieldCount(); ++i) {
      try {
        if (!CopyField(*CdsSource, *CdsTarget->Fields(i))) ok = false;
      } catch (const std::exception& e) {
        rtl::LogCaught(__func__, e);
        ok = false;
      }
    }
  }
  if (!ok) LogError(CdsTarget ? CdsTarget->Name() : QString(), -67, "RecordKopieren");
  return ok;
}

// Always false; cloning is done by CdsClonenAndIndexFieldNames.
bool TCdsUtil::RecordClonen(TCds*, TCds*) { return false; }

// --- state checks ------------------------------------------------------------------------

bool TCdsUtil::CheckGeoeffnet(const TCds* aCds) const { return aCds && aCds->Active(); }

bool TCdsUtil::CheckSuchend(const TCds* aCds) const {
  return aCds && aCds->State() == table::dsBrowse;
}

bool TCdsUtil::CheckEditInsert(const TCds* aCds) const {
  return aCds && (aCds->State() == table::dsEdit || aCds->State() == table::dsInsert);
}

// For a closed set, finds the first reason in order: no file name, no folder in it, folder
// missing, file missing; a file that exists but is not open gives its own code. An open set gives
// 0.
int TCdsUtil::CheckGeoeffnetMitFehlerCodeBack(const TCds* aCds) {
  try {
    if (!aCds) return SetErrorNr(-91);
    if (aCds->Active()) return SetErrorNr(0);
    const QString file = aCds->FileName();
    if (file.isEmpty()) return SetErrorNr(-53);
    const QString dir = fs::ExtractFileDir(file);
    if (dir.isEmpty()) return SetErrorNr(-51);
    if (!fs::DirectoryExists(dir)) return SetErrorNr(-52);
    if (!fs::FileExists(file)) return SetErrorNr(-54);
    return SetErrorNr(-58);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return SetErrorNr(-59);
  }
}

// --- files --------------------------------------------------------------------------------

bool TCdsUtil::LoadCds(const QString& aDir, const QString& aFilename, TCds* aCds) {
  if (!aCds) return false;
  bool result = false;
  try {
    const QString path = aDir + X() + aFilename;
    // A file that loads but holds no records is closed again, so the result is true only for a
    // loaded file with at least one record.
    if (fs::FileExists(path) && aCds->LoadFromFile(path)) {
      if (aCds->RecordCount() > 0)
        result = true;
      else
        aCds->Close();
    }
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    result = false;
  }
  try {
    // Whatever happened above, a closed set is made active as an empty data set, so callers can
    // work with it even after a false result.
    if (!aCds->Active()) aCds->CreateDataSet();
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
  return result;
}

bool TCdsUtil::SaveCds(const QString& aDir, const QString& aFilename, TCds* aCds) {
  if (!CheckGeoeffnet(aCds)) return false;
  try {
    if (!fs::DirectoryExists(aDir)) fs::ForceDirectories(aDir);
    // The file name is joined to the folder with the environment's delimiter, so aDir comes
    // without a trailing one.
    return aCds->SaveToFile(aDir + X() + aFilename);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return false;
  }
}

int TCdsUtil::CloseCds(TCds* aCds) {
  if (!CheckGeoeffnet(aCds)) return SetErrorNr(-91);
  try {
    try {
      // Pending changes are merged into the data before closing; a failure there returns before
      // the file check.
      aCds->MergeChangeLog();
      aCds->Close();
    } catch (const std::exception& e) {
      rtl::LogCaught(__func__, e);
      return SetErrorNr(-97);
    }
    const QString file = aCds->FileName();
    // Checks only that a named file exists after closing; a set without a file name gives 0.
    if (!file.isEmpty() && !fs::FileExists(file)) return SetErrorNr(-92);
    return SetErrorNr(0);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return SetErrorNr(-99);
  }
}

bool TCdsUtil::Sicherheitskopie(TCds* aCds, const QString& aPath, const QString& aShortFilename) {
  if (!CheckGeoeffnet(aCds)) return false;
  try {
    // An empty set makes no copy and answers false.
    if (aCds->IsEmpty()) return false;
    if (!fs::DirectoryExists(aPath)) fs::ForceDirectories(fs::ExcludeTrailingPathDelimiter(aPath));
    // aPath is joined directly to the name, so it must end with a delimiter. The stamp is to the
    // minute, so two copies in one minute get the same name.
    const QString name = aPath + aShortFilename + "_SAVE" +
                         rtl::FormatDateTime("yyyy-mm-dd_hhnn", rtl::Now()) + ".CDS";
    return aCds->SaveToFile(name);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return false;
  }
}

// The yearly account files of earlier years are pruned along with the 2019 ones.
void TCdsUtil::SicherheitskopieOldLoeschen(const QString& aPath, const QString& aFilenamePart,
                                           int aAnzahlHalten) {
  try {
    // At least two copies are always kept, whatever the caller asks.
    const int halten = std::max(aAnzahlHalten, 2);
    PruneCopies(aPath, aFilenamePart, halten);
    const QString upper = rtl::UpperCase(aFilenamePart);
    // Only parts starting with the 2019 or 2018 account names trigger the pass over the years 2018
    // down to 2001.
    if (!upper.startsWith("BUCHKONTEN_2019") && !upper.startsWith("BUCHKONTEN_2018")) return;
    for (int year = 2018; year >= 2001; --year)
      PruneCopies(aPath, "BuchKonten_" + QString::number(year), halten);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
}

// Appends full paths to xListe without clearing it, so repeated calls collect results.
bool TCdsUtil::ListFiles(const QString& StartDir, const QString& FileFilter,
                         QStringList& xListe) const {
  try {
    if (StartDir.isEmpty() || FileFilter.isEmpty()) return false;
    if (!fs::DirectoryExists(StartDir)) return false;
    QString dir = StartDir;
    if (!dir.endsWith(X())) dir += X();
    // The filter may name a sub-folder before its mask.
    const QString full = dir + FileFilter;
    const QString folder = fs::ExtractFilePath(full);
    for (const QString& name : fs::ListFiles(folder, fs::ExtractFileName(full)))
      xListe << folder + name;
    return true;
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return false;
  }
}

// --- numbers ----------------------------------------------------------------------------------

int TCdsUtil::NextFeststellen(TCds* aCds, const QString& aFieldname) {
  // Answers 0 for a closed set and on any failure, so 0 is never a valid next number.
  if (!CheckGeoeffnet(aCds)) return 0;
  const TSavedOrder saved{aCds->IndexFieldNames(), aCds->IndexName()};
  bool changed = false;
  try {
    changed = MakeIndex(aCds, aFieldname);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return 0;
  }
  int result = 0;
  try {
    if (aCds->IsEmpty()) {
      result = 1;
    } else {
      // After sorting by the field the last record holds the largest value. Example: values 3, 7,
      // 5 give 8; an empty set gives 1. The cursor stays on the last record.
      aCds->Last();
      result = aCds->FieldByName(aFieldname)->AsInteger() + 1;
    }
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    result = 0;
  }
  // The former order comes back only when MakeIndex changed it.
  if (changed) saved.Restore(aCds);
  return result;
}

int TCdsUtil::NextNummerFeststellen(TCds* aBasisCds) {
  return NextFeststellen(aBasisCds, "Nummer");
}

int TCdsUtil::NextPrimaerIdFeststellen(TCds* aBasisCds) { return NextFeststellen(aBasisCds, "Id"); }

bool TCdsUtil::BeforePost(TCds* aDataSet, int& aNextPrimaerId, bool aLastChangeSperre) {
  if (!aDataSet) return false;
  bool result = true;
  try {
    TField* created = aDataSet->FieldByName("IdDatumZeit");
    // The creation time is filled only when empty or zero, so it survives later posts.
    if (created->IsNull() || created->AsDateTime() == 0) created->SetAsDateTime(rtl::Now());
    // With aLastChangeSperre the last-change time stays as it is.
    if (!aLastChangeSperre) aDataSet->FieldByName("IdLastChange")->SetAsDateTime(rtl::Now());
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    result = false;
  }
  try {
    TField* id = aDataSet->FieldByName("Id");
    // An Id already set or supplied by auto-increment is kept.
    if ((id->IsNull() || id->AsLargeInt() == 0) && id->DataType() != table::ftAutoInc)
      id->SetAsInteger(aNextPrimaerId);
    // The counter advances on every call, even when the record kept its own Id.
    ++aNextPrimaerId;
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return false;
  }
  // A failure in the time fields still lets the Id be handled, but the result is false.
  return result;
}

// --- key searches and order ------------------------------------------------------------------

bool TCdsUtil::FindKeyWithIndexSaved(TCds* aCds, const QString& aSuchwort,
                                     const QString& aSuchIndex) {
  if (!CheckSuchend(aCds)) return false;
  try {
    // The new order stays in place after the search.
    MakeIndex(aCds, aSuchIndex);
    return aCds->FindKey({aSuchwort});
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return false;
  }
}

bool TCdsUtil::FindKeyLumo(TCds* aCds, const QString& aSuchIndex, const QString& aSuchwert1,
                           const QString& aSuchwert2, const QString& aSuchwert3) {
  if (CheckEditInsert(aCds) && IsDevelopeur()) {
    // Only a developer message; the browse check below still refuses the search.
    DeveloperMessage("Developeur:#Findkey by \"dsInsert/dsAppend\" geht gar nicht.#CdsName: " +
                     aCds->Name());
  }
  if (!CheckSuchend(aCds)) return false;
  // The number of key values follows the fields named: "Name;Ort" uses the first two search
  // values. The search runs on the current order, which should match aSuchIndex.
  const qsizetype anzahl = table::SplitFieldNames(aSuchIndex).size();
  if (anzahl < 1 || anzahl > 3) return false;
  const QVariantList all{aSuchwert1, aSuchwert2, aSuchwert3};
  try {
    return aCds->FindKey(all.mid(0, anzahl));
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return false;
  }
}

bool TCdsUtil::FindKeyWithIndexSavedMulti(TCds* aCds, const QString& aSuchwort1,
                                          const QString& aSuchwort2, const QString& aSuchwort3, int,
                                          const QString& aSuchIndex) {
  try {
    // The int parameter is ignored; the index is changed only in browse state, and FindKeyLumo
    // repeats the check.
    if (CheckSuchend(aCds)) MakeIndex(aCds, aSuchIndex);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return false;
  }
  return FindKeyLumo(aCds, aSuchIndex, aSuchwort1, aSuchwort2, aSuchwort3);
}

bool TCdsUtil::FindNearestSavedMulti(TCds* aCds, const QString& aSuchwort1,
                                     const QString& aSuchwort2, const QString& aSuchwort3,
                                     int aIndexAnzahl, const QString& aSuchIndex) {
  if (!CheckSuchend(aCds)) return false;
  try {
    MakeIndex(aCds, aSuchIndex);
    QVariantList values{aSuchwort1};
    // Any count other than 2 or 3 uses only the first value.
    if (aIndexAnzahl == 2 || aIndexAnzahl == 3) values << aSuchwort2;
    if (aIndexAnzahl == 3) values << aSuchwort3;
    aCds->FindNearest(values);
    // True means the search ran; FindNearest always lands on a record, found or not.
    return true;
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return false;
  }
}

bool TCdsUtil::SortChangeIndexFieldNamesRealDone(TCds* aCds, const QString& aIndexFieldNames) {
  if (!CheckSuchend(aCds)) return false;
  try {
    // True only when the order actually changed, not when it was already in place.
    return MakeIndex(aCds, aIndexFieldNames);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return false;
  }
}

bool TCdsUtil::SortWechsel(const QString& aSortHauptFeld, TCds* aCds, QString& aLastSortHauptFeld,
                           QString& aLastIndexFields) {
  bool result = false;
  try {
    if (!aCds) throw table::ETableError("no data set");
    // The order is changed only in browse state; aLastSortHauptFeld follows only when the set is
    // now sorted by exactly that field.
    if (CheckSuchend(aCds)) result = MakeIndex(aCds, aSortHauptFeld);
    if (SortedBy(aCds, aSortHauptFeld)) aLastSortHauptFeld = aSortHauptFeld;
    // Always reports the order in force afterwards, also after a failure.
    aLastIndexFields = aCds->IndexFieldNames();
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    result = false;
    LogError(cUnitName, 9999, "SortWechsel " + (aCds ? aCds->Name() : QString()));
    if (aCds) aLastIndexFields = aCds->IndexFieldNames();
  }
  return result;
}

bool TCdsUtil::CdsClonenAndIndexFieldNames(TCds* cdsQuelle, TCds* cdsNeuGeklont,
                                           const QString& IndexFieldNames) {
  if (!cdsQuelle || !cdsNeuGeklont) return false;
  try {
    // An already active target is left alone, its order included.
    if (!cdsNeuGeklont->Active()) {
      cdsNeuGeklont->FieldDefs() = cdsQuelle->FieldDefs();
      cdsNeuGeklont->CloneCursor(*cdsQuelle, true);
      cdsNeuGeklont->SetIndexFieldNames(IndexFieldNames);
    }
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
  // The answer is the target's state afterwards, so an active clone from an earlier call also
  // counts as success.
  return cdsNeuGeklont->Active();
}

// Not found: back to the record the search started from.
bool TCdsUtil::LastIdSuchen(TCds* aCds, int aLastId) {
  if (!CheckGeoeffnet(aCds)) return false;
  bool found = false;
  // Controls are switched off for the record-by-record walk and switched on again even after a
  // failure.
  aCds->DisableControls();
  try {
    const table::TBookmark start = aCds->GetBookmark();
    const TField* id = aCds->FieldByName("Id");
    aCds->First();
    while (!aCds->Eof()) {
      if (id->AsLargeInt() == aLastId) {
        found = true;
        break;
      }
      aCds->Next();
    }
    // A match leaves the cursor on that record.
    if (!found && aCds->BookmarkValid(start)) aCds->GotoBookmark(start);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    found = false;
  }
  try {
    aCds->EnableControls();
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
  return found;
}

// --- filters
// ----------------------------------------------------------------------------------------

bool TCdsUtil::FilterExecute(TCds* aCds, const QString& aFilterKomplett) {
  if (!aCds) return false;
  try {
    // Filtering goes off first, so a rejected text never stays applied.
    aCds->SetFiltered(false);
    if (!aCds->SetFilter(aFilterKomplett)) {
      // A text the data set rejects is cleared.
      aCds->SetFilter(QString());
      return false;
    }
    // A blank filter leaves filtering off and answers false.
    if (rtl::Trim(aFilterKomplett).isEmpty()) return false;
    return aCds->SetFiltered(true);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return false;
  }
}

QString TCdsUtil::FilterVorbereitenProFeldMitVonBis(TCds* aCds, const QString& aSuchFieldname,
                                                    const QString& aSuchwertVon,
                                                    const QString& aSuchwertBis) const {
  using namespace table;
  try {
    const QString von = rtl::UpperCase(rtl::Trim(aSuchwertVon));
    QString bis = rtl::UpperCase(rtl::Trim(aSuchwertBis));
    // Both bounds empty give no condition; only a lower bound searches for that one value.
    if (von.isEmpty() && bis.isEmpty()) return QString();
    if (bis.isEmpty()) bis = von;
    if (!CheckGeoeffnet(aCds)) return QString();
    const TField* field = aCds->FindField(aSuchFieldname);
    // Also empty when the field is missing or null in the current record.
    if (!field || field->IsNull()) return QString();
    const TFieldType type = field->DataType();
    QString low;
    QString high;
    if (type == ftString) {
      low = von;
      // The upper bound is padded with 101 characters of code 0xFF so texts beginning with bis and
      // going on with lower characters stay at or below it.
      high = bis + QString(101, QChar(0xFF));
    } else if (IsWholeType(type)) {
      low = QString::number(rtl::StrToIntDef(von, 0));
      // Values that do not parse fall back to the widest bounds: 0 and the largest 32-bit int, for
      // example "abc" to "" gives 0 to 2147483647.
      high = QString::number(rtl::StrToIntDef(bis, 2147483647));
    } else if (IsFloatField(field) || type == ftBCD) {
      low = FloatText(rtl::StrToFloatDef(von, 0));
      high = FloatText(rtl::StrToFloatDef(bis, 9999999999.99));
    } else if (IsDateField(type)) {
      rtl::TDateTime d = 0;
      low = DateText(rtl::TryStrToDate(von, d) ? d : 0);
      high = DateText(rtl::TryStrToDate(bis, d) ? d : 999999.999999);
    } else if (type == ftBoolean) {
      bool b = false;
      // Unreadable boolean bounds default to false below and true above, so both values are taken.
      low = BoolText(TryTextToBool(von, b) ? b : false);
      high = BoolText(TryTextToBool(bis, b) ? b : true);
    } else {
      return QString();
    }
    const QString name = field->FieldName();
    // Example: field Nummer with von "5" and no bis gives (Nummer >= '5' AND Nummer <= '5').
    return "(" + name + " >= " + Quoted(low) + " AND " + name + " <= " + Quoted(high) + ")";
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return QString();
  }
}

QString TCdsUtil::FilterVorbereitenProSuchwert(TCds* aCds, const QString& aSuchwertUpper) const {
  if (!aCds) return QString();
  try {
    // Words are split at blanks; each word must match in some field (AND), any field may hold it
    // (OR). Example "MEIER 12": (conditions for MEIER) AND (conditions for 12).
    const QStringList words = rtl::Trim(aSuchwertUpper).split(' ', Qt::SkipEmptyParts);
    QString result;
    for (const QString& word : words) {
      QStringList conditions;
      for (int i = 0; i < aCds->FieldCount(); ++i) {
        const QString c = WordCondition(aCds->Fields(i), word);
        if (!c.isEmpty()) conditions << c;
      }
      // A word no field can hold gives "()", which selects nothing.
      result += (result.isEmpty() ? "(" : " AND (") + conditions.join(" OR ") + ")";
    }
    return result;
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return QString();
  }
}

bool TCdsUtil::FilterDurchsuchen(const QString& aSuchwert, TCds* aCds) {
  if (!aCds) return false;
  const QString text = FilterVorbereitenProSuchwert(aCds, rtl::UpperCase(aSuchwert));
  // Empty search text turns filtering off and answers false.
  if (!text.isEmpty()) return FilterExecute(aCds, "(" + text + ")");
  try {
    aCds->SetFiltered(false);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
  return false;
}

// --- display
// --------------------------------------------------------------------------------------------

void TCdsUtil::DisplayFormatStandardAll(TCds* aCds) {
  if (!aCds) return;
  try {
    for (int i = 0; i < aCds->FieldCount(); ++i)
      if (IsFloatField(aCds->Fields(i))) aCds->Fields(i)->SetDisplayFormat("#0.00");
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
}

namespace {
void SetFloatFormat(TClientDataSet* aCds, const QString& aFieldname, const QString& aFormat) {
  if (!aCds) return;
  try {
    TField* field = aCds->FindField(aFieldname);
    // Missing or non-float fields are passed over without a message.
    if (field && IsFloatField(field)) field->SetDisplayFormat(aFormat);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
}
}  // namespace

void TCdsUtil::DisplayFormatViaFieldnameStandard(TCds* aCds, const QString& aFieldname) {
  SetFloatFormat(aCds, aFieldname, "#0.00");
}

void TCdsUtil::DisplayFormatViaFieldnameOnlyOneDecimal(TCds* aCds, const QString& aFieldname) {
  SetFloatFormat(aCds, aFieldname, "#0.0");
}

void TCdsUtil::DisplayFormatViaFieldname4Decimal(TCds* aCds, const QString& aFieldname) {
  SetFloatFormat(aCds, aFieldname, "#0.0000");
}

bool TCdsUtil::FieldnameExists(const TCds* aCds, const QString& aFieldname) const {
  return aCds && aCds->FindField(aFieldname) != nullptr;
}

void TCdsUtil::DisplayBreiteHalbieren(TCds* aCds) {
  if (!aCds) return;
  try {
    for (int i = 0; i < aCds->FieldCount(); ++i) {
      TField* field = aCds->Fields(i);
      // Example: 30 becomes 15, 11 becomes 5; widths of 10 or less stay.
      if (field->DisplayWidth() > 10) field->SetDisplayWidth(field->DisplayWidth() / 2);
    }
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
}

void TCdsUtil::SpalteReihenfolgeIndexEinstellen(TCds* aCds,
                                                const QStringList& xFelderInReihenfolge) {
  if (!aCds) return;
  try {
    for (qsizetype n = 0; n < xFelderInReihenfolge.size(); ++n) {
      TField* field = aCds->FindField(xFelderInReihenfolge[n]);
      if (!field) {
        if (IsDevelopeur())
          DeveloperMessage("Entwickler: Für Reihenfolge Feld nicht gefunden: " +
                           xFelderInReihenfolge[n]);
        // A missing field is skipped, but later fields still take their own list position.
        continue;
      }
      // Positions are capped at the last field, so a long list cannot push an index past the end.
      field->SetIndex(std::min(int(n), aCds->FieldCount() - 1));
    }
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
}

bool TCdsUtil::SpaltenUnwichtigKennzeichnenAbFeld(TCds* aCds, const QString& aAbFeldname) {
  if (!aCds) return false;
  try {
    const TField* from = aCds->FindField(aAbFeldname);
    // Refuses when the field is missing or is the first one, so not every column gets tagged.
    if (!from || from->Index() <= 0) return false;
    // Every field from the named one to the end gets tag 9.
    for (int i = from->Index(); i < aCds->FieldCount(); ++i) aCds->Fields(i)->SetTag(9);
    return true;
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return false;
  }
}

void TCdsUtil::AnzeigeAusschalten(TCds* aCds) {
  if (aCds) aCds->DisableControls();
}

void TCdsUtil::AnzeigeEinschalten(TCds* aCds) {
  try {
    if (aCds) aCds->EnableControls();
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
}

bool TCdsUtil::TextAusMemo(const TCds* CdsSource, const QString& FieldnameMemo,
                           QStringList& MemoStringList) const {
  // Cleared first, so every false result leaves an empty list.
  MemoStringList.clear();
  if (!CheckGeoeffnet(CdsSource)) return false;
  try {
    QString text = CdsSource->FieldByName(FieldnameMemo)->AsString();
    if (text.isEmpty()) return false;
    // As a string list reads a text: a final line break ends the last line.
    text.replace("\r\n", "\n").replace('\r', '\n');
    if (text.endsWith('\n')) text.chop(1);
    MemoStringList = text.split('\n');
    return true;
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return false;
  }
}

// --- status notes
// -------------------------------------------------------------------------------------

bool TCdsUtil::SaveStatusAnzahlBeforeClose(const QString& aPathData, TCds* aCds) {
  if (!CheckGeoeffnet(aCds) || aCds->FileName().isEmpty()) return false;
  try {
    // The filter is switched off so the count covers all records; it stays off afterwards.
    aCds->SetFiltered(false);
    // aPathData is joined directly, so it must end with a delimiter; the key is ANZAHL- plus the
    // file name key.
    return WriteStatusNote(aPathData + "Data.ini", "ANZAHL-" + StatusKeyName(aCds),
                           QString::number(aCds->RecordCount()));
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return false;
  }
}

// The note holds the date of the last record in the order of the date field.
bool TCdsUtil::SaveStatusDatumBeforeClose(TCds* aCds, const QString& aDatumFieldName) {
  // Requires browse state, since the order is changed and the cursor moved.
  if (!CheckSuchend(aCds) || aCds->FileName().isEmpty()) return false;
  const TSavedOrder saved{aCds->IndexFieldNames(), aCds->IndexName()};
  bool changed = false;
  bool result = false;
  try {
    aCds->SetFiltered(false);
    changed = MakeIndex(aCds, aDatumFieldName);
    if (!aCds->IsEmpty()) {
      aCds->Last();
      const QString datum = DateText(aCds->FieldByName(aDatumFieldName)->AsDateTime());
      // The note goes to Data.ini in the set's own folder; an empty set writes nothing and gives
      // false.
      result = WriteStatusNote(fs::ExtractFilePath(aCds->FileName()) + "Data.ini",
                               "LAST-FIELD-DATUM-" + StatusKeyName(aCds), datum);
    }
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    result = false;
  }
  if (changed) saved.Restore(aCds);
  return result;
}
