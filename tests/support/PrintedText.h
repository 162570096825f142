#pragma once

// What a recorded print says: every text of the first job's pages.

#include "platform/report/Output.h"

#include <QString>
#include <QStringList>

namespace testsupport {

// The texts of the first print `recorder` holds, a line each.
inline QString printedText(const report::OutputRecorder &recorder)
{
    QStringList texts;
    for (const auto &page : recorder.jobs()[0].document.pages)
        for (const auto &band : page.bands)
            for (const auto &item : band.items)
                texts << item.text;
    return texts.join(u'\n');
}

} // namespace testsupport
