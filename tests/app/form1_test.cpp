// The main window on the offscreen platform: its layout, every keyboard rule, what a failing
// open leaves behind, and the box that asks about the user's own copy of a document.

#include "app/qt/form1.h"

#include <QAccessible>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <new>

#include "app/cover_image.h"
#include "app/qt/application.h"
#include "app/qt/picture.h"
#include "catalogue/catalogue.h"
#include "platform/exceptions.h"
#include "tests/support/files.h"
#include "tests/support/recording_shell.h"
#include "tests/support/temp_home.h"

using namespace orvinta;

namespace {

using orvinta::testing::RecordingShell;

struct SeenBox {
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
};

// Dismisses the next failure box as soon as it shows, noting what it showed.
void DismissNextBox(SeenBox& seen) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, &seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen = {box->windowTitle(), box->text(), box->icon(), static_cast<int>(box->buttons().size())};
    box->accept();
    poll->deleteLater();
  });
  poll->start(5);
}

// What the box about the user's own copy showed, and the box that told where her copy went.
struct SeenQuestion {
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList answers, accessibleNames;
  QString defaultAnswer, escapeAnswer;
  QString kept;  // the text of the box that told where her copy is kept, if one showed
};

// Answers the box about the user's own copy as soon as it shows, with `answer` (keys, or a
// click on its Close button), noting what it showed; accepts the box that may follow.
class QuestionAnswerer {
 public:
  QuestionAnswerer(SeenQuestion& seen, std::function<void(QMessageBox*)> answer) {
    QObject::connect(&poll_, &QTimer::timeout, [this, &seen, answer = std::move(answer)] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || box->focusWidget() == nullptr) return;
      if (box->objectName() == QStringLiteral("OwnCopyKeptBox")) {
        seen.kept = box->text();
        box->accept();
        return;
      }
      if (box->objectName() != QStringLiteral("OwnCopyBox") || !seen.title.isNull()) return;
      seen.title = box->windowTitle();
      seen.text = box->text();
      seen.icon = box->icon();
      QList<QAbstractButton*> buttons = box->buttons();  // as they stand, left to right
      std::sort(buttons.begin(), buttons.end(),
                [](const QAbstractButton* a, const QAbstractButton* b) { return a->x() < b->x(); });
      for (QAbstractButton* button : buttons) {
        seen.answers << button->text();
        seen.accessibleNames << QAccessible::queryAccessibleInterface(button)->text(
            QAccessible::Name);
      }
      seen.defaultAnswer = box->defaultButton() ? box->defaultButton()->text() : QString();
      seen.escapeAnswer = box->escapeButton() ? box->escapeButton()->text() : QString();
      answer(box);
    });
    poll_.start(5);
  }

 private:
  QTimer poll_;
};

QRect Rect(const layout::Rect& r) {
  return {r.left, r.top, r.width, r.height};
}

void KeysTo(QMessageBox* box, std::initializer_list<Qt::Key> keys) {
  for (Qt::Key key : keys) QTest::keyClick(box->focusWidget(), key);
}

}  // namespace

class Form1Test : public QObject {
  Q_OBJECT

  std::unique_ptr<testing::TempHome> home_;
  RecordingShell shell_;
  std::unique_ptr<TForm1> form_;

  QWidget* Focus() const { return form_->focusWidget(); }
  QTabBar* TabStrip() const { return form_->PageControl1->tabBar(); }
  void Press(QWidget* to, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(to, key, modifiers);
    QCoreApplication::processEvents();
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Press(Focus(), key, modifiers);
  }

 private slots:
  void init() {
    home_ = std::make_unique<testing::TempHome>();
    shell_.opened.clear();
    form_ = std::make_unique<TForm1>(shell_);
    form_->show();
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }
  void cleanup() {
    form_.reset();
    home_.reset();
  }

  void theWindowIsBuiltFromTheTable() {
    QCOMPARE(form_->windowTitle(), QStringLiteral("Орвинта"));
    QCOMPARE(form_->size(), QSize(layout::kClientSize.width, layout::kClientSize.height));
    QCOMPARE(form_->minimumSize(), form_->maximumSize());  // no way to resize
    const Qt::WindowFlags flags = form_->windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QCOMPARE(form_->PageControl1->geometry(), Rect(layout::kPageControl));
    QCOMPARE(form_->PageControl1->count(), 2);
    QCOMPARE(form_->PageControl1->tabText(0), QStringLiteral("Орвинта"));
    QCOMPARE(form_->PageControl1->tabText(1), QStringLiteral("НПА для ДО"));
    QVERIFY(TabStrip()->font().bold());
    QVERIFY(!form_->TabSheet1->font().bold());
    QCOMPARE(form_->PageControl1->currentWidget(), form_->TabSheet1);
    QCOMPARE(form_->Image1->parentWidget(), form_->TabSheet1);
    QCOMPARE(form_->Image1->geometry(), Rect(layout::kImage));
    QCOMPARE(form_->Image1->focusPolicy(), Qt::NoFocus);
    // The page area reaches past the right column and the lowest button.
    QVERIFY(form_->TabSheet2->width() >= 553);
    QVERIFY(form_->TabSheet2->height() >= 329);

    for (const layout::ButtonLayout& b : layout::kButtons) {
      QPushButton* button = form_->Button(b.number);
      QCOMPARE(button->objectName(), QStringLiteral("Button%1").arg(b.number));
      QCOMPARE(button->parentWidget(), b.page == 1 ? form_->TabSheet1 : form_->TabSheet2);
      QCOMPARE(button->geometry(), Rect(b.bounds));
      QCOMPARE(button->text().toStdString(), std::string(Entry(b.number).caption));
      QVERIFY(button->font().bold());
      QVERIFY(!button->isDefault() && !button->autoDefault());
      // No caption is cut off, and a screen reader reads the caption.
      QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) + 8 <= button->width(),
               qPrintable(button->text()));
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
      QVERIFY(accessible != nullptr);
      QCOMPARE(accessible->text(QAccessible::Name), button->text());
      // The tip and the description say in full what the button opens.
      const QString description = QString::fromStdString(Description(Entry(b.number)));
      QCOMPARE(accessible->text(QAccessible::Description), description);
      QCOMPARE(QTextDocumentFragment::fromHtml(button->toolTip()).toPlainText().trimmed(),
               description);
    }
  }

  // The pictures are decoded when the program is built: they must be exactly what libjpeg makes
  // of the cover and Qt of the icon, row for row and channel for channel.
  void theCoverAndTheIconAreTheirDecodedFiles() {
    const std::string jpeg = testing::ReadFile(ORVINTA_RESOURCES_DIR "/cover.jpg");
    const RgbImage cover =
        DecodeJpeg(reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size());
    const QImage shown = form_->Image1->image();
    QCOMPARE(shown.size(), QSize(245, 374));
    QCOMPARE(shown.size(), QSize(cover.width, cover.height));
    const QImage expected = QImage(cover.pixels.data(), cover.width, cover.height,
                                   static_cast<qsizetype>(cover.width) * 3, QImage::Format_RGB888)
                                .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.convertToFormat(QImage::Format_RGB32), expected);

    const QImage icon = QApplication::windowIcon().pixmap(QSize(32, 32)).toImage();
    const QImage drawn(QStringLiteral(ORVINTA_RESOURCES_DIR "/icons/orvinta-32.png"));
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(icon.convertToFormat(QImage::Format_ARGB32_Premultiplied),
             drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  }

  // The rules' scale (tested in app/layout.h's test) applied to each component and font.
  void theWindowScalesWithTheScreen() {
    const layout::Metrics metrics{120, 16};
    const layout::Scale scale(metrics.pixelsPerInch, metrics.textHeight);
    TForm1 scaled(shell_, metrics);
    const layout::Size client = scale(layout::kClientSize);
    QCOMPARE(scaled.size(), QSize(client.width, client.height));
    QCOMPARE(scaled.PageControl1->geometry(), Rect(scale(layout::kPageControl)));
    QCOMPARE(scaled.Button1->geometry(), Rect(scale(layout::kButtons[0].bounds)));
    QCOMPARE(scaled.font().pixelSize(), layout::ScaledFontPixelHeight(metrics.pixelsPerInch));
    QCOMPARE(scaled.TabSheet1->font().pixelSize(), scale.OwnFontPixelHeight());
    // The captions' font: as large, unless the face at hand needs it smaller to fit.
    QVERIFY(scaled.Button1->font().pixelSize() <= scale.OwnFontPixelHeight());
  }

  // Each of Qt's keys reaches the shared rules (app/keyboard.h, where every rule is tested) and
  // each action lands on the real widgets: one case per key and modifier as Qt delivers them.
  void everyKeyReachesTheRulesAndActsOnTheWidgets() {
    const struct {
      const char* what;
      int page, focus;  // focus: 0 for the tab strip, else a button
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      int pageAfter, focusAfter;
      bool opens;
    } cases[] = {
        {"Tab", 1, 0, Qt::Key_Tab, Qt::NoModifier, 1, 1, false},
        {"Shift+Tab arrives as Backtab", 1, 1, Qt::Key_Backtab, Qt::ShiftModifier, 1, 0, false},
        {"Ctrl+Tab", 1, 3, Qt::Key_Tab, Qt::ControlModifier, 2, 11, false},
        {"Ctrl+Shift+Tab", 2, 11, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1, 1,
         false},
        {"Right on the tab strip", 1, 0, Qt::Key_Right, Qt::NoModifier, 2, 0, false},
        {"Left on the tab strip", 2, 0, Qt::Key_Left, Qt::NoModifier, 1, 0, false},
        {"Down", 1, 4, Qt::Key_Down, Qt::NoModifier, 1, 5, false},
        {"Up", 1, 4, Qt::Key_Up, Qt::NoModifier, 1, 3, false},
        {"Right", 2, 20, Qt::Key_Right, Qt::NoModifier, 2, 21, false},
        {"Left", 2, 21, Qt::Key_Left, Qt::NoModifier, 2, 20, false},
        {"Return", 1, 2, Qt::Key_Return, Qt::NoModifier, 1, 2, true},
        {"Enter on the keypad", 1, 2, Qt::Key_Enter, Qt::KeypadModifier, 1, 2, true},
        {"Space, the button's own", 1, 2, Qt::Key_Space, Qt::NoModifier, 1, 2, true},
        {"Shift+Return", 1, 2, Qt::Key_Return, Qt::ShiftModifier, 1, 2, false},
        {"Alt+Return", 1, 2, Qt::Key_Return, Qt::AltModifier, 1, 2, false},
        {"Escape", 1, 2, Qt::Key_Escape, Qt::NoModifier, 1, 2, false},
        {"Return on the tab strip", 1, 0, Qt::Key_Return, Qt::NoModifier, 1, 0, false},
    };
    const auto widget = [this](int focus) -> QWidget* {
      return focus == 0 ? static_cast<QWidget*>(TabStrip()) : form_->Button(focus);
    };
    for (const auto& c : cases) {
      shell_.opened.clear();
      form_->PageControl1->setCurrentIndex(c.page - 1);
      widget(c.focus)->setFocus();
      Key(c.key, c.modifiers);
      QVERIFY2(form_->PageControl1->currentIndex() == c.pageAfter - 1, c.what);
      QVERIFY2(Focus() == widget(c.focusAfter), c.what);
      QVERIFY2(shell_.opened.size() == (c.opens ? 1u : 0u), c.what);
      QVERIFY2(form_->isVisible(), c.what);
    }
  }

  void clickingATabTakesTheFocusToThePagesFirstButton() {
    form_->Button5->setFocus();
    QTest::mouseClick(TabStrip(), Qt::LeftButton, {}, TabStrip()->tabRect(1).center());
    QCOMPARE(form_->PageControl1->currentIndex(), 1);
    QCOMPARE(Focus(), form_->Button11);
  }

  void aClickOpensItsEntryAndThePictureDoesNothing() {
    QTest::mouseClick(form_->Image1, Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(shell_.opened.empty());
    QCOMPARE(Focus(), TabStrip());

    form_->PageControl1->setCurrentIndex(1);
    QTest::mouseClick(form_->Button27, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(shell_.opened, std::vector<std::string>{FilePath(Entry(27))});
  }

  void aFailingOpenShowsTheBoxAndLeavesTheWindowAsItWas() {
    // The window made the folder when it was built; a plain file takes its place.
    std::filesystem::remove(home_->path() + "/ORVINTA");
    testing::WriteFile(home_->path() + "/ORVINTA", "a plain file where the folder should be");
    form_->PageControl1->setCurrentIndex(1);
    form_->Button16->setFocus();
    SeenBox seen;
    DismissNextBox(seen);
    Key(Qt::Key_Return);
    QCOMPARE(seen.title, Application::Title());
    QCOMPARE(seen.text.toStdString(), "Cannot create file " + FilePath(Entry(16)) + ".");
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, 1);
    QVERIFY(shell_.opened.empty());
    QCOMPARE(form_->PageControl1->currentIndex(), 1);
    QCOMPARE(Focus(), form_->Button16);

    // Once the cause is gone the same button works again.
    std::filesystem::remove(home_->path() + "/ORVINTA");
    Key(Qt::Key_Return);
    QCOMPARE(shell_.opened, std::vector<std::string>{FilePath(Entry(16))});
  }

  // The user's own copy of entry 1 in the folder: each answer from the keyboard, and closing the
  // box; her bytes are never lost.
  void theUsersOwnCopyIsAskedAboutFromTheKeyboard() {
    const std::string path = FilePath(Entry(1));
    const std::string mine = "the year filled in";
    const std::string stored = testing::Stored("DOC1");
    struct Case {
      const char* what;
      std::function<void(QMessageBox*)> answer;
      bool opened, kept;
      std::string after;
    };
    const Case cases[] = {
        {"Enter: open mine", [](QMessageBox* b) { KeysTo(b, {Qt::Key_Return}); }, true, false,
         mine},
        {"Escape: nothing", [](QMessageBox* b) { KeysTo(b, {Qt::Key_Escape}); }, false, false,
         mine},
        {"closing the box: nothing", [](QMessageBox* b) { b->close(); }, false, false, mine},
        {"Tab, Enter: a new blank",
         [](QMessageBox* b) {
           KeysTo(b, {Qt::Key_Tab, Qt::Key_Return});
         },
         true, true, stored},
    };
    for (const Case& c : cases) {
      std::filesystem::remove_all(DocumentFolder());
      EnsureDocumentFolder();
      testing::WriteFile(path, mine);
      shell_.opened.clear();
      form_->Button1->setFocus();
      SeenQuestion seen;
      const QuestionAnswerer answerer(seen, c.answer);
      Key(Qt::Key_Return);

      QCOMPARE(seen.title, Application::Title());
      QVERIFY2(seen.text.contains(QString::fromStdString("«" + path + "»")), qPrintable(seen.text));
      QCOMPARE(seen.icon, QMessageBox::Question);
      const QStringList answers{QStringLiteral("Открыть мой"), QStringLiteral("Новый бланк"),
                                QStringLiteral("Отмена")};
      QCOMPARE(seen.answers, answers);
      QCOMPARE(seen.accessibleNames, answers);
      QCOMPARE(seen.defaultAnswer, answers[0]);
      QCOMPARE(seen.escapeAnswer, answers[2]);

      QVERIFY2(
          shell_.opened == (c.opened ? std::vector<std::string>{path} : std::vector<std::string>{}),
          c.what);
      QVERIFY2(testing::ReadFile(path) == c.after, c.what);
      std::vector<std::string> others;
      for (const auto& file : std::filesystem::directory_iterator(DocumentFolder()))
        if (file.path() != path) others.push_back(file.path());
      QCOMPARE(others.size(), size_t(c.kept ? 1 : 0));
      if (c.kept) {
        QCOMPARE(testing::ReadFile(others[0]), mine);
        QVERIFY2(seen.kept.contains(QString::fromStdString("«" + others[0] + "»")),
                 qPrintable(seen.kept));
      } else {
        QVERIFY(seen.kept.isNull());
      }
      QCOMPARE(Focus(), form_->Button1);  // the window as it was
    }
  }

  void aFailureWhileTheWindowIsBuiltIsShownAndTheProgramEnds() {
    const std::pair<std::function<std::unique_ptr<QWidget>()>, QString> cases[] = {
        {[]() -> std::unique_ptr<QWidget> { throw Exception("Resource TFORM1 not found"); },
         QStringLiteral("Resource TFORM1 not found.")},
        {[]() -> std::unique_ptr<QWidget> { throw std::bad_alloc(); },
         QStringLiteral("Out of memory.")},  // no message of ours, yet never an empty box
    };
    for (const auto& [create, text] : cases) {
      SeenBox seen;
      DismissNextBox(seen);
      QCOMPARE(Application::Run(create), 0);  // returns at once: the event loop never ran
      QCOMPARE(seen.title, Application::Title());
      QCOMPARE(seen.text, text);
      QCOMPARE(seen.icon, QMessageBox::Critical);
    }
  }
};

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // cppcheck-suppress unreadVariable ; the application object lives for the whole run
  Application app(argv[0]);
  Form1Test test;
  return QTest::qExec(&test, argc, argv);
}

#include "form1_test.moc"
