#include "platform/ui/Form.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyBindings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QShowEvent>
#include <QStyleFactory>

namespace ui {

void applyStyle(QApplication &app)
{
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(fusion);
}

MdiForm::MdiForm(QWidget *parent) : QWidget(parent), m_keys(new KeyBindings(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
}

MdiForm::~MdiForm() = default;

QMdiSubWindow *MdiForm::subWindow() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

void MdiForm::closeForm()
{
    m_keys->closeForm();
}

bool MdiForm::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Close && event->isAccepted() && !m_closed) {
        m_closed = true;
        // Forms close themselves with close(), which would leave an empty
        // frame behind in the MDI area.
        if (QMdiSubWindow *frame = subWindow()) {
            frame->hide();
            frame->deleteLater();
        }
    }
    return handled;
}

void MdiForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown || event->spontaneous())
        return;
    m_shown = true;
    if (m_openMaximized) {
        if (QMdiSubWindow *frame = subWindow())
            frame->showMaximized();
    }
    FormShow();
}

ModalForm::ModalForm(QWidget *parent) : QDialog(parent), m_keys(new KeyBindings(this))
{
}

ModalForm::~ModalForm() = default;

int ModalForm::showModal()
{
    return Dialogs::exec(*this);
}

void ModalForm::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            event->ignore();
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

} // namespace ui
