/*
 * Builds a fixed-size modal dialog that asks for a start row and column in two spin boxes, both
 * beginning at 1, with an OK button that accepts it. The chosen values are not copied out; they
 * stay in the public spin boxes.
 */
#include "output/CetakConfirm.h"

#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace output {

using namespace Qt::StringLiterals;

namespace {

QSpinBox *positionBox(const char *name, int maximum, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // The upper limit is raised to at least 1, so a row or column count of 0 or less gives the
    // range 1 to 1 instead of an inverted one; a count of 8 gives 1 to 8.
    box->setRange(1, std::max(maximum, 1));
    box->setSingleStep(1);
    box->setValue(1);
    return box;
}

} // namespace

TFCetakConfirm::TFCetakConfirm(int rows, int columns, QWidget *parent) : ui::ModalForm(parent)
{
    setObjectName(QStringLiteral("FCetakConfirm"));
    setWindowTitle(QStringLiteral("Cetak pada posisi"));
    // No border icons: the dialog is left through its button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    dbBaris = positionBox("dbBaris", rows, this);
    dbKolom = positionBox("dbKolom", columns, this);
    btnOK = ui::button(this, u"OK"_s, u"btnOK"_s, [this] { accept(); });

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Baris"), dbBaris);
    fields->addRow(QStringLiteral("Kolom"), dbKolom);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TFCetakConfirm::~TFCetakConfirm() = default;

} // namespace output
