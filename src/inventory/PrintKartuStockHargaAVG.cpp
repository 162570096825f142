/*
 * Shows the stock card of one item with its average cost and can store the last cost shown.
 * openResults lets server procedures fill the session's table tr_kartuStock, which QKartu then
 * reads for both grid and report. Emptying, filling and reading must keep that order and use the
 * same connection, because the table belongs to the session. The update button displays the card
 * anew, then passes the document number and cost of its last row to updateHpp.
 */
#include "inventory/PrintKartuStockHargaAVG.h"

#include "app/Dmodul.h"
#include "inventory/StockCard.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/report/Engine.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"

#include <QColor>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace inventory {

TFPrintKartuStockHargaAVG::TFPrintKartuStockHargaAVG(QWidget *parent)
    : StockCardForm(parent, u"FPrintKartuStockHargaAVG"_s, u"Laporan Kartu Stock HargaAVG"_s),
      QKartu(app::Dmodul->dbMydac)
{
    m_report = addReport({0, {}, u"LapKartuStockAVG"_s, &QKartu, false, true});
    btnCetak = addPrintButton(u"F8 - &Cetak"_s, u"btnCetak"_s, m_report);
    btn1 = addDesignButton(u"1"_s, u"btn1"_s, m_report);
    XPButton1 = ui::button(this, u"Update HPP"_s, u"XPButton1"_s, [this] { XPButton1Click(); });

    GridData = ui::make<ui::DbGrid>(this, u"GridData"_s);
    GridData->setDataset(&QKartu);
    // The cost columns on silver, the running stock in bold.
    const ui::RowStyleRule silver = [](const db::Dataset &, int) {
        // The row is ignored, so the style covers the whole column.
        ui::RowStyle s;
        s.background = QColor(Qt::lightGray);
        return s;
    };
    const ui::RowStyleRule bold = [](const db::Dataset &, int) {
        ui::RowStyle s;
        s.bold = true;
        return s;
    };
    GridData->setColumns({
        {u"KodeGD"_s, u"KodeGD"_s, 6},
        {u"TglTransaksi"_s, u"Tanggal"_s, 10, u"dd/mm/yyyy"_s},
        {u"Keterangan"_s, u"Keterangan"_s, 40},
        {u"NoBukti"_s, u"NoBukti"_s, 16},
        {u"Debet"_s, u"Debet"_s, 12, u"#,##0.00"_s},
        {u"Kredit"_s, u"Kredit"_s, 12, u"#,##0.00"_s},
        ui::Column(u"SaldoStock"_s, u"Saldo Stock"_s, 12, u"#,##0.00"_s).styled(bold),
        ui::Column(u"HargaAVG"_s, u"Harga AVG"_s, 16, u"#,##0.00"_s).styled(silver),
        ui::Column(u"TotalHargaAVG"_s, u"Total HargaAVG"_s, 20, u"#,##0.00"_s).styled(silver),
    });

    auto *filterBox = new QHBoxLayout;
    filterBox->addLayout(filterRows());
    filterBox->addWidget(XPButton1, 0, Qt::AlignTop);
    finishLayout(filterBox, {GridData});
}

TFPrintKartuStockHargaAVG::~TFPrintKartuStockHargaAVG()
{
    // QKartu goes before the grid does, so the link between them is cut here.
    GridData->setDataset(nullptr);
}

// The item is set before the display, which needs it; the filters are locked afterwards, so the
// dialog stays on this one card.
void TFPrintKartuStockHargaAVG::showFor(QWidget *parent, const QString &kodeBrg)
{
    ui::MdiFormDialog dialog(parent, new TFPrintKartuStockHargaAVG);
    dialog.setWindowTitle(u"Laporan Kartu Stock HargaAVG"_s);
    auto &card = dialog.form<TFPrintKartuStockHargaAVG>();
    card.dbKodeBrg->setText(kodeBrg);
    card.btnDisplayClick();
    card.dbKodeBrg->setEnabled(false);
    card.btnKodeBrg->setEnabled(false);
    card.dbKodeGd->setEnabled(false);
    dialog.showModal();
}

void TFPrintKartuStockHargaAVG::openResults()
{
    db::Connection &c = app::Dmodul->dbMydac;
    db::Query q(c);
    // The session's own card table, emptied (made first when this is the
    // session's first card): the shared table of that name is never written.
    q.exec(u"CALL stk_KartuStockKosong()"_s);
    if (!requireItem(u"KodeBrg tidak boleh kosong!"_s))
        return;
    // Both dates ten years ahead: every movement is on the card.
    const QString dates = u"DATE(DATE_ADD(NOW(), INTERVAL 10 YEAR)), DATE(DATE_ADD(NOW(), INTERVAL 10 YEAR))"_s;
    // An empty warehouse box selects the procedure that takes the item alone. KodeGd is bound
    // below in either case, though only the second statement names it.
    q.setSql(kodeGd().isEmpty() ? u"CALL tr_kartuStock(:KodeBrg, "_s + dates + u')'
                                : u"CALL tr_kartuStockGD(:KodeBrg, :KodeGd, "_s + dates + u')');
    q.bind(u"KodeBrg"_s, kodeBrg());
    q.bind(u"KodeGd"_s, kodeGd());
    q.exec();
    // The statement text is the same for every card, so the query has to be closed and opened
    // again to fetch the rows just computed.
    QKartu.close();
    QKartu.setSql(u"SELECT * FROM tr_kartuStock"_s);
    QKartu.open();
    QKartu.last();
    // The end date stays empty because this card has no period to choose.
    m_shown = {kodeBrg(), u" - "_s + namaBrg(kodeBrg()), namaGd(kodeGd()), {}};
}

void TFPrintKartuStockHargaAVG::XPButton1Click()
{
    // Computes the card afresh, so the cost stored comes from the movements as they are now, not
    // from a card left open for a while.
    btnDisplayClick();
    // Without rows there is no last cost to hand over, so the update ends here.
    if (!QKartu.isActive() || QKartu.isEmpty() || m_shown.kodeBrg.isEmpty())
        return;
    // The cost after the final movement is the one that counts: rows showing 1 000 and then 1 100
    // hand over 1 100, with the document number of that same row.
    QKartu.last();
    const QString noBukti = QKartu.field(u"NoBukti"_s).asString();
    const db::Currency cost = QKartu.field(u"HargaAVG"_s).asCurrency();
    try {
        // Success is reported only for Done; any other result shows no message from here. A
        // database error in the update is caught below and shown with its text, while the display
        // above runs outside this try.
        if (updateHpp(app::Dmodul->dbMydac, m_shown.kodeBrg, noBukti, cost) == HppUpdate::Done)
            ui::Dialogs::information(u"Proses Update HPP sukses"_s);
    } catch (const db::Error &e) {
        ui::Dialogs::error(u"Proses Update HPP gagal!\n\n"_s + e.message());
    }
}

void TFPrintKartuStockHargaAVG::fillReportData(int, report::Data &data) const
{
    data.setPipeline(u"main"_s, QKartu);
    // The heading comes from the card shown, so changed filter boxes do not alter the print.
    m_shown.setHeading(data);
}

} // namespace inventory
