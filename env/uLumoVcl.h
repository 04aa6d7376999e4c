#pragma once
// TLumoVcl (gLumoVcl): settles the environment's narrow font and offers a
// delay that keeps the windows alive and a font lookup.

#include <QString>

class TLumoVcl {
 public:
  TLumoVcl();
  ~TLumoVcl() = default;
  TLumoVcl(const TLumoVcl&) = delete;
  TLumoVcl& operator=(const TLumoVcl&) = delete;

  // Waits aMiliSec milliseconds while still handling window messages.
  void Delay(quint32 aMiliSec) const;
  // True when a font of that name is installed (case ignored); false on any error.
  bool SchriftExist(const QString& aSchrift) const;
};

extern TLumoVcl* gLumoVcl;
