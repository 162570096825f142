/*
 * Keeps the settings of one request until Approval() is first called, builds the TApproval from
 * them, and returns that same object afterwards. Connection, privileges and transaction are also
 * passed on to a request that already exists. The approval type, level and events are read at
 * creation only, so they must be set before the first Approval().
 */
#include "app/ApprovalComponent.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace app {

TZoralApprovalComponent::TZoralApprovalComponent(QObject *owner) : QObject(owner) {}

TZoralApprovalComponent::~TZoralApprovalComponent() = default;

void TZoralApprovalComponent::setConnection(db::Connection *connection)
{
    // Null is stored here, but an existing request then stays on its former connection.
    m_connection = connection;
    if (m_approval && connection)
        m_approval->SetConnection(*connection);
}

void TZoralApprovalComponent::SetPrivileges(TPrivilegeSet privileges)
{
    m_privileges = privileges;
    if (m_approval)
        m_approval->SetPrivileges(privileges);
}

TApproval &TZoralApprovalComponent::Approval()
{
    if (m_approval)
        return *m_approval;
    if (!m_connection)
        throw std::runtime_error("Connection property must be assigned.");
    if (m_transaction.KodeCust.isEmpty() || m_transaction.NamaCust.isEmpty())
        throw std::runtime_error("Transaction data must be properly initialized.");
    const TPrivilegeSet privileges = m_privileges.isEmpty() ? TPrivilegeSet{TPrivilege::pvNotApplicable} : m_privileges;
    // The request keeps a reference to the task list, so a list given through TaskList must
    // outlive it; m_ownTasks does, being declared before m_approval and destroyed after it.
    m_approval = std::make_unique<TApproval>(objectName(), *m_connection, TaskList ? *TaskList : m_ownTasks,
                                             m_transaction, m_type, privileges, m_userIdKasir, m_divisi,
                                             m_levelApproval);
    m_approval->OnApprove = OnApprove;
    m_approval->OnBeforeRequest = OnBeforeRequest;
    m_approval->OnAfterRequest = OnAfterRequest;
    m_approval->OnPendingRequest = OnPendingRequest;
    m_approval->OnAllApproved = OnAllApproved;
    m_approval->OnDeny = OnDeny;
    m_approval->OnCancel = OnCancel;
    m_approval->OnFinish = OnFinish;
    return *m_approval;
}

void TZoralApprovalComponent::SetTransaction(const TTransaction &transaction)
{
    m_transaction = transaction;
    if (m_approval)
        m_approval->SetTransaction(transaction);
}

QString TZoralApprovalComponent::GetUID()
{
    if (m_approval)
        m_uid = m_approval->GetUID();
    return m_uid;
}

} // namespace app
