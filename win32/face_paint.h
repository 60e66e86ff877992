#pragma once
// Painting the calculator's face, shared by the window and by test drivers.
//
// The window's WM_PAINT paints through PaintFace and nothing else, so a test
// driver that links this library (nimbrel_win32_face) can paint what the face
// must look like for a display text and compare it with a screenshot of the
// running program, pixel for pixel, in the same Wine prefix:
//
//   HMODULE resources = LoadLibraryExW(L"Nimbrel.exe", nullptr,
//       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
//   nimbrel::win32::FaceFonts fonts = nimbrel::win32::LoadFaceFonts(resources);
//   HDC dc = CreateCompatibleDC(nullptr);   // with a 503x418 bitmap selected
//   nimbrel::win32::PaintFace(dc, resources, fonts, "15", nimbrel::win32::RightToLeftLocale());
//
// At another scale (face_scale.h) the fonts are made for its DPI, and the
// face is painted that much larger (1006x836 at 192 dpi) from the drawing of
// the picture for it.
//
// The resources are Nimbrel's own: the picture (BITMAP "FACE"), the picture
// at twice the size (RCDATA "FACE2X", a PNG file) and the carried Amiri
// (RCDATA "AMIRI_BOLD", "AMIRI_REGULAR").

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "face/layout.h"
#include "win32/face_scale.h"

namespace nimbrel::win32 {

// The fonts of the face's labels, one per label in stored order
// (face::kLabelCount, face::LabelNumber). Each label's own family where this machine has it with a
// glyph for every character of its caption (the display's: the digits);
// else its stand-in, the carried Amiri, added for this process alone; a label
// without a stand-in gets what GDI maps its family to. Owns its fonts: they
// go, and the carried Amiri with them, when it does. Move-only.
class FaceFonts {
 public:
  FaceFonts() = default;
  FaceFonts(FaceFonts&& other) noexcept;
  FaceFonts& operator=(FaceFonts&& other) noexcept;
  FaceFonts(const FaceFonts&) = delete;
  FaceFonts& operator=(const FaceFonts&) = delete;
  ~FaceFonts();

  // Null for a default-made FaceFonts.
  HFONT Font(std::size_t label) const { return fonts_.at(label); }
  // The family asked for in the label's font: its own or its stand-in.
  const std::wstring& Family(std::size_t label) const { return families_.at(label); }
  // The scale the fonts are made for.
  FaceScale Scale() const { return scale_; }

 private:
  friend FaceFonts LoadFaceFonts(HMODULE resources, FaceScale scale);
  void Release() noexcept;

  std::array<HFONT, face::kLabelCount> fonts_{};
  std::array<std::wstring, face::kLabelCount> families_{};
  std::array<HANDLE, 2> carried_{};  // the carried Amiri, bold and regular
  FaceScale scale_;
};

// Adds the carried Amiri from `resources` (the program itself, or Nimbrel.exe
// loaded as data) and makes the labels' fonts, their sizes scaled to
// `scale`. Throws std::runtime_error, saying what is missing, when
// `resources` lacks the picture or the fonts.
FaceFonts LoadFaceFonts(HMODULE resources, FaceScale scale = {});

// The face picture as a screen of one scale shows it (face::PictureScale):
// the BITMAP FACE, used in place, or the PNG FACE2X, decoded once here.
// Move-only.
class FacePicture {
 public:
  // Throws std::runtime_error, saying why, when `resources` lack the drawing
  // or it cannot be read.
  FacePicture(HMODULE resources, FaceScale scale);
  FacePicture(FacePicture&&) = default;
  FacePicture& operator=(FacePicture&&) = default;
  FacePicture(const FacePicture&) = delete;
  FacePicture& operator=(const FacePicture&) = delete;

  FaceScale Scale() const { return scale_; }
  // Paints it at the top-left, as large as the scale makes it: unscaled at
  // 96 and 192 dpi, stretched with halftoning at the scales between and
  // beyond.
  void Paint(HDC dc) const;

 private:
  FaceScale scale_;
  BITMAPINFOHEADER header_{};
  const void* bits_ = nullptr;          // into the resource, or into decoded_
  std::vector<std::uint32_t> decoded_;  // the PNG's pixels, top-down
};

// Paints the whole client area (face::kFaceWidth x kFaceHeight, from 0,0) as the
// window shows it with `display` in Label1: the grey of the window, the
// picture unscaled at the top-left (one column wider than the window), then
// the labels in stored order, transparent over it. `display` is the
// calculator's display text (single-byte, as the engine makes it);
// `rightToLeft` whether the user's locale reads right to left
// (RightToLeftLocale), which anchors Label1 at its right edge and lays its
// text out right to left. Leaves the DC's selected objects as it found them.
// At `fonts`' scale, with `picture` made for the same: the client area is
// then face::kFaceWidth x kFaceHeight scaled, and each label lies at its place
// scaled, at the size its text takes in its scaled font. The form of
// `resources` makes the picture for the fonts' scale.
void PaintFace(HDC dc, const FacePicture& picture, const FaceFonts& fonts, std::string_view display, bool rightToLeft);
void PaintFace(HDC dc, HMODULE resources, const FaceFonts& fonts, std::string_view display, bool rightToLeft);

// Paints the focus mark of the control at stored position `control`
// (face::FocusMarkBox) over a face painted in `dc` at `scale`.
void PaintFocusMark(HDC dc, std::size_t control, const FaceScale& scale = FaceScale());

// The size of one line of `text` in the font of the label at stored position
// `control`, laid out right to left when `rightToLeft` (face::LabelBounds
// places it), in the screen's pixels at the fonts' scale. `dc` is used for
// measuring only.
face::Size MeasureLabelText(HDC dc, const FaceFonts& fonts, std::size_t control, std::wstring_view text,
                            bool rightToLeft);

// UTF-8 (the face's texts) as Windows' wide text, and back.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

// Whether Label1 reads right to left under this user's locale: the user's
// locale has a right-to-left reading layout (Arabic, Hebrew, Persian, Urdu,
// ...).
bool RightToLeftLocale();

}  // namespace nimbrel::win32
