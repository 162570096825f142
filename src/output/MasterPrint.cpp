/*
 * Builds the common window frame: a title on top, an empty body that a descendant fills, and a
 * button panel below, all over a background picture. The picture is outside the layout, so
 * resizeEvent keeps it at window size. A right-button release on the print button is caught by the
 * event filter and passed on as a signal, while the close button is already connected here.
 */
#include "output/MasterPrint.h"

#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace output {

using namespace Qt::StringLiterals;

namespace {

// The panel colour of the statement windows (BGR 11838027).
const QColor kPanelColor(0x4B, 0xA1, 0xB4);

void fillBackground(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    // Without this a plain child widget would not paint its palette's Window colour and would show
    // what lies behind it.
    widget->setAutoFillBackground(true);
}

} // namespace

TFMasterPrint::TFMasterPrint(QWidget *parent) : ui::ModalForm(parent)
{
    setObjectName(QStringLiteral("FMasterPrint"));
    fillBackground(this, Qt::white);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);

    lblForm = new QLabel(this);
    lblForm->setObjectName(QStringLiteral("lblForm"));
    QFont title;
    title.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("DejaVu Serif")});
    title.setPixelSize(27);
    lblForm->setFont(title);
    QPalette navy = lblForm->palette();
    navy.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    lblForm->setPalette(navy);
    // Keeps the title from covering the picture beneath it.
    lblForm->setAttribute(Qt::WA_TranslucentBackground);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("body"));

    FlatPanel1 = new QWidget(this);
    FlatPanel1->setObjectName(QStringLiteral("FlatPanel1"));
    fillBackground(FlatPanel1, kPanelColor);
    // A descendant connects the print button to its own handler.
    btnCetak = ui::button(FlatPanel1, u"F8 - &Cetak"_s, u"btnCetak"_s);
    btnKeluar = ui::button(FlatPanel1, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { btnKeluarClick(); });
    auto *buttons = new QHBoxLayout(FlatPanel1);
    buttons->addStretch();
    buttons->addWidget(btnCetak);
    buttons->addWidget(btnKeluar);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(12, 8, 12, 0);
    header->addWidget(lblForm);
    layout->addLayout(header);
    // The stretch factor gives the body the spare height, while title and panel keep theirs.
    layout->addWidget(m_body, 1);
    layout->addWidget(FlatPanel1);
    // Image1 covers the whole window, so it has to stay beneath its siblings or it would hide
    // them.
    Image1->lower();

    // Comes after both buttons have been created, since it works on the buttons present.
    keys().bindButtons();
    btnCetak->installEventFilter(this);
}

TFMasterPrint::~TFMasterPrint() = default;

void TFMasterPrint::btnKeluarClick()
{
    close();
}

bool TFMasterPrint::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the event before the button does, so a disabled button has to be ruled out
    // here. Returning true ends the event; other events go on to the base class.
    if (watched == btnCetak && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton && btnCetak->isEnabled()) {
        emit btnCetakRightReleased();
        return true;
    }
    return ui::ModalForm::eventFilter(watched, event);
}

void TFMasterPrint::resizeEvent(QResizeEvent *event)
{
    ui::ModalForm::resizeEvent(event);
    Image1->setGeometry(rect());
}

} // namespace output
