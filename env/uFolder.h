#pragma once
// TFolderFromSystem: two of the system's special folders, as suite paths when
// they lie on a mapped drive, else as the system gives them.

#include <QString>

class TFolderFromSystem {
 public:
  // The user's downloads folder (XDG user directories); the desktop when
  // there is none; empty when neither is known.
  QString DirectoryDownloads() const;
  // Where programs of third parties live; empty when it is missing.
  QString DirectoryProgramDritte() const;
};
