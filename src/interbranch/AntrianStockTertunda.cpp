/*
 * Shows the queue rows that app::setAsideStatement() selects in one grid and lets the user retry
 * the current row. FormShow starts a display at once, since the form has no period to choose
 * first. openResults and closeResults are the hooks through which the base form runs the query. A
 * retry goes through app::applyAgain and then starts another display, so the grid follows the
 * queue.
 */
#include "interbranch/AntrianStockTertunda.h"

#include "app/AntrianStock.h"
#include "app/Dmodul.h"
#include "platform/Error.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace interbranch {

TfAntrianStockTertunda::TfAntrianStockTertunda(QWidget *parent)
    : output::ReportForm(parent, u"FAntrianStockTertunda"_s, u"Antrian Stock Tertunda"_s, output::PeriodRule::Open),
      QAntrian(app::Dmodul->dbMydac)
{
    setOpenMaximized(true);
    withoutPeriod();
    gbDesign->hide();
    btnTerapkan = addButton(u"F5 - &Terapkan Ulang"_s, u"btnTerapkan"_s, [this] { btnTerapkanClick(); });

    dbgAntrian = ui::make<ui::DbGrid>(this, u"dbgAntrian"_s);
    dbgAntrian->setDataset(&QAntrian);
    dbgAntrian->setColumns({{u"Dokumen"_s, u"Dokumen"_s, 14},
                            {u"TglBuat"_s, u"Tgl Antri"_s, 16, u"dd/mm/yyyy hh:nn"_s},
                            {u"TglTunda"_s, u"Tgl Tertunda"_s, 16, u"dd/mm/yyyy hh:nn"_s},
                            {u"AlasanTunda"_s, u"Alasan"_s, 80}});
    finishLayout(new QGridLayout, {dbgAntrian});
}

TfAntrianStockTertunda::~TfAntrianStockTertunda()
{
    // QAntrian is a member and is destroyed before the base class deletes its child widgets, so
    // the grid must let go of it here or it would keep a pointer to a dead dataset.
    dbgAntrian->setDataset(nullptr);
}

void TfAntrianStockTertunda::FormShow()
{
    btnDisplayClick();
}

void TfAntrianStockTertunda::openResults()
{
    QAntrian.close();
    QAntrian.setSql(app::setAsideStatement());
    QAntrian.open();
}

void TfAntrianStockTertunda::closeResults()
{
    QAntrian.close();
}

void TfAntrianStockTertunda::btnTerapkanClick()
{
    // Without an open result and a current row there is no ID to send.
    if (!QAntrian.isActive() || QAntrian.isEmpty())
        return;
    // Both values are copied before the list is read again, so the messages below still name the
    // row the user confirmed.
    const qint64 id = QAntrian.field(u"ID"_s).asInteger();
    const QString document = QAntrian.field(u"Dokumen"_s).asString();
    if (!ui::Dialogs::confirm(u"Terapkan ulang stock "_s + document + u" ..?"_s))
        return;
    try {
        app::applyAgain(app::Dmodul->dbMydac, id);
    } catch (const platform::Error &e) {
        // The row stays set aside; the server says why.
        ui::Dialogs::error(u"Stock "_s + document + u" belum dapat diterapkan ..!\n"_s + e.message());
        btnDisplayClick();
        return;
    }
    ui::Dialogs::information(u"Stock "_s + document + u" berhasil diterapkan."_s);
    btnDisplayClick();
}

} // namespace interbranch
