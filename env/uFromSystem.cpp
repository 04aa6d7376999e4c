/*
 * Turns the raw facts of a TSystemFacts source into the texts and flags the suite uses: screen
 * zoom, Windows directory, version name, default printer, drive names, fonts, registry values and
 * a count of protected entries. The constructor reads zoom, directory and version once and derives
 * the IsWin… flags from that version text; printer, fonts, registry and drives are read anew on
 * each call. Each member of the facts source is a callable that may be empty: most readings then
 * fall back to a neutral value, while the printer and font readings raise EFromSystemError. The
 * combo-box loaders clear and refill the box they are given.
 */
#include "env/uFromSystem.h"

#include "platform/fs/uFs.h"
#include "platform/rtl/uRtl.h"
#include "platform/widgets/uVclControls.h"

namespace {

// The Windows directory text is cut to this many characters.
const int cMaxDirWindows = 260;

// Whole number of a registry text, 0 when missing or not a number.
int RegistryNumber(const TSystemFacts& aFacts, const QString& aPath, const QString& aKey,
                   bool& aOk) {
  QString text;
  // aOk is true whenever the registry read succeeds, even when the text then is not a number; a
  // missing registry source gives false.
  aOk = aFacts.RegistryMachine && aFacts.RegistryMachine(aPath, aKey, text);
  bool isNumber = false;
  // Surrounding blanks are dropped before converting: " 19045 " gives 19045, while "19045a" gives
  // 0.
  const int value = text.trimmed().toInt(&isNumber);
  return isNumber ? value : 0;
}

}  // namespace

// Delegates to the second constructor with the facts of the running system.
TFromSystem::TFromSystem() : TFromSystem(TSystemFacts::FromSystem()) {}

TFromSystem::TFromSystem(const TSystemFacts& aFacts) : fFacts(aFacts) {
  // A logical DPI of 144 gives a zoom of 1.5; without a DPI source the zoom stays 1.0.
  fZoomFaktorBildschirm = fFacts.LogicalDpi ? fFacts.LogicalDpi() / 96.0 : 1.0;
  fDirWindows = fFacts.WindowsDir ? fFacts.WindowsDir().left(cMaxDirWindows) : QString();
  fVersion = ComputeVersion();
  // The flags are substring tests on the upper-cased version text: "Windows 10" sets only
  // fIsWin10, "Windows 7, 32-Bit" sets fIsWin7, and an empty version leaves all of them false.
  const QString upper = rtl::UpperCase(fVersion);
  fIsVista = upper.contains("VISTA");
  fIsWin7 = upper.contains(" 7");
  fIsWin8 = upper.contains(" 8");
  fIsWin10 = upper.contains(" 10");
  fIsWin11 = upper.contains(" 11");
  fIsWin12 = upper.contains(" 12");
}

QString TFromSystem::StandardDruckerWindows() const {
  // A missing printer source raises instead of returning empty. The entry is cut to 255 characters
  // before the comma search: "Drucker1,winspool,Ne01:" gives "Drucker1", and an entry without a
  // comma comes back whole.
  if (!fFacts.DefaultPrinterEntry) throw EFromSystemError("Error bei \"StandardDruckerWindows\"");
  const QString entry = fFacts.DefaultPrinterEntry().left(255);
  const int comma = int(entry.indexOf(','));
  return comma < 0 ? entry : entry.left(comma);
}

// Computed anew on each call, whereas the IsWin… flags use the text fixed in the constructor.
QString TFromSystem::WindowsVersion() const { return ComputeVersion(); }

int TFromSystem::BuildClass() const {
  const QString key = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
  bool okA = false, okB = false;
  const int a = RegistryNumber(fFacts, key, "CurrentBuild", okA);
  const int b = RegistryNumber(fFacts, key, "CurrentBuildNumber", okB);
  // Neither build value readable gives 8. Otherwise either value passing a threshold decides,
  // highest first: a build of 22631 gives 11 and 19045 gives 10. An unreadable or non-numeric
  // value counts as 0.
  if (!okA && !okB) return 8;
  if (a > 29999 || b > 29999) return 12;
  if (a > 21999 || b > 21999) return 11;
  if (a > 10239 || b > 10239) return 10;
  return 8;
}

QString TFromSystem::ComputeVersion() const {
  // No version source, or a version marked unknown, gives an empty text, which leaves every IsWin…
  // flag false.
  if (!fFacts.Version) return QString();
  const TSystemFacts::TVersion v = fFacts.Version();
  if (!v.Known) return QString();
  // The second character of the service-pack text tells the 95 and 98 sub-editions apart: 'B' on
  // minor 0 gives "Windows-95-OSR2". A shorter text gives a null character that matches neither.
  const QChar second = v.ServicePack.size() >= 2 ? v.ServicePack[1] : QChar();
  switch (v.Platform) {
    case 0:
      return "Windows 3.1x";
    case 1:
      if (v.Minor == 0) return second == 'B' ? "Windows-95-OSR2" : "Windows-95";
      if (v.Minor == 10) return second == 'A' ? "Windows-98SE" : "Windows-98";
      // The build value of version 4.90.3000.
      if (v.Minor == 90) return v.Build == ((4u << 24) | (90u << 16) | 3000u) ? "Windows-ME" : "";
      return "Windows-32-Bit (unbekannt)";
    case 2:
      if (v.Major == 3) return "Windows-NT3";
      if (v.Major == 4) return "Windows-NT4";
      if (v.Major == 5) {
        if (v.Minor == 0) return "Windows-2000";
        if (v.Minor == 1) {
          // Version 5.1 first checks for this directory on drive C. It then lets BuildClass
          // decide: class 8 gives "Windows-XP", and a higher class gives "Windows 10", "Windows
          // 11" or "Windows 12".
          if (fs::DirectoryExists("C:\\WINDOWS\\SYSTEM32\\BOOT")) return "Windows 7, 32-Bit";
          const int n = BuildClass();
          return n < 10 ? "Windows-XP" : "Windows " + QString::number(n);
        }
        if (v.Minor == 2) return "Windows-Server-2003";
        return "Windows-NT-32-Bit (unbekannt)";
      }
      if (v.Major == 6) {
        if (v.Minor == 0) return "Windows Vista";
        if (v.Minor == 1) return "Windows 7";
        // Version 6 with minor 2 or above takes its number from BuildClass, so build class 8 gives
        // "Windows 8".
        return "Windows " + QString::number(BuildClass());
      }
      if (v.Major == 7) return "Windows 7";
      if (v.Major == 8) return "Windows 8";
      if (v.Major == 10) return "Windows 10";
      return "Windows-NT-32-Bit (unbekannt)";
    case 3:
      return "Windows-NT-Basis (unbekannt)";
    default:
      return "Windows (unbekannt)";
  }
}

// --- drives --------------------------------------------------------------------------

QString TFromSystem::GetDriveName(const QString& aDrive) const {
  if (aDrive.isEmpty()) return QString();
  // A single letter gets a colon, and the text is cut to two characters and upper-cased: "c" and
  // "c:\data" both give "C:".
  const QString drive = rtl::UpperCase((aDrive.size() == 1 ? aDrive + ":" : aDrive).left(2));
  // Without a drive-kind source every drive is reported as "(unbekannt)".
  const TDriveKind kind = fFacts.DriveKind ? fFacts.DriveKind(drive) : dkUnknown;
  QString text;
  switch (kind) {
    case dkNoRoot:
      text = "(Speicher)";
      break;
    case dkRemovable:
      text = (drive == "A:" || drive == "B:") ? "(\?\?\?)" : "(Stick)";
      break;
    case dkFixed:
      text = "(Festplatte)";
      break;
    case dkRemote:
      text = "(Netzwerk)";
      break;
    case dkCdRom:
      text = "(CD-ROM)";
      break;
    case dkRamDisk:
      text = "(RAM)";
      break;
    case dkUnknown:
      text = "(unbekannt)";
      break;
  }
  // Two blanks separate letter and kind, e.g. "C:  (Festplatte)".
  return drive + "  " + text;
}

void TFromSystem::LoadDriveNames(vcl::TComboBox& aDoChange) const {
  aDoChange.ClearItems();
  // Each existing letter from A to Z is listed in letter order. "X:" and "Z:" are appended
  // afterwards as bare entries, whether or not the scan already listed them.
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const QString drive = QString(QChar(letter)) + ":";
    if (fs::DriveExists(drive)) aDoChange.AddItem(GetDriveName(drive));
  }
  aDoChange.AddItem("X:");
  aDoChange.AddItem("Z:");
}

void TFromSystem::LoadDriveNamesOnlyForWrite(vcl::TComboBox& aDoChange) {
  // The current text is saved before LoadDriveNames clears the box.
  fSaveLaufwerkAktuell = aDoChange.Text();
  LoadDriveNames(aDoChange);
  QStringList kept;
  for (const QString& item : aDoChange.Items()) {
    // An entry is dropped when its upper-cased text contains ROM, RECOVERY or GESCHÜTZT. So
    // "(CD-ROM)" drives go, while the bare "X:" and "Z:" stay.
    const QString upper = item.toUpper();
    if (!upper.contains("ROM") && !upper.contains("RECOVERY") &&
        !upper.contains(QString::fromUtf8("GESCHÜTZT")))
      kept << item;
  }
  aDoChange.ClearItems();
  for (const QString& item : kept) aDoChange.AddItem(item);
}

// --- fonts ------------------------------------------------------------------------------

QStringList TFromSystem::FontList(const char* aWhere) const {
  // The caller's name goes into the message, e.g. Error bei "SchriftExist".
  if (!fFacts.Fonts) throw EFromSystemError(std::string("Error bei \"") + aWhere + "\"");
  return fFacts.Fonts();
}

bool TFromSystem::SchriftExist(const QString& aSchrift) const {
  for (const QString& font : FontList("SchriftExist"))
    if (rtl::SameText(font, aSchrift)) return true;
  return false;
}

bool TFromSystem::SchriftenEinlesen(const QString& aWunschSchrift,
                                    vcl::TComboBox& aKlappfenster) const {
  const QStringList fonts = FontList("SchriftenEinlesen");
  aKlappfenster.ClearItems();
  // The box sorts the fonts, so the items are read back from it and every index below refers to
  // the sorted order.
  aKlappfenster.SetSorted(true);
  for (const QString& font : fonts) aKlappfenster.AddItem(font);
  const QStringList items = aKlappfenster.Items();
  // An empty wish only reports whether any font exists and leaves the selection as the refill left
  // it.
  if (aWunschSchrift.isEmpty()) return !items.isEmpty();
  const QString wish = rtl::UpperCase(rtl::Trim(aWunschSchrift));
  // There are three passes, each running only while nothing is found yet: an exact match after
  // trimming and upper-casing, then the first item containing the wish, then the sole item of a
  // one-font list. With "OCR-A" and "OCR-B" installed, the wish "OCR" selects "OCR-A" and the wish
  // "ocr-b" selects "OCR-B".
  int index = -1;
  for (qsizetype i = 0; i < items.size() && index < 0; ++i)
    if (rtl::UpperCase(rtl::Trim(items[i])) == wish) index = int(i);
  for (qsizetype i = 0; i < items.size() && index < 0; ++i)
    if (rtl::UpperCase(rtl::Trim(items[i])).contains(wish)) index = int(i);
  if (index < 0 && items.size() == 1) index = 0;
  aKlappfenster.SetItemIndex(index);
  // No match clears the box's text as well as its index.
  if (index < 0) aKlappfenster.SetText(QString());
  return index >= 0;
}

bool TFromSystem::SchriftOCRBEinlesen(vcl::TComboBox& aKlappfenster) const {
  // The result is the one SchriftenEinlesen gave before the filter below.
  const bool result = SchriftenEinlesen("OCR-B", aKlappfenster);
  // The selected text is kept so it can be selected again among the filtered items; when it is not
  // among them, the index becomes -1.
  const QString current = aKlappfenster.Text();
  QStringList kept;
  for (const QString& item : aKlappfenster.Items())
    if (rtl::UpperCase(rtl::Trim(item)).contains("OCR-B")) kept << item;
  aKlappfenster.ClearItems();
  for (const QString& item : kept) aKlappfenster.AddItem(item);
  aKlappfenster.SetItemIndex(int(kept.indexOf(current)));
  return result;
}

// --- registry and protected files ------------------------------------------------------------

QString TFromSystem::ReadStringFromRegistryMachine(const QString& aPath,
                                                   const QString& aKey) const {
  QString value;
  // A missing registry source or a failed read gives an empty text, the same as an empty stored
  // value.
  if (!fFacts.RegistryMachine || !fFacts.RegistryMachine(aPath, aKey, value)) return QString();
  return value;
}

int TFromSystem::SchreibSchutzDirAndSubDirCount(const QString& aStartDir) const {
  QString dir = aStartDir;
  while (dir.endsWith('\\') || dir.endsWith('/')) dir.chop(1);
  if (dir.isEmpty() || !fs::DirectoryExists(dir)) return 0;
  int count = 0;
  for (const QString& name : fs::ListDirs(dir)) {
    const QString path = dir + "\\" + name;
    // A directory not beginning with "." is walked, and only its contents count. A directory
    // beginning with "." is not entered, but counts once itself when it is read-only or hidden.
    if (!name.startsWith('.'))
      count += SchreibSchutzDirAndSubDirCount(path);
    else if (fs::FileGetAttr(path) & (fs::faReadOnly | fs::faHidden))
      ++count;
  }
  for (const QString& name : fs::ListFiles(dir)) {
    // A negative attribute value is skipped; a file counts once even when it is both read-only and
    // hidden.
    const int attr = fs::FileGetAttr(dir + "\\" + name);
    if (attr >= 0 && (attr & (fs::faReadOnly | fs::faHidden))) ++count;
  }
  return count;
}
