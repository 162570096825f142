#pragma once

// The settings table `tm_setupall`: rows of a group (“Satuan”, “Masking”,
// “Template”, “Default List Order”, ...) and a subgroup, each with a number
// (`NilaiNum`), a text (`NilaiChar`), a date and a remark (`KetNilai`). Every
// form reads its settings through this one accessor:
//
//   app::SetupTable setup(app::Dmodul->dbMydac);
//   const QString mask = setup.text(u"Masking"_s, u"KodeBrg"_s);
//   dbSatuan->addItems(setup.list(u"Satuan"_s));
//
// Where a group holds a subgroup twice, the first stored row counts.
// Database errors propagate as db::Error.

#include "platform/db/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace app {

class SetupTable {
public:
    struct Row {
        int id = 0;
        QString group;
        QString subgroup;
        db::Currency number;
        QString text;
        QDate date;
        QString remark;
        QString visible;
    };

    explicit SetupTable(db::Connection &connection) : m_connection(connection) {}

    // The row of a group and subgroup, if there is one.
    std::optional<Row> find(const QString &group, const QString &subgroup) const;
    // Its text; empty when there is no such row.
    QString text(const QString &group, const QString &subgroup) const;
    // Its number; 0 when there is no such row.
    db::Currency number(const QString &group, const QString &subgroup) const;
    // The texts of a group, ordered by subgroup.
    QStringList list(const QString &group) const;
    // The rows of one or more groups, in the order they were stored.
    std::vector<Row> rows(const QStringList &groups) const;
    // True when a row of the group holds `text` (a unit name, an area).
    bool contains(const QString &group, const QString &text) const;

    // Stores the row with `id`: inserted, or overwritten when it exists.
    // One statement, so that two PCs doing it at once cannot both insert.
    void put(const Row &row) const;

private:
    db::Connection &m_connection;
};

} // namespace app
