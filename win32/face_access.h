#pragma once
// The face opened to the keyboard's focus and to screen readers on Windows.
//
// The face is one painted window with no child windows: on their own its
// hotspots mean nothing to a screen reader. FaceAccess carries what the face
// says of them (face/accessible.h, Face::ScreenReaderName) to MSAA, as the
// Linux edition carries it to AT-SPI:
//  - the keyboard's focus is the face's (Tab, Shift+Tab and Space reach it
//    as keys of the window); while the window has the keyboard focus, the
//    control in focus wears the focus mark (face::FocusMarkBox);
//  - to a screen reader (WM_GETOBJECT for OBJID_CLIENT) the window's client
//    is an IAccessible whose children are simple elements, numbered from 1
//    in face::kScreenReaderOrder: the display as static text, named for what
//    it shows and with the display text as its value, the keys, the figure
//    and the Exit word as push buttons whose default action presses them,
//    then the other labels as static text that reads its caption. A press is
//    queued: the screen reader's call returns at once, and the control's
//    click handler runs on the one road, as a click does. Focus moves and
//    the display's changes are announced with NotifyWinEvent.
//
// COM and oleacc.dll, which hands the object out, are loaded from the system
// folder when a screen reader first asks (oleacc.dll is not one of the DLLs
// Windows keeps in its known list); the program imports neither.

#include <windows.h>

#include <cstddef>

#include "face/face.h"
#include "win32/face_scale.h"

namespace nimbrel::win32 {

class FaceAccessible;

class FaceAccess {
 public:
  // `scale` is the window's own, followed as it changes.
  FaceAccess(HWND window, face::Face& face, const FaceScale& scale);
  ~FaceAccess();
  FaceAccess(const FaceAccess&) = delete;
  FaceAccess& operator=(const FaceAccess&) = delete;

  // Cuts every screen reader off the face, as the window goes: their
  // references stay valid but answer that the object is no longer there.
  // A later request gets a new object.
  void Disconnect();

  // Handles what is its own of the window's messages (WM_GETOBJECT, the
  // window's keyboard focus coming and going, the queued presses); false for
  // the window to handle the message itself.
  bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  // Paints the focus mark over the face in `dc` (at the window's scale),
  // while the window has the keyboard focus.
  void PaintMark(HDC dc) const;

  // The display shows another text: screen readers are told.
  void DisplayChanged() const;
  // The face's focus has moved to `control`: the mark follows, and screen
  // readers are told.
  void FocusMoved(std::size_t control);

  // For the accessible object.
  HWND Window() const { return window_; }
  face::Face& Face() const { return face_; }
  const FaceScale& Scale() const { return scale_; }
  bool HasKeyboardFocus() const { return GetFocus() == window_; }
  // Presses a hotspot soon, from the message loop.
  void QueuePress(std::size_t control) const;

 private:
  void InvalidateMark() const;
  LRESULT GetObject(WPARAM wParam);

  HWND window_;
  face::Face& face_;
  const FaceScale& scale_;
  std::size_t marked_;  // where the focus mark is drawn
  bool comStarted_ = false;
  FaceAccessible* object_ = nullptr;  // made on the first request, one reference held
};

}  // namespace nimbrel::win32
