#pragma once

// What the user, level and password forms share.

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace admin {

// The orange band across the top of the form with its title.
QLabel *titlePanel(QWidget *parent, const QString &title);

// A password entry: at most `characters` characters, shown as "#" each.
void passwordEntry(QLineEdit *edit, int characters);

} // namespace admin
