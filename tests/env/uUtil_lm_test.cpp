// TUtil: path and date-time texts, the file-name rule, forced copying and
// deleting on temporary drives, staying inside the given folders, and the
// line-based settings file.
#include "env/uUtil_lm.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "tests/support/uTempDrives.h"

// Prints QString values in quotes in gtest failure messages.
inline void PrintTo(const QString& aText, std::ostream* aOut) {
  *aOut << '"' << aText.toStdString() << '"';
}

namespace {

// Each row records its own source line, so a failing row can be found.
struct TTextCase {
  int Line;
  const char* In;
  const char* Out;
};

// A trailing _3 becomes _4, _9 gives an empty result, _0 gets _1 appended, and a name without a
// number gets _1 before its extension. The dot in A.B is not taken as the extension.
TEST(UtilTexts, FilenamePlusNextNumber) {
  const TTextCase cases[] = {
      {__LINE__, "report.pdf", "report_1.pdf"},
      {__LINE__, "C:\\PDF\\report_3.pdf", "C:\\PDF\\report_4.pdf"},
      {__LINE__, "report_9.pdf", ""},
      {__LINE__, "report_0.pdf", "report_0_1.pdf"},
      {__LINE__, "a_1", "a_2"},          // three characters are enough
      {__LINE__, "_1.pdf", "_1_1.pdf"},  // two are not
      {__LINE__, "C:\\A.B\\bericht", "C:\\A.B\\bericht_1"},
  };
  TUtil util;
  for (const TTextCase& c : cases)
    EXPECT_EQ(util.FilenamePlusNextNumber(c.In), QString::fromUtf8(c.Out)) << "line " << c.Line;
}

TEST(UtilTexts, FileNameRule) {
  const TTextCase cases[] = {
      {__LINE__, "Müller & Co. 50%", "MUller_-_Co__50-"},
      {__LINE__, "a b,c.d/e:f;g\\h_i", "a_b_c_d_e_f_g_h_i"},
      {__LINE__, "öÖüÜäàÄÀéèêÉÈÊç", "OOUUAAAAEEEEEEC"},
      {__LINE__, "Çß€\x7f", "----"},
      {__LINE__, "\"'<>|?*", "-------"},
  };
  TUtil util;
  for (const TTextCase& c : cases)
    EXPECT_EQ(util.ChinesischToFilename(QString::fromUtf8(c.In)), QString::fromUtf8(c.Out))
        << "line " << c.Line;
  // The search form keeps % and only replaces the blank.
  EXPECT_EQ(util.ChinesischToSearchValue("50% Rabatt"), "50%_Rabatt");
  // Only the last dot survives as the extension separator.
  EXPECT_EQ(util.ChinesischToFilenameIncludingExtention(QString::fromUtf8("Rapport März.pdf")),
            "Rapport_MArz.pdf");
  EXPECT_EQ(util.ChinesischToFilenameIncludingExtention("a.b.c%"), "a_b.c-");
  EXPECT_EQ(util.ChinesischToFilenameIncludingExtention("ohne"), "ohne");
}

// DirectoryNameChecked trims blanks and strips all trailing slashes and backslashes, and
// FileNamePure drops only the last extension. PosRetour gives the 1-based position of the last
// match, 5 for C:\A\B, and 0 if none is found or the pattern is empty.
TEST(UtilTexts, PathNames) {
  TUtil util;
  EXPECT_EQ(util.DirectoryNameChecked("  C:\\Daten\\/\\ "), "C:\\Daten");
  EXPECT_EQ(util.PathnameChecked(" C:\\Daten"), "C:\\Daten\\");
  EXPECT_EQ(util.DirectoryMitBackSlash(""), "");
  EXPECT_EQ(util.PathNamePure("C:\\Daten\\x.pdf"), "C:\\Daten\\");
  EXPECT_EQ(util.FileNamePure("C:\\Daten\\x.tar.gz"), "x.tar");
  EXPECT_EQ(util.FileNameMitExtension("C:\\Daten\\x.pdf"), "x.pdf");
  EXPECT_EQ(util.ExtentionNamePureOhnePunkt("C:\\Daten\\x.pdf"), "pdf");
  EXPECT_EQ(util.PosRetour("\\", "C:\\A\\B"), 5);
  EXPECT_EQ(util.PosRetour("x", "C:\\A"), 0);
  EXPECT_EQ(util.PosRetour("", "abc"), 0);
}

struct TDateCase {
  int Line;
  const char* In;
  int Year, Month, Day, Hour, Min, Sec;  // Year 0: the result is 0
};

rtl::TDateTime Expected(const TDateCase& c) {
  return c.Year == 0
             ? 0
             : rtl::EncodeDate(c.Year, c.Month, c.Day) + rtl::EncodeTime(c.Hour, c.Min, c.Sec, 0);
}

// Day and month may have one or two digits, the year two or four, and the time is optional.
// Impossible dates or hours and non-date text give 0.
TEST(UtilTexts, DatumZeitStrSwissInDateTime) {
  const TDateCase cases[] = {
      {__LINE__, "1.2.25 14:05:00", 2025, 2, 1, 14, 5, 0},
      {__LINE__, "01.02.2025 14:05:09", 2025, 2, 1, 14, 5, 9},
      {__LINE__, "1.12.2025 08:30:00", 2025, 12, 1, 8, 30, 0},
      {__LINE__, "24.12.2025", 2025, 12, 24, 0, 0, 0},
      {__LINE__, "31.02.2025", 0, 0, 0, 0, 0, 0},
      {__LINE__, "24.12.2025 25:00:00", 0, 0, 0, 0, 0, 0},
      {__LINE__, "Weihnachten", 0, 0, 0, 0, 0, 0},
      {__LINE__, "", 0, 0, 0, 0, 0, 0},
  };
  TUtil util;
  for (const TDateCase& c : cases)
    EXPECT_DOUBLE_EQ(util.DatumZeitStrSwissInDateTime(c.In), Expected(c)) << "line " << c.Line;
}

// A time after a blank is optional, and a dotted Swiss date gives 0.
TEST(UtilTexts, DatumZeitStrInternationalInDateTime) {
  const TDateCase cases[] = {
      {__LINE__, "2025-02-01 14:05:09", 2025, 2, 1, 14, 5, 9},
      {__LINE__, "2025-02-01", 2025, 2, 1, 0, 0, 0},
      {__LINE__, "2025-02-01_14-05-09", 2025, 2, 1, 14, 5, 9},  // the time-stamp form reads too
      {__LINE__, "2025-02-30 00:00:00", 0, 0, 0, 0, 0, 0},
      {__LINE__, "01.02.2025", 0, 0, 0, 0, 0, 0},
  };
  TUtil util;
  for (const TDateCase& c : cases)
    EXPECT_DOUBLE_EQ(util.DatumZeitStrInternationalInDateTime(c.In), Expected(c))
        << "line " << c.Line;
}

// --- on temporary drives -------------------------------------------------------------------

class UtilFiles : public ::testing::Test {
 protected:
  QString N(const QString& aRelative) const { return fDrives.Native("C", aRelative); }
  void Write(const QString& aRelative, const QByteArray& aData = "x") const {
    TTempDrives::WriteNative(N(aRelative), aData);
  }
  QByteArray Read(const QString& aRelative) const { return TTempDrives::ReadNative(N(aRelative)); }
  bool Exists(const QString& aRelative) const { return QFileInfo::exists(N(aRelative)); }
  // ReadOnly removes write permission, so the force operations must work around it.
  void ReadOnly(const QString& aRelative) const {
    ::chmod(QFile::encodeName(N(aRelative)).constData(), 0444);
  }
  // A file outside every drive, and a link to it.
  QString Outside(const QString& aName) const {
    QString path = fDrives.Scratch() + "/" + aName;
    TTempDrives::WriteNative(path, "outside");
    return path;
  }
  void Link(const QString& aTarget, const QString& aRelative) const {
    QDir().mkpath(QFileInfo(N(aRelative)).path());
    ASSERT_TRUE(QFile::link(aTarget, N(aRelative)));
  }

  // Two drives, so copies can cross from C to D.
  TTempDrives fDrives{{"C", "D"}};
  TUtil fUtil;
};

// Every spelling that reaches a drive root is refused, including C:\A\.., padded or doubled
// backslashes, the bare letter and the empty text, and keep.txt survives.
TEST_F(UtilFiles, ForceDeleteDirectoryRefusesDriveRoots) {
  Write("keep.txt");
  for (const char* name : {"C:\\", "C:", "C:/", " C:\\\\ ", "C:\\.", "C:\\A\\..", "", "C"})
    EXPECT_FALSE(fUtil.ForceDeleteDirectory(name)) << name;
  EXPECT_TRUE(Exists("keep.txt"));
}

TEST_F(UtilFiles, ForceDeleteDirectoryTakesReadOnlyFilesAndSubDirs) {
  Write("Alt/a.txt");
  Write("Alt/Sub/Tief/b.txt");
  ReadOnly("Alt/Sub/Tief/b.txt");
  // An upper-case path with a trailing backslash still finds Alt, even with a read-only file deep
  // inside.
  EXPECT_TRUE(fUtil.ForceDeleteDirectory("C:\\ALT\\"));
  EXPECT_FALSE(Exists("Alt"));
  // A missing folder counts as success.
  EXPECT_TRUE(fUtil.ForceDeleteDirectory("C:\\Fehlt"));
}

TEST_F(UtilFiles, ForceDeleteDirectoryLeavesLinkTargetsAlone) {
  const QString outside = Outside("dir/victim.txt");
  Link(QFileInfo(outside).path(), "Alt/link");
  Link(fDrives.Native("C", "Alt"), "Verweis");
  // The link in place of a directory is refused; links inside go as links.
  EXPECT_FALSE(fUtil.ForceDeleteDirectory("C:\\Verweis"));
  EXPECT_TRUE(Exists("Alt"));
  EXPECT_TRUE(fUtil.ForceDeleteDirectory("C:\\Alt"));
  // Deleting Alt removed the link inside it but not the folder it pointed to.
  EXPECT_TRUE(QFileInfo::exists(outside));
}

TEST_F(UtilFiles, ForceCopyFileReplacesReadOnlyTargetAndCreatesDirectory) {
  Write("Quelle/a.txt", "neu");
  Write("Ziel/a.txt", "alt");
  ReadOnly("Ziel/a.txt");
  // The read-only target is overwritten, missing target folders are created and a missing source
  // fails.
  EXPECT_TRUE(fUtil.ForceCopyFile("C:\\Quelle\\a.txt", "C:\\Ziel\\a.txt"));
  EXPECT_EQ(Read("Ziel/a.txt"), "neu");
  EXPECT_TRUE(fUtil.ForceCopyFile("C:\\Quelle\\a.txt", "C:\\Neu\\Tief\\a.txt"));
  EXPECT_EQ(Read("Neu/Tief/a.txt"), "neu");
  EXPECT_FALSE(fUtil.ForceCopyFile("C:\\Quelle\\fehlt.txt", "C:\\Ziel\\b.txt"));
  // Onto itself: nothing is lost.
  EXPECT_TRUE(fUtil.ForceCopyFile("C:\\Quelle\\a.txt", "c:\\QUELLE\\A.TXT"));
  EXPECT_EQ(Read("Quelle/a.txt"), "neu");
}

TEST_F(UtilFiles, ForceDeleteFile) {
  Write("a.txt");
  ReadOnly("a.txt");
  // A read-only file is removed, and a missing one counts as success.
  EXPECT_TRUE(fUtil.ForceDeleteFile("C:\\a.txt"));
  EXPECT_FALSE(Exists("a.txt"));
  EXPECT_TRUE(fUtil.ForceDeleteFile("C:\\fehlt.txt"));
  // A link goes; its target keeps content and attributes.
  const QString outside = Outside("ro.txt");
  ::chmod(QFile::encodeName(outside).constData(), 0444);
  Link(outside, "link.txt");
  EXPECT_TRUE(fUtil.ForceDeleteFile("C:\\link.txt"));
  EXPECT_TRUE(QFileInfo::exists(outside));
  struct stat st;
  ASSERT_EQ(::stat(QFile::encodeName(outside).constData(), &st), 0);
  // The target's mode bits are still 0444.
  EXPECT_EQ(st.st_mode & 0777, 0444u);
}

TEST_F(UtilFiles, ListingsWithFiltersAndInverseFilters) {
  Write("Q/a.pdf");
  Write("Q/b.txt");
  Write("Q/Alt/c.pdf");
  Write("Q/Sicherung/d.pdf");
  QStringList list;
  // ListFiles does not descend into sub-folders, while ListFilesIncludingSubDirs does.
  EXPECT_TRUE(fUtil.ListFiles("C:\\Q\\", "*.*", list));
  EXPECT_EQ(list, QStringList({"C:\\Q\\a.pdf", "C:\\Q\\b.txt"}));
  list.clear();
  EXPECT_TRUE(fUtil.ListFilesIncludingSubDirs("C:\\Q", "*.pdf", list));
  EXPECT_EQ(list, QStringList({"C:\\Q\\a.pdf", "C:\\Q\\Alt\\c.pdf", "C:\\Q\\Sicherung\\d.pdf"}));
  list.clear();
  EXPECT_TRUE(fUtil.ListDirectoryNames("C:\\Q", list));
  EXPECT_EQ(list, QStringList({"C:\\Q\\Alt", "C:\\Q\\Sicherung"}));
  // Two files at the top level; a missing folder gives -1.
  EXPECT_EQ(fUtil.CountFilesInDirectory("C:\\Q", ""), 2);
  EXPECT_EQ(fUtil.CountFilesInDirectory("C:\\Fehlt", ""), -1);
  EXPECT_FALSE(fUtil.ListFiles("", "*", list));

  // The inverse filter drops paths holding its rest, in any letter case.
  EXPECT_TRUE(fUtil.EmptyDir("C:\\Q", "*.pdf", "*SICHERUNG*", true));
  EXPECT_FALSE(Exists("Q/a.pdf"));
  EXPECT_FALSE(Exists("Q/Alt/c.pdf"));
  EXPECT_TRUE(Exists("Q/Sicherung/d.pdf"));
  EXPECT_TRUE(Exists("Q/b.txt"));
  // "*" as inverse filter is no filter at all.
  EXPECT_TRUE(fUtil.EmptyDir("C:\\Q", "", "*", true));
  EXPECT_FALSE(Exists("Q/Sicherung/d.pdf"));
  EXPECT_FALSE(Exists("Q/b.txt"));
  EXPECT_TRUE(Exists("Q/Sicherung"));  // directories stay
}

TEST_F(UtilFiles, EmptyDirOfAMissingFolder) {
  // A missing or empty folder is refused.
  EXPECT_FALSE(fUtil.EmptyDir("C:\\Fehlt", "*", "", true));
  EXPECT_FALSE(fUtil.EmptyDir("", "*", "", true));
}

TEST_F(UtilFiles, ForceCopyDirWholeTreeAndFiltered) {
  Write("Q/a.pdf", "a");
  Write("Q/b.txt", "b");
  Write("Q/Sub/c.pdf", "c");
  QDir().mkpath(N("Q/Leer"));
  // The whole tree, including the empty folder Leer, is copied to the other drive.
  EXPECT_TRUE(fUtil.ForceCopyDir("C:\\Q", "D:\\Kopie\\", "*.*", "", true));
  const QString d = fDrives.Root("D");
  EXPECT_EQ(TTempDrives::ReadNative(d + "/Kopie/Sub/c.pdf"), "c");
  EXPECT_EQ(TTempDrives::ReadNative(d + "/Kopie/b.txt"), "b");
  EXPECT_TRUE(QFileInfo(d + "/Kopie/Leer").isDir());

  // With recursion off, only matching top-level files are copied.
  EXPECT_TRUE(fUtil.ForceCopyDir("C:\\Q", "C:\\Nur", "*.pdf", "", false));
  EXPECT_EQ(QDir(N("Nur")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList({"a.pdf"}));

  // The exclusion filter *.txt drops b.txt but still copies sub-folders.
  EXPECT_TRUE(fUtil.ForceCopyDir("C:\\Q", "C:\\Ohne", "*", "*.txt", true));
  EXPECT_TRUE(Exists("Ohne/Sub/c.pdf"));
  EXPECT_FALSE(Exists("Ohne/b.txt"));

  // Onto itself: refused, nothing lost.
  EXPECT_FALSE(fUtil.ForceCopyDir("C:\\Q", "c:\\q\\", "*", "", true));
  EXPECT_EQ(Read("Q/a.pdf"), "a");
  // A missing source fails.
  EXPECT_FALSE(fUtil.ForceCopyDir("C:\\Fehlt", "C:\\X", "*", "", true));
}

// Links pointing outside and names that read as ".." in a suite path never
// lead the tree operations out of their folder.
TEST_F(UtilFiles, TreeOperationsStayInsideTheirFolder) {
  const QString outsideFile = Outside("geheim.txt");
  const QString outsideDir = QFileInfo(Outside("ordner/innen.txt")).path();
  Write("Q/eigen.txt", "eigen");
  Write("opfer.txt", "opfer");
  Link(outsideFile, "Q/link.txt");
  Link(outsideDir, "Q/linkdir");
  // On Linux "\" is an ordinary letter in a name; as a suite path it climbs.
  Write("Q/..\\opfer.txt", "falle");

  QStringList list;
  EXPECT_TRUE(fUtil.ListFilesIncludingSubDirs("C:\\Q", "*", list));
  EXPECT_EQ(list, QStringList({"C:\\Q\\eigen.txt"}));

  // The copy holds only eigen.txt, and the trap file did not escape to the root of D.
  EXPECT_TRUE(fUtil.ForceCopyDir("C:\\Q", "D:\\Kopie", "*", "", true));
  EXPECT_EQ(QDir(fDrives.Native("D", "Kopie")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList({"eigen.txt"}));
  EXPECT_FALSE(QFileInfo::exists(fDrives.Native("D", "opfer.txt")));

  EXPECT_TRUE(fUtil.EmptyDir("C:\\Q", "*", "", true));
  EXPECT_FALSE(Exists("Q/eigen.txt"));
  // Emptying Q leaves opfer.txt, the outside file and the outside folder's content untouched.
  EXPECT_EQ(Read("opfer.txt"), "opfer");
  EXPECT_EQ(TTempDrives::ReadNative(outsideFile), "outside");
  EXPECT_EQ(TTempDrives::ReadNative(outsideDir + "/innen.txt"), "outside");
}

// A link in the target tree or in place of a start folder would lead a copy or
// a deletion elsewhere: nothing outside changes.
TEST_F(UtilFiles, TreeOperationsCheckEveryLevelForLinks) {
  const QString outsideDir = QFileInfo(Outside("OUT/c.txt")).path();
  TTempDrives::WriteNative(outsideDir + "/c.txt", "PRECIOUS");
  Write("T1/sub/c.txt", "neu");
  Write("T1/sub/tief/d.txt", "neu");
  Write("T1/a.txt", "neu");
  QDir().mkpath(N("T2"));
  Link(outsideDir, "T2/sub");
  Link(outsideDir, "Verweis");

  // The copy reports failure because T2\sub is a link, and nothing is written through it.
  EXPECT_FALSE(fUtil.ForceCopyDir("C:\\T1", "C:\\T2", "*", "", true));
  EXPECT_EQ(Read("T2/a.txt"), "neu");  // the plain part is copied
  // A link as target or as source folder is refused, so nothing is copied to or from outsideDir.
  EXPECT_FALSE(fUtil.ForceCopyDir("C:\\T1", "C:\\Verweis", "*.txt", "", true));
  EXPECT_FALSE(fUtil.ForceCopyDir("C:\\Verweis", "C:\\T3", "*", "", true));
  EXPECT_FALSE(Exists("T3/c.txt"));

  QStringList list;
  // Emptying or listing through the link Verweis is refused, with or without recursion.
  EXPECT_FALSE(fUtil.EmptyDir("C:\\Verweis", "*", "", true));
  EXPECT_FALSE(fUtil.EmptyDir("C:\\Verweis\\", "*", "", false));
  EXPECT_FALSE(fUtil.ListFilesIncludingSubDirs("C:\\Verweis", "*", list));
  EXPECT_FALSE(fUtil.ListDirectoryNames("C:\\Verweis", list));
  EXPECT_TRUE(list.isEmpty());

  EXPECT_EQ(TTempDrives::ReadNative(outsideDir + "/c.txt"), "PRECIOUS");
  EXPECT_EQ(QDir(outsideDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList({"c.txt"}));
}

TEST_F(UtilFiles, CreateDirectoryAndDrives) {
  // Doubled and trailing backslashes in the path are accepted.
  fUtil.CreateDirectory("C:\\\\Neu\\\\Tief\\");
  EXPECT_TRUE(QFileInfo(N("Neu/Tief")).isDir());
  QStringList drives;
  EXPECT_TRUE(fUtil.ListDrives(drives));
  // Exactly the fixture's two drives are reported, D before C, each with a backslash.
  EXPECT_EQ(drives, QStringList({"D:\\", "C:\\"}));
}

// --- the line-based settings file ----------------------------------------------------------

TEST_F(UtilFiles, LoadFromIniFmx) {
  Write("t.ini",
        "[Allgemein]\r\nName=Alt\r\n[KASSE]\r\nbetrag = 5\r\nBetrag=12.50\r\nLeer=\r\nLang=" +
            QByteArray(300, 'x') + "\r\n[Drei]\r\nName=Drei\r\n");
  EXPECT_EQ(fUtil.LoadFromIniFmx("C:\\t.ini", "kasse", "BETRAG", "0"),
            "12.50");  // "betrag " is another key
  // An empty value gives the default.
  EXPECT_EQ(fUtil.LoadFromIniFmx("C:\\t.ini", "Kasse", "Leer", "D"), "D");
  EXPECT_EQ(fUtil.LoadFromIniFmx("C:\\t.ini", "Kasse", "Name", "D"), "D");  // not of this section
  // Longer values are cut to 255 characters.
  EXPECT_EQ(fUtil.LoadFromIniFmx("C:\\t.ini", "Kasse", "Lang", "D"), QString(255, 'x'));
  EXPECT_EQ(fUtil.LoadFromIniFmx("C:\\fehlt.ini", "Kasse", "Betrag", "D"), "D");
}

TEST_F(UtilFiles, SaveToIniFmx) {
  Write("t.ini", "[Eins]\r\nSchluessel=1\r\n\r\n[Zwei]\r\nA=1\r\n");
  // The saved flag is false until a save succeeds.
  EXPECT_FALSE(fUtil.IniFmxGespeichert());
  EXPECT_TRUE(fUtil.SaveToIniFmx("C:\\t.ini", "eins", "SCHLUESSEL", "2"));
  EXPECT_TRUE(fUtil.IniFmxGespeichert());
  EXPECT_TRUE(fUtil.SaveToIniFmx("C:\\t.ini", "Eins", "Neu", "n"));
  EXPECT_TRUE(fUtil.SaveToIniFmx("C:\\t.ini", "Zwei", "B", "b"));
  EXPECT_TRUE(fUtil.SaveToIniFmx("C:\\t.ini", "Drei", "C", QString::fromUtf8("Zürich")));
  // The rewrite adds a UTF-8 byte order mark and replaces a value in place. It puts a new key at
  // the end of its section, after the blank line in [Eins], and appends a missing section in upper
  // case.
  EXPECT_EQ(Read("t.ini"),
            QByteArray("\xEF\xBB\xBF[Eins]\r\nSchluessel=2\r\n\r\nNeu=n\r\n[Zwei]\r\nA=1\r\nB=b\r\n"
                       "[DREI]\r\nC=Z\xC3\xBCrich\r\n"));
  EXPECT_EQ(fUtil.LoadFromIniFmx("C:\\t.ini", "drei", "c", ""), QString::fromUtf8("Zürich"));
}

TEST_F(UtilFiles, SaveToIniFmxKeepsFilesItCannotUse) {
  // An 8-bit file reads in the suite's code page.
  Write("ansi.ini", "[A]\r\nOrt=Z\xFCrich\r\n");
  EXPECT_EQ(fUtil.LoadFromIniFmx("C:\\ansi.ini", "A", "Ort", ""), QString::fromUtf8("Zürich"));
  // A value or key that would add lines is refused and the file stays as it was.
  const QByteArray before = Read("ansi.ini");
  // A line break in the value, = in the key and ] in the section would each change the file's line
  // structure.
  EXPECT_FALSE(fUtil.SaveToIniFmx("C:\\ansi.ini", "A", "Ort", "x\r\n[B]\r\nY=1"));
  EXPECT_FALSE(fUtil.SaveToIniFmx("C:\\ansi.ini", "A", "Ort=", "x"));
  EXPECT_FALSE(fUtil.SaveToIniFmx("C:\\ansi.ini", "A]", "Ort", "x"));
  EXPECT_EQ(Read("ansi.ini"), before);
  // A missing file is not created.
  EXPECT_FALSE(fUtil.SaveToIniFmx("C:\\fehlt.ini", "A", "B", "c"));
  EXPECT_FALSE(Exists("fehlt.ini"));
  // No save in this test succeeded, so the flag is still false.
  EXPECT_FALSE(fUtil.IniFmxGespeichert());
}

}  // namespace
