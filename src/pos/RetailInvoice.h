#pragma once

// The graphic invoice of a stored cash-desk sale (layout "LapInvoiceRetail"),
// printed when the settings file's `ModeCetakInvoice` is anything but
// "dotmatrik": one row per sale line with the header's columns, the
// company's name and signature city, the amount in words, and the cash paid
// and the change as the layout's "Bayar" and "Kembali".
//
// The built-in layout is replaced by the file that the "Template" row
// "LapInvoiceRetail" names under the program folder; "&Design" edits and
// saves that file.

#include "platform/db/Query.h"
#include "platform/report/Engine.h"

#include <QString>

namespace db {
class Connection;
}

namespace pos {

class RetailInvoice {
public:
    static const QString kLayout; // "LapInvoiceRetail"

    explicit RetailInvoice(db::Connection &connection);

    // Reads the sale `transRetail`-`noJualR` as stored and fills the data.
    void open(const QString &transRetail, const QString &noJualR);
    bool isEmpty() const { return m_rows.isEmpty(); }
    const report::Data &data() const { return m_data; }

    // The layout file the "Template" row names under `programFolder`, when
    // it exists; else the built-in layout.
    report::Layout layout(const QString &programFolder) const;
    // Where "&Design" saves: the file the "Template" row names, whether it
    // exists yet or not.
    QString layoutPath(const QString &programFolder) const;

private:
    db::Connection &m_connection;
    db::Query m_rows;
    report::Data m_data;
};

} // namespace pos
