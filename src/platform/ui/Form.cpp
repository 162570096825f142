#include "platform/ui/Form.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyBindings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QShowEvent>
#include <QStyleFactory>
#include <QVBoxLayout>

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

MdiFormDialog::MdiFormDialog(QWidget *parent, MdiForm *form) : ModalForm(parent), m_form(form)
{
    m_form->setParent(this);
    m_form->setAttribute(Qt::WA_DeleteOnClose, false);
    setObjectName(m_form->objectName() + QStringLiteral("Dialog"));
    setWindowTitle(m_form->windowTitle());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_form);
    m_form->installEventFilter(this);
    resize(m_form->sizeHint().expandedTo(QSize(900, 600)));
}

MdiFormDialog::~MdiFormDialog()
{
    m_form->removeEventFilter(this);
}

bool MdiFormDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form && event->type() == QEvent::Close) {
        event->accept();
        reject();
        return true;
    }
    return ModalForm::eventFilter(watched, event);
}

void MdiFormDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowTitleChange && m_form->windowTitle() != windowTitle())
        m_form->setWindowTitle(windowTitle());
    ModalForm::changeEvent(event);
}

} // namespace ui
