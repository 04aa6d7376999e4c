#pragma once
// TInitAll, the registry of the suite's non-visual service objects (gInitAll).
// Its constructor creates the members in a fixed order and, around that, runs
// the start-up checks; its destructor frees them in the reverse order given.
// Members arrive here as their units are built; a member not yet built is absent.

class TInitAll {
public:
  TInitAll();
  ~TInitAll();
  TInitAll(const TInitAll&) = delete;
  TInitAll& operator=(const TInitAll&) = delete;

private:
  void CreateMembers();
  void FreeMembers();
};

extern TInitAll* gInitAll;
