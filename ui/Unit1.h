#pragma once
// TForm1, the calculator's one window: the painted face, the hotspots over its
// keys, the display label and the context menu, laid out by Unit1.ui in their
// stored order (later controls lie over earlier ones, for painting and for the
// mouse).
//
// Every click travels one road: hotspot -> handler of TForm1 -> clip -> key
// operation -> caption of Label1. The handlers are thin: a key's handler hands
// its keypad row to PressKey, for which this window is the KeyFace (clips go
// to the clip sink, the display text to Label1). The registers live in the
// Calculator this window owns.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include <QWidget>

#include "engine/calculator.h"
#include "engine/keypad.h"

namespace Ui {
class TForm1;
}
class QAction;
class QMenu;

namespace nimbrel {

class ClipPlayer;
class TImage;
class TLabel;

class TForm1 : public QWidget, public KeyFace {
  Q_OBJECT

 public:
  // Where the clips go. Empty means the program's own ClipPlayer, made with
  // the window: making it costs nothing, as it opens the sound server's library
  // and connects only at the first clip.
  using ClipSink = std::function<void(ClipId)>;

  explicit TForm1(ClipSink clipSink = {}, QWidget* parent = nullptr);
  ~TForm1() override;

  // KeyFace
  void PlayClip(ClipId clip) override;
  void ShowDisplay(const std::string& text) override;

  const Registers& registers() const noexcept { return calculator_.registers(); }

  // Handlers, each named after its control and event; Sender is ignored.
  void FormCreate(QObject* Sender);
  void Image2Click(QObject* Sender);
  void Image4Click(QObject* Sender);
  void Image5Click(QObject* Sender);
  void Image6Click(QObject* Sender);
  void Image27Click(QObject* Sender);
  void Image28Click(QObject* Sender);
  void Image29Click(QObject* Sender);
  void Image30Click(QObject* Sender);
  void Image31Click(QObject* Sender);
  void Image32Click(QObject* Sender);
  void Image33Click(QObject* Sender);
  void Image34Click(QObject* Sender);
  void Image35Click(QObject* Sender);
  void Image36Click(QObject* Sender);
  void Image37Click(QObject* Sender);
  void Image38Click(QObject* Sender);
  void Image1Click(QObject* Sender);
  void Image19Click(QObject* Sender);
  void About1Click(QObject* Sender);
  void Close1Click(QObject* Sender);

  // Opens PopupMenu1 at a screen point and, once it has closed, runs the
  // handler of the item chosen.
  void PopupAt(const QPoint& globalPos);

  // A key typed on the keyboard (a character, or one of the kTyped constants
  // of the keypad table): clicks the hotspot of the key it types, so it runs
  // the same handler as a click. Returns false when it types no key or the
  // key failed (the error box has then been shown).
  bool TypeKey(char typed);

 signals:
  // Once, just after the first frame is out: the moment for whatever the
  // face does not need to appear (the start-up tuning, start_up.h).
  void FirstFramePainted();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Press(const KeyRow& key);
  void CopyDisplay();
  void PasteKeys();
  void WireHandlers();

  std::unique_ptr<Ui::TForm1> ui_;
  Calculator calculator_;
  ClipSink clipSink_;
  std::unique_ptr<ClipPlayer> clipPlayer_;
  std::array<TImage*, kKeypad.size()> hotspots_{};  // of kKeypad's rows, in order
  bool painted_ = false;
};

}  // namespace nimbrel
