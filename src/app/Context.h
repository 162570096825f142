#pragma once

// The program's context as every form reads it: the work date, the program's
// two folders, the user's administrator right and the form mode a menu item
// set. Each is computed here once; a form calls these instead of reading the
// main window's fields or the data module's session itself. Where no main
// window or data module is (a form opened by a test that set none), each
// gives the value the program would start from.

#include <QDate>
#include <QString>

namespace app {

// The work date chosen at login; today (ui::Clock, which tests fix) while none
// is chosen.
QDate workDate();

// The folder of the program file, without a trailing "/": the layouts and
// pictures that come with the program (`<programFolder>/Report`, `/Images`,
// `/Repair`). The executable's folder while the main fields name none.
QString programFolder();

// The folder the program was started in, without a trailing "/": its
// configuration, its text prints (`<runFolder>/Report`), backups and debug
// copies. The current folder while the main fields name none.
QString runFolder();

// The logged-in user is an administrator (tuser.SuperUser "Y"): the "Design
// Report" boxes, the purchase prices a setting hides from others.
bool isSuperUser();

// The menu item opened its document form to edit a stored document
// (StatusForm "Edit").
bool isEditMode();

} // namespace app
