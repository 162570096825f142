#include "wholesale/KartuPiutang.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "masterdata/FilterPicks.h"
#include "output/ReportFilter.h"
#include "output/ZoralExport.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/report/Engine.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace wholesale {

namespace {


// The customers' card: printed on the layout of its "Template" row.
const trade::PartnerCardSide &customerCard()
{
    static const trade::PartnerCardSide side{
        u"FPrintKartuPiutang"_s,
        u"Laporan Kartu Piutang"_s,
        u"tm_customer"_s,
        u"KodeCust"_s,
        u"NamaCust"_s,
        {u"btnKodeCust"_s, u"lNamaCustomer"_s, masterdata::pickCustomerInto},
        u"Kode Customer harus diisi"_s,
        u"Customer"_s,
        {806, u"LapKartuPiutang"_s, u"LapKartuPiutang"_s},
        {
            {u"Tanggal"_s, u"Tanggal"_s, 12, u"dd mmm yyyy"_s},
            {u"Kode"_s, u"Kode"_s, 18},
            {u"Ref"_s, u"Ref"_s, 16},
            {u"NoBukti"_s, u"NoBukti"_s, 16},
            {u"Termin"_s, u"Termin"_s, 6},
            {u"Divisi"_s, u"Divisi"_s, 12},
            {u"UmurLunas"_s, u"Umur Lunas"_s, 10},
            {u"UmurNotaKhusus"_s, u"UmurNota"_s, 8},
            {u"Debet"_s, u"Debet"_s, 14, u"#,##0"_s},
            {u"Kredit"_s, u"Kredit"_s, 14, u"#,##0"_s},
            {u"Saldo"_s, u"Saldo"_s, 14, u"#,##0"_s},
            {u"PlafonLimit"_s, u"Plafon Transaksi"_s, 14, u"#,##0"_s},
            {u"SaldoPlafon"_s, u"Saldo Plafon"_s, 14, u"#,##0"_s},
            {u"PlafonLimitSekarang"_s, u"Plafon Sekarang"_s, 14, u"#,##0"_s},
        },
        {u"Tanggal"_s, u"Kode"_s, u"Ref"_s, u"NoBukti"_s, u"Termin"_s, u"Divisi"_s, u"UmurLunas"_s, u"Debet"_s,
         u"Kredit"_s, u"Saldo"_s, u"Urut"_s},
    };
    return side;
}

// The customer (typed in capitals; "...", F1 and the name beside it are the
// form's, which checks the code) and the division, counted while shown.
const output::ReportFilter<TFPrintKartuPiutang, ReceivablesCardFilter> &cardFilters()
{
    using W = TFPrintKartuPiutang;
    using F = ReceivablesCardFilter;
    static const output::ReportFilter<W, F> d = output::ReportFilter<W, F>()
                                                    .text(u"Customer"_s, u"dbKodeCust"_s, 11, &W::dbKodeCust, &F::kodeCust)
                                                    .capitals()
                                                    .trimmed()
                                                    .with(&W::btnKodeCust)
                                                    .with(&W::lNamaCustomer)
                                                    .choice(u"Divisi"_s, u"dbDivisiJual"_s, &W::dbDivisiJual, &F::divisi)
                                                    .wide(16)
                                                    .trimmed()
                                                    .whenShown()
                                                    .captionFollows();
    return d;
}

} // namespace

TFPrintKartuPiutang::TFPrintKartuPiutang(QWidget *parent) : trade::PartnerCardForm(customerCard(), parent)
{
    trade::defineCardFields(dmdData);

    cardFilters().create(*this);
    makePartnerWidgets(dbKodeCust, btnKodeCust, lNamaCustomer);
    finishForm([this](ui::FieldGrid &filters) {
        cardFilters().place(*this, filters);
        lblDivisiJual = filters.captionAt(1, 0); // shown and hidden with its box
    });
    loadDivisions();
}

void TFPrintKartuPiutang::showFor(QWidget *parent, const QString &kodeCust, const QString &namaCust)
{
    TFPrintKartuPiutang card(parent);
    card.showFilledFor(kodeCust, namaCust);
}

void TFPrintKartuPiutang::loadDivisions()
{
    const QString kept = dbDivisiJual->currentText();
    m_divisions = trade::branchDivisions(app::Dmodul->dbMydac);
    dbDivisiJual->clear();
    dbDivisiJual->addItem(QString());
    for (const trade::BranchDivision &d : m_divisions)
        dbDivisiJual->addItem(d.cabang);
    dbDivisiJual->setCurrentText(kept);
    const int at = dbDivisiJual->findText(kept, Qt::MatchFixedString);
    dbDivisiJual->setCurrentIndex(at < 0 ? 0 : at);
    dbDivisiJual->setVisible(!m_divisions.empty());
}

void TFPrintKartuPiutang::showEvent(QShowEvent *event)
{
    output::ReportDialog::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    dbDivisiJual->setVisible(!m_divisions.empty());
}

ReceivablesCardFilter TFPrintKartuPiutang::filter() const
{
    return cardFilters().read(*this);
}

void TFPrintKartuPiutang::EditKodeCust()
{
    if (masterdata::lookUpCustomer(dbKodeCust, lNamaCustomer))
        keys().focusNext();
}

void TFPrintKartuPiutang::fill(const QString &orderBy)
{
    const ReceivablesCardFilter f = filter();
    const trade::CardOptions options{m_divisions, !f.divisi.isEmpty(), ui::Clock::now(), orderBy};
    trade::readCard(app::Dmodul->dbMydac, f.kodeCust, f.divisi, options, dmdData);
    if (!dmdData.isEmpty())
        dmdData.last();
}

void TFPrintKartuPiutang::openResults()
{
    loadDivisions();
    trade::PartnerCardForm::openResults();
}

void TFPrintKartuPiutang::filled(const QString &code)
{
    trade::recountReceivables(app::Dmodul->dbMydac, {code});
}

QString TFPrintKartuPiutang::cardCode() const
{
    return filter().kodeCust;
}

report::Layout TFPrintKartuPiutang::layout() const
{
    return layoutOf(0);
}

} // namespace wholesale
