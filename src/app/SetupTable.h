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
//
// Forms that keep rows of their own register them under fixed ids every time
// they are created and read them back by group and subgroup:
//
//   setup.IsiSetup(884, u"Template"_s, u"LapPenjGrosirSummary"_s, 0, u"Report"_s, u"LapPenjualanGrosirSummary.rtm"_s, u"Y"_s);
//   const app::SetupTable::Setting s = setup.callsetup(u"Template"_s, u"LapPenjGrosirSummary"_s);

#include "platform/db/Currency.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace db {
class Connection;
class Query;
}

namespace report {
struct Layout;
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
    // The first stored row of a subgroup, whatever its group ("PPN").
    std::optional<Row> findSubgroup(const QString &subgroup) const;
    // The same read posted on `query` (db::Query::postOpen), to come back with
    // the connection's next statement; rowOf() reads its answer.
    static void postFindSubgroup(db::Query &query, const QString &subgroup);
    static std::optional<Row> rowOf(db::Query &query);
    // Its text; empty when there is no such row.
    QString text(const QString &group, const QString &subgroup) const;
    // Its number; 0 when there is no such row.
    db::Currency number(const QString &group, const QString &subgroup) const;
    // The texts of a group, ordered by subgroup.
    QStringList list(const QString &group) const;
    // The rows of one or more groups, in the order they were stored.
    std::vector<Row> rows(const QStringList &groups) const;
    // The statement a pick list over the rows lists from: the subgroup as
    // `subgroups`, the text as `nilaichar`; the list adds its group as its
    // condition.
    static QString pickListStatement();
    // True when a row of the group holds `text` (a unit name, an area).
    bool contains(const QString &group, const QString &text) const;

    // Stores the row with `id`: inserted, or overwritten when it exists.
    // One statement, so that two PCs doing it at once cannot both insert.
    void put(const Row &row) const;

    // --- rows that forms register ------------------------------------------

    // What a form keeps of a setting: `NilaiNum` as a whole number,
    // `NilaiChar` and `KetNilai`.
    struct Setting {
        int number = 0;
        QString text;
        QString remark;
    };
    // The row of a group and subgroup; 0 and empty texts when there is none.
    Setting callsetup(const QString &group, const QString &subgroup) const;
    // A form's own row under its fixed id: inserted when missing, otherwise
    // its group, subgroup, number, text, remark and visibility overwritten
    // with the form's values. The date is never written (a new row has none,
    // a stored one keeps its own). One statement, as put().
    void IsiSetup(int id, const QString &group, const QString &subgroup, db::Currency number, const QString &text,
                  const QString &remark, const QString &visible) const;

    // A form's own row without a fixed id, found by group and subgroup: the
    // rows of that group and subgroup are overwritten with the form's values,
    // or one is inserted (under an id the server generates) when there is none.
    void IsiSetup(const QString &group, const QString &subgroup, db::Currency number, const QString &text,
                  const QString &remark, const QString &visible) const;

    // A report's layout file, as its row of group "Template" names it: a
    // folder under the program's folder (`NilaiChar`) and a file (`KetNilai`).
    static const QString kTemplate;
    // IsiSetup(id, "Template", report, 0, folder, file, "Y").
    void registerTemplate(int id, const QString &report, const QString &file,
                          const QString &folder = QStringLiteral("Report")) const;
    // The same for a report whose row has no fixed id: IsiSetup("Template",
    // report, 0, folder, file, "Y") by group and subgroup.
    void registerTemplate(const QString &report, const QString &file,
                          const QString &folder = QStringLiteral("Report")) const;
    // "<programFolder>/<folder>/<file>" of the report's "Template" row when
    // that file exists; empty otherwise, and the report keeps its built-in
    // layout.
    QString templateFile(const QString &programFolder, const QString &report) const;
    // "<programFolder>/<folder>/<file>" of the report's "Template" row whether
    // the file exists or not: where the designer saves it. Empty without a
    // row naming a file.
    QString templatePath(const QString &programFolder, const QString &report) const;
    // The layout of a report's "Template" row: the file templateFile() finds,
    // read over the built-in layout `builtin`, else `builtin` itself.
    report::Layout templateLayout(const QString &programFolder, const QString &report, const QString &builtin) const;

    // --- the editor -----------------------------------------------------------

    // The groups with at least one visible row (a NULL `Visible` counts as
    // "Y"), in order.
    QStringList visibleGroups() const;
    // The rows of a group, ordered by subgroup.
    std::vector<Row> groupRows(const QString &group) const;
    bool exists(int id) const;
    // Inserts the row under an id the server generates and returns that id.
    // No date and an empty visibility are stored as NULL.
    int add(const Row &row) const;
    // The columns update() writes.
    enum Column { SubGroup = 0x1, Number = 0x2, Date = 0x4, Text = 0x8, Remark = 0x10 };
    // Writes the given columns of the row `row.id` of the group `row.group`;
    // the other columns keep what is stored, byte for byte (the encrypted
    // passwords of "PasswordAdmin" are not texts). No date is NULL.
    void update(const Row &row, int columns) const;
    // Deletes the row of that id, group and subgroup.
    void remove(int id, const QString &group, const QString &subgroup) const;
    // Deletes every row of the group whose text is `text` (the rows a form
    // keeps one per text, such as an account's mapping).
    void removeText(const QString &group, const QString &text) const;

    // --- texts the server encrypts (the administrator passwords) -------------

    // The texts of a group's rows as the server decrypts them with
    // AES_DECRYPT under `key`, by subgroup (the first stored row of a
    // subgroup counts). A text that does not decrypt under the key reads
    // as empty.
    QHash<QString, QString> decryptedTexts(const QString &group, const QString &key) const;
    // The text of the first stored row of a group and subgroup as the server
    // decrypts it under `key`: `rowFound` false where there is no such row,
    // no `text` where the stored value does not decrypt under the key.
    struct Decrypted {
        bool rowFound = false;
        std::optional<QString> text;
    };
    Decrypted decryptedText(const QString &group, const QString &subgroup, const QString &key) const;
    // Stores `text` encrypted with AES_ENCRYPT under `key` in the rows of
    // the group and subgroup; a missing row is not created. Returns the
    // number of rows written.
    qint64 putEncrypted(const QString &group, const QString &subgroup, const QString &text, const QString &key) const;

private:
    db::Connection &m_connection;
};

} // namespace app
