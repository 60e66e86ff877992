#pragma once
// TForm1, the calculator's one window on the Linux desktop: the painted face,
// the hotspots over its keys, the labels and the context menu, made from the
// face's stored layout (face/layout.h) in their stored order (later controls
// lie over earlier ones, for painting and for the mouse).
//
// TForm1 is the face's view: it turns Qt's events into calls of the Face it
// owns (the left button, the menu's requests, keys, the locale's changes)
// and carries out what the Face asks (a label's caption and place, a clip,
// the keyboard's focus, the error box, the menu, the clipboard, closing).
// Every click travels one road: hotspot -> Face (its click handler) -> the
// key's clip, its operation and the caption of Label1 (with reading on, the
// operation first, then one sound: the clip and the result's words); screen
// readers reach the same handlers through the face (accessibility.h).

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QWidget>

#include "face/face.h"
#include "face/layout.h"
#include "sound/clip_output.h"
#include "ui/error_box.h"

class QAction;
class QActionGroup;
class QMenu;

namespace nimbrel {

class ClipPlayer;
class FocusMark;
class TImage;
class TLabel;

class TForm1 : public QWidget, public face::FaceView {
  Q_OBJECT

 public:
  // The window's clips play from the program's resources through `clipOutput`;
  // none means the desktop's sound server. Making either costs nothing: the
  // server's library is opened and the server contacted at the first clip.
  explicit TForm1(std::unique_ptr<ClipOutput> clipOutput = nullptr, QWidget* parent = nullptr);
  ~TForm1() override;

  const Registers& registers() const noexcept { return face_->registers(); }
  face::Face& Face() { return *face_; }
  // The face, or nothing while the window is being made or taken apart.
  face::Face* FaceIfMade() const { return face_.get(); }
  // The context menu: a child of the window, a window of its own while open.
  QMenu* ContextMenu() const { return PopupMenu1; }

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

 signals:
  // Once, just after the first frame is out: the moment for whatever the
  // face does not need to appear (the start-up tuning, start_up.h).
  void FirstFramePainted();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Tab and Shift+Tab: the face moves the focus.
  bool focusNextPrevChild(bool next) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void MakeControls();
  void MakePopupMenu1();
  void ForgetMenuActivation();
  TLabel* LabelAt(std::size_t control) const;

  std::unique_ptr<ClipPlayer> clipPlayer_;
  std::array<QWidget*, face::kStoredOrder.size()> controls_{};  // in stored order
  QMenu* PopupMenu1 = nullptr;
  std::array<QAction*, face::kMenu.size()> menuItems_{};  // in kMenu's order
  FocusMark* focusMark_ = nullptr;
  ErrorBox errorBox_{this};
  std::unique_ptr<face::Face> face_;
  bool painted_ = false;
  // Where the pointer held the window when the platform could not move it
  // itself (a desktop without a window manager that can): it follows here.
  std::optional<QPoint> heldAt_;
};

}  // namespace nimbrel
