#pragma once
// The face's small rules that each front end applies with what its platform
// tells it: where a label lies for its text, where the window starts, the
// application's title and the decimal separator taken from the locale.

#include <cstddef>
#include <string>
#include <string_view>

#include "face/layout.h"

namespace nimbrel::face {

// The command-line option that starts the calculator reading its results
// aloud, in both editions.
inline constexpr std::string_view kReadResultsOption = "--read-results";

// Where a label lies with a caption measured at `measured` (one line, in its
// font; an empty caption is measured as one space, MeasuredText): from its
// stored top-left, or, when it reads right to left, keeping its stored right
// edge and growing to the left. `rightToLeftLocale` says whether the user's
// locale writes right to left; a label's own biDiRightToLeft is in force only
// then.
//   Label1 (156,75 245x73), measured 60x55:             156,75 60x55
//   the same under an Arabic locale:                    341,75 60x55
Box LabelBounds(std::size_t control, Size measured, bool rightToLeftLocale);

// Whether a label reads right to left under such a locale.
bool ReadsRightToLeft(std::size_t control, bool rightToLeftLocale);

// What a label's caption is measured as: itself, or one space when empty.
std::string_view MeasuredText(std::string_view caption);

// Where the window starts. It always starts at the same place; but on a work
// area too small for it there (or at a large scale factor) the keys and the
// Exit word would be out of reach with no frame to drag the window by, so it
// then starts wholly on it instead: `wanted` when a window of `size` fits in
// `available` there, otherwise the nearest position that keeps it inside, or
// the top-left corner of `available` when it is larger than that.
//   PlaceOnScreen({256,140}, {503,418}, {0,0,640,480})   {137,62}
Point PlaceOnScreen(Point wanted, Size size, const Box& available);

// Which drawing of the face picture a screen of `devicePixelsPerPixel` shows
// (the screen's pixels per face unit): the one at twice the size on any
// screen of more than one, scaled to it (down at 150 %, up at 300 %), so the
// face is never blown up from its small drawing; the picture itself on a
// screen of one (or less).
//   PictureScale(1.0)  1     PictureScale(1.25)  2     PictureScale(2.0)  2
constexpr int PictureScale(double devicePixelsPerPixel) { return devicePixelsPerPixel > 1 ? 2 : 1; }

// The application's title, which captions the error box: the program file's
// name without its folder, cut at its first dot, at most 255 bytes, every
// letter after the first in lower case (letters outside ASCII keep theirs).
// `folderSeparators` are the platform's ("/" on Linux, "\\/:" on Windows).
// `capitalFirst`: the first letter is made a capital too. Linux programs are
// named in lower case ("build/bin/nimbrel"), so the Linux edition asks for
// it to be titled "Nimbrel"; Windows keeps the file's own first letter, as
// its programs are named ("C:\Games\NIMBREL.EXE" gives "Nimbrel").
std::string ApplicationTitle(std::string_view programPath, std::string_view folderSeparators, bool capitalFirst);

// The decimal separator for the locale's separator text (UTF-8): that text
// when it is one byte that the number texts can read back (IsUsableSeparator,
// and printable ASCII); otherwise "." (the one-byte display cannot hold
// Arabic's U+066B, and a digit, a sign, E or a space would change what a
// text reads as).
//   DecimalSeparatorFor(",")  ','     DecimalSeparatorFor("٫")  '.'
//   DecimalSeparatorFor("")   '.'     DecimalSeparatorFor("e")  '.'
char DecimalSeparatorFor(std::string_view localeSeparator);

// ASCII letters' cases, whatever the C library's locale says.
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace nimbrel::face
