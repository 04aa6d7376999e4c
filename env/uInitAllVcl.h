#pragma once
// TInitAllVcl, the registry of the visual service objects (gInitAllVcl). It
// sets the application's hint timing, creates gLumoVcl and, while the status
// allows, the visual members; members arrive here as their units are built.

class TAufruf;
class TFromSystem;
class TUtilVcl;
class TfmLumoMessage;

class TInitAllVcl {
 public:
  TInitAllVcl();
  ~TInitAllVcl();
  TInitAllVcl(const TInitAllVcl&) = delete;
  TInitAllVcl& operator=(const TInitAllVcl&) = delete;

  // The message window (no owner); released last, by the event loop.
  TfmLumoMessage* LumoMessage = nullptr;
  // File utilities and program launching; null when not created.
  TUtilVcl* UtilVcl = nullptr;
  TAufruf* Aufruf = nullptr;
  // System facts and folders; null when not created.
  TFromSystem* FromSystem = nullptr;

 private:
  void CreateMembers();
};

extern TInitAllVcl* gInitAllVcl;
