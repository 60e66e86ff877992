#include "ui/error_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPixmapCache>
#include <QWidget>

namespace nimbrel {

void ShowErrorBox(const std::string& text) noexcept {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();

  QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), QString::fromUtf8(text), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setObjectName("ErrorBox");
  box.setWindowModality(Qt::ApplicationModal);
  box.setTextFormat(Qt::PlainText);  // a display text is data, never markup
  box.exec();
  // The style draws each box's icons from pixmaps made for that box alone and
  // keeps them in the application's pixmap cache, where no later box finds
  // them again: a day of errors would fill it to its limit of megabytes.
  QPixmapCache::clear();
}

}  // namespace nimbrel
