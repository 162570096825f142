#pragma once

// The form both toll documents are entered in: the dispatch to the unit
// ("Kirim Maklon", TfJualMaklon) and the receipt of its goods ("Terima
// Maklon", TfBeliMaklon). A document's form is its description (captions,
// the line table, the grid's columns, the store's deletes) and the rows and
// steps that are its own; MaklonForm does the rest: the heading by mode, the
// number row shown in mode Edit, the lines grid with its numbering and
// total, "F9 - &Simpan" with its outcome, "&Hapus" of a line or the whole
// document, and loading a number typed or picked.
//
//   TfJualMaklon::TfJualMaklon(QWidget *parent) : MaklonForm(parent, jualForm())
//   {
//       dbNoJual = numberRow([this] { dbNoJualCustomDlg(); });
//       dbTglJual = dateRow();
//       remarkRow();
//       ... rows().add<...>(...) for its own entries ...
//       finish({btnCetak});
//   }

#include "interbranch/MaklonStore.h"

#include "platform/db/GridRows.h"

#include "app/DocumentForm.h"
#include "platform/db/MemTable.h"
#include "platform/db/Table.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RecordBinder.h"

#include <functional>
#include <memory>
#include <vector>

namespace interbranch {

struct MaklonFormDescription {
    QString caption;                    // "Kirim Maklon": the title, "Buat ..." / "Edit ..." its heading
    QString code;                       // shown before the number box; none where the numbers carry their code
    // "Jual": "No Jual", "Tgl Jual", "No Jual Maklon : ... tidak ada!", and
    // the names below.
    QString word;
    const db::Table *header = nullptr;  // the header's working record (the header table's description)
    const db::Table *lines = nullptr;   // the grid's fields (the line table's description)
    QString priceField;                 // Total = price × Jml
    std::vector<ui::Column> columns;
    // The store's deletes of the whole document and of one stored line.
    std::function<app::DocumentDeleteResult(db::Connection &, const QString &number, const app::ScriptEnvironment &)>
        removeWhole;
    std::function<app::DocumentDeleteResult(db::Connection &, const QString &number, int item,
                                            const app::ScriptEnvironment &)>
        removeLine;
    // "&Hapus" without lines deletes the whole stored document (else nothing).
    bool removeWithoutLines = false;

    // The names that follow from the word ("Jual"): the form "fJualMaklon",
    // its entries "dbNoJual" and "dbTglJual", the header's fields
    // "NoJualMaklon" and "TglJualMaklon", the line's number "ItemJualMaklon".
    QString objectName() const { return QStringLiteral("f") + word + QStringLiteral("Maklon"); }
    QString numberName() const { return QStringLiteral("dbNo") + word; }
    QString dateName() const { return QStringLiteral("dbTgl") + word; }
    QString numberField() const { return QStringLiteral("No") + word + QStringLiteral("Maklon"); }
    QString dateField() const { return QStringLiteral("Tgl") + word + QStringLiteral("Maklon"); }
    QString itemField() const { return QStringLiteral("Item") + word + QStringLiteral("Maklon"); }
};

class MaklonForm : public app::DocumentForm {
    Q_OBJECT
public:
    ~MaklonForm() override;

    void btnSimpanClick();
    void btnHapusClick();
    // The number box changed: the stored document, or an empty one.
    void loadDocument();
    // An empty document dated the work date.
    virtual void reset() = 0;

    QLabel *lblJudul, *lblKode;
    QPushButton *btnNumber = nullptr;
    QLineEdit *dbNumber = nullptr;
    ui::DateEdit *dbDate = nullptr;
    QLineEdit *dbKeterangan = nullptr;
    ui::DbGrid *gridDetail;
    QPushButton *btnSimpan, *btnHapus, *btnKeluar;
    db::MemTable dmdMaster; // the header's working record
    db::MemTable dmdDetil;

protected:
    MaklonForm(QWidget *parent, MaklonFormDescription description);

    // The head's rows in the order they are declared (the tab order).
    ui::FieldRows &rows() { return *m_rows; }
    QLineEdit *numberRow(std::function<void()> pick);
    ui::DateEdit *dateRow();
    QLineEdit *remarkRow();
    // Lays the form out with `buttons` between "&Hapus" and "F10 - &Keluar".
    void finish(const std::vector<QPushButton *> &buttons = {});

    void FormShow() override;

    // The stored document `number` shown; false when there is none.
    virtual bool load(const QString &number) = 0;
    virtual app::DocumentSaveResult save() = 0;
    // After a save: what the form says (and offers) before it is reset.
    virtual void saved(const app::DocumentSaveResult &result);
    // A line's check before it is posted (it throws to refuse).
    virtual void checkLine() {}
    // The entry a new document starts in.
    virtual QWidget *firstEntry() const;

    // A number chosen from the documents' list: shown in the number box and loaded.
    void loadPicked(const QString &number);
    // The number a document is saved under: the one shown in mode Edit;
    // none in mode Buat, where the save draws it.
    QString savedNumber(const QString &shown) const;
    // The number of the stored document shown; empty for a new one.
    QString m_loaded;

    // The header's working record holding `header`.
    template <class Header>
    void showHeader(const db::RecordTable<Header> &table, const Header &header)
    {
        dmdMaster.cancel();
        dmdMaster.clear();
        dmdMaster.append();
        table.write(header, dmdMaster);
    }

    // The lines on screen from `lines`, and back.
    template <class Line>
    void showLines(const db::RecordTable<Line> &table, const std::vector<Line> &lines)
    {
        const auto loading = loadingDocument();
        fillRows(table, lines, dmdDetil);
    }
    template <class Line>
    std::vector<Line> gridLines(const db::RecordTable<Line> &table) const
    {
        std::vector<Line> lines;
        for (int r = 0; r < dmdDetil.recordCount(); ++r) {
            Line l;
            table.readRow(dmdDetil, r, l);
            l.KodeBrg = l.KodeBrg.trimmed();
            if (!l.KodeBrg.isEmpty())
                lines.push_back(l);
        }
        return lines;
    }

private:
    MaklonFormDescription m_description;
    ui::RecordBinder m_binder{dmdMaster, this};
    ui::FieldGrid m_head;
    std::unique_ptr<ui::FieldRows> m_rows;
};

} // namespace interbranch
