// The main window built on an offscreen screen of the resolution that ORVINTA_TEST_DPI names (the
// build runs this test at 96, 120, 144 and 192 pixels per inch), with the metrics measured there:
// its bounds are the scaling rule's, and every caption shows whole in the font it is drawn in.
// The build runs it again with fontconfig set up to offer other faces than the Liberation ones;
// ORVINTA_TEST_FACE then names the face the window must have found.

#include <QFontInfo>
#include <QFontMetrics>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "app/qt/application.h"
#include "app/qt/form1.h"
#include "app/qt/picture.h"
#include "catalogue/catalogue.h"
#include "tests/support/recording_shell.h"
#include "tests/support/temp_home.h"

using namespace orvinta;

namespace {

QRect ToQRect(const layout::Rect& r) {
  return {r.left, r.top, r.width, r.height};
}

// The width a push button of the style wants for its caption in a font, margins included.
int WantedWidth(const QString& caption, const QFont& font) {
  QPushButton probe(caption);
  probe.setFont(font);
  return probe.sizeHint().width();
}

}  // namespace

class Form1ScalingTest : public QObject {
  Q_OBJECT

  int ppi_ = qEnvironmentVariableIntValue("ORVINTA_TEST_DPI");
  QString face_ = qEnvironmentVariable("ORVINTA_TEST_FACE");
  std::unique_ptr<testing::TempHome> home_;
  testing::RecordingShell shell_;
  std::unique_ptr<TForm1> form_;

  int TextHeight() const { return QFontMetrics(form_->font()).height(); }

 private slots:
  void init() {
    QVERIFY2(ppi_ > 0, "ORVINTA_TEST_DPI is not set");
    QCOMPARE(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY()), ppi_);
    home_ = std::make_unique<testing::TempHome>();
    form_ = std::make_unique<TForm1>(shell_);  // metrics from the screen
    form_->show();
  }
  void cleanup() {
    form_.reset();
    home_.reset();
  }

  void theBoundsAreTheRules() {
    QCOMPARE(form_->font().pixelSize(), layout::ScaledFontPixelHeight(ppi_));
    const layout::Scale scale(ppi_, TextHeight());
    QCOMPARE(scale.changes(), ppi_ != 96 && TextHeight() != 13);
    const layout::Size client = scale(layout::kClientSize);
    QCOMPARE(form_->size(), QSize(client.width, client.height));
    QCOMPARE(form_->PageControl1->geometry(), ToQRect(scale(layout::kPageControl)));
    QCOMPARE(form_->Image1->geometry(), ToQRect(scale(layout::kImage)));
    QCOMPARE(form_->TabSheet1->font().pixelSize(), scale.OwnFontPixelHeight());
    for (const layout::ButtonLayout& b : layout::kButtons)
      QCOMPARE(form_->Button(b.number)->geometry(), ToQRect(scale(b.bounds)));
    // The page area (the same for both pages; the hidden one is laid out when it shows) still
    // reaches past the right column and the lowest button.
    QVERIFY(form_->TabSheet1->width() >= scale(553));
    QVERIFY(form_->TabSheet1->height() >= scale(329));
  }

  void everyCaptionShowsWhole() {
    for (const layout::ButtonLayout& b : layout::kButtons) {
      QPushButton* button = form_->Button(b.number);
      const QString caption = button->text();
      const int width = QFontMetrics(button->font()).horizontalAdvance(caption);
      // Inside the rectangle the style draws the label in, with the margins it wants round it.
      QStyleOptionButton option;
      option.initFrom(button);
      const QRect contents =
          button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
      QVERIFY2(width <= contents.width(), qPrintable(caption));
      QVERIFY2(WantedWidth(caption, button->font()) <= button->width(), qPrintable(caption));
    }
    QTabBar* tabs = form_->PageControl1->tabBar();
    for (int i = 0; i < tabs->count(); ++i)
      QVERIFY2(
          QFontMetrics(tabs->font()).horizontalAdvance(tabs->tabText(i)) < tabs->tabRect(i).width(),
          qPrintable(tabs->tabText(i)));
  }

  void theFaceIsTheOneAtHand() {
    if (face_.isEmpty()) QSKIP("the machine's own faces");
    // The family as fontconfig names it, with the foundry where two offer it: "Nimbus Sans [urw]".
    for (const QFont& font : {form_->font(), form_->Button1->font()})
      QVERIFY2(QFontInfo(font).family().startsWith(face_), qPrintable(QFontInfo(font).family()));
  }

  void theCaptionFontIsTheRulesUnlessACaptionWouldNotFit() {
    const layout::Scale scale(ppi_, TextHeight());
    const QFont font = form_->Button1->font();
    QVERIFY(font.bold());
    // Every caption is drawn in the same font, the tab captions too.
    for (const layout::ButtonLayout& b : layout::kButtons)
      QCOMPARE(form_->Button(b.number)->font(), font);
    QCOMPARE(form_->PageControl1->tabBar()->font(), font);
    QVERIFY(font.pixelSize() <= scale.OwnFontPixelHeight());
    if (font.pixelSize() < scale.OwnFontPixelHeight()) {
      // Smaller only because one pixel more would cut a caption off.
      QFont larger = font;
      larger.setPixelSize(font.pixelSize() + 1);
      bool cut = false;
      for (const layout::ButtonLayout& b : layout::kButtons) {
        QPushButton* button = form_->Button(b.number);
        cut = cut || WantedWidth(button->text(), larger) > button->width();
      }
      QVERIFY(cut);
    }
    if (ppi_ == 96 && face_.isEmpty()) QCOMPARE(font.pixelSize(), 11);  // as designed
  }
};

int main(int argc, char** argv) {
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");  // as the program runs
  // cppcheck-suppress unreadVariable ; the application object lives for the whole run
  Application app(argv[0]);
  Form1ScalingTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "form1_scaling_test.moc"
