/*
 * Hands the command line to ZahlscheinMain::Run, whose result becomes the process exit code.
 */
#include "app/uZahlscheinMain.h"

int main(int argc, char** argv) { return ZahlscheinMain::Run(argc, argv); }
