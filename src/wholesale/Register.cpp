/*
 * Registers the forms of this namespace under their class names, and separately opens a
 * receivables card for a given customer. The two functions share no state: openReceivablesCard()
 * does not go through the registry but builds the card itself, fills it, displays it and waits
 * until it is closed.
 */
#include "wholesale/Register.h"

#include "app/FormRegistry.h"
#include "wholesale/EvaluasiPiutang.h"
#include "wholesale/KartuPiutang.h"
#include "wholesale/LapBayarJual.h"
#include "wholesale/LapJualGrosir.h"
#include "wholesale/LapKunjungan.h"
#include "wholesale/LapLebihBayar.h"
#include "wholesale/LapProdukFokus.h"
#include "wholesale/LapReturJual.h"
#include "wholesale/LapSO.h"
#include "wholesale/LapTagihanSales.h"
#include "wholesale/PosisiPiutang.h"
#include "wholesale/RencanaKunjungan.h"
#include "wholesale/TransBayarJualNew.h"
#include "wholesale/TransJualGrosir.h"
#include "wholesale/TransReturJual.h"
#include "wholesale/TransSalesOrder.h"
#include "wholesale/UmurPiutang.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace wholesale {

void openReceivablesCard(const QString &kodeCust, const QString &divisi, const QString &namaCust)
{
    // The card lives on the stack without a parent; showModal() must return before it goes out of
    // scope.
    TFPrintKartuPiutang card;
    card.dbKodeCust->setText(kodeCust);
    // MatchFixedString compares the whole text and ignores case, so "grosir" finds "GROSIR" but
    // "gro" does not. An unknown division gives -1 and falls back to entry 0.
    const int at = card.dbDivisiJual->findText(divisi, Qt::MatchFixedString);
    card.dbDivisiJual->setCurrentIndex(at < 0 ? 0 : at);
    card.lNamaCustomer->setText(namaCust);
    card.btnDisplayClick();
    card.showModal();
}

// Each text repeats the class name exactly, including the small f in names such as TfRKS. Three
// reports are registered with addModal(), the other forms with addChild().
void registerForms()
{
    app::FormRegistry::addChild<TFLapSO>(u"TFLapSO"_s);
    app::FormRegistry::addChild<TFTransSalesOrder>(u"TFTransSalesOrder"_s);
    app::FormRegistry::addChild<TFTransReturJual>(u"TFTransReturJual"_s);
    app::FormRegistry::addChild<TFTransBayarJualNew>(u"TFTransBayarJualNew"_s);
    app::FormRegistry::addChild<TFTransJualGrosir>(u"TFTransJualGrosir"_s);
    // reports
    app::FormRegistry::addChild<TFBrowseBayarJual>(u"TFBrowseBayarJual"_s);
    app::FormRegistry::addChild<TFBrowsePenjualan>(u"TFBrowsePenjualan"_s);
    app::FormRegistry::addChild<TFLapLebihBayarBeli>(u"TFLapLebihBayarBeli"_s);
    app::FormRegistry::addChild<TFLapLebihBayarJual>(u"TFLapLebihBayarJual"_s);
    app::FormRegistry::addChild<TFLapReturJual>(u"TFLapReturJual"_s);
    app::FormRegistry::addModal<TfLapProdukFokus>(u"TfLapProdukFokus"_s);

    // Receivables reports.
    app::FormRegistry::addModal<TFPrintKartuPiutang>(u"TFPrintKartuPiutang"_s);
    app::FormRegistry::addModal<TFPrintPosisiPiutang>(u"TFPrintPosisiPiutang"_s);
    app::FormRegistry::addChild<TFPrintPosisiPiutangPeriode>(u"TFPrintPosisiPiutangPeriode"_s);
    app::FormRegistry::addChild<TFUmurPiutang>(u"TFUmurPiutang"_s);
    app::FormRegistry::addChild<TfLapRangkumanEvaluasiPiutang>(u"TfLapRangkumanEvaluasiPiutang"_s);
    app::FormRegistry::addChild<TfRKS>(u"TfRKS"_s);
    app::FormRegistry::addChild<TfLapEvaluasiPiutang>(u"TfLapEvaluasiPiutang"_s);
    app::FormRegistry::addChild<TfLapRKS>(u"TfLapRKS"_s);
}

} // namespace wholesale
