/*
 * Blocks the caller in a nested event loop while an application-modal box shows the error.
 */
#include "ui/error_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace nimbrel {

void ShowErrorBox(const std::string& text) noexcept {
  // A widget still holding the grab would take the clicks meant for the box.
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();

  QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), QString::fromUtf8(text), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setObjectName("ErrorBox");
  box.setWindowModality(Qt::ApplicationModal);
  box.setTextFormat(Qt::PlainText);  // a display text is data, never markup
  box.exec();
}

}  // namespace nimbrel
