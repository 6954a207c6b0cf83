// Hiding and showing the mouse pointer while the overlay covers the screen.
//
// The host's calls report nothing a caller could act on, so neither do these. Pairing is the
// caller's business (the overlay control hides at most once and shows only what it hid).
// Implementations may be called from any thread.
#pragma once

namespace glidemark::platform {

class Cursor {
 public:
  virtual ~Cursor() = default;

  virtual void hide() = 0;
  virtual void show() = 0;
};

}  // namespace glidemark::platform
