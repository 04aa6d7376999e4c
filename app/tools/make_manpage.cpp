// Writes the manual page zahlschein.1 from the table the help text is made of.
#include <QFile>
#include <cstdio>

#include "app/uProgramInfo.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_manpage OUTPUT\n");
    return 2;
  }
  QFile out(QString::fromLocal8Bit(argv[1]));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
  const QByteArray page = ProgramInfo::ManPage().toUtf8();
  return out.write(page) == page.size() && out.flush() ? 0 : 1;
}
