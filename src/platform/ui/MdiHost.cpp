#include "platform/ui/MdiHost.h"

#include <QMdiSubWindow>

namespace ui {

MdiHost::MdiHost(QWidget *parent) : QMdiArea(parent)
{
}

QList<MdiForm *> MdiHost::forms() const
{
    QList<MdiForm *> result;
    const auto frames = subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *frame : frames) {
        // A closed form stays in the list until its deferred deletion.
        if (auto *form = qobject_cast<MdiForm *>(frame->widget()); form && !form->isClosed())
            result << form;
    }
    return result;
}

QMdiSubWindow *MdiHost::addForm(MdiForm *form)
{
    QMdiSubWindow *frame = addSubWindow(form);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    frame->show();
    setActiveSubWindow(frame);
    return frame;
}

void MdiHost::raiseForm(MdiForm *form)
{
    QMdiSubWindow *frame = form->subWindow();
    if (!frame)
        return;
    if (frame->isMinimized())
        frame->showNormal();
    setActiveSubWindow(frame);
    frame->raise();
}

} // namespace ui
