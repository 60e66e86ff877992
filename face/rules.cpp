/*
 * Plain calculations over the stored control table and the arguments, with no state kept between
 * calls. A front end measures what MeasuredText returns, and LabelBounds then places that size,
 * asking ReadsRightToLeft which edge to hold. The window position, title and separator rules stand
 * alone.
 */
#include "face/rules.h"

#include <algorithm>

#include "engine/number_text.h"

namespace nimbrel::face {

bool ReadsRightToLeft(std::size_t control, bool rightToLeftLocale) {
  return rightToLeftLocale && kStoredOrder.at(control).label.biDiRightToLeft;
}

Box LabelBounds(std::size_t control, Size measured, bool rightToLeftLocale) {
  const Box& stored = kStoredOrder.at(control).bounds;
  if (ReadsRightToLeft(control, rightToLeftLocale)) {
    return {stored.Right() - measured.width, stored.y, measured.width, measured.height};
  }
  return {stored.x, stored.y, measured.width, measured.height};
}

std::string_view MeasuredText(std::string_view caption) { return caption.empty() ? std::string_view(" ") : caption; }

Point PlaceOnScreen(Point wanted, Size size, const Box& available) {
  const Box window{wanted.x, wanted.y, size.width, size.height};
  if (window.x >= available.x && window.y >= available.y && window.Right() <= available.Right() &&
      window.Bottom() <= available.Bottom()) {
    return wanted;
  }
  // Past the right or bottom edge first, so that the top-left corner wins
  // when the window is larger than the work area.
  const int x = std::max(std::min(wanted.x, available.Right() - size.width), available.x);
  // With y wanted at 140, a height of 418 and a work area from 0 to 480, min gives 62 and max
  // keeps it.
  const int y = std::max(std::min(wanted.y, available.Bottom() - size.height), available.y);
  return {x, y};
}

std::string ApplicationTitle(std::string_view programPath, std::string_view folderSeparators, bool capitalFirst) {
  const std::size_t folder = programPath.find_last_of(folderSeparators);
  std::string_view name = folder == std::string_view::npos ? programPath : programPath.substr(folder + 1);
  name = name.substr(0, name.find('.'));
  if (name.size() > 255) {
    // Cut at a character's start: a UTF-8 character is never split.
    std::size_t cut = 255;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    // name[cut] is the first byte dropped, so a two-byte character at 254 and 255 goes out whole
    // and 254 bytes remain.
    name = name.substr(0, cut);
  }
  std::string title(name);
  // The steps below use begin() + 1 and front(), which need at least one character.
  if (title.empty()) return title;
  std::transform(title.begin() + 1, title.end(), title.begin() + 1, AsciiLower);
  if (capitalFirst) title.front() = AsciiUpper(title.front());
  return title;
}

char DecimalSeparatorFor(std::string_view localeSeparator) {
  if (localeSeparator.size() != 1) return '.';
  const char c = localeSeparator.front();
  // Bytes from 0x80 up are refused whether char is signed (negative, so below the space) or
  // unsigned (above 0x7F).
  if (c <= ' ' || c >= 0x7F || !IsUsableSeparator(c)) return '.';
  return c;
}

}  // namespace nimbrel::face
