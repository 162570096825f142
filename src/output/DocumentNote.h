#pragma once

// The graphic print of one stored document on the report layer: the rows of
// the document (its header joined to its lines) as the pipeline "main", the
// time of the print, and the labels the member adds. The member opens its
// rows with openRows() and gives its layout.

#include "platform/db/Query.h"
#include "platform/report/Engine.h"

#include <QString>
#include <QVariantMap>

namespace db {
class Connection;
}

namespace output {

class DocumentNote {
public:
    explicit DocumentNote(db::Connection &connection);

    int rows() const { return m_rows.recordCount(); }
    const report::Data &data() const { return m_data; }

protected:
    // Opens `sql` with `values` bound and starts the data over: those rows
    // as "main", printed now.
    void openRows(const QString &sql, const QVariantMap &values);
    // The company's name and address as the labels NamaPerusahaan and
    // AlamatPerusahaan, 50 characters each.
    void addCompanyLabels();

    db::Connection &m_connection;
    db::Query m_rows;
    report::Data m_data;
};

} // namespace output
