/*
 * Shows the open journal lines of a date range and posts or unposts that range on request. The
 * dates on screen, the user's role and the work date go through range(), which feeds both the
 * grid's query and the run, so the two work from the same rule. Both buttons end in run(), which
 * asks, executes, reloads the list and reports.
 */
#include "ledger/ProsesPosting.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ledger {

TFProsesPosting::TFProsesPosting(QWidget *parent) : ui::MdiForm(parent), QList(app::Dmodul->dbMydac, openLinesSql())
{
    setOpenMaximized(true);
    setObjectName(u"FProsesPosting"_s);
    setWindowTitle(u"Proses Posting"_s);

    ui::FieldGrid fields;
    ui::FieldRows rows(this);
    rows.into(fields);
    lblSd = new QLabel(u"s/d Tanggal"_s, this);
    // Made ahead of the row because the row's options place it beside the from-date.
    dbTanggal1 = ui::make<ui::DateEdit>(this, u"dbTanggal1"_s);
    dbTanggal = rows.add<ui::DateEdit>(u"Tanggal"_s, u"dbTanggal"_s,
                                       {.enter = [this] { RefreshGrid(); }, .beside = {lblSd, dbTanggal1}});
    rows.follow(dbTanggal1);
    keys().onEnter(dbTanggal1, [this] { RefreshGrid(); });

    GList = ui::make<ui::DbGrid>(this, u"GList"_s);
    GList->setDataset(&QList);
    GList->setColumns({ui::Column(u"Tanggal"_s, u"TANGGAL"_s, 11, u"dd/mm/yyyy"_s),
                       ui::Column(u"No_bukti"_s, u"NO BUKTI"_s, 14),
                       ui::Column(u"Kode_perk"_s, u"KODE PERK."_s, 10),
                       ui::Column(u"Nama_perk"_s, u"NAMA PERKIRAAN"_s, 30),
                       ui::Column(u"Keterangan"_s, u"KETERANGAN"_s, 40),
                       ui::Column(u"Sandi_Trans_Id"_s, u"SANDI"_s, 6),
                       ui::Column(u"Debet"_s, u"DEBET"_s, 16, u"#,##0.00"_s),
                       ui::Column(u"Kredit"_s, u"KREDIT"_s, 16, u"#,##0.00"_s),
                       ui::Column(u"Pst"_s, u"POSTING"_s, 8)});
    rows.follow(GList);

    btnPosting = ui::button(this, u"F9 - &Posting"_s, u"btnPosting"_s, [this] { btnPostingClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { closeForm(); });
    btnUnPosting = ui::button(this, u"&UnPosting"_s, u"btnUnPosting"_s, [this] { btnUnPostingClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields.layout());
    layout->addWidget(GList, 1);
    layout->addLayout(ui::buttonBar({btnUnPosting, btnPosting, btnKeluar}));
    keys().bindButtons();
}

TFProsesPosting::~TFProsesPosting()
{
    // The query is a member and goes before the child widgets, which the QWidget base deletes
    // later. The grid must let go of it while it still exists.
    GList->setDataset(nullptr);
}

// Both dates start at the work date, even where the to-date stays hidden, since range() passes its
// value on in either case. The list is loaded after that, as it depends on them.
void TFProsesPosting::FormShow()
{
    dbTanggal->setValue(app::workDate());
    dbTanggal1->setValue(app::workDate());
    const bool super = app::isSuperUser();
    btnUnPosting->setVisible(super);
    lblSd->setVisible(super);
    dbTanggal1->setVisible(super);
    RefreshGrid();
    dbTanggal->setFocus();
}

PostingRange TFProsesPosting::range() const
{
    return postingRange(dbTanggal->value(), dbTanggal1->value(), app::isSuperUser(), app::workDate());
}

void TFProsesPosting::RefreshGrid()
{
    const PostingRange r = range();
    QList.close();
    QList.bind(u"Awal"_s, r.from);
    QList.bind(u"Akhir"_s, r.to);
    // The year comes from the end of the range: from 30 December 2023 to 2 January 2024 binds
    // 2024.
    QList.bind(u"Tahun"_s, r.to.year());
    QList.open();
}

void TFProsesPosting::run(PostingStep step)
{
    // Read once, so the range named in the question is the one that is run, whatever happens to
    // the date fields meanwhile.
    const PostingRange r = range();
    if (!ui::Dialogs::confirm(postingQuestion(step, r)))
        return;
    // A failure reaches the guard with the server's message; the run left
    // nothing posted and the connection in autocommit mode.
    runPosting(app::Dmodul->dbMydac, step, r);
    // The run changes which lines are open, so the list is read again. An exception from
    // runPosting() skips this and the message of success.
    RefreshGrid();
    ui::Dialogs::warning(step == PostingStep::Post ? u"Proses Posting sudah selesai"_s
                                                   : u"Proses UnPosting sudah selesai"_s);
}

void TFProsesPosting::btnPostingClick()
{
    run(PostingStep::Post);
}

void TFProsesPosting::btnUnPostingClick()
{
    // The button shows to super users only; a key cannot reach it either.
    if (app::isSuperUser())
        run(PostingStep::Unpost);
}

} // namespace ledger
