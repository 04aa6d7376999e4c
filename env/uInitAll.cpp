/*
 * Creates the non-visual members on construction and frees them on destruction; a throw during
 * creation sets status -5.
 */
#include "env/uInitAll.h"

#include "env/uLumo_Common.h"

TInitAll* gInitAll = nullptr;

TInitAll::TInitAll() {
  try {
    CreateMembers();
  } catch (...) {
    if (gLumo) gLumo->SetAppStatus(-5);
  }
}

TInitAll::~TInitAll() { FreeMembers(); }

void TInitAll::CreateMembers() {}

void TInitAll::FreeMembers() {}
