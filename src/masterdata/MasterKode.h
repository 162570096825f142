#pragma once

// `TFMasterKode`: the one form behind the code-list masters (item groups,
// warehouses, salesmen). A member describes its table, queries, questions
// and grid in a `KodeMember` and overrides the few hooks where it does more
// (the salesman's area); everything a user does on the form is written here
// once.

#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Form.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RecordBinder.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QHBoxLayout;

namespace db {
class Connection;
struct Column;
class Table;
}
namespace ui {
class DbGrid;
class MaskEdit;
}

namespace masterdata {

// A code in single quotes, as the questions name it: 'AB''C'.
QString quotedCode(const QString &text);

struct KodeMember {
    QString objectName;        // "FMasterGolongan"
    QString caption;           // "Master Group Barang"
    const db::Table *table = nullptr; // the table the form writes
    QString keyColumn;         // "KodeGol"
    QString nameColumn;        // "NamaGol"
    QString maskSubgroup;      // the "Masking" row of the code field
    QString codeNoun;          // "Kode Group Barang", as refusals name a code
    QString gridSql;           // the list below the record
    std::vector<ui::Column> gridColumns;
    // Finds the row to load; the code is bound as :kode.
    QString loadSql;
    // A new warehouse starts active; the others keep the box as it was.
    bool newStartsActive = false;
    std::function<QString(const QString &code)> editQuestion;
    std::function<QString(const QString &quotedCode)> deleteQuestion;
};

class TFMasterKode : public ui::MdiForm {
    Q_OBJECT
public:
    ~TFMasterKode() override;

    const KodeMember &member() const { return m_member; }

    // Handlers, as the keys and buttons call them.
    void FormShow() override;
    // Loads the typed or picked code into the working record.
    void dbKodeExit();
    // F1: the pick list of the code field.
    void dbKodePilih();
    void DBGrid1DblClick();
    void btnSimpanClick();
    void btnHapusClick();
    void btnCetakClick();
    void btnKeluarClick();

    ui::MaskEdit *dbKode;
    QLineEdit *dbNama;
    QLineEdit *dbKeterangan;
    QCheckBox *cbAktif;
    ui::DbGrid *DBGrid1;
    QPushButton *btnKeluar;
    QPushButton *btnSimpan;
    QPushButton *btnHapus;
    QPushButton *btnCetak;

    // The working record: every column of the table, always open for
    // entry; the code field writes its key only when saving.
    db::MemTable dmdData;
    // The stored row the working record was loaded from; empty for a new
    // entry, after "No" to the edit question, and after a save or delete.
    const QString &loadedCode() const { return m_loadedCode; }
    // The list of all rows below the record.
    db::Query QGrid;

protected:
    TFMasterKode(KodeMember member, QWidget *parent);

    db::Connection &connection();
    ui::RecordBinder &binder() { return m_binder; }

    // Where members declare their extra fields: rows 3 to 9 of the grid,
    // above the check.
    ui::FieldRows &rows() { return m_rows; }
    QHBoxLayout *buttonRow() const { return m_buttons; }

    // Binds the parameters that the member's grid and load queries take
    // besides :kode.
    virtual void bindFilter(db::Query &query);
    // The value a column is written with, taken from the working record.
    virtual QVariant valueToWrite(const db::Column &column, bool forInsert) const;
    // A stored row was loaded into the working record.
    virtual void rowLoaded() {}
    // Another record of the list, or a picked code, was chosen.
    virtual QString pickCode() { return {}; }
    virtual void openPrint() {}

    // The working record emptied, and the widgets with it; the active box
    // keeps its state.
    void emptyRecord();
    // Fills the working record from a row of a dataset.
    void copyRow(db::Dataset &source, int row);
    void refreshGrid();

private:
    void build();

    KodeMember m_member;
    ui::RecordBinder m_binder{dmdData, this};
    ui::FieldGrid m_fields;
    ui::FieldRows m_rows{this, keys(), &m_binder};
    QHBoxLayout *m_buttons = nullptr;
    QString m_loadedCode;
};

} // namespace masterdata
