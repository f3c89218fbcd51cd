#pragma once
/// \file
/// The circle benchmark's sprites: one shared image and up to 1000 moving circles.

#include <cstdint>

#include "images/image.h"

/// One circle: where its sprite's top-left corner is, in frame pixels, and how far it moves per
/// frame.
struct Circle {
  float x;
  float y;
  float dx;
  float dy;
};

/// The sprite shared by every circle, and the circles themselves.
class CircleList {
 public:
  static constexpr std::int32_t kCapacity = 1000;

  CircleList();
  ~CircleList();
  CircleList(const CircleList&) = delete;
  CircleList& operator=(const CircleList&) = delete;

  /// Loads the sprite, prepared for masked drawing, and adds n circles at random positions with
  /// random velocities.
  void Load(std::int32_t n);
  /// Appends one circle while fewer than kCapacity are held; otherwise does nothing.
  void Add(float x, float y, float dx, float dy);
  /// Moves every circle by its velocity. Positions are never bounded: the drawing clips.
  void Move();
  /// Draws every circle, masked, at its position truncated toward zero.
  void Draw();

  Image image;
  std::int32_t count;
  Circle circle[kCapacity];
};
