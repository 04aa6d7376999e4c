#pragma once
// A print scheduler of the test's own: cupsd started as root in the
// foreground with a private configuration under a temporary directory,
// listening on a local socket there (and, when asked, on a loopback port),
// file devices allowed. While it runs,
// the client library and child processes talk to it (CUPS_SERVER).

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TPrivateCups {
 public:
  TPrivateCups();
  ~TPrivateCups();
  TPrivateCups(const TPrivateCups&) = delete;
  TPrivateCups& operator=(const TPrivateCups&) = delete;

  // Starts the scheduler and waits (10 s at most) until it answers.
  bool Start(QString& aError);
  // Before Start: also listen on the loopback address at a free port, as a
  // print server that other machines reach by name and port.
  void ListenOnLoopback();
  // "127.0.0.1:port" after ListenOnLoopback, for CUPS_SERVER or ServerName.
  QString LoopbackServer() const;
  // The local socket, for tools asked with -h.
  QString Socket() const { return fSocket; }
  // Stops it (5 s, then killed); the client stays pointed at the dead socket.
  void Stop();
  bool Running() const { return fProcess.state() == QProcess::Running; }

  // A queue printing into the file Output(aName); aPpd is the text of the
  // driver description (Latin-1), empty for a queue without one.
  bool AddQueue(const QString& aName, const QByteArray& aPpd, QString& aError);
  bool SetDefault(const QString& aName, QString& aError);
  QString Output(const QString& aQueue) const;
  // Every request the scheduler answered so far, one access-log line each:
  // the HTTP request, then for IPP the operation ("POST / ... CUPS-Get-Printers").
  QStringList Requests() const;
  // Waits (15 s at most) until every job is done; false when one failed or
  // the time ran out.
  bool WaitForJobs();
  // The attributes of a job as "name=value" lines (the test reads the options).
  QStringList JobAttributes(int aJob);

  // Driver descriptions for the tests: the given tray texts (Latin-1 here).
  static QByteArray Ppd(const QStringList& aTrayTexts);

  // The office the printing tests share: Start, then "Buero-Drucker" (trays
  // "Automatisch auswählen", "Fach 1", "Fach 2"), "Etiketten" (Oben, Unten, the
  // default) and "Ohne-Faecher" (no trays).
  bool StartOffice(QString& aError);

 private:
  bool Lpadmin(const QStringList& aArgs, QString& aError);
  QTemporaryDir fDir;
  QProcess fProcess;
  QString fSocket;
  int fPort = 0;
  QByteArray fOldServer;
  bool fHadServer = false;
};
