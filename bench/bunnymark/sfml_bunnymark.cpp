// The bunnymark in SFML 2.5 as its users write it: one sf::Sprite moved and drawn a bunny, the
// frame shown with display(), vertical sync and the frame-rate limit off.
#include <SFML/Graphics.hpp>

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

  bunnymark::Run run;
  bunnymark::FrameClock clock;
  bool last = false, ok = false;
  std::string check;
  while (!last && window.isOpen()) {
    sf::Event event;
    while (window.pollEvent(event)) {
    }
    last = !run.StartFrame(clock.Lap());
    window.clear(sf::Color::Black);
    for (const bunnymark::Bunny& b : run.Bunnies()) {
      sprite.setPosition(static_cast<float>(static_cast<int>(b.x)), static_cast<float>(static_cast<int>(b.y)));
      window.draw(sprite);
    }
    if (last) {  // the frame's pixel under the top bunny's eye, read back before it is shown
      sf::Texture shot;
      shot.create(bunnymark::kWidth, bunnymark::kHeight);
      shot.update(window);
      const sf::Color seen =
          shot.copyToImage().getPixel(static_cast<unsigned>(run.CheckX()), static_cast<unsigned>(run.CheckY()));
      ok = bunnymark::CompareEye(run.CheckX(), run.CheckY(), {seen.r, seen.g, seen.b}, check);
    }
    window.display();
  }
  bunnymark::PrintResult("SFML 2.5 (" + bunnymark::DescribeOpenGl() + ")", run.Result(), ok, check);
  return ok ? 0 : 1;
}
