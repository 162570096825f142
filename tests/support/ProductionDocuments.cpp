/*
 * Stores production results and issues as new documents and passes both outcomes through one
 * helper that checks them. Settings come in by value, so forcing edit mode off leaves the caller's
 * copy alone.
 */
#include "support/ProductionDocuments.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace testsupport {
namespace {

const app::Confirm yes = [](const QString &) { return true; };

QString numberOf(const app::DocumentSaveResult &r)
{
    // EXPECT_EQ records the failure and goes on, so a refused save still returns here, with an
    // empty number.
    EXPECT_EQ(r.outcome, app::DocumentSaveResult::Saved) << r.message.toStdString();
    return r.outcome == app::DocumentSaveResult::Saved ? r.number : QString();
}

} // namespace

QString savedResult(db::Connection &connection, production::ProductionResult result, production::ResultSettings settings)
{
    settings.editMode = false;
    if (settings.kodeGD.isEmpty())
        settings.kodeGD = u"GP"_s;
    return numberOf(production::saveResult(connection, result, settings, yes));
}

QString savedIssue(db::Connection &connection, production::IssueDocument issue, production::IssueSettings settings)
{
    settings.editMode = false;
    return numberOf(production::saveIssue(connection, issue, settings, yes));
}

} // namespace testsupport
