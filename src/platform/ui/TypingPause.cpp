/*
 * Delays an action until a line edit's text has been left alone for a set time. Each text change
 * restarts a single-shot timer, and its timeout or flush() runs the action. A static list of the
 * live objects, kept by constructor and destructor, serves flushAll().
 */
#include "platform/ui/TypingPause.h"

#include "platform/ui/Guard.h"

#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace ui {

namespace {

std::vector<TypingPause *> &livePauses()
{
    static std::vector<TypingPause *> pauses;
    return pauses;
}

} // namespace

// The edit is also the parent, so the pause is destroyed with it.
TypingPause::TypingPause(QLineEdit *edit, std::function<void()> action, int delayMs)
    : QObject(edit)
    , m_action(std::move(action))
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(delayMs);
    connect(m_timer, &QTimer::timeout, this, [this] { ui::runGuarded(m_action); });
    connect(edit, &QLineEdit::textChanged, m_timer, qOverload<>(&QTimer::start));
    livePauses().push_back(this);
}

TypingPause::~TypingPause()
{
    std::erase(livePauses(), this);
}

bool TypingPause::isPending() const
{
    return m_timer->isActive();
}

void TypingPause::flush()
{
    if (!m_timer->isActive())
        return;
    // Stopped first, so the action does not run a second time on timeout.
    m_timer->stop();
    ui::runGuarded(m_action);
}

void TypingPause::cancel()
{
    m_timer->stop();
}

void TypingPause::flushAll()
{
    // An action may open or close forms, and with them pauses.
    const std::vector<TypingPause *> pauses = livePauses();
    // The copy may hold pointers to pauses destroyed meanwhile; each is looked up in the live list
    // before it is used.
    for (TypingPause *p : pauses)
        if (std::ranges::find(livePauses(), p) != livePauses().end())
            p->flush();
}

} // namespace ui
