#pragma once
// Sound output: tone sequences played synchronously. The output is replaceable,
// so tests can record what would be played. The real one synthesises pure
// tones and plays them on ALSA's default device; without a device it is silent.

#include <QList>
#include <QString>

namespace sys {

struct TTone {
  bool MessageSound = false;  // the system's standard message sound instead of a tone
  int Frequency = 0;          // Hz
  int MiliSec = 0;            // length of the tone
  int Pause = 0;              // silence after it, ms
  bool operator==(const TTone&) const = default;
};

class TSoundOut {
 public:
  virtual ~TSoundOut() = default;
  // Returns when the sequence has finished (message sounds do not wait).
  virtual void Play(const QList<TTone>& aSequence) = 0;
};

// The output in use; the ALSA one unless replaced.
TSoundOut* SoundOut();
// Replaces the output (not owned); null returns to the ALSA one.
void SetSoundOut(TSoundOut* aOut);

// Signed 16-bit mono samples at aRate for one tone followed by its pause.
QList<qint16> SynthesizeTone(int aFrequency, int aMiliSec, int aPause, int aRate);

}  // namespace sys
