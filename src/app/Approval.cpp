/*
 * Raises one request for approval as a row of tr_approval and follows that row by its UID until it
 * is decided. SendRequest takes over a matching open request of the same day or inserts a new row,
 * with the timer running. Each tick goes through pollTimer to CheckStatus, which turns the stored
 * text into a status, updates the task list and fires the matching event. The caller closes the
 * request with CancelRequest or FinishRequest. Approvals given the same task list are judged
 * together for OnAllApproved.
 */
#include "app/Approval.h"

#include "app/Umum.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QTimer>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace app {

// The code is stored in JenisTrans and also picks the matching column in FindOpenRequest, where a
// code not named falls back to the customer. A new type needs its code here, its case in insertSql
// and, unless it is matched by customer, a branch there.
QString approvalCode(TApprovalType type)
{
    switch (type) {
    case TApprovalType::atPlafon: return u"PL"_s;
    case TApprovalType::atJatuhTempo: return u"JT"_s;
    case TApprovalType::atEditPembelian: return u"BE"_s;
    case TApprovalType::atEditPenjualan: return u"JE"_s;
    case TApprovalType::atMinGPM: return u"MG"_s;
    case TApprovalType::atMinHPP: return u"HP"_s;
    case TApprovalType::atReprint: return u"CN"_s;
    case TApprovalType::atJualTunai: return u"TN"_s;
    }
    return {};
}

// Pairs each privilege with its column. LoadGrantedPrivileges selects and reads back by these
// names, and privilegeOf searches them for the insert, so a new privilege starts here and also
// needs its entry in kInsertPrivilegeColumns and in PrivilegesSummary.
const std::vector<PrivilegeColumn> &privilegeColumns()
{
    static const std::vector<PrivilegeColumn> columns = {
        {TPrivilege::pvHapusNota, "HapusSatuNota"},
        {TPrivilege::pvHapusBarang, "HapusBrg"},
        {TPrivilege::pvUbahKodeBarang, "UbahKodeBrg"},
        {TPrivilege::pvUbahJmlBarang, "UbahJmlBrg"},
        {TPrivilege::pvUbahHargaBarang, "UbahHargaBrg"},
        {TPrivilege::pvUbahTglTransaksi, "UbahTanggalTransaksi"},
        {TPrivilege::pvUbahTglJT, "UbahTanggalJT"},
        {TPrivilege::pvUbahKodeSales, "UbahKodeSales"},
    };
    return columns;
}

namespace {

// The privilege columns in the order the insert of an edit request lists them.
const char *const kInsertPrivilegeColumns[] = {"HapusSatuNota", "HapusBrg",   "UbahTanggalTransaksi", "UbahTanggalJT",
                                               "UbahKodeBrg",   "UbahJmlBrg", "UbahHargaBrg",         "UbahKodeSales"};

// The match is exact and case-sensitive: "HapusBrg" gives pvHapusBarang, while a name missing from
// privilegeColumns gives pvNotApplicable. The spelling in both lists must therefore agree.
TPrivilege privilegeOf(const QString &column)
{
    for (const PrivilegeColumn &c : privilegeColumns())
        if (column == QLatin1StringView(c.column))
            return c.privilege;
    return TPrivilege::pvNotApplicable;
}

} // namespace

// The connection and the task list belong to the caller and must outlive this object. The UID is
// fetched from the server right here, so the connection must already be usable.
TApproval::TApproval(QString taskName, db::Connection &connection, TArrayOfTApprovalTask &tasks,
                     const TTransaction &transaction, TApprovalType type, TPrivilegeSet privileges,
                     QString userIdKasir, QString divisi, QString levelApproval)
    : m_taskName(std::move(taskName)), m_connection(&connection), m_tasks(tasks), m_transaction(transaction),
      m_type(type), m_code(approvalCode(type)), m_privileges(privileges), m_userIdKasir(std::move(userIdKasir)),
      m_divisi(std::move(divisi)), m_levelApproval(std::move(levelApproval)), m_timer(std::make_unique<QTimer>())
{
    // Five seconds between checks, until StartChecking sets another interval.
    m_timer->setInterval(5000);
    // The lambda captures this without a receiver object; that holds because the timer is a member
    // and is destroyed with the approval.
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] { ui::runGuarded([this] { pollTimer(); }); });
    // The task is added only when its name is missing. An entry already there keeps its status
    // until a check writes a new one.
    const bool listed = std::any_of(m_tasks.begin(), m_tasks.end(),
                                    [this](const TApprovalTask &t) { return t.name == m_taskName; });
    if (!listed)
        m_tasks.push_back({m_taskName, TApprovalStatus::Pending});
    QString host, error;
    // Only the IP is kept, for the request's row; host name and error text are dropped.
    GetLocalHostAndIP(host, m_ip, error, m_connection);
    m_uid = NewUID();
}

// Deleting the timer through its unique_ptr needs the complete QTimer type, which is included
// here.
TApproval::~TApproval() = default;

// The UID is known before the insert, so SendRequest can look up its own row afterwards. Calling
// this again detaches the object from the row it followed.
QString TApproval::NewUID()
{
    db::Query q(*m_connection, u"SELECT UUID() as UID"_s);
    q.open();
    m_uid = q.field(u"UID"_s).asString();
    return m_uid;
}

// Looks for a request with the same UserIDKasir, type and matter raised today by the server's
// date. Pending and Approved both count as open, and the newest wins. On a match m_uid becomes
// that row's, so later checks, cancel and finish work on it; otherwise m_uid stays as it was.
bool TApproval::FindOpenRequest()
{
    QString matter;
    // Two requests concern the same matter when they share the transaction number (BE, JE, CN),
    // the KodeBrg (MG, HP) or the customer (PL, JT, TN).
    if (m_code == u"BE" || m_code == u"JE" || m_code == u"CN")
        matter = u" AND NoTransaksi = :Matter"_s;
    else if (m_code == u"MG" || m_code == u"HP")
        matter = u" AND KodeBrg = :Matter"_s;
    else
        matter = u" AND KodeCust = :Matter"_s;
    db::Query q(*m_connection, u"SELECT UID FROM tr_approval WHERE UserIDKasir = :Kasir"_s + matter
                                   + u" AND ApprovalStatus IN ('Pending', 'Approved')"
                                     " AND DATE(TglNaik) = CURDATE() AND JenisTrans = :Jenis"
                                     " ORDER BY TglNaik DESC LIMIT 1"_s);
    q.bind(u"Kasir"_s, m_userIdKasir);
    // The value follows the column chosen above, so both places must change together: for JE the
    // condition contains NoTransaksi and the transaction number is bound.
    q.bind(u"Matter"_s, matter.contains(u"NoTransaksi") ? m_transaction.NoTransaksi
                        : matter.contains(u"KodeBrg")   ? m_transaction.KodeBrg
                                                        : m_transaction.KodeCust);
    q.bind(u"Jenis"_s, m_code);
    q.open();
    if (q.isEmpty())
        return false;
    m_uid = q.field(u"UID"_s).asString();
    return true;
}

// Only builds the statement; SendRequest runs it. Each type fills its own columns: Divisi and
// LevelApproval go in for atPlafon and atJatuhTempo alone, the privilege columns for the two edit
// types alone.
QString TApproval::insertSql() const
{
    const TTransaction &t = m_transaction;
    const QVariant value = QVariant::fromValue(t.NilaiJual);
    QStringList columns;
    QVariantMap values;
    // The list keeps the order in which columns are added, which the map, sorted by name, would
    // lose. A column may be added only once per type, or it would be listed twice.
    auto add = [&](const QString &column, const QVariant &v) {
        columns << column;
        values.insert(column, v);
    };
    auto text = [&](const QString &column, const QString &v) { add(column, v); };
    // Each privilege column is written, asked for or not: with only pvHapusBarang in the set,
    // HapusBrg gets "Ya" and the other seven get "Tidak".
    auto privileges = [&] {
        for (const char *column : kInsertPrivilegeColumns)
            text(QString::fromLatin1(column),
                 m_privileges.contains(privilegeOf(QString::fromLatin1(column))) ? u"Ya"_s : u"Tidak"_s);
    };
    text(u"UID"_s, m_uid);
    switch (m_type) {
    case TApprovalType::atPlafon:
    case TApprovalType::atJatuhTempo:
        text(u"KodeCust"_s, t.KodeCust);
        text(u"NamaCust"_s, t.NamaCust);
        add(u"NilaiJual"_s, value);
        text(u"UserIDKasir"_s, m_userIdKasir);
        text(u"Divisi"_s, m_divisi);
        text(u"IP"_s, m_ip);
        text(u"LevelApproval"_s, m_levelApproval);
        text(u"JenisTrans"_s, m_code);
        break;
    case TApprovalType::atEditPembelian:
    case TApprovalType::atEditPenjualan:
        if (m_type == TApprovalType::atEditPembelian) {
            text(u"KodeSupp"_s, t.KodeSupp);
            text(u"NamaSupp"_s, t.NamaSupp);
        } else {
            text(u"KodeCust"_s, t.KodeCust);
            text(u"NamaCust"_s, t.NamaCust);
        }
        add(u"NilaiJual"_s, value);
        text(u"NoTransaksi"_s, t.NoTransaksi);
        text(u"UserIDKasir"_s, m_userIdKasir);
        text(u"IP"_s, m_ip);
        text(u"JenisTrans"_s, m_code);
        privileges();
        break;
    case TApprovalType::atMinGPM:
    case TApprovalType::atMinHPP:
        text(u"KodeCust"_s, t.KodeCust);
        text(u"NamaCust"_s, t.NamaCust);
        text(u"KodeBrg"_s, t.KodeBrg);
        text(u"NamaBrg"_s, t.NamaBrg);
        text(u"NoTransaksi"_s, t.NoTransaksi);
        text(u"UserIDKasir"_s, m_userIdKasir);
        text(u"IP"_s, m_ip);
        text(u"JenisTrans"_s, m_code);
        break;
    case TApprovalType::atReprint:
        text(u"KodeCust"_s, t.KodeCust);
        text(u"NamaCust"_s, t.NamaCust);
        text(u"NoTransaksi"_s, t.NoTransaksi);
        add(u"NilaiJual"_s, value);
        text(u"UserIDKasir"_s, m_userIdKasir);
        text(u"IP"_s, m_ip);
        text(u"JenisTrans"_s, m_code);
        break;
    case TApprovalType::atJualTunai:
        text(u"KodeCust"_s, t.KodeCust);
        text(u"NamaCust"_s, t.NamaCust);
        // This type does not send t.NilaiJual but a default-constructed Currency.
        add(u"NilaiJual"_s, QVariant::fromValue(db::Currency()));
        text(u"UserIDKasir"_s, m_userIdKasir);
        text(u"IP"_s, m_ip);
        text(u"JenisTrans"_s, m_code);
        break;
    }
    // The status and the time raised are the table's defaults.
    return approvalTable().insertColumnsSql(*m_connection,
                                            db::Table::withValues([](const db::Column &) { return QVariant(); }, values),
                                            columns, db::Table::OnDuplicate::Ignore)
           + u';';
}

// The timer starts before the search, so a request taken over is polled just like a new one. From
// the insert on, OnAfterRequest fires on each way out, also before an exception is passed on, so
// that a handler can end what OnBeforeRequest began.
TApproval::SendResult TApproval::SendRequest()
{
    fire(OnBeforeRequest);
    m_timer->start();
    if (FindOpenRequest())
        return SendResult::AlreadyOpen;
    bool sent = false;
    try {
        db::Query q(*m_connection);
        q.exec(insertSql());
        // The insert ignores duplicates without an error, so reading the UID back is what proves
        // that the row is there. An empty result gives Failed.
        q.setSql(u"SELECT UID FROM tr_approval WHERE UID = :UID"_s);
        q.bind(u"UID"_s, m_uid);
        q.open();
        sent = !q.isEmpty();
    } catch (...) {
        fire(OnAfterRequest);
        throw;
    }
    if (!sent)
        ui::Dialogs::error(u"Error: Gagal mengirimkan approval ke admin, mohon hubungi quenbar untuk error ini"_s);
    fire(OnAfterRequest);
    return sent ? SendResult::Sent : SendResult::Failed;
}

// The interval, in milliseconds, also holds for later starts by SendRequest and pollTimer. On a
// running timer the wait begins anew.
void TApproval::StartChecking(int intervalMs)
{
    m_timer->setInterval(intervalMs);
    m_timer->start();
}

void TApproval::StopChecking()
{
    m_timer->stop();
}

// Reads the status once and acts on it, whether called by the timer or directly. A database error
// while reading ends in a message and CheckFailed. The events fire outside the try block, so what
// a handler throws reaches the caller.
TApprovalStatus TApproval::CheckStatus()
{
    QString text;
    bool found = false;
    try {
        if (!m_connection->isConnected())
            m_connection->connect();
        db::Query q(*m_connection, u"SELECT ApprovalStatus FROM tr_approval WHERE UID = :UID;"_s);
        q.bind(u"UID"_s, m_uid);
        q.open();
        found = !q.isEmpty();
        if (found)
            text = q.field(u"ApprovalStatus"_s).asString();
    } catch (const db::Error &) {
        ui::Dialogs::error(u"Error saat pengecekan status approval."_s);
        // The task is marked too, so allApprovedTest cannot pass on an older Approved while the
        // status is unknown.
        setTask(TApprovalStatus::CheckFailed);
        m_status = TApprovalStatus::CheckFailed;
        return m_status;
    }
    // With no row for the UID only m_status changes: the task keeps its last status and no event
    // fires.
    if (!found) {
        m_status = TApprovalStatus::NotFound;
        return m_status;
    }
    if (text == u"Pending") {
        m_status = TApprovalStatus::Pending;
        setTask(m_status);
        fire(OnPendingRequest);
    } else if (text == u"Approved") {
        m_status = TApprovalStatus::Approved;
        setTask(m_status);
        // Stopped before the event, so a StartChecking called by the OnApprove handler stays in
        // force.
        m_timer->stop();
        fire(OnApprove);
        allApprovedTest();
    } else if (text == u"Denied") {
        m_status = TApprovalStatus::Denied;
        setTask(m_status);
        fire(OnDeny);
    } else if (text == u"Cancelled") {
        m_status = TApprovalStatus::Cancelled;
        setTask(m_status);
        fire(OnCancel);
        m_timer->stop();
    } else if (text == u"Done") {
        m_status = TApprovalStatus::Done;
        setTask(m_status);
        fire(OnFinish);
        m_timer->stop();
    } else {
        // A text not listed above counts as Pending, which keeps the polling going, while
        // m_status, the task and the events are left alone.
        return TApprovalStatus::Pending;
    }
    return m_status;
}

// The timer rests during the check, so no further tick comes in while a handler or a message box
// runs an event loop. It is started again here only for Pending; after any other result polling
// waits for StartChecking or SendRequest.
void TApproval::pollTimer()
{
    m_timer->stop();
    const TApprovalStatus result = CheckStatus();
    // Only the edit types write privilege columns, so only they load what was granted.
    if (result == TApprovalStatus::Pending)
        m_timer->start();
    else if (result == TApprovalStatus::Approved
             && (m_type == TApprovalType::atEditPenjualan || m_type == TApprovalType::atEditPembelian))
        LoadGrantedPrivileges();
    allApprovedTest();
}

// The status condition keeps a Denied or Done row as it is. True means that the statement ran
// without a database error, not that a row changed. The timer and m_status stay untouched until a
// check reads "Cancelled".
bool TApproval::CancelRequest()
{
    try {
        db::Query q(*m_connection, u"UPDATE tr_approval SET ApprovalStatus = 'Cancelled' WHERE UID = :UID"
                                   " AND ApprovalStatus IN ('Pending', 'Approved')"_s);
        q.bind(u"UID"_s, m_uid);
        q.exec();
        return true;
    } catch (const db::Error &) {
        return false;
    }
}

// Also stores Divisi, which the insert writes for only two types, and the transaction number held
// at this moment. As in CancelRequest, true means that no database error came up.
bool TApproval::FinishRequest()
{
    try {
        db::Query q(*m_connection, u"UPDATE tr_approval SET ApprovalStatus = 'Done', Divisi = :Divisi,"
                                   " NoTransaksi = :NoTransaksi WHERE UID = :UID"_s);
        q.bind(u"Divisi"_s, m_divisi);
        q.bind(u"NoTransaksi"_s, m_transaction.NoTransaksi);
        q.bind(u"UID"_s, m_uid);
        q.exec();
        return true;
    } catch (const db::Error &) {
        return false;
    }
}

// Replaces the earlier grants with those in the row. The set is cleared first, so a row that is
// missing or no longer Approved, such as one already Done, gives an empty set.
TPrivilegeSet TApproval::LoadGrantedPrivileges()
{
    m_granted = {};
    QStringList columns;
    for (const PrivilegeColumn &c : privilegeColumns())
        columns << QString::fromLatin1(c.column);
    db::Query q(*m_connection, u"SELECT "_s + columns.join(u", "_s)
                                   + u" FROM tr_approval WHERE UID = :UID AND ApprovalStatus = 'Approved'"_s);
    q.bind(u"UID"_s, m_uid);
    q.open();
    if (q.isEmpty())
        return m_granted;
    // Only the exact text "Ya" grants a privilege; "Tidak" or any other text leaves it out.
    for (const PrivilegeColumn &c : privilegeColumns())
        if (q.field(QString::fromLatin1(c.column)).asString() == u"Ya")
            m_granted.insert(c.privilege);
    return m_granted;
}

// Gives one line per privilege, with no line break after the last. The tabs line up the colons: at
// eight columns per tab, "Hapus Nota" (10 characters, two tabs) and "Ubah Kode Barang" (16
// characters, one tab) both reach column 24.
QString TApproval::PrivilegesSummary() const
{
    static const std::pair<TPrivilege, const char *> lines[] = {
        {TPrivilege::pvHapusNota, "Hapus Nota\t\t: "},
        {TPrivilege::pvHapusBarang, "Hapus Barang\t\t: "},
        {TPrivilege::pvUbahKodeBarang, "Ubah Kode Barang\t: "},
        {TPrivilege::pvUbahJmlBarang, "Ubah Jumlah Barang\t: "},
        {TPrivilege::pvUbahHargaBarang, "Ubah Harga Barang\t: "},
        {TPrivilege::pvUbahTglTransaksi, "Ubah Tanggal Transaksi\t: "},
        {TPrivilege::pvUbahTglJT, "Ubah Tanggal JT\t\t: "},
        {TPrivilege::pvUbahKodeSales, "Ubah Kode Sales\t\t: "},
    };
    QStringList out;
    for (const auto &[privilege, label] : lines)
        out << QString::fromLatin1(label) + (HasPrivilege(privilege) ? u"Approved"_s : u"Denied"_s);
    return out.join(u'\n');
}

// Entries are found by name, so approvals with the same task name and list write to the same
// status.
void TApproval::setTask(TApprovalStatus status)
{
    for (TApprovalTask &task : m_tasks)
        if (task.name == m_taskName)
            task.status = status;
}

// With one task Approved and another Pending nothing fires. Once the second is Approved, the
// object running the test fires its own OnAllApproved, not that of the others. The entry added by
// the constructor matters here, as all_of is true for an empty list.
void TApproval::allApprovedTest()
{
    const bool all = std::all_of(m_tasks.begin(), m_tasks.end(),
                                 [](const TApprovalTask &t) { return t.status == TApprovalStatus::Approved; });
    if (all)
        fire(OnAllApproved);
}

// An event without a handler is skipped. A handler receives the approval itself, so one function
// can serve several approvals.
void TApproval::fire(const Event &event)
{
    if (event)
        event(*this);
}

// insertSql builds its statement from this description, so the column names it adds must be found
// here, the privilege columns included. UID is the key by which the status checks, the updates and
// the loading of grants find their row.
VELMORA_COLUMN_TABLE(approvalTable, u"tr_approval"_s, {
    {u"UID"_s, FieldType::String, 36, Column::Key},
    {u"JenisTrans"_s, FieldType::String, 2},
    {u"ApprovalStatus"_s, FieldType::String, 9},
    {u"TglNaik"_s, FieldType::DateTime},
    {u"TglTurun"_s, FieldType::DateTime},
    {u"UserIDKasir"_s, FieldType::String, 10},
    {u"UserIDAdmin"_s, FieldType::String, 10},
    {u"LevelApproval"_s, FieldType::String, 9},
    {u"IP"_s, FieldType::String, 45},
    {u"Divisi"_s, FieldType::String, 50},
    {u"KodeCust"_s, FieldType::String, 20},
    {u"NamaCust"_s, FieldType::String, 100},
    {u"KodeSupp"_s, FieldType::String, 20},
    {u"NamaSupp"_s, FieldType::String, 100},
    {u"KodeBrg"_s, FieldType::String},
    {u"NamaBrg"_s, FieldType::String, 100},
    {u"NilaiJual"_s, FieldType::Currency},
    {u"NoTransaksi"_s, FieldType::String, 20},
    {u"KeteranganApprove"_s, FieldType::String, 600},
    {u"HapusSatuNota"_s, FieldType::String, 5},
    {u"HapusBrg"_s, FieldType::String, 5},
    {u"UbahTanggalTransaksi"_s, FieldType::String, 5},
    {u"UbahTanggalJT"_s, FieldType::String, 5},
    {u"UbahKodeBrg"_s, FieldType::String, 5},
    {u"UbahJmlBrg"_s, FieldType::String, 5},
    {u"UbahHargaBrg"_s, FieldType::String, 5},
    {u"UbahKodeSales"_s, FieldType::String, 5},
    {u"PiutangSebelum"_s, FieldType::Currency},
    {u"PiutangSesudah"_s, FieldType::Currency},
});

} // namespace app
