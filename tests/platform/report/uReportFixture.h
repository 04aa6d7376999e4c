#pragma once
// Shared pieces of the report tests: the bill template, a filled bill record,
// a sample payload, and running the poppler and zxing tools with a time-out.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <ostream>

#include "platform/report/uReport.h"
#include "platform/table/uClientDataSet.h"
#include "tests/support/uQStringPrint.h"

namespace reporttest {

// The template the program installs, straight from the source tree.
inline QByteArray TemplateBytes() {
  QFile file(QStringLiteral(LUMO_BILL_TEMPLATE));
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  return file.readAll();
}

// A payload of the Swiss QR-bill kind: fixed lines, one element each.
inline QByteArray SamplePayload() {
  return "SPC\n0200\n1\nCH4431999123000889012\nS\nMuster Treuhand "
         "AG\nBahnhofstrasse\n7\n8001\nZürich\nCH\n"
         "\n\n\n\n\n\n\n1949.75\nCHF\nS\nPia Rutschmann\nMarktgasse\n28\n9400\nRorschach\nCH\nQRR\n"
         "210000000003139471430009017\nRechnung 2026-0815\nEPD";
}

struct TBillValues {
  QString AbsenderName = "Muster Treuhand AG";
  QString AbsenderZeile2 = "Bahnhofstrasse 7";
  QString AbsenderZeile3 = "8001 Zürich";
  QString DruckNr = "2026-0815";
  QString RechnungsDatum = "17.12.2026";
  QString TotalBetrag = "1'949.75";
  QString KundenName = "Pia Rutschmann";
  QString KundenStrasse = "Marktgasse 28";
  QString KundenPlzOrtschaft = "9400 Rorschach";
  QString EmpfaengerIBAN = "CH44 3199 9123 0008 8901 2";
  QString ReferenzNr = "21 00000 00003 13947 14300 09017";
};

// One posted record with the fields the template shows, standing on it.
inline void MakeBill(table::TClientDataSet& aTable, const TBillValues& aValues = TBillValues()) {
  const QStringList names = {"AbsenderName",   "AbsenderZeile2", "AbsenderZeile3",
                             "DruckNr",        "RechnungsDatum", "TotalBetrag",
                             "KundenName",     "KundenStrasse",  "KundenPlzOrtschaft",
                             "EmpfaengerIBAN", "ReferenzNr"};
  const QStringList values = {
      aValues.AbsenderName,   aValues.AbsenderZeile2, aValues.AbsenderZeile3,
      aValues.DruckNr,        aValues.RechnungsDatum, aValues.TotalBetrag,
      aValues.KundenName,     aValues.KundenStrasse,  aValues.KundenPlzOrtschaft,
      aValues.EmpfaengerIBAN, aValues.ReferenzNr};
  for (const QString& name : names) aTable.AddFieldDef(name, table::ftString, 100);
  aTable.CreateDataSet();
  aTable.Append();
  for (qsizetype i = 0; i < names.size(); ++i) aTable.FieldByName(names[i])->SetAsString(values[i]);
  aTable.Post();
}

struct TToolResult {
  bool Ran = false;  // started and finished in time with exit code 0
  QByteArray Out;
  QByteArray Err;
};

// Runs a tool, 60 s at most.
inline TToolResult RunTool(const QString& aProgram, const QStringList& aArgs) {
  TToolResult result;
  QProcess process;
  process.start(aProgram, aArgs);
  if (!process.waitForStarted(10000)) return result;
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished(5000);
    return result;
  }
  result.Out = process.readAllStandardOutput();
  result.Err = process.readAllStandardError();
  result.Ran = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  return result;
}

// The value after "Key:" in pdfinfo's output, trimmed.
inline QString InfoValue(const QByteArray& aInfo, const QString& aKey) {
  for (const QString& line : QString::fromUtf8(aInfo).split('\n'))
    if (line.startsWith(aKey + ":")) return line.mid(aKey.size() + 1).trimmed();
  return QString();
}

}  // namespace reporttest
