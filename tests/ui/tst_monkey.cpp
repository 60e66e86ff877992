// A seeded monkey on the calculator's window: thousands of random mouse
// gestures and keys sent as real events, each one checked against the test's
// own reading of the face.
//
// Keys sent through the window go to the control in focus, which Tab moves
// along the face; Space presses the hotspot in focus, Enter is equals.
//
// From the controls' places and stacking order alone (the topmost control
// under a left press takes it; a press marks it unless it completes a double
// click; a release inside the marked control fires it; a right-button release
// opens the menu) the test decides what every gesture does, replays the keys
// on a Calculator of its own, and after every event compares the window with
// it: display, registers, clips, error boxes and their texts, menus and where
// they open, and whether the window is still there. An Exit brings up a fresh
// window. A watchdog answers each box and menu with a random choice, and now
// and then first pokes the window behind a box, which must take nothing.
//
// NIMBREL_MONKEY_SEED picks the run and is printed, so a failure can be
// replayed; NIMBREL_MONKEY_EVENTS sets its length (the last gesture is played
// to its end).

#include <algorithm>
#include <bit>
#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QRegularExpression>
#include <QScreen>
#include <QtTest>

#include "engine/calculator.h"
#include "engine/errors.h"
#include "engine/keypad.h"
#include "engine/number_text.h"
#include "form_fixture.h"
#include "ui/app_title.h"

using nimbrel::ClipId;
using nimbrel::KeyRow;
using nimbrel::TForm1;
using nimbrel::test::FormFixture;

namespace {

constexpr std::uint64_t kDefaultSeed = 20250611;
constexpr long kDefaultEvents = 20000;

// Which hotspot is which key comes from the keypad table: what one click on
// each hotspot does is the mouse suite's to check. Here it is sequences.
const char* const kFigure = "Image1";     // says the greeting
const char* const kExitWord = "Image19";  // closes the window

// Where Tab takes the keyboard's focus, round and round: the display, the
// keys row by row as painted, the figure, the Exit word. Space presses the
// hotspot in focus.
const QStringList kTabOrder = {"Label1",  "Image33", "Image32", "Image31", "Image30", "Image38", "Image37",
                               "Image36", "Image29", "Image6",  "Image5",  "Image4",  "Image35", "Image2",
                               "Image28", "Image27", "Image34", "Image1",  "Image19"};

const nimbrel::face::FaceKey& FaceOfKey(const KeyRow& key) {
  return nimbrel::face::kFaceKeys[&key - nimbrel::kKeypad.data()];
}

QString HotspotName(const KeyRow& key) {
  const std::string_view hotspot = FaceOfKey(key).hotspot;
  return QString::fromLatin1(hotspot.data(), qsizetype(hotspot.size()));
}

const KeyRow* FaceKey(const QString& hotspot) {
  for (const KeyRow& row : nimbrel::kKeypad) {
    if (hotspot == HotspotName(row)) return &row;
  }
  return nullptr;
}

bool HasHandler(const QString& name) { return FaceKey(name) || name == kFigure || name == kExitWord; }

// The offscreen platform can neither grab the keyboard nor raise a window and
// says so each time a menu or box opens: thousands of lines that would bury
// the report. Every other message goes on to the test log.
QtMessageHandler testLogHandler = nullptr;
void QuietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support"))) return;
  testLogHandler(type, context, message);
}

template <typename T>
T FromEnvironment(const char* name, T fallback) {
  bool ok = false;
  const qulonglong value = qEnvironmentVariable(name).toULongLong(&ok);
  return ok ? static_cast<T>(value) : fallback;
}

QString PointText(QPoint p) { return QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y()); }

QString ClipsText(const std::vector<ClipId>& clips) {
  QStringList parts;
  for (ClipId clip : clips) parts << QString::number(clip);
  return "{" + parts.join(',') + "}";
}

QString ButtonName(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return QStringLiteral("left");
    case Qt::RightButton:
      return QStringLiteral("right");
    default:
      return QStringLiteral("middle");
  }
}

// What the replay expects the window to have played and shown.
struct ReplayFace {
  std::vector<ClipId> clips;  // the greeting's go here too
  std::string shown;
};

// What one window should have done so far.
struct Expected {
  nimbrel::Calculator calculator;
  ReplayFace face;
  bool closed = false;
  int focus = 0;  // in kTabOrder
};

// The presses that reach the window, and which of them completed a double
// click. Which do is the platform's rule (button, time, distance), and a box
// answered between the two presses of a double click moves the clock on, so
// the test watches for it rather than guessing.
class PressLog : public QObject {
 public:
  std::vector<bool> completesDouble;  // one per press
  bool paused = false;                // while the watchdog clicks

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (paused) return false;
    if (event->type() == QEvent::MouseButtonPress) {
      completesDouble.push_back(false);
    } else if (event->type() == QEvent::MouseButtonDblClick && !completesDouble.empty()) {
      completesDouble.back() = true;
    }
    return false;
  }
};

// One event the monkey sends: a QTest call.
struct Step {
  enum Kind { Press, Move, Release, DoubleClick, Key } kind;
  Qt::MouseButton button = Qt::NoButton;
  QPoint at;
  Qt::Key key = Qt::Key_unknown;
  Qt::KeyboardModifiers modifiers = {};
  bool throughWindow = false;  // a key through the platform rather than straight to the widget
};

Step Press(Qt::MouseButton button, QPoint at) { return {Step::Press, button, at}; }
Step Release(Qt::MouseButton button, QPoint at) { return {Step::Release, button, at}; }
Step Move(QPoint at) { return {Step::Move, Qt::NoButton, at}; }
Step DoubleClick(Qt::MouseButton button, QPoint at) { return {Step::DoubleClick, button, at}; }
Step Key(Qt::Key key, Qt::KeyboardModifiers modifiers, bool throughWindow) {
  return {Step::Key, Qt::NoButton, {}, key, modifiers, throughWindow};
}

// The key of the face a keyboard key types, as a user reads the keyboard:
// digits and operators when no shortcut modifier is down, and Enter, Escape
// and Delete always. Ctrl+C copies and types nothing.
const KeyRow* FaceKeyTypedBy(const Step& step) {
  static const std::pair<Qt::Key, char> kAlways[] = {
      {Qt::Key_Return, '='}, {Qt::Key_Enter, '='}, {Qt::Key_Escape, 'C'}, {Qt::Key_Delete, 'C'}};
  static const std::pair<Qt::Key, char> kPlain[] = {{Qt::Key_1, '1'},     {Qt::Key_7, '7'},     {Qt::Key_0, '0'},
                                                    {Qt::Key_Plus, '+'},  {Qt::Key_Minus, '-'}, {Qt::Key_X, '*'},
                                                    {Qt::Key_Slash, '/'}, {Qt::Key_Equal, '='}};
  if (step.kind != Step::Key) return nullptr;
  for (const auto& [key, legend] : kAlways) {
    if (step.key == key) return nimbrel::FindKeyByLegend(legend);
  }
  if (step.modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return nullptr;
  for (const auto& [key, legend] : kPlain) {
    if (step.key == key) return nimbrel::FindKeyByLegend(legend);
  }
  return nullptr;
}

// A key of the keyboard alone that it types: the decimal separator (a
// period or comma) and Backspace, when no shortcut modifier is down.
const KeyRow* KeyboardKeyTypedBy(const Step& step) {
  if (step.kind != Step::Key || (step.modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
    return nullptr;
  }
  if (step.key == Qt::Key_Period || step.key == Qt::Key_Comma) return nimbrel::FindKeyByLegend('.');
  if (step.key == Qt::Key_Backspace) return nimbrel::FindKeyByLegend('B');
  return nullptr;
}

bool OpensMenu(const Step& step) {
  return step.kind == Step::Key &&
         (step.key == Qt::Key_Menu || (step.key == Qt::Key_F10 && step.modifiers == Qt::ShiftModifier));
}

// Tab, wherever it is sent, unless Ctrl is held.
bool MovesFocus(const Step& step) {
  return step.kind == Step::Key && step.key == Qt::Key_Tab && !(step.modifiers & Qt::ControlModifier);
}

// How many menus an event should open: a right-button release opens one.
int MenusOpenedBy(const Step& step) {
  if (OpensMenu(step)) return 1;
  if (step.button != Qt::RightButton) return 0;
  return step.kind == Step::DoubleClick ? 2 : step.kind == Step::Release ? 1 : 0;
}

enum class MenuAnswer { About, Exit, Escape, ClickOutside };
enum class BoxAnswer { ClickOk, ClickOkThroughWindow, Return, Enter, Escape };

struct SeenMenu {
  QString name;
  QRect geometry;
  QRect screen;
  MenuAnswer answer;
  bool ignoredAnswer = false;
};

struct SeenBox {
  QString name;
  QString text;
  bool ignoredAnswer;
};

struct Counts {
  long events = 0, gestures = 0, windows = 0;
  long keys = 0, failedKeys = 0, greetings = 0, doubleClicks = 0;
  long menus = 0, menuAbout = 0, menuExit = 0, menuEscape = 0, menuOutside = 0, menuByKeys = 0;
  long exitWord = 0, probes = 0, keyboardKeys = 0;
};

class Monkey {
 public:
  Monkey(std::uint64_t seed, long events) : seed_(seed), total_(events), random_(seed) {}

  // Runs until the events are sent or something differs; returns the
  // difference, with what is needed to replay it, or an empty string.
  QString Run() {
    OpenWindow();
    while (counts_.events < total_ && failure_.isEmpty()) PlayGesture();
    return failure_;
  }

  const Counts& counts() const { return counts_; }

 private:
  // ---- the windows -------------------------------------------------------

  void OpenWindow() {
    fixture_.reset();  // closes and deletes the previous window
    expected_ = std::make_unique<Expected>();
    fixture_ = std::make_unique<FormFixture>();
    fixture_->SetWatchInterval(0);
    fixture_->AnswerAll([this](QMessageBox* box) { AnswerBox(box); }, [this](QMenu* menu) { AnswerMenu(menu); });
    fixture_->window()->installEventFilter(&log_);
    ++counts_.windows;
  }

  TForm1& form() const { return *fixture_->form; }
  QWidget* control(const QString& name) const { return form().findChild<QWidget*>(name); }

  // The control a point belongs to: of the window's controls, in their stored
  // order, the last that holds the point lies on top.
  QWidget* TopmostAt(QPoint at) const {
    QWidget* top = nullptr;
    for (QObject* child : form().children()) {
      auto* widget = qobject_cast<QWidget*>(child);
      // The focus mark lies over the face but lets the mouse through.
      if (!widget || widget->testAttribute(Qt::WA_TransparentForMouseEvents)) continue;
      if (!widget->isWindow() && widget->isVisible() && widget->geometry().contains(at)) top = widget;
    }
    return top;
  }

  // ---- random choices ----------------------------------------------------

  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
  std::size_t Pick(std::initializer_list<double> weights) {
    return std::discrete_distribution<std::size_t>(weights)(random_);
  }

  QString AnyKey() { return HotspotName(nimbrel::kKeypad[Uniform(0, static_cast<int>(nimbrel::kKeypad.size()) - 1)]); }

  // QTest reads (0,0) as "the middle of the window".
  static QPoint Usable(QPoint p) { return p.isNull() ? QPoint(0, 1) : p; }

  QPoint AnyPoint() { return Usable({Uniform(0, form().width() - 1), Uniform(0, form().height() - 1)}); }

  // Near the middle of a control, now and then just past its edge.
  QPoint Near(const QWidget& control) {
    const QRect r = control.geometry();
    const int dx = r.width() / 2 + 3, dy = r.height() / 2 + 3;
    const QPoint p = r.center() + QPoint(Uniform(-dx, dx), Uniform(-dy, dy));
    return Usable({std::clamp(p.x(), 0, form().width() - 1), std::clamp(p.y(), 0, form().height() - 1)});
  }

  // Mostly near a hotspot, so that many keys fire; the figure and the Exit
  // word are aimed at less often, so that a window lives a while.
  QPoint PickPoint() {
    if (Chance(0.25)) return AnyPoint();
    const std::size_t i = Pick({16, 0.8, 0.2});
    return Near(*control(i == 0 ? AnyKey() : QString::fromLatin1(i == 1 ? kFigure : kExitWord)));
  }

  // ---- gestures ----------------------------------------------------------

  void PlayGesture() {
    ++counts_.gestures;
    const auto left = Qt::LeftButton, right = Qt::RightButton, middle = Qt::MiddleButton;
    const QPoint p = PickPoint();
    switch (Pick({55, 5, 10, 8, 5, 1, 1, 2, 1, 1, 4, 3, 3})) {
      case 0:  // a click
        Play({Press(left, p), Release(left, p)});
        break;
      case 1:  // let go somewhere else, without moving in between
        Play({Press(left, p), Release(left, PickPoint())});
        break;
      case 2:  // a drag, now and then back onto the control it began on
        Drag(left, p);
        break;
      case 3:
        Play({DoubleClick(left, p)});
        break;
      case 4:
        Play({Press(right, p), Release(right, p)});
        break;
      case 5:
        Drag(right, p);
        break;
      case 6:
        Play({DoubleClick(right, p)});
        break;
      case 7:
        Play({Press(middle, p), Release(middle, p)});
        break;
      case 8:
        Drag(middle, p);
        break;
      case 9:
        Play({DoubleClick(middle, p)});
        break;
      case 10:  // the pointer wanders with no button down
        Play({Move(p), Move(PickPoint())});
        break;
      case 11:
        Play({Chance(0.5) ? Key(Qt::Key_Menu, {}, Chance(0.5)) : Key(Qt::Key_F10, Qt::ShiftModifier, Chance(0.5))});
        break;
      case 12: {  // the keyboard: keys that type a key of the face, and others
        static const Qt::Key kKeys[] = {Qt::Key_1,      Qt::Key_7,      Qt::Key_0,        Qt::Key_Plus,   Qt::Key_Equal,
                                        Qt::Key_Return, Qt::Key_Enter,  Qt::Key_Escape,   Qt::Key_Delete, Qt::Key_Minus,
                                        Qt::Key_X,      Qt::Key_Slash,  Qt::Key_Space,    Qt::Key_Tab,    Qt::Key_C,
                                        Qt::Key_F10,    Qt::Key_Period, Qt::Key_Backspace};
        const Qt::Key key = kKeys[Uniform(0, static_cast<int>(std::size(kKeys)) - 1)];
        ++counts_.keyboardKeys;
        Play({Key(key, Chance(0.2) ? Qt::ControlModifier : Qt::NoModifier, Chance(0.5))});
        break;
      }
    }
  }

  void Drag(Qt::MouseButton button, QPoint from) {
    std::vector<Step> steps{Press(button, from)};
    for (int i = Uniform(1, 3); i > 0; --i) steps.push_back(Move(PickPoint()));
    QWidget* start = TopmostAt(from);
    const QPoint to = Chance(0.3) && start ? Near(*start) : PickPoint();
    steps.push_back(Move(to));
    steps.push_back(Release(button, to));
    Play(steps);
  }

  void Play(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      Send(step);
      if (!failure_.isEmpty()) return;
      if (expected_->closed) {
        // What is left of the gesture would go to a window that is gone.
        held_ = {};
        OpenWindow();
        return;
      }
    }
  }

  // ---- one event: send it, work out what it should do, compare ------------

  void Send(const Step& step) {
    ++counts_.events;
    step_ = StepText(step);
    trace_.push_back(QStringLiteral("#%1 %2").arg(counts_.events).arg(step_));
    if (trace_.size() > 16) trace_.pop_front();

    // The control under the point is read before the event, for both presses
    // of a double click: the hotspots never move, and the display label,
    // which follows its text, lies over the background alone.
    QWidget* top = step.kind == Step::Press || step.kind == Step::DoubleClick ? TopmostAt(step.at) : nullptr;
    log_.completesDouble.clear();
    menusThisEvent_ = 0;
    menusExpected_ = MenusOpenedBy(step);
    if (step.kind != Step::Key) lastPointer_ = form().mapToGlobal(step.at);

    QWindow* window = fixture_->window();
    switch (step.kind) {
      case Step::Press:
        QTest::mousePress(window, step.button, {}, step.at);
        break;
      case Step::Move:
        QTest::mouseMove(window, step.at);
        break;
      case Step::Release:
        QTest::mouseRelease(window, step.button, {}, step.at);
        break;
      case Step::DoubleClick:
        QTest::mouseDClick(window, step.button, {}, step.at);
        break;
      case Step::Key:
        if (step.throughWindow) {
          QTest::keyClick(window, step.key, step.modifiers);
        } else {
          QTest::keyClick(&form(), step.key, step.modifiers);
        }
        break;
    }

    ExpectEffects(step, top);
    if (failure_.isEmpty()) Compare();
  }

  bool PressCompletedDouble(std::size_t i) {
    const bool completes = i < log_.completesDouble.size() && log_.completesDouble[i];
    counts_.doubleClicks += completes;
    return completes;
  }

  // Space, wherever it is sent, presses the control in focus unless it is
  // the display. Enter is equals wherever the focus is.
  bool PressesFocused(const Step& step) const {
    return step.kind == Step::Key && step.modifiers == Qt::NoModifier && step.key == Qt::Key_Space &&
           expected_->focus != 0;
  }

  void ExpectEffects(const Step& step, QWidget* top) {
    switch (step.kind) {
      case Step::Press:
        ExpectPress(step.button, top, PressCompletedDouble(0));
        break;
      case Step::Move:
        break;
      case Step::Release:
        ExpectRelease(step.button, step.at);
        break;
      case Step::DoubleClick:
        ExpectPress(step.button, top, PressCompletedDouble(0));
        ExpectRelease(step.button, step.at);
        if (expected_->closed) break;  // the second click goes to a window that is gone
        ExpectPress(step.button, top, PressCompletedDouble(1));
        ExpectRelease(step.button, step.at);
        break;
      case Step::Key:
        if (OpensMenu(step)) {
          // Opened just below the control in focus.
          const QRect focused = control(kTabOrder[expected_->focus])->geometry();
          ExpectMenu(form().mapToGlobal(focused.bottomLeft() + QPoint(0, 1)));
        } else if (MovesFocus(step)) {
          expected_->focus = static_cast<int>((expected_->focus + 1) % kTabOrder.size());
        } else if (PressesFocused(step)) {
          ExpectClick(kTabOrder[expected_->focus]);
        } else if (const KeyRow* key = FaceKeyTypedBy(step)) {
          ExpectClick(HotspotName(*key));
        } else if (const KeyRow* own = KeyboardKeyTypedBy(step)) {
          // No clip of its own, and it never fails.
          nimbrel::OperateKey(*own, expected_->calculator);
          expected_->face.shown = expected_->calculator.registers().DisplayText;
        }
        break;
    }
    if (!failure_.isEmpty()) return;
    if (!seenBoxes_.empty()) Fail("an error box nobody expected: \"" + seenBoxes_.front().text + "\"");
    if (!seenMenus_.empty()) Fail("a menu nobody expected, at " + PointText(seenMenus_.front().geometry.topLeft()));
  }

  // The click rule, on the test's side.
  void ExpectPress(Qt::MouseButton button, QWidget* top, bool completesDouble) {
    held_ = {};
    if (button != Qt::LeftButton || !top) return;
    held_.name = top->objectName();
    held_.rect = top->geometry();
    held_.marked = HasHandler(held_.name) && !completesDouble;
  }

  void ExpectRelease(Qt::MouseButton button, QPoint at) {
    if (button == Qt::RightButton) {
      ExpectMenu(form().mapToGlobal(at));
      return;
    }
    if (button != Qt::LeftButton) return;
    const Held held = std::exchange(held_, {});
    if (held.marked && held.rect.contains(at)) ExpectClick(held.name);
  }

  void ExpectClick(const QString& hotspot) {
    if (const KeyRow* key = FaceKey(hotspot)) {
      ++counts_.keys;
      try {
        // A key's clip, its operation, then the display it leaves.
        if (const ClipId clip = FaceOfKey(*key).clip; clip != nimbrel::kNoClip) expected_->face.clips.push_back(clip);
        nimbrel::OperateKey(*key, expected_->calculator);
        expected_->face.shown = expected_->calculator.registers().DisplayText;
      } catch (const nimbrel::Exception& error) {
        ++counts_.failedKeys;
        ExpectBox(QString::fromUtf8(nimbrel::ErrorBoxText(error.Message())));
      }
    } else if (hotspot == kFigure) {
      ++counts_.greetings;
      expected_->face.clips.push_back(nimbrel::kGreetingClip);
    } else if (hotspot == kExitWord) {
      ++counts_.exitWord;
      expected_->closed = true;
    }
  }

  void ExpectBox(const QString& text) {
    if (seenBoxes_.empty()) return Fail("no error box; the key failed with \"" + text + "\"");
    const SeenBox box = seenBoxes_.front();
    seenBoxes_.pop_front();
    if (box.name != QLatin1String("ErrorBox") || box.text != text) {
      return Fail(
          QStringLiteral("error box %1 says \"%2\", expected ErrorBox saying \"%3\"").arg(box.name, box.text, text));
    }
    if (box.ignoredAnswer) Fail("the error box stayed open after its answer");
  }

  void ExpectMenu(QPoint at) {
    if (seenMenus_.empty()) return Fail("no menu; expected one at " + PointText(at));
    const SeenMenu menu = seenMenus_.front();
    seenMenus_.pop_front();
    ++counts_.menus;
    if (menu.name != QLatin1String("PopupMenu1")) return Fail("the menu is " + menu.name);
    // A menu that would stick out of the screen is moved back onto it.
    const QRect wanted(at, menu.geometry.size());
    if (menu.screen.contains(wanted) ? menu.geometry.topLeft() != at : !menu.screen.contains(menu.geometry)) {
      return Fail("the menu opened at " + PointText(menu.geometry.topLeft()) + ", expected " + PointText(at));
    }
    if (menu.ignoredAnswer) return Fail("the menu stayed open after its answer");
    switch (menu.answer) {
      case MenuAnswer::About:
        ++counts_.menuAbout;
        expected_->face.clips.push_back(nimbrel::kGreetingClip);
        break;
      case MenuAnswer::Exit:
        ++counts_.menuExit;
        expected_->closed = true;
        break;
      case MenuAnswer::Escape:
        ++counts_.menuEscape;
        break;
      case MenuAnswer::ClickOutside:
        ++counts_.menuOutside;
        break;
    }
  }

  void Compare() {
    const FormFixture& f = *fixture_;
    const Expected& e = *expected_;
    if (!f.unexpected.isEmpty()) return Fail("unexpected window: " + f.unexpected);
    if (QWidget* open = QApplication::activePopupWidget()) return Fail("still open: " + open->objectName());
    if (QWidget* open = QApplication::activeModalWidget()) return Fail("still open: " + open->objectName());
    if (f.form->isVisible() == e.closed) return Fail(e.closed ? "the window did not close" : "the window closed");
    if (f.clipWhileMenuOpen) return Fail("a clip played while the menu was open");
    const QString display = f.display();
    if (display.size() > 9 || !displayForm_.match(display).hasMatch()) return Fail("display \"" + display + "\"");
    if (display != QString::fromStdString(e.face.shown)) {
      return Fail("display \"" + display + "\", expected \"" + QString::fromStdString(e.face.shown) + "\"");
    }
    if (f.clips != e.face.clips) return Fail("clips " + ClipsText(f.clips) + ", expected " + ClipsText(e.face.clips));
    const nimbrel::Registers& got = f.form->registers();
    const nimbrel::Registers& want = e.calculator.registers();
    const auto same = [](double a, double b) {
      return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    };
    if (got.PendingOp != want.PendingOp || !same(got.FirstOperand, want.FirstOperand) ||
        !same(got.SecondOperand, want.SecondOperand) || !same(got.ResultValue, want.ResultValue) ||
        got.DisplayText != want.DisplayText) {
      return Fail(QStringLiteral("registers op %1, %2, %3, %4, \"%5\"; expected op %6, %7, %8, %9, \"%10\"")
                      .arg(static_cast<int>(got.PendingOp))
                      .arg(got.FirstOperand, 0, 'g', 17)
                      .arg(got.SecondOperand, 0, 'g', 17)
                      .arg(got.ResultValue, 0, 'g', 17)
                      .arg(QString::fromStdString(got.DisplayText))
                      .arg(static_cast<int>(want.PendingOp))
                      .arg(want.FirstOperand, 0, 'g', 17)
                      .arg(want.SecondOperand, 0, 'g', 17)
                      .arg(want.ResultValue, 0, 'g', 17)
                      .arg(QString::fromStdString(want.DisplayText)));
    }
  }

  void Fail(const QString& what) {
    if (!failure_.isEmpty()) return;
    failure_ = QStringLiteral(
                   "seed %1, event %2 (%3): %4\nreplay with NIMBREL_MONKEY_SEED=%1 NIMBREL_MONKEY_EVENTS=%2\n"
                   "last events:\n  ")
                   .arg(seed_)
                   .arg(counts_.events)
                   .arg(step_, what) +
               QStringList(trace_.begin(), trace_.end()).join("\n  ");
  }

  QString StepText(const Step& step) const {
    if (step.kind == Step::Key) {
      return "key " + QKeySequence(QKeyCombination(step.modifiers, step.key)).toString() +
             (step.throughWindow ? " through the window" : "");
    }
    const QWidget* top = TopmostAt(step.at);
    const QString where = PointText(step.at) + " on " + (top ? top->objectName() : QStringLiteral("nothing"));
    switch (step.kind) {
      case Step::Press:
        return ButtonName(step.button) + " press " + where;
      case Step::Release:
        return ButtonName(step.button) + " release " + where;
      case Step::DoubleClick:
        return ButtonName(step.button) + " double click " + where;
      default:
        return "move " + where;
    }
  }

  // ---- the watchdog's answers ---------------------------------------------

  // The log must not count the watchdog's own presses as the monkey's.
  struct Pause {
    explicit Pause(PressLog& log) : log(log), was(std::exchange(log.paused, true)) {}
    ~Pause() { log.paused = was; }
    PressLog& log;
    bool was;
  };

  void AnswerMenu(QMenu* menu) {
    const Pause pause(log_);
    SeenMenu seen{menu->objectName(), menu->geometry(), menu->screen()->availableGeometry(), MenuAnswer::Escape};
    // A choice that closes the window ends the event: the rest of a double
    // click would go to a window that is gone.
    const bool last = ++menusThisEvent_ >= menusExpected_;
    seen.answer = static_cast<MenuAnswer>(Pick({30, last ? 5.0 : 0.0, 34, 30}));
    switch (seen.answer) {
      case MenuAnswer::About:
        Choose(menu, "About1", 1);
        break;
      case MenuAnswer::Exit:
        Choose(menu, "Close1", 2);
        break;
      case MenuAnswer::Escape:
        QTest::keyClick(menu, Qt::Key_Escape);
        break;
      case MenuAnswer::ClickOutside: {
        // Often just above and left of where the menu opened, on the control
        // that was right-clicked: that click must not reach it.
        const auto pick = [&] {
          const QPoint nearby = form().mapFromGlobal(menu->pos()) - QPoint(Uniform(1, 6), Uniform(1, 6));
          return Chance(0.5) && form().rect().contains(nearby) ? Usable(nearby) : PickPoint();
        };
        QPoint at = pick();
        for (int i = 0; i < 50 && menu->geometry().contains(form().mapToGlobal(at)); ++i) at = pick();
        if (menu->geometry().contains(form().mapToGlobal(at))) {
          seen.answer = MenuAnswer::Escape;
          QTest::keyClick(menu, Qt::Key_Escape);
          break;
        }
        lastPointer_ = form().mapToGlobal(at);
        QTest::mouseClick(fixture_->window(), Qt::LeftButton, {}, at);
        break;
      }
    }
    seen.ignoredAnswer = menu->isVisible();
    if (seen.ignoredAnswer) menu->close();
    seenMenus_.push_back(seen);
  }

  // Picks an item by clicking it, or with the arrow keys and Return. A menu
  // takes a click for a choice only once the pointer has moved from where it
  // rested when the menu opened; there the keys choose instead.
  void Choose(QMenu* menu, const char* name, int downs) {
    QAction* item = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->objectName() == QLatin1String(name)) item = action;
    }
    const QPoint centre = menu->actionGeometry(item).center();
    const bool resting =
        (menu->mapToGlobal(centre) - lastPointer_).manhattanLength() <= QApplication::startDragDistance() + 2;
    if (resting || Chance(0.3)) {
      ++counts_.menuByKeys;
      // A menu the keyboard opened starts on its first item.
      if (menu->activeAction() == menu->actions().front()) --downs;
      for (int i = 0; i < downs; ++i) QTest::keyClick(menu, Qt::Key_Down);
      QTest::keyClick(menu, Qt::Key_Return);
    } else {
      QTest::mouseClick(menu, Qt::LeftButton, {}, centre);
    }
  }

  void AnswerBox(QMessageBox* box) {
    const Pause pause(log_);
    SeenBox seen{box->objectName(), box->text(), false};
    // Behind the box the window takes nothing: neither a key's click nor
    // the menu key.
    if (Chance(0.25)) {
      for (int i = Uniform(1, 2); i > 0; --i) {
        ++counts_.probes;
        if (Chance(0.7)) {
          const QPoint at = Near(*control(AnyKey()));
          lastPointer_ = form().mapToGlobal(at);
          QTest::mouseClick(fixture_->window(), Qt::LeftButton, {}, at);
        } else {
          QTest::keyClick(fixture_->window(), Qt::Key_Menu);
        }
      }
    }
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    switch (static_cast<BoxAnswer>(Pick({30, 20, 20, 10, 20}))) {
      case BoxAnswer::ClickOk:
        if (ok) QTest::mouseClick(ok, Qt::LeftButton);
        break;
      case BoxAnswer::ClickOkThroughWindow:
        if (ok) {
          const QPoint at = ok->mapTo(box, ok->rect().center());
          lastPointer_ = box->mapToGlobal(at);
          QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {}, at);
        }
        break;
      case BoxAnswer::Return:
        QTest::keyClick(box, Qt::Key_Return);
        break;
      case BoxAnswer::Enter:
        QTest::keyClick(box, Qt::Key_Enter);
        break;
      case BoxAnswer::Escape:
        QTest::keyClick(box, Qt::Key_Escape);
        break;
    }
    // A box with no OK button, or one that ignored its answer, fails the
    // run at this event rather than hanging it.
    seen.ignoredAnswer = box->isVisible();
    if (seen.ignoredAnswer) box->done(0);
    seenBoxes_.push_back(seen);
  }

  struct Held {
    QString name;
    QRect rect;
    bool marked = false;
  };

  const std::uint64_t seed_;
  const long total_;
  std::mt19937_64 random_;
  std::unique_ptr<FormFixture> fixture_;
  std::unique_ptr<Expected> expected_;
  PressLog log_;
  Held held_;
  std::deque<SeenMenu> seenMenus_;
  std::deque<SeenBox> seenBoxes_;
  int menusThisEvent_ = 0;
  int menusExpected_ = 0;
  QPoint lastPointer_;
  Counts counts_;
  QString step_;
  std::deque<QString> trace_;
  QString failure_;
  // A display text: typed digits, or a number's text in general format
  // fitted to nine characters.
  const QRegularExpression displayForm_{"^(-?[0-9]*(" +
                                        QRegularExpression::escape(QString(QChar(nimbrel::DecimalPointChar))) +
                                        "[0-9]*)?(E-?[0-9]*)?|NAN|-?INF)$"};
};

}  // namespace

class TestMonkey : public QObject {
  Q_OBJECT

 public:
  static void initMain() { nimbrel::test::UseOffscreenPlatform(); }

 private slots:
  void initTestCase() {
    QApplication::setApplicationName(nimbrel::ApplicationTitle("build/bin/nimbrel"));
    testLogHandler = qInstallMessageHandler(QuietPlatform);
  }
  void cleanupTestCase() { qInstallMessageHandler(testLogHandler); }
  void randomGestures();
};

void TestMonkey::randomGestures() {
  const auto seed = FromEnvironment<std::uint64_t>("NIMBREL_MONKEY_SEED", kDefaultSeed);
  const auto events = FromEnvironment<long>("NIMBREL_MONKEY_EVENTS", kDefaultEvents);
  qInfo("monkey: seed %llu, %ld events (NIMBREL_MONKEY_SEED, NIMBREL_MONKEY_EVENTS)",
        static_cast<unsigned long long>(seed), events);
  Monkey monkey(seed, events);
  const QString failure = monkey.Run();
  const Counts& c = monkey.counts();
  qInfo(
      "monkey: %ld events in %ld gestures over %ld windows; %ld keys fired, %ld of them failed into an error box "
      "(%ld blocked pokes behind a box); %ld greetings from the figure; %ld double clicks; %ld menus: %ld About, "
      "%ld Exit, %ld Escape, %ld click outside (%ld chosen with keys); %ld exits by the Exit word; %ld keyboard keys",
      c.events, c.gestures, c.windows, c.keys, c.failedKeys, c.probes, c.greetings, c.doubleClicks, c.menus,
      c.menuAbout, c.menuExit, c.menuEscape, c.menuOutside, c.menuByKeys, c.exitWord, c.keyboardKeys);
  if (!failure.isEmpty()) QFAIL(qPrintable(failure));
}

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
