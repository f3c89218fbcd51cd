// The pool of voices behind overlapping plays.
#include "sound/voice_pool.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "base/debugger.h"
#include "sound/device_lock.h"
#include "sound/sound_buffer.h"
#include "sound/soundx.h"

namespace vantor::sound {

std::int32_t VolumeOfLevel(float level) {
  // The negated test also catches NaN, which fails every comparison. A level of 0.5 passes both
  // tests and gives lround(-602.06) = -602.
  if (!(level > 0.00001f)) return -10000;
  if (level >= 1.0f) return 0;
  return static_cast<std::int32_t>(std::lround(2000.0 * std::log10(static_cast<double>(level))));
}

VoicePool::VoicePool() {
  DeviceLock lock;
  // The mixer is given the address of a voice inside slots_, so the pool must stay in place until
  // the destructor detaches them.
  for (Slot& slot : slots_) platform::SharedMixer().Attach(&slot.voice);
}

VoicePool::~VoicePool() {
  DeviceLock lock;
  for (Slot& slot : slots_) platform::SharedMixer().Detach(&slot.voice);
}

VoicePool::Slot* VoicePool::SlotOf(std::int32_t handle) {
  // Play's -1 ends here, before the remainder could become a negative index. Handle 35 means slot
  // 3, generation 1, and it matches only until that slot is played again.
  if (handle < 0) return nullptr;
  Slot& slot = slots_[handle % kVoiceCount];
  return slot.generation == handle / kVoiceCount ? &slot : nullptr;
}

// Copies are found by the sound's address. A sound that cannot be played gets a copy with 0
// frames, which is kept like any other and makes Play return -1 until a refresh.
std::shared_ptr<const VoicePool::Samples> VoicePool::SamplesOf(const SoundX& sound, bool refresh) {
  auto found = std::find_if(copies_.begin(), copies_.end(), [&](const auto& copy) { return copy->sound == &sound; });
  if (found != copies_.end() && !refresh) return *found;
  auto made = std::make_shared<Samples>();
  made->sound = &sound;
  const std::uint32_t frameBytes = static_cast<std::uint32_t>(sound.bits / 8) * sound.channels;
  if (sound.data != nullptr && sound.bytes > 0 && frameBytes > 0 && (sound.bits == 8 || sound.bits == 16) &&
      sound.rate > 0) {
    made->frames = static_cast<std::uint32_t>(sound.bytes) / frameBytes;
    // Rounded up to whole 16-bit units: three 8-bit mono frames are 3 bytes and need 2 units.
    made->block.resize((static_cast<std::size_t>(made->frames) * frameBytes + 1) / 2);
    std::memcpy(made->block.data(), sound.data, static_cast<std::size_t>(made->frames) * frameBytes);
    made->format = platform::PcmFormat{sound.rate, sound.bits, sound.channels};
  }
  // Voices still playing the old copy keep it alive through their own reference.
  if (found != copies_.end()) {
    *found = made;
  } else {
    copies_.push_back(made);
  }
  return made;
}

// Both gains depend on level and pan together, so the slot remembers each and a change to one
// recomputes both. Callers hold the DeviceLock.
void VoicePool::ApplyGains(Slot& slot) {
  std::int32_t left = 0;
  std::int32_t right = 0;
  platform::GainsFor(VolumeOfLevel(slot.level), PanOf(std::clamp(slot.pan, -1.0f, 1.0f)), left, right);
  slot.voice.gainLeft = left;
  slot.voice.gainRight = right;
}

std::int32_t VoicePool::Play(SoundX& sound, bool refresh, float level, float pan) {
  // Allocation and copying are done before the lock is taken.
  std::shared_ptr<const Samples> samples = SamplesOf(sound, refresh);
  if (samples->frames == 0) return -1;
  DeviceLock lock;
  Slot* chosen = nullptr;
  for (Slot& slot : slots_) {
    // Among idle voices the one started longest ago wins, so handles of recently ended plays stay
    // valid longer. Voices not yet used have started 0 and go first.
    if (!slot.voice.playing && (chosen == nullptr || slot.started < chosen->started)) chosen = &slot;
  }
  if (chosen == nullptr) {
    chosen = &slots_[0];
    for (Slot& slot : slots_) {
      if (slot.started < chosen->started) chosen = &slot;
    }
    const std::string line = "WinDX::PlayVoice: all " + std::to_string(kVoiceCount) +
                             " voices are playing; the oldest play (voice " +
                             std::to_string(chosen - slots_) + ") was stopped for the new one.\n";
    DebugLog.Write(line.c_str(), "");
  }
  Slot& slot = *chosen;
  // The mask keeps 26 bits, so the largest handle, 0x3FFFFFF × 32 + 31, is exactly 2^31 - 1 and
  // never turns negative.
  slot.generation = (slot.generation + 1) & 0x3FFFFFF;
  slot.started = ++plays_;
  // This may free the block that voice.data still points to, so the lock must be held until data
  // and frames are replaced below.
  slot.samples = std::move(samples);
  slot.level = level;
  slot.pan = pan;
  slot.voice.data = slot.samples->block.data();
  slot.voice.frames = slot.samples->frames;
  slot.voice.format = slot.samples->format;
  slot.voice.position = 0;
  ApplyGains(slot);
  slot.voice.playing = true;
  return static_cast<std::int32_t>(slot.generation * kVoiceCount + (chosen - slots_));
}

void VoicePool::SetLevel(std::int32_t handle, float level) {
  Slot* slot = SlotOf(handle);
  if (slot == nullptr) return;
  DeviceLock lock;
  slot->level = level;
  ApplyGains(*slot);
}

void VoicePool::SetPan(std::int32_t handle, float pan) {
  Slot* slot = SlotOf(handle);
  if (slot == nullptr) return;
  DeviceLock lock;
  slot->pan = pan;
  ApplyGains(*slot);
}

void VoicePool::Stop(std::int32_t handle) {
  Slot* slot = SlotOf(handle);
  if (slot == nullptr) return;
  DeviceLock lock;
  // The slot keeps its generation and samples, so the handle still resolves and the copy stays in
  // memory until the slot's next play.
  slot->voice.playing = false;
}

bool VoicePool::Playing(std::int32_t handle) {
  Slot* slot = SlotOf(handle);
  if (slot == nullptr) return false;
  DeviceLock lock;
  return slot->voice.playing;
}

void VoicePool::Forget(const SoundX& sound) {
  {
    DeviceLock lock;
    for (Slot& slot : slots_) {
      // Only addresses are compared; the sound itself is not read.
      if (slot.samples != nullptr && slot.samples->sound == &sound) slot.voice.playing = false;
    }
  }
  // Without this, a later sound created at the same address would be given the old samples.
  copies_.erase(std::remove_if(copies_.begin(), copies_.end(), [&](const auto& copy) { return copy->sound == &sound; }),
                copies_.end());
}

void VoicePool::StopAll() {
  DeviceLock lock;
  for (Slot& slot : slots_) slot.voice.playing = false;
}

namespace {

// Made on the first overlapping play and never destroyed: sounds that are globals of the game
// end after every static of the library, and still tell the pool.
VoicePool* sharedPool = nullptr;

}  // namespace

VoicePool& SharedVoicePool() {
  if (sharedPool == nullptr) sharedPool = new VoicePool;
  return *sharedPool;
}

void ForgetPlaysOf(const SoundX& sound) {
  // Going through SharedVoicePool() here would build a pool just to forget a sound.
  if (sharedPool != nullptr) sharedPool->Forget(sound);
}

}  // namespace vantor::sound
