/*
 * Gives the user, level and password forms one look for title and password boxes, and registers
 * the three forms by class name so that they can be opened as child windows.
 */
#include "admin/UserForms.h"

#include "admin/LevelUser.h"
#include "admin/Register.h"
#include "admin/RubahPassword.h"
#include "admin/User.h"
#include "app/FormRegistry.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Layout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>

using namespace Qt::StringLiterals;

namespace admin {

QLabel *titlePanel(QWidget *parent, const QString &title)
{
    // A label paints its palette background only with autoFillBackground on. The colour is in BGR
    // order: 0x0080FF is red 255, green 128, blue 0.
    QLabel *label = ui::heading(parent, u"lblJudul"_s, title);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, ui::colorFromBgr(0x0080FF));
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->setMargin(8);
    return label;
}

void passwordEntry(QLineEdit *edit, int characters)
{
    edit->setMaxLength(characters);
    edit->setEchoMode(QLineEdit::Password);
    // Users know the box by its "#" per character, as at the login.
    edit->setStyleSheet(u"QLineEdit { lineedit-password-character: 35; }"_s);
}

// Must run before one of these names is asked for.
void registerUserForms()
{
    app::FormRegistry::addChild<TFLevelUser>(u"TFLevelUser"_s);
    app::FormRegistry::addChild<TFUser>(u"TFUser"_s);
    app::FormRegistry::addChild<TFRubahPassword>(u"TFRubahPassword"_s);
}

} // namespace admin
