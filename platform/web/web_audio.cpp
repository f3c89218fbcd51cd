// Sound in a page: Web Audio plays the mixer's output.
//
// The device is an AudioContext with a ScriptProcessorNode of 2048 frames: the page calls its
// handler on the page's own thread, between frames, so the mixer runs on the same thread as the
// game and nothing needs locking (the lock entries stay empty). The handler asks the mixer for
// signed 16-bit stereo frames in WebAssembly memory and hands them to the two output channels.
//
// Browsers keep a new context suspended until the user has done something on the page; the first
// key or button press resumes it (web_events.cpp), and until then the context plays nothing and
// asks for nothing, so sounds started before it wait rather than play silently past their start.
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/sound_driver.h"
#include "platform/web/web_driver.h"

namespace {

std::vector<std::int16_t> mixed;

}  // namespace

// Called by the page's audio handler: `frames` stereo frames of the mixer's output, returned as
// the address of the interleaved samples.
extern "C" EMSCRIPTEN_KEEPALIVE std::int16_t* vantor_web_mix(int frames) {
  if (frames <= 0) return nullptr;
  mixed.assign(static_cast<std::size_t>(frames) * 2, 0);
  vantor::platform::SharedMixer().Mix(mixed.data(), static_cast<std::size_t>(frames));
  return mixed.data();
}

namespace vantor::platform::web {
namespace {

constexpr int kDeviceFrames = 2048;

// clang-format off
EM_JS(int, OpenAudioContext, (int deviceFrames), {
  const AudioContextType = window.AudioContext || window.webkitAudioContext;
  if (!AudioContextType) return 0;
  let context;
  try {
    context = new AudioContextType();
  } catch (e) {
    return 0;
  }
  const node = context.createScriptProcessor(deviceFrames, 0, 2);
  const audio = { context: context, node: node, framesMixed: 0, peak: 0 };
  node.onaudioprocess = (event) => {
    const left = event.outputBuffer.getChannelData(0);
    const right = event.outputBuffer.getChannelData(1);
    const frames = left.length;
    const address = Module["_vantor_web_mix"](frames);
    if (!address) { left.fill(0); right.fill(0); return; }
    const samples = HEAP16.subarray(address >> 1, (address >> 1) + frames * 2);
    let peak = audio.peak;
    for (let i = 0; i < frames; ++i) {
      const l = samples[2 * i], r = samples[2 * i + 1];
      left[i] = l / 32768;
      right[i] = r / 32768;
      const loudest = Math.max(Math.abs(l), Math.abs(r));
      if (loudest > peak) peak = loudest;
    }
    audio.peak = peak;
    audio.framesMixed += frames;
  };
  node.connect(context.destination);
  Module.vantorAudio = audio;
  return context.sampleRate | 0;
});

EM_JS(void, CloseAudioContext, (), {
  const audio = Module.vantorAudio;
  if (!audio) return;
  audio.node.onaudioprocess = null;
  audio.node.disconnect();
  audio.context.close();
  Module.vantorAudio = null;
});

EM_JS(void, ResumeAudioContext, (), {
  const audio = Module.vantorAudio;
  if (audio && audio.context.state === "suspended") audio.context.resume();
});
// clang-format on

bool open = false;

bool OpenDevice(std::uint32_t& rate) {
  if (open) return false;
  const int deviceRate = OpenAudioContext(kDeviceFrames);
  if (deviceRate <= 0) return false;
  rate = static_cast<std::uint32_t>(deviceRate);
  open = true;
  return true;
}

void CloseDevice() {
  if (!open) return;
  CloseAudioContext();
  open = false;
}

const SoundOps kSoundOps{.openDevice = OpenDevice, .closeDevice = CloseDevice};

}  // namespace

void ResumeSoundOnGesture() {
  if (open) ResumeAudioContext();
}

const SoundOps* SoundOperations() { return &kSoundOps; }

}  // namespace vantor::platform::web
