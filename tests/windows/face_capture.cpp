/*
 * Gets two pictures of the face into one pixel format, so that they can be compared by plain
 * equality, and writes such pictures to disk. Both the screen copy and the expected painting are
 * drawn through GDI into a Canvas, whose Pixels() copies them out before the canvas is destroyed.
 * A failure on the way yields an empty Image, which Compare counts as different at every expected
 * pixel.
 */
#include "tests/windows/face_capture.h"

#include <cstdio>
#include <cstring>

namespace nimbrel::probe {
namespace {

// A 32-bit top-down DIB section selected into a memory DC, for as long as it
// lives.
class Canvas {
 public:
  // A failed step leaves previous_ null, which Ready() reports; callers check it before drawing or
  // reading pixels.
  Canvas(int width, int height) : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    if (dc_ && bitmap_) previous_ = SelectObject(dc_, bitmap_);
  }
  ~Canvas() {
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first.
    if (previous_) SelectObject(dc_, previous_);
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  bool Ready() const { return previous_ != nullptr && bits_ != nullptr; }
  HDC Dc() const { return dc_; }

  Image Pixels() const {
    // GDI may batch drawing calls; the flush completes them before the bits are read directly.
    GdiFlush();
    Image image{width_, height_, std::vector<std::uint32_t>(static_cast<std::size_t>(width_) * height_)};
    // Rows of 32-bit pixels need no padding, so one copy takes the whole bitmap.
    std::memcpy(image.pixels.data(), bits_, image.pixels.size() * sizeof(std::uint32_t));
    for (std::uint32_t& pixel : image.pixels) pixel &= 0xFFFFFF;  // the fourth byte means nothing here
    return image;
  }

 private:
  int width_;
  int height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  void* bits_ = nullptr;
};

}  // namespace

Image CaptureClient(HWND window) {
  RECT client{};
  POINT origin{0, 0};
  if (!GetClientRect(window, &client) || !ClientToScreen(window, &origin)) return {};
  Canvas canvas(client.right, client.bottom);
  HDC screen = GetDC(nullptr);
  if (!canvas.Ready() || !screen) {
    if (screen) ReleaseDC(nullptr, screen);
    return {};
  }
  // The source is the screen's DC, so whatever covers the window is copied too; CAPTUREBLT
  // includes layered windows.
  const bool copied =
      BitBlt(canvas.Dc(), 0, 0, client.right, client.bottom, screen, origin.x, origin.y, SRCCOPY | CAPTUREBLT);
  ReleaseDC(nullptr, screen);
  return copied ? canvas.Pixels() : Image{};
}

Image PaintExpected(HMODULE resources, const win32::FaceFonts& fonts, std::string_view display, bool rightToLeft,
                    std::optional<std::size_t> focus) {
  Canvas canvas(fonts.Scale().ToScreen(face::kFaceWidth), fonts.Scale().ToScreen(face::kFaceHeight));
  if (!canvas.Ready()) return {};
  win32::PaintFace(canvas.Dc(), resources, fonts, display, rightToLeft);
  if (focus) win32::PaintFocusMark(canvas.Dc(), *focus, fonts.Scale());
  return canvas.Pixels();
}

Difference Compare(const Image& seen, const Image& expected, const RECT& area) {
  Difference difference;
  const auto inArea = [&area](int x, int y) {
    return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
  };
  const bool sameSize = seen.width == expected.width && seen.height == expected.height;
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      // At() is reached only when the sizes match, which keeps its index within both images.
      if (sameSize && seen.At(x, y) == expected.At(x, y)) continue;
      ++(inArea(x, y) ? difference.inside : difference.outside);
    }
  }
  return difference;
}

bool SaveBmp(const Image& image, const std::string& path) {
  // BMP rows are padded to a multiple of four bytes: a width of 503 gives 1509 bytes, rounded up
  // to 1512.
  const int stride = (image.width * 3 + 3) & ~3;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = image.width;
  info.biHeight = -image.height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(stride) * image.height;

  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  bool written = std::fwrite(&file, sizeof file, 1, out) == 1 && std::fwrite(&info, sizeof info, 1, out) == 1;
  // The padding bytes stay zero, since the loop below writes only the pixels' bytes, blue first.
  std::vector<unsigned char> row(static_cast<std::size_t>(stride));
  for (int y = 0; written && y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t pixel = image.At(x, y);
      row[x * 3] = static_cast<unsigned char>(pixel);
      row[x * 3 + 1] = static_cast<unsigned char>(pixel >> 8);
      row[x * 3 + 2] = static_cast<unsigned char>(pixel >> 16);
    }
    written = std::fwrite(row.data(), 1, row.size(), out) == row.size();
  }
  // fclose comes first so that the file is closed even after a failed write, and its own failure
  // to flush counts too.
  return std::fclose(out) == 0 && written;
}

}  // namespace nimbrel::probe
