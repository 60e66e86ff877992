#include "ui/error_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include <memory>

namespace nimbrel {
namespace {

// A box that can give its platform window back while it is kept: a closed box
// must leave the screen readers' list of the program's windows.
class KeptBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;
  void ReleaseWindow() { destroy(); }
};

KeptBox* MakeBox(QWidget* owner) {
  auto* box =
      new KeptBox(QMessageBox::Critical, QCoreApplication::applicationName(), QString(), QMessageBox::Ok, owner);
  box->setObjectName("ErrorBox");
  box->setWindowModality(Qt::ApplicationModal);
  box->setTextFormat(Qt::PlainText);  // a display text is data, never markup
  return box;
}

}  // namespace

void ErrorBox::Show(const std::string& text) noexcept {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();

  // An error that comes while the box is still open (a screen reader's press
  // runs in the box's own event loop) gets a box of its own on top.
  std::unique_ptr<KeptBox> extra;
  if (!box_) box_ = MakeBox(owner_);
  KeptBox* box = static_cast<KeptBox*>(box_);
  if (box->isVisible()) {
    extra.reset(MakeBox(owner_));
    box = extra.get();
  }
  box->setText(QString::fromUtf8(text));
  box->exec();
  if (!extra) box->ReleaseWindow();
}

}  // namespace nimbrel
