// A long clipboard pasted into the real window: how long the window is busy
// with Ctrl+V, and how soon after it answers an event again. The clipboard
// holds a megabyte of digits, of sums, or of text that types no key.
//   paste_bench_qt [BYTES]
// Run by bench/paste/paste_bench.sh, on the offscreen platform.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "tests/sound/recording_output.h"
#include "ui/Unit1.h"

namespace {

std::string Repeated(const std::string& unit, std::size_t bytes) {
  std::string text;
  text.reserve(bytes + unit.size());
  while (text.size() < bytes) text += unit;
  text.resize(bytes);
  return text;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::size_t bytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : std::size_t{1} << 20;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  const struct {
    const char* name;
    std::string text;
  } clipboards[] = {
      {"digits", Repeated("7", bytes)},
      {"sums", Repeated("1+2=", bytes)},
      {"garbage", Repeated("apples, pears; ", bytes)},
  };
  std::printf("%-8s %10s %12s %12s %s\n", "paste", "bytes", "busy ms", "answers ms", "display");
  for (const auto& clipboard : clipboards) {
    nimbrel::TForm1 form(std::make_unique<nimbrel::test::RecordingOutput>());
    form.show();
    QApplication::clipboard()->setText(QString::fromStdString(clipboard.text));
    QApplication::processEvents();
    const auto start = std::chrono::steady_clock::now();
    QTest::keyClick(&form, Qt::Key_V, Qt::ControlModifier);
    const auto pasted = std::chrono::steady_clock::now();
    // Answering: the next event the window's loop takes.
    bool answered = false;
    QMetaObject::invokeMethod(
        &form, [&answered] { answered = true; }, Qt::QueuedConnection);
    while (!answered) QApplication::processEvents();
    const auto answers = std::chrono::steady_clock::now();
    const auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::printf("%-8s %10zu %12.1f %12.1f %s\n", clipboard.name, clipboard.text.size(), ms(pasted - start),
                ms(answers - start), form.registers().DisplayText.c_str());
  }
  return 0;
}
