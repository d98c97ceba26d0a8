#include "app/qt/form1.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>
#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "app/button_wiring.h"
#include "app/qt/application.h"
#include "app/qt/own_copy_box.h"
#include "app/qt/picture.h"
#include "catalogue/catalogue.h"

namespace orvinta {
namespace {

using layout::kButtons;

constexpr auto kWiring = ButtonWirings<TForm1>();

// A click is delivered to its handler as an event of the window's own, so that a failure leaves
// the handler straight into the application object and unwinds through no widget code.
const QEvent::Type kButtonClicked = static_cast<QEvent::Type>(QEvent::User + 1);
class ButtonClickEvent : public QEvent {
 public:
  explicit ButtonClickEvent(int number) : QEvent(kButtonClicked), number(number) {}
  const int number;
};

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The window's face ("MS Sans Serif") where it is installed, otherwise the sans face closest to
// it: one with Arial's widths (Liberation Sans, which the package depends on, or another of
// them), then DejaVu Sans. Looked up once: each lookup by name asks fontconfig again.
const QString& WindowFontFamily() {
  static const QString family = [] {
    for (const QString& name :
         {Text(layout::kFontFamily), QStringLiteral("Microsoft Sans Serif"),
          QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial"),
          QStringLiteral("Nimbus Sans"), QStringLiteral("Nimbus Sans L"),
          QStringLiteral("FreeSans"), QStringLiteral("DejaVu Sans")}) {
      // By family alone: a face that two foundries offer is listed as "Name [foundry]".
      if (QFontDatabase::hasFamily(name)) return name;
    }
    return QStringLiteral("Sans Serif");
  }();
  return family;
}

QFont WindowFont(int pixelHeight, bool bold) {
  QFont font(WindowFontFamily());
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  return font;
}

QRect ToQRect(const layout::Rect& r) {
  return {r.left, r.top, r.width, r.height};
}

// The width a push button needs to show a caption whole in the bold caption font of a pixel
// height: the caption and the margins the style puts round it.
int NeededButtonWidth(std::string_view caption, int pixelHeight) {
  QPushButton probe(Text(caption));
  probe.setFont(WindowFont(pixelHeight, true));
  return probe.sizeHint().width();
}

layout::Metrics ScreenMetrics(const QWidget& window) {
  const int ppi = qRound(window.screen()->logicalDotsPerInchY());
  if (!layout::ScalesWithTextHeight(ppi)) return {ppi, layout::kDesignTextHeight};
  const QFont font = WindowFont(layout::ScaledFontPixelHeight(ppi), false);
  return {ppi, QFontMetrics(font).height()};
}

}  // namespace

TForm1::TForm1(Shell& shell, std::optional<layout::Metrics> metrics)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      shell_(shell) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(Text(layout::kFormCaption));
  setWindowIconText(Application::Title());  // the task-bar caption

  const layout::Metrics m = metrics.value_or(ScreenMetrics(*this));
  const layout::Scale scale(m.pixelsPerInch, m.textHeight);
  const QFont windowFont = WindowFont(layout::ScaledFontPixelHeight(m.pixelsPerInch), false);
  setFont(windowFont);
  const layout::Size client = scale(layout::kClientSize);
  setFixedSize(client.width, client.height);  // no sizing frame, no maximising
  setAutoFillBackground(true);

  BuildPages(scale, windowFont);

  KeepOnScreen();
  EnsureDocumentFolder();
}

void TForm1::BuildPages(const layout::Scale& scale, const QFont& windowFont) {
  const int ownFontHeight = scale.OwnFontPixelHeight();
  // The tab captions and every button caption, in the page-2 buttons through their page.
  const QFont bold = WindowFont(layout::CaptionFontPixelHeight(scale, NeededButtonWidth), true);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->setGeometry(ToQRect(scale(layout::kPageControl)));
  PageControl1->setFont(bold);
  PageControl1->setUsesScrollButtons(false);
  PageControl1->tabBar()->setExpanding(false);
  PageControl1->tabBar()->setDrawBase(true);

  TabSheet1 = new QWidget;
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  QFont pageFont = windowFont;
  pageFont.setPixelSize(ownFontHeight);
  TabSheet1->setFont(pageFont);
  PageControl1->addTab(TabSheet1, Text(layout::kPageCaptions[0]));

  Image1 = new Picture(CoverPicture(), TabSheet1);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(ToQRect(scale(layout::kImage)));

  TabSheet2 = new QWidget;
  TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
  PageControl1->addTab(TabSheet2, Text(layout::kPageCaptions[1]));

  // Created in tab order, so Qt's own focus chain agrees with the table too.
  for (const layout::ButtonLayout& b : kButtons) {
    auto* button =
        new QPushButton(Text(Entry(b.number).caption), b.page == 1 ? TabSheet1 : TabSheet2);
    button->setObjectName(QStringLiteral("Button%1").arg(b.number));
    button->setGeometry(ToQRect(scale(b.bounds)));
    // What the caption abbreviates, for the mouse and for a screen reader. The tip is rich text
    // in a table of the tip's width: Qt wraps it there, where it would otherwise pick a narrow
    // column of its own (or, for plain text, one line across the screen).
    const QString description = QString::fromStdString(Description(Entry(b.number)));
    button->setToolTip(
        QStringLiteral("<table width=\"%1\"><tr><td>%2</td></tr></table>")
            .arg(scale(layout::kToolTipWidth))
            .arg(description.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))));
    button->setAccessibleDescription(description);
    if (b.ownFont) button->setFont(bold);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->installEventFilter(this);
    connect(button, &QPushButton::clicked, this, [this, number = b.number] {
      QCoreApplication::postEvent(this, new ButtonClickEvent(number));
    });
    this->*kWiring[static_cast<std::size_t>(b.number - 1)].field = button;
  }

  PageControl1->setCurrentIndex(0);
  PageControl1->tabBar()->installEventFilter(this);
  PageControl1->tabBar()->setFocus();  // the tab strip has the focus when the window first shows
  // A page change by any means (Ctrl+Tab, the arrows on the tab strip, a click on a tab) takes
  // the focus from a button to the first button of the page now showing.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
    const int button = keyboard::ButtonToFocusOnPageShown(ButtonNumber(focusWidget()), index + 1);
    if (button != 0) Button(button)->setFocus();
  });
}

QPushButton* TForm1::Button(int number) const {
  return this->*kWiring.at(static_cast<std::size_t>(number - 1)).field;
}

int TForm1::ButtonNumber(const QObject* object) const {
  for (int n = 1; n <= kEntryCount; ++n)
    if (object != nullptr && object == Button(n)) return n;
  return 0;
}

void TForm1::OpenEntry(int number) {
  orvinta::OpenEntry(Entry(number), shell_, *this);
}

OwnCopyAnswer TForm1::AskAboutOwnCopy(const std::string& path) {
  return orvinta::AskAboutOwnCopy(this, path);
}

void TForm1::TellOwnCopyKept(const std::string& keptPath) {
  orvinta::TellOwnCopyKept(this, keptPath);
}

bool TForm1::event(QEvent* event) {
  if (event->type() == kButtonClicked) {
    const int number = static_cast<ButtonClickEvent*>(event)->number;
    (this->*kWiring.at(static_cast<std::size_t>(number - 1)).handler)(Button(number));
    return true;
  }
  return QWidget::event(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (HandleKey(static_cast<QWidget*>(watched), key->key(), key->modifiers())) return true;
  }
  return QWidget::eventFilter(watched, event);
}

bool TForm1::HandleKey(QWidget* watched, int key, Qt::KeyboardModifiers modifiers) {
  using keyboard::Key;
  static constexpr std::pair<int, Key> kKeys[] = {
      {Qt::Key_Tab, Key::Tab},       {Qt::Key_Backtab, Key::Tab}, {Qt::Key_Left, Key::Left},
      {Qt::Key_Right, Key::Right},   {Qt::Key_Up, Key::Up},       {Qt::Key_Down, Key::Down},
      {Qt::Key_Return, Key::Enter},  {Qt::Key_Enter, Key::Enter}, {Qt::Key_Space, Key::Space},
      {Qt::Key_Escape, Key::Escape},
  };
  const auto* known = std::find_if(std::begin(kKeys), std::end(kKeys),
                                   [key](const auto& k) { return k.first == key; });
  // Shift+Tab arrives as Backtab.
  const keyboard::Modifiers held{(modifiers & Qt::ShiftModifier) || key == Qt::Key_Backtab,
                                 (modifiers & Qt::ControlModifier) != 0,
                                 (modifiers & Qt::AltModifier) != 0};
  int focus = ButtonNumber(watched);
  if (focus == 0)
    focus = watched == PageControl1->tabBar() ? keyboard::kTabStrip : keyboard::kElsewhere;
  return keyboard::HandleKey(*this, focus, known == std::end(kKeys) ? Key::Other : known->second,
                             held, PageControl1->currentIndex() + 1);
}

void TForm1::Focus(int control, keyboard::FocusReason reason) {
  QWidget* widget = control == keyboard::kTabStrip ? static_cast<QWidget*>(PageControl1->tabBar())
                                                   : Button(control);
  widget->setFocus(reason == keyboard::FocusReason::Tab       ? Qt::TabFocusReason
                   : reason == keyboard::FocusReason::Backtab ? Qt::BacktabFocusReason
                                                              : Qt::OtherFocusReason);
}

void TForm1::ShowPage(int page) {
  PageControl1->setCurrentIndex(page - 1);  // currentChanged moves the focus on from a button
}

void TForm1::Press(int button) {
  Button(button)->click();
}

void TForm1::KeepOnScreen() {
  const QScreen* screen = this->screen();
  if (screen == nullptr) return;
  const QRect available = screen->availableGeometry();
  const QRect frame = frameGeometry();  // the client area alone until the frame is known
  const layout::Point at =
      layout::FitOnScreen(layout::kFormPosition, {frame.width(), frame.height()},
                          {available.x(), available.y(), available.width(), available.height()});
  move(at.x, at.y);
}

void TForm1::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // Once the window manager has put its frame round the window, check the fit again with the
  // real outer size.
  const QWindow* window = windowHandle();
  if (!placedWithFrame_ && isVisible() && window != nullptr && !window->frameMargins().isNull()) {
    placedWithFrame_ = true;
    KeepOnScreen();
  }
}

}  // namespace orvinta
