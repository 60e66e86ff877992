#pragma once
// The face opened to screen readers, and the focus mark.
//
// The face is one picture with invisible hotspots over it: on their own they
// mean nothing to a screen reader. Here, to assistive technology (AT-SPI, as
// Qt carries it), each hotspot is a push button named as the face names it,
// whose press action runs its click handler through the face; every label is
// static text that reads its caption, the display being named for what it is
// and what it shows; the context menu is a popup menu whose items are menu
// items named in the face's language (its own Arabic words stay on the
// screen), the checkable one with its state. What is said is the face's
// (Face::ScreenReaderName and the rest); this only carries it.
//
// The keyboard's focus itself is the face's too: the window moves Qt's focus
// where the face says, so screen readers follow it, and the focus mark goes
// round the control in focus.
//
// News of the window (a result, what the calculator holds) goes out as a
// change of the description of the control in focus: what a screen reader
// presents of the object it is on, in speech and braille, without moving.
// Where Qt has announcements (6.8 on), it goes out as one instead.

#include <cstddef>

#include <QFocusFrame>

class QString;
class QWidget;

namespace nimbrel {

// Installs the interfaces of the face's controls for every TForm1, once.
void OpenToReaders();

// Tells screen readers `text` as news of `focused`, the control in focus,
// which keeps the focus. The same text twice is news twice.
void AnnounceOn(QWidget* focused, const QString& text);

// The focus mark (face::FocusMarkBox) over the face: a QFocusFrame, which
// screen readers pass over, placed by the window rather than by the style.
class FocusMark : public QFocusFrame {
 public:
  explicit FocusMark(QWidget* form);
  void Around(std::size_t control);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace nimbrel
