#pragma once

// The program speaks Indonesian, including what Qt writes for it: the month
// and day names of date edits, calendars and grid dates, and the texts of
// the standard buttons of message boxes, button boxes and the print preview.

class QCoreApplication;
class QLocale;

namespace ui {

// The locale of the program's dates ("15 Des 2026").
QLocale programLocale();

// Makes programLocale() the default locale and installs the Indonesian
// texts of Qt's own buttons and actions. Once per application.
void applyLanguage(QCoreApplication &app);

} // namespace ui
