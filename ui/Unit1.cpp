#include "ui/Unit1.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include "sound/clip_player.h"
#include "ui/accessibility.h"
#include "ui/face_fonts.h"
#include "ui/placement.h"
#include "ui/run_handler.h"
#include "ui/timage.h"
#include "ui/tlabel.h"
#include "ui/user_locale.h"
#include "ui_Unit1.h"

namespace nimbrel {

TForm1::TForm1(ClipSink clipSink, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      ui_(std::make_unique<Ui::TForm1>()),
      clipSink_(std::move(clipSink)),
      clipPlayer_(clipSink_ ? nullptr : std::make_unique<ClipPlayer>()) {
  InstallFontSubstitutes();
  ui_->setupUi(this);
  // The face is painted for this one size; with no frame the user can
  // neither move nor resize the window.
  setFixedSize(503, 418);
  move(PlaceOnItsScreen(QPoint(256, 140), size()));
  for (TLabel* label : findChildren<TLabel*>()) {
    label->setFont(WithInstalledFamilies(label->font()));
    label->Loaded(RightToLeftLocale());
  }
  for (std::size_t i = 0; i < kKeypad.size(); ++i) {
    const KeyRow& row = kKeypad[i];
    const QString name = QString::fromLatin1(row.hotspot.data(), static_cast<qsizetype>(row.hotspot.size()));
    auto* hotspot = findChild<TImage*>(name);
    if (!hotspot) qFatal("Unit1.ui has no hotspot %s for a keypad row", qPrintable(name));
    hotspots_[i] = hotspot;
  }
  // A click that closes the menu elsewhere must not press a key as well.
  ui_->PopupMenu1->setAttribute(Qt::WA_NoMouseReplay);
  WireHandlers();
  OpenToKeyboardAndReaders(*this);
  FormCreate(this);
}

TForm1::~TForm1() = default;

void TForm1::WireHandlers() {
  const auto wire = [this](TImage* image, void (TForm1::*handler)(QObject*)) {
    image->OnClick = [this, image, handler] { (this->*handler)(image); };
  };
  wire(ui_->Image2, &TForm1::Image2Click);
  wire(ui_->Image4, &TForm1::Image4Click);
  wire(ui_->Image5, &TForm1::Image5Click);
  wire(ui_->Image6, &TForm1::Image6Click);
  wire(ui_->Image27, &TForm1::Image27Click);
  wire(ui_->Image28, &TForm1::Image28Click);
  wire(ui_->Image29, &TForm1::Image29Click);
  wire(ui_->Image30, &TForm1::Image30Click);
  wire(ui_->Image31, &TForm1::Image31Click);
  wire(ui_->Image32, &TForm1::Image32Click);
  wire(ui_->Image33, &TForm1::Image33Click);
  wire(ui_->Image34, &TForm1::Image34Click);
  wire(ui_->Image35, &TForm1::Image35Click);
  wire(ui_->Image36, &TForm1::Image36Click);
  wire(ui_->Image37, &TForm1::Image37Click);
  wire(ui_->Image38, &TForm1::Image38Click);
  wire(ui_->Image1, &TForm1::Image1Click);
  wire(ui_->Image19, &TForm1::Image19Click);
}

void TForm1::PlayClip(ClipId clip) {
  if (clipSink_) {
    clipSink_(clip);
    return;
  }
  clipPlayer_->PlayClip(clip);
}

void TForm1::ShowDisplay(const std::string& text) {
  ui_->Label1->setCaption(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

void TForm1::Press(const KeyRow& key) { PressKey(key, calculator_, *this); }

void TForm1::FormCreate(QObject*) {}
void TForm1::Image2Click(QObject*) { Press(KeyAt("Image2")); }
void TForm1::Image4Click(QObject*) { Press(KeyAt("Image4")); }
void TForm1::Image5Click(QObject*) { Press(KeyAt("Image5")); }
void TForm1::Image6Click(QObject*) { Press(KeyAt("Image6")); }
void TForm1::Image27Click(QObject*) { Press(KeyAt("Image27")); }
void TForm1::Image28Click(QObject*) { Press(KeyAt("Image28")); }
void TForm1::Image29Click(QObject*) { Press(KeyAt("Image29")); }
void TForm1::Image30Click(QObject*) { Press(KeyAt("Image30")); }
void TForm1::Image31Click(QObject*) { Press(KeyAt("Image31")); }
void TForm1::Image32Click(QObject*) { Press(KeyAt("Image32")); }
void TForm1::Image33Click(QObject*) { Press(KeyAt("Image33")); }
void TForm1::Image34Click(QObject*) { Press(KeyAt("Image34")); }
void TForm1::Image35Click(QObject*) { Press(KeyAt("Image35")); }
void TForm1::Image36Click(QObject*) { Press(KeyAt("Image36")); }
void TForm1::Image37Click(QObject*) { Press(KeyAt("Image37")); }
void TForm1::Image38Click(QObject*) { Press(KeyAt("Image38")); }
void TForm1::Image1Click(QObject*) { PlayClip(kGreetingClip); }
void TForm1::About1Click(QObject*) { PlayClip(kGreetingClip); }
void TForm1::Image19Click(QObject*) { close(); }
void TForm1::Close1Click(QObject*) { close(); }

void TForm1::PopupAt(const QPoint& globalPos) {
  // exec returns once the menu has closed, so the handler runs after it.
  QAction* chosen = ui_->PopupMenu1->exec(globalPos);
  if (chosen == ui_->About1) {
    RunHandler([this] { About1Click(ui_->About1); });
  } else if (chosen == ui_->Close1) {
    RunHandler([this] { Close1Click(ui_->Close1); });
  }
}

void TForm1::resizeEvent(QResizeEvent* event) {
  // The background follows the client area; its picture stays unscaled at
  // the top-left, and the grey window shows beyond it.
  ui_->Image39->setGeometry(rect());
  QWidget::resizeEvent(event);
}

void TForm1::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (painted_) return;
  painted_ = true;
  // Queued: it runs once this frame has been painted and flushed.
  QMetaObject::invokeMethod(this, &TForm1::FirstFramePainted, Qt::QueuedConnection);
}

void TForm1::mouseReleaseEvent(QMouseEvent* event) {
  // Hotspots, labels and the background pass every button but the left one
  // on to here. The right button's release opens the menu, wherever it is.
  if (event->button() == Qt::RightButton) {
    event->accept();
    PopupAt(event->globalPosition().toPoint());
    return;
  }
  event->ignore();
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  // The mouse's request comes with the right-button press on X11; the menu
  // waits for the release instead. The keyboard's opens it at the corner.
  if (event->reason() != QContextMenuEvent::Mouse) PopupAt(mapToGlobal(QPoint(0, 0)));
}

bool TForm1::TypeKey(char typed) {
  const KeyRow* key = FindKeyByTyped(typed);
  if (!key) return false;
  TImage* hotspot = hotspots_[static_cast<std::size_t>(key - kKeypad.data())];
  return hotspot->Click();
}

void TForm1::CopyDisplay() { QGuiApplication::clipboard()->setText(ui_->Label1->caption()); }

void TForm1::PasteKeys() {
  // Only what a user could type on the keypad reaches the calculator, and
  // only through its keys; a key that fails ends the paste with its box.
  const QString text = QGuiApplication::clipboard()->text();
  for (const QChar c : text) {
    const char typed = c.toLatin1();
    const KeyRow* key = c.unicode() > ' ' && c.unicode() < 0x7f ? FindKeyByTyped(typed) : nullptr;
    if (!key || key->kind == KeyKind::Clear) continue;
    if (!TypeKey(typed)) return;
  }
}

namespace {

// What the keypad table knows a keyboard key as: the character it types, or a
// stand-in for the keys that type none.
char TypedBy(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return kTypedEnter;
    case Qt::Key_Escape:
      return kTypedEscape;
    case Qt::Key_Delete:
      return kTypedDelete;
    default:
      break;
  }
  // Shift and the keypad may change the character; a shortcut key does not
  // type one.
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return '\0';
  const QString text = event.text();
  return text.size() == 1 && text[0].unicode() > ' ' && text[0].unicode() < 0x7f ? text[0].toLatin1() : '\0';
}

}  // namespace

void TForm1::keyPressEvent(QKeyEvent* event) {
  const bool menuKey =
      event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
  if (menuKey) {
    event->accept();
    PopupAt(mapToGlobal(QPoint(0, 0)));
  } else if (event->matches(QKeySequence::Copy)) {
    event->accept();
    CopyDisplay();
  } else if (event->matches(QKeySequence::Paste)) {
    event->accept();
    PasteKeys();
  } else if (const char typed = TypedBy(*event); FindKeyByTyped(typed)) {
    // Held down, a key repeats as repeated clicks would.
    event->accept();
    TypeKey(typed);
  } else {
    event->ignore();
  }
}

}  // namespace nimbrel
