#pragma once

// The rows that documents of different kinds change together: a partner's
// row (the customer's or supplier's balance) and the items' rows (cost,
// stock). Two saves that take them in different orders can each wait for
// the other, and the server ends one of them ("Deadlock found"). Every
// document save therefore locks them first, in one order: the partner rows,
// then the items, each in key order. Its own rows come after.
//
//   app::SharedRows rows;
//   rows.partnerTable = u"tm_customer"_s; rows.partnerKey = u"KodeCust"_s;
//   rows.partners = {header.KodeCust};
//   rows.items = itemCodes;
//   rows.stored = {u"tr_jual_m"_s, u"tr_jual_d"_s, u"NoJual"_s, number}; // an edit or a delete
//   script.lockShared(rows);                 // a document script, right after its START TRANSACTION
//   app::lockShared(connection, rows);       // a save that sends its statements one by one

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace app {

struct SharedRows {
    QString partnerTable;   // "tm_customer", "tm_supplier"; empty: no partner
    QString partnerKey;     // "KodeCust", "KodeSupp"
    QStringList partners;   // the codes the save writes
    QStringList items;      // item codes (tm_barang)
    // The stored document, whose partner and items an edit or a delete
    // changes as well: its header table, its lines table (empty: none), the
    // number column both share and the number. Empty header: nothing stored.
    struct Stored {
        QString header;
        QString lines;
        QString numberField;
        QString number;
    } stored;
};

// The statements that lock them (none when there is nothing to lock). The
// stored document's partner and items are read now, without a lock.
QStringList lockStatements(db::Connection &connection, const SharedRows &rows);
// Sends them as one batch, inside the transaction the caller opened.
void lockShared(db::Connection &connection, const SharedRows &rows);
// The same batch posted (db::Connection::post): the locks are taken with
// the save's next statement, before it runs.
void postLockShared(db::Connection &connection, const SharedRows &rows);

} // namespace app
