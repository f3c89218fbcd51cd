// The stream page: a game that starts the stream scene (stream_scene.h) in its initialize and
// then shows its stream's position each frame. The page's test resumes the sound with a key,
// waits for the audio output to have received the scene's first frames and holds their hash
// against the desktop's (stream_reference). Escape ends it.
#include <cstdio>

#include "tests/web/stream_scene.h"
#include "vantor.h"

namespace {

MusicStream music;
SoundX shot;

}  // namespace

void initialize() {
  Vantor.Initialize(0, 320, 240);
  const bool started = stream_scene::Start(music, shot, "music.ogg");
  std::printf("stream started %d length %lld rate %u\n", started ? 1 : 0, static_cast<long long>(music.GetLength()),
              music.GetRate());
  std::fflush(stdout);
}

void run() {
  Vantor.LockBackBuffer();
  Vantor.ClearScreen();
  Vantor.UnlockBackBuffer();
  char line[64];
  std::snprintf(line, sizeof line, "Position: %lld", static_cast<long long>(music.GetPosition()));
  Vantor.SetColor(255, 255, 255);
  Vantor.DrawText(10, 10, line);
  Vantor.ViewUpdate();
  if (Vantor.GetKey(0x1B) == 1) Vantor.Quit();
}
