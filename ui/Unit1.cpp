#include "ui/Unit1.h"

#include <algorithm>

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "face/rules.h"
#include "face/version.h"
#include "resources/assets.h"
#include "sound/clip_player.h"
#include "sound/pulse_output.h"
#include "ui/accessibility.h"
#include "ui/face_fonts.h"
#include "ui/timage.h"
#include "ui/tlabel.h"
#include "ui/user_locale.h"

namespace nimbrel {

namespace {

// The length is passed along because a string_view need not end in a zero byte.
QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// toPoint rounds to the nearest whole pixel, so an event at (10.6, 20.4) becomes (11, 20).
face::Point ToFace(const QPointF& p) { return {p.toPoint().x(), p.toPoint().y()}; }

// The face's place rule on the work area of the screen that holds `wanted`
// (or the primary screen when none does): the area its task bars and docks
// leave free.
QPoint PlaceOnItsScreen(QPoint wanted, QSize size) {
  QScreen* screen = QGuiApplication::screenAt(wanted);
  if (!screen) screen = QGuiApplication::primaryScreen();
  // With no screen at all there is no area to fit into, and the wanted point stands as it is.
  if (!screen) return wanted;
  const QRect area = screen->availableGeometry();
  const face::Point placed = face::PlaceOnScreen({wanted.x(), wanted.y()}, {size.width(), size.height()},
                                                 {area.x(), area.y(), area.width(), area.height()});
  return {placed.x, placed.y};
}

// Filled by position: Shift, then Control or Meta, then Alt. The order must follow the fields of
// face::Modifiers.
face::Modifiers ModifiersOf(const QKeyEvent& event) {
  const Qt::KeyboardModifiers held = event.modifiers();
  return {held.testFlag(Qt::ShiftModifier), held.testFlag(Qt::ControlModifier) || held.testFlag(Qt::MetaModifier),
          held.testFlag(Qt::AltModifier)};
}

std::optional<face::NamedKey> NamedKeyOf(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return face::NamedKey::Enter;
    case Qt::Key_Escape:
      return face::NamedKey::Escape;
    case Qt::Key_Delete:
      return face::NamedKey::Delete;
    case Qt::Key_Backspace:
      return face::NamedKey::Backspace;
    case Qt::Key_Insert:
      return face::NamedKey::Insert;
    case Qt::Key_Menu:
      return face::NamedKey::Menu;
    case Qt::Key_F10:
      return face::NamedKey::F10;
    case Qt::Key_C:
      return face::NamedKey::C;
    case Qt::Key_V:
      return face::NamedKey::V;
    case Qt::Key_Space:
      return face::NamedKey::Space;
    default:
      return std::nullopt;
  }
}

}  // namespace

TForm1::TForm1(std::unique_ptr<ClipOutput> clipOutput, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      clipPlayer_(std::make_unique<ClipPlayer>(ClipResource,
                                               clipOutput ? std::move(clipOutput) : std::make_unique<PulseOutput>())) {
  InstallFontSubstitutes();
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(FromUtf8(face::kWindowText));
  QPalette grey = palette();
  const QColor formColor(face::kFormColor.red, face::kFormColor.green, face::kFormColor.blue);
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    grey.setColor(group, QPalette::Window, formColor);
  }
  setPalette(grey);
  setAutoFillBackground(true);
  setFont(QFont(FromUtf8(face::kFormFamily)));
  // The face is painted for this one size; with no frame the user can
  // neither move nor resize the window.
  setFixedSize(face::kFaceWidth, face::kFaceHeight);
  move(PlaceOnItsScreen(QPoint(face::kFormLeft, face::kFormTop), size()));
  MakeControls();
  MakePopupMenu1();
  OpenToReaders();
  focusMark_ = new FocusMark(this);
  face_ = std::make_unique<face::Face>(*this, RightToLeftLocale(), SpokenLanguage());
  face_->SetDecimalSeparator(LocaleSeparator());
  // The window starts on the display, where a screen reader begins to read.
  controls_[face_->Focus()]->setFocus();
}

// Defined here, where ClipPlayer is a complete type; the header only declares it, and unique_ptr
// cannot delete an incomplete type.
TForm1::~TForm1() = default;

void TForm1::MakeControls() {
  const bool rightToLeft = RightToLeftLocale();
  for (std::size_t i = 0; i < face::kStoredOrder.size(); ++i) {
    const face::StoredControl& stored = face::kStoredOrder[i];
    QWidget* control = nullptr;
    if (stored.kind == face::ControlKind::Image) {
      auto* image = new TImage(this);
      image->SetControl(i);
      if (stored.picture) image->setPictureFile(QString::fromLatin1(kFacePicturePath));
      control = image;
    } else {
      auto* label = new TLabel(this);
      label->SetControl(i);
      QFont font(FromUtf8(stored.label.family));
      font.setBold(stored.label.bold);
      font.setPixelSize(stored.label.pixelHeight);
      label->setFont(WithInstalledFamilies(font));
      if (stored.label.hasColor)
        label->setColor(QColor(stored.label.color.red, stored.label.color.green, stored.label.color.blue));
      label->setRightToLeftInForce(face::ReadsRightToLeft(i, rightToLeft));
      control = label;
    }
    control->setObjectName(FromUtf8(stored.name));
    control->setGeometry(stored.bounds.x, stored.bounds.y, stored.bounds.width, stored.bounds.height);
    if (stored.handCursor) control->setCursor(Qt::PointingHandCursor);
    if (face::InReadingOrder(i)) {
      // Tab reaches it, not a click: the mouse works the face as it always
      // has. The face decides where Tab goes.
      control->setFocusPolicy(Qt::TabFocus);
      control->installEventFilter(this);
    }
    controls_[i] = control;
  }
}

void TForm1::MakePopupMenu1() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  // A click that closes the menu elsewhere must not press a key as well.
  PopupMenu1->setAttribute(Qt::WA_NoMouseReplay);
  QActionGroup* group = nullptr;
  for (std::size_t i = 0; i < face::kMenu.size(); ++i) {
    const face::MenuItem& item = face::kMenu[i];
    QAction* action = item.command.kind == face::CommandKind::None ? PopupMenu1->addSeparator()
                                                                   : PopupMenu1->addAction(FromUtf8(item.caption));
    action->setObjectName(FromUtf8(item.name));
    action->setData(QVariant::fromValue(i));  // its place in the face's menu, for screen readers
    action->setCheckable(item.Checkable());
    if (item.check == face::MenuCheck::Radio) {
      // A group of settings (the paces, how numbers are read, the voice):
      // one of them is checked, drawn and told as radio items.
      if (!group) group = new QActionGroup(PopupMenu1);
      group->addAction(action);
    } else {
      group = nullptr;  // the next radio item begins a group of its own
    }
    menuItems_[i] = action;
  }
}

// An index out of range throws from at(), but the cast is unchecked: the caller must name a
// control that is a label.
TLabel* TForm1::LabelAt(std::size_t control) const { return static_cast<TLabel*>(controls_.at(control)); }

void TForm1::ShowLabel(std::size_t control, std::string_view caption, const face::Box& bounds) {
  TLabel* label = LabelAt(control);
  label->setGeometry(bounds.x, bounds.y, bounds.width, bounds.height);
  label->setCaption(FromUtf8(caption));
}

face::Size TForm1::MeasureText(std::size_t control, std::string_view text) {
  const QSize size = LabelAt(control)->Measure(FromUtf8(text));
  return {size.width(), size.height()};
}

void TForm1::PlayClip(ClipId clip) { clipPlayer_->PlayClip(clip); }

void TForm1::PlayClips(const std::vector<ClipId>& clips, int gapMs) { clipPlayer_->PlayClips(clips, gapMs); }

void TForm1::Announce(std::string_view text) { AnnounceOn(controls_.at(face_->Focus()), FromUtf8(text)); }

void TForm1::ShowFocus(std::size_t control) {
  // Qt's focus follows, and with it the screen readers and the mark.
  controls_.at(control)->setFocus(Qt::TabFocusReason);
}

bool TForm1::focusNextPrevChild(bool next) {
  if (face_) face_->KeyNamed(face::NamedKey::Tab, {.shift = !next});
  return true;
}

void TForm1::changeEvent(QEvent* event) {
  // The desktop says that the user's locale changed.
  if (event->type() == QEvent::LocaleChange && face_) face_->SetDecimalSeparator(LocaleSeparator());
  QWidget::changeEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // A control of the reading order gains the focus (the face moved it, the
  // window became active, or a screen reader moved it) or loses it (the
  // window became inactive): the mark follows.
  const auto at = std::find(controls_.begin(), controls_.end(), watched);
  if (at == controls_.end()) return false;
  const auto control = static_cast<std::size_t>(at - controls_.begin());
  if (event->type() == QEvent::FocusIn && face_) {
    face_->FocusOn(control);
    focusMark_->Around(control);
  } else if (event->type() == QEvent::FocusOut) {
    focusMark_->hide();
  }
  return false;
}

void TForm1::ShowErrorBox(const std::string& text) { errorBox_.Show(text); }

std::optional<std::size_t> TForm1::OpenMenu(std::optional<face::Point> screen, const face::Box& focused,
                                            const face::MenuChecks& checks) {
  // The keyboard's request opens it just below the control in focus.
  const QPoint at = screen ? QPoint(screen->x, screen->y) : mapToGlobal(QPoint(focused.x, focused.y + focused.height));
  for (std::size_t i = 0; i < menuItems_.size(); ++i) menuItems_[i]->setChecked(checks[i]);
  // Opened from the keyboard, the menu starts on its first item, so the
  // keyboard, and a screen reader, are in it at once.
  if (!screen) {
    QTimer::singleShot(0, PopupMenu1, [menu = PopupMenu1] {
      if (menu->isVisible() && !menu->actions().isEmpty()) menu->setActiveAction(menu->actions().front());
    });
  }
  // exec returns once the menu has closed.
  QAction* chosen = PopupMenu1->exec(at);
  ForgetMenuActivation();
  for (std::size_t i = 0; i < menuItems_.size(); ++i) {
    if (chosen && chosen == menuItems_[i]) return i;
  }
  return std::nullopt;
}

// Each time the menu's window becomes the active one, Qt connects its focus
// signal to the application, and takes the connection back only when another
// window is activated after it: a popup that closes hands the activation on
// without, and the one menu, opened again and again, would gather a
// connection per opening for the life of the program.
void TForm1::ForgetMenuActivation() {
  QWindow* window = PopupMenu1->windowHandle();
  if (!window || window == QGuiApplication::focusWindow()) return;
  QObject::disconnect(window, SIGNAL(focusObjectChanged(QObject*)), QGuiApplication::instance(),
                      SLOT(_q_updateFocusObject(QObject*)));
}

// Only the capital differs: the view's Close calls QWidget::close, which sends the window a close
// event first.
void TForm1::Close() { close(); }

void TForm1::SetClipboardText(const std::string& text) { QGuiApplication::clipboard()->setText(FromUtf8(text)); }

// UTF-8, as in SetClipboardText; a clipboard that holds no text gives an empty string.
std::string TForm1::ClipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }

// Uses the Image39 slot without a null test. The constructor fixes the size before the controls
// exist, but Qt holds back the resize event of a hidden window until it is shown, when the slot is
// filled.
void TForm1::resizeEvent(QResizeEvent* event) {
  // The background follows the client area; its picture stays unscaled at
  // the top-left, and the grey window shows beyond it.
  controls_[face::StoredIndex("Image39")]->setGeometry(rect());
  QWidget::resizeEvent(event);
}

void TForm1::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (painted_) return;
  // Set before the call is queued, so a second paint arriving before it runs cannot queue another.
  painted_ = true;
  // Queued: it runs once this frame has been painted and flushed.
  QMetaObject::invokeMethod(this, &TForm1::FirstFramePainted, Qt::QueuedConnection);
}

// The controls pass every mouse event on to here, in window coordinates.
void TForm1::mousePressEvent(QMouseEvent* event) {
  event->setAccepted(event->button() == Qt::LeftButton);
  if (event->isAccepted()) face_->PointerDown(ToFace(event->position()), false);
}

// Qt sends this in place of the second press of a quick pair. Two fast clicks thus reach the Face
// as PointerDown with false, PointerUp, PointerDown with true, PointerUp; without this handler the
// second press would be lost.
void TForm1::mouseDoubleClickEvent(QMouseEvent* event) {
  event->setAccepted(event->button() == Qt::LeftButton);
  if (event->isAccepted()) face_->PointerDown(ToFace(event->position()), true);
}

void TForm1::BeginWindowMove(face::Point pressedAt) {
  // The window manager moves it, as by a title bar; where it cannot, the
  // window follows the pointer itself.
  QWindow* window = windowHandle();
  if (window && window->startSystemMove()) return;
  heldAt_ = QPoint(pressedAt.x, pressedAt.y);
}

void TForm1::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) {
    event->ignore();
    return;
  }
  event->accept();
  if (heldAt_) move(event->globalPosition().toPoint() - *heldAt_);
}

void TForm1::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    event->accept();
    heldAt_.reset();
    face_->PointerUp(ToFace(event->position()));
  } else if (event->button() == Qt::RightButton) {
    // The right button's release opens the menu, wherever it is.
    event->accept();
    face_->OpenMenu(ToFace(event->globalPosition()));
  } else {
    event->ignore();
  }
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  // The mouse's request comes with the right-button press on X11; the menu
  // waits for the release instead. The keyboard's opens it at the focus.
  if (event->reason() != QContextMenuEvent::Mouse) face_->OpenMenu(std::nullopt);
}

// A named key is offered first, and if the Face declines it the typed character gets its turn: a
// plain c tries NamedKey::C, then the character c. Text must be exactly one UTF-16 unit, which
// leaves out keys without text and characters beyond the basic plane. Space on a focused hotspot
// does not arrive here, as the keyboard filter has already used it.
void TForm1::keyPressEvent(QKeyEvent* event) {
  const face::Modifiers modifiers = ModifiersOf(*event);
  const std::optional<face::NamedKey> named = NamedKeyOf(event->key());
  const QString text = event->text();
  if (named && face_->KeyNamed(*named, modifiers)) {
    event->accept();
  } else if (text.size() == 1 && face_->CharacterTyped(text[0].unicode(), modifiers)) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace nimbrel
