#pragma once
// TForm1, the calculator's one window on Windows: a borderless pop-up of the
// face's size at its stored place (face/layout.h), owned by the application's
// window, that paints the face (face_paint.h) and has no child windows. On a
// screen of more than 96 dots per inch its size, place and face are scaled
// to the screen's (Scale, face_scale.h); the Face works in face units alone.
//
// TForm1 is the face's view: its window procedure turns the system's
// messages into calls of the Face it owns (the left button in face units,
// the menu's requests, keys, the locale's changes) and carries out what the
// Face asks (a label's caption and place, a clip or a readout through the
// clip player, the keyboard's focus, news for screen readers, the error box,
// the menu, moving the window, the clipboard, closing). Every click travels
// one road: hotspot -> Face (its click handler) -> clip -> key operation ->
// caption of Label1; with reading on, the key operation runs first and then
// one sound, the clip and the result's words. Screen readers reach the same
// handlers through the face (accessibility.h).

#include <windows.h>

#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "face/face.h"
#include "face/layout.h"
#include "sound/clip_output.h"
#include "win32/accessibility.h"
#include "win32/face_paint.h"

namespace nimbrel {
class ClipPlayer;
}  // namespace nimbrel

namespace nimbrel::win32 {

class Application;

class TForm1 : public face::FaceView {
 public:
  // Makes the window (not yet shown: Application::Run shows it), its clips
  // played from the application's resources through `clipOutput`; none
  // means winmm's wave output (WinmmOutput). Throws std::runtime_error when the resources or the
  // window cannot be had.
  explicit TForm1(Application& application, std::unique_ptr<ClipOutput> clipOutput = nullptr);
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  HWND Handle() const { return handle_; }
  const Registers& registers() const noexcept { return face_->registers(); }
  face::Face& Face() { return *face_; }
  HMENU PopupMenu1() const { return popupMenu1_; }
  bool RightToLeft() const { return rightToLeft_; }
  // The scale the face is laid out at now: face units to the screen's pixels.
  FaceScale Scale() const { return scale_; }

  // face::FaceView
  void ShowLabel(std::size_t control, std::string_view caption, const face::Box& bounds) override;
  face::Size MeasureText(std::size_t control, std::string_view text) override;
  void PlayClip(ClipId clip) override;
  void PlayClips(const std::vector<ClipId>& clips, int gapMs) override;
  void Announce(std::string_view text) override;
  void ShowFocus(std::size_t control) override;
  void ShowErrorBox(const std::string& text) override;
  std::optional<std::size_t> OpenMenu(std::optional<face::Point> screen, const face::Box& focused,
                                      const face::MenuChecks& checks) override;
  void BeginWindowMove(face::Point pressedAt) override;
  void Close() override;
  void SetClipboardText(const std::string& text) override;
  std::string ClipboardText() override;

 private:
  template <typename Window, bool Wide>
  friend struct WindowProcedure;
  void Attach(HWND window);
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  void HoldError(std::exception_ptr error) noexcept;

  void MakePopupMenu1();
  void MakeWindow();
  // Where the window starts at the present scale, in the screen's pixels.
  RECT StartingRect() const;
  // Fonts and picture for another scale; the caller resizes and repaints.
  void SetScale(FaceScale scale);
  void DropClosingClick();
  void FollowLocaleChange();
  void Paint();
  bool SetCursorFor(POINT client) const;
  bool KeyDown(WPARAM key);

  Application& application_;
  std::unique_ptr<ClipPlayer> clipPlayer_;
  FaceScale scale_;
  FaceFonts fonts_;
  FacePicture picture_;
  bool rightToLeft_ = false;
  HDC measuring_ = nullptr;                                 // for sizing labels to their text
  std::array<std::string, face::kLabelCount> captions_;     // the labels' captions, as the face gave them
  std::array<face::Box, face::kLabelCount> labelBounds_{};  // and where they lie
  bool dropLeftUp_ = false;                                 // the release of a click that closed the menu
  bool dropRightUp_ = false;
  bool releasingCapture_ = false;  // the left release lets go of the capture
  HMENU popupMenu1_ = nullptr;
  UINT taskbarCreated_ = 0;  // the task bar made anew, when the locale may have changed too
  HWND handle_ = nullptr;
  std::unique_ptr<face::Face> face_;
  std::unique_ptr<FaceAccess> access_;  // the keyboard's focus and screen readers
};

}  // namespace nimbrel::win32
