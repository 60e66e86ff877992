// Nimbrel's entry: the command line (face/command_line.h), the application
// with its title and icon, the window Form1 from its stored layout (which
// takes the decimal separator and the language from the user's locale), then
// the event loop until the window closes; the start-up tuning (start_up.h)
// around them.

#include <cstdio>
#include <cstdlib>

#include <span>
#include <vector>

#include <QApplication>
#include <QIcon>

#include "face/command_line.h"
#include "resources/assets.h"
#include "ui/Unit1.h"
#include "ui/app_title.h"
#include "ui/session_bus.h"
#include "ui/start_up.h"

namespace {

struct HeldMessage {
  QtMsgType type;
  const char* file;  // Qt's context strings live as long as the program
  int line;
  const char* function;
  const char* category;
  QString text;
};
std::vector<HeldMessage> heldMessages;

// Qt gives up on a missing display with a few warnings, a fatal message and
// an abort; the user gets one clear line and a plain failure status instead.
// Messages are held until it is known whether the display is there.
void NoDisplayHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    heldMessages.push_back({type, context.file, context.line, context.function, context.category, message});
    return;
  }
  const char* display = std::getenv("DISPLAY");
  std::fprintf(stderr,
               "nimbrel: cannot connect to a graphical display (DISPLAY is %s%s).\n"
               "nimbrel: start it from a desktop session, or under Xvfb.\n",
               display ? "" : "not set", display ? display : "");
  std::_Exit(1);
}

}  // namespace

int main(int argc, char* argv[]) {
  // First of all: --version and --help answer without a display.
  const std::span<const char* const> commandLine(argv, argc);
  const nimbrel::face::CommandLineAnswer answer = nimbrel::face::ReadCommandLine(commandLine.subspan(argc > 0 ? 1 : 0));
  if (!answer.start) return nimbrel::face::GiveAnswer(answer, stdout, stderr);

  nimbrel::KeepToExistingSessionBus();
  nimbrel::StartUpTuning startUp;

  // Qt is shown only the program name: the command line is ours, read above.
  int qtArgc = 1;
  char* qtArgv[] = {argc > 0 ? argv[0] : const_cast<char*>("nimbrel"), nullptr};

  const QtMessageHandler qtHandler = qInstallMessageHandler(NoDisplayHandler);
  QApplication app(qtArgc, qtArgv);
  qInstallMessageHandler(qtHandler);
  if (!qtHandler) heldMessages.clear();
  for (const HeldMessage& held : heldMessages) {
    qtHandler(held.type, QMessageLogContext(held.file, held.line, held.function, held.category), held.text);
  }
  heldMessages.clear();

  QApplication::setApplicationName(nimbrel::ApplicationTitle(qtArgv[0]));

  startUp.BeforeWindow();
  nimbrel::TForm1 Form1;
  // Reading results aloud only when asked for: a screen reader that runs is
  // told the results, and two voices at once would hide both.
  Form1.Face().SetReadingResults(answer.readResults);
  Form1.Face().SetReadingPace(answer.pace);
  Form1.Face().SetReadingNumbers(answer.numbers);
  Form1.Face().SetOwnVoice(answer.voice);
  QApplication::setWindowIcon(QIcon(QString::fromLatin1(nimbrel::kMainIconPath)));
  Form1.setWindowIcon(QIcon(QString::fromLatin1(nimbrel::kWindowIconPath)));
  startUp.Follow(Form1);
  Form1.show();

  app.exec();
  return 0;
}
