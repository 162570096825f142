/*
 * Ties a modal progress dialog to the callback that long work calls: a call moves the bar, runs
 * pending events so that a press of the cancel button is noticed, and answers whether to go on.
 */
#include "platform/ui/Progress.h"

#include "platform/ui/InputBlock.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <algorithm>

namespace ui {

Progress::Progress(QWidget *parent, const QString &title)
    : m_block(std::make_unique<InputBlock>())
    , m_dialog(std::make_unique<QProgressDialog>(title, QStringLiteral("Batal"), 0, 100, parent))
{
    m_dialog->setObjectName(QStringLiteral("progress"));
    m_dialog->setWindowTitle(title);
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setMinimumDuration(500);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setValue(0);
}

Progress::~Progress() = default;

ProgressStep Progress::step()
{
    // The callback holds `this`, so it must not outlive the Progress. A total of zero leaves the
    // bar where it is but still handles events; 1 of 3 gives 33.
    return [this](qint64 done, qint64 total) {
        if (total > 0)
            m_dialog->setValue(int(std::clamp<qint64>(done * 100 / total, 0, 100)));
        QCoreApplication::processEvents();
        return !m_dialog->wasCanceled();
    };
}

bool Progress::cancelled() const
{
    return m_dialog->wasCanceled();
}

} // namespace ui
