/*
 * Edits one definition as a form: Show fills the widgets from a ValuesForm, Read collects them
 * into a new one, and the host's Store decides whether the result is acceptable. The dialog checks
 * nothing itself; it is accepted only when the host has stored the form, and otherwise shows the
 * host's status text and stays open.
 */
#include "editor/dlg_values.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace camera {

namespace {

// Returns the widget with its own type, so that creating, naming and assigning it fit in one
// statement.
template <typename Widget>
Widget* Named(Widget* widget, int id) {
  widget->setObjectName(QString::number(id));
  return widget;
}

QLabel* Label(const char* text, QWidget* parent) { return new QLabel(QString::fromUtf8(text), parent); }

// The values text is kept with CR LF line ends; the edit field works with line feeds.
QString ForField(const std::wstring& text) {
  return QString::fromStdWString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

DlgValues::DlgValues(DefinitionsEditorHost& host, std::optional<std::uint16_t> editedCode, QWidget* parent)
    : QDialog(parent), host_(host), editedCode_(editedCode) {
  setObjectName(QString::number(kId));
  setWindowTitle(QStringLiteral("Property definition"));

  code_ = Named(new QLineEdit(this), kCode);
  name_ = Named(new QLineEdit(this), kName);
  auto* kind = new QGroupBox(QStringLiteral("Type"), this);
  // Both radio buttons have the group box as parent, which makes them exclusive: checking one
  // clears the other.
  enum_ = Named(new QRadioButton(QStringLiteral("Enum"), kind), kEnum);
  range_ = Named(new QRadioButton(QStringLiteral("Range"), kind), kRange);
  auto* kindLayout = new QVBoxLayout(kind);
  kindLayout->addWidget(enum_);
  kindLayout->addWidget(range_);
  dataType_ = Named(new QComboBox(this), kDataType);
  values_ = Named(new QPlainTextEdit(this), kValues);
  values_->setLineWrapMode(QPlainTextEdit::NoWrap);
  values_->setTabChangesFocus(false);  // a tab separates a value from its name
  status_ = Named(Label("Ok", this), kStatus);
  status_->setWordWrap(true);
  auto* ok = Named(new QPushButton(QStringLiteral("OK"), this), kOk);
  // Enter in a line edit presses OK; in the values field it starts a new line.
  ok->setDefault(true);
  auto* cancel = Named(new QPushButton(QStringLiteral("Cancel"), this), kCancel);
  cancel->setAutoDefault(false);

  auto* layout = new QGridLayout(this);
  layout->addWidget(Label("Property code (hex)", this), 0, 0);
  layout->addWidget(code_, 0, 1);
  layout->addWidget(Label("Name", this), 0, 2);
  layout->addWidget(name_, 0, 3);
  layout->addWidget(ok, 0, 4);
  layout->addWidget(kind, 1, 0, 2, 1);
  layout->addWidget(Label("Data type", this), 1, 1);
  layout->addWidget(dataType_, 2, 1);
  layout->addWidget(cancel, 1, 4);
  layout->addWidget(values_, 3, 0, 1, 5);
  layout->addWidget(Label("Status:", this), 4, 0, Qt::AlignTop);
  layout->addWidget(status_, 4, 1, 1, 4);
  layout->setColumnStretch(3, 1);
  layout->setRowStretch(3, 1);
  resize(688, 508);

  // setChecked does not emit clicked, so Show does not set off OnKindClicked and has to set the
  // state of the values field itself.
  connect(enum_, &QRadioButton::clicked, this, [this] { OnKindClicked(); });
  connect(range_, &QRadioButton::clicked, this, [this] { OnKindClicked(); });
  connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // The data types sorted by name, each with its code.
  std::vector<DataTypeChoice> types = host_.DataTypes();
  std::sort(types.begin(), types.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  for (const DataTypeChoice& type : types) dataType_->addItem(QString::fromStdWString(type.name), type.code);
  // The first item added to an empty combo box becomes current. Undoing that leaves the type
  // unchosen, and Read then passes no data type until one is picked.
  dataType_->setCurrentIndex(-1);

  // Needs the combo box filled, because Show looks up the data type among its items.
  Show(editedCode_ ? host_.FormFor(*editedCode_) : ValuesForm{});
}

void DlgValues::Show(const ValuesForm& form) {
  if (form.editing) {
    // Disabled widgets still hold the values set below, and Read takes them from there, so the
    // locked fields reach the host too.
    for (QWidget* fixed : std::initializer_list<QWidget*>{enum_, range_, dataType_, code_}) fixed->setEnabled(false);
    code_->setText(QString::fromStdWString(form.code));
    name_->setText(QString::fromStdWString(form.name));
    enum_->setChecked(form.enumOn);
    range_->setChecked(form.rangeOn);
    if (form.enumOn) values_->setPlainText(ForField(form.values));
    // findData gives -1 for a code that is not in the list, which selects nothing, just as a form
    // without a data type does.
    dataType_->setCurrentIndex(form.dataType ? dataType_->findData(*form.dataType) : -1);
  }
  // For a new definition neither kind is checked at first, so the values field stays disabled
  // until Enum is clicked.
  values_->setEnabled(enum_->isChecked());
  status_->setText(QString::fromStdWString(kStatusWaiting));
}

ValuesForm DlgValues::Read() const {
  ValuesForm form;
  form.editing = editedCode_.has_value();
  form.code = code_->text().toStdWString();
  form.name = name_->text().toStdWString();
  form.enumOn = enum_->isChecked();
  form.rangeOn = range_->isChecked();
  if (dataType_->currentIndex() >= 0) form.dataType = dataType_->currentData().toInt();
  // Taken whatever the kind: a field disabled by a click on Range keeps its text. Lines end in a
  // line feed here; the replacement made by ForField is not reversed in this dialog.
  form.values = values_->toPlainText().toStdWString();
  return form;
}

void DlgValues::OnKindClicked() {
  values_->setEnabled(enum_->isChecked());
  // Clears the message of an earlier refused OK, which may no longer fit the chosen kind.
  status_->setText(QString::fromStdWString(kStatusWaiting));
}

void DlgValues::OnOk() {
  const StoreOutcome outcome = host_.Store(editedCode_, Read());
  if (outcome.stored) {
    // Makes exec return Accepted, on which DlgProperties::OnAdd refills its list.
    accept();
    return;
  }
  status_->setText(QString::fromStdWString(outcome.status));
}

}  // namespace camera
