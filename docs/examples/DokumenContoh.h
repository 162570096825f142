#pragma once

#include "platform/db/Table.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace db {
class Connection;
}

namespace contoh {

const db::Table &DokumenHeader();
const db::Table &DokumenLine();

struct DokumenHeaderRow {
    QString NoDok;
    QDate Tgl;
    QString Keterangan;
};

struct DokumenLineRow {
    QString KodeBrg;
    double Jml = 0;
};

// What a save ends with: the form shows `message` and puts the focus on the
// entry `focus` names; nothing was written unless `outcome` is Saved.
struct DokumenResult {
    enum Outcome { Saved, Refused, Declined } outcome = Saved;
    QString message;
    QString focus;
};

// The save of a header-plus-lines document, GUI-free: the checks first, then
// the form's question through `confirm`, then the header and the lines in one
// transaction (the stored lines replaced by the given ones).
DokumenResult saveDokumen(db::Connection &connection, const DokumenHeaderRow &header,
                          const std::vector<DokumenLineRow> &lines, const std::function<bool(const QString &)> &confirm);

} // namespace contoh
