#pragma once

// What the graphic print of one stored document reads: the document's rows
// (its header joined to each line) and the report data over them, the rows
// as pipeline "main"; and its layout, the file the "Template" row of the
// layout's name names, or the built-in layout of that name. The print adds
// its own parameters.

#include "platform/db/Currency.h"
#include "platform/db/Query.h"
#include "platform/report/Engine.h"
#include "platform/report/Layout.h"

#include <QString>

namespace db {
class Connection;
}

namespace output {

class StoredDocumentPrint {
public:
    int rows() const { return m_rows.recordCount(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const report::Data &data() const { return m_data; }

    // The layout file the "Template" row names under `programFolder` when
    // it exists, else the built-in layout.
    report::Layout layout(const QString &programFolder) const;
    // Where "&Design" saves: the file the "Template" row names, whether it
    // exists yet or not.
    QString layoutPath(const QString &programFolder) const;

protected:
    StoredDocumentPrint(db::Connection &connection, QString layoutName);

    // The rows of `sql`, bound to the document's `:code` and `:number`;
    // the data starts anew over them, printed now.
    void openRows(const QString &sql, const QString &code, const QString &number);
    // The header's amount `field` (0 when the document has no row).
    db::Currency amount(const QString &field);

    db::Connection &m_connection;
    const QString m_layoutName;
    db::Query m_rows;
    report::Data m_data;
};

} // namespace output
