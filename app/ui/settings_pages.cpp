#include "ui/settings_pages.h"

#include "core/resource_ids.h"
#include "ui/dialog_units.h"

namespace lum::ui {

DlgProfiles::DlgProfiles(QWidget* parent) : QWidget(parent) {
  setObjectName(QString::number(id::kProfilesPage));
  setWindowTitle(QStringLiteral("Профили"));
  resize(DialogUnits(font()).Size(217, 231));
}

}  // namespace lum::ui
