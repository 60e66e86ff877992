// What a scale costs the Windows edition before its first paint and at each
// paint: reading the face drawn at twice its size (the PNG in the resources),
// and painting the whole face into a memory bitmap at 96, 144 and 192 dpi.
// Median and slowest of RUNS runs, in ms.
//   picture_bench_windows.exe [RUNS]
// Run by bench/picture/picture_bench.sh under Wine.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "face/layout.h"
#include "win32/face_paint.h"
#include "win32/png_image.h"
#include "win32_system/system_library.h"

namespace {

using nimbrel::win32::FaceScale;

void Report(const char* what, int runs, const std::function<void()>& run) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%-36s median %7.2f ms   slowest %7.2f ms\n", what, ms[ms.size() / 2], ms.back());
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = std::max(1, argc > 1 ? std::atoi(argv[1]) : 20);
  HMODULE resources = GetModuleHandleW(nullptr);  // the program's resources are linked in
  const std::string_view png = nimbrel::win32::ResourceBytes(resources, "FACE2X", RT_RCDATA);
  Report("read face@2x.png (1008 x 836)", runs, [&] {
    nimbrel::win32::DecodePng({reinterpret_cast<const unsigned char*>(png.data()), png.size()});
  });
  for (const int dpi : {96, 144, 192}) {
    const FaceScale scale(dpi);
    char what[64];
    std::snprintf(what, sizeof what, "picture for %d dpi made", dpi);
    Report(what, runs, [&] { nimbrel::win32::FacePicture picture(resources, scale); });

    const nimbrel::win32::FaceFonts fonts = nimbrel::win32::LoadFaceFonts(resources, scale);
    const nimbrel::win32::FacePicture picture(resources, scale);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, scale.ToScreen(nimbrel::face::kFaceWidth),
                                            scale.ToScreen(nimbrel::face::kFaceHeight));
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    std::snprintf(what, sizeof what, "whole face painted at %d dpi", dpi);
    Report(what, runs, [&] { nimbrel::win32::PaintFace(dc, picture, fonts, "123456789", false); });
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  return 0;
}
