#pragma once

// The requester's side of an approval: a form that needs an administrator's
// consent raises a row in `tr_approval` through a TApproval and polls it;
// the main window's inbox (ApprovalInbox.h) decides it. The events carry
// the answer back to the form.
//
//   app::TArrayOfTApprovalTask tasks;               // the form's, shared by its requests
//   app::TApproval request(u"apPlafon"_s, conn, tasks, data, app::TApprovalType::atPlafon,
//                          {}, userId, divisi, level);
//   request.OnApprove = [this](app::TApproval &) { ... };
//   if (!request.FindOpenRequest())
//       request.SendRequest();                      // polls every 5 s from here

#include "platform/db/Currency.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class QTimer;

namespace db {
class Connection;
class Table;
}

namespace app {

enum class TApprovalType { atPlafon, atJatuhTempo, atEditPembelian, atEditPenjualan, atMinGPM, atMinHPP, atReprint, atJualTunai };

// "PL", "JT", "BE", "JE", "MG", "HP", "CN", "TN".
QString approvalCode(TApprovalType type);

enum class TPrivilege {
    pvNotApplicable,
    pvHapusNota,
    pvHapusBarang,
    pvUbahKodeBarang,
    pvUbahJmlBarang,
    pvUbahHargaBarang,
    pvUbahTglTransaksi,
    pvUbahTglJT,
    pvUbahKodeSales,
};

// A set of privileges in 16 bits.
class TPrivilegeSet {
public:
    TPrivilegeSet() = default;
    TPrivilegeSet(std::initializer_list<TPrivilege> privileges)
    {
        for (TPrivilege p : privileges)
            insert(p);
    }
    void insert(TPrivilege p) { m_bits = std::uint16_t(m_bits | bit(p)); }
    bool contains(TPrivilege p) const { return (m_bits & bit(p)) != 0; }
    bool isEmpty() const { return m_bits == 0; }
    friend bool operator==(TPrivilegeSet, TPrivilegeSet) = default;

private:
    static std::uint16_t bit(TPrivilege p) { return std::uint16_t(1u << unsigned(p)); }
    std::uint16_t m_bits = 0;
};

// The eight privileges a request may ask for, in order, with their columns.
struct PrivilegeColumn {
    TPrivilege privilege;
    const char *column;
};
const std::vector<PrivilegeColumn> &privilegeColumns();

// A request's business data.
struct TTransaction {
    QString KodeCust;
    QString KodeSupp;
    QString NamaSupp;
    QString KodeBrg;
    QString NamaBrg;
    QString NamaCust;
    db::Currency NilaiJual;
    QString NoTransaksi;
};

// The row's status, and two of the object's own: no row for the UID, and a
// check that failed.
enum class TApprovalStatus { Pending, Approved, Denied, Cancelled, Done, NotFound, CheckFailed };

struct TApprovalTask {
    QString name;
    TApprovalStatus status = TApprovalStatus::Pending;
};
using TArrayOfTApprovalTask = std::vector<TApprovalTask>;

class TApproval {
public:
    enum class SendResult { Sent, AlreadyOpen, Failed };

    // Appends the task (name, Pending) to `tasks` when the list lacks it,
    // finds this PC's address on `connection` and draws a UID.
    TApproval(QString taskName, db::Connection &connection, TArrayOfTApprovalTask &tasks,
              const TTransaction &transaction, TApprovalType type, TPrivilegeSet privileges,
              QString userIdKasir, QString divisi, QString levelApproval);
    ~TApproval();
    TApproval(const TApproval &) = delete;
    TApproval &operator=(const TApproval &) = delete;

    QString NewUID();
    QString GetUID() const { return m_uid; }
    // Follows a request the caller found (CheckStatus and the poll read it).
    void SetUID(const QString &uid) { m_uid = uid; }
    void SetPrivileges(TPrivilegeSet privileges) { m_privileges = privileges; }
    void SetTransaction(const TTransaction &transaction) { m_transaction = transaction; }
    // Writing the connection of an existing request (the component does).
    void SetConnection(db::Connection &connection) { m_connection = &connection; }

    bool FindOpenRequest();
    SendResult SendRequest();
    void StartChecking(int intervalMs);
    void StopChecking();
    TApprovalStatus CheckStatus();
    bool CancelRequest();
    bool FinishRequest();
    TPrivilegeSet LoadGrantedPrivileges();
    bool HasPrivilege(TPrivilege privilege) const { return m_granted.contains(privilege); }
    QString PrivilegesSummary() const;

    // One tick of the poll timer (the timer calls it; tests call it).
    void pollTimer();

    const QString &taskName() const { return m_taskName; }
    TApprovalType type() const { return m_type; }
    const QString &code() const { return m_code; }
    const QString &ip() const { return m_ip; }
    TApprovalStatus status() const { return m_status; }
    TPrivilegeSet granted() const { return m_granted; }
    QTimer *timer() const { return m_timer.get(); }

    using Event = std::function<void(TApproval &)>;
    Event OnApprove;
    Event OnBeforeRequest;
    Event OnAfterRequest;
    Event OnPendingRequest;
    Event OnAllApproved;
    Event OnDeny;
    Event OnCancel;
    Event OnFinish;

private:
    void setTask(TApprovalStatus status);
    void allApprovedTest();
    void fire(const Event &event);
    QString insertSql() const;

    QString m_taskName;
    db::Connection *m_connection;
    TArrayOfTApprovalTask &m_tasks;
    TTransaction m_transaction;
    TApprovalType m_type;
    QString m_code;
    TPrivilegeSet m_privileges;
    TPrivilegeSet m_granted;
    QString m_userIdKasir;
    QString m_divisi;
    QString m_levelApproval;
    QString m_ip;
    QString m_uid;
    TApprovalStatus m_status = TApprovalStatus::NotFound;
    std::unique_ptr<QTimer> m_timer;
};

// The approval requests' table, as the schema holds it (tr_approval).
const db::Table &approvalTable();

} // namespace app
