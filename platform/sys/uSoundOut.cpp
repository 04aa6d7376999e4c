#include "platform/sys/uSoundOut.h"

#include <alsa/asoundlib.h>

#include <cmath>
#include <optional>

#include "platform/rtl/uLibrary.h"
#include "platform/rtl/uRtl.h"
#include "platform/sys/uSys.h"

namespace sys {

namespace {

constexpr int cRate = 44100;
constexpr double cAmplitude = 0.3 * 32767;

// ALSA is loaded at the first tone, not at the program's start: most runs
// play none. These are the functions we call.
// clang-format off
#define ALSA_FUNCTIONS(X) \
  X(snd_pcm_open) X(snd_pcm_nonblock) X(snd_pcm_set_params) X(snd_pcm_writei) \
  X(snd_pcm_recover) X(snd_pcm_drain) X(snd_pcm_close)
// clang-format on

struct TAlsaApi {
  ALSA_FUNCTIONS(RTL_FUNCTION_POINTER)
};

// Null when the library is missing or lacks a function: the tones are then
// silent, and the cause is logged once.
const TAlsaApi* Alsa() {
  static const std::optional<TAlsaApi> api = [] {
    TAlsaApi alsa;
    const rtl::TFehler fehler =
        rtl::OpenLibrary("libasound.so.2", "Tonbibliothek", "libasound2",
                         rtl::TFehler::TArt::Intern, [&](rtl::TSymbols& aSymbols) {
#define ALSA_RESOLVE(f) aSymbols.Get(alsa.f, #f);
                           ALSA_FUNCTIONS(ALSA_RESOLVE)
#undef ALSA_RESOLVE
                         });
    if (fehler) rtl::LogFailure(fehler.Wo().toUtf8().constData(), fehler.Text());
    return fehler ? std::nullopt : std::optional<TAlsaApi>(alsa);
  }();
  return api ? &*api : nullptr;
}

class TAlsaOut : public TSoundOut {
 public:
  void Play(const QList<TTone>& aSequence) override {
    QList<qint16> samples;
    auto flush = [&] {
      Write(samples);
      samples.clear();
    };
    for (const TTone& t : aSequence) {
      if (t.MessageSound) {
        flush();
        sys::Beep();
        samples += SynthesizeTone(0, 0, t.Pause, cRate);
        continue;
      }
      samples += SynthesizeTone(t.Frequency, t.MiliSec, t.Pause, cRate);
    }
    flush();
  }

 private:
  // Opens the default device for this sequence only; no device means silence.
  static void Write(const QList<qint16>& aSamples) {
    if (aSamples.isEmpty()) return;
    const TAlsaApi* alsa = Alsa();
    if (!alsa) return;
    snd_pcm_t* pcm = nullptr;
    if (alsa->snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return;
    alsa->snd_pcm_nonblock(pcm, 0);
    if (alsa->snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, cRate,
                                 1, 100000) == 0) {
      const qint16* p = aSamples.constData();
      snd_pcm_uframes_t left = snd_pcm_uframes_t(aSamples.size());
      while (left > 0) {
        snd_pcm_sframes_t n = alsa->snd_pcm_writei(pcm, p, left);
        if (n < 0) n = alsa->snd_pcm_recover(pcm, int(n), 1);
        if (n < 0) break;
        p += n;
        left -= snd_pcm_uframes_t(n);
      }
      alsa->snd_pcm_drain(pcm);
    }
    alsa->snd_pcm_close(pcm);
  }
};

TSoundOut* gReplaced = nullptr;

}  // namespace

TSoundOut* SoundOut() {
  static TAlsaOut alsa;
  return gReplaced ? gReplaced : &alsa;
}

void SetSoundOut(TSoundOut* aOut) { gReplaced = aOut; }

QList<qint16> SynthesizeTone(int aFrequency, int aMiliSec, int aPause, int aRate) {
  QList<qint16> out;
  const int toneSamples = aFrequency > 0 ? std::max(0, aMiliSec) * aRate / 1000 : 0;
  const int pauseSamples = std::max(0, aPause) * aRate / 1000;
  out.reserve(toneSamples + pauseSamples);
  // Short fades at both ends keep the tone from clicking.
  const int fade = std::min(toneSamples / 4, aRate / 500);
  for (int i = 0; i < toneSamples; ++i) {
    double gain = 1.0;
    if (fade > 0 && i < fade) gain = double(i) / fade;
    if (fade > 0 && toneSamples - 1 - i < fade) gain = double(toneSamples - 1 - i) / fade;
    const double v = std::sin(2 * M_PI * aFrequency * i / aRate) * cAmplitude * gain;
    out.append(qint16(std::lround(v)));
  }
  out.resize(out.size() + pauseSamples, 0);
  return out;
}

}  // namespace sys
