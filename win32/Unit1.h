#pragma once
// TForm1, the calculator's one window on Windows: the painted face, the
// hotspots over its keys, the display label and the context menu, laid out by
// the stored layout (face_layout.h) in their stored order. A borderless pop-up
// of the face's size at its stored place, owned by the application's window.
//
// Every click travels one road: hotspot -> handler of TForm1 -> clip -> key
// operation -> caption of Label1. The handlers are thin: a key's handler hands
// its keypad row to PressKey, for which this window is the KeyFace (clips go
// to PlaySoundA, the display text to Label1). The keyboard's keys click the
// same hotspots. The registers live in the Calculator this window owns.
//
// An error a handler throws leaves the window procedure for the application's
// message loop, which shows the error box (application.h).

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/calculator.h"
#include "engine/keypad.h"
#include "win32/controls.h"
#include "win32/face_paint.h"

namespace nimbrel::win32 {

class Application;

// An item of PopupMenu1, as a handler's sender.
class TMenuItem : public TObject {
 public:
  explicit TMenuItem(UINT command) : Command(command) {}
  const UINT Command;
};

class TForm1 : public KeyFace {
 public:
  // Where the clips go. Empty means PlaySoundA from the application's
  // resources.
  using ClipSink = std::function<void(ClipId)>;

  // Makes the window (not yet shown: Application::Run shows it). Throws
  // std::runtime_error when the resources or the window cannot be had.
  explicit TForm1(Application& application, ClipSink clipSink = {});
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  HWND Handle() const { return handle_; }
  const Registers& registers() const noexcept { return calculator_.registers(); }

  // The controls, by name; nullptr for a name there is none of.
  TControl* FindControl(std::string_view name) const;
  const TLabel& Label1() const { return *label1_; }
  HMENU PopupMenu1() const { return popupMenu1_; }
  bool RightToLeft() const { return rightToLeft_; }

  // KeyFace
  void PlayClip(ClipId clip) override;
  void ShowDisplay(const std::string& text) override;

  // Handlers, each named after its control and event; Sender is ignored.
  void FormCreate(TObject* Sender);
  void Image2Click(TObject* Sender);
  void Image4Click(TObject* Sender);
  void Image5Click(TObject* Sender);
  void Image6Click(TObject* Sender);
  void Image27Click(TObject* Sender);
  void Image28Click(TObject* Sender);
  void Image29Click(TObject* Sender);
  void Image30Click(TObject* Sender);
  void Image31Click(TObject* Sender);
  void Image32Click(TObject* Sender);
  void Image33Click(TObject* Sender);
  void Image34Click(TObject* Sender);
  void Image35Click(TObject* Sender);
  void Image36Click(TObject* Sender);
  void Image37Click(TObject* Sender);
  void Image38Click(TObject* Sender);
  void Image1Click(TObject* Sender);
  void Image19Click(TObject* Sender);
  void About1Click(TObject* Sender);
  void Close1Click(TObject* Sender);

  // Opens PopupMenu1 at a screen point and, once it has closed, runs the
  // handler of the item chosen.
  void PopupAt(POINT screen);

  // A key typed on the keyboard (a character, or one of the kTyped constants
  // of the keypad table): clicks the hotspot of the key it types, so it runs
  // the same handler as a click. Returns false when it types no key; an
  // error of the key's handler leaves through here.
  bool TypeKey(char typed);

  // Closes the window, which ends the program.
  void Close();

 private:
  static LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

  // The control at `index` of kStoredOrder, as the kind it must be.
  template <class Control>
  Control& ControlOf(std::size_t index) const;
  void MakeControls();
  void WireHandlers();
  void MakePopupMenu1();
  void MakeWindow();

  void DropClosingClick();
  void Press(const KeyRow& key);
  TControl* ControlAt(POINT client) const;
  void Paint();
  void LeftButtonDown(POINT client, bool doubleClick);
  void LeftButtonUp(POINT client);
  bool SetCursorFor(POINT client) const;
  bool KeyDown(WPARAM key);
  bool Character(WPARAM character);
  void CopyDisplay();
  void PasteKeys();

  Application& application_;
  ClipSink clipSink_;
  Calculator calculator_;
  FaceFonts fonts_;
  bool rightToLeft_ = false;
  HDC measuring_ = nullptr;  // for sizing labels to their text
  std::string display_;      // the display text, as the engine made it

  std::vector<std::unique_ptr<TControl>> controls_;  // in stored order
  std::array<TImage*, kKeypad.size()> hotspots_{};   // of kKeypad's rows, in order
  TLabel* label1_ = nullptr;
  TControl* pressed_ = nullptr;  // the control a left press captured
  bool dropLeftUp_ = false;      // the release of a click that closed the menu
  bool dropRightUp_ = false;

  HMENU popupMenu1_ = nullptr;
  TMenuItem About1_;
  TMenuItem Close1_;

  HWND handle_ = nullptr;
};

}  // namespace nimbrel::win32
