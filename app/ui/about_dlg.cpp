/*
 * Lays out the box by hand at a fixed size, converting dialog units to pixels through the dialog's
 * own font. The widgets belong to the dialog as Qt children, and their object names carry the
 * numeric control ids.
 */
#include "ui/about_dlg.h"

#include <QLabel>
#include <QPushButton>

#include "core/resource_ids.h"
#include "ui/dialog_units.h"
#include "ui/icons.h"

namespace lum::ui {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CAboutDlg"));
  setWindowTitle(QStringLiteral("About LUM"));
  const DialogUnits du(font());
  setFixedSize(du.Size(235, 55));

  auto* icon = new QLabel(this);
  icon->setObjectName(QString::number(id::kAboutIcon));
  const QRect iconRect = du.Rect(11, 17, 20, 20);
  icon->setGeometry(iconRect);
  // The picture follows the label's size but stops at 32 pixels each way: a 40 by 40 label gets 32
  // by 32.
  icon->setPixmap(ProgramIcon().pixmap(iconRect.size().boundedTo(QSize(32, 32))));

  auto* text = new QLabel(QStringLiteral("LUM Version 3.0"), this);
  text->setObjectName(QString::number(id::kAboutText));
  text->setTextFormat(Qt::PlainText);
  text->setGeometry(du.Rect(40, 10, 119, 8));

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QString::number(id::kCommandOk));
  ok->setGeometry(du.Rect(178, 7, 50, 16));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace lum::ui
