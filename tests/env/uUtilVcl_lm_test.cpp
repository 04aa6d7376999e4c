// TUtilVcl on temporary drives: deleting by filter, listings, the sub-directory
// array, plain settings access and file times.
#include "env/uUtilVcl_lm.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/widgets/uVclForms.h"
#include "tests/support/uTempDrives.h"

// Prints QString values in quotes in gtest failure messages.
inline void PrintTo(const QString& aText, std::ostream* aOut) {
  *aOut << '"' << aText.toStdString() << '"';
}

namespace {

class UtilVclFiles : public ::testing::Test {
 protected:
  // N turns a path relative to drive C into its native location.
  QString N(const QString& aRelative) const { return fDrives.Native("C", aRelative); }
  void Write(const QString& aRelative, const QByteArray& aData = "x") const {
    TTempDrives::WriteNative(N(aRelative), aData);
  }
  bool Exists(const QString& aRelative) const { return QFileInfo::exists(N(aRelative)); }

  TTempDrives fDrives;
  TUtilVcl fUtil;
};

TEST_F(UtilVclFiles, DateienLoeschenAllSumsTheDeletedSizes) {
  Write("T/a.tmp", "12345");
  Write("T/b.TMP", "123");
  Write("T/c.txt", "1");
  Write("T/Sub/d.tmp", "1234567");
  // The doubled trailing backslash is accepted, and only a.tmp and b.TMP match, in any letter
  // case, so 5 + 3 = 8 bytes are reported.
  EXPECT_EQ(fUtil.DateienLoeschenAll("C:\\T\\\\", "*.tmp"), 8);
  EXPECT_FALSE(Exists("T/a.tmp"));
  EXPECT_FALSE(Exists("T/b.TMP"));
  EXPECT_TRUE(Exists("T/c.txt"));
  EXPECT_TRUE(Exists("T/Sub/d.tmp"));  // not recursive
  // A second run finds nothing left and reports 0.
  EXPECT_EQ(fUtil.DateienLoeschen("C:\\T", "*.tmp"), 0);
}

TEST_F(UtilVclFiles, DateienLoeschenAllStopsAndRefusesAnEmptyDirectory) {
  Write("a.tmp");
  // An application Tag of -1 makes the deletion stop at once with -1, and nothing is deleted; the
  // Tag is reset so later calls run normally.
  vcl::Application()->Tag = -1;
  EXPECT_EQ(fUtil.DateienLoeschenAll("C:\\", "*.tmp"), -1);
  vcl::Application()->Tag = 0;
  EXPECT_TRUE(Exists("a.tmp"));
  // An empty directory would mean a drive's root.
  EXPECT_EQ(fUtil.DateienLoeschenAll("", "*.tmp"), 0);
  // An empty filter is refused in the same way.
  EXPECT_EQ(fUtil.DateienLoeschenAll("C:\\", ""), 0);
  EXPECT_TRUE(Exists("a.tmp"));
}

TEST_F(UtilVclFiles, SingleFiles) {
  Write("a.txt", "1234");
  EXPECT_EQ(fUtil.FileGroesse("C:\\a.txt"), 4);
  EXPECT_EQ(fUtil.FileGroesse("C:\\fehlt.txt"), 0);
  // The suite path matches in any letter case, and deleting a missing file also reports success.
  EXPECT_TRUE(fUtil.DateiLoeschen("C:\\A.TXT"));
  EXPECT_FALSE(Exists("a.txt"));
  EXPECT_TRUE(fUtil.DateiLoeschen("C:\\fehlt.txt"));
  // The result is lower-cased, and every .txt is removed, including the one in a folder name.
  EXPECT_EQ(fUtil.FilenameOhneExtension("C:\\Daten\\Bericht.PDF"), "c:\\daten\\bericht");
  EXPECT_EQ(fUtil.FilenameOhneExtension("C:\\x.txt\\Notiz.TXT"), "c:\\x\\notiz");
  EXPECT_EQ(fUtil.FilenameOhneExtension("C:\\Daten\\ohne"), "c:\\daten\\ohne");
}

TEST_F(UtilVclFiles, ListPathsAllSkipsDotNamesAndDoesNotFollowLinks) {
  QDir().mkpath(N("R/A/A1"));
  QDir().mkpath(N("R/B"));
  QDir().mkpath(N("R/.git/x"));
  // A link back up the tree would otherwise be entered for ever.
  ASSERT_TRUE(QFile::link(N("R"), N("R/B/zurueck")));
  QStringList list;
  // Only direct sub-folders are listed, and names starting with a dot are skipped.
  fUtil.ListPaths("C:\\R\\", list);
  EXPECT_EQ(list, QStringList({"C:\\R\\A", "C:\\R\\B"}));
  list.clear();
  fUtil.ListPathsAll("C:\\R", list);
  // The link zurueck is listed but not entered.
  EXPECT_EQ(list, QStringList({"C:\\R\\A", "C:\\R\\A\\A1", "C:\\R\\B", "C:\\R\\B\\zurueck"}));
}

TEST_F(UtilVclFiles, ListFiles) {
  Write("L/a.pdf");
  Write("L/b.txt");
  Write("L/Sub/c.pdf");
  QDir().mkpath(N("Leer"));
  QStringList list;
  // An empty filter lists every file of the folder, but no sub-folders.
  EXPECT_TRUE(fUtil.ListFiles("C:\\L", "", list));
  EXPECT_EQ(list, QStringList({"C:\\L\\a.pdf", "C:\\L\\b.txt"}));
  list.clear();
  EXPECT_FALSE(fUtil.ListFiles("C:\\L", "*.doc", list));
  EXPECT_TRUE(fUtil.ListFiles("C:\\Leer", "*.*", list));  // the search meets the folder itself
  EXPECT_FALSE(fUtil.ListFiles("C:\\Fehlt", "*.*", list));
  // An empty folder name is refused, and none of the refused calls added entries.
  EXPECT_FALSE(fUtil.ListFiles("", "*.*", list));
  EXPECT_TRUE(list.isEmpty());
  // ListFilesAll also descends into Sub.
  EXPECT_TRUE(fUtil.ListFilesAll("C:\\L", "*.pdf", list));
  EXPECT_EQ(list, QStringList({"C:\\L\\a.pdf", "C:\\L\\Sub\\c.pdf"}));
  EXPECT_FALSE(fUtil.ListFilesAll("C:\\Fehlt", "*.pdf", list));
}

TEST_F(UtilVclFiles, ListFilesAllListsNoLinkedFolder) {
  Write("L/a.pdf");
  Write("Anderswo/geheim.pdf");
  ASSERT_TRUE(QFile::link(N("Anderswo"), N("L/verweis")));
  ASSERT_TRUE(QFile::link(N("Anderswo"), N("Verweis")));
  QStringList list;
  // The link verweis inside L is not entered, so geheim.pdf stays unlisted.
  EXPECT_TRUE(fUtil.ListFilesAll("C:\\L", "*.pdf", list));
  EXPECT_EQ(list, QStringList({"C:\\L\\a.pdf"}));
  list.clear();
  // A start folder that is itself a link is refused and gives no entries.
  EXPECT_FALSE(fUtil.ListFilesAll("C:\\Verweis\\", "*.pdf", list));
  EXPECT_TRUE(list.isEmpty());
}

TEST_F(UtilVclFiles, LadeSubDirListeFillsUpToItsSize) {
  for (const char* d : {"D/2023", "D/2024", "D/2025", "D/Archiv", "D/.hidden"}) QDir().mkpath(N(d));
  Write("D/2026");  // a file, not a directory
  QVector<QString> liste(2, "alt");
  // Only as many names as the vector holds are filled, and the count written is returned.
  EXPECT_EQ(fUtil.LadeSubDirListe("C:\\D\\", "20*", liste), 2);
  EXPECT_EQ(liste, QVector<QString>({"2023", "2024"}));
  QVector<QString> gross(10, "alt");
  // Entries after the four found names are cleared to empty text; the file 2026 and dot names are
  // skipped.
  EXPECT_EQ(fUtil.LadeSubDirListe("C:\\D\\", "", gross), 4);
  EXPECT_EQ(gross.mid(0, 5), QVector<QString>({"2023", "2024", "2025", "Archiv", ""}));
  // An empty folder name returns 0 and still clears the first entry.
  EXPECT_EQ(fUtil.LadeSubDirListe("", "", gross), 0);
  EXPECT_EQ(gross[0], "");
}

TEST_F(UtilVclFiles, PlainSettingsAccess) {
  Write("s.ini", "[A]\r\nB=1\r\n");
  // A missing key gives the default; sections and keys match in any letter case.
  EXPECT_EQ(fUtil.LoadFromIni("C:\\s.ini", "A", "B", "d"), "1");
  EXPECT_EQ(fUtil.LoadFromIni("C:\\s.ini", "A", "C", "d"), "d");
  EXPECT_TRUE(fUtil.SaveToIni("C:\\s.ini", "A", "B", "1"));
  EXPECT_TRUE(fUtil.SaveToIni("C:\\s.ini", "A", "C", "2"));
  EXPECT_EQ(fUtil.LoadFromIni("C:\\s.ini", "a", "c", "d"), "2");
}

TEST_F(UtilVclFiles, FileTimes) {
  Write("z.txt");
  const rtl::TDateTime when = rtl::EncodeDate(2024, 3, 1) + rtl::EncodeTime(10, 20, 30, 0);
  // A set time reads back within one millisecond.
  EXPECT_TRUE(fUtil.FileSetDateTime("C:\\z.txt", when));
  EXPECT_NEAR(fUtil.FileDateTime("C:\\z.txt"), when, 1.0 / 86400000.0);
  EXPECT_EQ(fUtil.FileDateTime("C:\\fehlt.txt"), 0);
  EXPECT_FALSE(fUtil.FileSetDateTime("C:\\fehlt.txt", when));
  // A missing file reads as 0, and setting a time on it, or setting the value 1e9, fails.
  EXPECT_FALSE(fUtil.FileSetDateTime("C:\\z.txt", 1e9));
}

TEST_F(UtilVclFiles, DelDir) {
  Write("Weg/a/b.txt");
  EXPECT_TRUE(fUtil.DelDir("C:\\Weg"));
  EXPECT_FALSE(Exists("Weg"));
  // A drive root is refused.
  EXPECT_FALSE(fUtil.DeleteDir("C:\\"));
}

}  // namespace
