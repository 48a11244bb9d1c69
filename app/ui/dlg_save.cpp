/*
 * Builds the save page, keeps its values in `state_` and redraws the widgets from it after a
 * change. User signals arrive in OnClicked, OnTextEdited, OnStep, OnNamingChosen and
 * OnBracketingChosen, which change the state, have `namer_` recompose it where names are affected,
 * and call ShowState. ShowState raises `showing_` while it writes to the widgets, so that handlers
 * testing the flag ignore its changes. Naming and bracketing options live in the user settings and
 * are kept apart from the state that LoadState brings in.
 */
#include "ui/dlg_save.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStandardPaths>

#include <utility>

#include "core/bracketing.h"
#include "core/bracketing_texts.h"
#include "core/resource_ids.h"
#include "core/services.h"
#include "core/shooting_texts.h"
#include "ui/dialog_units.h"
#include "ui/tr.h"
#include "ui/up_down.h"

namespace lum::ui {

namespace {

enum class Kind { Group, Label, Check, Radio, Edit, NumberEdit, Button, Combo, UpDown };

struct Item {
  int id;
  Kind kind;
  text::Text caption;  // none for edits, number edits, up-down buttons and the combo box
  // Dialog units from the page's corner, also for controls drawn inside a group: the group boxes
  // are siblings of the controls, not their parents.
  int x, y, width, height;
  // Other kinds leave this at 0 and it is not read for them; a number edit with 0 would take no
  // text.
  int maxLength = 0;  // number edits
};

// Template 114 (217 x 231 dialog units); groups first, so they lie below their controls.
const Item kItems[] = {
    {2422, Kind::Group, LUM_TEXT("Параметры автоматического сохранения"), 4, 20, 209, 106},
    {2423, Kind::Group, LUM_TEXT("Использовать"), 10, 82, 80, 40},
    {2424, Kind::Group, LUM_TEXT("в имени"), 94, 82, 113, 40},
    {2426, Kind::Group, LUM_TEXT("                                   "), 4, 130, 209, 97},
    {1014, Kind::Group, LUM_TEXT("Интервал"), 10, 158, 72, 64},
    {1015, Kind::Group, LUM_TEXT("После съёмки"), 86, 158, 121, 64},
    {2417, Kind::Check, LUM_TEXT("Использовать диалог сохранения при каждом снимке"), 4, 6, 212, 10},
    {2427, Kind::Label, LUM_TEXT("Путь сохранения:"), 10, 31, 100, 8},
    {2401, Kind::Edit, {}, 10, 41, 150, 12},
    {2412, Kind::Button, LUM_TEXT("Обзор"), 164, 40, 43, 14},
    {2434, Kind::Label, LUM_TEXT("Начало имени файла:"), 10, 57, 96, 8},
    {2402, Kind::Edit, {}, 10, 67, 96, 12},
    {2428, Kind::Label, LUM_TEXT("Формат сохранения:"), 110, 57, 97, 8},
    {2407, Kind::Combo, {}, 110, 67, 97, 12},
    {2415, Kind::Check, LUM_TEXT("день"), 16, 93, 30, 10},
    {2414, Kind::Check, LUM_TEXT("месяц"), 48, 93, 40, 10},
    {2413, Kind::Check, LUM_TEXT("год"), 16, 107, 30, 10},
    {2420, Kind::Radio, LUM_TEXT("файла"), 100, 93, 48, 10},
    {2421, Kind::Radio, LUM_TEXT("каталога"), 100, 107, 50, 10},
    {2418, Kind::Check, LUM_TEXT("разделить"), 152, 93, 54, 10},
    {2419, Kind::Check, LUM_TEXT("Автоматическая съёмка"), 10, 129, 100, 10},
    {2429, Kind::Label, LUM_TEXT("Число кадров:"), 10, 145, 54, 8},
    {2404, Kind::NumberEdit, {}, 64, 143, 30, 12, 4},
    {2408, Kind::UpDown, {}, 94, 143, 10, 12},
    {2430, Kind::Label, LUM_TEXT("часы:"), 16, 171, 34, 8},
    {2403, Kind::NumberEdit, {}, 50, 169, 20, 12, 2},
    {2410, Kind::UpDown, {}, 70, 169, 8, 12},
    {2431, Kind::Label, LUM_TEXT("минуты:"), 16, 187, 34, 8},
    {2406, Kind::NumberEdit, {}, 50, 185, 20, 12, 2},
    {2411, Kind::UpDown, {}, 70, 185, 8, 12},
    {2432, Kind::Label, LUM_TEXT("секунды:"), 16, 203, 34, 8},
    {2405, Kind::NumberEdit, {}, 50, 201, 20, 12, 2},
    {2409, Kind::UpDown, {}, 70, 201, 8, 12},
    {1012, Kind::Check, LUM_TEXT("открыть папку с файлами"), 92, 170, 112, 10},
    {1011, Kind::Check, LUM_TEXT("завершить приложение"), 92, 186, 112, 10},
    {1010, Kind::Check, LUM_TEXT("выключить компьютер"), 92, 202, 112, 10},
    {1013, Kind::Check, LUM_TEXT("ничего не делать"), 92, 214, 112, 10},
};

// Below the template, in its dialog units: the controls of picture names, and of bracketing.
constexpr int kPageHeight = 305;
// These rows start where the template ends, at 231, and the last group ends at 275 + 26 = 301,
// inside kPageHeight. BuildNamingControls turns any kind it has no case for into a read-only edit.
const Item kNamingItems[] = {
    {id::kNamesGroup, Kind::Group, text::kNamesGroup, 4, 231, 209, 42},
    {id::kCounterDigitsLabel, Kind::Label, text::kCounterDigits, 10, 244, 62, 8},
    {id::kCounterDigitsCombo, Kind::Combo, {}, 72, 242, 32, 12},
    {id::kDateOrderLabel, Kind::Label, text::kDateOrder, 108, 244, 22, 8},
    {id::kDateOrderCombo, Kind::Combo, {}, 130, 242, 77, 12},
    {id::kNextFileLabel, Kind::Label, text::kNextFileName, 10, 258, 68, 8},
    {id::kNextFileEdit, Kind::Edit, {}, 78, 256, 129, 12},
    {id::kBracketingGroup, Kind::Group, text::kBracketingGroup, 4, 275, 209, 26},
    {id::kBracketingCheck, Kind::Check, text::kBracketingOn, 10, 287, 84, 10},
    {id::kBracketingFramesLabel, Kind::Label, text::kBracketingFrames, 96, 288, 34, 8},
    {id::kBracketingFramesCombo, Kind::Combo, {}, 130, 286, 24, 12},
    {id::kBracketingStepLabel, Kind::Label, text::kBracketingStep, 158, 288, 16, 8},
    {id::kBracketingStepCombo, Kind::Combo, {}, 174, 286, 33, 12},
};

// Names a control by its id, keeps it, and puts it at its place (a line tall enough for its text).
void Place(std::map<int, QWidget*>& controls, const DialogUnits& du, QWidget* widget, const Item& item) {
  widget->setObjectName(QString::number(item.id));
  QRect rect = du.Rect(item.x, item.y, item.width, item.height);
  // Only the height grows, and downwards, so the rows keep their top edges and columns.
  if (item.kind == Kind::Combo || item.kind == Kind::Edit || item.kind == Kind::NumberEdit) {
    rect.setHeight(std::max(rect.height(), widget->sizeHint().height()));
  }
  widget->setGeometry(rect);
  // The map is shared by both tables, so an id must be unique across them; a repeated one would
  // hide the earlier control from Control().
  controls[item.id] = widget;
}

// Any stored number other than the two known ones becomes the partly checked state, for which
// ShowState switches the box to three states.
Qt::CheckState ToQt(int state) {
  return state == kUnchecked ? Qt::Unchecked : state == kChecked ? Qt::Checked : Qt::PartiallyChecked;
}

}  // namespace

// The result ends with a slash in every case: a pictures folder "/home/user/Pictures" gives
// "/home/user/Pictures/", while a path that already ends with one is left as it is. Qt answers an
// empty string when it cannot determine the location, and then the home folder is used.
std::string DefaultSaveFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (folder.isEmpty()) folder = QDir::homePath();
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder.toStdString();
}

DlgSave::DlgSave(Services& services, QWidget* parent, std::string folder, FileNamer namer)
    : QWidget(parent), services_(services), state_(OpeningSaveState(std::move(folder))), namer_(std::move(namer)) {
  setObjectName(QString::number(id::kSavePage));
  setWindowTitle(Tr(LUM_TEXT("Параметры сохранения")));
  resize(DialogUnits(font()).Size(217, kPageHeight));
  // Read before the first Refresh, so the page opens with the user's own options instead of
  // defaults.
  state_.naming = LoadNamingOptions(services_.UserSettings());
  state_.bracketing = LoadBracketingOptions(services_.UserSettings());
  BuildControls();
  BuildNamingControls();
  // Must follow both build steps, because ShowState uses controls from both tables without testing
  // for null.
  Refresh();
}

void DlgSave::BuildControls() {
  const DialogUnits du(font());
  for (const Item& item : kItems) {
    const QString caption = Tr(item.caption);
    const int id = item.id;
    QWidget* widget = nullptr;
    switch (item.kind) {
      case Kind::Group: widget = new QGroupBox(caption, this); break;
      case Kind::Label: widget = new QLabel(caption, this); break;
      case Kind::Check:
      case Kind::Radio: {
        QAbstractButton* button = item.kind == Kind::Check ? static_cast<QAbstractButton*>(new QCheckBox(caption, this))
                                                           : new QRadioButton(caption, this);
        // `clicked` is not emitted by setChecked, so redrawing the buttons does not come back here
        // as a user's choice.
        connect(button, &QAbstractButton::clicked, this, [this, id] { OnClicked(id); });
        widget = button;
        break;
      }
      case Kind::Edit:
      case Kind::NumberEdit: {
        auto* edit = new QLineEdit(this);
        if (item.kind == Kind::NumberEdit) {
          edit->setMaxLength(item.maxLength);
          // Lets through digits and the empty text: "07" can be typed, "-1" cannot. Ranges are not
          // checked here; the text goes on to the Set...Text functions.
          edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        }
        // `textEdited` reports typing only, not setText, so ShowState's writes do not return as
        // edits.
        connect(edit, &QLineEdit::textEdited, this,
                [this, id](const QString& text) { OnTextEdited(id, text.toStdString()); });
        widget = edit;
        break;
      }
      case Kind::Button: {
        auto* button = new QPushButton(caption, this);
        // In a dialog, Enter pressed in an edit would otherwise press this button and open the
        // folder choice.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, id] { OnClicked(id); });
        widget = button;
        break;
      }
      case Kind::Combo: {
        auto* combo = new QComboBox(this);
        // The order matters: OnClicked and ShowState take index 1 for BMP and index 0 for JPEG.
        combo->addItems({QString::fromUtf8(kFormatJpeg), QString::fromUtf8(kFormatBmp)});
        connect(combo, &QComboBox::activated, this, [this, id] { OnClicked(id); });
        widget = combo;
        break;
      }
      // The id passed on is the button pair's own, not that of the edit beside it.
      case Kind::UpDown: widget = new UpDown(this, [this, id](bool up) { OnStep(id, up); }); break;
    }
    Place(controls_, du, widget, item);
  }
  // The path is shown as composed from the other fields, so it cannot be typed over.
  if (auto* preview = qobject_cast<QLineEdit*>(Control(2401))) preview->setReadOnly(true);
  Control(1013)->hide();  // carried into the series parameters, never shown
}

void DlgSave::BuildNamingControls() {
  const DialogUnits du(font());
  for (const Item& item : kNamingItems) {
    const QString caption = Tr(item.caption);
    QWidget* widget = nullptr;
    switch (item.kind) {
      case Kind::Group: widget = new QGroupBox(caption, this); break;
      case Kind::Label: widget = new QLabel(caption, this); break;
      case Kind::Check: {
        auto* check = new QCheckBox(caption, this);
        connect(check, &QAbstractButton::clicked, this, [this] { OnBracketingChosen(); });
        widget = check;
        break;
      }
      case Kind::Combo: {
        auto* combo = new QComboBox(this);
        if (item.id == id::kCounterDigitsCombo) {
          // The item's data is the counter width, with 0 for the automatic one. Widths start at 2,
          // so index and width differ: index 1 is width 2.
          combo->addItem(Tr(text::kCounterDigitsAuto), 0);
          for (int width = 2; width <= kMaxCounterWidth; ++width) combo->addItem(QString::number(width), width);
        } else if (item.id == id::kBracketingFramesCombo || item.id == id::kBracketingStepCombo) {
          if (item.id == id::kBracketingFramesCombo) {
            for (const int frames : {3, 5}) combo->addItem(QString::number(frames), frames);
          } else {
            for (int step = kMinBracketStep; step <= kMaxBracketStep; ++step) {
              // The text is for the eye only; the data holds the step as a whole number, which
              // goes into stepThirds.
              combo->addItem(QString::fromStdString(StepText(step).substr(1)), step);  // without the sign
            }
          }
          // The bracketing combos connect and leave the switch here, so they do not also get the
          // naming handler connected below.
          connect(combo, &QComboBox::activated, this, [this] { OnBracketingChosen(); });
          widget = combo;
          break;
        } else {
          // The order matters: index 1 is read as year first, both when a choice is stored and
          // when it is shown.
          combo->addItems({Tr(text::kDateDayFirst), Tr(text::kDateYearFirst)});
        }
        connect(combo, &QComboBox::activated, this, [this] { OnNamingChosen(); });
        widget = combo;
        break;
      }
      // In kNamingItems only the edit for the next file name comes here; it displays a computed
      // name and takes no input.
      default: {
        auto* edit = new QLineEdit(this);
        edit->setReadOnly(true);
        widget = edit;
        break;
      }
    }
    Place(controls_, du, widget, item);
  }
}

void DlgSave::OnNamingChosen() {
  if (showing_) return;
  const auto* digits = static_cast<QComboBox*>(Control(id::kCounterDigitsCombo));
  const auto* order = static_cast<QComboBox*>(Control(id::kDateOrderCombo));
  // Read from the item's data, since the index is not the width.
  state_.naming.counterWidth = digits->currentData().toInt();
  state_.naming.dateOrder = order->currentIndex() == 1 ? DateOrder::kYearFirst : DateOrder::kDayFirst;
  // Written to the settings at once, so the choice does not depend on the rest of the page being
  // saved.
  SaveNamingOptions(services_.UserSettings(), state_.naming);
  namer_.Compose(state_);
  ShowState();
}

void DlgSave::OnBracketingChosen() {
  if (showing_) return;
  // All three values are read from the widgets on any change of one of them, so the stored options
  // always match what the page shows. Names are not recomposed here.
  state_.bracketing.on = static_cast<QCheckBox*>(Control(id::kBracketingCheck))->isChecked();
  state_.bracketing.frames = static_cast<QComboBox*>(Control(id::kBracketingFramesCombo))->currentData().toInt();
  state_.bracketing.stepThirds = static_cast<QComboBox*>(Control(id::kBracketingStepCombo))->currentData().toInt();
  SaveBracketingOptions(services_.UserSettings(), state_.bracketing);
  // The redraw also enables or disables the frames and step combos to follow the check box.
  ShowState();
}

void DlgSave::ShowNextName() {
  auto* next = static_cast<QLineEdit*>(Control(id::kNextFileEdit));
  next->setText(QString::fromStdString(namer_.NextFreeFileNamePreview(state_)));
  next->setCursorPosition(next->text().size());
}

void DlgSave::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ShowNextName();  // pictures may have been taken, or files put into the folder, since it was last shown
}

// Null for an unknown id. Most callers cast and use the result directly, so they must pass an id
// from one of the two tables.
QWidget* DlgSave::Control(int id) const {
  const auto found = controls_.find(id);
  return found == controls_.end() ? nullptr : found->second;
}

// Ties each check box and radio button to its field in `state_`; null means the control has no
// checked state. The pointer stays valid when LoadState assigns a new state, since the object
// itself remains.
int* DlgSave::CheckField(int id) {
  switch (id) {
    case 2413: return &state_.year;
    case 2414: return &state_.month;
    case 2415: return &state_.day;
    case 2417: return &state_.useSaveDialog;
    case 2418: return &state_.separate;
    case 2419: return &state_.autoShoot;
    case 2420: return &state_.dateInFile;
    case 2421: return &state_.dateInFolder;
    case 1010: return &state_.shutDown;
    case 1011: return &state_.exitProgram;
    case 1012: return &state_.openFolder;
    case 1013: return &state_.doNothing;
    default: return nullptr;
  }
}

void DlgSave::OnClicked(int id) {
  if (showing_) return;
  // First the clicked button's own value is stored, then the switch below applies what follows
  // from it for other fields.
  if (int* field = CheckField(id)) {
    const auto* button = static_cast<QAbstractButton*>(Control(id));
    *field = button->isChecked() ? kChecked : kUnchecked;
  }
  switch (id) {
    case 2417: ApplySaveDialogRule(state_); break;
    // The step above stored only the clicked button, so the other one is cleared here: a click on
    // 2421 leaves dateInFile at kUnchecked and dateInFolder at kChecked.
    case 2420:
    case 2421:
      // Radio buttons: the one clicked is selected, the other not.
      state_.dateInFile = id == 2420 ? kChecked : kUnchecked;
      state_.dateInFolder = id == 2421 ? kChecked : kUnchecked;
      namer_.Compose(state_);
      break;
    case 2413:
    case 2414:
    case 2415:
    case 2418: namer_.Compose(state_); break;
    case 2407: {
      const auto* combo = static_cast<QComboBox*>(Control(2407));
      state_.format = combo->currentIndex() == 1 ? kFormatBmp : kFormatJpeg;
      namer_.Compose(state_);
      break;
    }
    case 2412: ChooseFolder(); break;
    // The question comes only when the box is being ticked. On "no" the field is cleared again,
    // and the ShowState below takes the tick off the screen.
    case 1010:
      if (Checked(state_.shutDown) && !services_.AskYesNo(lum::Tr(text::kConfirmPowerOff)))
        state_.shutDown = kUnchecked;
      break;
    default: break;
  }
  // Redraws the whole page, since one click can change the preview, other fields and which
  // controls are enabled.
  ShowState();
}

void DlgSave::ChooseFolder() {
  const std::optional<std::string> folder = services_.ChooseFolder(state_.folder, lum::Tr(text::kChooseSaveFolder));
  // Without a chosen folder the state stays as it was.
  if (!folder) return;
  state_.folder = *folder;
  namer_.Compose(state_);
}

void DlgSave::OnTextEdited(int id, const std::string& text) {
  if (showing_) return;
  switch (id) {
    case 2402:
      state_.prefix = text;
      namer_.Compose(state_);
      break;
    case 2404: SetFramesText(state_, text); break;
    case 2403: SetHoursText(state_, text); break;
    case 2406: SetMinutesText(state_, text); break;
    case 2405: SetSecondsText(state_, text); break;
    default: break;
  }
  // The text comes back from the state into the edit being typed in; equal text is not set again,
  // which keeps the cursor in place.
  ShowState();
}

// Maps each button pair to its value: 2408 steps the frames of edit 2404, 2410 the hours of 2403,
// 2411 the minutes of 2406 and 2409 the seconds of 2405.
void DlgSave::OnStep(int id, bool up) {
  switch (id) {
    case 2408: StepFrames(state_, up); break;
    case 2410: StepHours(state_, up); break;
    case 2411: StepMinutes(state_, up); break;
    case 2409: StepSeconds(state_, up); break;
    default: break;
  }
  ShowState();
}

void DlgSave::LoadState(const SavePageState& stored, bool complete) {
  // Both options are put back after the assignment, so whatever `stored` holds for them is dropped
  // and the ones from the user settings stay in force.
  const NamingOptions naming = state_.naming;
  const BracketingOptions bracketing = state_.bracketing;
  state_ = stored;
  state_.naming = naming;
  state_.bracketing = bracketing;
  // Has to run before Refresh, so that names are composed from the adjusted state.
  if (complete) RefreshLoadedState(state_);
  Refresh();
}

// Composing comes first because ShowState displays the names that result from it.
void DlgSave::Refresh() {
  namer_.Compose(state_);
  ShowState();
}

void DlgSave::ShowState() {
  showing_ = true;
  for (const int id : {2413, 2414, 2415, 2417, 2418, 2419, 2420, 2421, 1010, 1011, 1012, 1013}) {
    auto* button = static_cast<QAbstractButton*>(Control(id));
    // Each id in this list needs a case in CheckField, since the pointer is used untested.
    const int state = *CheckField(id);
    if (auto* check = qobject_cast<QCheckBox*>(button)) {
      // Three states are allowed only while an odd stored value is shown; otherwise a click would
      // lead the user through the partly checked state as well.
      check->setTristate(state != kUnchecked && state != kChecked);
      check->setCheckState(ToQt(state));
    } else {
      // An exclusive radio button that is checked cannot be cleared by setChecked(false), and
      // checking one clears its sibling.
      button->setAutoExclusive(false);  // both radio buttons may be stored clear or set
      button->setChecked(Checked(state));
      button->setAutoExclusive(true);
    }
  }
  auto setText = [this](int id, const std::string& text) {
    auto* edit = static_cast<QLineEdit*>(Control(id));
    const QString shown = QString::fromStdString(text);
    // Setting equal text would still move the cursor to the end, which would disturb typing in the
    // middle of a field.
    if (edit->text() != shown) edit->setText(shown);
  };
  setText(2402, state_.prefix);
  setText(2404, state_.framesText);
  setText(2403, state_.hoursText);
  setText(2406, state_.minutesText);
  setText(2405, state_.secondsText);
  static_cast<QComboBox*>(Control(2407))->setCurrentIndex(IsBmpFormat(state_) ? 1 : 0);
  auto* preview = static_cast<QLineEdit*>(Control(2401));
  preview->setText(QString::fromStdString(Preview()));
  preview->setCursorPosition(preview->text().size());  // the end of the name in sight
  auto* digits = static_cast<QComboBox*>(Control(id::kCounterDigitsCombo));
  // findData answers -1 for a width not on offer; a stored 1, for example, then shows as index 0,
  // the automatic width.
  digits->setCurrentIndex(std::max(0, digits->findData(state_.naming.counterWidth)));
  static_cast<QComboBox*>(Control(id::kDateOrderCombo))
      ->setCurrentIndex(state_.naming.dateOrder == DateOrder::kYearFirst ? 1 : 0);
  static_cast<QCheckBox*>(Control(id::kBracketingCheck))->setChecked(state_.bracketing.on);
  for (const auto& [combo, value] : {std::pair{id::kBracketingFramesCombo, state_.bracketing.frames},
                                     std::pair{id::kBracketingStepCombo, state_.bracketing.stepThirds}}) {
    auto* box = static_cast<QComboBox*>(Control(combo));
    // A value not on offer shows as the first item: 4 frames appear as 3. The state keeps 4 until
    // the user changes a bracketing control.
    box->setCurrentIndex(std::max(0, box->findData(value)));
  }
  ShowNextName();

  // Worked out from the finished state on each redraw, so no handler has to switch controls on or
  // off itself.
  const SavePageEnabling enabling = EnablingOf(state_);
  // Bracketing is a series' option: it is chosen while the series is.
  Control(id::kBracketingCheck)->setEnabled(enabling.seriesControls);
  for (const int id : {id::kBracketingFramesCombo, id::kBracketingStepCombo}) {
    // Two conditions: the series controls must be enabled and bracketing ticked, while the check
    // box above needs only the first.
    Control(id)->setEnabled(enabling.seriesControls && state_.bracketing.on);
  }
  for (const int id : {2401, 2412, 2413, 2414, 2415, 2402, 2407, 2420, 2421, 2419, id::kCounterDigitsCombo,
                       id::kDateOrderCombo, id::kNextFileEdit}) {
    Control(id)->setEnabled(enabling.namingControls);
  }
  Control(2418)->setEnabled(enabling.separate);
  // Disabling the groups 1014 and 1015 greys only their frames and titles, because the controls
  // are not their children; hence each control is listed too.
  for (const int id : {2404, 2408, 2403, 2410, 2406, 2411, 2405, 2409, 1013, 1014, 1015}) {
    Control(id)->setEnabled(enabling.seriesControls);
  }
  Control(1010)->setEnabled(enabling.shutDown);
  Control(1011)->setEnabled(enabling.exitAndOpen);
  Control(1012)->setEnabled(enabling.exitAndOpen);
  // Lowered only after the last widget is written. Every path through this method has to reach
  // this line, or the handlers would go on ignoring the user.
  showing_ = false;
}

}  // namespace lum::ui
