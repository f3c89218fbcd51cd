// The asteroids game's sounds (sounds.h).
#include "sounds.h"

#include <vantor.h>

#include <algorithm>

namespace asteroids {

namespace {

SoundX shotSound, largeBang, smallBang, shipLost, waveSound;
// The pulse, streamed from its WAV file and looped while a game is on.
MusicStream music;
// Set once by LoadSounds. PlayEvents checks it before it touches the music, so a game without
// pulse.wav still has its other sounds.
bool musicOpen = false;

// Turns a column in pixels into a stereo position: 0 gives -0.8, the middle at 320 gives 0, and
// 640 gives 0.8.
float Pan(int x) { return std::clamp(1.6f * static_cast<float>(x) / kWidth - 0.8f, -0.8f, 0.8f); }

}  // namespace

void LoadSounds(const std::string& folder) {
  shotSound.LoadWav((folder + "shot.wav").c_str());
  largeBang.LoadWav((folder + "bang_large.wav").c_str());
  smallBang.LoadWav((folder + "bang_small.wav").c_str());
  shipLost.LoadWav((folder + "ship_lost.wav").c_str());
  waveSound.LoadWav((folder + "wave.wav").c_str());
  musicOpen = music.Open((folder + "pulse.wav").c_str());
  if (musicOpen) {
    music.SetLooping(true);
    music.SetLevel(0.45f);
  }
}

void PlayEvents(const std::vector<Event>& events) {
  for (const Event& event : events) {
    switch (event.kind) {
      case EventKind::Fired:
        Vantor.PlayVoice(shotSound, 0.3f, Pan(event.x));
        break;
      case EventKind::RockBroken:
        // Only size 3 has the large bang. Sizes 2 and 1 share the small one and differ in level
        // alone, 0.6 against 0.45.
        if (event.size == 3) Vantor.PlayVoice(largeBang, 0.7f, Pan(event.x));
        else Vantor.PlayVoice(smallBang, event.size == 2 ? 0.6f : 0.45f, Pan(event.x));
        break;
      case EventKind::ShipLost:
        Vantor.PlayVoice(shipLost, 0.8f, Pan(event.x));
        break;
      case EventKind::Started:
        Vantor.PlayVoice(waveSound, 0.5f, 0.0f);
        if (musicOpen && !music.IsPlaying()) music.FadeIn(1.0f);
        break;
      case EventKind::WaveCleared:
        Vantor.PlayVoice(waveSound, 0.5f, 0.0f);
        break;
      case EventKind::Ended:
        // World sends Ended kEndSteps after the last ship is lost, so the pulse plays on under
        // that explosion before it fades.
        if (musicOpen) music.FadeOut(2.0f);
        break;
    }
  }
}

}  // namespace asteroids
