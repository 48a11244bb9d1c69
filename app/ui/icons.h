#pragma once
// The program's icons, drawn here: 128 the program (a compact camera), 129 the settings (a gear) and
// 130 the shutter release (a red release button).

#include <QIcon>

namespace lum::ui {

QIcon ProgramIcon();
QIcon SettingsIcon();
QIcon ShootIcon();
// By resource number: 128, 129 or 130; an empty icon for any other.
QIcon IconResource(int id);

}  // namespace lum::ui
