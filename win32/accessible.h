#pragma once
// The face opened to the keyboard's focus and to screen readers on Windows.
//
// The face is one painted window with no child windows: on their own its
// hotspots are out of the keyboard's reach and mean nothing to a screen
// reader. FaceAccess opens them up, by the shared rules of face/accessible.h,
// as the Linux edition does:
//  - the display and the eighteen hotspots take the focus with Tab and
//    Shift+Tab, never with a click, in reading order; the focus starts on the
//    display; Space presses the hotspot in focus as a click would, and every
//    other key goes on to the window (Enter is equals wherever the focus is);
//  - while the window has the keyboard focus, the control in focus wears the
//    focus mark (face::FocusMarkBox);
//  - to a screen reader (MSAA: WM_GETOBJECT for OBJID_CLIENT) the window's
//    client is an IAccessible whose children are simple elements, numbered
//    from 1 in reading order: the display as static text, named for what it
//    shows and with the display text as its value, then the keys, the figure
//    and the Exit word as push buttons named in the user's language, whose
//    default action presses them. A press is queued: the screen reader's call
//    returns at once, and the key runs on the one road, Face::Execute, as a
//    click does. Focus moves and the display's changes are announced with
//    NotifyWinEvent.
//
// COM and oleacc.dll, which hands the object out, are loaded from the system
// folder when a screen reader first asks (oleacc.dll is not one of the DLLs
// Windows keeps in its known list); the program imports neither.

#include <windows.h>

#include <cstddef>

#include "face/face.h"
#include "face/spoken_names.h"
#include "win32/face_scale.h"

namespace nimbrel::win32 {

class FaceAccessible;

class FaceAccess {
 public:
  // `scale` is the window's own, followed as it changes.
  FaceAccess(HWND window, face::Face& face, face::Language language, const FaceScale& scale);
  ~FaceAccess();
  FaceAccess(const FaceAccess&) = delete;
  FaceAccess& operator=(const FaceAccess&) = delete;

  // Cuts every screen reader off the face, as the window goes: their
  // references stay valid but answer that the object is no longer there.
  // A later request gets a new object.
  void Disconnect();

  // Handles what is its own of the window's messages (WM_GETOBJECT, the
  // focus coming and going, Tab, Shift+Tab and Space, the queued presses);
  // false for the window to handle the message itself.
  bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  // Paints the focus mark over the face in `dc` (at the window's scale),
  // while the window has the keyboard focus.
  void PaintMark(HDC dc) const;

  // The display shows another text: screen readers are told.
  void DisplayChanged() const;

  // For the accessible object.
  HWND Window() const { return window_; }
  face::Face& Face() const { return face_; }
  const FaceScale& Scale() const { return scale_; }
  face::Language Language() const { return language_; }
  std::size_t Focus() const { return focus_; }
  bool HasKeyboardFocus() const { return GetFocus() == window_; }
  // Moves the focus to `control` (in the reading order) and announces it.
  void MoveFocus(std::size_t control);
  // Presses a hotspot soon, from the message loop.
  void QueuePress(std::size_t control) const;

 private:
  void InvalidateMark() const;
  LRESULT GetObject(WPARAM wParam);

  HWND window_;
  face::Face& face_;
  face::Language language_;
  const FaceScale& scale_;
  std::size_t focus_;
  bool comStarted_ = false;
  FaceAccessible* object_ = nullptr;  // made on the first request, one reference held
};

// The language a screen reader is spoken to in: the user's interface
// language (Arabic or else English, the languages the names come in).
face::Language UserLanguage();

}  // namespace nimbrel::win32
