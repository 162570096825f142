#include "output/MiddleButtonDesign.h"

#include "app/Context.h"
#include "output/ReportForm.h"
#include "platform/ui/Guard.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>

#include <functional>

namespace output {

namespace {

// Runs its handler on a release of the middle mouse button over the watched widget.
class MiddleButton : public QObject {
public:
    MiddleButton(QObject *parent, std::function<void()> handler) : QObject(parent), m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton) {
            ui::runGuarded(m_handler);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_handler;
};

} // namespace

void designOnMiddleButton(ReportForm &form, QPushButton *printButton, int report)
{
    printButton->installEventFilter(new MiddleButton(printButton, [&form, report] {
        if (app::isSuperUser())
            form.designReport(report);
    }));
}

} // namespace output
