#pragma once

// The note of a stored raw-material issue ("INVOICE PENGELUARAN BAKAN BAKU")
// on the report layer: the company, the title, one row per line with its
// quantity, cost and cost total, ordered by line, and once, after the last
// line, the value in figures and in words and the two signature places. The
// layout file the "Template" row "LapInvoiceBB" names replaces the built-in
// LapInvoiceBB; the issue form registers that row each time it opens.

#include "output/DocumentNote.h"
#include "platform/report/Layout.h"

#include <QString>

namespace db {
class Connection;
}

namespace production {

inline const QString kIssueLayout = QStringLiteral("LapInvoiceBB");

// The "Template" row of the note, upserted by group and subgroup.
void registerIssuePrint(db::Connection &connection);

class IssuePrint : public output::DocumentNote {
public:
    using DocumentNote::DocumentNote;

    // The rows of issue `number` and the labels: the company name and
    // address, the value in words.
    void open(const QString &number);
    // The layout of the "Template" row's file, or the built-in one.
    report::Layout layout(const QString &programFolder) const;
};

} // namespace production
