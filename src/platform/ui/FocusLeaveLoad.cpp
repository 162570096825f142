/*
 * Puts a load off to the next pass of the event loop and runs it there through the guard.
 */
#include "platform/ui/FocusLeaveLoad.h"

#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"

#include <QTimer>

#include <utility>

namespace ui {

FocusLeaveLoad::FocusLeaveLoad(MdiForm *form, std::function<void()> load) : m_form(form), m_load(std::move(load)) {}

void FocusLeaveLoad::request()
{
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, m_form, [this] {
        // Cleared before the load runs, so a request made during it counts.
        m_pending = false;
        if (!m_form->isClosed() && m_form->isVisible())
            runGuarded(m_load);
    });
}

} // namespace ui
