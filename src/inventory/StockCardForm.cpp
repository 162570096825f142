/*
 * Gives the stock card windows their shared item, warehouse and period inputs, and the step that
 * writes a card's closing balance back as stock. The constructor creates the widgets and wires the
 * buttons and keys; filterRows then lays out those same widgets, and both work from the
 * description in cardFilters. Codes are read trimmed from the widgets at each call, while names
 * are looked up in tm_barang and tm_gudang. updateStockPosition displays the card again through
 * the base form before it writes anything.
 */
#include "inventory/StockCardForm.h"

#include "app/Dmodul.h"
#include "inventory/StockCard.h"
#include "masterdata/ListBarang.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Clock.h"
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

namespace inventory {

StockCardForm::StockCardForm(QWidget *parent, const QString &objectName, const QString &caption)
    : output::ReportForm(parent, objectName, caption, output::PeriodRule::Open)
{
    namePeriodBoxes(u"dbTgl1"_s, u"dbTgl2"_s);
    // Creates the widgets behind dbKodeBrg, dbKodeGd and the other pointers, from the full set
    // even for a window that shows the item alone. The lines below use those pointers, so they
    // must stay after it.
    cardFilters<KartuStockFilter>().create(*this);
    ui::typeInCapitals(dbKodeBrg);
    btnKodeBrg->setText(u"..."_s);
    btnKodeBrg->setAutoDefault(false);
    ui::onClicked(btnKodeBrg, [this] { dbKodeBrgCustomDlg(); });
    dbKodeGd->setEditable(true);
    dbKodeGd->setInsertPolicy(QComboBox::NoInsert);
    if (app::Dmodul) {
        db::Query q(app::Dmodul->dbMydac, u"SELECT KodeGd, NamaGd FROM tm_gudang ORDER BY KodeGd"_s);
        q.open();
        // The blank first entry leaves kodeGd() empty, which the card's filter takes as every
        // warehouse.
        dbKodeGd->addItem(QString());
        for (q.first(); !q.eof(); q.next())
            dbKodeGd->addItem(q.field(0).asString(), q.field(1).asString());
    }
    dbKodeGd->setCurrentIndex(0);
    connect(dbKodeGd, &QComboBox::activated, this, ui::guarded([this] { dbKodeGdCloseUp(); }));
    // textEdited fires for typing but not for setEditText, so putting the capitals back does not
    // call this handler again.
    connect(dbKodeGd->lineEdit(), &QLineEdit::textEdited, dbKodeGd, [this](const QString &text) {
        if (text != text.toUpper())
            dbKodeGd->setEditText(text.toUpper());
    });

    keys().bind(Qt::Key_F1, [this] { dbKodeBrgCustomDlg(); });
    keys().bind(Qt::Key_F2, [this] {
        dbKodeGd->setFocus(Qt::OtherFocusReason);
        dbKodeGd->showPopup();
    });
    // Enter moves on only from a code that was found; otherwise EditKodeBrg has already warned and
    // put the focus back in the field.
    keys().bind(Qt::Key_Return, [this] {
        if (EditKodeBrg())
            keys().focusNext();
    }, dbKodeBrg);
}

QString StockCardForm::kodeBrg() const
{
    return dbKodeBrg->text().trimmed();
}

QString StockCardForm::kodeGd() const
{
    return dbKodeGd->currentText().trimmed();
}

QLayout *StockCardForm::filterRows(bool withWarehouseAndPeriod)
{
    ui::FieldGrid filters;
    cardFilters<KartuStockFilter>(withWarehouseAndPeriod).place(*this, filters);
    // The constructor made these widgets too, so those left out of the layout have to be hidden
    // here.
    if (!withWarehouseAndPeriod)
        for (QWidget *w : std::initializer_list<QWidget *>{dbKodeGd, lblNamaGd, dtAwal, dtAkhir, lblSd})
            w->hide();
    return filters.layout();
}

QString StockCardForm::namaBrg(const QString &kode)
{
    db::Query q(app::Dmodul->dbMydac, u"SELECT NamaBrg FROM tm_barang WHERE KodeBrg = :KodeBrg"_s);
    q.bind(u"KodeBrg"_s, kode.trimmed());
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

QString StockCardForm::namaGd(const QString &kode)
{
    if (kode.trimmed().isEmpty())
        return {};
    db::Query q(app::Dmodul->dbMydac, u"SELECT NamaGd FROM tm_gudang WHERE KodeGd = :KodeGd"_s);
    q.bind(u"KodeGd"_s, kode.trimmed());
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

void StockCardForm::dbKodeBrgCustomDlg()
{
    if (!dbKodeBrg->isEnabled())
        return;
    masterdata::TFlistBarang list(this);
    list.showModal();
    if (!list.KodeBrg.isEmpty()) {
        dbKodeBrg->setText(list.KodeBrg);
        lblNamaBrg->setText(list.NamaBrg);
        // Checked like a typed code, so the field and the name end up showing what tm_barang
        // holds.
        EditKodeBrg();
    }
    dbKodeBrg->setFocus(Qt::OtherFocusReason);
}

bool StockCardForm::EditKodeBrg()
{
    const QString code = kodeBrg();
    db::Query q(app::Dmodul->dbMydac, u"SELECT KodeBrg, NamaBrg FROM tm_barang WHERE KodeBrg = :KodeBrg"_s);
    q.bind(u"KodeBrg"_s, code);
    q.open();
    if (q.isEmpty()) {
        ui::Dialogs::warning(u"Kode Barang "_s + code + u" Tidak Ada ..!"_s);
        lblNamaBrg->clear();
        dbKodeBrg->setFocus(Qt::OtherFocusReason);
        return false;
    }
    dbKodeBrg->setText(q.field(0).asString());
    lblNamaBrg->setText(q.field(1).asString());
    return true;
}

void StockCardForm::dbKodeGdCloseUp()
{
    lblNamaGd->setText(namaGd(kodeGd()));
}

bool StockCardForm::requireItem(const QString &message)
{
    if (!kodeBrg().isEmpty())
        return true;
    ui::Dialogs::warning(message);
    dbKodeBrg->setFocus(Qt::OtherFocusReason);
    return false;
}

void StockCardForm::updateStockPosition(const QString &shownBrg, const QDate &shownTo, const db::Currency &closing)
{
    if (kodeBrg().isEmpty()) {
        ui::Dialogs::warning(u"Kode Barang Tidak Boleh Kosong!"_s);
        return;
    }
    if (kodeGd().isEmpty()) {
        ui::Dialogs::warning(u"Kode Gudang Tidak Boleh Kosong!"_s);
        return;
    }
    // shownBrg, shownTo and closing are references to the member's own record, which this display
    // refreshes, so the tests below see the new card. Passed by value they would still describe
    // the card shown before the click.
    btnDisplayClick();
    // Without a displayed card of the item now in the field there is no balance to write, so it
    // stops here.
    if (!isDisplayed() || shownBrg != kodeBrg())
        return;
    // A card that ends earlier gives the balance of a past day, which must not replace the present
    // stock. A card without an end date counts as running to today.
    if (!cardRunsToPresent(shownTo, ui::Clock::today())) {
        ui::Dialogs::information(u"Kartu Stock tidak sampai hari ini, posisi stock tidak diupdate ..!"_s);
        return;
    }
    writeStockAkhir(app::Dmodul->dbMydac, shownBrg, kodeGd(), closing);
    ui::Dialogs::information(u"Update Stock Selesai"_s);
}

} // namespace inventory
