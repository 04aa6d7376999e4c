#pragma once
// TInitAllVcl, the registry of the visual service objects (gInitAllVcl). It
// sets the application's hint timing, creates gLumoVcl and, while the status
// allows, the visual members; members arrive here as their units are built.

class TAufruf;
class TFromSystem;
class TUtilVcl;
#include <QPointer>

class TfmLumoMessage;

class TInitAllVcl {
 public:
  TInitAllVcl();
  ~TInitAllVcl();
  TInitAllVcl(const TInitAllVcl&) = delete;
  TInitAllVcl& operator=(const TInitAllVcl&) = delete;

  // The message window (no owner), made at its first use: building it costs more
  // than the rest of the registry, and an automatic run shows no message. It is
  // the message sink while the members live. Null when the members were not
  // created. Released last, by the event loop.
  TfmLumoMessage* LumoMessage();
  // File utilities and program launching; null when not created.
  TUtilVcl* UtilVcl = nullptr;
  TAufruf* Aufruf = nullptr;
  // System facts and folders; null when not created.
  TFromSystem* FromSystem = nullptr;

 private:
  void CreateMembers();

  bool fMitMeldung = false;
  bool fSinkInstalled = false;
  QPointer<TfmLumoMessage> fLumoMessage;
};

extern TInitAllVcl* gInitAllVcl;
