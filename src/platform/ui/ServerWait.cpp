#include "platform/ui/ServerWait.h"

#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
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

} // namespace

bool askServerWait(int waitedSeconds, const std::function<bool()> &answered)
{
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
    wait->setDefault(true);

    // The answer that comes meanwhile closes the dialog; the count goes on.
    const auto shown = std::chrono::steady_clock::now();
    QTimer watch;
    watch.setInterval(100);
    QObject::connect(&watch, &QTimer::timeout, &dialog, [&] {
        if (answered()) {
            dialog.accept();
            return;
        }
        const auto more = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - shown);
        label->setText(waitText(waitedSeconds + int(more.count())));
    });
    watch.start();
    return Dialogs::exec(dialog) == QDialog::Accepted;
}

void installServerWait()
{
    db::Connection::setAnswerWait(askServerWait);
}

} // namespace ui
