#include "ui/accessibility.h"

#include <algorithm>
#include <string>
#include <string_view>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGlyphRun>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTextLayout>
#include <QtMath>

#include "face/accessible.h"
#include "ui/Unit1.h"
#include "ui/timage.h"
#include "ui/tlabel.h"

namespace nimbrel {
namespace {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The stored control a widget of the window stands for (none:
// kStoredOrder.size()), and the face it belongs to.
std::size_t ControlOf(const QObject& object) {
  if (const auto* image = qobject_cast<const TImage*>(&object)) return image->Control();
  if (const auto* label = qobject_cast<const TLabel*>(&object)) return label->Control();
  return face::kStoredOrder.size();
}

// The menu is a window of its own, whose parent is the form.
face::Face* FaceOf(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget()) {
    if (auto* form = qobject_cast<const TForm1*>(widget)) return form->FaceIfMade();
  }
  return nullptr;
}

bool IsHotspot(const QObject& object) {
  const std::size_t control = ControlOf(object);
  return control < face::kStoredOrder.size() && face::kStoredOrder[control].command.kind != face::CommandKind::None;
}

// The name the face gives a control of the window.
QString NameOf(const QWidget* widget) {
  const face::Face* face = FaceOf(widget);
  return face ? FromUtf8(face->ScreenReaderName(ControlOf(*widget))) : QString();
}

// Its description: the face's news while it is news of the control.
QString DescriptionOf(const QWidget* widget) {
  const face::Face* face = FaceOf(widget);
  const std::optional<std::string_view> news = face ? face->NewsOn(ControlOf(*widget)) : std::nullopt;
  return news ? FromUtf8(*news) : QString();
}

// What a control of the window tells of itself, by the face's rules.
QString TextOf(const QAccessibleWidget& control, QAccessible::Text which) {
  const auto* widget = qobject_cast<const QWidget*>(control.object());
  if (which == QAccessible::Name) return NameOf(widget);
  if (which == QAccessible::Description) return DescriptionOf(widget);
  return control.QAccessibleWidget::text(which);
}

// A hotspot, to assistive technology: a push button whose press action does
// what a click does.
class HotspotAccessible : public QAccessibleWidget {
 public:
  explicit HotspotAccessible(TImage* hotspot) : QAccessibleWidget(hotspot, QAccessible::Button) {}

  QString text(QAccessible::Text which) const override { return TextOf(*this, which); }

  QStringList actionNames() const override { return QStringList(pressAction()) + QAccessibleWidget::actionNames(); }

  void doAction(const QString& action) override {
    if (action != pressAction()) {
      QAccessibleWidget::doAction(action);
      return;
    }
    // Queued: the screen reader's call returns at once, and an error box
    // the press opens never holds it waiting. Dropped if the hotspot goes.
    QWidget* hotspot = widget();
    QMetaObject::invokeMethod(
        hotspot,
        [hotspot] {
          if (face::Face* face = FaceOf(hotspot)) face->Press(ControlOf(*hotspot));
        },
        Qt::QueuedConnection);
  }
};

// A label, to assistive technology: static text whose text is its caption,
// named as the face names it (the display for what it is and what it shows).
class LabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit LabelAccessible(TLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

  // Screen readers read a label by its name, not its text.
  QString text(QAccessible::Text which) const override { return TextOf(*this, which); }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // A caption has neither a cursor nor a selection.
  void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  void scrollToSubstring(int, int) override {}

  QString text(int startOffset, int endOffset) const override {
    const QString& caption = label()->caption();
    if (endOffset < 0 || endOffset > caption.size()) endOffset = static_cast<int>(caption.size());
    startOffset = std::clamp(startOffset, 0, endOffset);
    return caption.mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(label()->caption().size()); }

  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
  }

  // Character places as the label draws its caption: one line filling the
  // label, right-aligned with a right-to-left paragraph when that is in force.
  QRect characterRect(int offset) const override {
    if (offset < 0 || offset >= characterCount()) return {};
    QTextLayout layout;
    LayOut(layout);
    const QRect local = CharacterBox(layout, offset);
    return local.isNull() ? QRect() : local.translated(label()->mapToGlobal(QPoint(0, 0)));
  }

  int offsetAtPoint(const QPoint& point) const override {
    const QPoint local = label()->mapFromGlobal(point);
    QTextLayout layout;
    LayOut(layout);
    for (int offset = 0; offset < characterCount(); ++offset) {
      if (CharacterBox(layout, offset).contains(local)) return offset;
    }
    return -1;
  }

 private:
  TLabel* label() const { return static_cast<TLabel*>(widget()); }

  void LayOut(QTextLayout& layout) const {
    layout.setText(label()->caption());
    layout.setFont(label()->font());
    QTextOption option(label()->rightToLeftInForce() ? Qt::AlignRight | Qt::AlignAbsolute : Qt::AlignLeft);
    option.setTextDirection(label()->rightToLeftInForce() ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine().setLineWidth(label()->width());
    layout.endLayout();
  }

  // The span of the glyphs drawn for one character, the label's height high.
  // Glyphs rather than cursor positions: between runs of both directions a
  // cursor position has two places.
  QRect CharacterBox(const QTextLayout& layout, int offset) const {
    QRectF glyphs;
    for (const QGlyphRun& run : layout.glyphRuns(offset, 1)) glyphs |= run.boundingRect();
    if (glyphs.isNull()) return {};
    return QRect(QPoint(qFloor(glyphs.left()), 0), QPoint(qCeil(glyphs.right()) - 1, label()->height() - 1));
  }
};

// An item of the context menu, to assistive technology: a menu item (or a
// separator) named by its spoken name in the user's language, whose press
// action chooses it as Return would.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  MenuItemAccessible(QMenu* menu, QAction* action) : menu_(menu), action_(action) {}

  bool isValid() const override { return menu_ && action_; }
  QObject* object() const override { return action_; }
  QWindow* window() const override { return menu_ ? menu_->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(menu_); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}

  QString text(QAccessible::Text which) const override {
    if (which != QAccessible::Name || !isValid()) return {};
    bool placed = false;
    const std::size_t item = action_->data().toULongLong(&placed);
    if (!placed) return action_->text();
    const face::Face* face = FaceOf(menu_);
    if (item >= face::kMenu.size() || !face) return action_->text();
    return FromUtf8(face->MenuItemName(item));
  }

  QAccessible::Role role() const override {
    return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
  }

  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    state.focusable = !action_->isSeparator();
    state.focused = menu_->activeAction() == action_;
    state.checkable = action_->isCheckable();
    state.checked = action_->isChecked();
    state.disabled = !action_->isEnabled();
    return state;
  }

  QRect rect() const override {
    if (!isValid()) return {};
    const QRect local = menu_->actionGeometry(action_);
    return QRect(menu_->mapToGlobal(local.topLeft()), local.size());
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  QStringList actionNames() const override {
    return action_ && !action_->isSeparator() ? QStringList(pressAction()) : QStringList();
  }
  void doAction(const QString& name) override {
    if (name != pressAction() || !isValid() || action_->isSeparator()) return;
    // Chosen as the keyboard chooses it, so the menu closes and its caller
    // runs the item.
    menu_->setActiveAction(action_);
    QKeyEvent choose(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(menu_, &choose);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<QMenu> menu_;
  QPointer<QAction> action_;
};

// The context menu, to assistive technology: a popup menu of those items,
// a child of the window it was opened from. Qt leaves popups out of the
// application's children, and a screen reader takes an object that is no
// child of its parent for one that has gone, and says nothing of it.
class MenuAccessible : public QAccessibleWidget {
 public:
  explicit MenuAccessible(QMenu* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

  QAccessibleInterface* parent() const override {
    QWidget* form = menu()->parentWidget();
    return form ? QAccessible::queryAccessibleInterface(form) : QAccessibleWidget::parent();
  }

  QString text(QAccessible::Text which) const override {
    if (which == QAccessible::Name) {
      const face::Face* face = FaceOf(menu());
      return face ? FromUtf8(face->MenuName()) : QString();
    }
    return QAccessibleWidget::text(which);
  }
  ~MenuAccessible() override {
    for (QAccessibleInterface* item : items_) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(item));
  }

  int childCount() const override { return static_cast<int>(menu()->actions().size()); }

  QAccessibleInterface* child(int index) const override {
    const QList<QAction*> actions = menu()->actions();
    if (index < 0 || index >= actions.size()) return nullptr;
    QAction* action = actions[index];
    auto found = items_.find(action);
    if (found == items_.end()) {
      auto* item = new MenuItemAccessible(menu(), action);
      QAccessible::registerAccessibleInterface(item);
      found = items_.insert(action, item);
    }
    return *found;
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    return child ? static_cast<int>(menu()->actions().indexOf(qobject_cast<QAction*>(child->object()))) : -1;
  }

  QAccessibleInterface* childAt(int x, int y) const override {
    QAction* action = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
    return action ? child(static_cast<int>(menu()->actions().indexOf(action))) : nullptr;
  }

  QAccessibleInterface* focusChild() const override {
    QAction* active = menu()->activeAction();
    return active ? child(static_cast<int>(menu()->actions().indexOf(active))) : nullptr;
  }

 private:
  QMenu* menu() const { return static_cast<QMenu*>(widget()); }
  mutable QHash<QAction*, QAccessibleInterface*> items_;
};

// The window, to assistive technology: its controls, and after them the
// context menu while it is open.
class FormAccessible : public QAccessibleWidget {
 public:
  explicit FormAccessible(QWidget* form) : QAccessibleWidget(form, QAccessible::Client) {}

  int childCount() const override { return QAccessibleWidget::childCount() + (openMenu() ? 1 : 0); }

  QAccessibleInterface* child(int index) const override {
    QMenu* menu = openMenu();
    if (menu && index == QAccessibleWidget::childCount()) return QAccessible::queryAccessibleInterface(menu);
    return QAccessibleWidget::child(index);
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    QMenu* menu = openMenu();
    if (menu && child && child->object() == menu) return QAccessibleWidget::childCount();
    return QAccessibleWidget::indexOfChild(child);
  }

 private:
  QMenu* openMenu() const {
    const auto* form = qobject_cast<const TForm1*>(widget());
    QMenu* menu = form ? form->ContextMenu() : nullptr;
    return menu && menu->isVisible() ? menu : nullptr;
  }
};

// Qt asks for each class of an object from its own up to QObject; the first
// ask is answered, by what the object is.
QAccessibleInterface* FaceInterfaces(const QString& className, QObject* object) {
  if (!object || className != QLatin1String(object->metaObject()->className())) return nullptr;
  if (auto* form = qobject_cast<TForm1*>(object)) return new FormAccessible(form);
  if (auto* menu = qobject_cast<QMenu*>(object)) {
    const auto* form = qobject_cast<const TForm1*>(menu->parentWidget());
    return form && form->ContextMenu() == menu ? new MenuAccessible(menu) : nullptr;
  }
  if (auto* image = qobject_cast<TImage*>(object)) return IsHotspot(*image) ? new HotspotAccessible(image) : nullptr;
  if (auto* label = qobject_cast<TLabel*>(object)) return new LabelAccessible(label);
  return nullptr;
}

}  // namespace

void OpenToReaders() {
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(FaceInterfaces);
    return true;
  }();
  (void)factoryInstalled;
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

void AnnounceOn(QWidget* focused, const QString& text) {
  if (text.isEmpty()) return;
  QAccessibleAnnouncementEvent announcement(focused, text);
  QAccessible::updateAccessibility(&announcement);
}

#else

namespace {

// The control's description changes to `description`, as AT-SPI carries it.
// Qt 6.4 (Debian 12's) sends that event with the object in place of its new
// text, and the screen reader then has nothing to say (Orca 43 fails on it);
// this sends it whole, on the connection that Qt's bridge keeps to the
// accessibility bus, so it comes from the calculator's own object.
void SendDescriptionChange(QAccessibleInterface* control, const QString& description) {
  QDBusConnection bus(QStringLiteral("a11y"));
  if (!bus.isConnected()) return;
  QDBusMessage changed = QDBusMessage::createSignal(
      QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(control)),
      QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
  changed << QStringLiteral("accessible-description") << 0 << 0 << QVariant::fromValue(QDBusVariant(description))
          << QVariantMap();
  bus.send(changed);
}

}  // namespace

void AnnounceOn(QWidget* focused, const QString& text) {
  QAccessibleInterface* control = QAccessible::queryAccessibleInterface(focused);
  if (text.isEmpty() || !control || !QAccessible::isActive()) return;
  // From none to the news, so that each piece of news is a change of its
  // own, the same text again included; the description stays the news
  // until the face says it is old (Face::NewsOn).
  SendDescriptionChange(control, QString());
  SendDescriptionChange(control, text);
}

#endif

FocusMark::FocusMark(QWidget* form) : QFocusFrame(form) {
  setObjectName(QStringLiteral("FocusMark"));
  hide();
}

void FocusMark::Around(std::size_t control) {
  const face::Box box = face::FocusMarkBox(control);
  setGeometry(box.x, box.y, box.width, box.height);
  raise();
  show();
}

void FocusMark::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const face::Rgb color = face::kFocusMarkColor;
  painter.setPen(QPen(QColor(color.red, color.green, color.blue), face::kFocusMarkWidth));
  painter.setBrush(Qt::NoBrush);
  const qreal half = face::kFocusMarkWidth / 2.0;
  painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), face::kFocusMarkRadius,
                          face::kFocusMarkRadius);
}

}  // namespace nimbrel
