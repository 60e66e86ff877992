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
//    the display's changes are announced with NotifyWinEvent;
//  - news for the user (a result, what the calculator holds) goes out two
//    ways, the focus staying where it is. Narrator and NVDA read UI
//    Automation's notification, raised for the window (Windows 10 1709 and
//    later). For MSAA, which screen readers of every age read, the news is
//    the accDescription of the control in focus, with a description change
//    event on it: a screen reader speaks and brailles a change of the focus
//    object's description, a listener hooked out of context receives it
//    under Wine as on Windows, the event is sent for every piece of news
//    (the same result twice is news twice), and the text can differ from
//    every name on the face ("12 plus 3"). A live region change on the
//    display would be read as the display's name instead. The news stays
//    as long as the face says (Face::NewsOn: until the focus moves or the
//    display changes), so the description of a key never reads an old
//    result.
//
// COM, oleacc.dll, which hands the object out, and uiautomationcore.dll are
// loaded from the system folder when first needed (accessibility_libraries.h),
// uiautomationcore.dll only once a screen reader runs or has asked the window
// for an object. A system without the notification (Windows before 1709,
// Wine 8) gets the MSAA news alone.

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "face/face.h"
#include "win32/accessibility_libraries.h"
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
  void DisplayChanged();
  // The face's focus has moved to `control`: the mark follows, and screen
  // readers are told.
  void FocusMoved(std::size_t control);
  // Hands `text` (UTF-8) to screen readers as news, the focus staying where
  // it is.
  void Announce(std::string_view text);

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
  void RaiseNotification(const std::wstring& news);

  HWND window_;
  face::Face& face_;
  const FaceScale& scale_;
  std::size_t marked_;                // where the focus mark is drawn
  ComApartment apartment_;            // started for the first screen reader
  bool readerSeen_ = false;           // a client has asked the window for an object
  FaceAccessible* object_ = nullptr;  // made on the first request, one reference held
};

}  // namespace nimbrel::win32
