#pragma once
// TInitAllVcl, the registry of the visual service objects (gInitAllVcl). It
// creates gLumoVcl and, while the status allows, the visual members; members
// arrive here as their units are built.

class TInitAllVcl {
public:
  TInitAllVcl();
  ~TInitAllVcl();
  TInitAllVcl(const TInitAllVcl&) = delete;
  TInitAllVcl& operator=(const TInitAllVcl&) = delete;

private:
  void CreateMembers();
};

extern TInitAllVcl* gInitAllVcl;
