// The floor of a run: a program that loads exactly the shared libraries the
// program loads (bench/floor.cmake links them) and does nothing else, so that
// bench/figures.sh can give our run's own time as a share of it.
//   zahlschein_floor           constructs the widget application object, then ends
//   zahlschein_floor --bare    ends at once: loading the libraries only
#include <QApplication>
#include <cstring>

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--bare") == 0) return 0;
  const QApplication app(argc, argv);
  return 0;
}
