// Sound in a page: Web Audio plays the mixer's output.
//
// Where the browser has it, the output is an AudioWorklet: its processor runs on the browser's
// audio thread and plays frames from a queue, and the page's thread fills the queue from the
// mixer (a piece of kMixFrames at a time, up to kQueueFrames ahead) each time the processor says
// it has played some. Where it has not, or the worklet cannot be loaded, the output is a
// ScriptProcessorNode of 2048 frames whose handler asks the mixer directly. Either way the mixer
// runs on the page's own thread, between frames, as the game does, so nothing needs locking (the
// lock entries stay empty). Both outputs count the frames they received and keep an FNV-1a hash
// of the first kHashFrames frames' samples (the worklet on its own thread, as they arrive), in
// `Module.vantorAudio.received` and `.receivedHash`, so that a test can hold what the output
// received against the desktop's mixer.
//
// Browsers keep a new context suspended until the user has done something on the page; the first
// key or button press resumes it (web_events.cpp), and until then the context plays nothing and
// the mixer is not asked for anything, so sounds started before it wait rather than play silently
// past their start.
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
constexpr int kMixFrames = 1024;
constexpr int kQueueFrames = 4096;
constexpr int kHashFrames = 65536;

// clang-format off
EM_JS(int, OpenAudioContext, (int deviceFrames, int mixFrames, int queueFrames, int hashFrames), {
  const AudioContextType = window.AudioContext || window.webkitAudioContext;
  if (!AudioContextType) return 0;
  let context;
  try {
    context = new AudioContextType();
  } catch (e) {
    return 0;
  }
  const audio = { context: context, node: null, path: "starting", framesMixed: 0, peak: 0, received: 0,
                  receivedHash: 2166136261, hashFrames: hashFrames, queued: 0, closed: false };
  // Frames of the mixer's output, measured; the script processor, which plays them itself,
  // counts and hashes them here, the worklet where it receives them.
  const mix = (frames) => {
    const address = Module["_vantor_web_mix"](frames);
    if (!address) return null;
    const samples = HEAP16.subarray(address >> 1, (address >> 1) + frames * 2);
    let peak = audio.peak;
    for (let i = 0; i < frames * 2; ++i) {
      const v = samples[i];
      const loud = v < 0 ? -v : v;
      if (loud > peak) peak = loud;
    }
    audio.peak = peak;
    audio.framesMixed += frames;
    if (audio.path === "script-processor") {
      let hash = audio.receivedHash;
      const hashed = Math.max(0, Math.min(frames, audio.hashFrames - audio.received)) * 2;
      for (let i = 0; i < hashed; ++i) hash = Math.imul(hash ^ (samples[i] & 0xFFFF), 16777619) >>> 0;
      audio.receivedHash = hash;
      audio.received += frames;
    }
    return samples;
  };
  const useScriptProcessor = () => {
    const node = context.createScriptProcessor(deviceFrames, 0, 2);
    node.onaudioprocess = (event) => {
      const left = event.outputBuffer.getChannelData(0);
      const right = event.outputBuffer.getChannelData(1);
      const samples = mix(left.length);
      if (!samples) { left.fill(0); right.fill(0); return; }
      for (let i = 0; i < left.length; ++i) {
        left[i] = samples[2 * i] / 32768;
        right[i] = samples[2 * i + 1] / 32768;
      }
    };
    node.connect(context.destination);
    audio.node = node;
    audio.path = "script-processor";
  };
  // Keeps the worklet's queue full while the context runs.
  const topUp = () => {
    if (audio.closed || audio.path !== "worklet" || context.state !== "running") return;
    while (audio.queued < queueFrames) {
      const samples = mix(mixFrames);
      if (!samples) return;
      const copy = new Int16Array(samples);
      audio.node.port.postMessage(copy, [copy.buffer]);
      audio.queued += mixFrames;
    }
  };
  const processor = `
    class VantorOutput extends AudioWorkletProcessor {
      constructor() {
        super();
        this.queue = [];
        this.offset = 0;
        this.played = 0;
        this.received = 0;
        this.hash = 2166136261;
        this.port.onmessage = (event) => {
          const piece = event.data;
          const hashed = Math.max(0, Math.min(piece.length, (HASH_FRAMES - this.received) * 2));
          let hash = this.hash;
          for (let i = 0; i < hashed; ++i) hash = Math.imul(hash ^ (piece[i] & 0xFFFF), 16777619) >>> 0;
          this.hash = hash;
          this.received += piece.length / 2;
          this.queue.push(piece);
        };
      }
      process(inputs, outputs) {
        const left = outputs[0][0];
        const right = outputs[0].length > 1 ? outputs[0][1] : null;
        for (let i = 0; i < left.length; ++i) {
          let l = 0, r = 0;
          if (this.queue.length > 0) {
            const piece = this.queue[0];
            l = piece[this.offset] / 32768;
            r = piece[this.offset + 1] / 32768;
            this.offset += 2;
            if (this.offset >= piece.length) { this.queue.shift(); this.offset = 0; }
            this.played += 1;
          }
          left[i] = l;
          if (right) right[i] = r;
        }
        if (this.played >= REPORT_FRAMES) {
          this.port.postMessage({ played: this.played, received: this.received, hash: this.hash });
          this.played = 0;
        }
        return true;
      }
    }
    registerProcessor("vantor-output", VantorOutput);`.replace("REPORT_FRAMES", String(mixFrames / 2)).replace("HASH_FRAMES", String(hashFrames));
  // A page may ask for the older output (`?vantor-audio=script-processor`), to try it out.
  const asked = new URLSearchParams(window.location.search).get("vantor-audio");
  const worklet = context.audioWorklet;
  if (worklet && typeof AudioWorkletNode !== "undefined" && asked !== "script-processor") {
    const url = URL.createObjectURL(new Blob([processor], { type: "application/javascript" }));
    worklet.addModule(url).then(() => {
      URL.revokeObjectURL(url);
      if (audio.closed) return;
      const node = new AudioWorkletNode(context, "vantor-output",
                                        { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2] });
      node.port.onmessage = (event) => {
        audio.queued -= event.data.played;
        audio.received = event.data.received;
        audio.receivedHash = event.data.hash;
        topUp();
      };
      node.connect(context.destination);
      audio.node = node;
      audio.path = "worklet";
      topUp();
    }).catch(() => {
      if (!audio.closed) useScriptProcessor();
    });
    context.addEventListener("statechange", topUp);
  } else {
    useScriptProcessor();
  }
  Module.vantorAudio = audio;
  return context.sampleRate | 0;
});

EM_JS(void, CloseAudioContext, (), {
  const audio = Module.vantorAudio;
  if (!audio) return;
  audio.closed = true;
  if (audio.node) {
    if (audio.path === "worklet") audio.node.port.onmessage = null;
    else audio.node.onaudioprocess = null;
    audio.node.disconnect();
  }
  audio.context.close();
  Module.vantorAudio = null;
});

EM_JS(void, ResumeAudioContext, (), {
  const audio = Module.vantorAudio;
  // A program that ends right after the gesture closes the context before it resumed: the
  // resume is then refused, which is no fault of the page's.
  if (audio && audio.context.state === "suspended") audio.context.resume().catch(() => {});
});
// clang-format on

bool open = false;

bool OpenDevice(std::uint32_t& rate) {
  if (open) return false;
  const int deviceRate = OpenAudioContext(kDeviceFrames, kMixFrames, kQueueFrames, kHashFrames);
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
