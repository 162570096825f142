#include "platform/ui/MdiHost.h"

#include <QMdiSubWindow>

#include <algorithm>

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
    // As large as the form asks (a report's grid as wide as its columns),
    // as far as the area has room (once the activation has made room for
    // the form), and as much of it in view as fits.
    if (!frame->isMaximized() && isVisible()) {
        const QSize room = viewport()->size();
        frame->resize(frame->sizeHint().expandedTo(frame->size()).boundedTo(room));
        frame->move(std::clamp(frame->x(), 0, std::max(0, room.width() - frame->width())),
                    std::clamp(frame->y(), 0, std::max(0, room.height() - frame->height())));
    }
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
