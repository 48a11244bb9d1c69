/*
 * Builds a page for saving, loading and deleting named profiles from a table of controls, and ties
 * the widgets to their handlers. The constructor leaves the list empty, so Initialise has to
 * follow it. Save and Delete ask before a profile is lost, call the store, refill the list and end
 * in UpdateButtons, which works out the buttons anew from the selection, the check box, the camera
 * and the name field.
 */
#include "ui/settings_pages.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <utility>

#include "core/profile/profile_names.h"
#include "core/profile/profile_texts.h"
#include "core/profile_store.h"
#include "core/resource_ids.h"
#include "core/services.h"
#include "ui/adapters/list_box_window.h"
#include "ui/dialog_units.h"
#include "ui/tr.h"
#include "ui/wrapped_check_box.h"

namespace lum::ui {

namespace {

enum class Kind { Check, Edit, Button, List, Label };

// One row of the page's template; the place and size are in dialog units, which the constructor
// turns into pixels.
struct Item {
  int id;
  Kind kind;
  text::Text caption;  // none for the name, the list and the times
  int x, y, width, height;
};

// Template 115 (217 x 231 dialog units).
const Item kItems[] = {
    {2306, Kind::Check, LUM_TEXT("Сохранить текущие настройки в профиле под именем:"), 7, 3, 201, 17},
    {2302, Kind::Edit, {}, 4, 22, 208, 14},
    {2303, Kind::Button, LUM_TEXT("Сохранить"), 4, 42, 66, 14},
    {2304, Kind::Button, LUM_TEXT("Загрузить"), 75, 42, 66, 14},
    {2305, Kind::Button, LUM_TEXT("Удалить"), 146, 42, 66, 14},
    {2301, Kind::List, {}, 3, 63, 209, 149},
    {1006, Kind::Label, LUM_TEXT("Создан:"), 3, 218, 31, 11},
    {1008, Kind::Label, {}, 35, 218, 67, 11},
    {1007, Kind::Label, LUM_TEXT("Изменён:"), 110, 218, 34, 11},
    {1009, Kind::Label, {}, 143, 218, 67, 11},
};

std::string Utf8(const QString& text) { return text.toStdString(); }

}  // namespace

// The store and the services are held by reference and must outlive the page. The pixel places are
// worked out once, from the font the page has now.
DlgProfiles::DlgProfiles(ProfileStore& store, Services& services, std::function<bool()> hasCamera, QWidget* parent)
    : QWidget(parent), store_(store), services_(services), hasCamera_(std::move(hasCamera)) {
  setObjectName(QString::number(id::kProfilesPage));
  setWindowTitle(Tr(LUM_TEXT("Профили")));
  const DialogUnits du(font());
  resize(du.Size(217, 231));
  for (const Item& item : kItems) {
    const QString caption = Tr(item.caption);
    QWidget* widget = nullptr;
    switch (item.kind) {
      case Kind::Check: widget = arm_ = new WrappedCheckBox(caption, this); break;
      case Kind::Edit: widget = name_ = new QLineEdit(this); break;
      // The id picks the member: 2303 is Save, 2304 Load, and any other button lands in delete_,
      // so a fourth button in the table needs a case of its own.
      case Kind::Button: {
        auto* button = new QPushButton(caption, this);
        // Within a QDialog an auto-default button could be pressed by Enter typed in the name
        // field.
        button->setAutoDefault(false);
        (item.id == 2303 ? save_ : item.id == 2304 ? load_ : delete_) = button;
        widget = button;
        break;
      }
      case Kind::List: widget = list_ = new QListWidget(this); break;
      case Kind::Label: {
        auto* label = new QLabel(caption, this);
        label->setTextFormat(Qt::PlainText);
        if (item.id == 1008) created_ = label;
        if (item.id == 1009) modified_ = label;
        widget = label;
        break;
      }
    }
    widget->setObjectName(QString::number(item.id));
    QRect rect = du.Rect(item.x, item.y, item.width, item.height);
    // The template's 14 units may be too low for the style's line edit, so the field grows to its
    // size hint but never shrinks.
    if (item.kind == Kind::Edit) rect.setHeight(std::max(rect.height(), widget->sizeHint().height()));
    widget->setGeometry(rect);
    controls_[item.id] = widget;
  }
  // A time starts after its caption, which this font may draw wider than the template allows.
  for (const auto& [caption, time] : {std::pair{1006, 1008}, std::pair{1007, 1009}}) {
    QWidget* label = Control(caption);
    QWidget* value = Control(time);
    // The time's right edge stays put while its left edge moves: with x 100, width 80 and start
    // 110, the width becomes 70.
    const int start = label->x() + label->sizeHint().width() + du.X(2);
    if (value->x() < start) value->setGeometry(start, value->y(), value->x() + value->width() - start, value->height());
  }
  // FillList hands this handle to the store, so the list has to be registered before Initialise
  // runs.
  listHandle_ = ListBoxWindow::Register(list_);

  connect(save_, &QPushButton::clicked, this, [this] { OnSaveProfile(); });
  connect(load_, &QPushButton::clicked, this, [this] { OnLoadProfile(); });
  connect(delete_, &QPushButton::clicked, this, [this] { OnDeleteProfile(); });
  // clicked comes only from the user, not from setChecked, so UpdateButtons can clear the box
  // without calling itself again.
  connect(arm_, &QCheckBox::clicked, this, [this] { UpdateButtons(); });
  connect(name_, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
    if (!filling_) OnSelectProfile();
  });
}

void DlgProfiles::Initialise() {
  FillList();
  UpdateButtons();
}

QWidget* DlgProfiles::Control(int id) const {
  const auto found = controls_.find(id);
  return found == controls_.end() ? nullptr : found->second;
}

// Refilling can change the selection, and without the flag OnSelectProfile would then overwrite
// the name field. Callers run UpdateButtons themselves afterwards.
void DlgProfiles::FillList() {
  filling_ = true;
  store_.FillList(listHandle_);
  filling_ = false;
}

// An empty result can also mean a selected item with empty text, which is why callers test the
// selection itself.
QString DlgProfiles::SelectedName() const {
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  return selected.isEmpty() ? QString() : selected.front()->text();
}

void DlgProfiles::ClearDates() {
  created_->clear();
  modified_->clear();
}

// Load and Delete follow the selection alone. The camera is asked about only while the box is
// checked, so an unarmed page shows no message.
void DlgProfiles::UpdateButtons() {
  const bool selection = !list_->selectedItems().isEmpty();
  load_->setEnabled(selection);
  delete_->setEnabled(selection);
  if (!arm_->isChecked()) {
    save_->setEnabled(false);
  } else if (hasCamera_ && hasCamera_()) {
    name_->setEnabled(true);
    save_->setEnabled(!name_->text().isEmpty());
  } else {
    services_.CaptionedMessageBox(lum::Tr(text::kAttention), lum::Tr(text::kNoCameraNoProfile));
    arm_->setChecked(false);
  }
}

// The name is trimmed first, so one of blanks alone is refused although the Save button was
// enabled for it.
void DlgProfiles::OnSaveProfile() {
  const QString name = name_->text().trimmed();
  if (name.isEmpty() || !IsValidProfileName(Utf8(name))) {
    ShowError(services_, lum::Tr(text::kCannotSaveProfile), lum::Tr(text::kBadProfileName));
    return;
  }
  for (int i = 0; i < list_->count(); ++i) {
    // The comparison ignores case, so saving "studio" over "Studio" asks too. One question is
    // enough, hence the break; a no leaves the page as it was.
    if (list_->item(i)->text().compare(name, Qt::CaseInsensitive) == 0) {
      if (!services_.AskYesNo(lum::Tr(text::kProfileExists))) return;
      break;
    }
  }
  store_.SaveProfile(Utf8(name));
  FillList();
  // The box is cleared before the name: clearing the name fires textChanged, and UpdateButtons
  // would otherwise still find the page armed and ask about the camera again.
  arm_->setChecked(false);
  name_->clear();
  ClearDates();
  UpdateButtons();
}

void DlgProfiles::OnLoadProfile() {
  const QString name = SelectedName();
  if (list_->selectedItems().isEmpty()) return;
  if (!name.isEmpty()) store_.LoadProfile(Utf8(name));
  UpdateButtons();
}

void DlgProfiles::OnDeleteProfile() {
  if (list_->selectedItems().isEmpty()) return;
  const QString name = SelectedName();
  if (!services_.AskYesNo(lum::Tr(text::kConfirmDeleteProfile) + Utf8(name) + "?")) return;
  store_.DeleteProfile(Utf8(name));
  FillList();
  // The times shown belonged to the profile just deleted.
  ClearDates();
  UpdateButtons();
}

void DlgProfiles::OnSelectProfile() {
  if (!list_->selectedItems().isEmpty()) {
    const QString name = SelectedName();
    // The selected name goes into the field, so an armed Save would overwrite that profile after
    // the question.
    name_->setText(name);
    std::string created;
    std::string modified;
    if (store_.ShowDates(Utf8(name), created, modified)) {
      created_->setText(QString::fromStdString(created));
      modified_->setText(QString::fromStdString(modified));
    }
  }
  // Needed even after setText, which fires no textChanged when the field already holds this name.
  UpdateButtons();
}

}  // namespace lum::ui
