/*
 * Prints the item list either plainly or with margins, and opens the layout editor on both
 * layouts. The first show writes the two settings rows, reads them back into m_list and m_margins
 * and fills the code range; prints and designs afterwards take their layout files from those two
 * members. All of them go through openRows, which turns the fields into one statement. The plain
 * list feeds the report straight from the query, while the margin list is first copied into a
 * memory table, because its margins are recomputed before printing.
 */
#include "masterdata/PrintMasterBarang.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "masterdata/ItemModel.h"
#include "masterdata/ListBarang.h"
#include "masterdata/ListGolongan.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/report/Engine.h"
#include "platform/report/LayoutEditor.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace masterdata {

using namespace Qt::StringLiterals;

namespace {

const QString kTemplate = QStringLiteral("Template");
const QString kSubgroupList = QStringLiteral("MasterBarang");
const QString kSubgroupMargins = QStringLiteral("MasterBarangPersen");
// The braces fill the folder, then the file. These constants give the places used before the
// settings are read, the values written to the rows, and the fallback when a row read back names
// no file.
const TemplateRow kListFile{QStringLiteral("Report"), QStringLiteral("MasterBarang.rtm")};
const TemplateRow kMarginFile{QStringLiteral("Report"), QStringLiteral("MasterBarangPersen.rtm")};

using app::isSuperUser;

} // namespace

// --- settings rows ---------------------------------------------------------------

void registerTemplate(db::Connection &connection, int id, const QString &subgroup, const TemplateRow &row)
{
    // The file is passed before the folder, the reverse of TemplateRow. All are strings, so the
    // compiler would not notice a swap.
    app::SetupTable(connection).registerTemplate(id, subgroup, row.file, row.folder);
}

TemplateRow readTemplate(db::Connection &connection, const QString &subgroup)
{
    const std::optional<app::SetupTable::Row> r = app::SetupTable(connection).find(kTemplate, subgroup);
    if (!r)
        return {};
    // The row's text is the folder and its remark the file, in the field order of TemplateRow.
    return {r->text, r->remark};
}

// --- statement -------------------------------------------------------------------

std::vector<SortChoice> itemSortChoices()
{
    // The prefix `a` is the alias of tm_barang in itemListSql, while namagol and namasupp are
    // names its select gives to subqueries. Renaming any of them there means changing this list
    // too.
    return {{QStringLiteral("Kode Barang"), QStringLiteral("a.kodebrg")},
            {QStringLiteral("Nama Barang"), QStringLiteral("a.namabrg")},
            {QStringLiteral("Nama Group Barang"), QStringLiteral("namagol")},
            {QStringLiteral("Nama Supplier"), QStringLiteral("namasupp")}};
}

QString itemListSql(bool activeOnly, bool withGroup, int sort)
{
    const std::vector<SortChoice> sorts = itemSortChoices();
    // An index out of range, such as -1, falls back to the item code, so this statement has an
    // order in every case.
    const QString order = sort >= 0 && sort < int(sorts.size()) ? sorts[size_t(sort)].column : sorts.front().column;
    // Subqueries keep an item in the list when its group, supplier or warehouse code matches
    // nothing; the name is then null. Each may find one row at most, so the codes have to be
    // unique in their tables.
    QString sql = QStringLiteral(
        "select a.*,"
        " (select g.namagol from tm_golongan g where g.kodegol=a.kodegol) as namagol,"
        " (select s.namasupp from tm_supplier s where s.kodesupp=a.kodesupp) as namasupp,"
        " (select b.namagd from tm_gudang b where b.kodegd=a.defaultgdbeli) as namagdbeli,"
        " (select j.namagd from tm_gudang j where j.kodegd=a.defaultgdjual) as namagdjual"
        " from tm_barang a"
        " where a.kodebrg >= :awal and a.kodebrg <= :akhir");
    // The test also drops items whose aktif is null.
    if (activeOnly)
        sql += QStringLiteral(" and a.aktif = 'Y'");
    // Whoever passes withGroup must bind :kodegol as well.
    if (withGroup)
        sql += QStringLiteral(" and a.kodegol = :kodegol");
    sql += QStringLiteral(" order by ") + order;
    // Sort 1 gives "order by a.namabrg, a.kodebrg"; sort 0 needs no second column.
    if (order != sorts.front().column)
        sql += QStringLiteral(", a.kodebrg");
    return sql;
}

// --- layouts ---------------------------------------------------------------------

report::Layout itemListLayout()
{
    return report::builtinLayout(u"MasterBarang"_s);
}

report::Layout itemMarginLayout()
{
    return report::builtinLayout(u"MasterBarangPersen"_s);
}

void recomputeMargins(db::MemTable &rows)
{
    // Reads from the row the table stands on, so moveTo has to come first. A null field becomes an
    // empty Amount instead of a zero.
    const auto amount = [&rows](const char *field) -> Amount {
        const db::Field f = rows.field(QString::fromLatin1(field));
        if (f.isNull())
            return std::nullopt;
        return f.asCurrency();
    };
    for (int r = 0; r < rows.recordCount(); ++r) {
        rows.moveTo(r);
        const Amount cost = amount("HargaAvg");
        const db::Currency retail = marginRecomputed(cost, amount("HargaRetail"));
        const db::Currency grosir = marginRecomputed(cost, amount("HargaGrosir"));
        // A row has to be in edit state before its fields are set, and post() stores the change.
        // This happens in the memory table the caller loaded.
        rows.edit();
        rows.field(QStringLiteral("PersenRetail")).setValue(retail);
        rows.field(QStringLiteral("PersenGrosir")).setValue(grosir);
        rows.post();
    }
    // The loop leaves the table on its last row; this returns it to the start for the report.
    rows.first();
}

// --- the dialog ------------------------------------------------------------------

TFPrintMasterBarang::TFPrintMasterBarang(QWidget *parent)
    : TFPrintMasterBase(QStringLiteral("FPrintMasterBarang"), QStringLiteral("Cetak Master Barang"), parent),
      m_list(placeOf(kListFile)), m_margins(placeOf(kMarginFile))
{
    lblKodeAwal->setText(QStringLiteral("Kode Barang"));
    lblKodeAkhir->setText(QStringLiteral("s/d"));

    lblKodeGol = new QLabel(QStringLiteral("Kode Group"), body());
    lblKodeGol->setObjectName(QStringLiteral("lblKodeGol"));
    dbKodeGol = new QLineEdit(body());
    dbKodeGol->setObjectName(QStringLiteral("dbKodeGol"));
    lblNamaGol = new QLabel(body());
    lblNamaGol->setObjectName(QStringLiteral("lblNamaGol"));
    // Comes before setSortChoices so that the group takes grid row 2 and the sort box row 3.
    addRow(lblKodeGol, dbKodeGol, lblNamaGol);
    setSortChoices(itemSortChoices());

    btnPersen = ui::button(FlatPanel1, u"F7 - &Persen"_s, u"btnPersen"_s, [this] { btnPersenClick(); });
    btnDesign1 = ui::button(FlatPanel1, u"Design 1"_s, u"btnDesign1"_s, [this] { btnDesign1Click(); });
    btnDesign2 = ui::button(FlatPanel1, u"Design 2"_s, u"btnDesign2"_s, [this] { btnDesign2Click(); });
    auto *buttons = static_cast<QHBoxLayout *>(FlatPanel1->layout());
    buttons->insertWidget(0, btnDesign1);
    buttons->insertWidget(1, btnDesign2);
    // The position is looked up after the two inserts at the front, which move btnCetak along. An
    // index taken earlier would put btnPersen in the wrong place.
    buttons->insertWidget(buttons->indexOf(btnCetak) + 1, btnPersen);
    // The design buttons exist for every user and are merely hidden, so the field order below can
    // name them. The right is checked once, while the dialog is built.
    btnDesign1->setVisible(isSuperUser());
    btnDesign2->setVisible(isSuperUser());
    setFieldOrder({dbKodeAwal, dbKodeAkhir, dbKodeGol, cbUrut, btnCetak, btnPersen, btnKeluar, btnDesign1, btnDesign2});

    keys().bind(Qt::Key_F3, [this] { pickGroup(); });
    // This is a direct Qt connection, and exceptions must not pass through Qt's event loop, hence
    // the guard around the database lookup.
    connect(dbKodeGol, &QLineEdit::editingFinished, this, ui::guarded([this] { dbKodeGolExit(); }));
    ui::onClicked(btnCetak, [this] { btnCetakClick(); });
}

TFPrintMasterBarang::~TFPrintMasterBarang() = default;

TFPrintMasterBarang::LayoutPlace TFPrintMasterBarang::placeOf(const TemplateRow &row)
{
    const QString base = app::runFolder();
    QString name = row.file;
    // Cuts the extension in either case: MasterBarang.rtm and MasterBarang.RTM both give
    // MasterBarang. A name without it stays whole.
    if (name.endsWith(QStringLiteral(".rtm"), Qt::CaseInsensitive))
        name.chop(4);
    // filePath puts a relative folder under the run folder, but returns an absolute one unchanged.
    return {QDir(base).filePath(row.folder), name};
}

QString TFPrintMasterBarang::listLayoutPath() const
{
    return report::layoutFilePath(m_list.folder, m_list.name);
}

QString TFPrintMasterBarang::marginLayoutPath() const
{
    return report::layoutFilePath(m_margins.folder, m_margins.name);
}

void TFPrintMasterBarang::FormShow()
{
    // The layout rows and the range each on their own: a fault in one
    // leaves the other done.
    ui::runGuarded([this] {
        // If a step in this block throws, m_list and m_margins keep the places the constructor
        // took from the constants, so the prints still have a layout name.
        db::Connection &c = connection();
        registerTemplate(c, kTemplateIdMasterBarang, kSubgroupList, kListFile);
        registerTemplate(c, kTemplateIdMasterBarangPersen, kSubgroupMargins, kMarginFile);
        // Read back as every layout row is: the row by its group and
        // subgroup names the file.
        const TemplateRow list = readTemplate(c, kSubgroupList);
        const TemplateRow margins = readTemplate(c, kSubgroupMargins);
        // The file name alone decides: when it is empty, the folder of the row is dropped too and
        // the whole constant is used.
        m_list = placeOf(list.file.isEmpty() ? kListFile : list);
        m_margins = placeOf(margins.file.isEmpty() ? kMarginFile : margins);
    });
    ui::runGuarded([this] {
        const CodeRange range = codeRange(connection(), u"tm_barang"_s, u"kodebrg"_s);
        dbKodeAwal->setText(range.first);
        dbKodeAkhir->setText(range.last);
    });
}

QString TFPrintMasterBarang::pickCode()
{
    TFlistBarang list(this);
    list.showModal();
    return list.KodeBrg;
}

void TFPrintMasterBarang::pickGroup()
{
    TFlistGolongan list(this);
    list.showModal();
    if (!list.KodeGol.isEmpty()) {
        dbKodeGol->setText(list.KodeGol);
        // setText does not emit editingFinished, so the name is set here from the list and not by
        // dbKodeGolExit.
        lblNamaGol->setText(list.NamaGol);
    }
    dbKodeGol->setFocus();
}

void TFPrintMasterBarang::dbKodeGolExit()
{
    // Starts empty so that a cleared field or an unknown code wipes the name of the previous
    // group.
    QString name;
    if (!dbKodeGol->text().isEmpty()) {
        db::Query q(connection(), u"select namagol from tm_golongan where kodegol = :kode"_s);
        q.bind(u"kode"_s, dbKodeGol->text());
        q.open();
        if (!q.isEmpty())
            name = q.field(0).asString();
    }
    lblNamaGol->setText(name);
}

// Leaves the pipeline to the callers, since the margin print feeds the report from a memory table
// and not from this query.
void TFPrintMasterBarang::openRows(db::Query &query, bool activeOnly, report::Data &reportData)
{
    // Read once, so the name lookup, the condition and the binding all work with the same code.
    const QString group = dbKodeGol->text();
    QString groupName;
    if (!group.isEmpty()) {
        db::Query q(connection(), QStringLiteral("select namagol from tm_golongan where kodegol = :kode"));
        q.bind(QStringLiteral("kode"), group);
        q.open();
        // An unknown code leaves the name empty but still restricts the rows.
        if (!q.isEmpty())
            groupName = q.field(0).asString();
    }
    query.setSql(itemListSql(activeOnly, !group.isEmpty(), cbUrut->currentIndex()));
    query.bind(QStringLiteral("awal"), dbKodeAwal->text());
    query.bind(QStringLiteral("akhir"), dbKodeAkhir->text());
    // The same test as the one passed to itemListSql: the statement contains :kodegol just when a
    // group is given.
    if (!group.isEmpty())
        query.bind(QStringLiteral("kodegol"), group);
    query.open();
    setCompanyHeader(reportData);
    // Both parameters are set even without a group, then as empty texts.
    reportData.setParameter(QStringLiteral("KodeGroup"), group);
    reportData.setParameter(QStringLiteral("NamaGroup"), groupName);
}

void TFPrintMasterBarang::btnCetakClick()
{
    db::Query q(connection());
    report::Data reportData;
    openRows(q, true, reportData);
    reportData.setPipeline(u"main"_s, q);
    const report::Layout layout = report::loadLayout(itemListLayout(), m_list.folder, m_list.name);
    report::Output::preview(layout, reportData, windowTitle());
}

void TFPrintMasterBarang::btnPersenClick()
{
    db::Query q(connection());
    report::Data reportData;
    openRows(q, false, reportData);
    db::MemTable rows;
    rows.loadFrom(q);
    // Has to run between loading and previewing, or the report would show the margins as stored.
    recomputeMargins(rows);
    reportData.setPipeline(u"main"_s, rows);
    const report::Layout layout = report::loadLayout(itemMarginLayout(), m_margins.folder, m_margins.name);
    report::Output::preview(layout, reportData, windowTitle());
}

void TFPrintMasterBarang::design(const report::Layout &builtIn, const LayoutPlace &place, bool margins)
{
    db::Query q(connection());
    report::Data reportData;
    // The margin layout gets inactive items too, so the editor shows the same rows as the matching
    // print button.
    openRows(q, !margins, reportData);
    // Declared outside the branch because the report data refers to it until the editor closes;
    // inside, it would be gone at the closing brace.
    db::MemTable rows;
    if (margins) {
        rows.loadFrom(q);
        recomputeMargins(rows);
        reportData.setPipeline(u"main"_s, rows);
    } else {
        reportData.setPipeline(u"main"_s, q);
    }
    // The editor gets the path built from the same place that loadLayout uses for printing, so a
    // saved design is found by the next print.
    report::LayoutEditor editor(builtIn, reportData, report::layoutFilePath(place.folder, place.name), this);
    editor.setWindowTitle(u"Design Report - "_s + place.name);
    ui::Dialogs::exec(editor);
}

void TFPrintMasterBarang::btnDesign1Click()
{
    design(itemListLayout(), m_list, false);
}

void TFPrintMasterBarang::btnDesign2Click()
{
    // The flag must match the layout: true brings the recomputed margins that this layout prints.
    design(itemMarginLayout(), m_margins, true);
}

} // namespace masterdata
