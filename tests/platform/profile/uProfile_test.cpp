/*
 * Runs the profile API against INI paths that use drive letters, mapped by TTempDrives onto a
 * temporary directory that each test sets up fresh. The fixture helpers reach the mapped file
 * directly, so files can be set up and checked byte for byte without going through profile. The
 * tests cover read rules, TReadOnce snapshots, changes that must show through any cache, writes
 * that touch only the lines they must, refused names and values, encodings, hostile content, and
 * atomicity. The atomicity test restarts this same executable as a writer through an environment
 * variable and kills it at a random moment.
 */
#include "platform/profile/uProfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/uQStringPrint.h"
#include "tests/support/uTempDrives.h"

namespace {

// The tests rely on this drive-letter path naming the same file as Native("RORIDUZ/test.ini").
const QString kIni = "C:\\RORIDUZ\\test.ini";

class ProfileTest : public ::testing::Test {
 protected:
  // Creates the directory but not the file. Writes may create a missing file only inside an
  // existing directory.
  ProfileTest() { QDir().mkpath(Native()); }
  QString Native(const QString& aRelative = "RORIDUZ") const {
    return fDrives.Native("C", aRelative);
  }
  void Put(const QByteArray& aData) const {
    TTempDrives::WriteNative(Native("RORIDUZ/test.ini"), aData);
  }
  QByteArray Get() const { return TTempDrives::ReadNative(Native("RORIDUZ/test.ini")); }
  bool Exists() const { return QFileInfo::exists(Native("RORIDUZ/test.ini")); }

  TTempDrives fDrives;
};

// --- reading -----------------------------------------------------------------------

TEST_F(ProfileTest, ReadRules) {
  struct TCase {
    const char* fName;
    QByteArray fFile;
    const char* fSection;
    const char* fKey;
    // Each case uses "<default>" as the default, which keeps a key with an empty value apart from
    // a missing key.
    const char* fExpected;  // "<default>" when missing
  };
  // Notable rules: case folding covers ASCII letters only. The first section and the first key of
  // a name win, and later duplicates stay invisible. Text after the closing bracket of a header is
  // ignored. A line like "[b" with no closing bracket is not a header, so x=1 still belongs to
  // [a].
  const TCase cases[] = {
      {"section and key ignore case", "[Ausgabe]\r\nDruckNr=7\r\n", "AUSGABE", "drucknr", "7"},
      {"upper-case header, lower-case name", "[AUSGABE]\r\nDRUCKNR=7\r\n", "ausgabe", "DruckNr",
       "7"},
      {"first section wins", "[a]\r\nx=1\r\n[A]\r\nx=2\r\ny=3\r\n", "a", "x", "1"},
      {"later duplicate section not seen", "[a]\r\nx=1\r\n[A]\r\ny=3\r\n", "a", "y", "<default>"},
      {"first key wins", "[a]\r\nX=1\r\nx=2\r\n", "a", "x", "1"},
      {"blanks and tabs trimmed", "[a]\r\n \t key \t=\t value \t\r\n", "a", "key", "value"},
      {"names trimmed on request", "[a]\r\nkey=v\r\n", " a\t", "\tkey ", "v"},
      {"header blanks and trailing text", "  [  a b  ] ; note\r\nx=1\r\n", "a b", "x", "1"},
      {"value after first equals", "[a]\r\nx = a=b \r\n", "a", "x", "a=b"},
      {"double quotes removed", "[a]\r\nx= \" a \" \r\n", "a", "x", " a "},
      {"single quotes removed", "[a]\r\nx='a'\r\n", "a", "x", "a"},
      {"one pair only", "[a]\r\nx=\"\"a\"\"\r\n", "a", "x", "\"a\""},
      {"unmatched quotes kept", "[a]\r\nx=\"a'\r\n", "a", "x", "\"a'"},
      {"empty value found", "[a]\r\nx=\r\n", "a", "x", ""},
      {"comment is no key", "[a]\r\n;x=1\r\n", "a", "x", "<default>"},
      {"line without equals ignored", "[a]\r\nx\r\nx=2\r\n", "a", "x", "2"},
      {"key before any section ignored", "x=1\r\n[a]\r\n", "a", "x", "<default>"},
      {"header without bracket is no header", "[a]\r\n[b\r\nx=1\r\n", "a", "x", "1"},
      {"key in other section", "[a]\r\n[b]\r\nx=1\r\n", "a", "x", "<default>"},
      {"LF only", "[a]\nx=1\ny=2\n", "a", "y", "2"},
      {"CR only", "[a]\rx=1\ry=2", "a", "y", "2"},
      {"only ASCII letters fold", "[\xC3\xA4]\r\nx=1\r\n", "\xC3\x84", "x", "<default>"},
      {"empty section name", "[]\r\nx=1\r\n", "", "x", "<default>"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fName);
    Put(c.fFile);
    EXPECT_EQ(profile::ReadString(kIni, QString::fromUtf8(c.fSection), QString::fromUtf8(c.fKey),
                                  "<default>"),
              QString(c.fExpected));
    // Read once for many keys: the same answer.
    const profile::TReadOnce once(kIni);
    EXPECT_EQ(
        once.ReadString(QString::fromUtf8(c.fSection), QString::fromUtf8(c.fKey), "<default>"),
        QString(c.fExpected));
  }
}

TEST_F(ProfileTest, ReadOnceSeesTheFileAsItWasWhenRead) {
  Put("[ZAHLSCHEIN]\r\nDruckNr=1\r\n");
  // The snapshot is taken at construction, so the later Put is not seen. A missing file gives the
  // default instead of an error.
  const profile::TReadOnce once(kIni);
  Put("[ZAHLSCHEIN]\r\nDruckNr=2\r\n");
  EXPECT_EQ(once.ReadString("zahlschein", "DRUCKNR", "d"), "1");
  EXPECT_EQ(profile::TReadOnce("C:\\RORIDUZ\\missing.ini").ReadString("a", "x", "d"), "d");
}

// Reads of a file that has been quiet for a while take what was read before;
// every change, ours or another program's, shows in the next read, also one
// that keeps the file's size and inode, and one right after our own write.
TEST_F(ProfileTest, EveryChangeShowsInTheNextRead) {
  const QString native = Native("RORIDUZ/test.ini");
  // The 250 ms pause lets the file go quiet, so a later read may use what it read before. Every
  // change after that must still be seen.
  const auto settle = [] { QThread::msleep(250); };
  const auto read = [] { return profile::ReadString(kIni, "a", "x", "d"); };
  // In place: the same inode, the same size.
  const auto overwrite = [&](const QByteArray& aData) {
    QFile f(native);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_EQ(f.write(aData), aData.size());
  };
  // Replaced by another file, as most programs write: a new inode, the same size.
  const auto replace = [&](const QByteArray& aData) {
    TTempDrives::WriteNative(native + ".new", aData);
    ASSERT_EQ(::rename(QFile::encodeName(native + ".new").constData(),
                       QFile::encodeName(native).constData()),
              0);
  };

  Put("[a]\r\nx=1\r\n");
  settle();
  EXPECT_EQ(read(), "1");
  EXPECT_EQ(read(), "1");
  overwrite("[a]\r\nx=2\r\n");
  EXPECT_EQ(read(), "2");
  settle();
  EXPECT_EQ(read(), "2");
  replace("[a]\r\nx=3\r\n");
  EXPECT_EQ(read(), "3");
  settle();
  EXPECT_EQ(read(), "3");
  ASSERT_TRUE(profile::WriteString(kIni, "a", "x", "4"));
  EXPECT_EQ(read(), "4");
  // The drive letter, directory and file name differ in case here, yet the path names the same
  // file and shows our own latest write.
  EXPECT_EQ(profile::ReadString("c:\\roriduz\\TEST.INI", "a", "x", "d"), "4");
  ASSERT_TRUE(profile::WriteString(kIni, "a", "y", "5"));
  EXPECT_EQ(Get(), "[a]\r\nx=4\r\ny=5\r\n");
  // Another program changes x right after our write. The next write must start from the file as it
  // now is, so x=6 survives.
  overwrite("[a]\r\nx=6\r\ny=5\r\n");
  EXPECT_EQ(read(), "6");
  ASSERT_TRUE(profile::WriteString(kIni, "a", "z", "7"));
  EXPECT_EQ(Get(), "[a]\r\nx=6\r\ny=5\r\nz=7\r\n") << "a write starts from the file as it is";
  settle();
  EXPECT_TRUE(profile::KeyExists(kIni, "a", "z"));
  ASSERT_TRUE(QFile::remove(native));
  EXPECT_EQ(read(), "d");
  EXPECT_FALSE(profile::KeyExists(kIni, "a", "z"));
}

// Ten million bare carriage returns before the section: found, and quickly,
// because empty lines are not kept for a lookup.
TEST_F(ProfileTest, HugeFileOfEmptyLinesReadsItsKeys) {
  // About ten million bare CR bytes, then a section and key that also end in CR only.
  Put(QByteArray(qsizetype{10} * 1024 * 1024, '\r') + "[a]\rx=1\r");
  const profile::TReadOnce once(kIni);
  EXPECT_EQ(once.ReadString("a", "x", "d"), "1");
  EXPECT_EQ(once.ReadString("a", "y", "d"), "d");
}

TEST_F(ProfileTest, MissingFileSectionOrKeyGivesDefaultAsGiven) {
  // The default comes back exactly as passed, blanks included, and is not trimmed like a value
  // from the file.
  EXPECT_EQ(profile::ReadString(kIni, "a", "x", " as given "), " as given ");
  EXPECT_FALSE(profile::SectionExists(kIni, "a"));
  EXPECT_TRUE(profile::Sections(kIni).isEmpty());
  EXPECT_FALSE(Exists());  // reading never creates
  Put("[a]\r\nx=1\r\n");
  EXPECT_EQ(profile::ReadString(kIni, "b", "x", "d"), "d");
  EXPECT_EQ(profile::ReadString(kIni, "a", "y", "d"), "d");
  EXPECT_EQ(profile::ReadString("Q:\\unmapped.ini", "a", "x", "d"), "d");
}

TEST_F(ProfileTest, LongValueIsCut) {
  // 3000 characters. The file gets all of them, but a read returns only the first 2047, so the
  // final w is lost.
  const QString value = QString(2999, 'v') + "w";
  ASSERT_TRUE(profile::WriteString(kIni, "a", "x", value));
  EXPECT_EQ(Get(), "[a]\r\nx=" + value.toLatin1() + "\r\n");  // written whole
  EXPECT_EQ(profile::ReadString(kIni, "a", "x", ""), QString(2047, 'v'));
}

TEST_F(ProfileTest, ListsAndExistence) {
  // The expected lists show which lines are ignored. The key before any section, the comment, the
  // line without an equals sign and the empty key are skipped. So are the case-different duplicate
  // a=4 and the empty section name. The second [ERSTE] is neither listed again nor searched for
  // keys.
  Put("x=0\r\n[Erste]\r\nA=1\r\n;B=2\r\nnoise\r\n=3\r\na=4\r\nC = "
      "5\r\n[]\r\n[zweite]\r\n[ERSTE]\r\nD=6\r\n");
  EXPECT_EQ(profile::Sections(kIni), QStringList({"Erste", "zweite"}));
  EXPECT_EQ(profile::Keys(kIni, "erste"), QStringList({"A", "C"}));
  EXPECT_TRUE(profile::Keys(kIni, "zweite").isEmpty());
  EXPECT_TRUE(profile::Keys(kIni, "dritte").isEmpty());
  EXPECT_TRUE(profile::SectionExists(kIni, "ZWEITE"));
  EXPECT_FALSE(profile::SectionExists(kIni, "dritte"));
  EXPECT_TRUE(profile::KeyExists(kIni, "erste", "c"));
  EXPECT_FALSE(profile::KeyExists(kIni, "erste", "B"));
  EXPECT_FALSE(profile::KeyExists(kIni, "erste", "D"));  // only in the second "Erste"
}

// --- writing -----------------------------------------------------------------------

// Each case: the file before, one write, the exact bytes after.
TEST_F(ProfileTest, WriteChangesOnlyWhatItMust) {
  struct TCase {
    const char* fName;
    QByteArray fBefore;
    const char* fSection;
    const char* fKey;
    const char* fValue;
    QByteArray fAfter;
  };
  // From these cases: a replacement keeps the key's spelling and the text up to the old value, and
  // drops trailing blanks. A new key goes right after the last key line of the section, before
  // noise, blank lines and comments. A new section goes at the end. The file's line ends are kept,
  // and a missing final line end is added.
  const TCase cases[] = {
      {"replace keeps key spelling, blanks and other lines",
       "; head\r\n[Sec]\r\n  MyKey = old  \r\nother\r\n", "SEC", "mykey", "new",
       "; head\r\n[Sec]\r\n  MyKey = new\r\nother\r\n"},
      {"replace first key of first section", "[a]\r\nx=1\r\nx=2\r\n[a]\r\nx=3\r\n", "a", "x", "9",
       "[a]\r\nx=9\r\nx=2\r\n[a]\r\nx=3\r\n"},
      {"replace with empty value", "[a]\r\nx = 1\r\n", "a", "x", "", "[a]\r\nx =\r\n"},
      {"same value leaves the bytes as they are", "[a]\r\nx = 1\r\n", "a", "x", "1",
       "[a]\r\nx = 1\r\n"},
      {"new key after last key, before blank lines and comments",
       "[a]\r\nx=1\r\nnoise\r\n\r\n; about b\r\n[b]\r\ny=2\r\n", "A", "z", "3",
       "[a]\r\nx=1\r\nz=3\r\nnoise\r\n\r\n; about b\r\n[b]\r\ny=2\r\n"},
      {"new key in section without keys", "[a]\r\n; note\r\n[b]\r\n", "a", "x", "1",
       "[a]\r\nx=1\r\n; note\r\n[b]\r\n"},
      {"new key in first of two sections", "[a]\r\n[A]\r\nx=1\r\n", "a", "x", "2",
       "[a]\r\nx=2\r\n[A]\r\nx=1\r\n"},
      {"new key at end without final line end", "[a]\r\nx=1", "a", "y", "2",
       "[a]\r\nx=1\r\ny=2\r\n"},
      {"new section at the end", "[a]\r\nx=1\r\n\r\n", "b", "y", "2",
       "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n"},
      {"LF file stays LF", "[a]\nx=1", "b", "y", "2", "[a]\nx=1\n[b]\ny=2\n"},
      {"CR file stays CR", "[a]\rx=1\r", "a", "y", "2", "[a]\rx=1\ry=2\r"},
      {"names written trimmed, value as given", "", " S ", "\tk ", " \"v\" ",
       "[S]\r\nk= \"v\" \r\n"},
      {"NUL is an ordinary character", QByteArray("[a]\r\nn=\0\r\n", 10), "a", "x", "1",
       QByteArray("[a]\r\nn=\0\r\nx=1\r\n", 15)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fName);
    Put(c.fBefore);
    EXPECT_TRUE(profile::WriteString(kIni, c.fSection, c.fKey, c.fValue));
    EXPECT_EQ(Get(), c.fAfter);
  }
}

TEST_F(ProfileTest, SeveralKeysGoInOneWriteOrNotAtAll) {
  Put("[AUSGABE]\r\nLastZahlscheinPdfName=old.pdf\r\n[x]\r\n");
  // The first key is replaced in place and the second one is added right after it.
  EXPECT_TRUE(profile::WriteStrings(kIni, "AUSGABE",
                                    {{"LastZahlscheinPdfName", ""}, {"LastZahlscheinDate", "0"}},
                                    fs::TSync::Plain));
  EXPECT_EQ(Get(), "[AUSGABE]\r\nLastZahlscheinPdfName=\r\nLastZahlscheinDate=0\r\n[x]\r\n");
  // One bad key refuses the whole write.
  EXPECT_FALSE(profile::WriteStrings(kIni, "AUSGABE", {{"LastZahlscheinDate", "1"}, {"a=b", "2"}}));
  EXPECT_EQ(profile::ReadString(kIni, "AUSGABE", "LastZahlscheinDate", "d"), "0");
  EXPECT_TRUE(profile::WriteStrings(kIni, "NEU", {{"a", "1"}, {"b", "2"}}));
  EXPECT_EQ(profile::ReadString(kIni, "NEU", "b", "d"), "2");
}

TEST_F(ProfileTest, MissingFileIsCreatedOnlyInExistingDirectory) {
  // A created file gets CRLF line ends and keeps the section and key spelling as given.
  ASSERT_TRUE(profile::WriteString(kIni, "Zahlschein", "DruckNr", "4711"));
  EXPECT_EQ(Get(), "[Zahlschein]\r\nDruckNr=4711\r\n");
  EXPECT_EQ(profile::ReadString(kIni, "ZAHLSCHEIN", "drucknr", ""), "4711");

  // Each of these fails without creating anything: a missing directory, an unmapped drive, an
  // empty path and a path naming a directory.
  EXPECT_FALSE(profile::WriteString("C:\\FEHLT\\test.ini", "a", "x", "1"));
  EXPECT_FALSE(QFileInfo::exists(Native("FEHLT")));
  EXPECT_FALSE(profile::WriteString("Q:\\test.ini", "a", "x", "1"));  // unmapped drive
  EXPECT_FALSE(profile::WriteString("", "a", "x", "1"));
  EXPECT_FALSE(profile::WriteString("C:\\RORIDUZ", "a", "x", "1"));  // a directory
}

TEST_F(ProfileTest, InvalidNamesAndValuesAreRefused) {
  const QByteArray before = "[a]\r\nx=1\r\n";
  struct TCase {
    const char* fSection;
    const char* fKey;
    const char* fValue;
  };
  // Refused inputs: section names that are empty, blank, contain brackets or contain line breaks;
  // keys that are empty or blank, start with ; or [, or contain =, ] or line breaks; values with
  // any CR or LF.
  const TCase cases[] = {
      {"", "x", "1"},       {"  ", "x", "1"},       {"a]", "x", "1"},  {"[a", "x", "1"},
      {"a\r\nb", "x", "1"}, {"a", "", "1"},         {"a", " \t", "1"}, {"a", "=x", "1"},
      {"a", "x=y", "1"},    {"a", "[x]", "1"},      {"a", "x]", "1"},  {"a", ";x", "1"},
      {"a", "x\ny", "1"},   {"a", "x", "1\r\n[b]"}, {"a", "x", "1\r"}, {"a", "x", "\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.fSection) + " / " + c.fKey + " / " + c.fValue);
    Put(before);
    EXPECT_FALSE(profile::WriteString(kIni, c.fSection, c.fKey, c.fValue));
    EXPECT_EQ(Get(), before);
  }
  QFile::remove(Native("RORIDUZ/test.ini"));
  // With no file present, a refused write must not create one.
  EXPECT_FALSE(profile::WriteString(kIni, "a", "x", "1\n"));
  EXPECT_FALSE(Exists());
}

TEST_F(ProfileTest, ReadOnlyFileIsLeftAlone) {
  Put("[a]\r\nx=1\r\n");
  QFile::setPermissions(Native("RORIDUZ/test.ini"), QFile::ReadOwner);
  // Root can write regardless of permission bits, so the check would prove nothing there.
  if (QFileInfo(Native("RORIDUZ/test.ini")).isWritable()) GTEST_SKIP() << "running as root";
  EXPECT_FALSE(profile::WriteString(kIni, "a", "x", "2"));
  EXPECT_FALSE(profile::EraseKey(kIni, "a", "x"));
  EXPECT_EQ(Get(), "[a]\r\nx=1\r\n");
}

// Something that exists but cannot be read (here a pipe) is never written over.
TEST_F(ProfileTest, UnreadableFileIsLeftAlone) {
  const QByteArray pipe = QFile::encodeName(Native("RORIDUZ/test.ini"));
  ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
  // Held open at both ends, so no open of it can wait for a partner.
  const int fd = ::open(pipe.constData(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(profile::ReadString(kIni, "a", "x", "d"), "d");
  EXPECT_FALSE(profile::WriteString(kIni, "a", "x", "1"));
  EXPECT_FALSE(profile::EraseKey(kIni, "a", "x"));
  EXPECT_FALSE(profile::EraseSection(kIni, "a"));
  // The path must still be the FIFO, so no write replaced it with a regular file.
  struct stat st;
  ASSERT_EQ(::stat(pipe.constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ::close(fd);
}

TEST_F(ProfileTest, Erase) {
  const QByteArray before =
      "; top\r\n[a]\r\nx=1\r\nX=2\r\n[B]\r\ny=1\r\n; b's\r\n\r\n[c]\r\nz=1\r\n[b]\r\nw=1\r\n";
  struct TCase {
    const char* fName;
    bool fSection;  // erase the section, else the key
    const char* fSectionName;
    const char* fKey;
    QByteArray fAfter;
  };
  // EraseKey removes only the first match in the first section of the name, and leaves a key found
  // only in a later duplicate section alone. EraseSection removes every section of the name with
  // all its lines up to the next header, including the comment and the blank line after [B]. A
  // missing key or section returns true and leaves the file untouched.
  const TCase cases[] = {
      {"first key only", false, "A", "x",
       "; top\r\n[a]\r\nX=2\r\n[B]\r\ny=1\r\n; b's\r\n\r\n[c]\r\nz=1\r\n[b]\r\nw=1\r\n"},
      {"missing key", false, "a", "q", before},
      {"key only in a later duplicate section", false, "b", "w", before},
      {"every section of the name with all its lines", true, "b", "",
       "; top\r\n[a]\r\nx=1\r\nX=2\r\n[c]\r\nz=1\r\n"},
      {"missing section", true, "d", "", before},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fName);
    Put(before);
    EXPECT_TRUE(c.fSection ? profile::EraseSection(kIni, c.fSectionName)
                           : profile::EraseKey(kIni, c.fSectionName, c.fKey));
    EXPECT_EQ(Get(), c.fAfter);
  }
  QFile::remove(Native("RORIDUZ/test.ini"));
  // Erasing from a missing file succeeds and does not create the file.
  EXPECT_TRUE(profile::EraseKey(kIni, "a", "x"));
  EXPECT_TRUE(profile::EraseSection(kIni, "a"));
  EXPECT_FALSE(Exists());
}

// --- encodings ---------------------------------------------------------------------

TEST_F(ProfileTest, Utf16FileKeepsEncodingAndOtherLines) {
  const QString head = QString::fromUtf8("; Grüße\r\n[Kunde]\r\nName=Müller €\r\n");
  const QString tail = QString::fromUtf8("[Other]\r\nOrt=Zürich\r\n");
  auto utf16le = [](const QString& aText) {
    // The mark followed by the string's raw 16-bit units.
    return QByteArray("\xFF\xFE", 2) +
           QByteArray(reinterpret_cast<const char*>(aText.utf16()), aText.size() * 2);
  };
  Put(utf16le(head + tail));
  EXPECT_EQ(profile::ReadString(kIni, "kunde", "name", ""), QString::fromUtf8("Müller €"));
  ASSERT_TRUE(profile::WriteString(kIni, "Kunde", "Ort", QString::fromUtf8("Genève Ω")));
  // The new key goes after Name inside [Kunde]. The file stays UTF-16 with its mark, and the other
  // lines come back unchanged.
  EXPECT_EQ(Get(), utf16le(head + QString::fromUtf8("Ort=Genève Ω\r\n") + tail));
}

TEST_F(ProfileTest, Windows1252FileKeepsEncodingAndOtherLines) {
  const QByteArray head =
      "; Gr\xFC\xDF"
      "e\r\n[Kunde]\r\nName=\xE4\xF6\xFC\xE9\x80\r\n";
  const QByteArray tail = "Ort=Z\xFCrich\r\n";
  Put(head + "Betrag=1\r\n" + tail);
  EXPECT_EQ(profile::ReadString(kIni, "Kunde", "Name", ""), QString::fromUtf8("äöüé€"));
  ASSERT_TRUE(profile::WriteString(kIni, "Kunde", "Betrag", QString::fromUtf8("Ä 5 €")));
  // The new value fits 1252, so it is written as 1252 bytes and every other line keeps its bytes.
  EXPECT_EQ(Get(), head + "Betrag=\xC4 5 \x80\r\n" + tail);
}

TEST_F(ProfileTest, Windows1252FileBecomesUtf8WhenATextNoLongerFits) {
  Put("; Gr\xFC\xDF"
      "e\r\n[Kunde]\r\nName=\xE4\xF6\xFC\xE9\x80\r\n");
  ASSERT_TRUE(profile::WriteString(kIni, "Kunde", "Ort", QString::fromUtf8("Łódź")));
  const QByteArray after = Get();
  // Once one value cannot be written in 1252, the whole file comes out as UTF-8 without a mark,
  // old lines included, and the old values still read back the same.
  EXPECT_EQ(after, QString::fromUtf8("; Grüße\r\n[Kunde]\r\nName=äöüé€\r\nOrt=Łódź\r\n").toUtf8());
  EXPECT_EQ(profile::ReadString(kIni, "Kunde", "Name", ""), QString::fromUtf8("äöüé€"));
  EXPECT_EQ(profile::ReadString(kIni, "Kunde", "Ort", ""), QString::fromUtf8("Łódź"));
}

TEST_F(ProfileTest, Utf8FileStaysUtf8) {
  struct TCase {
    const char* fName;
    QByteArray fMark;
  };
  const TCase cases[] = {{"with mark", "\xEF\xBB\xBF"}, {"without mark", ""}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fName);
    Put(c.fMark + "[Kunde]\nName=M\xC3\xBCller\n");
    ASSERT_TRUE(profile::WriteString(kIni, "Kunde", "Ort", QString::fromUtf8("Zürich")));
    // The mark is kept when present and not added when absent. The LF line ends stay too.
    EXPECT_EQ(Get(), c.fMark + "[Kunde]\nName=M\xC3\xBCller\nOrt=Z\xC3\xBCrich\n");
  }
}

// --- hostile content ----------------------------------------------------------------

TEST_F(ProfileTest, HostileFilesDoNotBreakReadingOrWriting) {
  // A fixed seed makes the noise the same on every run.
  QRandomGenerator random(4711);
  QByteArray noise(qsizetype{64} * 1024, '\0');
  for (char& b : noise) b = static_cast<char>(random.bounded(256));
  struct TCase {
    const char* fName;
    QByteArray fData;
  };
  const TCase cases[] = {
      {"random bytes", noise},
      {"random bytes behind a UTF-16 mark", QByteArray("\xFF\xFE", 2) + noise + 'x'},
      {"random bytes behind a UTF-8 mark", QByteArray("\xEF\xBB\xBF") + noise},
      {"NUL bytes", QByteArray("[a\0]\r\nx\0=1\0\r\n\0", 14)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fName);
    Put(c.fData);
    EXPECT_EQ(profile::ReadString(kIni, "nirgends", "x", "d"), "d");
    // The results are not checked. These calls only have to return.
    profile::Sections(kIni);
    profile::Keys(kIni, "a");
    ASSERT_TRUE(profile::WriteString(kIni, "Neu", "Wert", "42"));
    EXPECT_EQ(profile::ReadString(kIni, "neu", "wert", ""), "42");
    EXPECT_TRUE(profile::EraseSection(kIni, "Neu"));
    EXPECT_FALSE(profile::KeyExists(kIni, "neu", "wert"));
  }
  // The big value is found and cut, and survives a write elsewhere.
  Put("[a]\r\nbig=" + QByteArray(qsizetype{10} * 1024 * 1024, 'x') + "\r\n");
  EXPECT_EQ(profile::ReadString(kIni, "a", "big", ""), QString(2047, 'x'));
  ASSERT_TRUE(profile::WriteString(kIni, "a", "y", "1"));
  // Worked size: "[a]\r\nbig=" is 9 bytes and the value's "\r\n" adds 2. The new "y=1\r\n" adds 5,
  // which gives the value's length plus 16, so the big value is written back whole.
  EXPECT_EQ(Get().size(), 10 * 1024 * 1024 + 16);
}

// --- a writer killed at any moment -------------------------------------------------

// The kill test starts this program again as writer; that run never reaches the tests.
const char* const kWriterVar = "LUMO_PROFILE_TEST_WRITER";
// Caps how long an orphaned writer runs if the test never kills it.
constexpr int kWriterRounds = 3000;  // bounds an orphaned writer

// Both ends carry the round number, and the middle is 200 + (round % 7) * 250 fill characters,
// switching between e and o. For round 3 that is "3:", 950 'o' and ":3". Values range from 200 to
// 1700 fill characters, so the file size changes from one write to the next.
QString WriterValue(int aRound) {
  const QChar fill = aRound % 2 == 0 ? 'e' : 'o';
  return QString::number(aRound) + ':' + QString(200 + (aRound % 7) * 250, fill) + ':' +
         QString::number(aRound);
}

// True when aValue is exactly what one write of WriterValue left.
bool IsWriterValue(const QString& aValue) {
  // Reads the round number before the first colon, rebuilds that round's value and compares it
  // whole. A value torn between two rounds, or cut short, fails.
  const qsizetype colon = aValue.indexOf(':');
  bool ok = false;
  const int round = aValue.left(colon).toInt(&ok);
  return ok && round >= 0 && aValue == WriterValue(round);
}

// This lambda runs during static initialization, before any test. When the variable is set, this
// run becomes the writer and ends through _Exit, which skips normal shutdown. "writing" is printed
// only after the first write has succeeded, so the parent knows a complete write exists before it
// kills. A failed write exits with status 2.
const bool kIsWriter = [] {
  const QString file = qEnvironmentVariable(kWriterVar);
  if (file.isEmpty()) return false;
  for (int round = 0; round < kWriterRounds; ++round) {
    if (!profile::WriteString(file, "Daten", "Wert", WriterValue(round))) std::_Exit(2);
    if (round == 0) {
      std::fputs("writing\n", stdout);
      std::fflush(stdout);
    }
  }
  std::_Exit(0);
}();

TEST_F(ProfileTest, KilledWriterLeavesOldOrNewFile) {
  // Enough text around the value that a torn file would show.
  QByteArray initial =
      "; Kopf\r\n[Anfang]\r\nA=1\r\n[Daten]\r\nWert=" + WriterValue(1).toLatin1() + "\r\n";
  for (int i = 0; i < 2000; ++i)
    initial += "Fuell" + QByteArray::number(i) + "=" + QByteArray(20, 'f') + "\r\n";
  initial += "[Ende]\r\nZ=26\r\n";
  Put(initial);

  // Seeded from the global generator, so each run kills at different moments.
  QRandomGenerator random(QRandomGenerator::global()->generate());
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    QProcess writer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kWriterVar, kIni);
    writer.setProcessEnvironment(environment);
    writer.start(QCoreApplication::applicationFilePath(), {});
    ASSERT_TRUE(writer.waitForStarted(10000));
    // Wait for the first complete write, then kill at a random moment.
    QDeadlineTimer deadline(20000);
    // Waits until the writer reports its first write, exits, or 20 s pass.
    while (!writer.canReadLine() && writer.state() == QProcess::Running && !deadline.hasExpired()) {
      writer.waitForReadyRead(100);
    }
    QThread::msleep(random.bounded(1, 60));
    // QProcess::kill sends SIGKILL, so the writer gets no chance to finish the write it is in.
    writer.kill();
    ASSERT_TRUE(writer.waitForFinished(10000));
    // If the line is missing, the writer's error output is shown to explain why.
    ASSERT_EQ(writer.readLine(), "writing\n") << writer.readAllStandardError().toStdString();
    EXPECT_EQ(writer.exitStatus(), QProcess::CrashExit);  // killed, not finished

    // The file must be whole after every kill. All three sections and the 2001 keys of Daten (Wert
    // plus 2000 fillers) must be present, and Wert must be exactly one complete writer value.
    EXPECT_EQ(profile::Sections(kIni), QStringList({"Anfang", "Daten", "Ende"}));
    EXPECT_EQ(profile::ReadString(kIni, "Anfang", "A", ""), "1");
    EXPECT_EQ(profile::ReadString(kIni, "Ende", "Z", ""), "26");
    EXPECT_EQ(profile::Keys(kIni, "Daten").size(), 2001);
    EXPECT_EQ(profile::ReadString(kIni, "Daten", "Fuell1999", ""), QString(20, 'f'));
    const QString value = profile::ReadString(kIni, "Daten", "Wert", "");
    EXPECT_TRUE(IsWriterValue(value))
        << value.left(40).toStdString() << "... (" << value.size() << ")";
  }
}

}  // namespace
