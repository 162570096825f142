/*
 * Edits and saves a document made of one header and numbered lines. The form's entries and grid
 * write into `dokumen`; btnSimpanClick() posts the line in progress, passes the resulting document
 * to saveDokumen() and lets showOutcome() place the focus after a refusal. saveDokumen() knows no
 * widgets: it reaches the user only through the `confirm` callback and answers with a result.
 * DokumenHeader() and DokumenLine() describe the two tables, and both the form's working records
 * and the save's statements rest on them.
 */
#include "DokumenContoh.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace contoh {

const db::RecordTable<DokumenHeaderRow> &DokumenHeader()
{
    static const db::RecordTable<DokumenHeaderRow> t(u"tr_contoh_m"_s, {
        {u"NoDok"_s, &DokumenHeaderRow::NoDok, 11, db::Column::Key},
        {u"Tgl"_s, &DokumenHeaderRow::Tgl},
        {u"Keterangan"_s, &DokumenHeaderRow::Keterangan, 50},
    });
    return t;
}
VELMORA_TABLE(DokumenHeader);

const db::RecordTable<DokumenLineRow> &DokumenLine()
{
    // NoDok states its type because DokumenLineRow has no such member; valuesOf() supplies it at
    // the save.
    static const db::RecordTable<DokumenLineRow> t(u"tr_contoh_d"_s, {
        {u"NoDok"_s, db::FieldType::String, 11, db::Column::Key},   // the header's, given at the save
        {u"Item"_s, &DokumenLineRow::Item, 0, db::Column::Key},     // the line's place, likewise
        {u"KodeBrg"_s, &DokumenLineRow::KodeBrg, 20},
        {u"Jml"_s, &DokumenLineRow::Jml},
    });
    return t;
}
VELMORA_TABLE(DokumenLine);

// The first failed check returns at once, so a refused document is neither asked about nor
// written.
app::DocumentSaveResult saveDokumen(db::Connection &connection, const Dokumen &dokumen, const app::Confirm &confirm)
{
    const DokumenHeaderRow &header = dokumen.header;
    const std::vector<DokumenLineRow> &lines = dokumen.lines;
    using Focus = app::DocumentSaveResult::Focus;
    if (header.NoDok.trimmed().isEmpty())
        return app::DocumentSaveResult::invalid(u"No Dokumen masih kosong ..!"_s, Focus::Number);
    if (lines.empty())
        return app::DocumentSaveResult::invalid(u"Detail Dokumen %1 masih kosong ..!"_s.arg(header.NoDok), Focus::Grid);
    // The message counts from 1, the focus index from 0: a third line with Jml 0 reads "Baris 3"
    // and returns index 2.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].KodeBrg.trimmed().isEmpty() || lines[i].Jml <= 0)
            return app::DocumentSaveResult::invalid(
                u"Baris %1 Dokumen %2 belum lengkap ..!"_s.arg(i + 1).arg(header.NoDok), Focus::Grid, int(i));
    if (!confirm(u"Simpan Dokumen %1 ..?"_s.arg(header.NoDok)))
        return app::DocumentSaveResult::declined();

    // Opened only after the question, so no transaction waits for the user.
    db::Transaction tx(connection);
    // Settled before the writes, since the insert would make the number exist; the result reports
    // it too.
    const bool isNew = !DokumenHeader().exists(connection, {header.NoDok});
    if (isNew)
        DokumenHeader().insert(connection, header);
    else
        DokumenHeader().update(connection, header);
    // Without this, five stored lines saved again as three would collide on the keys of items 1 to
    // 3 and leave items 4 and 5 behind.
    connection.exec(u"DELETE FROM tr_contoh_d WHERE NoDok = "_s + connection.quote(header.NoDok));
    for (size_t i = 0; i < lines.size(); ++i)
        DokumenLine().insert(connection, DokumenLine().valuesOf(lines[i], {{u"NoDok"_s, header.NoDok},
                                                                          {u"Item"_s, int(i + 1)}}));
    tx.commit();
    return app::DocumentSaveResult::saved(header.NoDok, isNew);
}

app::DocumentSaveResult saveDokumen(db::Connection &connection, const DokumenHeaderRow &header,
                                    const std::vector<DokumenLineRow> &lines, const app::Confirm &confirm)
{
    // The temporary document lives until the call returns, so the references taken inside stay
    // valid.
    return saveDokumen(connection, Dokumen{header, lines}, confirm);
}

TFDokumenContoh::TFDokumenContoh(QWidget *parent) : app::DocumentForm(parent)
{
    setObjectName(u"FDokumenContoh"_s);
    setWindowTitle(u"Dokumen Contoh"_s);
    dmdDetil.beforePost = [](db::MemTable &lines) { numberLine(lines, u"Item"_s); };

    ui::FieldGrid head;
    ui::FieldRows rows(this, dokumen.binder);
    rows.into(head);
    dbNoDok = rows.add<QLineEdit>(u"No Dokumen"_s, u"dbNoDok"_s, {.field = u"NoDok"_s, .capitals = true});
    dbTgl = rows.add<ui::DateEdit>(u"Tanggal"_s, u"dbTgl"_s, {.field = u"Tgl"_s});
    dbKeterangan = rows.add<QLineEdit>(u"Keterangan"_s, u"dbKeterangan"_s, {.field = u"Keterangan"_s});

    GridDetil = ui::make<ui::DbGrid>(this, u"GridDetil"_s);
    bindDocument(dokumen, GridDetil);                   // the grid shows the lines; entries hold what columns hold
    GridDetil->setColumns({ui::Column(u"Item"_s, u"No."_s, 3), ui::Column(u"KodeBrg"_s, u"Kode Barang"_s, 15).editable(),
                           ui::Column(u"Jml"_s, u"Jumlah"_s, 9, u"#,##0.00"_s).editable()});
    rows.follow(GridDetil);
    bindLineKeys(GridDetil, dmdDetil, u"KodeBrg"_s);

    auto *btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head.layout());
    layout->addWidget(GridDetil, 1);
    layout->addLayout(ui::buttonBar({btnSimpan}));
    keys().bindButtons();
    keys().keepEnter(GridDetil);
}

// Member objects die before the base class deletes child widgets, so without this the grid would
// outlast the table it shows.
TFDokumenContoh::~TFDokumenContoh()
{
    GridDetil->setDataset(nullptr); // the grid observes the lines; it goes first
}

void TFDokumenContoh::FormShow()
{
    newDocument();
    dbNoDok->setFocus();
}

void TFDokumenContoh::newDocument()
{
    // An empty number, the work date and an empty remark, with no lines.
    dokumen.show({{{}, app::workDate(), {}}, {}});
}

void TFDokumenContoh::btnSimpanClick()
{
    // Runs before document() is read, so the row still being edited is in the save.
    postPendingLine(dmdDetil, u"KodeBrg"_s);
    const app::DocumentSaveResult result = saveDokumen(app::Dmodul->dbMydac, dokumen.document(),
                                                       [](const QString &q) { return ui::Dialogs::confirm(q); });
    OutcomeEntries at;                                  // where a refusal puts the focus
    at.number = dbNoDok;
    at.grid = GridDetil;
    at.line = [this](int line) { dmdDetil.moveTo(line); };
    // A refusal or a declined question leaves the entries as they are, ready for another try.
    if (!showOutcome(result, at))
        return;
    ui::Dialogs::information(u"Dokumen %1 tersimpan"_s.arg(result.number));
    newDocument();
    dbNoDok->setFocus();
}

} // namespace contoh
