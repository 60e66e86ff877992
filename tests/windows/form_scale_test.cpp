// The Windows edition's window told that its scale changed, as Windows tells
// it when the window moves to a screen of another DPI or the user changes the
// scale (WM_DPICHANGED; Wine never sends it, so the test does): it takes the
// suggested place at its own size for the new scale, a click at a key's
// centre scaled presses that key, and it repaints the face as the painting
// code paints it at that scale, picture and fonts. Needs a display: run by
// tests/wine/wine_dpi.sh on its X server.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/sound/recording_output.h"
#include "tests/windows/face_capture.h"
#include "win32/Unit1.h"
#include "win32/application.h"

namespace nimbrel::win32 {
namespace {

// The window's client area compared with `expected` until they agree, the
// window's messages handled meanwhile: what it paints reaches the screen a
// little later under Wine.
probe::Difference ShownAs(HWND window, const probe::Image& expected, const RECT& display) {
  probe::Difference difference;
  for (int tries = 0; tries < 100; ++tries) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    difference = probe::Compare(probe::CaptureClient(window), expected, display);
    if (difference.inside == 0 && difference.outside == 0) break;
    Sleep(50);
  }
  return difference;
}

TEST(FormScale, FollowsAChangeOfDpi) {
  // The program's resources are linked into this test.
  Application application(GetModuleHandleW(nullptr));
  application.Initialize();
  TForm1 form(application, std::make_unique<nimbrel::test::RecordingOutput>());
  ShowWindow(form.Handle(), SW_SHOWNORMAL);

  std::string typed;
  for (const int dpi : {192, 144, 120, 96, 192}) {
    SCOPED_TRACE(dpi);
    // A suggestion of another size: the window keeps the face's.
    RECT suggested{40, 30, 40 + 500, 30 + 400};
    SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    const FaceScale scale(dpi);
    EXPECT_EQ(form.Scale(), scale);
    RECT window{};
    GetWindowRect(form.Handle(), &window);
    EXPECT_EQ(window.left, 40);
    EXPECT_EQ(window.top, 30);
    EXPECT_EQ(window.right - window.left, scale.ToScreen(face::kFaceWidth));
    EXPECT_EQ(window.bottom - window.top, scale.ToScreen(face::kFaceHeight));

    // The 5 at its centre, 238,245 in face units.
    const LPARAM five = MAKELPARAM(scale.ToScreen(238), scale.ToScreen(245));
    SendMessageW(form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, five);
    SendMessageW(form.Handle(), WM_LBUTTONUP, 0, five);
    typed += '5';
    EXPECT_EQ(form.registers().DisplayText, typed);

    const FaceFonts fonts = LoadFaceFonts(GetModuleHandleW(nullptr), scale);
    // With the keyboard's focus the window wears the focus mark, on the
    // display where it starts.
    const std::optional<std::size_t> mark =
        GetFocus() == form.Handle() ? std::optional<std::size_t>(face::kDisplay) : std::nullopt;
    const probe::Image expected =
        probe::PaintExpected(GetModuleHandleW(nullptr), fonts, typed, form.RightToLeft(), mark);
    const probe::Difference difference = ShownAs(form.Handle(), expected, scale.ToScreen(face::Box{131, 55, 292, 102}));
    EXPECT_EQ(difference.inside, 0) << "the display is not painted as at " << dpi << " dpi";
    EXPECT_EQ(difference.outside, 0) << "the face is not painted as at " << dpi << " dpi";
  }
}

}  // namespace
}  // namespace nimbrel::win32
