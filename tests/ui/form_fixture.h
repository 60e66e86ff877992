#pragma once
// Drives a real TForm1 under the offscreen platform with real mouse events
// sent to its window, so Qt's own hit testing, implicit grab and double-click
// detection take part. Clips go to a recording sink. A watchdog answers the
// modal boxes and popup menus a test expects and fails the test on any other.

#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "ui/Unit1.h"
#include "ui/timage.h"
#include "ui/tlabel.h"

namespace nimbrel::test {

// Centre of a stored rectangle, in window coordinates.
inline QPoint CentreOf(const QWidget& control) { return control.geometry().center(); }

class FormFixture {
 public:
  FormFixture() {
    form = std::make_unique<TForm1>([this](ClipId clip) {
      clips.push_back(clip);
      if (QApplication::activePopupWidget()) clipWhileMenuOpen = true;
    });
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    watchdog_.setInterval(20);
    QObject::connect(&watchdog_, &QTimer::timeout, [this] { Watch(); });
    watchdog_.start();
  }

  ~FormFixture() {
    watchdog_.stop();
    if (!unexpected.isEmpty()) QFAIL(qPrintable("unexpected window: " + unexpected));
  }

  QWindow* window() const { return form->windowHandle(); }
  template <typename T = QWidget>
  T* control(const char* name) const { return form->findChild<T*>(QString::fromLatin1(name)); }
  QString display() const { return control<TLabel>("Label1")->caption(); }

  void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(window(), button, {}, at);
  }
  void ClickControl(const char* name) { Click(CentreOf(*control(name))); }

  // The next modal box or popup menu goes to this handler, once.
  void ExpectBox(std::function<void(QMessageBox*)> handler) { onBox_ = std::move(handler); }
  void ExpectPopup(std::function<void(QMenu*)> handler) { onPopup_ = std::move(handler); }
  bool expectationsMet() const { return !onBox_ && !onPopup_; }

  std::unique_ptr<TForm1> form;
  std::vector<ClipId> clips;
  bool clipWhileMenuOpen = false;  // a handler must run after its menu closed
  QString unexpected;

 private:
  void Watch() {
    if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      if (onPopup_) {
        std::exchange(onPopup_, {})(popup);
      } else {
        unexpected += "popup menu; ";
        popup->close();
      }
      return;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (box && onBox_) {
        std::exchange(onBox_, {})(box);
      } else {
        unexpected += modal->windowTitle() + "; ";
        modal->close();
      }
    }
  }

  QTimer watchdog_;
  std::function<void(QMessageBox*)> onBox_;
  std::function<void(QMenu*)> onPopup_;
};

// Selects a menu item the way a user does, by clicking it.
inline void ChooseItem(QMenu* menu, const char* name) {
  for (QAction* action : menu->actions()) {
    if (action->objectName() == QLatin1String(name)) {
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
      return;
    }
  }
  menu->close();
}

// Makes the offscreen platform the default before the application exists.
inline void UseOffscreenPlatform() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace nimbrel::test
