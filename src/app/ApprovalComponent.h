#pragma once

// One approval request of a form, set up with the form (connection, kind,
// privileges, events) and filled with the document's data when it is
// needed. Its objectName is the task name of its request. A form that
// needs several kinds keeps one component per kind, all sharing the form's
// task list:
//
//   apPlafon = new app::TZoralApprovalComponent(this);
//   apPlafon->setObjectName(u"apPlafon"_s);
//   apPlafon->setConnection(&app::Dmodul->dbMydac);
//   apPlafon->setApprovalType(app::TApprovalType::atPlafon);
//   apPlafon->TaskList = &m_tasks;
//   ...
//   apPlafon->SetTransaction(data);
//   app::TApproval &request = apPlafon->Approval();   // throws without data

#include "app/Approval.h"

#include <QObject>
#include <QString>

#include <memory>

namespace app {

class TZoralApprovalComponent : public QObject {
    Q_OBJECT
public:
    explicit TZoralApprovalComponent(QObject *owner = nullptr);
    ~TZoralApprovalComponent() override;

    db::Connection *connection() const { return m_connection; }
    // Also moves an existing request onto the connection.
    void setConnection(db::Connection *connection);
    TApprovalType approvalType() const { return m_type; }
    // Read when the request is created; an existing one keeps its kind.
    void setApprovalType(TApprovalType type) { m_type = type; }
    TPrivilegeSet privileges() const { return m_privileges; }
    // Also updates an existing request.
    void SetPrivileges(TPrivilegeSet privileges);

    // Handed to the request when it is created.
    TApproval::Event OnApprove, OnBeforeRequest, OnAfterRequest, OnPendingRequest, OnAllApproved, OnDeny, OnCancel,
        OnFinish;

    // The request, created on first use. Throws std::runtime_error without a
    // connection or without the customer of the transaction; a later call
    // tries again.
    TApproval &Approval();
    bool hasApproval() const { return m_approval != nullptr; }

    void SetTransaction(const TTransaction &transaction);
    const TTransaction &transaction() const { return m_transaction; }
    void SetUID(const QString &uid) { m_uid = uid; }
    // Refreshed from the request when there is one.
    QString GetUID();
    void SetUserIDKasir(const QString &userId) { m_userIdKasir = userId; }
    void SetDivisi(const QString &divisi) { m_divisi = divisi; }
    void SetLevelApproval(const QString &level) { m_levelApproval = level; }
    // A text the request receives and does not use (the invoice form puts
    // this PC's address there).
    void SetText3(const QString &text) { m_text3 = text; }

    // The form's task list, shared by all its components.
    TArrayOfTApprovalTask *TaskList = nullptr;

private:
    db::Connection *m_connection = nullptr;
    TApprovalType m_type = TApprovalType::atPlafon;
    TPrivilegeSet m_privileges;
    TTransaction m_transaction;
    QString m_uid;
    QString m_userIdKasir;
    QString m_divisi;
    QString m_levelApproval;
    QString m_text3;
    TArrayOfTApprovalTask m_ownTasks; // when the form gave none
    std::unique_ptr<TApproval> m_approval;
};

} // namespace app
