/*
 * Supplies the print, the grid and the stock position update for cards with a running balance,
 * working from rows and a record of the last display that the derived form fills in.
 */
#include "inventory/BalanceCardForm.h"

#include "inventory/StockCard.h"
#include "platform/db/Dataset.h"
#include "platform/report/Engine.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Guard.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace inventory {

// The dataset belongs to the derived form and is not yet constructed while this runs, so only its
// address and reference may be taken here. GridData stays null until makeCardGrid is called.
BalanceCardForm::BalanceCardForm(QWidget *parent, const QString &objectName, const QString &caption,
                                 db::Dataset &rows)
    : StockCardForm(parent, objectName, caption), m_rows(rows)
{
    m_report = addReport({0, {}, u"LapKartuStock"_s, &rows, true, true});
    btnCetak = addPrintButton(u"F8 - &Cetak"_s, u"btnCetak"_s, m_report);
    btn1 = addDesignButton(u"1"_s, u"btn1"_s, m_report);
    btnUpdatePosisi = ui::button(this, u"Update Posisi Stock"_s, u"btnUpdatePosisi"_s, [this] { btnUpdatePosisiClick(); });
}

void BalanceCardForm::makeCardGrid(std::vector<ui::Column> leading)
{
    leading.insert(leading.end(), {
        ui::Column(u"NoBukti"_s, u"No"_s, 16).grouped(u"No Bukti"_s),
        ui::Column(u"ItemBukti"_s, u"Item"_s, 5).grouped(u"No Bukti"_s),
        {u"Debet"_s, u"Debet"_s, 12, u"#,##0.00"_s},
        {u"Kredit"_s, u"Kredit"_s, 12, u"#,##0.00"_s},
        {u"Saldo"_s, u"Saldo"_s, 12, u"#,##0.00"_s},
    });
    GridData = addGrid(u"GridData"_s, &m_rows, std::move(leading));
}

// Item, end date and balance all come from the last recorded display, so they belong together even
// if the filters were edited since.
void BalanceCardForm::btnUpdatePosisiClick()
{
    updateStockPosition(m_shown.kodeBrg, m_shown.to, m_closing);
}

void BalanceCardForm::fillReportData(int, report::Data &data) const
{
    data.setPipeline(u"main"_s, m_rows);
    m_shown.setHeading(data);
}

QString BalanceCardForm::periodText(const QDate &from, const QDate &to) const
{
    return cardPeriodLabel(from, to);
}

} // namespace inventory
