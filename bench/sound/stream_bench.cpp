// Music and overlapping plays against SDL_mixer, the peer a user of SDL would pick, in the same
// run; and OGG decoding against libvorbisfile.
//
//   mix     32 voices of 16-bit stereo sounds (one second each, played over and over) and one OGG
//           Vorbis stream (looped) mixed into ten seconds of 44100-frame stereo output, a
//           device's 1024 frames at a time. Ours: the mixer's voices and a MusicStream. The
//           peer: SDL_mixer's 32 channels (Mix_PlayChannel, looping) and its music
//           (Mix_LoadMUS, Mix_PlayMusic), its own mixing routine called just as the device
//           would call it, on this thread (the device is opened on SDL's dummy driver and
//           paused). Both at half level. Target: ours at most 0.5 × SDL_mixer's time.
//   decode  a 30-second stereo OGG file opened and decoded whole to 16-bit frames, 4096 at a
//           time: ours (the stream's decoder, stb_vorbis) against libvorbisfile's ov_read.
//           Target: ours at most 1.2 × libvorbisfile's time.
//
//   bench_stream [--rounds N] [google-benchmark flags]
// The sound files are made by sox in a memory-backed folder at the start.
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/interleaved.h"
#include "bench/sound/random_sources.h"
#include "platform/audio/mixer.h"
#include "platform/bootstrap/built_in_drivers.h"
#include "sound/music_stream.h"
#include "sound/stream_decoder.h"

namespace {

constexpr int kVoices = 32;
constexpr int kRate = 44100;
constexpr int kDeviceFrames = 1024;
constexpr int kOutputFrames = 10 * kRate;

std::string dir;
std::string Path(const char* name) { return dir + "/" + name; }

// The device SDL_mixer opens, and the routine it hands to SDL to fill the device.
SDL_AudioCallback peerCallback = nullptr;
void* peerUserdata = nullptr;

}  // namespace

// SDL_mixer opens its device through here: the routine it registers is kept, so that the
// benchmark can call it as the device would.
extern "C" SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired,
                                                 SDL_AudioSpec* obtained, int allowed) {
  using Open = SDL_AudioDeviceID (*)(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int);
  static const auto real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "SDL_OpenAudioDevice"));
  if (desired != nullptr) {
    peerCallback = desired->callback;
    peerUserdata = desired->userdata;
  }
  return real(device, iscapture, desired, obtained, allowed);
}

namespace {

std::vector<std::vector<std::int16_t>> Sources() { return bench::RandomStereoSources(kVoices, kRate); }

// A mix that came out silent measured nothing: the benchmark says so instead of giving a figure.
bool Silent(const std::int16_t* samples, std::size_t count) {
  return std::all_of(samples, samples + count, [](std::int16_t v) { return v == 0; });
}

void MixOurs(benchmark::State& state) {
  static const auto sources = Sources();
  vantor::platform::Mixer& mixer = vantor::platform::SharedMixer();
  mixer.SetOutputRate(kRate);
  std::vector<vantor::platform::MixerVoice> voices(kVoices);
  for (int i = 0; i < kVoices; ++i) {
    voices[i].data = sources[i].data();
    voices[i].frames = kRate;
    voices[i].format = vantor::platform::PcmFormat{kRate, 16, 2};
    vantor::platform::GainsFor(-602, 0, voices[i].gainLeft, voices[i].gainRight);
    mixer.Attach(&voices[i]);
  }
  MusicStream music;
  if (!music.Open(Path("music.ogg").c_str())) {
    state.SkipWithError("the stream did not open");
    return;
  }
  music.SetLooping(true);
  music.SetLevel(0.5f);
  std::vector<std::int16_t> out(kDeviceFrames * 2);
  for (auto _ : state) {
    music.Play();
    for (auto& voice : voices) {
      voice.position = 0;
      voice.playing = true;
    }
    for (int done = 0; done < kOutputFrames; done += kDeviceFrames) {
      // Each sound starts again as it ends, as SDL_mixer's looping channels do.
      for (auto& voice : voices) voice.playing = true;
      mixer.Mix(out.data(), kDeviceFrames);
      benchmark::DoNotOptimize(out.data());
    }
  }
  for (auto& voice : voices) mixer.Detach(&voice);
  if (Silent(out.data(), out.size())) state.SkipWithError("ours mixed silence");
}

SDL_AudioDeviceID peerDevice = 0;

bool OpenPeer() {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, kDeviceFrames, nullptr, 0) != 0) return false;
  // SDL_mixer's device is the one opened last; it is paused here, so only the benchmark fills it.
  for (SDL_AudioDeviceID id = 1; id < 16; ++id) {
    if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) {
      SDL_PauseAudioDevice(id, 1);
      peerDevice = id;
    }
  }
  return peerCallback != nullptr && peerDevice != 0;
}

void MixSdlMixer(benchmark::State& state) {
  static const auto sources = Sources();
  Mix_AllocateChannels(kVoices);
  std::vector<Mix_Chunk*> chunks;
  for (const auto& source : sources) {
    chunks.push_back(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(source.data())),
                                       static_cast<Uint32>(source.size() * 2)));
  }
  Mix_Music* music = Mix_LoadMUS(Path("music.ogg").c_str());
  if (music == nullptr) {
    state.SkipWithError(Mix_GetError());
    return;
  }
  Mix_Volume(-1, MIX_MAX_VOLUME / 2);
  Mix_VolumeMusic(MIX_MAX_VOLUME / 2);
  std::vector<std::uint8_t> out(kDeviceFrames * 4);
  for (auto _ : state) {
    SDL_LockAudioDevice(peerDevice);
    for (Mix_Chunk* chunk : chunks) Mix_PlayChannel(-1, chunk, -1);
    Mix_PlayMusic(music, -1);
    SDL_UnlockAudioDevice(peerDevice);
    for (int done = 0; done < kOutputFrames; done += kDeviceFrames) {
      SDL_LockAudioDevice(peerDevice);
      peerCallback(peerUserdata, out.data(), static_cast<int>(out.size()));
      SDL_UnlockAudioDevice(peerDevice);
      benchmark::DoNotOptimize(out.data());
    }
    SDL_LockAudioDevice(peerDevice);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    SDL_UnlockAudioDevice(peerDevice);
  }
  Mix_FreeMusic(music);
  for (Mix_Chunk* chunk : chunks) Mix_FreeChunk(chunk);
  if (Silent(reinterpret_cast<const std::int16_t*>(out.data()), out.size() / 2)) {
    state.SkipWithError("SDL_mixer mixed silence");
  }
}

void DecodeOurs(benchmark::State& state) {
  std::vector<std::int16_t> out(4096 * 2);
  for (auto _ : state) {
    std::string reason;
    auto decoder = vantor::sound::OpenStreamDecoder(Path("long.ogg").c_str(), reason);
    if (decoder == nullptr) {
      state.SkipWithError(reason.c_str());
      return;
    }
    std::int64_t frames = 0;
    for (std::int64_t got = 0; (got = decoder->Read(out.data(), 4096)) > 0;) frames += got;
    benchmark::DoNotOptimize(frames);
  }
}

void DecodeVorbisfile(benchmark::State& state) {
  std::vector<char> out(4096 * 4);
  for (auto _ : state) {
    OggVorbis_File file;
    if (ov_fopen(Path("long.ogg").c_str(), &file) != 0) {
      state.SkipWithError("libvorbisfile did not open the file");
      return;
    }
    long frames = 0;
    int section = 0;
    for (long got = 0; (got = ov_read(&file, out.data(), static_cast<int>(out.size()), 0, 2, 1, &section)) > 0;) {
      frames += got / 4;
    }
    ov_clear(&file);
    benchmark::DoNotOptimize(frames);
  }
}

bool Sox(const std::string& arguments) { return std::system(("sox -V1 " + arguments).c_str()) == 0; }

}  // namespace

int main(int argc, char** argv) {
  vantor::platform::RegisterBuiltInDrivers();
  const int rounds = bench::InitializeWithRounds(argc, argv, 7);

  std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  std::string pattern = base + "/vantor-bench-stream-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  dir = pattern;
  // Music-like content: a chord with a slow tremolo on one side, pink noise under a tone on the other.
  if (!Sox("-n -r 44100 -c 2 " + Path("music.ogg") + " synth 10 sine 220 pinknoise tremolo 3 40 vol 0.4") ||
      !Sox("-n -r 44100 -c 2 " + Path("long.ogg") + " synth 30 sine 220 pinknoise tremolo 3 40 vol 0.4")) {
    std::fprintf(stderr, "bench_stream: sox could not make the files\n");
    return 1;
  }
  if (!OpenPeer()) {
    std::fprintf(stderr, "bench_stream: SDL_mixer could not open its device: %s\n", Mix_GetError());
    return 1;
  }
  std::printf("Music streams, each group's members sampled in turn in each of %d rounds (load %s)\n", rounds,
              bench::LoadAverage().c_str());

  struct Pair {
    const char* title;
    void (*ours)(benchmark::State&);
    void (*peer)(benchmark::State&);
    const char* oursLabel;
    const char* peerLabel;
    double target;
  };
  const Pair pairs[] = {
      {"mix 32 voices + one OGG stream, 10 s of output", MixOurs, MixSdlMixer, "ours Mixer + MusicStream",
       "SDL_mixer channels + music", 0.5},
      {"decode a 30 s stereo OGG file", DecodeOurs, DecodeVorbisfile, "ours (stb_vorbis)", "libvorbisfile ov_read",
       1.2},
  };
  int met = 0;
  for (const Pair& p : pairs) {
    bench::Interleaved g(p.title, rounds, 0.3);
    const int ours = g.Add(std::string(p.title) + "/" + p.oursLabel, p.ours);
    const int peer = g.Add(std::string(p.title) + "/" + p.peerLabel, p.peer);
    g.Run(true);
    std::printf("\n%s (load %s before, %s after)\n", p.title, g.LoadBefore().c_str(), g.LoadAfter().c_str());
    g.PrintFigures();
    met += g.PrintRatio(ours, peer, p.target) ? 1 : 0;
    g.PrintRatioByOrder(ours, peer);
    std::fflush(stdout);
  }
  std::printf("\nTargets met: %d of 2; load average at end %s\n", met, bench::LoadAverage().c_str());
  Mix_CloseAudio();
  std::filesystem::remove_all(dir);
  benchmark::Shutdown();
  return 0;
}
