#pragma once
// The peers a user would pick instead of our drawing calls, on the same scene: SDL2's software
// surfaces, pixman, SDL2_ttf, and memset/memcpy as the limit.

#include <benchmark/benchmark.h>

#include "bench/drawing/drawing_scene.h"

namespace bench {

enum class Where { kInside, kClipped };

void MemsetFrame(benchmark::State& state);
void SdlFillFrame(benchmark::State& state);
void SdlFillRects(benchmark::State& state, const Sprite& sprite);
void RowMemcpy(benchmark::State& state, const Sprite& sprite, Where where);
enum class SdlBlit { kPlain, kColourKey, kColourKeyRle, kBlendArgb, kAddArgb };
void SdlBlitSprite(benchmark::State& state, const Sprite& sprite, Where where, SdlBlit kind);
enum class PixmanOp { kSrc565, kOverArgb, kAdd565 };
void PixmanComposite(benchmark::State& state, const Sprite& sprite, Where where, PixmanOp op);
void TtfRenderAndBlit(benchmark::State& state, const char* text);

}  // namespace bench
