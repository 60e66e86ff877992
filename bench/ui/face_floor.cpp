// The toolkit's floor for bench/ui/startup_bench.sh --floor: a frameless Qt
// window of the face's size at the face's place, painting the face picture
// from the program's resources, and nothing else. Whatever the calculator
// spends beyond this, to its first frame and in memory, is its own.

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace {

class FaceFloor : public QWidget {
 public:
  FaceFloor() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), picture_(":/floor/face.bmp", "BMP") {
    setFixedSize(503, 418);
    move(256, 140);
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).drawPixmap(0, 0, picture_); }

 private:
  QPixmap picture_;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  FaceFloor window;
  window.show();
  return app.exec();
}
