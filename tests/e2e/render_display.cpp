// Renders the calculator's window offscreen with a given display text and
// writes it as a PNG: the reference an end-to-end run compares its screenshot
// against, drawn by the same window with the same fonts.
//   render_display TEXT OUT.png

#include <cstdio>
#include <memory>
#include <string>

#include <QApplication>
#include <QElapsedTimer>

#include "face/rules.h"
#include "tests/sound/recording_output.h"
#include "ui/Unit1.h"

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: render_display TEXT OUT.png\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  nimbrel::TForm1 form(std::make_unique<nimbrel::test::RecordingOutput>());
  // Shown and active as on the X server, where the display holds the focus
  // and wears its frame.
  form.show();
  form.activateWindow();
  QElapsedTimer waited;
  waited.start();
  while (!form.isActiveWindow() && waited.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 50);
  const std::string text = argv[1];
  const std::size_t display = nimbrel::face::kDisplay;
  const nimbrel::face::Size size = form.MeasureText(display, nimbrel::face::MeasuredText(text));
  form.ShowLabel(display, text, nimbrel::face::LabelBounds(display, size, form.Face().RightToLeftLocale()));
  if (!form.grab().save(QString::fromLocal8Bit(argv[2]))) {
    std::fprintf(stderr, "render_display: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
