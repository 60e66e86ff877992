#include "win32/face_paint.h"

#include "face/accessible.h"
#include "face/rules.h"
#include "win32/png_image.h"
#include "win32_system/system_library.h"

#include <algorithm>
#include <cwchar>
#include <stdexcept>
#include <utility>
#include <vector>

namespace nimbrel::win32 {

namespace {

// One line, tabs expanded, "&" shown as itself: a caption is text, and the
// display's is data.
constexpr UINT kTextFlags = DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX | DT_TOP;

// What the display may show is measured against the display's font: digits
// are all it needs to choose its face.
constexpr std::wstring_view kDisplaySample = L"0123456789";

const face::StoredControl& LabelControl(std::size_t label) { return face::kStoredOrder.at(face::LabelControl(label)); }

HANDLE AddCarriedFont(HMODULE resources, const char* name) {
  const std::string_view bytes = ResourceBytes(resources, name, RT_RCDATA);
  DWORD added = 0;
  HANDLE font =
      AddFontMemResourceEx(const_cast<char*>(bytes.data()), static_cast<DWORD>(bytes.size()), nullptr, &added);
  if (!font || added == 0) throw std::runtime_error(std::string("the font ") + name + " could not be added");
  return font;
}

HFONT MakeFont(const face::LabelStyle& style, const wchar_t* family, FaceScale scale) {
  LOGFONTW font{};
  font.lfHeight = -scale.ToScreen(style.pixelHeight);  // negative: the character height, not the cell's
  font.lfWeight = style.bold ? FW_BOLD : FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfOutPrecision = OUT_DEFAULT_PRECIS;
  font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  font.lfQuality = DEFAULT_QUALITY;
  font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  wcsncpy(font.lfFaceName, family, LF_FACESIZE - 1);
  return CreateFontIndirectW(&font);
}

int CALLBACK NoteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;  // one is enough
}

bool FamilyInstalled(HDC dc, const wchar_t* family) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(wanted.lfFaceName, family, LF_FACESIZE - 1);
  bool found = false;
  EnumFontFamiliesExW(dc, &wanted, NoteFamily, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

// Whether `font` has a glyph for every character of `text`. A raster font
// is taken at its word only for ASCII text.
bool HasGlyphs(HDC dc, HFONT font, std::wstring_view text) {
  HGDIOBJ previous = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  bool covered = true;
  if (!(metrics.tmPitchAndFamily & TMPF_TRUETYPE)) {
    for (const wchar_t c : text) covered = covered && c < 0x80;
  } else {
    std::vector<WORD> glyphs(text.size());
    covered = GetGlyphIndicesW(dc, text.data(), static_cast<int>(text.size()), glyphs.data(),
                               GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR;
    for (const WORD glyph : glyphs) covered = covered && glyph != 0xFFFF;
  }
  SelectObject(dc, previous);
  return covered;
}

// Where a line of text lies in its label: how far above the label's top GDI's
// own line must start, and the line's height. GDI places a line by the font's
// Windows ascent and descent. A font that asks to be placed by its
// typographic ones (USE_TYPO_METRICS) is placed by those, as other systems
// do: the carried Amiri does, and its Windows ascent is two and a half times
// its size, to make room for stacked marks, which would put the display's
// digits down among the keys.
struct Line {
  int raise = 0;
  int height = 0;
};

Line LineOf(HDC dc) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  OUTLINETEXTMETRICW outline{};
  outline.otmSize = sizeof outline;
  constexpr UINT kUseTypoMetrics = 1u << 7;
  if (GetOutlineTextMetricsW(dc, sizeof outline, &outline) != 0 && (outline.otmfsSelection & kUseTypoMetrics)) {
    return {metrics.tmAscent - outline.otmAscent, outline.otmAscent - outline.otmDescent};
  }
  return {0, metrics.tmHeight};
}

// Restores a DC's font, colour and background mode on leaving.
class SavedDc {
 public:
  explicit SavedDc(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
  ~SavedDc() { RestoreDC(dc_, saved_); }
  SavedDc(const SavedDc&) = delete;
  SavedDc& operator=(const SavedDc&) = delete;

 private:
  HDC dc_;
  int saved_;
};

// The bitmap resource is a packed DIB: its header, then its pixels (a 24-bit
// picture has no colour table).
const void* DibPixels(std::string_view dib) {
  if (dib.size() < sizeof(BITMAPINFOHEADER)) return nullptr;
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
  std::size_t colours = header->biClrUsed;
  if (colours == 0 && header->biBitCount <= 8) colours = std::size_t{1} << header->biBitCount;
  if (header->biCompression == BI_BITFIELDS) colours = 3;
  const std::size_t offset = header->biSize + colours * sizeof(RGBQUAD);
  return dib.size() > offset ? dib.data() + offset : nullptr;
}

// Where a label lies on the screen for text measured at `measured` (the
// screen's pixels): at its stored place scaled, anchored at the edge
// face::LabelBounds anchors it by.
RECT LabelRect(std::size_t control, face::Size measured, bool rightToLeftLocale, FaceScale scale) {
  const face::Box anchor = face::LabelBounds(control, {0, 0}, rightToLeftLocale);
  const int left = scale.ToScreen(anchor.x) - (face::ReadsRightToLeft(control, rightToLeftLocale) ? measured.width : 0);
  const int top = scale.ToScreen(anchor.y);
  return {left, top, left + measured.width, top + measured.height};
}

}  // namespace

FaceFonts::FaceFonts(FaceFonts&& other) noexcept
    : fonts_(std::exchange(other.fonts_, {})),
      families_(std::move(other.families_)),
      carried_(std::exchange(other.carried_, {})),
      scale_(other.scale_) {}

FaceFonts& FaceFonts::operator=(FaceFonts&& other) noexcept {
  if (this != &other) {
    Release();
    fonts_ = std::exchange(other.fonts_, {});
    families_ = std::move(other.families_);
    carried_ = std::exchange(other.carried_, {});
    scale_ = other.scale_;
  }
  return *this;
}

FaceFonts::~FaceFonts() { Release(); }

void FaceFonts::Release() noexcept {
  for (HFONT& font : fonts_) {
    if (font) DeleteObject(std::exchange(font, nullptr));
  }
  for (HANDLE& carried : carried_) {
    if (carried) RemoveFontMemResourceEx(std::exchange(carried, nullptr));
  }
}

FaceFonts LoadFaceFonts(HMODULE resources, FaceScale scale) {
  if (ResourceBytes(resources, "FACE", RT_BITMAP).empty()) {
    throw std::runtime_error("the resources hold no picture FACE (BITMAP): is this Nimbrel.exe?");
  }
  for (const char* name : {"AMIRI_BOLD", "AMIRI_REGULAR"}) {
    if (ResourceBytes(resources, name, RT_RCDATA).empty()) {
      throw std::runtime_error(std::string("the resources hold no font ") + name + " (RCDATA): is this Nimbrel.exe?");
    }
  }
  FaceFonts fonts;
  fonts.scale_ = scale;

  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) throw std::runtime_error("no device context to choose the face's fonts with");
  // The carried Amiri only where a label needs it and the system has none
  // of its own: a second copy of an installed font is memory for nothing.
  const std::wstring carried = Wide(face::kCarriedFamily);
  const bool carriedInstalled = FamilyInstalled(dc, carried.c_str());
  const auto addCarried = [&] {
    if (carriedInstalled || fonts.carried_[0]) return;
    try {
      fonts.carried_[0] = AddCarriedFont(resources, "AMIRI_BOLD");
      fonts.carried_[1] = AddCarriedFont(resources, "AMIRI_REGULAR");
    } catch (...) {
      DeleteDC(dc);
      throw;
    }
  };
  for (std::size_t label = 0; label < face::kLabelCount; ++label) {
    const face::LabelStyle& style = LabelControl(label).label;
    const std::wstring caption = Wide(style.caption);
    const std::wstring_view sample = caption.empty() ? kDisplaySample : std::wstring_view(caption);
    const std::wstring asked = Wide(style.family);
    const std::wstring standIn = Wide(style.standIn);
    HFONT font = MakeFont(style, asked.c_str(), scale);
    std::wstring family = asked;
    if (!standIn.empty() && !(FamilyInstalled(dc, asked.c_str()) && font && HasGlyphs(dc, font, sample))) {
      if (font) DeleteObject(font);
      if (standIn == carried) addCarried();
      family = standIn;
      font = MakeFont(style, family.c_str(), scale);
    }
    if (!font) {
      DeleteDC(dc);
      throw std::runtime_error("the font of " + std::string(LabelControl(label).name) + " could not be made");
    }
    fonts.fonts_[label] = font;
    fonts.families_[label] = family;
  }
  DeleteDC(dc);
  return fonts;
}

std::wstring Wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  if (size > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

std::string Utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) {
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr, nullptr);
  }
  return utf8;
}

face::Size MeasureLabelText(HDC dc, const FaceFonts& fonts, std::size_t control, std::wstring_view text,
                            bool rightToLeft) {
  RECT size{0, 0, 0, 0};
  Line line;
  SavedDc saved(dc);
  SelectObject(dc, fonts.Font(face::LabelNumber(control)));
  DrawTextW(dc, text.data(), static_cast<int>(text.size()), &size,
            kTextFlags | DT_CALCRECT | (rightToLeft ? DT_RTLREADING : 0));
  line = LineOf(dc);
  return {static_cast<int>(size.right - size.left), line.height};
}

FacePicture::FacePicture(HMODULE resources, FaceScale scale) : scale_(scale) {
  if (face::PictureScale(scale.Factor()) == 1) {
    const std::string_view dib = ResourceBytes(resources, "FACE", RT_BITMAP);
    bits_ = DibPixels(dib);
    if (!bits_) throw std::runtime_error("the resources hold no picture FACE (BITMAP): is this Nimbrel.exe?");
    header_ = *reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
    return;
  }
  const std::string_view png = ResourceBytes(resources, "FACE2X", RT_RCDATA);
  if (png.empty()) throw std::runtime_error("the resources hold no picture FACE2X (RCDATA): is this Nimbrel.exe?");
  PngImage image;
  try {
    image = DecodePng({reinterpret_cast<const unsigned char*>(png.data()), png.size()});
  } catch (const PngError& error) {
    throw std::runtime_error(std::string("the picture FACE2X cannot be read: ") + error.what());
  }
  decoded_ = std::move(image.pixels);
  bits_ = decoded_.data();
  header_.biSize = sizeof header_;
  header_.biWidth = image.width;
  header_.biHeight = -image.height;  // top-down
  header_.biPlanes = 1;
  header_.biBitCount = 32;
  header_.biCompression = BI_RGB;
}

void FacePicture::Paint(HDC dc) const {
  const int width = header_.biWidth;
  const int height = header_.biHeight < 0 ? -header_.biHeight : header_.biHeight;
  const auto* info = reinterpret_cast<const BITMAPINFO*>(&header_);
  // The drawing is the face at PictureScale times its size.
  const int drawn = face::PictureScale(scale_.Factor());
  const int shownWidth = scale_.ToScreen(width) / drawn;
  const int shownHeight = scale_.ToScreen(height) / drawn;
  if (shownWidth == width && shownHeight == height) {
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                      static_cast<UINT>(height), bits_, info, DIB_RGB_COLORS);
    return;
  }
  const int mode = SetStretchBltMode(dc, HALFTONE);
  POINT origin{};
  SetBrushOrgEx(dc, 0, 0, &origin);
  StretchDIBits(dc, 0, 0, shownWidth, shownHeight, 0, 0, width, height, bits_, info, DIB_RGB_COLORS, SRCCOPY);
  SetBrushOrgEx(dc, origin.x, origin.y, nullptr);
  SetStretchBltMode(dc, mode);
}

void PaintFace(HDC dc, HMODULE resources, const FaceFonts& fonts, std::string_view display, bool rightToLeft) {
  PaintFace(dc, FacePicture(resources, fonts.Scale()), fonts, display, rightToLeft);
}

void PaintFace(HDC dc, const FacePicture& picture, const FaceFonts& fonts, std::string_view display, bool rightToLeft) {
  const FaceScale scale = fonts.Scale();
  SavedDc saved(dc);
  // The window's own grey, where the picture would not reach.
  SelectObject(dc, GetStockObject(DC_BRUSH));
  SetDCBrushColor(dc, RGB(face::kFormColor.red, face::kFormColor.green, face::kFormColor.blue));
  PatBlt(dc, 0, 0, scale.ToScreen(face::kFaceWidth), scale.ToScreen(face::kFaceHeight), PATCOPY);
  picture.Paint(dc);

  SetBkMode(dc, TRANSPARENT);
  for (std::size_t i = 0; i < face::kStoredOrder.size(); ++i) {
    const face::StoredControl& control = face::kStoredOrder[i];
    if (control.kind != face::ControlKind::Label) continue;
    const std::wstring caption = Wide(i == face::kDisplay ? display : control.label.caption);
    if (caption.empty()) continue;
    const bool rtl = face::ReadsRightToLeft(i, rightToLeft);
    const RECT box = LabelRect(i, MeasureLabelText(dc, fonts, i, caption, rtl), rightToLeft, scale);
    SavedDc clipped(dc);
    // Clipped to the label, as a control paints within its bounds.
    IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
    SelectObject(dc, fonts.Font(face::LabelNumber(i)));
    SetTextColor(dc, control.label.hasColor
                         ? RGB(control.label.color.red, control.label.color.green, control.label.color.blue)
                         : GetSysColor(COLOR_WINDOWTEXT));
    RECT text{box.left, box.top - LineOf(dc).raise, box.right, box.bottom};
    DrawTextW(dc, caption.data(), static_cast<int>(caption.size()), &text,
              kTextFlags | DT_NOCLIP | (rtl ? DT_RIGHT | DT_RTLREADING : DT_LEFT));
  }
}

void PaintFocusMark(HDC dc, std::size_t control, const FaceScale& scale) {
  const RECT box = scale.ToScreen(face::FocusMarkBox(control));
  const face::Rgb color = face::kFocusMarkColor;
  const int width = std::max(1, scale.ToScreen(face::kFocusMarkWidth));
  const int round = 2 * scale.ToScreen(face::kFocusMarkRadius);
  // Inside the box, as the Linux edition strokes it.
  HPEN pen = CreatePen(PS_INSIDEFRAME, width, RGB(color.red, color.green, color.blue));
  if (!pen) return;
  {
    SavedDc saved(dc);
    SelectObject(dc, pen);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    RoundRect(dc, box.left, box.top, box.right, box.bottom, round, round);
  }
  DeleteObject(pen);
}

bool RightToLeftLocale() {
  DWORD layout = 0;
  // The reading layout: 0 left to right, 1 right to left, 2 and 3 vertical.
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IREADINGLAYOUT | LOCALE_RETURN_NUMBER,
                     reinterpret_cast<LPWSTR>(&layout), sizeof layout / sizeof(wchar_t)) != 0) {
    return layout == 1;
  }
  // A system that does not know the reading layout: the languages written
  // right to left.
  switch (PRIMARYLANGID(LANGIDFROMLCID(GetUserDefaultLCID()))) {
    case LANG_ARABIC:
    case LANG_HEBREW:
    case LANG_FARSI:
    case LANG_URDU:
    case LANG_SYRIAC:
    case LANG_DIVEHI:
      return true;
    default:
      return false;
  }
}

}  // namespace nimbrel::win32
