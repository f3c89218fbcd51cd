// The bunnymark in SFML 2.5 as its users write it: one sf::Sprite moved and drawn a bunny, the
// frame shown with display(), vertical sync and the frame-rate limit off.
#include <SFML/Graphics.hpp>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench/bunnymark/bunny_rule.h"
#include "bench/bunnymark/gl_renderer.h"

int main() {
  sf::RenderWindow window(sf::VideoMode(bunnymark::kWidth, bunnymark::kHeight), "bunnymark (SFML)",
                          sf::Style::Titlebar | sf::Style::Close);
  window.setVerticalSyncEnabled(false);
  window.setFramerateLimit(0);
  std::printf("bunnymark_sfml: %s\n", bunnymark::DescribeOpenGl().c_str());

  sf::Image image;
  image.create(bunnymark::kSpriteWidth, bunnymark::kSpriteHeight, sf::Color::Transparent);
  for (int y = 0; y < bunnymark::kSpriteHeight; ++y) {
    for (int x = 0; x < bunnymark::kSpriteWidth; ++x) {
      if (!bunnymark::SpriteOpaque(x, y)) continue;
      const bunnymark::Rgb c = bunnymark::SpriteColour(x, y);
      image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), sf::Color(c.r, c.g, c.b));
    }
  }
  sf::Texture texture;
  if (!texture.loadFromImage(image)) return 1;
  sf::Sprite sprite(texture);

  bunnymark::World world;
  bunnymark::Growth growth;
  world.Add(100);
  using Clock = std::chrono::steady_clock;
  Clock::time_point last{};
  long frames = 0;
  bool done = false, ok = false;
  std::string check;
  while (!done && window.isOpen()) {
    sf::Event event;
    while (window.pollEvent(event)) {
    }
    const Clock::time_point now = Clock::now();
    if (frames >= 1) {
      const long add = growth.AfterFrame(std::chrono::duration<double>(now - last).count(), world.Count());
      if (add < 0) done = true;
      if (add > 0) world.Add(add);
    }
    last = now;
    if (!done) world.Step();
    window.clear(sf::Color::Black);
    for (const bunnymark::Bunny& b : world.Bunnies()) {
      sprite.setPosition(static_cast<float>(static_cast<int>(b.x)), static_cast<float>(static_cast<int>(b.y)));
      window.draw(sprite);
    }
    if (done) {
      // The frame's pixel under the top bunny's eye, read back before it is shown.
      sf::Texture shot;
      shot.create(bunnymark::kWidth, bunnymark::kHeight);
      shot.update(window);
      const sf::Image frame = shot.copyToImage();
      const bunnymark::Bunny& top = world.Bunnies().back();
      const int x = static_cast<int>(top.x) + bunnymark::kCheckX, y = static_cast<int>(top.y) + bunnymark::kCheckY;
      const sf::Color seen = frame.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
      const bunnymark::Rgb c = bunnymark::SpriteColour(bunnymark::kCheckX, bunnymark::kCheckY);
      ok = seen.r == c.r && seen.g == c.g && seen.b == c.b;
      char text[120];
      std::snprintf(text, sizeof text, "pixel (%d, %d) is %d %d %d, the sprite's eye %d %d %d", x, y, seen.r, seen.g,
                    seen.b, c.r, c.g, c.b);
      check = text;
    }
    window.display();
    ++frames;
  }
  bunnymark::PrintResult("SFML 2.5 (" + bunnymark::DescribeOpenGl() + ")", growth, ok, check);
  return ok ? 0 : 1;
}
