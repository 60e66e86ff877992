#include "win32/face_paint.h"

#include "face/accessible.h"
#include "face/rules.h"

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
  if (bytes.empty()) {
    throw std::runtime_error(std::string("the resources hold no font ") + name + " (RCDATA): is this Nimbrel.exe?");
  }
  DWORD added = 0;
  HANDLE font =
      AddFontMemResourceEx(const_cast<char*>(bytes.data()), static_cast<DWORD>(bytes.size()), nullptr, &added);
  if (!font || added == 0) throw std::runtime_error(std::string("the font ") + name + " could not be added");
  return font;
}

HFONT MakeFont(const face::LabelStyle& style, const wchar_t* family) {
  LOGFONTW font{};
  font.lfHeight = -style.pixelHeight;  // negative: the character height, not the cell's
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

void PaintPicture(HDC dc, HMODULE resources) {
  // The bitmap resource is a packed DIB: its header, then its pixels (a
  // 24-bit picture has no colour table). Drawn from the resource in place.
  const std::string_view dib = ResourceBytes(resources, "FACE", RT_BITMAP);
  if (dib.size() < sizeof(BITMAPINFOHEADER)) return;
  const auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
  const BITMAPINFOHEADER& header = info->bmiHeader;
  std::size_t colours = header.biClrUsed;
  if (colours == 0 && header.biBitCount <= 8) colours = std::size_t{1} << header.biBitCount;
  if (header.biCompression == BI_BITFIELDS) colours = 3;
  const std::size_t offset = header.biSize + colours * sizeof(RGBQUAD);
  if (dib.size() <= offset) return;
  const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(header.biWidth), static_cast<DWORD>(height), 0, 0, 0,
                    static_cast<UINT>(height), dib.data() + offset, info, DIB_RGB_COLORS);
}

}  // namespace

std::string_view ResourceBytes(HMODULE resources, const char* name, const char* type) {
  HRSRC found = FindResourceA(resources, name, type);
  if (!found) return {};
  HGLOBAL loaded = LoadResource(resources, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return {};
  return {static_cast<const char*>(bytes), SizeofResource(resources, found)};
}

FaceFonts::FaceFonts(FaceFonts&& other) noexcept
    : fonts_(std::exchange(other.fonts_, {})),
      families_(std::move(other.families_)),
      carried_(std::exchange(other.carried_, {})) {}

FaceFonts& FaceFonts::operator=(FaceFonts&& other) noexcept {
  if (this != &other) {
    Release();
    fonts_ = std::exchange(other.fonts_, {});
    families_ = std::move(other.families_);
    carried_ = std::exchange(other.carried_, {});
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

FaceFonts LoadFaceFonts(HMODULE resources) {
  if (ResourceBytes(resources, "FACE", RT_BITMAP).empty()) {
    throw std::runtime_error("the resources hold no picture FACE (BITMAP): is this Nimbrel.exe?");
  }
  FaceFonts fonts;
  fonts.carried_[0] = AddCarriedFont(resources, "AMIRI_BOLD");
  fonts.carried_[1] = AddCarriedFont(resources, "AMIRI_REGULAR");

  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) throw std::runtime_error("no device context to choose the face's fonts with");
  for (std::size_t label = 0; label < face::kLabelCount; ++label) {
    const face::LabelStyle& style = LabelControl(label).label;
    const std::wstring caption = Wide(style.caption);
    const std::wstring_view sample = caption.empty() ? kDisplaySample : std::wstring_view(caption);
    const std::wstring asked = Wide(style.family);
    const std::wstring standIn = Wide(style.standIn);
    HFONT font = MakeFont(style, asked.c_str());
    std::wstring family = asked;
    if (!standIn.empty() && !(FamilyInstalled(dc, asked.c_str()) && font && HasGlyphs(dc, font, sample))) {
      if (font) DeleteObject(font);
      family = standIn;
      font = MakeFont(style, family.c_str());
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

void PaintFace(HDC dc, HMODULE resources, const FaceFonts& fonts, std::string_view display, bool rightToLeft) {
  SavedDc saved(dc);
  // The window's own grey, where the picture would not reach.
  SelectObject(dc, GetStockObject(DC_BRUSH));
  SetDCBrushColor(dc, RGB(face::kFormColor.red, face::kFormColor.green, face::kFormColor.blue));
  PatBlt(dc, 0, 0, face::kFaceWidth, face::kFaceHeight, PATCOPY);
  PaintPicture(dc, resources);

  SetBkMode(dc, TRANSPARENT);
  for (std::size_t i = 0; i < face::kStoredOrder.size(); ++i) {
    const face::StoredControl& control = face::kStoredOrder[i];
    if (control.kind != face::ControlKind::Label) continue;
    const std::wstring caption = Wide(i == face::kDisplay ? display : control.label.caption);
    if (caption.empty()) continue;
    const bool rtl = face::ReadsRightToLeft(i, rightToLeft);
    const face::Box box = face::LabelBounds(i, MeasureLabelText(dc, fonts, i, caption, rtl), rightToLeft);
    SavedDc clipped(dc);
    // Clipped to the label, as a control paints within its bounds.
    IntersectClipRect(dc, box.x, box.y, box.Right(), box.Bottom());
    SelectObject(dc, fonts.Font(face::LabelNumber(i)));
    SetTextColor(dc, control.label.hasColor
                         ? RGB(control.label.color.red, control.label.color.green, control.label.color.blue)
                         : GetSysColor(COLOR_WINDOWTEXT));
    RECT text{box.x, box.y - LineOf(dc).raise, box.Right(), box.Bottom()};
    DrawTextW(dc, caption.data(), static_cast<int>(caption.size()), &text,
              kTextFlags | DT_NOCLIP | (rtl ? DT_RIGHT | DT_RTLREADING : DT_LEFT));
  }
}

void PaintFocusMark(HDC dc, std::size_t control) {
  const face::Box box = face::FocusMarkBox(control);
  const face::Rgb color = face::kFocusMarkColor;
  // Inside the box, as the Linux edition strokes it.
  HPEN pen = CreatePen(PS_INSIDEFRAME, face::kFocusMarkWidth, RGB(color.red, color.green, color.blue));
  if (!pen) return;
  {
    SavedDc saved(dc);
    SelectObject(dc, pen);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    RoundRect(dc, box.x, box.y, box.Right(), box.Bottom(), 2 * face::kFocusMarkRadius, 2 * face::kFocusMarkRadius);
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
