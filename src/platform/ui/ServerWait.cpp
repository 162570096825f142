/*
 * Shows that the program is waiting for the database server, in two stages, both for the
 * application's own thread. showServerProgress() paints a label and sets the busy pointer without
 * an event loop, and leaves a zero timer that takes both down. askServerWait() runs a dialog with
 * an event loop, so that timer fires then and the label gives way to the dialog. The label and its
 * flag are shared by the functions here without a lock, which is why showServerProgress() turns
 * other threads away.
 */
#include "platform/ui/ServerWait.h"

#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

using namespace Qt::StringLiterals;

namespace ui {

namespace {

QString waitText(int seconds)
{
    return u"Server database belum menjawab (%1 detik).\n"
           "Program terus menunggu; pesan ini tertutup sendiri begitu server menjawab.\n\n"
           "Tunggu: tetap menunggu.\n"
           "Berhenti: berhenti menunggu dan memutus koneksi; program lalu memberi tahu apakah data "
           "sudah tersimpan."_s.arg(seconds);
}

// The window owns the label and may destroy it at any time; QPointer then turns null. progressUp
// is kept apart from it, because the busy pointer must be restored even when the label is already
// gone.
QPointer<QLabel> progressLabel;
bool progressUp = false;

void hideServerProgress()
{
    if (!progressUp)
        return;
    progressUp = false;
    // Gone with the wait: the window keeps no child of it.
    delete progressLabel;
    // Override cursors stack up, so this must match the single setOverrideCursor() made when
    // progressUp was set.
    QApplication::restoreOverrideCursor();
}

} // namespace

void showServerProgress(int waitedMs)
{
    // With no application object the cast gives null and the thread test after it is not reached.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())
        || QThread::currentThread() != QCoreApplication::instance()->thread())
        return;
    QWidget *window = QApplication::activeWindow();
    if (!window)
        return;
    // The label is a child of one window and cannot show over another. Deleting it clears the
    // QPointer, so the next test builds a new one, while progressUp stays set and the pointer is
    // not overridden twice.
    if (progressLabel && progressLabel->window() != window)
        delete progressLabel;
    if (!progressLabel) {
        progressLabel = new QLabel(window);
        progressLabel->setObjectName(u"lblServerProgress"_s);
        progressLabel->setFrameShape(QFrame::Box);
        progressLabel->setMargin(8);
        progressLabel->setAutoFillBackground(true);
    }
    progressLabel->setText(u"Menunggu jawaban server database ... %1 detik"_s.arg(waitedMs / 1000.0, 0, 'f', 1));
    // Sized before it is centred, since the text grows with the seconds: a label 300 wide in a
    // window 800 wide goes to x = 250.
    progressLabel->adjustSize();
    progressLabel->move((window->width() - progressLabel->width()) / 2, (window->height() - progressLabel->height()) / 2);
    progressLabel->show();
    progressLabel->raise();
    if (!progressUp) {
        progressUp = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Taken down as soon as the event loop runs again.
        QTimer::singleShot(0, qApp, [] { hideServerProgress(); });
    }
    // Painted now: the event loop does not run until the work is done.
    progressLabel->repaint();
}

QWidget *serverProgress()
{
    return progressUp ? progressLabel.data() : nullptr;
}

bool askServerWait(int waitedSeconds, const std::function<bool()> &answered)
{
    // Off the application's thread no dialog can be shown, so the answer is to go on waiting.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())
        || QThread::currentThread() != QCoreApplication::instance()->thread())
        return true;

    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(u"ServerWait"_s);
    dialog.setWindowTitle(u"Server database tidak menjawab"_s);
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(waitText(waitedSeconds), &dialog);
    label->setObjectName(u"lblServerWait"_s);
    layout->addWidget(label);
    auto *buttons = new QDialogButtonBox(&dialog);
    QPushButton *wait = buttons->addButton(u"Tunggu"_s, QDialogButtonBox::AcceptRole);
    wait->setObjectName(u"btnTunggu"_s);
    QPushButton *stop = buttons->addButton(u"Berhenti"_s, QDialogButtonBox::RejectRole);
    stop->setObjectName(u"btnBerhenti"_s);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Enter goes on waiting; Escape rejects the dialog, which counts as "Berhenti".
    wait->setDefault(true);

    // The answer that comes meanwhile closes the dialog; the count goes on.
    const auto shown = std::chrono::steady_clock::now();
    // Declared after the dialog and thus destroyed before it. The handler holds references to
    // locals of this function, which is sound because it can run only while the dialog's event
    // loop does.
    QTimer watch;
    watch.setInterval(100);
    QObject::connect(&watch, &QTimer::timeout, &dialog, [&] {
        if (answered()) {
            // Accepting gives the same result as "Tunggu", so the caller gets true both for an
            // answer and for more waiting.
            dialog.accept();
            return;
        }
        // Whole seconds, cut off: 12 already waited and 3.7 on screen show as 15.
        const auto more = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - shown);
        label->setText(waitText(waitedSeconds + int(more.count())));
    });
    watch.start();
    return Dialogs::exec(dialog) == QDialog::Accepted;
}

void installServerWait()
{
    db::Connection::setAnswerWait(askServerWait);
    db::Connection::setWaitProgress(showServerProgress);
}

} // namespace ui
