#include "masterdata/PrintMasterBarang.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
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
#include "platform/ui/KeyBindings.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace masterdata {

namespace {

const QString kTemplate = QStringLiteral("Template");
const QString kSubgroupList = QStringLiteral("MasterBarang");
const QString kSubgroupMargins = QStringLiteral("MasterBarangPersen");
const TemplateRow kListFile{QStringLiteral("Report"), QStringLiteral("MasterBarang.rtm")};
const TemplateRow kMarginFile{QStringLiteral("Report"), QStringLiteral("MasterBarangPersen.rtm")};

bool isSuperUser()
{
    return app::Dmodul && app::Dmodul->SuperUser == QStringLiteral("Y");
}

} // namespace

// --- settings rows ---------------------------------------------------------------

void registerTemplate(db::Connection &connection, int id, const QString &subgroup, const TemplateRow &row)
{
    // One statement for "insert, or overwrite the row with that id", so
    // that two PCs opening the dialog together cannot both insert.
    db::Query q(connection, QStringLiteral(
        "insert into tm_setupall(setupall_id,groups,subgroups,nilainum,nilaichar,ketnilai,visible)"
        " values(:id,:grp,:sub,0,:folder,:file,'Y')"
        " on duplicate key update groups=values(groups),subgroups=values(subgroups),nilainum=values(nilainum),"
        "nilaichar=values(nilaichar),ketnilai=values(ketnilai),visible=values(visible)"));
    q.bind(QStringLiteral("id"), id);
    q.bind(QStringLiteral("grp"), kTemplate);
    q.bind(QStringLiteral("sub"), subgroup);
    q.bind(QStringLiteral("folder"), row.folder);
    q.bind(QStringLiteral("file"), row.file);
    q.exec();
}

TemplateRow readTemplate(db::Connection &connection, const QString &subgroup)
{
    db::Query q(connection, QStringLiteral("SELECT nilaichar, ketnilai FROM tm_setupall"
                                           " WHERE Groups=:grp AND SubGroups=:sub ORDER BY setupall_id LIMIT 1"));
    q.bind(QStringLiteral("grp"), kTemplate);
    q.bind(QStringLiteral("sub"), subgroup);
    q.open();
    if (q.isEmpty())
        return {};
    return {q.field(0).asString(), q.field(1).asString()};
}

// --- statement -------------------------------------------------------------------

std::vector<SortChoice> itemSortChoices()
{
    return {{QStringLiteral("Kode Barang"), QStringLiteral("a.kodebrg")},
            {QStringLiteral("Nama Barang"), QStringLiteral("a.namabrg")},
            {QStringLiteral("Nama Group Barang"), QStringLiteral("namagol")},
            {QStringLiteral("Nama Supplier"), QStringLiteral("namasupp")}};
}

QString itemListSql(bool activeOnly, bool withGroup, int sort)
{
    const std::vector<SortChoice> sorts = itemSortChoices();
    const QString order = sort >= 0 && sort < int(sorts.size()) ? sorts[size_t(sort)].column : sorts.front().column;
    QString sql = QStringLiteral(
        "select a.*,"
        " (select g.namagol from tm_golongan g where g.kodegol=a.kodegol) as namagol,"
        " (select s.namasupp from tm_supplier s where s.kodesupp=a.kodesupp) as namasupp,"
        " (select b.namagd from tm_gudang b where b.kodegd=a.defaultgdbeli) as namagdbeli,"
        " (select j.namagd from tm_gudang j where j.kodegd=a.defaultgdjual) as namagdjual"
        " from tm_barang a"
        " where a.kodebrg >= :awal and a.kodebrg <= :akhir");
    if (activeOnly)
        sql += QStringLiteral(" and a.aktif = 'Y'");
    if (withGroup)
        sql += QStringLiteral(" and a.kodegol = :kodegol");
    sql += QStringLiteral(" order by ") + order;
    if (order != sorts.front().column)
        sql += QStringLiteral(", a.kodebrg");
    return sql;
}

// --- layouts ---------------------------------------------------------------------

namespace {

const QString kGroupLine = QStringLiteral(
    "  expression name=GroupBarang rect=0,23,%1,5 source=\"iif(:KodeGroup = '', '', 'Group Barang : ' & :NamaGroup)\"\n");

} // namespace

report::Layout itemListLayout()
{
    // 310 mm across: "A4 Plus" turned, less 10 mm each side.
    const QString text = QStringLiteral(
        "report MasterBarang\n"
        "page paper=210x330 orientation=landscape margins=10,10,10,10\n"
        "band pageHeader height=39\n"
        "%1"
        "%2"
        "  line rect=0,29,310,0\n"
        "  text name=JudulNo rect=0,30,8,8 text=NO size=8 bold align=right\n"
        "  text name=JudulKodeBrg rect=10,30,25,8 text=\"KODE BARANG\" size=8 bold\n"
        "  text name=JudulNamaBrg rect=36,30,52,8 text=\"NAMA BARANG\" size=8 bold\n"
        "  text name=JudulGroup rect=89,30,28,8 text=\"GROUP BARANG\" size=8 bold\n"
        "  text name=JudulSupplier rect=118,30,30,8 text=SUPPLIER size=8 bold\n"
        "  text name=JudulAktif rect=149,30,9,8 text=AKTIF size=8 bold align=center\n"
        "  text name=JudulHargaBeli rect=159,30,22,8 text=\"HARGA BELI\" size=8 bold align=right\n"
        "  text name=JudulHargaGrosir rect=182,30,22,8 text=\"HARGA GROSIR\" size=8 bold align=right\n"
        "  text name=JudulHargaRetail rect=205,30,22,8 text=\"HARGA RETAIL\" size=8 bold align=right\n"
        "  text name=JudulKeterangan rect=229,30,36,8 text=KETERANGAN size=8 bold\n"
        "  text name=JudulSatuan rect=266,30,12,8 text=SATUAN size=8 bold\n"
        "  text name=JudulGudangBeli rect=279,30,15,8 text=\"GUDANG BELI\" size=8 bold wrap\n"
        "  text name=JudulGudangJual rect=295,30,15,8 text=\"GUDANG JUAL\" size=8 bold wrap\n"
        "  line rect=0,38.5,310,0\n"
        "band detail height=4.5\n"
        "  sum name=No rect=0,0,8,4.5 size=8 align=right\n"
        "  field name=KodeBrg rect=10,0,25,4.5 source=KodeBrg size=8\n"
        "  field name=NamaBrg rect=36,0,52,4.5 source=NamaBrg size=8\n"
        "  field name=NamaGol rect=89,0,28,4.5 source=namagol size=8\n"
        "  field name=NamaSupp rect=118,0,30,4.5 source=namasupp size=8\n"
        "  field name=Aktif rect=149,0,9,4.5 source=Aktif size=8 align=center\n"
        "  field name=HargaAvg rect=159,0,22,4.5 source=HargaAvg format=\"#,##0\" size=8 align=right\n"
        "  field name=HargaGrosir rect=182,0,22,4.5 source=HargaGrosir format=\"#,##0\" size=8 align=right\n"
        "  field name=HargaRetail rect=205,0,22,4.5 source=HargaRetail format=\"#,##0\" size=8 align=right\n"
        "  field name=Keterangan rect=229,0,36,4.5 source=Keterangan size=8\n"
        "  field name=Satuan rect=266,0,12,4.5 source=Satuan size=8\n"
        "  field name=DefaultGdBeli rect=279,0,15,4.5 source=DefaultGdBeli size=8\n"
        "  field name=DefaultGdJual rect=295,0,15,4.5 source=DefaultGdJual size=8\n"
        "band summary height=7\n"
        "  line rect=159,0.5,68,0\n"
        "  text name=LabelGrandTotal rect=89,1,69,5 text=\"Grand Total : \" size=8 bold align=right\n"
        "  sum name=GrandHargaAvg rect=159,1,22,5 source=HargaAvg format=\"#,##0\" size=8 bold align=right\n"
        "  sum name=GrandHargaGrosir rect=182,1,22,5 source=HargaGrosir format=\"#,##0\" size=8 bold align=right\n"
        "  sum name=GrandHargaRetail rect=205,1,22,5 source=HargaRetail format=\"#,##0\" size=8 bold align=right\n"
        "band pageFooter height=7\n"
        "  line rect=159,0.5,68,0\n"
        "  text name=LabelSubTotal rect=89,1,69,5 text=\"Sub Total : \" size=8 align=right\n"
        "  sum name=SubHargaAvg rect=159,1,22,5 source=HargaAvg reset=page format=\"#,##0\" size=8 align=right\n"
        "  sum name=SubHargaGrosir rect=182,1,22,5 source=HargaGrosir reset=page format=\"#,##0\" size=8 align=right\n"
        "  sum name=SubHargaRetail rect=205,1,22,5 source=HargaRetail reset=page format=\"#,##0\" size=8 align=right\n")
        .arg(masterHeaderElements(310, QStringLiteral("MASTER BARANG")), kGroupLine.arg(200));
    return report::parseLayout(text, QStringLiteral("MasterBarang"));
}

namespace {

// The totals line of the margin layout: sums of the prices and averages of
// the margins over the rows since the sums were reset (`reset`).
QString marginTotals(const QString &prefix, const QString &label, const QString &reset, bool bold)
{
    const QString weight = bold ? QStringLiteral(" bold") : QString();
    const QString resetAttr = reset.isEmpty() ? QString() : QStringLiteral(" reset=") + reset;
    QString t;
    t += QStringLiteral("  line rect=82,0.5,94,0\n");
    t += QStringLiteral("  text name=Label%1 rect=31,1,50,5 text=\"%2\" size=8%3 align=right\n")
             .arg(prefix == u"Sub" ? QStringLiteral("SubTotal") : QStringLiteral("GrandTotal"), label, weight);
    t += QStringLiteral("  sum name=%1Jumlah rect=0,0,1,1%2 hidden\n").arg(prefix, resetAttr);
    t += QStringLiteral("  sum name=%1PersenGrosir rect=0,0,1,1 source=PersenGrosir%2 hidden\n").arg(prefix, resetAttr);
    t += QStringLiteral("  sum name=%1PersenRetail rect=0,0,1,1 source=PersenRetail%2 hidden\n").arg(prefix, resetAttr);
    const auto sum = [&](const QString &name, const QString &source, double x) {
        return QStringLiteral("  sum name=%1%2 rect=%3,1,20,5 source=%4%5 format=\"#,##0\" size=8%6 align=right\n")
            .arg(prefix, name)
            .arg(x)
            .arg(source, resetAttr, weight);
    };
    const auto average = [&](const QString &name, double x) {
        return QStringLiteral("  expression name=%1Rata%2 rect=%3,1,15,5"
                              " source=\"iif(@%1Jumlah > 0, @%1%2 / @%1Jumlah, 0)\" format=\"#,##0.00\" size=8%4"
                              " align=right\n")
            .arg(prefix, name)
            .arg(x)
            .arg(weight);
    };
    t += sum(QStringLiteral("HargaAvg"), QStringLiteral("HargaAvg"), 82);
    t += average(QStringLiteral("PersenGrosir"), 103);
    t += sum(QStringLiteral("HargaGrosir"), QStringLiteral("HargaGrosir"), 119);
    t += average(QStringLiteral("PersenRetail"), 140);
    t += sum(QStringLiteral("HargaRetail"), QStringLiteral("HargaRetail"), 156);
    return t;
}

} // namespace

report::Layout itemMarginLayout()
{
    const QString text = QStringLiteral(
        "report MasterBarangPersen\n"
        "page paper=a4 orientation=portrait margins=10,10,10,10\n"
        "band pageHeader height=42\n"
        "%1"
        "%2"
        "  line rect=0,29,190,0\n"
        "  text name=JudulNo rect=0,33,7,5 text=NO size=8 bold align=right\n"
        "  text name=JudulKodeBrg rect=8,33,22,5 text=\"KODE BARANG\" size=8 bold\n"
        "  text name=JudulNamaBrg rect=31,33,50,5 text=\"NAMA BARANG\" size=8 bold\n"
        "  text name=JudulHargaBeli rect=82,33,20,5 text=\"HARGA BELI\" size=8 bold align=right\n"
        "  text name=JudulGrosir rect=103,30,36,4.5 text=GROSIR size=8 bold align=center\n"
        "  line rect=103,34.5,36,0\n"
        "  text name=JudulPersenGrosir rect=103,35.5,15,5 text=\"% Untung\" size=8 bold align=right\n"
        "  text name=JudulHargaGrosir rect=119,35.5,20,5 text=Harga size=8 bold align=right\n"
        "  text name=JudulRetail rect=140,30,36,4.5 text=RETAIL size=8 bold align=center\n"
        "  line rect=140,34.5,36,0\n"
        "  text name=JudulPersenRetail rect=140,35.5,15,5 text=\"% Untung\" size=8 bold align=right\n"
        "  text name=JudulHargaRetail rect=156,35.5,20,5 text=Harga size=8 bold align=right\n"
        "  text name=JudulAktif rect=177,33,13,5 text=AKTIF size=8 bold align=center\n"
        "  line rect=0,41.5,190,0\n"
        "band detail height=4.5\n"
        "  sum name=No rect=0,0,7,4.5 size=8 align=right\n"
        "  field name=KodeBrg rect=8,0,22,4.5 source=KodeBrg size=8\n"
        "  field name=NamaBrg rect=31,0,50,4.5 source=NamaBrg size=8\n"
        "  field name=HargaAvg rect=82,0,20,4.5 source=HargaAvg format=\"#,##0\" size=8 align=right\n"
        "  field name=PersenGrosir rect=103,0,15,4.5 source=PersenGrosir format=\"#,##0.00\" size=8 align=right\n"
        "  field name=HargaGrosir rect=119,0,20,4.5 source=HargaGrosir format=\"#,##0\" size=8 align=right\n"
        "  field name=PersenRetail rect=140,0,15,4.5 source=PersenRetail format=\"#,##0.00\" size=8 align=right\n"
        "  field name=HargaRetail rect=156,0,20,4.5 source=HargaRetail format=\"#,##0\" size=8 align=right\n"
        "  field name=Aktif rect=177,0,13,4.5 source=Aktif size=8 align=center\n"
        "band summary height=7\n"
        "%3"
        "band pageFooter height=7\n"
        "%4")
        .arg(masterHeaderElements(190, QStringLiteral("MASTER BARANG")), kGroupLine.arg(190),
             marginTotals(QStringLiteral("Grand"), QStringLiteral("Grand Total : "), {}, true),
             marginTotals(QStringLiteral("Sub"), QStringLiteral("Sub Total : "), QStringLiteral("page"), false));
    return report::parseLayout(text, QStringLiteral("MasterBarangPersen"));
}

void recomputeMargins(db::MemTable &rows)
{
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
        rows.edit();
        rows.field(QStringLiteral("PersenRetail")).setValue(retail);
        rows.field(QStringLiteral("PersenGrosir")).setValue(grosir);
        rows.post();
    }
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
    addRow(lblKodeGol, dbKodeGol, lblNamaGol);
    setSortChoices(itemSortChoices());

    const auto button = [this](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromUtf8(caption), FlatPanel1);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    btnPersen = button("btnPersen", "F7 - &Persen");
    btnDesign1 = button("btnDesign1", "Design 1");
    btnDesign2 = button("btnDesign2", "Design 2");
    auto *buttons = static_cast<QHBoxLayout *>(FlatPanel1->layout());
    buttons->insertWidget(0, btnDesign1);
    buttons->insertWidget(1, btnDesign2);
    buttons->insertWidget(buttons->indexOf(btnCetak) + 1, btnPersen);
    btnDesign1->setVisible(isSuperUser());
    btnDesign2->setVisible(isSuperUser());
    setFieldOrder({dbKodeAwal, dbKodeAkhir, dbKodeGol, cbUrut, btnCetak, btnPersen, btnKeluar, btnDesign1, btnDesign2});

    keys().bind(Qt::Key_F3, [this] { pickGroup(); });
    connect(dbKodeGol, &QLineEdit::editingFinished, this, &TFPrintMasterBarang::dbKodeGolExit);
    connect(btnCetak, &QPushButton::clicked, this, &TFPrintMasterBarang::btnCetakClick);
    connect(btnPersen, &QPushButton::clicked, this, &TFPrintMasterBarang::btnPersenClick);
    connect(btnDesign1, &QPushButton::clicked, this, &TFPrintMasterBarang::btnDesign1Click);
    connect(btnDesign2, &QPushButton::clicked, this, &TFPrintMasterBarang::btnDesign2Click);
}

TFPrintMasterBarang::~TFPrintMasterBarang() = default;

TFPrintMasterBarang::LayoutPlace TFPrintMasterBarang::placeOf(const TemplateRow &row)
{
    const QString base = app::FUtama ? app::FUtama->PathAplikasi : QString();
    QString name = row.file;
    if (name.endsWith(QStringLiteral(".rtm"), Qt::CaseInsensitive))
        name.chop(4);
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
    reportingErrors([this] {
        db::Connection &c = connection();
        registerTemplate(c, kTemplateIdMasterBarang, kSubgroupList, kListFile);
        registerTemplate(c, kTemplateIdMasterBarangPersen, kSubgroupMargins, kMarginFile);
        // Read back as every layout row is: the row by its group and
        // subgroup names the file.
        const TemplateRow list = readTemplate(c, kSubgroupList);
        const TemplateRow margins = readTemplate(c, kSubgroupMargins);
        m_list = placeOf(list.file.isEmpty() ? kListFile : list);
        m_margins = placeOf(margins.file.isEmpty() ? kMarginFile : margins);
    });
    reportingErrors([this] {
        const CodeRange range = codeRange(connection(), QStringLiteral("tm_barang"), QStringLiteral("kodebrg"));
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
        lblNamaGol->setText(list.NamaGol);
    }
    dbKodeGol->setFocus();
}

void TFPrintMasterBarang::dbKodeGolExit()
{
    reportingErrors([this] {
        QString name;
        if (!dbKodeGol->text().isEmpty()) {
            db::Query q(connection(), QStringLiteral("select namagol from tm_golongan where kodegol = :kode"));
            q.bind(QStringLiteral("kode"), dbKodeGol->text());
            q.open();
            if (!q.isEmpty())
                name = q.field(0).asString();
        }
        lblNamaGol->setText(name);
    });
}

void TFPrintMasterBarang::openRows(db::Query &query, bool activeOnly, report::Data &data)
{
    const QString group = dbKodeGol->text();
    QString groupName;
    if (!group.isEmpty()) {
        db::Query q(connection(), QStringLiteral("select namagol from tm_golongan where kodegol = :kode"));
        q.bind(QStringLiteral("kode"), group);
        q.open();
        if (!q.isEmpty())
            groupName = q.field(0).asString();
    }
    query.setSql(itemListSql(activeOnly, !group.isEmpty(), cbUrut->currentIndex()));
    query.bind(QStringLiteral("awal"), dbKodeAwal->text());
    query.bind(QStringLiteral("akhir"), dbKodeAkhir->text());
    if (!group.isEmpty())
        query.bind(QStringLiteral("kodegol"), group);
    query.open();
    setCompanyHeader(data);
    data.setParameter(QStringLiteral("KodeGroup"), group);
    data.setParameter(QStringLiteral("NamaGroup"), groupName);
}

void TFPrintMasterBarang::btnCetakClick()
{
    reportingErrors([this] {
        db::Query q(connection());
        report::Data data;
        openRows(q, true, data);
        data.setPipeline(QStringLiteral("main"), q);
        const report::Layout layout = report::loadLayout(itemListLayout(), m_list.folder, m_list.name);
        report::Output::preview(layout, data, windowTitle());
    });
}

void TFPrintMasterBarang::btnPersenClick()
{
    reportingErrors([this] {
        db::Query q(connection());
        report::Data data;
        openRows(q, false, data);
        db::MemTable rows;
        rows.loadFrom(q);
        recomputeMargins(rows);
        data.setPipeline(QStringLiteral("main"), rows);
        const report::Layout layout = report::loadLayout(itemMarginLayout(), m_margins.folder, m_margins.name);
        report::Output::preview(layout, data, windowTitle());
    });
}

void TFPrintMasterBarang::design(const report::Layout &builtIn, const LayoutPlace &place, bool margins)
{
    reportingErrors([&] {
        db::Query q(connection());
        report::Data data;
        openRows(q, !margins, data);
        db::MemTable rows;
        if (margins) {
            rows.loadFrom(q);
            recomputeMargins(rows);
            data.setPipeline(QStringLiteral("main"), rows);
        } else {
            data.setPipeline(QStringLiteral("main"), q);
        }
        report::LayoutEditor editor(builtIn, data, report::layoutFilePath(place.folder, place.name), this);
        editor.setWindowTitle(QStringLiteral("Design Report - ") + place.name);
        ui::Dialogs::exec(editor);
    });
}

void TFPrintMasterBarang::btnDesign1Click()
{
    design(itemListLayout(), m_list, false);
}

void TFPrintMasterBarang::btnDesign2Click()
{
    design(itemMarginLayout(), m_margins, true);
}

} // namespace masterdata
