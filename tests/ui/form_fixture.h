#pragma once
// Drives a real TForm1 under the offscreen platform with real mouse events
// sent to its window, so Qt's own hit testing, implicit grab and double-click
// detection take part. Clips play from the program's resources into a
// recording output. A watchdog answers the
// modal boxes and popup menus a test expects and fails the test on any other,
// unless the test has taken on answering them all.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "face/rules.h"
#include "sound/clip_output.h"
#include "tests/sound/recording_output.h"
#include "ui/Unit1.h"
#include "ui/timage.h"
#include "ui/tlabel.h"

namespace nimbrel::test {

// The window as the program makes it, with a step of the test's own after
// each single clip: it may throw, as a failing step of a handler would.
class TestForm final : public TForm1 {
 public:
  using TForm1::TForm1;
  void PlayClip(ClipId clip) override {
    TForm1::PlayClip(clip);
    if (afterClip) afterClip(clip);
  }
  std::function<void(ClipId)> afterClip;
};

// Centre of a stored rectangle, in window coordinates.
inline QPoint CentreOf(const QWidget& control) { return control.geometry().center(); }

class FormFixture {
 public:
  FormFixture() {
    auto made = std::make_unique<TestForm>(std::make_unique<RecordingOutput>([this](const ClipSound& sound) {
      sounds.push_back(sound.clips);
      clips.insert(clips.end(), sound.clips.begin(), sound.clips.end());
      if (QApplication::activePopupWidget()) clipWhileMenuOpen = true;
    }));
    made->afterClip = [this](ClipId clip) {
      if (onClip) onClip(clip);
    };
    form = std::move(made);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    ArmWatchdog();
  }

  ~FormFixture() {
    watchdog_.reset();
    if (!unexpected.isEmpty()) QFAIL(qPrintable("unexpected window: " + unexpected));
  }

  QWindow* window() const { return form->windowHandle(); }
  template <typename T = QWidget>
  T* control(const char* name) const {
    return form->findChild<T*>(QString::fromLatin1(name));
  }
  QString display() const { return control<TLabel>("Label1")->caption(); }

  // Puts `text` on the display as the face would show it, whether or not
  // keys could make it.
  void ShowOnDisplay(const std::string& text) {
    const std::size_t display = face::kDisplay;
    const face::Size size = form->MeasureText(display, face::MeasuredText(text));
    form->ShowLabel(display, text, face::LabelBounds(display, size, form->Face().RightToLeftLocale()));
  }

  void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton) { QTest::mouseClick(window(), button, {}, at); }
  void ClickControl(const char* name) { Click(CentreOf(*control(name))); }

  // The next modal box or popup menu goes to this handler, once.
  void ExpectBox(std::function<void(QMessageBox*)> handler) { onBox_ = std::move(handler); }
  void ExpectPopup(std::function<void(QMenu*)> handler) { onPopup_ = std::move(handler); }
  bool expectationsMet() const { return !onBox_ && !onPopup_; }

  // For a long run: every box and menu that no Expect call claimed goes to
  // these, so the run decides each answer itself.
  void AnswerAll(std::function<void(QMessageBox*)> onBox, std::function<void(QMenu*)> onPopup) {
    everyBox_ = std::move(onBox);
    everyPopup_ = std::move(onPopup);
  }
  // How often the watchdog looks, in milliseconds; 0 is at every pass of the
  // event loop.
  void SetWatchInterval(int ms) { watchInterval_ = ms; }

  std::unique_ptr<TForm1> form;
  std::vector<std::vector<ClipId>> sounds;  // the clips of each sound played
  std::vector<ClipId> clips;                // all of them, one after another
  std::function<void(ClipId)> onClip;       // after a single clip: may throw
  bool clipWhileMenuOpen = false;           // a handler must run after its menu closed
  QString unexpected;

 private:
  // One single-shot timer per look, armed before the look: Qt never lets a
  // timer fire again inside its own handler, and an answer that clicks can
  // open another box or menu that must be answered too.
  void ArmWatchdog() {
    QTimer::singleShot(watchInterval_, watchdog_.get(), [this] {
      ArmWatchdog();
      Watch();
    });
  }

  void Watch() {
    QWidget* open = QApplication::activePopupWidget();
    if (!open) open = QApplication::activeModalWidget();
    // An answer that clicks or types runs the event loop, and with it the
    // watchdog: the window being answered must not be answered again.
    if (!open || std::find(answering_.begin(), answering_.end(), open) != answering_.end()) return;
    answering_.push_back(open);
    if (auto* popup = qobject_cast<QMenu*>(open)) {
      if (onPopup_) {
        std::exchange(onPopup_, {})(popup);
      } else if (everyPopup_) {
        everyPopup_(popup);
      } else {
        unexpected += "popup menu; ";
        popup->close();
      }
    } else if (auto* box = qobject_cast<QMessageBox*>(open); box && onBox_) {
      std::exchange(onBox_, {})(box);
    } else if (box && everyBox_) {
      everyBox_(box);
    } else {
      unexpected += open->windowTitle() + "; ";
      open->close();
    }
    answering_.pop_back();
  }

  std::unique_ptr<QObject> watchdog_ = std::make_unique<QObject>();  // owns the armed timer
  int watchInterval_ = 20;
  std::function<void(QMessageBox*)> onBox_;
  std::function<void(QMenu*)> onPopup_;
  std::function<void(QMessageBox*)> everyBox_;
  std::function<void(QMenu*)> everyPopup_;
  std::vector<QWidget*> answering_;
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
