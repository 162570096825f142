/*
 * Keeps unfinished sales in tr_savetmp and runs the dialog that picks one up again or deletes it.
 * park claims a key by inserting the first line, adds the rest under it and commits; load and
 * remove then work on that key. The dialog shows one row per key in m_master and the lines of the
 * current key in m_detil, which it rereads as the current row moves. Applying only hands the key
 * back through NoPending and Pilih, so loading the lines and removing the held sale are left to
 * the caller.
 */
#include "trade/RetailSwalayanTmp.h"

#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace trade {

namespace HeldSales {

namespace {

// MySQL's error code for a duplicate key; park takes it as "key already in use" and tries the next
// suffix, while other errors go on to the caller.
constexpr int kDuplicateKey = 1062;
// A second parking in the same second takes the key with one of these after
// it (the key column holds one character more than the moment).
const QString kSuffixes = u"123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s;

// tr_savetmp kept in HeldLines; the key, the moment and the cashier are
// given beside a line.
VELMORA_RECORD_TABLE(SaveTmp, HeldLine, u"tr_savetmp"_s, {
    {u"NoJualR"_s, FieldType::String, 11, Column::Key},
    {u"ItemJual"_s, &Row::itemJual, 0, Column::Key},
    {u"KodeBrg"_s, &Row::kodeBrg, 20},
    {u"NamaBrg"_s, &Row::namaBrg, 50},
    {u"KodeGd"_s, &Row::kodeGd, 5},
    {u"Harga"_s, &Row::harga},
    {u"HargaAvg"_s, &Row::hargaAvg},
    {u"Satuan"_s, &Row::satuan, 10},
    {u"Disc"_s, FieldType::Currency, &Row::disc},
    {u"DiscPersen"_s, &Row::discPersen},
    {u"Konv"_s, &Row::konv},
    {u"Jml"_s, &Row::jml},
    {u"Jam"_s, FieldType::DateTime},
    {u"kasir"_s, &Row::kasir, 10},
    {u"priceedits"_s, FieldType::String, 1, Column::ReadOnly},
    {u"cashr"_s, FieldType::Integer, 0, Column::ReadOnly},
});

// The key, item number, time and cashier come from the arguments, not from the line, so all lines
// of one parking agree on them whatever the HeldLine held before.
void insertLine(db::Connection &c, const QString &key, int itemJual, const HeldLine &l, const QString &kasir,
                const QDateTime &now)
{
    SaveTmp().insert(c, SaveTmp().valuesOf(l, {{u"NoJualR"_s, key}, {u"ItemJual"_s, itemJual}, {u"Jam"_s, now},
                                               {u"kasir"_s, kasir}}));
}

} // namespace

// 5 March, 14:07:09 gives "0305140709". The hours run to 23, so morning and evening differ, but
// the same second of another year gives the same key; park then adds a suffix if the older sale is
// still held.
QString keyAt(const QDateTime &moment)
{
    return moment.toString(u"MMddhhmmss"_s);
}

QString park(db::Connection &connection, const std::vector<HeldLine> &lines, const QString &kasir,
             const QDateTime &now)
{
    if (lines.empty())
        return {};
    // The milliseconds are cut off, so Jam holds exactly the second that the key spells:
    // 14:07:09.640 is stored as 14:07:09.
    const QDateTime moment = now.addMSecs(-now.time().msec());
    const QString base = keyAt(moment);
    db::Transaction tx(connection);
    // The first line claims the key: the table's key (NoJualR, ItemJual)
    // refuses a second ItemJual 1 under the same key, also while the other
    // desk's parking is not yet committed (the insert waits for it).
    QString key = base;
    // The bare key is tried first, then base + "1", base + "2" and so on up to "Z". That makes 36
    // tries with the 35 suffixes; a duplicate on the last one is thrown to the caller.
    for (int attempt = 0;; ++attempt) {
        try {
            insertLine(connection, key, 1, lines.front(), kasir, moment);
            break;
        } catch (const db::Error &e) {
            if (e.code() != kDuplicateKey || attempt >= kSuffixes.size())
                throw;
            key = base + kSuffixes.at(attempt);
        }
    }
    // Item 1 is already stored by the loop above, so this starts at index 1, which becomes
    // ItemJual 2. The commit follows the last line, so an insert that throws leaves before
    // anything is committed.
    for (size_t i = 1; i < lines.size(); ++i)
        insertLine(connection, key, int(i) + 1, lines[i], kasir, moment);
    tx.commit();
    return key;
}

QString park(db::Connection &connection, db::Dataset &lines, const QString &kasir, const QDateTime &now)
{
    std::vector<HeldLine> held;
    for (int row = 0; row < lines.recordCount(); ++row) {
        HeldLine l;
        SaveTmp().readRow(lines, row, l);
        // Skipped lines leave no gap, because the other park numbers what is left: with the second
        // of three lines blank, the first and third are stored as items 1 and 2. If no line is
        // left, the returned key is empty.
        if (l.kodeBrg.trimmed().isEmpty())
            continue;
        held.push_back(l);
    }
    return park(connection, held, kasir, now);
}

std::vector<HeldLine> load(db::Connection &connection, const QString &key)
{
    if (key.isEmpty())
        return {};
    return SaveTmp().loadAll(connection, {key});
}

void remove(db::Connection &connection, const QString &key)
{
    if (key.isEmpty())
        return;
    // The whole key is compared, so removing "0305140709" leaves a sale parked as "03051407091"
    // alone.
    db::Query q(connection, u"DELETE FROM tr_savetmp WHERE NoJualR = :NoJualR"_s);
    q.bind(u"NoJualR"_s, key);
    q.exec();
}

} // namespace HeldSales

TFRetailSwalayanTmp::TFRetailSwalayanTmp(QWidget *parent) : ui::ModalForm(parent)
{
    setObjectName(u"FRetailSwalayanTmp"_s);
    setWindowTitle(u"Load Pending Penjualan"_s);

    GridMaster = ui::make<ui::DbGrid>(this, u"GridMaster"_s);
    GridDetil = ui::make<ui::DbGrid>(this, u"GridDetil"_s);
    btnApply = ui::button(this, u"F3 - &Apply"_s, u"btnApply"_s, [this] { btnApplyClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { reject(); });
    XPButton1 = ui::button(this, u"&Hapus"_s, u"XPButton1"_s, [this] { XPButton1Click(); });

    auto *grids = new QHBoxLayout;
    grids->addWidget(GridMaster, 1);
    grids->addWidget(GridDetil, 4);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grids);
    layout->addLayout(ui::buttonBar({btnApply, btnKeluar, XPButton1}));
    keys().bindButtons();
    connect(GridMaster, &ui::DbGrid::chosen, this, [this] { ui::runGuarded([this] { btnApplyClick(); }); });
    // Registered before the first RefreshGrid; from here on a change of the current row in
    // m_master arrives in currentRowChanged.
    m_master.addObserver(this);
    resize(760, 420);
    RefreshGrid();
}

TFRetailSwalayanTmp::~TFRetailSwalayanTmp()
{
    m_master.removeObserver(this);
}

// The row number is not needed, since refreshDetil asks m_master for the current key itself.
void TFRetailSwalayanTmp::currentRowChanged(int)
{
    ui::runGuarded([this] { refreshDetil(); });
}

void TFRetailSwalayanTmp::RefreshGrid()
{
    db::Query q(app::Dmodul->dbMydac,
                u"SELECT NoJualR FROM tr_savetmp GROUP BY NoJualR ORDER BY NoJualR"_s);
    q.open();
    m_master.loadFrom(q);
    GridMaster->setDataset(&m_master);
    GridMaster->setColumns({{u"NoJualR"_s, u"No Pending"_s, 12}});
    refreshDetil();
}

void TFRetailSwalayanTmp::refreshDetil()
{
    // The query also runs when the list is empty, with an empty key that park never writes, so the
    // lines of a sale just deleted do not stay on screen.
    db::Query q(app::Dmodul->dbMydac,
                u"SELECT KodeBrg, NamaBrg, Jml, Satuan, Harga, DiscPersen, kasir FROM tr_savetmp"
                " WHERE NoJualR = :NoJualR ORDER BY ItemJual"_s);
    q.bind(u"NoJualR"_s, m_master.isEmpty() ? QString() : m_master.field(u"NoJualR"_s).asString());
    q.open();
    m_detil.loadFrom(q);
    // Only the first call attaches the dataset and sets up the columns; later calls just exchange
    // the rows.
    if (GridDetil->dataset() != &m_detil) {
        GridDetil->setDataset(&m_detil);
        GridDetil->setColumns({{u"KodeBrg"_s, u"KodeBrg"_s, 13},
                               {u"NamaBrg"_s, u"NamaBrg"_s, 32},
                               {u"Jml"_s, u"Jml"_s, 4, u"#,##0"_s},
                               {u"Satuan"_s, u"Satuan"_s, 6},
                               {u"Harga"_s, u"Harga"_s, 10, u"#,##0"_s},
                               {u"DiscPersen"_s, u"Disc %"_s, 7, u"#,##0.00"_s},
                               {u"kasir"_s, u"Kasir"_s, 8}});
    }
}

void TFRetailSwalayanTmp::btnApplyClick()
{
    if (m_master.isEmpty())
        return;
    NoPending = m_master.field(u"NoJualR"_s).asString();
    Pilih = true;
    accept();
}

void TFRetailSwalayanTmp::XPButton1Click()
{
    if (m_master.isEmpty())
        return;
    const QString key = m_master.field(u"NoJualR"_s).asString();
    if (!ui::Dialogs::confirm(u"Yakin Hapus Pending Penjualan, No : '%1'..?"_s.arg(key), {}, ui::Buttons::OkCancel))
        return;
    // HeldSales::remove opens no transaction, so the dialog brings its own and commits it before
    // the list is read again.
    db::Transaction tx(app::Dmodul->dbMydac);
    HeldSales::remove(app::Dmodul->dbMydac, key);
    tx.commit();
    RefreshGrid();
}

} // namespace trade
