/*
 * Builds the main window and turns what the user does there into calls on the camera shell, the
 * settings pages and the shooting windows. Buttons, menu items and shortcuts carry a command
 * number to OnCommand, while camera and device messages come in through OnMessage. The constructor
 * makes the widgets and restores the view choices; Initialise then links them to the shell, and in
 * CLUMApp it runs only after the application holds this window. The live preview and the review
 * view share one place, so showing one there hides the other. The aids and review choices are each
 * changed through one Apply method, which keeps the member, the widgets, the menu checks and the
 * stored settings in step.
 */
#include "ui/lum_dlg.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>

#include <utility>

#include "core/camera_shell.h"
#include "core/exif_summary.h"
#include "core/guarded_call.h"
#include "core/resource_ids.h"
#include "core/review_texts.h"
#include "core/services.h"
#include "core/shoot_command.h"
#include "core/shooting_texts.h"
#include "core/texts.h"
#include "platform/messages.h"
#include "ui/adapters/handler_window.h"
#include "ui/adapters/preview_area.h"
#include "ui/adapters/slider_window.h"
#include "ui/anchor_layout.h"
#include "ui/dialog_units.h"
#include "ui/dlg_camera.h"
#include "ui/dlg_props.h"
#include "ui/dlg_save.h"
#include "ui/icons.h"
#include "ui/lum_app.h"
#include "ui/review_view.h"
#include "ui/review_window.h"
#include "ui/settings_pages.h"
#include "ui/shooting_windows.h"
#include "ui/shot_overlay.h"
#include "ui/tr.h"
#include "ui/transfer_feed.h"
#include "ui/value_slider.h"

namespace lum::ui {

namespace {

// Flags of the camera's automatic exposure, focus and white balance run.
constexpr std::uint32_t kAutoFocus = 2;
// How long the preview says how an adjustment ended.
constexpr std::chrono::milliseconds kAdjustmentNoteTime{2500};
constexpr std::uint32_t kAutoExposureAndWhiteBalance = 5;
// The flags combine as bits: 7 is 5 | 2, the exposure and white balance run with focus added. 5 &
// 2 is 0, so the colour button leaves the focus alone.
constexpr std::uint32_t kAutoAll = 7;

// Turns a control or command number into an object name. The constructor reads the number back
// from a button's name, and SetCameraReady finds buttons by it, so both depend on the name being
// plain decimal digits.
QString Id(int id) { return QString::number(id); }

// The id becomes the object name and, for the buttons of this window, also the command sent to
// OnCommand on a click. The parent given here owns the button.
QPushButton* MakeButton(QWidget* parent, int id, text::Text caption) {
  auto* button = new QPushButton(Tr(caption), parent);
  button->setObjectName(Id(id));
  button->setAutoDefault(false);  // Enter does not press a button of its own accord
  return button;
}

// The caption is taken as UTF-8 and as plain text, so a character such as "<" would be shown and
// not read as markup.
QLabel* MakeCentredLabel(QWidget* parent, int id, const char* caption) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setObjectName(Id(id));
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

// The order matters: the menu comes before AddShortcuts, ApplyAids and ApplyReviewChoices, which
// look up its items and use them without a null check, and the preview and review view come before
// the calls that set them up. No camera is touched here; that waits for Initialise.
CLUMDlg::CLUMDlg(CLUMApp& app) : QDialog(nullptr), app_(app) {
  setObjectName(Id(id::kMainDialog));
  setWindowTitle(QStringLiteral("Korvel Lumetra"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setWindowIcon(ProgramIcon());
  setSizeGripEnabled(false);

  // Sizes and positions below are in dialog units, converted with this window's font, so the font
  // has to be settled before this line.
  const DialogUnits du(font());
  const QSize client = du.Size(236, 238);
  auto* layout = new AnchorLayout(this, client);

  menuBar_ = new QMenuBar(this);
  menuBar_->setObjectName(Id(id::kMenuBar));
  BuildMenu();

  preview_ = new PreviewArea(this);
  preview_->setObjectName(Id(id::kPreview));
  mainReview_ = new ReviewView(app_.GetServices(), this);
  mainReview_->hide();
  // The view asks to be left through this hook, because only this window can bring the live
  // preview back into its place.
  mainReview_->SetLeaveHook([this] { LeaveReview(); });
  SetPictureDescriber(DescribeExposure);  // the exposure the picture's own Exif states

  auto* zoomOut = MakeCentredLabel(this, id::kZoomOutLabel, "_");
  auto* shoot = MakeButton(this, id::kShootButton, LUM_TEXT("Снять"));
  auto* settings = MakeButton(this, id::kSettingsButton, LUM_TEXT("Настройки"));
  // Moving the slider does nothing yet: Initialise registers it with a handler that passes the
  // change to the camera.
  zoomSlider_ = new ValueSlider(Qt::Horizontal, this);
  zoomSlider_->setObjectName(Id(id::kZoomSlider));
  zoomSlider_->setTickPosition(QSlider::TicksBelow);
  auto* zoomIn = MakeCentredLabel(this, id::kZoomInLabel, "+");
  auto* focus = MakeButton(this, id::kFocusButton, LUM_TEXT("Обновить фокус"));
  auto* colour = MakeButton(this, id::kColourButton, LUM_TEXT("Корректировать цвет"));

  shoot->setIcon(ShootIcon());
  shoot->setIconSize(QSize(16, 16));
  settings->setIcon(SettingsIcon());
  settings->setIconSize(QSize(16, 16));

  // Template 111 with its anchors; controls in template order.
  layout->Add(menuBar_, du.Rect(0, 0, 273, 13), {0, 0, 100, 0});
  layout->Add(preview_, du.Rect(7, 14, 222, 150), {0, 0, 100, 100});
  layout->Add(mainReview_, du.Rect(7, 14, 222, 150), {0, 0, 100, 100});  // in the live view's place
  layout->Add(zoomOut, du.Rect(15, 171, 8, 8), {0, 100, 0, 100});
  layout->Add(shoot, du.Rect(29, 194, 83, 16), {12, 100, 48, 100});
  layout->Add(settings, du.Rect(29, 214, 83, 16), {12, 100, 48, 100});
  layout->Add(zoomSlider_, du.Rect(23, 173, 188, 21), {0, 100, 100, 100});
  layout->Add(zoomIn, du.Rect(208, 174, 17, 11), {100, 100, 100, 100});
  layout->Add(focus, du.Rect(122, 194, 83, 16), {52, 100, 88, 100});
  layout->Add(colour, du.Rect(122, 214, 83, 16), {52, 100, 88, 100});
  resize(client);

  shooting_ = std::make_unique<QtShootingWindows>(app_.GetServices(), this);
  shooting_->SetPictureSavedHook([this](const std::string& file) { OnPictureSaved(file); });
  // Decoding starts on the temporary file as the picture arrives, and goes on while it is saved.
  shooting_->SetPictureArrivingHook([this](std::shared_ptr<TransferFeed> feed, const std::string& file) {
    // This is the same test as in OnPictureSaved, so decoding ahead is done only when the picture
    // is due to be reviewed. ReviewPane may create the separate review window here, still without
    // presenting it.
    if (review_.afterEachShot || Reviewing()) ReviewPane()->Prepare(std::move(feed), file);
  });
  overlay_ = new ShotOverlay(preview_, [this](const std::string& file) { OpenPicture(app_.GetServices(), file); });
  // The stored choices are applied with keep set to false: they have just been read, so writing
  // them back would be pointless.
  AddShortcuts(shoot, settings);
  ApplyAids(LoadViewAids(app_.GetServices().UserSettings()), false);
  ApplyReviewChoices(LoadReviewChoices(app_.GetServices().UserSettings()), false);

  // The command is read from the object name once and copied into the handler. A button added to
  // this list therefore needs a name that is a number OnCommand knows.
  for (QPushButton* button : {shoot, settings, focus, colour}) {
    const int command = button->objectName().toInt();
    connect(button, &QPushButton::clicked, this, [this, command] { OnCommand(command); });
  }
}

CLUMDlg::~CLUMDlg() = default;

// Each item stores its command number as the action's data, which is the only key MenuAction has
// to find it again.
void CLUMDlg::BuildMenu() {
  struct Item {
    text::Text text;  // none: a separator
    int command;
  };
  auto addMenu = [this](text::Text title, std::initializer_list<Item> items) {
    QMenu* menu = menuBar_->addMenu(Tr(title));
    for (const Item& item : items) {
      // A text without a source marks a separator, as in {{nullptr}, 0}. It gets neither data nor
      // a handler, so its 0 never reaches OnCommand.
      if (item.text.source == nullptr) {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(Tr(item.text));
      action->setData(item.command);
      // The handler keeps its own copy of the number, since the item list is gone once addMenu has
      // returned.
      const int command = item.command;
      connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
    }
  };
  // Menu 128, with the pictures saved, the automatic adjustments, the device report and the property
  // definitions editor added to the camera menu, and the live-view aids in a menu of their own.
  addMenu(LUM_TEXT("&Камера"), {{LUM_TEXT("Снять"), id::kShootButton},
                                {text::kOpenLastPicture, id::kCommandOpenLastPicture},
                                {text::kOpenInViewer, id::kCommandOpenInViewer},
                                {text::kOpenPicturesFolder, id::kCommandOpenPicturesFolder},
                                {{nullptr}, 0},
                                {LUM_TEXT("Настройки камеры"), id::kCommandCameraPage},
                                {LUM_TEXT("Профили"), id::kCommandProfilesPage},
                                {LUM_TEXT("Параметры сохранения"), id::kCommandSavePage},
                                {{nullptr}, 0},
                                {LUM_TEXT("Автоэкспозиция, фокус и баланс белого"), id::kCommandAeAfAwb},
                                {LUM_TEXT("Автофокус"), id::kCommandAutoFocus},
                                {LUM_TEXT("Отчёт о камере (info.txt)"), id::kCommandDeviceReport},
                                {LUM_TEXT("Определения свойств…"), id::kCommandPropertyDefinitions},
                                {{nullptr}, 0},
                                {LUM_TEXT("&Выход"), id::kCommandCancel}});
  // The magnifier is one item per magnification: each says what it shows, the check says which is on, and
  // choosing the checked one again switches the magnifier off.
  addMenu(LUM_TEXT("&Вид"), {{LUM_TEXT("Гистограмма"), id::kCommandViewHistogram},
                             {LUM_TEXT("Сетка (правило третей)"), id::kCommandViewGrid},
                             {text::kMagnifierTwice, id::kCommandViewMagnifier},
                             {text::kMagnifierFourTimes, id::kCommandViewMagnifierFourTimes},
                             {{nullptr}, 0},
                             {text::kReviewAfterEachShot, id::kCommandReviewAfterEachShot},
                             {text::kReviewInOwnWindow, id::kCommandReviewInOwnWindow}});
  addMenu(LUM_TEXT("&Справка"), {{LUM_TEXT("&О программе"), id::kCommandAbout}});
  // Qt flips a checkable item before it reports the trigger. The Apply methods then set the check
  // from the real state, and setChecked does not trigger the command again.
  for (int command : {id::kCommandViewHistogram, id::kCommandViewGrid, id::kCommandViewMagnifier,
                      id::kCommandViewMagnifierFourTimes, id::kCommandReviewAfterEachShot,
                      id::kCommandReviewInOwnWindow}) {
    MenuAction(command)->setCheckable(true);
  }
  // Until a picture is saved.
  MenuAction(id::kCommandOpenLastPicture)->setEnabled(false);
  MenuAction(id::kCommandOpenInViewer)->setEnabled(false);
}

// Searches the items of the top-level menus, one level deep, and returns the first with this
// command, or null when there is none. Several callers use the result directly, so removing an
// item from BuildMenu means removing those uses too.
QAction* CLUMDlg::MenuAction(int command) const {
  for (QAction* top : menuBar_->actions()) {
    if (top->menu() == nullptr) continue;
    for (QAction* action : top->menu()->actions()) {
      if (!action->isSeparator() && action->data().toInt() == command) return action;
    }
  }
  return nullptr;
}

// Space and Ctrl+comma get actions of their own, added to the window because they stand in no
// menu. Ctrl+K sits on the menu item itself, so disabling that item also stops the shortcut.
void CLUMDlg::AddShortcuts(QWidget* shoot, QWidget* settings) {
  // Ctrl+K, shown in the menu, from any window of LUM that no modal window covers; Space only here,
  // where no check box or list would take it.
  QAction* shootItem = MenuAction(id::kShootButton);
  shootItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
  shootItem->setShortcutContext(Qt::ApplicationShortcut);
  auto* space = new QAction(this);
  // Kept so that SetCameraReady can switch Space off; disabling the menu item does not affect this
  // separate action.
  spaceShoot_ = space;
  space->setShortcut(QKeySequence(Qt::Key_Space));
  space->setShortcutContext(Qt::WindowShortcut);
  connect(space, &QAction::triggered, this, [this] { OnCommand(id::kShootButton); });
  addAction(space);
  auto* toggleSettings = new QAction(this);
  toggleSettings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
  toggleSettings->setShortcutContext(Qt::ApplicationShortcut);
  connect(toggleSettings, &QAction::triggered, this, [this] { OnCommand(id::kSettingsButton); });
  addAction(toggleSettings);
  shoot->setToolTip(Tr(LUM_TEXT("Снять (Пробел, Ctrl+K)")));
  settings->setToolTip(Tr(LUM_TEXT("Показать или скрыть настройки (Ctrl+,)")));
}

// Runs through the hook set on the shooting windows. The path is recorded first, so the two menu
// items have a picture to open as soon as they are enabled.
void CLUMDlg::OnPictureSaved(const std::string& file) {
  lastPicture_.Saved(file);
  MenuAction(id::kCommandOpenLastPicture)->setEnabled(true);
  MenuAction(id::kCommandOpenInViewer)->setEnabled(true);
  overlay_->Show(file);
  // A picture taken while the review view is open replaces the one it shows, whatever the choice.
  if (review_.afterEachShot || Reviewing()) ShowReview(file);
}

// Gives the view in the place chosen now, creating the separate window on first need. The answer
// follows review_.ownWindow, so a caller that changes this choice must deal with the old view
// first.
ReviewView* CLUMDlg::ReviewPane() {
  if (!review_.ownWindow) return mainReview_;
  if (reviewWindow_ == nullptr) {
    reviewWindow_ = new ReviewWindow(app_.GetServices(), this);
    // SetPictureDescriber reaches only views that exist, so a window made later is given the
    // current describer here.
    reviewWindow_->View()->SetDescriber(describer_);
  }
  return reviewWindow_->View();
}

// Looks at both places and not at the current choice, so a review still open in either one counts.
bool CLUMDlg::Reviewing() const {
  return mainReview_->isVisible() || (reviewWindow_ != nullptr && reviewWindow_->isVisible());
}

// Stores the describer as well as passing it on, for a review window that has not been created
// yet.
void CLUMDlg::SetPictureDescriber(PictureDescriber describer) {
  describer_ = std::move(describer);
  mainReview_->SetDescriber(describer_);
  if (reviewWindow_ != nullptr) reviewWindow_->View()->SetDescriber(describer_);
}

void CLUMDlg::ShowReview(const std::string& file) {
  // This call has to come before reviewWindow_ is used below, since it is what creates that
  // window.
  ReviewView* view = ReviewPane();
  view->Show(file);
  if (review_.ownWindow) {
    reviewWindow_->Present();
    return;
  }
  preview_->hide();
  mainReview_->show();
  mainReview_->setFocus();
}

// Closes the review wherever it is open and does no harm when none is. The live preview is shown
// again only if the main window's review view had taken its place.
void CLUMDlg::LeaveReview() {
  if (reviewWindow_ != nullptr && reviewWindow_->isVisible()) reviewWindow_->hide();
  if (mainReview_->isVisible()) {
    mainReview_->hide();
    preview_->show();
    setFocus();
  }
  activateWindow();
}

// Works for any on/off member of ReviewChoices. It changes a copy, because ApplyReviewChoices
// compares the new choices with the old ones still in review_.
void CLUMDlg::ToggleReviewChoice(bool ReviewChoices::*choice) {
  ReviewChoices choices = review_;
  choices.*choice = !(choices.*choice);
  ApplyReviewChoices(choices, true);
}

void CLUMDlg::ApplyReviewChoices(const ReviewChoices& choices, bool keep) {
  // A picture on the screen goes along to the other place; the view left keeps nothing.
  std::string shown;
  if (choices.ownWindow != review_.ownWindow) {
    if (Reviewing()) {
      // review_ still holds the old choice, so this asks the view that is showing the picture. The
      // file name has to be taken before that view is cleared.
      shown = ReviewPane()->File();
      LeaveReview();
    }
    // The separate window may never have been created, in which case there is nothing to clear.
    // Otherwise the old view is cleared even if it was already hidden.
    if (ReviewView* left = review_.ownWindow ? (reviewWindow_ ? reviewWindow_->View() : nullptr) : mainReview_) {
      left->Clear();
    }
  }
  // From here ReviewPane answers with the new place. With a picture open in the main window and
  // ownWindow switched on, the name is saved, the live view returns, the old view is cleared, and
  // ShowReview below opens the same file in the separate window.
  review_ = choices;
  MenuAction(id::kCommandReviewAfterEachShot)->setChecked(choices.afterEachShot);
  MenuAction(id::kCommandReviewInOwnWindow)->setChecked(choices.ownWindow);
  if (!shown.empty()) ShowReview(shown);
  if (keep) SaveReviewChoices(app_.GetServices().UserSettings(), choices);
}

void CLUMDlg::keyPressEvent(QKeyEvent* event) {
  // Escape goes back to the live view while the review view has its place, whichever control has the
  // focus; otherwise it ends the program as before.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && mainReview_->isVisible()) {
    LeaveReview();
    return;
  }
  // QDialog answers Escape with reject(), and the finished signal that follows makes CLUMApp::Run
  // leave its event loop.
  QDialog::keyPressEvent(event);
}

// Without a save page both names stay empty and only lastPicture_ can supply a folder. When no
// folder comes out of it, nothing is opened.
void CLUMDlg::OpenPicturesFolder() {
  std::string next;
  std::string saveFolder;
  if (DlgSave* page = app_.SavePage()) {
    next = page->Preview();
    saveFolder = page->State().folder;
  }
  const std::string folder = lastPicture_.PicturesFolder(next, saveFolder);
  // The lum:: prefix is needed: the bare name would find this member function and not the free
  // one.
  if (!folder.empty()) lum::OpenPicturesFolder(app_.GetServices(), folder);
}

void CLUMDlg::ToggleAid(bool ViewAids::*aid) {
  ViewAids aids = aids_;
  aids.*aid = !(aids.*aid);
  ApplyAids(aids, true);
}

// Choosing the magnification already on gives kOff, any other replaces it: from kTwice, kTwice
// switches off and kFourTimes changes over. Two magnifications can therefore never be on together.
void CLUMDlg::ChooseMagnification(Magnification magnification) {
  ViewAids aids = aids_;
  aids.magnifier = aids.magnifier == magnification ? Magnification::kOff : magnification;
  ApplyAids(aids, true);
}

// Sets the preview and the menu checks from one value, so they cannot drift apart. With keep true
// the value is also stored for the next start.
void CLUMDlg::ApplyAids(const ViewAids& aids, bool keep) {
  aids_ = aids;
  preview_->SetHistogramShown(aids.histogram);
  preview_->SetGridShown(aids.grid);
  preview_->SetMagnifier(aids.magnifier);
  MenuAction(id::kCommandViewHistogram)->setChecked(aids.histogram);
  MenuAction(id::kCommandViewGrid)->setChecked(aids.grid);
  MenuAction(id::kCommandViewMagnifier)->setChecked(aids.magnifier == Magnification::kTwice);
  MenuAction(id::kCommandViewMagnifierFourTimes)->setChecked(aids.magnifier == Magnification::kFourTimes);
  if (keep) SaveViewAids(app_.GetServices().UserSettings(), aids);
}

// The handles and hooks are given to the shell before the settings window is made, because
// creating the camera page already connects the first camera and its status and readiness must
// find their way here. The live view starts last, when that connection has been tried.
void CLUMDlg::Initialise() {
  CameraShell& shell = app_.Shell();
  handle_ = HandlerWindow::Register(
      this, [this](UINT message, WPARAM wParam, LPARAM lParam) { return OnMessage(message, wParam, lParam); });
  // The new position is ignored here: ApplyControl gets only the handle. zoomHandle_ is read when
  // the slider moves, by which time this assignment is done.
  zoomHandle_ = SliderWindow::Register(zoomSlider_, [this](int) {
    GuardedCall(app_.GetServices(), lum::Tr(text::kSettingNotApplied),
                [this] { app_.Shell().ApplyControl(zoomHandle_); });
  });
  shell.SetMainWindow(handle_);
  shell.SetZoomSlider(zoomHandle_);
  shell.SetStatusHook([this](const std::string& status) { preview_->SetStatusText(QString::fromStdString(status)); });
  shell.SetCameraReadyHook([this](bool ready) { SetCameraReady(ready); });

  Services& services = app_.GetServices();
  GuardedCall(services, lum::Tr(text::kStartFailed), [this] { app_.EnsureSettingsWindow(); });
  // From here on device changes count: the cameras found while the settings window was created (among
  // them the ones attached as the camera SDK started) are already listed and connected.
  platform::AddDeviceChangeReceiver(handle_);
  GuardedCall(services, lum::Tr(text::kCannotStartPreview), [this] { app_.Shell().StartLiveView(preview_->Handle()); });
}

// Battery and camera loss messages go straight to the shell; a device change runs under
// GuardedCall with its own error text. Other messages are ignored, and the answer is 0 in every
// case.
LRESULT CLUMDlg::OnMessage(UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  Services& services = app_.GetServices();
  if (message == platform::WM_BATTERY_STATUS) {
    app_.Shell().OnBatteryStatus(wParam);
  } else if (message == platform::WM_CAMERA_LOST) {
    app_.Shell().OnCameraLost(wParam);
  } else if (message == platform::WM_DEVICECHANGE) {
    GuardedCall(services, lum::Tr(text::kDeviceListNotUpdated),
                [this, wParam] { app_.Shell().OnDeviceChange(wParam); });
  }
  return 0;
}

// Switches what needs a camera; settings, pictures and view items stay usable without one. The
// shoot number occurs in both lists because the button and the menu item share it.
void CLUMDlg::SetCameraReady(bool ready) {
  for (const int command : {id::kShootButton, id::kFocusButton, id::kColourButton}) {
    if (auto* button = findChild<QPushButton*>(Id(command))) button->setEnabled(ready);
  }
  for (const int command : {id::kShootButton, id::kCommandAeAfAwb, id::kCommandAutoFocus, id::kCommandDeviceReport}) {
    if (QAction* action = MenuAction(command)) action->setEnabled(ready);
  }
  if (spaceShoot_ != nullptr) spaceShoot_->setEnabled(ready);
}

// Does nothing without a camera. The call blocks this thread until the shell returns, hence the
// wait cursor; the first note has no time limit and stays until the result replaces it, which is
// then shown for 2500 ms.
void CLUMDlg::AutoAdjust(std::uint32_t flags, text::Text working) {
  if (app_.Shell().CurrentCamera() == nullptr) return;
  // The camera answers once it has adjusted (a second or so): the note is on the screen before it is asked.
  preview_->SetNote(Tr(working));
  // repaint draws at once. An update would wait for the event loop, which does not run during the
  // call below.
  preview_->repaint();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Starts as failed, so a call that ends without giving a result still leaves a truthful note.
  CameraShell::Adjustment result = CameraShell::Adjustment::kFailed;
  GuardedCall(app_.GetServices(), lum::Tr(text::kAutoAdjustFailed), [&] { result = app_.Shell().DoAeAfAwb(flags); });
  QApplication::restoreOverrideCursor();
  preview_->SetNote(QString::fromStdString(AdjustmentText(result)), kAdjustmentNoteTime);
}

// Hides the window if it is visible, otherwise shows it in its normal state and brings it to the
// front. It never creates the window, so it does nothing when there is none.
void CLUMDlg::ToggleSettingsWindow() {
  DlgProps* settings = app_.SettingsWindow();
  if (settings == nullptr) return;
  if (settings->isVisible()) {
    settings->hide();
  } else {
    settings->showNormal();
    settings->raise();
    settings->activateWindow();
  }
}

// Runs one shoot command and returns after it, including any series, whose window has an event
// loop of its own. A close accepted during the series is only remembered; the flag is read and
// cleared at the end, and reject() then closes the window once nothing of the series is left on
// the stack.
void CLUMDlg::Shoot() {
  Services& services = app_.GetServices();
  DlgSave* page = app_.SavePage();
  if (page == nullptr) {  // the pages were never made: nothing tells where a picture would go
    ShowError(services, lum::Tr(text::kCannotShoot), lum::Tr(text::kNoCameraConnected));
    return;
  }
  GuardedCall(services, lum::Tr(text::kCannotShoot), [&] {
    // The camera is passed as a function and not as a pointer, so each time it is asked for, the
    // answer is the one current at that moment.
    ShootCommand(services, *shooting_)
        .Run([this] { return app_.Shell().CurrentCamera(); }, page->State(), page->Namer(), page->Preview());
  });
  // The page is fetched again because events may have been handled during the shooting; SavePage
  // gives null if the page has been deleted since, while the earlier pointer would not show it.
  if (DlgSave* shown = app_.SavePage()) shown->ShowNextName();  // the counter has moved on
  // Closed during the series: now that its window has returned, the program ends as Exit ends it.
  if (std::exchange(closeAfterSeries_, false)) reject();
}

// Without a running series this is the ordinary QDialog close. During one the close is refused for
// now, since destroying this window would pull it from under Shoot, which is still waiting for the
// series.
void CLUMDlg::closeEvent(QCloseEvent* event) {
  if (!shooting_->SeriesRunning()) return QDialog::closeEvent(event);
  // The series window's loop runs beneath this one: the window closes once Shoot has returned from it.
  event->ignore();
  // Once the answer has been yes, further close attempts do not ask again. After a no the flag
  // stays false and the next attempt asks anew.
  if (!closeAfterSeries_) closeAfterSeries_ = shooting_->AskToStopSeries(text::kStopSeriesAndQuitQuestion);
}

// The one place where command numbers get their meaning; a button and a menu item for the same
// task share a case or a number. Unknown numbers are ignored, so a new menu item does nothing
// until it has a case here.
void CLUMDlg::OnCommand(int command) {
  CameraShell& shell = app_.Shell();
  Services& services = app_.GetServices();
  switch (command) {
    case id::kShootButton: Shoot(); break;
    case id::kSettingsButton: ToggleSettingsWindow(); break;
    case id::kCommandCameraPage: app_.ShowSettingsPage(app_.CameraPage()); break;
    case id::kCommandProfilesPage: app_.ShowSettingsPage(app_.ProfilesPage()); break;
    case id::kCommandSavePage: app_.ShowSettingsPage(app_.SavePage()); break;
    case id::kCommandCancel: reject(); break;
    case id::kCommandAbout: services.AboutBox(); break;
    case id::kFocusButton:
    case id::kCommandAutoFocus: AutoAdjust(kAutoFocus, text::kFocusing); break;
    case id::kColourButton: AutoAdjust(kAutoExposureAndWhiteBalance, text::kAdjustingColour); break;
    case id::kCommandAeAfAwb: AutoAdjust(kAutoAll, text::kAdjustingAll); break;
    case id::kCommandOpenLastPicture:
      // The path is empty until a picture has been saved. This command shows the picture in the
      // review view, whereas the one below hands it to lastPicture_ to open.
      if (lastPicture_.Path()) ShowReview(*lastPicture_.Path());
      break;
    case id::kCommandOpenInViewer: lastPicture_.Open(services); break;
    case id::kCommandOpenPicturesFolder: OpenPicturesFolder(); break;
    case id::kCommandViewHistogram: ToggleAid(&ViewAids::histogram); break;
    case id::kCommandViewGrid: ToggleAid(&ViewAids::grid); break;
    case id::kCommandViewMagnifier: ChooseMagnification(Magnification::kTwice); break;
    case id::kCommandViewMagnifierFourTimes: ChooseMagnification(Magnification::kFourTimes); break;
    case id::kCommandReviewAfterEachShot: ToggleReviewChoice(&ReviewChoices::afterEachShot); break;
    case id::kCommandReviewInOwnWindow: ToggleReviewChoice(&ReviewChoices::ownWindow); break;
    case id::kCommandDeviceReport:
      GuardedCall(services, lum::Tr(text::kReportNotWritten),
                  [&] { shell.PrintDeviceReport(app_.Paths().DeviceReportPath()); });
      break;
    case id::kCommandPropertyDefinitions:
      GuardedCall(services, lum::Tr(text::kDefinitionsEditorFailed), [&] { shell.EditPropertyDefinitions(); });
      break;
    default: break;
  }
}

}  // namespace lum::ui
