#include "app/qt/own_copy_box.h"

#include <QMessageBox>
#include <QPushButton>
#include <map>

#include "app/qt/application.h"
#include "open_document/own_copy.h"

namespace orvinta {
namespace {

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

OwnCopyAnswer AskAboutOwnCopy(QWidget* parent, const std::string& path) {
  QMessageBox box(QMessageBox::Question, Application::Title(), Text(own_copy::QuestionText(path)),
                  QMessageBox::NoButton, parent);
  box.setObjectName(QStringLiteral("OwnCopyBox"));
  box.setWindowModality(Qt::ApplicationModal);
  box.setTextFormat(Qt::PlainText);
  std::map<const QAbstractButton*, OwnCopyAnswer> answers;
  for (const own_copy::Answer& a : own_copy::kAnswers) {
    // The roles only place the buttons; the answer is the button itself.
    QPushButton* button = box.addButton(Text(a.caption), a.answer == own_copy::kEscapeAnswer
                                                             ? QMessageBox::RejectRole
                                                             : QMessageBox::ActionRole);
    button->setAccessibleName(Text(a.caption));
    answers[button] = a.answer;
    if (a.answer == own_copy::kDefaultAnswer) box.setDefaultButton(button);
    if (a.answer == own_copy::kEscapeAnswer) box.setEscapeButton(button);
  }
  box.exec();
  const auto answer = answers.find(box.clickedButton());
  return answer == answers.end() ? own_copy::kEscapeAnswer : answer->second;
}

void TellOwnCopyKept(QWidget* parent, const std::string& keptPath) {
  QMessageBox box(QMessageBox::Information, Application::Title(),
                  Text(own_copy::KeptText(keptPath)), QMessageBox::Ok, parent);
  box.setObjectName(QStringLiteral("OwnCopyKeptBox"));
  box.setWindowModality(Qt::ApplicationModal);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace orvinta
