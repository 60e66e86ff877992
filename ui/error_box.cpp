#include "ui/error_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include <memory>

namespace nimbrel {

// Kept while closed, it gives back its platform window: a closed box must
// leave the screen readers' list of the program's windows.
class ErrorBox::Box : public QMessageBox {
 public:
  explicit Box(QWidget* owner)
      : QMessageBox(QMessageBox::Critical, QCoreApplication::applicationName(), QString(), QMessageBox::Ok, owner) {
    setObjectName("ErrorBox");
    setWindowModality(Qt::ApplicationModal);
    setTextFormat(Qt::PlainText);  // a display text is data, never markup
  }
  void ReleaseWindow() { destroy(); }
};

void ErrorBox::Show(const std::string& text) noexcept {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();

  // An error that comes while the box is still open (a screen reader's press
  // runs in the box's own event loop) gets a box of its own on top.
  std::unique_ptr<Box> extra;
  if (!box_) box_ = new Box(owner_);
  Box* box = box_;
  if (box->isVisible()) {
    extra = std::make_unique<Box>(owner_);
    box = extra.get();
  }
  box->setText(QString::fromUtf8(text));
  box->exec();
  if (!extra) box->ReleaseWindow();
}

}  // namespace nimbrel
