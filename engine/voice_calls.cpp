// The engine's overlapping plays (the voice pool) and its play at a linear level.
#include "engine/windx.h"
#include "platform/api/dsound.h"
#include "sound/sound_buffer.h"
#include "sound/soundx.h"
#include "sound/voice_pool.h"

std::int32_t WinDX::PlayVoice(SoundX& sound, float level, float pan) {
  if (!soundReady) return -1;
  // Asked before the fill and kept, so the pool still learns that the samples changed if filling
  // settles the question.
  const bool refresh = sound.NeedsReload();
  if (refresh) FillSoundBuffer(sound);
  return vantor::sound::SharedVoicePool().Play(sound, refresh, level, pan);
}

// The voice calls from here on skip the `soundReady` test: the pool alone judges the handle, even
// the -1 of a refused play.
void WinDX::SetVoiceLevel(std::int32_t voice, float level) { vantor::sound::SharedVoicePool().SetLevel(voice, level); }

void WinDX::SetVoicePan(std::int32_t voice, float pan) { vantor::sound::SharedVoicePool().SetPan(voice, pan); }

void WinDX::StopVoice(std::int32_t voice) { vantor::sound::SharedVoicePool().Stop(voice); }

bool WinDX::VoicePlaying(std::int32_t voice) { return vantor::sound::SharedVoicePool().Playing(voice); }

void WinDX::PlaySoundAtLevel(SoundX& sound, bool resume, float level, float pan) {
  if (!soundReady) return;
  if (sound.NeedsReload()) FillSoundBuffer(sound);
  // Filling may leave the sound without a usable buffer, so index, list and entry are checked
  // before use.
  if (sound.bufferIndex < 0 || sound.bufferIndex >= soundCount || soundBuffers == nullptr) return;
  IDirectSoundBuffer* buffer = soundBuffers[sound.bufferIndex];
  if (buffer == nullptr) return;
  if (!resume) buffer->SetCurrentPosition(0);
  // Set before `Play`, so the first samples already have the new level: 0.5 becomes about -602, or
  // 6 dB down.
  buffer->SetVolume(vantor::sound::VolumeOfLevel(level));
  buffer->SetPan(vantor::sound::PanOf(pan));
  // Flags of 0 mean no looping.
  buffer->Play(0, 0, 0);
}
