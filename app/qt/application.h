#pragma once

// The application object: the one place where failures reach the user. An exception that
// escapes any event handler is caught here, shown in the failure box, and the event loop goes on.

#include <QApplication>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace orvinta {

// The arguments Qt sees: the program name alone. A base of its own, so that it is built before
// QApplication, which keeps references to it for the whole run.
struct ProgramNameOnly {
  explicit ProgramNameOnly(char* programName) : argv{programName, nullptr} {}
  int argc = 1;
  char* argv[2];
};

class Application : private ProgramNameOnly, public QApplication {
 public:
  // The command line is not passed on: Qt's own options are ignored like any other argument.
  explicit Application(char* programName);

  // The executable's file name up to its first full stop, the rest of it lowered.
  static QString Title();

  // The failure box: the message (with a closing full stop where it lacks one), captioned with
  // the application title, error icon, one OK button, modal to the whole program.
  static void ShowFailure(const QString& message);
  static void ShowException(std::exception_ptr failure);

  // Creates the main window, shows it and runs the event loop until it is closed. A failure while
  // the window is created is shown in the failure box, and the loop never runs. 0 on every path.
  static int Run(const std::function<std::unique_ptr<QWidget>()>& createMainWindow);

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace orvinta
