/*
 * Shows a running series and turns the user's wish to end it into calls on the `Series` object
 * that drives it. The constructor lays out the fields and builds the series with this window as
 * its view. Run opens the series from the event loop; from then on pictures come through
 * TakeFrame, the display through ShowValues and ShowWaitingForCamera, and the result through End.
 * Requests to end it meet in Stop, which cancels at once between frames but during a frame only
 * sets a flag that TakeFrame reads afterwards.
 */
#include "ui/dlg_auto_save.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/services.h"
#include "core/shooting_texts.h"
#include "ui/dialog_units.h"
#include "ui/input_gate.h"
#include "ui/tr.h"

namespace lum::ui {

namespace {
constexpr text::Text kNextFrameIn = LUM_TEXT("Съемка следующего через");
}  // namespace

DlgAutoSave::DlgAutoSave(QWidget* parent, Services& services, SeriesParameters parameters,
                         std::function<FrameResult()> shootFrame)
    : QDialog(parent), services_(services) {
  setObjectName(QStringLiteral("116"));
  setWindowTitle(Tr(text::kSeriesTitle));
  const DialogUnits du(font());
  setFixedSize(du.Size(166, 89));
  auto label = [this](int id, text::Text caption, QRect rect) {
    auto* widget = new QLabel(Tr(caption), this);
    widget->setObjectName(QString::number(id));
    widget->setWordWrap(true);
    widget->setGeometry(rect);
    return widget;
  };
  auto edit = [this](int id, QRect rect) {
    auto* widget = new QLineEdit(this);
    widget->setObjectName(QString::number(id));
    widget->setReadOnly(true);
    // 12 dialog units can be too low for the style's frame and font, so the edit grows downwards
    // to its own hint.
    rect.setHeight(std::max(rect.height(), widget->sizeHint().height()));
    widget->setGeometry(rect);
    return widget;
  };
  label(2503, LUM_TEXT("Осталось кадров"), du.Rect(7, 9, 104, 8));
  frames_ = edit(2501, du.Rect(114, 7, 45, 12));
  countdownLabel_ = label(2504, kNextFrameIn, du.Rect(7, 27, 104, 8));
  countdown_ = edit(2502, du.Rect(114, 25, 45, 12));
  label(2505, LUM_TEXT("Нажмите \"Отмена\", чтобы прервать съемку"), du.Rect(7, 46, 152, 16));
  auto* cancel = new QPushButton(Tr(LUM_TEXT("Отмена")), this);
  cancel->setObjectName(QStringLiteral("2"));
  cancel->setGeometry(du.Rect(58, 68, 50, 14));
  connect(cancel, &QPushButton::clicked, this, &DlgAutoSave::reject);
  // The series receives this window as its view, so the fields that ShowValues writes to are
  // created before it.
  series_ = std::make_unique<Series>(
      services, std::move(parameters), [this, shoot = std::move(shootFrame)] { return TakeFrame(shoot); }, *this);
}

DlgAutoSave::~DlgAutoSave() = default;

int DlgAutoSave::Run() {
  // The first frame is taken once the window shows.
  QTimer::singleShot(0, this, [this] { series_->Open(); });
  const int result = RunHoldingInput(*this);
  // Once End has run, its result counts; the loop's own value is used only when the window closed
  // without End.
  return ended_ ? result_ : result;
}

FrameResult DlgAutoSave::TakeFrame(const std::function<FrameResult()>& shoot) {
  // While this is set, a Stop that arrives from events handled inside shoot() is only noted, so
  // the picture in progress is not cut off.
  inFrame_ = true;
  const FrameResult result = shoot();
  inFrame_ = false;
  if (stopAfterFrame_) series_->Cancel();  // the series ends with this frame, whose picture it keeps
  return result;
}

bool DlgAutoSave::AskToStop(text::Text question) {
  // The series stands still while the question is open: no frame falls due behind it.
  series_->Hold();
  if (!services_.AskYesNo(lum::Tr(question))) {
    series_->Resume();
    return false;
  }
  // Stop comes before Resume, so between frames the series is already cancelled when it is let go.
  Stop();
  series_->Resume();  // after a stop asked for during a frame, the series ends once that frame is in
  return true;
}

void DlgAutoSave::Stop() {
  if (series_->Ended()) return;  // it ended while the question was open
  if (inFrame_) {
    stopAfterFrame_ = true;
  } else {
    series_->Cancel();
  }
}

void DlgAutoSave::keyPressEvent(QKeyEvent* event) {
  // QDialog would turn Escape into reject(), which stops without asking, so the plain key is
  // caught here.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    AskToStop(text::kStopSeriesQuestion);
    return;
  }
  QDialog::keyPressEvent(event);
}

void DlgAutoSave::ShowValues(std::int32_t framesLeft, std::uint32_t countdown) {
  // ShowWaitingForCamera may have replaced this caption, so it is set again with the values.
  countdownLabel_->setText(Tr(kNextFrameIn));
  frames_->setText(QString::number(framesLeft));
  countdown_->setText(QString::fromStdString(CountdownText(countdown)));
}

void DlgAutoSave::ShowWaitingForCamera(std::int32_t framesLeft, std::uint32_t waitLeft) {
  countdownLabel_->setText(Tr(text::kWaitingForCamera));
  frames_->setText(QString::number(framesLeft));
  countdown_->setText(QString::fromStdString(CountdownText(waitLeft)));
}

void DlgAutoSave::End(int result) {
  // Stored before done() closes the window, so Run and Ended() see the result as soon as its loop
  // returns.
  ended_ = true;
  result_ = result;
  done(result);
}

// The base class is not called, so the window stays open here and closes when End calls done().
void DlgAutoSave::reject() { Stop(); }

}  // namespace lum::ui
