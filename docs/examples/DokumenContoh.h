#pragma once

#include "app/Document.h"
#include "app/DocumentForm.h"
#include "app/DocumentStore.h"
#include "platform/db/MemTable.h"
#include "platform/db/Table.h"
#include "platform/ui/RecordBinder.h"

#include <QDate>
#include <QString>

#include <vector>

class QLineEdit;
class QPushButton;

namespace db {
class Connection;
}

namespace ui {
class DateEdit;
class DbGrid;
}

namespace contoh {

struct DokumenHeaderRow {
    QString NoDok;
    QDate Tgl;
    QString Keterangan;
};

struct DokumenLineRow {
    QString KodeBrg;
    double Jml = 0;
    int Item = 0;    // the line's place: numbered on post, and again at the save
};

// The document: its header and its lines.
using Dokumen = app::Document<DokumenHeaderRow, DokumenLineRow>;

// One description per table: the working record's fields, the copies
// between a record and its struct, and the statements.
const db::RecordTable<DokumenHeaderRow> &DokumenHeader();
const db::RecordTable<DokumenLineRow> &DokumenLine();

// The save of a header-plus-lines document, GUI-free: the checks first, then
// the form's question through `confirm`, then the header and the lines in one
// transaction (the stored lines replaced by the given ones, numbered 1..n).
app::DocumentSaveResult saveDokumen(db::Connection &connection, const Dokumen &dokumen, const app::Confirm &confirm);
app::DocumentSaveResult saveDokumen(db::Connection &connection, const DokumenHeaderRow &header,
                                    const std::vector<DokumenLineRow> &lines, const app::Confirm &confirm);

// Its form: the header's entries as field rows, the lines in a grid, F9
// saves and shows the outcome with the focus where the store says.
class TFDokumenContoh : public app::DocumentForm {
    Q_OBJECT
public:
    explicit TFDokumenContoh(QWidget *parent = nullptr);
    ~TFDokumenContoh() override;
    void FormShow() override;
    void btnSimpanClick();

    // The document as it is edited: the entries write its header struct,
    // the grid's rows are its lines.
    app::EditedDocument<DokumenHeaderRow, DokumenLineRow> dokumen{DokumenHeader(), DokumenLine(), this};
    db::StructRecord<DokumenHeaderRow> &dmdMaster = dokumen.header;
    db::MemTable &dmdDetil = dokumen.table;
    QLineEdit *dbNoDok = nullptr;
    ui::DateEdit *dbTgl = nullptr;
    QLineEdit *dbKeterangan = nullptr;
    ui::DbGrid *GridDetil = nullptr;

private:
    void newDocument();
};

} // namespace contoh
