#pragma once
// Drawing with options and the shapes, ours and the peers': parts of a sprite sheet against
// whole sprites, rotated and scaled sprites against SDL2's software renderer (SDL_RenderCopyEx)
// and pixman's transformed composite, and lines, discs and triangles against the software
// renderer's SDL_RenderDrawLine and SDL_RenderGeometry. The same 800 × 500 5-6-5 frame, the same
// sprites and positions, 100 draws per iteration.

#include <benchmark/benchmark.h>

#include "bench/drawing/drawing_scene.h"

namespace bench {

// A masked sprite drawn whole, and the same pixels drawn as a tile of a sheet, its rows placed
// within their cache lines as the sprite's are (`alignedAsSprite`) or half a line from them.
void OursWholeSprite(benchmark::State& state, Sprite& sprite);
void OursSheetTile(benchmark::State& state, Sprite& sprite, bool alignedAsSprite);
// The whole sprite through DrawMaskedEx with default options: what the options cost on their own.
void OursWholeWithOptions(benchmark::State& state, Sprite& sprite);

// Turned by `angle` degrees about its middle and scaled by `scale`, 100 times, inside the frame.
void OursTurned(benchmark::State& state, Sprite& sprite, float angle, float scale);
void SdlCopyEx(benchmark::State& state, const Sprite& sprite, float angle, float scale);
void PixmanTurned(benchmark::State& state, const Sprite& sprite, float angle, float scale);

// 100 lines, 100 discs of radius 24, 100 triangles, at fixed random places in the frame.
void OursLines(benchmark::State& state);
void SdlLines(benchmark::State& state);
void OursDiscs(benchmark::State& state);
void SdlDiscs(benchmark::State& state);
void OursTriangles(benchmark::State& state);
void SdlTriangles(benchmark::State& state);

}  // namespace bench
