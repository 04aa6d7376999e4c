/*
 * Builds the program's plain-text help, its version line and a roff manual page from one shared
 * set of texts: the synopsis lines, the summary and the sections. HelpText wraps these texts to 79
 * columns and sets each entry's term in a column beside its text, while ManPage writes the same
 * sections as roff, escaped by Roff. Sections is built once as a function-local static and handed
 * out by reference. InfoText chooses between help and version from the arguments.
 */
#include "app/uProgramInfo.h"

namespace ProgramInfo {

namespace {

// A help line is at most 79 characters; entry texts start after the term column plus 4 spaces, at
// column 26.
const int cLineWidth = 79;
const int cTermWidth = 22;

QString U(const char* aText) { return QString::fromUtf8(aText); }

// Words of aText filled into lines of at most aWidth characters.
QStringList Wrap(const QString& aText, int aWidth) {
  QStringList lines;
  QString line;
  for (const QString& word : aText.split(' ', Qt::SkipEmptyParts)) {
    // A break happens only after a non-empty line, so a word longer than aWidth stands alone and
    // is never split; width 10 and "aa bbb cccc" gives "aa bbb" (6 + 1 + 4 = 11 > 10) and "cccc".
    if (!line.isEmpty() && line.size() + 1 + word.size() > aWidth) {
      lines << line;
      line.clear();
    }
    line += (line.isEmpty() ? "" : " ") + word;
  }
  // Empty text, or text of spaces only, gives an empty list.
  if (!line.isEmpty()) lines << line;
  return lines;
}

// Text for roff: a backslash is written as "\e", a hyphen-minus as "\-" (so
// options and paths copy as typed), and a line never starts with "." or "'".
QString Roff(const QString& aText) {
  QString t = aText;
  // Backslashes are replaced first, so that the backslash of each "\-" added afterwards is not
  // escaped again.
  t.replace('\\', "\\e").replace('-', "\\-");
  // The zero-width "\&" in front keeps roff from reading the line as a request.
  if (t.startsWith('.') || t.startsWith('\'')) t.prepend("\\&");
  return t;
}

}  // namespace

QStringList Synopsis() {
  return {
      "zahlschein [DATAnnnn | LW:\\...\\DATAnnnn] [TESTMODUS] [LINKSPERRE] [READCAMT] "
      "[TESTEXCEPTION]",
      "zahlschein --help | --version"};
}

QString Summary() { return U("druckt die QR-Rechnung (QR-Einzahlungsschein) einer Rechnung"); }

const QList<THelpSection>& Sections() {
  // Each section holds the help title (empty for the description, which then gets no title line),
  // the manual heading, a paragraph and its entries of term and text.
  static const QList<THelpSection> sections = {
      {"",
       U("BESCHREIBUNG"),
       U("Das aufrufende Programm der Lumo-Suite schreibt die Übergabedatei Zahlschein.ini "
         "und startet zahlschein. Das Programm erstellt die QR-Rechnung als PDF und druckt sie "
         "auf Wunsch über CUPS, meldet das Ergebnis und endet."),
       {}},
      {U("Wörter der Suite"),
       U("ARGUMENTE"),
       "",
       {{"DATA1003", U("Datenstamm 1003 (1001 bis 9999) auf dem Datenlaufwerk")},
        {"E:\\RORIDUZ\\DATA1003", U("Datenstamm 1003 auf dem Laufwerk E:")},
        {"TESTMODUS", U("schaltet den Testmodus der Suite ein (wie sechs Klicks auf «Test»)")},
        {"TESTEXCEPTION",
         U("auf einem Debug-Rechner (Ordner C:\\RORIDUZ\\Debug) scheitert der Aufbau des "
           "Fensters absichtlich: Fehlerprotokoll, kein Fenster")},
        {"LINKSPERRE", U("wird angenommen und gemerkt; dieses Programm ändert damit nichts")},
        {"READCAMT", U("wird angenommen und gemerkt; dieses Programm ändert damit nichts")},
        {"--help, --version", U("diese Hilfe, die Programmversion")}}},
      {U("Übergabedatei"),
       U("ÜBERGABEDATEI"),
       U("C:\\RORIDUZ\\TEMP_DIRECTORY_LUMO\\Zahlschein.ini, Abschnitt [ZAHLSCHEIN], UTF-8, "
         "UTF-16 mit BOM oder Windows-1252. Die wichtigsten Schlüssel:"),
       {{"AbsenderName, AbsenderZeile2, AbsenderZeile3", U("Zahlungsempfänger")},
        {"IBAN, QRIBAN", U("Konto; QRIBAN gilt mit MitReferenz=1")},
        {"MitReferenz", U("1: mit QR-Referenz aus DruckNr und KundenNummer")},
        {"KundenName, KundenStrasse, KundenPlzOrtschaft", U("Zahlungspflichtiger")},
        {"KundenNummer, DruckNr, RechnungsDatum", U("Kunde, Rechnungsnummer, Datum")},
        {"TotalBetrag", U("Betrag mit Dezimalpunkt, z.B. 1949.75; leer oder 0.00: ohne Betrag")},
        {"EsSeitenStopp", U("1 (Vorgabe): Fenster wartet auf einen Knopf; 0: automatisch")},
        {"EsPdfAusgabe", U("1 (Vorgabe): automatisch ein PDF; 0: PDF und Papier")},
        {"EsPdfAusgabeSilent", U("1: das PDF wird nicht geöffnet")},
        {"EsAusgabeStopp", U("1 (Vorgabe): vor dem Druck nach Papier fragen")}}},
      {U("Ergebnis"),
       U("ERGEBNIS"),
       U("Die Datendatei DATAnnnn\\data.ini erhält im Abschnitt [AUSGABE]:"),
       {{"LastZahlscheinPdfName", U("voller Pfad des PDF (leer nach dem Druck)")},
        {"LastZahlscheinDate", U("Zeitpunkt des PDF")},
        {"LastZahlscheinStatus", U("OK oder FEHLER")},
        {"LastZahlscheinFehler", U("der Grund, leer nach Erfolg")},
        {"Zahlschein.ini",
         U("wird nach Erfolg und am normalen Ende gelöscht; bleibt, wenn eine verlangte "
           "Ausgabe scheiterte")}}},
      {U("Rückgabewert"),
       U("RÜCKGABEWERT"),
       "",
       {{"0", U("Erfolg, «zurück zur Herkunft» oder zweiter Start")},
        {"3", U("eine verlangte Ausgabe (PDF oder Druck) scheiterte")},
        {"4", U("kein Bildschirm (DISPLAY) und kein QT_QPA_PLATFORM")}}},
      {U("Umgebung"),
       U("UMGEBUNG"),
       "",
       {{"LUMO_DRIVES",
         U("Laufwerke der Suite als Ordner, z.B. \"C=/srv/lumo/c;D=/media/usb\"; ohne: C: ist "
           "~/.local/share/lumo/C")},
        {"LUMO_EXE", U("Suite-Pfad des Programms, Vorgabe C:\\RORIDUZ\\ZAHLSCHEIN.EXE")},
        {"LUMO_MESSAGES",
         U("stderr: Meldungen auf die Standardfehlerausgabe, ohne Bildschirm; eine Zeile auf "
           "der Standardeingabe antwortet, ohne Eingabe gilt die Vorgabe des Dialogs")},
        {"CUPS_SERVER",
         U("Druckserver, z.B. druckserver.buero:631 (sonst ServerName in ~/.cups/client.conf "
           "oder /etc/cups/client.conf)")}}},
  };
  return sections;
}

// ZAHLSCHEIN_VERSION must be a string literal macro, as it is joined to the neighbouring literals
// at compile time.
QString VersionText() { return QStringLiteral("zahlschein " ZAHLSCHEIN_VERSION "\n"); }

QString HelpText() {
  QStringList out;
  const QString call = "Aufruf: ";
  // Eight spaces, the width of "Aufruf: ", so that the second synopsis line lines up under the
  // first.
  const QString indent(call.size(), ' ');
  for (const QString& line : Synopsis()) {
    const QStringList wrapped = Wrap(line, cLineWidth - indent.size());
    for (int i = 0; i < wrapped.size(); ++i)
      out << (out.isEmpty() ? call : indent) + (i > 0 ? "  " : "") + wrapped[i];
  }
  for (const THelpSection& s : Sections()) {
    out << "";
    if (!s.Title.isEmpty()) out << s.Title + ":";
    if (!s.Paragraph.isEmpty()) out << Wrap(s.Paragraph, cLineWidth);
    for (const THelpEntry& e : s.Entries) {
      const QString indent(cTermWidth + 4, ' ');
      QStringList text = Wrap(e.Text, cLineWidth - indent.size());
      QString term = "  " + e.Term;
      // A long term stands on its own line, its text below it.
      if (term.size() + 2 > indent.size()) {
        out << term;
        term.clear();
      }
      // value(0) yields an empty string for an entry without text, so its term is still printed.
      out << term.leftJustified(indent.size(), ' ') + text.value(0);
      for (int i = 1; i < text.size(); ++i) out << indent + text[i];
    }
  }
  return out.join('\n') + '\n';
}

QString ManPage() {
  QStringList out;
  // The date field is left empty; .nh turns hyphenation off and .ad l sets the text flush left.
  out << ".TH ZAHLSCHEIN 1 \"\" \"zahlschein " ZAHLSCHEIN_VERSION "\" \"Lumo-Suite\""
      << ".nh"
      << ".ad l"
      << ".SH NAME"
      << "zahlschein \\- " + Roff(Summary()) << ".SH ÜBERSICHT";
  // .br keeps each synopsis line on its own output line.
  for (const QString& line : Synopsis()) out << Roff(line) << ".br";
  for (const THelpSection& s : Sections()) {
    out << ".SH " + s.ManTitle;
    if (!s.Paragraph.isEmpty()) out << Roff(s.Paragraph);
    for (const THelpEntry& e : s.Entries)
      out << ".TP"
          << ".B " + Roff(e.Term) << Roff(e.Text);
  }
  return out.join('\n') + '\n';
}

QString InfoText(const QStringList& aArgs) {
  // The first of "--help" or "--version" in argument order decides; the result is empty when
  // neither is given.
  for (const QString& arg : aArgs) {
    if (arg == QLatin1String("--help")) return HelpText();
    if (arg == QLatin1String("--version")) return VersionText();
  }
  return QString();
}

}  // namespace ProgramInfo
