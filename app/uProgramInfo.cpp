#include "app/uProgramInfo.h"

namespace ProgramInfo {

QString VersionText() { return QStringLiteral("zahlschein " ZAHLSCHEIN_VERSION "\n"); }

QString HelpText() {
  return QString::fromUtf8(
      "Aufruf: zahlschein [DATAnnnn | Laufwerk:\\...\\DATAnnnn] [TESTMODUS] [LINKSPERRE]\n"
      "                   [READCAMT] [TESTEXCEPTION]\n"
      "       zahlschein --help | --version\n"
      "\n"
      "Druckt den QR-Einzahlungsschein einer Rechnung. Das aufrufende Programm der\n"
      "Suite schreibt die Übergabedatei \"Zahlschein.ini\" ins temporäre Verzeichnis\n"
      "der Suite und startet zahlschein; das PDF und der Druck folgen daraus.\n"
      "\n"
      "  DATA1003             Datenstamm 1003 (1001 bis 9999)\n"
      "  E:\\RORIDUZ\\DATA1003  Datenlaufwerk E:\n"
      "  TESTMODUS            Testmodus\n"
      "  --help, --version    diese Hilfe, die Programmversion\n"
      "\n"
      "Umgebung:\n"
      "  LUMO_DRIVES   Laufwerke der Suite, z.B. \"C=/srv/lumo/c;D=/media/usb\"\n"
      "  LUMO_EXE      Suite-Pfad des Programms, z.B. \"C:\\RORIDUZ\\ZAHLSCHEIN.EXE\"\n"
      "  CUPS_SERVER   Druckserver, z.B. \"druckserver.buero:631\"\n"
      "                (sonst ServerName in ~/.cups/client.conf oder /etc/cups/client.conf)\n");
}

QString InfoText(const QStringList& aArgs) {
  for (const QString& arg : aArgs) {
    if (arg == QLatin1String("--help")) return HelpText();
    if (arg == QLatin1String("--version")) return VersionText();
  }
  return QString();
}

}  // namespace ProgramInfo
