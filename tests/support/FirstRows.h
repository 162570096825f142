#pragma once

#include "output/ReportForm.h"

#include <QProgressDialog>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace testsupport {

// What a long report shows when its first rows are painted, read by `shown`;
// with `stop` set, the run is then stopped as a user does ("Batal" on its
// progress dialog).
struct FirstRowsWatch {
    QStringList first;
    bool stop = false;

    FirstRowsWatch(output::ReportForm &form, std::function<QStringList()> shown)
    {
        QObject::connect(&form, &output::ReportForm::firstRowsShown, &form, [this, &form, shown] {
            first = shown();
            if (stop)
                QTimer::singleShot(0, &form,
                                   [&form] { form.findChild<QProgressDialog *>(QStringLiteral("progress"))->cancel(); });
        });
    }
};

} // namespace testsupport
