/*
 * Supplies the generic code-and-name master form with what is particular to salespeople: the
 * table, its queries and texts, an area field and an export. The user's own area runs through all
 * of it: it filters the grid and the loading of a record, and narrows the areas offered. The area
 * list is read late, on the first drop-down or when a record with an area is loaded, and showArea
 * then selects the record's value in it.
 */
#include "masterdata/MasterSales.h"

#include "app/Dmodul.h"
#include "app/SetupTable.h"
#include "masterdata/ListSales.h"
#include "masterdata/PrintMaster.h"
#include "output/ZoralExport.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace masterdata {

VELMORA_COLUMN_TABLE(Sales, u"tm_sales"_s, {
    {u"KodeSales"_s, FieldType::String, 10, Column::Key},
    {u"NamaSales"_s, FieldType::String, 50},
    {u"Keterangan"_s, FieldType::String, 100},
    {u"Area"_s, FieldType::String, 9},
    {u"Aktif"_s, FieldType::String, 1},
});

namespace {

const QString kArea = u"Area"_s;

KodeMember sales()
{
    KodeMember m;
    m.objectName = u"FMasterSales"_s;
    m.caption = u"Master Sales"_s;
    m.table = &Sales();
    m.keyColumn = u"KodeSales"_s;
    m.nameColumn = u"NamaSales"_s;
    m.maskSubgroup = u"Kodesales"_s;
    m.codeNoun = u"Kode Sales"_s;
    // The area is bound by bindFilter. A user whose area is empty meets the second condition for
    // every row and sees all of them; a user with area A1 sees only rows of A1. loadSql has the
    // same condition, so a code of another area is not found by typing it either.
    m.gridSql = u"select kodesales,namasales,keterangan,area,aktif from tm_sales where (area=:area or :area=\"\")"_s;
    m.gridColumns = {{u"kodesales"_s, u"Kode"_s, 10},
                     {u"namasales"_s, u"Nama"_s, 40},
                     {u"area"_s, u"Area"_s, 10},
                     {u"keterangan"_s, u"Keterangan"_s, 50},
                     {u"aktif"_s, u"Aktif"_s, 6}};
    m.loadSql = u"Select * from tm_sales where (area=:area or :area=\"\") and kodesales=:kode"_s;
    m.editQuestion = [](const QString &code) { return u"Edit Sales "_s + code + u"..?"_s; };
    m.deleteQuestion = [](const QString &quoted) { return u"Yakin Hapus Sales "_s + quoted + u"..?"_s; };
    return m;
}

// Reads its rows the first time it drops down.
class AreaCombo : public ui::LookupCombo {
public:
    using ui::LookupCombo::LookupCombo;
    // Called before each opening, not just the first; fillAreas itself returns at once when the
    // list is already there.
    std::function<void()> beforePopup;

    void showPopup() override
    {
        if (beforePopup)
            beforePopup();
        ui::LookupCombo::showPopup();
    }
};

QString userArea()
{
    return app::mainFields().Area;
}

} // namespace

TFMasterSales::TFMasterSales(QWidget *parent) : TFMasterKode(sales(), parent)
{
    auto *combo = ui::make<AreaCombo>(this, u"cbArea"_s);
    // Guarded because fillAreas reads the database from within a popup event, where an exception
    // must not escape into Qt.
    combo->beforePopup = [this] { ui::runGuarded([this] { fillAreas(); }); };
    cbArea = rows().entry(u"Area"_s, combo, {.field = kArea, .at = {3, 0}, .after = dbKeterangan});
    btnCetak->installEventFilter(this);
}

TFMasterSales::~TFMasterSales() = default;

void TFMasterSales::bindFilter(db::Query &query)
{
    query.bind(u"area"_s, userArea());
}

void TFMasterSales::fillAreas()
{
    if (m_areasRead)
        return;
    // The areas of the settings; a user with an area is offered only his.
    db::MemTable areas;
    areas.addField(kArea, db::FieldType::String);
    const QString mine = userArea();
    for (const app::SetupTable::Row &row : app::SetupTable(connection()).rows({kArea})) {
        if (!mine.isEmpty() && row.text.compare(mine, Qt::CaseInsensitive) != 0)
            continue;
        areas.append();
        areas.field(kArea).setValue(row.text);
        areas.post();
    }
    // Filling the list replaces its entries, so the record's area is remembered and selected again
    // afterwards.
    const QString kept = dmdData.field(kArea).asString();
    cbArea->fill(areas, kArea, {kArea}, true);
    showArea(kept);
    // Set last, so that a read that failed with an exception is tried again at the next opening.
    m_areasRead = true;
}

void TFMasterSales::showArea(const QString &area)
{
    // An empty area is shown as no choice, and the list gets no blank entry for it.
    if (area.isEmpty()) {
        cbArea->setCurrentKey(QVariant());
        return;
    }
    // Shown before the list was read: the item gets its key.
    if (const int shown = cbArea->findText(area); shown >= 0 && cbArea->itemData(shown).isNull())
        cbArea->setItemData(shown, area);
    // A stored area that is no longer a settings row is kept, not blanked
    // by the next save.
    if (!cbArea->setCurrentKey(area)) {
        cbArea->addItem(area, area);
        cbArea->setCurrentKey(area);
    }
}

// Only the area is treated specially; the other columns are written as the base class decides.
QVariant TFMasterSales::valueToWrite(const db::Column &column, bool forInsert) const
{
    if (column.name != kArea)
        return TFMasterKode::valueToWrite(column, forInsert);
    const QString area = db::values::toString(dmdData.currentValue(dmdData.fieldIndex(kArea)));
    // An insert leaves an empty area NULL, an update writes the empty text:
    // stored rows and the reports reading them know both.
    return area.isEmpty() && forInsert ? QVariant() : QVariant(area);
}

void TFMasterSales::rowLoaded()
{
    const QString area = dmdData.field(kArea).asString();
    if (area.isEmpty())
        return;
    // The list comes first, so that showArea can find the area among the entries and adds one only
    // if it is really missing there.
    fillAreas();
    showArea(area);
}

QString TFMasterSales::pickCode()
{
    TFlistSales list(this);
    list.showModal();
    return list.KodeSales;
}

void TFMasterSales::openPrint()
{
    TFPrintMasterSales dialog(this);
    dialog.showModal();
}

bool TFMasterSales::eventFilter(QObject *watched, QEvent *event)
{
    // A release counts only over an enabled button, so dragging off it before letting go cancels
    // the export. The event is still handed to the base class, and the button goes on working as
    // usual.
    if (watched == btnCetak && event->type() == QEvent::MouseButtonRelease && btnCetak->isEnabled()
        && btnCetak->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
        ui::runGuarded([this] { btnCetakMouseUp(); });
    return TFMasterKode::eventFilter(watched, event);
}

void TFMasterSales::btnCetakMouseUp()
{
    db::Query q(connection(), u"SELECT KodeSales, NamaSales, Area, Keterangan, Aktif FROM tm_sales"_s);
    q.open();
    auto exporter = output::TZoralExport::Create(q);
    exporter->AutoFitColumns = true;
    exporter->FreezeHeader = true;
    exporter->Execute();
}

} // namespace masterdata
