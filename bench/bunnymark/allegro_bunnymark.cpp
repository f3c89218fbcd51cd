// The bunnymark in Allegro 5 as its users write it: al_draw_bitmap a bunny inside
// al_hold_bitmap_drawing (Allegro's own batching), al_flip_display a frame, vertical sync off.
#include <allegro5/allegro.h>

#include <cstdio>
#include <string>

#include "bench/bunnymark/bunny_rule.h"
#include "bench/bunnymark/gl_renderer.h"

int main() {
  if (!al_init()) {
    std::fprintf(stderr, "bunnymark_allegro: al_init failed\n");
    return 1;
  }
  al_set_new_display_flags(ALLEGRO_WINDOWED | ALLEGRO_OPENGL);
  // ALLEGRO_REQUIRE makes display creation fail when the option cannot be met, so the program
  // stops below instead of measuring a capped frame rate.
  al_set_new_display_option(ALLEGRO_VSYNC, 2, ALLEGRO_REQUIRE);  // 2: never wait
  ALLEGRO_DISPLAY* display = al_create_display(bunnymark::kWidth, bunnymark::kHeight);
  if (display == nullptr) {
    std::fprintf(stderr, "bunnymark_allegro: no display\n");
    return 1;
  }
  std::printf("bunnymark_allegro: %s\n", bunnymark::DescribeOpenGl().c_str());
  ALLEGRO_EVENT_QUEUE* queue = al_create_event_queue();
  al_register_event_source(queue, al_get_display_event_source(display));

  ALLEGRO_BITMAP* sprite = al_create_bitmap(bunnymark::kSpriteWidth, bunnymark::kSpriteHeight);
  // Clearing and al_put_pixel act on the current target, so the sprite has to be it until the back
  // buffer is restored below.
  al_set_target_bitmap(sprite);
  // Pixels skipped in the loop keep this zero alpha, which is what leaves the sprite's
  // surroundings undrawn.
  al_clear_to_color(al_map_rgba(0, 0, 0, 0));
  al_lock_bitmap(sprite, ALLEGRO_PIXEL_FORMAT_ANY, ALLEGRO_LOCK_READWRITE);
  for (int y = 0; y < bunnymark::kSpriteHeight; ++y) {
    for (int x = 0; x < bunnymark::kSpriteWidth; ++x) {
      if (!bunnymark::SpriteOpaque(x, y)) continue;
      const bunnymark::Rgb c = bunnymark::SpriteColour(x, y);
      al_put_pixel(x, y, al_map_rgb(c.r, c.g, c.b));
    }
  }
  al_unlock_bitmap(sprite);
  al_set_target_backbuffer(display);

  bunnymark::Run run;
  bunnymark::FrameClock clock;
  bool last = false, ok = false;
  std::string check;
  while (!last) {
    ALLEGRO_EVENT event;
    // Events are dropped unread; emptying the queue each frame only keeps it from growing.
    while (al_get_next_event(queue, &event)) {
    }
    // When StartFrame returns false the loop body still runs once more, because that last picture
    // is the one read back.
    last = !run.StartFrame(clock.Lap());
    al_clear_to_color(al_map_rgb(0, 0, 0));
    al_hold_bitmap_drawing(true);
    for (const bunnymark::Bunny& b : run.Bunnies()) {
      // Positions are cut to whole pixels just as CheckX and CheckY cut them: a bunny at x 12.7 is
      // drawn at 12 and its eye is looked for at 20.
      al_draw_bitmap(sprite, static_cast<float>(static_cast<int>(b.x)), static_cast<float>(static_cast<int>(b.y)), 0);
    }
    // Ending the hold sends the batched bunnies to the back buffer, so it must precede the pixel
    // read.
    al_hold_bitmap_drawing(false);
    if (last) {  // the back buffer's pixel under the top bunny's eye, before the flip
      bunnymark::Rgb seen{};
      al_unmap_rgb(al_get_pixel(al_get_backbuffer(display), run.CheckX(), run.CheckY()), &seen.r, &seen.g, &seen.b);
      ok = bunnymark::CompareEye(run.CheckX(), run.CheckY(), seen, check);
    }
    al_flip_display();
  }
  bunnymark::PrintResult("Allegro 5.2 (" + bunnymark::DescribeOpenGl() + ")", run.Result(), ok, check);
  al_destroy_bitmap(sprite);
  al_destroy_event_queue(queue);
  al_destroy_display(display);
  return ok ? 0 : 1;
}
